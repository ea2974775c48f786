// The desktop's asset source: the data folder's files as they lie on disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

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
