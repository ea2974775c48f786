/*
 * Runs one helper program from start to end: build its argument and environment arrays, spawn it,
 * then loop over reading its output, asking whether it has ended and sleeping briefly. SpawnSetup
 * fixes what the child inherits, drain empties the pipe and resultOf turns the wait status into a
 * ChildResult. The pointer arrays borrow from strings owned by runChild and its caller, so those
 * must live until the spawn returns. Nothing is shared between calls except the process
 * environment, which is read.
 */
#include "platform/desktop/ChildProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace dulcora {

namespace {

class SpawnSetup {
public:
    // A negative outputFd means no capture, so stdout goes to /dev/null. Otherwise the copy made
    // at 1 survives the exec, while the pipe's own descriptors close there because they are
    // O_CLOEXEC.
    SpawnSetup(int outputFd, bool newSession) {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
        posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
        if (outputFd >= 0) posix_spawn_file_actions_adddup2(&m_actions, outputFd, 1);
        else posix_spawn_file_actions_addopen(&m_actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&m_actions, 2, "/dev/null", O_WRONLY, 0);
        // The helper starts with plain signal handling whatever the game has blocked or caught.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        // The mask and the default set take effect only when their flags are given.
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (newSession) flags |= POSIX_SPAWN_SETSID;
        posix_spawnattr_setflags(&m_attributes, flags);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Returns an error number, not -1 with errno; pid is valid only when the result is 0.
    int spawn(pid_t& pid, std::vector<char*>& args, char* const* environment) {
        return posix_spawnp(&pid, args[0], &m_actions, &m_attributes, args.data(), environment);
    }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

// Reads what is there without blocking; false once the pipe is at its end.
bool drain(int fd, std::string& output, std::size_t cap) {
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Bytes past the cap are still read, or the child would block on a full pipe. With cap
            // 4096, 4000 bytes held and 200 read, room is 96 and the other 104 are dropped.
            const std::size_t room = cap > output.size() ? cap - output.size() : 0;
            output.append(buffer, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

ChildResult resultOf(int status, std::string output) {
    ChildResult result;
    result.output = std::move(output);
    if (WIFEXITED(status)) {
        result.state = ChildResult::State::Exited;
        result.exitCode = WEXITSTATUS(status);
        // posix_spawnp reports a missing program itself, but a failing exec after the fork
        // shows as 127 on some systems.
        if (result.exitCode == 127) result.state = ChildResult::State::NotStarted;
    } else {
        result.state = ChildResult::State::Killed;
    }
    return result;
}

// Our environment with `overrides` ("NAME=value") replacing or adding entries.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry(*e);
        // The name keeps its '=', so an override "PATH=/bin" replaces "PATH=..." but leaves
        // "PATHX=..." alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& o : overrides) replaced = replaced || o.compare(0, name.size(), name) == 0;
        if (!replaced) entries.push_back(entry);
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

} // namespace

ChildResult runChild(const std::vector<std::string>& argv, std::stop_token stop, const ChildOptions& options) {
    // A default ChildResult says NotStarted with exit code -1; the early returns below rely on
    // that.
    if (argv.empty() || argv[0].empty()) return {};
    int pipeFds[2] = {-1, -1};
    if (options.captureOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    const std::vector<std::string> entries = environmentWith(options.environment);
    std::vector<char*> environment;
    environment.reserve(entries.size() + 1);
    for (const std::string& entry : entries) environment.push_back(const_cast<char*>(entry.c_str()));
    environment.push_back(nullptr);

    pid_t pid = -1;
    int spawnError = 0;
    {
        SpawnSetup setup(pipeFds[1], options.newSession);
        spawnError = setup.spawn(pid, args, environment.data());
    }
    // Our copy of the write end must go, or reading would never report the end of the pipe.
    if (pipeFds[1] >= 0) ::close(pipeFds[1]);
    if (spawnError != 0) {
        if (pipeFds[0] >= 0) ::close(pipeFds[0]);
        return {};
    }
    const int readFd = pipeFds[0];
    bool open = readFd >= 0;
    if (open) ::fcntl(readFd, F_SETFL, ::fcntl(readFd, F_GETFL) | O_NONBLOCK);

    std::string output;
    ChildResult result;
    // The child is checked before the stop request, so one that has already ended gives its real
    // result. The sleep is short so that a stop is noticed soon even when the child is silent.
    while (true) {
        if (open) open = drain(readFd, output, options.maxOutput);
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            // The child may have written between the last drain and its end.
            if (open) drain(readFd, output, options.maxOutput);
            // If waiting itself fails the exit status is unknown; code -1 keeps succeeded() false.
            result = done == pid ? resultOf(status, std::move(output))
                                 : ChildResult{ChildResult::State::Exited, -1, std::move(output)};
            break;
        }
        if (stop.stop_requested()) {
            if (options.killOnStop) {
                ::kill(pid, SIGTERM);
                // Waits for the signalled child to end, so that it is reaped and its files are no
                // longer in use when we return.
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            }
            // Output collected so far is not handed over on this path.
            result.state = ChildResult::State::Abandoned;
            break;
        }
        // Sleep until output arrives or 20 ms pass; a closed pipe would wake us at once.
        pollfd entry{open ? readFd : -1, POLLIN, 0};
        ::poll(&entry, 1, 20);
    }
    if (readFd >= 0) ::close(readFd);
    return result;
}

} // namespace dulcora
