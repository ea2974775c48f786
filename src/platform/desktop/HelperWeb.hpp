#pragma once
// The game's web client. The transfers themselves run in dulcora-web, a helper program beside
// the game that holds libcurl and its TLS libraries, so the game's own process never loads
// them: some 8 MB resident that a game which fetches a feed and two pictures at its splash
// would otherwise keep for its whole life. The helper is started on the first request and
// stopped once nothing has been asked of it for a while; the next request starts it again.
//
// Everything else is as for any Web: requests return at once, completions run only from
// poll(), and every failure (a helper that cannot start or stops mid-way included) arrives
// as a failure. Addresses other than http/https fail here, without the helper.
#include "platform/services/Web.hpp"

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <map>

namespace dulcora {

class HelperWeb final : public Web {
public:
    struct Options {
        WebLimits limits;
        bool verbose = false;    // report failures on stderr
        std::string helper;      // the helper program; empty: dulcora-web beside this program
        long idleStopMs = 20000; // the helper is stopped after this long with nothing to do
    };

    HelperWeb();
    explicit HelperWeb(Options options);
    // Open transfers are dropped; their completions never run.
    ~HelperWeb() override;
    HelperWeb(const HelperWeb&) = delete;
    HelperWeb& operator=(const HelperWeb&) = delete;

    RequestId post(const std::string& url, const std::string& body, TextDone done) override;
    RequestId getXml(const std::string& url, XmlDone done) override;
    RequestId getImage(const std::string& url, ImageDone done) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override;
    [[nodiscard]] std::vector<WebRecord> records() const override;

    // Whether the helper is running now (for tests and the probe).
    [[nodiscard]] bool helperRunning() const { return m_pid > 0; }

protected:
    void idle(long ms) override;

private:
    enum class Kind { Text, Xml, Image };
    struct Waiting {
        Kind kind = Kind::Text;
        TextDone textDone;
        XmlDone xmlDone;
        ImageDone imageDone;
    };
    using Completion = std::function<void()>;

    RequestId start(const std::string& method, const std::string& url, const std::string* body, std::size_t cap,
                    Waiting waiting);
    bool startHelper();
    void stopHelper();
    // The helper is gone or spoke out of turn: every request it had fails.
    void lose(const std::string& why);
    void send();
    void receive();
    void answer(RequestId id, Waiting& waiting, const WebOutcome& outcome, const std::string& body);

    Options m_options;
    pid_t m_pid = -1;
    int m_socket = -1;
    std::string m_out, m_in; // bytes not yet sent, and received but not yet read
    RequestId m_nextId = 1;
    std::map<RequestId, Waiting> m_waiting;
    std::deque<Completion> m_ready; // finished, waiting for the next poll
    WebLog m_log;
    std::chrono::steady_clock::time_point m_lastBusy{};
};

} // namespace dulcora
