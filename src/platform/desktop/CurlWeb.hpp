#pragma once
// The web client on libcurl's multi interface: transfers advance a little inside each poll()
// and never block. Only http and https are spoken (redirects included), TLS peers are
// verified, and each answer is capped in time and size. The game itself does not load it:
// libcurl and its TLS libraries run in dulcora-web, the helper HelperWeb starts on the
// first request (see docs/window.md).
#include "platform/services/Web.hpp"

#include <deque>
#include <map>

namespace dulcora {

class CurlWeb final : public Web {
public:
    struct Options {
        WebLimits limits;
        bool verbose = false; // report failures on stderr
    };

    CurlWeb();
    explicit CurlWeb(Options options);
    // Open transfers are dropped; their completions never run.
    ~CurlWeb() override;
    CurlWeb(const CurlWeb&) = delete;
    CurlWeb& operator=(const CurlWeb&) = delete;

    RequestId post(const std::string& url, const std::string& body, TextDone done) override;
    RequestId getXml(const std::string& url, XmlDone done) override;
    RequestId getImage(const std::string& url, ImageDone done) override;
    // The bare transfer the three above are made of: the answer's bytes, capped at `cap`,
    // with no reading of them. `body` is sent as a POST's (null: a GET).
    using RawDone = std::function<void(WebOutcome, std::string)>;
    RequestId fetch(const std::string& url, const std::string* body, std::size_t cap, RawDone done);
    // Sleeps up to `ms`, or until a transfer or the file `fd` (-1: none) has something to read.
    void waitForActivity(long ms, int fd);
    void poll() override;
    [[nodiscard]] std::size_t pending() const override;
    [[nodiscard]] std::vector<WebRecord> records() const override;

protected:
    void idle(long ms) override;

private:
    struct Transfer;
    using Completion = std::function<void()>;

    RequestId start(const std::string& method, const std::string& url, std::unique_ptr<Transfer> transfer,
                    const std::string* postBody = nullptr);
    RequestId failAtStart(Transfer& transfer, const WebOutcome& outcome);
    void finish(Transfer& transfer, int curlCode);
    [[nodiscard]] Completion completionFor(Transfer& transfer, const WebOutcome& outcome);

    Options m_options;
    void* m_multi = nullptr; // the CURLM handle, kept opaque so callers need no curl header
    RequestId m_nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> m_transfers;
    std::deque<Completion> m_ready; // finished, waiting for the next poll
    WebLog m_log;
};

} // namespace dulcora
