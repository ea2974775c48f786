// dulcora-web: the game's web transfers, in a process of their own so that libcurl and its
// TLS libraries stay out of the game's. It reads requests from its standard input (a socket
// the game holds the other end of) and writes each transfer's outcome back on it, as they
// finish. It never writes to its standard output and ends when the game closes the socket.
//
//   dulcora-web [--connect-ms N] [--total-ms N] [--verbose]
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop/CurlWeb.hpp"
#include "platform/desktop/WebWire.hpp"

using namespace dulcora;

namespace {

constexpr int channel = STDIN_FILENO;

// The whole of `out`, however long the game takes to read it; false when the game is gone.
bool sendAll(std::string& out) {
    std::size_t at = 0;
    while (at < out.size()) {
        const ssize_t n = send(channel, out.data() + at, out.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    out.clear();
    return true;
}

long number(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end && *end == 0 && v > 0 ? v : -1;
}

} // namespace

int main(int argc, char** argv) {
    CurlWeb::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long* target = a == "--connect-ms" ? &options.limits.connectTimeoutMs
                       : a == "--total-ms" ? &options.limits.totalTimeoutMs
                                           : nullptr;
        if (target && i + 1 < argc && number(argv[i + 1]) > 0) *target = number(argv[++i]);
        else if (a == "--verbose") options.verbose = true;
        else {
            std::fprintf(stderr, "usage: dulcora-web [--connect-ms N] [--total-ms N] [--verbose]\n");
            return 2;
        }
    }
    signal(SIGPIPE, SIG_IGN);
    CurlWeb web(options);
    std::string in, out;
    std::array<char, std::size_t{16} * 1024> buffer{};
    bool open = true;
    while (open) {
        web.waitForActivity(1000, channel);
        for (;;) {
            const ssize_t n = recv(channel, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n > 0) {
                in.append(buffer.data(), static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The game closed its end (or went away): open transfers are dropped.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) open = false;
            break;
        }
        webwire::Request request;
        webwire::Take taken;
        while ((taken = webwire::take(in, request)) == webwire::Take::Taken) {
            const RequestId id = request.id;
            const std::size_t cap = std::min<std::uint64_t>(request.cap, webwire::maxMessage - webwire::maxFields);
            web.fetch(request.url, request.post ? &request.body : nullptr, cap,
                      [&out, id](WebOutcome outcome, std::string body) {
                          webwire::append(out, webwire::Answer{id, std::move(outcome), std::move(body)});
                      });
        }
        if (taken == webwire::Take::Bad) {
            std::fprintf(stderr, "dulcora-web: a request it cannot read; stopping\n");
            return 1;
        }
        web.poll();
        if (!out.empty() && !sendAll(out)) break;
    }
    return 0;
}
