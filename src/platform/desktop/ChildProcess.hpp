#pragma once
// Running a helper program (zenity, xdg-open, lp, lpstat ...) with an argument vector: no
// shell ever sees the arguments, so nothing from outside can turn into a command. Meant for
// worker threads: the wait can be broken off through a stop token.
#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

namespace dulcora {

struct ChildOptions {
    bool captureOutput = false;            // collect stdout (else it goes to /dev/null)
    std::size_t maxOutput = 64 * 1024;     // bytes of stdout kept; the rest is read and dropped
    bool killOnStop = true;                // on a stop request: SIGTERM the child, or leave it running
    bool newSession = false;               // detach from our terminal and process group
    std::vector<std::string> environment;  // "NAME=value" entries set on top of ours
};

struct ChildResult {
    enum class State {
        Exited,     // ran and exited; see exitCode
        NotStarted, // the program could not be started (not installed, not executable)
        Killed,     // ended by a signal
        Abandoned,  // a stop was requested before it ended
    };
    State state = State::NotStarted;
    int exitCode = -1;
    std::string output;

    [[nodiscard]] bool succeeded() const { return state == State::Exited && exitCode == 0; }
};

// Runs argv[0] (looked up in PATH unless it holds a slash) with stdin and stderr on /dev/null
// and waits for it, or for `stop`.
[[nodiscard]] ChildResult runChild(const std::vector<std::string>& argv, std::stop_token stop = {},
                                   const ChildOptions& options = {});

} // namespace dulcora
