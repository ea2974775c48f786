#pragma once
// The real web client, on libcurl's multi interface: transfers advance a little inside each
// poll() and never block the loop. Only http and https are spoken (redirects included), TLS
// peers are verified, and each answer is capped in time and size.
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
    RequestId failAtStart(Transfer& transfer, WebOutcome outcome);
    void finish(Transfer& transfer, int curlCode);
    void settle(RequestId id, const WebOutcome& outcome);
    [[nodiscard]] Completion completionFor(Transfer& transfer, WebOutcome outcome);

    Options m_options;
    void* m_multi = nullptr; // the CURLM handle, kept opaque so callers need no curl header
    RequestId m_nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> m_transfers;
    std::deque<Completion> m_ready; // finished, waiting for the next poll
    std::deque<WebRecord> m_records;
};

} // namespace dulcora
