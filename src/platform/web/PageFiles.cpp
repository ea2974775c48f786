/*
 * Reads the program's files with plain stdio, and keeps an art sheet as no more than its path, its
 * size in pixels and its file's length. readCompact makes such a copy from the file's first 24
 * bytes without decoding anything. The pixels come later, when unpack goes through readImage and
 * read to load and decode the whole file again. A file that cannot be opened is reported to the
 * page's loop, so that the task can be tried again.
 */
#include "platform/web/PageFiles.hpp"

#include <cstdio>
#include <cstring>

#include "platform/services/ImageCodec.hpp"
#include "platform/web/Page.hpp"

namespace dulcora {

namespace {

// The game's own sheets: the caps of built art, not of downloaded pictures.
constexpr int kMaxSheetSide = 8192;

// A sheet kept as its PNG file in the page's file system, decoded whenever its pixels are
// asked for.
class PngFileCopy final : public SheetCopy {
public:
    PngFileCopy(PageFiles& files, std::string path, int w, int h, std::size_t size)
        : m_files(files), m_path(std::move(path)), m_w(w), m_h(h), m_size(size) {}

    // Each call decodes the whole PNG, even for a small rectangle, and nothing is kept between
    // calls. On false, `out` is left as it was.
    bool unpack(int x, int y, int w, int h, std::vector<std::uint8_t>& out) const override {
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > m_w || y + h > m_h) return false;
        auto image = m_files.readImage(m_path);
        // The rectangle was checked against the size noted by readCompact, so a file that now
        // decodes to another size is refused before any row is copied.
        if (!image || image->width != m_w || image->height != m_h) return false;
        // The whole sheet is handed over by moving the decoded pixels, which saves a second buffer
        // of the same size.
        if (x == 0 && y == 0 && w == m_w && h == m_h) {
            out = std::move(image->rgba);
            return true;
        }
        out.resize(static_cast<std::size_t>(w) * h * 4);
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int r = 0; r < h; ++r)
            std::memcpy(out.data() + r * row, image->rgba.data() + ((static_cast<std::size_t>(y) + r) * m_w + x) * 4,
                        row);
        return true;
    }
    [[nodiscard]] int width() const override { return m_w; }
    [[nodiscard]] int height() const override { return m_h; }
    // The length of the PNG file, not of the decoded pixels.
    [[nodiscard]] std::size_t bytes() const override { return m_size; }
    [[nodiscard]] const std::string& path() const { return m_path; }

private:
    // Held by reference: the PageFiles must outlive every copy it hands out.
    PageFiles& m_files;
    std::string m_path;
    int m_w, m_h;
    std::size_t m_size;
};

} // namespace

// The pointer is to the copy's own string, so it is good only while the copy lives.
const std::string* pageFileOf(const SheetCopy& copy) {
    const auto* file = dynamic_cast<const PngFileCopy*>(&copy);
    return file ? &file->path() : nullptr;
}

std::shared_ptr<const SheetCopy> PageFiles::readCompact(const std::string& path) {
    // The size from the PNG's header (its first chunk, IHDR); anything else is left to
    // readImage, which says what is wrong with it.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        fileMissingWhileDownloading();
        return nullptr;
    }
    unsigned char head[24];
    const bool whole = std::fread(head, 1, sizeof head, f) == sizeof head && std::fseek(f, 0, SEEK_END) == 0;
    // A short header or a failed seek gives -1, and the test of `size` below then returns before
    // `head` is looked at.
    const long size = whole ? std::ftell(f) : -1;
    std::fclose(f);
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size <= 0 || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return nullptr;
    // PNG stores numbers high byte first: 00 00 04 00 gives 4 * 256 = 1024.
    auto be32 = [&](int at) {
        return (static_cast<std::uint32_t>(head[at]) << 24) | (static_cast<std::uint32_t>(head[at + 1]) << 16) |
               (static_cast<std::uint32_t>(head[at + 2]) << 8) | head[at + 3];
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // Compared while still unsigned, so a huge value cannot turn negative in the casts to int
    // below.
    if (w == 0 || h == 0 || w > kMaxSheetSide || h > kMaxSheetSide) return nullptr;
    return std::make_shared<PngFileCopy>(*this, path, static_cast<int>(w), static_cast<int>(h),
                                         static_cast<std::size_t>(size));
}

std::optional<std::string> PageFiles::read(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        fileMissingWhileDownloading(); // it may be in a package still on its way
        return std::nullopt;
    }
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart. An empty file
    // gives an empty string, not nullopt.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

std::optional<Image> PageFiles::readImage(const std::string& path) {
    auto bytes = read(path);
    if (!bytes) return std::nullopt;
    ImageLimits limits;
    limits.maxBytes = 64u * 1024 * 1024;
    limits.maxSide = kMaxSheetSide;
    return decodePng({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, limits);
}

bool writePageFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so its result counts too; it comes first so that
    // the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

} // namespace dulcora
