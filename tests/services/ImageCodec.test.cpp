/*
 * Tests the JPEG and PNG encoders, the PNG decoder with its caps, the PNG file writer, and the
 * packed tiles that stand in for a sheet. Generated pictures go through an encoder and are
 * compared with their source pixels after decoding. JPEG output is read back by decodeJpeg, which
 * calls libjpeg itself, while PNG output goes back through decodePng. The tiles test works on
 * files in a scratch folder, because contents and modification times both decide whether tiles are
 * used.
 */
#include "platform/services/ImageCodec.hpp"
#include "platform/desktop/PngFile.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <jpeglib.h>

namespace dulcora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Decodes with libjpeg directly, independent of the encoder under test.
struct DecodedJpeg {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<std::pair<int, int>> sampling; // per component (h, v)
    std::vector<std::uint8_t> rgb;
};

// Follows libjpeg's fixed order: header, start, scanlines, finish, destroy. A header that is not
// accepted gives a result with zero sizes, so a caller's size checks fail.
DecodedJpeg decodeJpeg(const Bytes& bytes) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before jpeg_create_decompress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    DecodedJpeg out;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return out;
    }
    // Sampling factors must be copied before jpeg_destroy_decompress frees comp_info.
    for (int c = 0; c < info.num_components; ++c)
        out.sampling.emplace_back(info.comp_info[c].h_samp_factor, info.comp_info[c].v_samp_factor);
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.components = info.output_components;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * out.components);
    while (info.output_scanline < info.output_height) {
        // libjpeg moves output_scanline on after each read, which advances this address and ends
        // the loop. At 800 pixels and 3 components, row 2 starts at byte 4800.
        JSAMPROW row = out.rgb.data() + static_cast<std::size_t>(info.output_scanline) * out.width * out.components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

TEST(Jpeg, SavedPictureDecodesAt800By600WithFullColourResolution) {
    const Image picture = test::gradient(800, 600);
    const auto bytes = encodeJpeg(picture, 100);
    ASSERT_TRUE(bytes);
    const DecodedJpeg decoded = decodeJpeg(*bytes);
    EXPECT_EQ(decoded.width, 800);
    EXPECT_EQ(decoded.height, 600);
    ASSERT_EQ(decoded.components, 3);
    // One pair per component; equal factors mean that colour is stored at full resolution.
    // libjpeg's usual default would give {2, 2} for the first.
    EXPECT_EQ(decoded.sampling, (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}, {1, 1}})) << "4:4:4, no subsampling";
    // Holds the largest difference in any colour channel. Pixel (5, 2) is compared from index (2 *
    // 800 + 5) * 3 = 4815, because the decoded rows have no alpha.
    int worst = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(picture.pixel(x, y)[c]) -
                                                 int(decoded.rgb[(static_cast<std::size_t>(y) * 800 + x) * 3 + c])));
    EXPECT_LE(worst, 6) << "quality 100 keeps every pixel close";
}

TEST(Jpeg, AlphaIsIgnored) {
    Image opaque = test::gradient(32, 16);
    Image clear = opaque;
    // Alpha is the fourth byte of each pixel, so indexes 3, 7, 11 and so on are cleared.
    for (std::size_t i = 3; i < clear.rgba.size(); i += 4) clear.rgba[i] = 0;
    EXPECT_EQ(encodeJpeg(opaque), encodeJpeg(clear));
}

TEST(Jpeg, EmptyOrInconsistentImagesAreRefused) {
    Image broken(10, 10);
    // A 10 by 10 picture needs 400 bytes, so 7 contradict its size.
    broken.rgba.resize(7);
    EXPECT_FALSE(encodeJpeg(Image{}));
    EXPECT_FALSE(encodeJpeg(broken));
    EXPECT_FALSE(encodeJpeg(test::gradient(4, 4), 0));
}

TEST(Png, RoundTripIsExact) {
    Image picture = test::gradient(37, 23);
    picture.pixel(3, 4)[3] = 17; // straight alpha survives
    const auto bytes = encodePng(picture);
    ASSERT_TRUE(bytes);
    const auto decoded = decodePng(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 37);
    EXPECT_EQ(decoded->height, 23);
    EXPECT_EQ(decoded->rgba, picture.rgba);
}

TEST(Png, CapsAreCheckedBeforeDecoding) {
    const Bytes wide = *encodePng(test::gradient(300, 2));
    // The second argument holds the byte cap, then the side cap. A width of 300 fails at 299 and
    // passes at 300, so the cap is inclusive.
    EXPECT_FALSE(decodePng(wide, {1 << 20, 299}));
    EXPECT_TRUE(decodePng(wide, {1 << 20, 300}));
    EXPECT_FALSE(decodePng(wide, {wide.size() - 1, 2048})) << "byte cap";
}

TEST(Png, DamagedBytesAreRefused) {
    const Bytes good = *encodePng(test::gradient(64, 64));
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes corrupted = good;
    corrupted[good.size() / 2] ^= 0xFF; // inside the image data: the checksum no longer holds
    EXPECT_FALSE(decodePng(truncated));
    EXPECT_FALSE(decodePng(corrupted));
    EXPECT_FALSE(decodePng(Bytes{'G', 'I', 'F', '8', '9', 'a'}));
    EXPECT_FALSE(decodePng(Bytes{}));
}

TEST(Png, ScreenshotFileDecodesBack) {
    test::ScratchFolder folder;
    const Image picture = test::gradient(20, 10);
    ASSERT_TRUE(writePngFile(picture, folder / "shot.png"));
    const std::string text = test::readText(folder / "shot.png");
    const auto decoded = decodePng(Bytes(text.begin(), text.end()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rgba, picture.rgba);
    EXPECT_FALSE(writePngFile(picture, folder / "missing-folder" / "shot.png"));
}

// The tiles the build writes beside a sheet: read in place of the PNG, the same pixels; never
// when they are older than the PNG or not whole.
TEST(PackedTiles, StandInForTheirSheetOnlyWhenCurrentAndWhole) {
    test::ScratchFolder folder;
    const Image picture = test::gradient(300, 170); // part tiles at the right and bottom
    const std::string png = (folder / "lib.atlas0.png").string();
    ASSERT_TRUE(writePngFile(picture, png));
    EXPECT_EQ(readPackedTiles(png), nullptr) << "no tiles yet";
    // No tiles exist yet, so the packed form is made from the PNG.
    auto packed = readArtSheetPacked(png);
    ASSERT_TRUE(packed);
    const Bytes bytes = packed->toBytes();
    auto write = [&](const Bytes& b) {
        std::FILE* f = std::fopen(packedTilesPath(png).c_str(), "wb");
        ASSERT_TRUE(f);
        // An empty vector's data() may be null, so fwrite is skipped; opening with "wb" has
        // already left an empty file.
        if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    };
    write(bytes);
    EXPECT_EQ(packedTilesPath(png), (folder / "lib.atlas0.tiles").string());
    auto tiles = readPackedTiles(png);
    ASSERT_TRUE(tiles);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(tiles->unpack(0, 0, 300, 170, out));
    EXPECT_EQ(out, picture.rgba);

    Bytes cut(bytes.begin(), bytes.end() - 1), longer = bytes, wrongSide = bytes;
    longer.push_back(0);
    wrongSide[8] = 0, wrongSide[9] = 0x40; // 16,384 pixels wide
    // Each of these is written after the PNG, so its age cannot be what refuses it.
    for (const Bytes& bad : {cut, longer, wrongSide, Bytes(bytes.begin(), bytes.begin() + 20), Bytes{}}) {
        write(bad);
        EXPECT_EQ(readPackedTiles(png), nullptr) << bad.size() << " bytes";
    }
    // The tiles are whole again, so only the newer PNG can rule them out.
    write(bytes);
    // A sheet drawn again after its tiles were written.
    std::filesystem::last_write_time(png,
                                     std::filesystem::last_write_time(packedTilesPath(png)) + std::chrono::seconds(2));
    EXPECT_EQ(readPackedTiles(png), nullptr);
}

} // namespace
} // namespace dulcora
