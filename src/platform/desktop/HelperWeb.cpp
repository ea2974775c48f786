/*
 * Carries out web requests in a separate helper process, reached over a socket pair and started
 * when a request first needs it. A request is framed into the outgoing buffer and its callback
 * parked under its id; poll() pushes bytes out, takes answers in, and turns each into a queued
 * completion. Callbacks run only from poll(), even for requests that fail at once, so a caller has
 * its id before it hears the result. If the helper dies or breaks the protocol, everything still
 * waiting is answered as a network failure, and the next request starts a new helper.
 */
#include "platform/desktop/HelperWeb.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <iostream>

#include "platform/desktop/WebWire.hpp"
#include "platform/services/Identifiers.hpp"

namespace dulcora {

namespace {

std::string besideThisProgram(const char* name) {
    std::array<char, 4096> path{};
    // readlink adds no terminator, so the length it returns marks the end of the path. On failure
    // the empty result makes startHelper() refuse to start.
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    std::string self(path.data(), static_cast<std::size_t>(n));
    return self.substr(0, self.rfind('/') + 1) + name;
}

} // namespace

HelperWeb::HelperWeb() : HelperWeb(Options{}) {}

HelperWeb::HelperWeb(Options options) : m_options(std::move(options)), m_log(m_options.verbose) {
    if (m_options.helper.empty()) m_options.helper = besideThisProgram("dulcora-web");
}

HelperWeb::~HelperWeb() { stopHelper(); }

RequestId HelperWeb::post(const std::string& url, const std::string& body, TextDone done) {
    Waiting w;
    w.kind = Kind::Text;
    w.textDone = std::move(done);
    return start("POST", url, &body, m_options.limits.maxTextBytes, std::move(w));
}

RequestId HelperWeb::getXml(const std::string& url, XmlDone done) {
    Waiting w;
    w.kind = Kind::Xml;
    w.xmlDone = std::move(done);
    return start("GET", url, nullptr, m_options.limits.maxXmlBytes, std::move(w));
}

RequestId HelperWeb::getImage(const std::string& url, ImageDone done) {
    Waiting w;
    w.kind = Kind::Image;
    w.imageDone = std::move(done);
    return start("GET", url, nullptr, m_options.limits.maxImageBytes, std::move(w));
}

// Gives every request an id, including those refused here: their failure is queued through
// answer() and reaches the callback at the next poll(). The method text is only for the log; a
// non-null body is what marks a POST, so a POST with an empty body stays distinct from a GET.
RequestId HelperWeb::start(const std::string& method, const std::string& url, const std::string* body, std::size_t cap,
                           Waiting waiting) {
    const RequestId id = m_nextId++;
    m_log.started(id, method, url);
    m_lastBusy = std::chrono::steady_clock::now();
    if (!isWebAddress(url)) {
        answer(id, waiting, {WebFailure::BadAddress, 0, "only http and https addresses are fetched"}, {});
        return id;
    }
    if (m_socket < 0 && !startHelper()) {
        answer(id, waiting, {WebFailure::Network, 0, "the web helper cannot start"}, {});
        return id;
    }
    webwire::append(m_out, webwire::Request{id, body != nullptr, cap, url, body ? *body : std::string()});
    // Parked before send(), because send() may find the helper gone and call lose(), which answers
    // only what is in this map.
    m_waiting.emplace(id, std::move(waiting));
    send();
    return id;
}

// Changes m_pid and m_socket only on success, so a failed start leaves the next request free to
// try again.
bool HelperWeb::startHelper() {
    if (m_options.helper.empty() || access(m_options.helper.c_str(), X_OK) != 0) return false;
    std::array<int, 2> ends{-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) return false;
    std::vector<std::string> args{m_options.helper, "--connect-ms", std::to_string(m_options.limits.connectTimeoutMs),
                                  "--total-ms", std::to_string(m_options.limits.totalTimeoutMs)};
    if (m_options.verbose) args.emplace_back("--verbose");
    // These pointers reach into the strings of args, so args must be complete before this loop and
    // outlive the spawn.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The helper talks on its standard input only; standard output may be the driver's.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, m_options.helper.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the helper's end; while it stayed open, the helper's death
    // would not show as an end of stream in receive().
    close(ends[1]);
    if (rc != 0) {
        close(ends[0]);
        return false;
    }
    // Affects this end alone: the two ends of a pair have separate status flags, so the helper's
    // standard input stays blocking.
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_socket = ends[0];
    return true;
}

void HelperWeb::stopHelper() {
    if (m_socket >= 0) close(m_socket);
    m_socket = -1;
    if (m_pid > 0) {
        // It holds nothing worth a goodbye: every answer it owed has come, or is given up.
        kill(m_pid, SIGKILL);
        // Reaps the child so that no zombie remains; after SIGKILL the wait is short.
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
    // Half a frame left in either buffer would garble the stream of the next helper.
    m_out.clear();
    m_in.clear();
}

void HelperWeb::lose(const std::string& why) {
    if (m_options.verbose) std::cerr << "dulcora: web: " << why << '\n';
    std::map<RequestId, Waiting> lost;
    // Emptied in one step, so each lost request is answered once and none stays behind for the
    // next helper.
    lost.swap(m_waiting);
    for (auto& [id, waiting] : lost) answer(id, waiting, {WebFailure::Network, 0, why}, {});
    stopHelper();
}

// Writes as much as the socket takes now and never blocks. If 100 bytes are queued and 60 are
// taken, the other 40 stay at the front for the next poll().
void HelperWeb::send() {
    while (!m_out.empty() && m_socket >= 0) {
        // Without MSG_NOSIGNAL, writing to a helper that has died would raise SIGPIPE and could
        // end the whole game.
        const ssize_t n = ::send(m_socket, m_out.data(), m_out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_out.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            return lose("the web helper stopped");
        }
    }
}

void HelperWeb::receive() {
    std::array<char, std::size_t{64} * 1024> buffer{};
    bool ended = false;
    while (m_socket >= 0) {
        const ssize_t n = recv(m_socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n > 0) {
            m_in.append(buffer.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Only remembered here: answers that arrived before the stream ended are still delivered
        // below, and lose() then fails just the rest.
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    for (;;) {
        webwire::Answer a;
        const webwire::Take t = webwire::take(m_in, a);
        // The rest of this frame is still on its way; what has come stays in m_in until a later
        // poll().
        if (t == webwire::Take::Incomplete) break;
        // A malformed frame and an unknown id end the same way, since after either the stream
        // can't be matched to requests any more.
        auto it = t == webwire::Take::Taken ? m_waiting.find(a.id) : m_waiting.end();
        if (it == m_waiting.end()) return lose("the web helper gave an answer nothing asked for");
        Waiting waiting = std::move(it->second);
        m_waiting.erase(it);
        m_lastBusy = std::chrono::steady_clock::now();
        answer(a.id, waiting, a.outcome, a.body);
    }
    if (ended) lose("the web helper stopped");
}

// Moves the callback out of `waiting` into a queued completion, so it must be called once per
// request. Nothing of the caller's runs here, which lets start(), lose() and receive() call it
// midway through their own work.
void HelperWeb::answer(RequestId id, Waiting& waiting, const WebOutcome& outcome, const std::string& body) {
    // The record gets the final outcome: a 200 carrying bad XML is a failure too.
    switch (waiting.kind) {
    case Kind::Text: {
        TextAnswer a = textAnswerFrom(outcome, body, m_options.limits);
        m_log.settled(id, a.outcome);
        m_ready.push_back([done = std::move(waiting.textDone), a = std::move(a)]() mutable {
            if (done) done(std::move(a));
        });
        return;
    }
    case Kind::Xml: {
        XmlAnswer a = xmlAnswerFrom(outcome, body, m_options.limits);
        m_log.settled(id, a.outcome);
        m_ready.push_back([done = std::move(waiting.xmlDone), a = std::move(a)]() mutable {
            if (done) done(std::move(a));
        });
        return;
    }
    case Kind::Image: {
        ImageAnswer a = imageAnswerFrom(outcome, body, m_options.limits);
        m_log.settled(id, a.outcome);
        m_ready.push_back([done = std::move(waiting.imageDone), a = std::move(a)]() mutable {
            if (done) done(std::move(a));
        });
        return;
    }
    }
}

void HelperWeb::poll() {
    if (m_socket >= 0) {
        send();
        receive();
    }
    // Stops the helper only when no request waits on it and none has started or been answered for
    // idleStopMs.
    if (m_pid > 0 && m_waiting.empty() &&
        std::chrono::steady_clock::now() - m_lastBusy > std::chrono::milliseconds(m_options.idleStopMs))
        stopHelper();
    // Completions may start requests; run only those that were ready when this poll began.
    std::deque<Completion> ready;
    ready.swap(m_ready);
    for (Completion& completion : ready) completion();
}

// A request moves from waiting to ready when answered, so it is counted once; completions that
// poll() has already taken out to run are not counted.
std::size_t HelperWeb::pending() const { return m_waiting.size() + m_ready.size(); }

std::vector<WebRecord> HelperWeb::records() const { return m_log.records(); }

// Sleeps until the helper has something to say or `ms` has passed, but returns at once when
// completions are ready for poll().
void HelperWeb::idle(long ms) {
    if (!m_ready.empty()) return;
    if (m_socket < 0) return Web::idle(ms);
    // POLLOUT is asked for only with bytes queued: an idle socket is nearly always writable, so
    // the wait would otherwise end immediately and the caller would spin.
    pollfd p{m_socket, static_cast<short>(POLLIN | (m_out.empty() ? 0 : POLLOUT)), 0};
    ::poll(&p, 1, static_cast<int>(ms));
}

} // namespace dulcora
