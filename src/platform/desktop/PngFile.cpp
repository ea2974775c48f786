/*
 * Loads art sheets from disk, either as a whole image or as a packed sheet, and saves images as
 * PNG files. The packed reader checks size and signature, then has libpng deliver rows that are
 * packed one band at a time, so memory holds a band rather than the full picture. A ready-made
 * tiles file can replace that work, but only while it is no older than its PNG. Failures come back
 * as an empty result or false, and the same file and side caps apply to all three readers.
 */
#include "platform/desktop/PngFile.hpp"

#include "platform/desktop/AtomicFile.hpp"
#include "platform/services/ImageCodec.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace dulcora {

namespace {
constexpr std::size_t kMaxSheetFileBytes = std::size_t{64} * 1024 * 1024;
constexpr int kMaxSheetSide = 8192;

// What the row reader holds, outside the frame that may be jumped back to.
struct RowReader {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t> band;
    std::shared_ptr<PackedSheet> packed;
    // Runs on every way out of the packed reader, including after a jump, so each member may still
    // be null. The libpng state goes before the file it reads from.
    ~RowReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

// Reads the rows into `r.packed`; false on any fault. libpng reports faults by jumping back
// here, so nothing in this frame needs destroying.
bool readRows(RowReader& r) {
    // A libpng fault makes setjmp return a second time, nonzero. Keep objects with destructors out
    // of this frame, since the jump would skip them; the band and sheet live in `r` for that
    // reason.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, r.file);
    png_set_user_limits(r.png, kMaxSheetSide, kMaxSheetSide);
    png_read_info(r.png, r.info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(r.png, r.info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (interlace != PNG_INTERLACE_NONE || w == 0 || h == 0) return false;
    // Whatever the file holds, 8-bit RGBA comes out.
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    // Adds opaque alpha only where the pixels have none; transparency from the file is kept.
    png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(r.png, r.info);
    // The band is sized at four bytes a pixel, so a 100 pixel row must be exactly 400 bytes or
    // png_read_row would overrun it.
    if (png_get_rowbytes(r.png, r.info) != static_cast<std::size_t>(w) * 4) return false;
    r.packed = std::make_shared<PackedSheet>(static_cast<int>(w), static_cast<int>(h));
    r.band.resize(static_cast<std::size_t>(w) * 4 * PackedSheet::kTile);
    while (!r.packed->complete()) {
        int rows = r.packed->nextBandRows();
        for (int y = 0; y < rows; ++y) png_read_row(r.png, &r.band[static_cast<std::size_t>(y) * w * 4], nullptr);
        if (!r.packed->addBand(r.band.data(), rows)) return false;
    }
    png_read_end(r.png, nullptr);
    return true;
}
} // namespace

std::shared_ptr<const PackedSheet> readArtSheetPacked(const std::string& path) {
    RowReader r;
    r.file = std::fopen(path.c_str(), "rb");
    if (!r.file) return nullptr;
    if (std::fseek(r.file, 0, SEEK_END) != 0) return nullptr;
    const long size = std::ftell(r.file);
    // A failed ftell gives -1, which the first test catches before the cast could turn it into a
    // huge size.
    if (size < 8 || static_cast<std::size_t>(size) > kMaxSheetFileBytes || std::fseek(r.file, 0, SEEK_SET) != 0)
        return nullptr;
    png_byte signature[8];
    if (std::fread(signature, 1, 8, r.file) != 8 || png_sig_cmp(signature, 0, 8) != 0) return nullptr;
    // Faults come back as a null sheet, not as lines on the terminal.
    r.png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
        [](png_structp, png_const_charp) {});
    if (!r.png) return nullptr;
    r.info = png_create_info_struct(r.png);
    if (!r.info) return nullptr;
    // Those eight bytes are already consumed, so libpng must not expect them again.
    png_set_sig_bytes(r.png, 8);
    if (!readRows(r) || !r.packed->complete()) return nullptr;
    return r.packed;
}

std::string packedTilesPath(const std::string& pngPath) {
    const std::string ext = ".png";
    // The match is case-sensitive and needs a name before the extension: `a.png` gives `a.tiles`,
    // `a.PNG` gives `a.PNG.tiles`.
    if (pngPath.size() > ext.size() && pngPath.compare(pngPath.size() - ext.size(), ext.size(), ext) == 0)
        return pngPath.substr(0, pngPath.size() - ext.size()) + ".tiles";
    return pngPath + ".tiles";
}

std::shared_ptr<const PackedSheet> readPackedTiles(const std::string& pngPath) {
    const std::string path = packedTilesPath(pngPath);
    std::error_code e1, e2;
    auto tilesTime = std::filesystem::last_write_time(path, e1);
    auto pngTime = std::filesystem::last_write_time(pngPath, e2);
    // A sheet drawn again after its tiles were written is read from its PNG.
    if (e1 || e2 || tilesTime < pngTime) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() <= kMaxSheetFileBytes)
        bytes.insert(bytes.end(), buf, buf + n);
    const bool failed = std::ferror(f) != 0 || bytes.size() > kMaxSheetFileBytes;
    std::fclose(f);
    if (failed) return nullptr;
    return PackedSheet::fromBytes(bytes, kMaxSheetSide);
}

std::optional<Image> readArtSheet(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    ImageLimits limits;
    limits.maxBytes = kMaxSheetFileBytes;
    limits.maxSide = kMaxSheetSide;
    return decodePng(bytes, limits);
}

bool writePngFile(const Image& image, const std::filesystem::path& path) {
    const auto bytes = encodePng(image);
    // A failed encoding stops here, before the target path is touched.
    return bytes && writeFileAtomically(path, *bytes, 0644);
}

} // namespace dulcora
