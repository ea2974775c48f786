/*
 * Runs a helper program once and reads the OpenGL renderer name it prints through a pipe. One
 * mutex-guarded state holds the child's pid, the pipe's read end and the stored result. Asking for
 * the answer starts the helper if nothing has yet, so an early start only saves waiting. Failing
 * to start it leaves the check done with no answer.
 */
#include "platform/sdl/GlCheck.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>

namespace dulcora::glcheck {

namespace {

struct Check {
    std::mutex lock;
    bool begun = false, done = false;
    std::optional<bool> assumedArrived; // set by tests: the helper is not asked
    pid_t pid = -1;
    int fd = -1;
    std::optional<std::string> answer;
};

Check& state() {
    static Check c;
    return c;
}

// readlink adds no terminator, so its count sets the length. The cut keeps the slash:
// "/opt/game/play" gives "/opt/game/dulcora-gl-check".
std::string helperPath() {
    std::array<char, 4096> path{};
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    std::string self(path.data(), static_cast<std::size_t>(n));
    return self.substr(0, self.rfind('/') + 1) + "dulcora-gl-check";
}

} // namespace

void begin() {
    Check& c = state();
    std::lock_guard guard(c.lock);
    if (c.begun) return;
    c.begun = true;
    const std::string helper = helperPath();
    int fds[2];
    if (helper.empty() || access(helper.c_str(), X_OK) != 0 || pipe2(fds, O_CLOEXEC) != 0) {
        c.done = true;
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>(helper.c_str()), nullptr};
    const int rc = posix_spawn(&c.pid, helper.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the pipe would never report end of file when the
    // helper exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        c.done = true;
        return;
    }
    c.fd = fds[0];
}

bool answered() {
    begin();
    Check& c = state();
    std::lock_guard guard(c.lock);
    // Looked at before `done`, which the test hook also sets; otherwise an answer assumed late
    // would count as arrived.
    if (c.assumedArrived) return *c.assumedArrived;
    if (c.done) return true;
    // The helper prints its answer and exits: the pipe's far end is closed once it is in.
    pollfd p{c.fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

void assumeForTesting(std::optional<std::string> name, bool arrived) {
    Check& c = state();
    std::lock_guard guard(c.lock);
    c.begun = c.done = true;
    c.answer = std::move(name);
    c.assumedArrived = arrived;
}

std::optional<std::string> renderer() {
    // Called before the lock is taken, because it takes the same non-recursive mutex.
    begin();
    Check& c = state();
    std::lock_guard guard(c.lock);
    if (c.done) return c.answer;
    c.done = true;
    std::string out;
    // One deadline covers all the reads: after 1.2 s of them, the next poll may wait at most 3.8
    // s.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{c.fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[256];
        ssize_t n = read(c.fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > 4096) break;
    }
    close(c.fd);
    int status = 0;
    // A helper stuck in a driver is not waited for.
    if (waitpid(c.pid, &status, WNOHANG) == 0) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, &status, 0);
    }
    if (auto nl = out.find('\n'); nl != std::string::npos) out.resize(nl);
    // A helper ended by the kill above did not exit normally, so its partial output is dropped.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !out.empty()) c.answer = out;
    return c.answer;
}

// Matches in lower case anywhere in the string; an unlisted or empty name gives false.
bool isSoftware(const std::string& renderer) {
    std::string r = renderer;
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "swrast", "software rasterizer", "lavapipe",
                             "gdi generic", "microsoft basic render"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

} // namespace dulcora::glcheck
