#pragma once
// The web double for tests and headless runs: answers are scripted per address, delivered from
// poll() like the real client's, and go through the same XML and picture checks. An address
// can be held so that its answer arrives exactly when a test releases it.
#include "platform/services/Web.hpp"

#include <deque>
#include <map>
#include <set>

namespace dulcora {

struct FakeReply {
    long status = 200;
    std::string body;
    WebFailure failure = WebFailure::None; // Network or Timeout: no answer at all
};

class FakeWeb final : public Web {
public:
    explicit FakeWeb(WebLimits limits = {}) : m_limits(limits) {}

    // Every later request for `url` gets `reply`. Unscripted addresses fail as unreachable.
    void answer(const std::string& url, FakeReply reply);
    // Scripts `url` to serve `image` as PNG bytes.
    void answerImage(const std::string& url, const Image& image);
    // Requests for `url` stay pending until release(url).
    void hold(const std::string& url);
    // Lets held requests for `url` complete at the next poll.
    void release(const std::string& url);

    RequestId post(const std::string& url, const std::string& body, TextDone done) override;
    RequestId getXml(const std::string& url, XmlDone done) override;
    RequestId getImage(const std::string& url, ImageDone done) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return m_queue.size(); }
    [[nodiscard]] std::vector<WebRecord> records() const override { return m_log.records(); }
    // Bodies of POST requests, in order.
    [[nodiscard]] const std::vector<std::string>& postedBodies() const { return m_posted; }

private:
    struct Request {
        enum class Kind { Text, Xml, Image } kind;
        RequestId id;
        std::string url;
        TextDone textDone;
        XmlDone xmlDone;
        ImageDone imageDone;
    };

    RequestId enqueue(const std::string& method, Request request);
    void complete(Request& request);
    [[nodiscard]] FakeReply replyFor(const std::string& url) const;

    WebLimits m_limits;
    RequestId m_nextId = 1;
    std::map<std::string, FakeReply> m_replies;
    std::set<std::string> m_held;
    std::deque<Request> m_queue;
    WebLog m_log;
    std::vector<std::string> m_posted;
};

} // namespace dulcora
