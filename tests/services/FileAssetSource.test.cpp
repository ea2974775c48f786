// The desktop's asset source: the data folder's files as they lie on disk.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "ServicesTestSupport.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/services/ImageCodec.hpp"

using namespace dulcora;
using namespace dulcora::test;

namespace {

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 16-bit mono PCM WAV of `frames` frames at 8000 Hz.
std::string wav(std::uint32_t frames) {
    std::string b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v));
        b.push_back(static_cast<char>(v >> 8));
    };
    b += "RIFF";
    u32(36 + frames * 2);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    b += "data";
    u32(frames * 2);
    b.append(frames * 2, '\0');
    return b;
}

} // namespace

TEST(FileAssetSource, ReadsBytesPicturesAndSoundLengthsAndMissingFilesAreNothing) {
    ScratchFolder dir;
    writeBytes(dir / "lib.json", std::string("{\"a\":\0}", 7));
    Image sheet(3, 2);
    sheet.pixel(2, 1)[0] = 200;
    auto png = encodePng(sheet);
    ASSERT_TRUE(png);
    writeBytes(dir / "s.png", std::string(png->begin(), png->end()));
    writeBytes(dir / "long.wav", wav(80000)); // 10 s: longer than the part read from each end

    FileAssetSource files;
    EXPECT_EQ(files.read((dir / "lib.json").string()), std::string("{\"a\":\0}", 7)) << "bytes as they are";
    auto image = files.readImage((dir / "s.png").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->pixel(2, 1)[0], 200);
    auto ms = soundFileDurationMs((dir / "long.wav").string());
    ASSERT_TRUE(ms);
    EXPECT_DOUBLE_EQ(*ms, 10000);

    EXPECT_FALSE(files.read((dir / "none.json").string()));
    EXPECT_FALSE(files.readImage((dir / "lib.json").string())) << "not a picture";
    EXPECT_FALSE(files.readImage((dir / "none.png").string()));
    EXPECT_FALSE(soundFileDurationMs((dir / "none.wav").string()));
    EXPECT_FALSE(soundFileDurationMs((dir / "lib.json").string()));
}

namespace {
// A PNG of `img` stored with the channels of `format` (libpng's simplified writer).
std::string pngAs(const Image& img, png_uint_32 format) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(img.width);
    png.height = static_cast<png_uint_32>(img.height);
    png.format = PNG_FORMAT_RGBA;
    // Convert through the simplified reader's own idea of the channels: write RGBA, read as
    // `format`, write that.
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, img.rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> rgba(size);
    png_image_write_to_memory(&png, rgba.data(), &size, 0, img.rgba.data(), 0, nullptr);
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&in, rgba.data(), size);
    in.format = format;
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(in));
    png_image_finish_read(&in, nullptr, px.data(), 0, nullptr);
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = in.width, out.height = in.height, out.format = format;
    png_image_write_to_memory(&out, nullptr, &size, 0, px.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&out, bytes.data(), &size, 0, px.data(), 0, nullptr);
    png_image_free(&in);
    return bytes;
}
} // namespace

// Read by rows straight into the packed form, a sheet gives back the very pixels the whole-
// picture decoder gives, whatever channels the file stores; a broken file is nothing.
TEST(FileAssetSource, SheetsReadPackedMatchTheWholeDecodeAndBrokenOnesAreNothing) {
    ScratchFolder dir;
    Image img(300, 170); // bands and tiles cut short at the right and the bottom
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x * 7 + y * 13), p[3] = static_cast<std::uint8_t>((x + y) % 3 ? 255 : x);
        }
    FileAssetSource files;
    for (png_uint_32 format :
         std::vector<png_uint_32>{PNG_FORMAT_RGBA, PNG_FORMAT_RGB, PNG_FORMAT_GRAY, PNG_FORMAT_GA}) {
        std::string bytes = pngAs(img, format);
        ASSERT_FALSE(bytes.empty());
        writeBytes(dir / "s.png", bytes);
        auto whole = files.readImage((dir / "s.png").string());
        ASSERT_TRUE(whole) << format;
        auto packed = files.readCompact((dir / "s.png").string());
        ASSERT_TRUE(packed) << format;
        ASSERT_EQ(packed->width(), 300);
        ASSERT_EQ(packed->height(), 170);
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(packed->unpack(0, 0, 300, 170, out));
        EXPECT_EQ(out, whole->rgba) << "format " << format;
    }
    std::string good = pngAs(img, PNG_FORMAT_RGBA);
    for (const std::string& bad :
         {good.substr(0, good.size() / 2), std::string("not a picture at all"), std::string()}) {
        writeBytes(dir / "bad.png", bad);
        EXPECT_FALSE(files.readCompact((dir / "bad.png").string())) << bad.size() << " bytes";
    }
    EXPECT_FALSE(files.readCompact((dir / "missing.png").string()));
}
