/*
 * Reads images, sounds, JSON and hit masks back from disk and runs a tool as a child process with
 * its stderr captured. A typical test makes a TempDir, puts inputs there with writeText, calls run
 * and then inspects the output with the readers. Failure shows in the result: an empty optional
 * for an unreadable image or a too short WAV, an empty vector for a bad mask. Malformed JSON
 * throws instead.
 */
#include "ToolTestSupport.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the environment.
extern char** environ;

namespace dulcora::tooltest {

std::optional<Png> readPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Set between begin and finish, this makes libpng convert whatever the file holds to four
    // 8-bit channels, which Png::at relies on.
    image.format = PNG_FORMAT_RGBA;
    Png png;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    png.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return png;
}

// A file that can't be opened gives an empty string, not an error.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

nlohmann::json readJson(const std::filesystem::path& path) { return nlohmann::json::parse(readBytes(path)); }

std::optional<Wav> readWav(const std::filesystem::path& path) {
    const std::string bytes = readBytes(path);
    if (bytes.size() < 44) return std::nullopt;
    // The cast to an unsigned byte stops bytes from 0x80 up from being sign-extended into the high
    // half.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                          static_cast<std::uint8_t>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    };
    Wav w;
    w.fileSize = bytes.size();
    w.riff = bytes.substr(0, 4);
    w.riffSize = u32(4);
    w.wave = bytes.substr(8, 4);
    w.fmt = bytes.substr(12, 4);
    w.fmtSize = u32(16);
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.byteRate = u32(28);
    w.blockAlign = u16(32);
    w.bits = u16(34);
    w.data = bytes.substr(36, 4);
    w.dataSize = u32(40);
    // Samples run to the end of the file whatever dataSize says, so the two can be compared. An
    // odd last byte is dropped.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) w.samples.push_back(static_cast<std::int16_t>(u16(at)));
    return w;
}

RunResult run(const std::string& program, const std::vector<std::string>& args) {
    RunResult result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> argvStore{program};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into argvStore, which must not grow or go away before the spawn.
    for (std::string& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent's write end is closed first, or read would never see the end of the stream.
    // Draining the pipe before waitpid keeps a talkative child from blocking on a full pipe.
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.err.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    if (spawned != 0) return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal gives -1, the same value as a tool that never started.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dulcora-tools-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

// Runs are base-36 lengths of alternating value, starting with 0: "3.a.2" gives 3 zeros, 10 ones
// and 2 zeros, 15 cells in all. A mask that begins with ones starts with a run of "0".
std::vector<std::uint8_t> decodeRle(const std::string& rle, std::size_t cells) {
    std::vector<std::uint8_t> out;
    std::uint8_t value = 0;
    std::size_t pos = 0;
    // The <= gives an empty string or a trailing dot one more, empty run, which is then rejected.
    while (pos <= rle.size()) {
        const std::size_t dot = std::min(rle.find('.', pos), rle.size());
        const std::string run = rle.substr(pos, dot - pos);
        if (run.empty() || run.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz") != std::string::npos)
            return {};
        out.insert(out.end(), std::stoull(run, nullptr, 36), value);
        value ^= 1;
        pos = dot + 1;
    }
    if (out.size() != cells) return {};
    return out;
}

} // namespace dulcora::tooltest
