#pragma once
// Web requests in the browser, on fetch(): each transfer is capped in time (an abort when no
// answer has begun by the connect limit, or when the whole has not arrived by the total
// limit) and in size (read as a stream and abandoned past its cap). The browser reports a
// finished transfer between frames; its completion runs in the next poll(), as on the desktop.
#include "platform/services/Web.hpp"

#include <deque>
#include <map>

namespace dulcora {

class FetchWeb final : public Web {
public:
    explicit FetchWeb(WebLimits limits = {});
    // Open transfers are forgotten; their completions never run.
    ~FetchWeb() override;
    FetchWeb(const FetchWeb&) = delete;
    FetchWeb& operator=(const FetchWeb&) = delete;

    RequestId post(const std::string& url, const std::string& body, TextDone done) override;
    RequestId getXml(const std::string& url, XmlDone done) override;
    RequestId getImage(const std::string& url, ImageDone done) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return m_open.size() + m_ready.size(); }
    [[nodiscard]] std::vector<WebRecord> records() const override { return m_log.records(); }

    // Called by the page's script when a transfer ends.
    void finished(RequestId id, long status, int failure, std::string body);

protected:
    void idle(long) override {}

private:
    using Finish = std::function<void(WebOutcome, std::string)>;
    RequestId start(const char* method, const std::string& url, const std::string& body, std::size_t cap, Finish f);

    WebLimits m_limits;
    RequestId m_nextId = 1;
    std::map<RequestId, Finish> m_open;
    std::deque<std::function<void()>> m_ready;
    WebLog m_log{false, 300};
};

} // namespace dulcora
