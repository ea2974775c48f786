#pragma once
// Web requests the way the game loop needs them: started in one tick, answered in a later
// one. Every request returns an id at once; its completion runs only from poll(), which the
// loop calls once a tick, never inside the call that started it. Every failure (bad address,
// no connection, timeout, HTTP error, oversized or malformed answer) arrives as a failure.
// CurlWeb is the real client, FakeWeb the scripted double.
#include "engine/render/Image.hpp"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dulcora {

using RequestId = std::uint64_t;

enum class WebFailure {
    None,
    BadAddress, // not an http/https address
    Network,    // no connection, refused, DNS, TLS
    Timeout,    // connect or total time limit passed
    HttpStatus, // the server answered with a status outside 2xx
    TooLarge,   // the answer passed its size cap
    BadXml,     // not a well-formed XML document
    BadImage,   // not a PNG, or a picture over the pixel cap
};

[[nodiscard]] const char* toString(WebFailure failure);

struct WebOutcome {
    WebFailure failure = WebFailure::None;
    long status = 0;    // HTTP status, 0 when no answer came
    std::string detail; // a short reason for logs, empty on success
    [[nodiscard]] bool ok() const { return failure == WebFailure::None; }
};

struct TextAnswer {
    WebOutcome outcome;
    std::string text;
};

struct XmlAnswer {
    WebOutcome outcome;
    std::shared_ptr<const pugi::xml_document> document; // null unless ok
};

struct ImageAnswer {
    WebOutcome outcome;
    Image image; // empty unless ok
};

// One line of the request log kept for the automation driver.
struct WebRecord {
    RequestId id = 0;
    std::string method; // "POST" or "GET"
    std::string url;
    bool done = false;
    long status = 0;
    WebFailure failure = WebFailure::None;
};

// The request log every client keeps: the last few hundred requests, each marked done once
// its answer is known. With `verbose` a failure is told on standard error (its address and
// detail made printable first: both come from outside).
class WebLog {
public:
    explicit WebLog(bool verbose = false, std::size_t capacity = 256) : m_verbose(verbose), m_capacity(capacity) {}
    void started(RequestId id, std::string method, std::string url);
    void settled(RequestId id, const WebOutcome& outcome);
    [[nodiscard]] std::vector<WebRecord> records() const { return {m_records.begin(), m_records.end()}; }

private:
    bool m_verbose;
    std::size_t m_capacity;
    std::deque<WebRecord> m_records;
};

struct WebLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxTextBytes = std::size_t{64} * 1024;
    std::size_t maxXmlBytes = std::size_t{64} * 1024;
    std::size_t maxImageBytes = std::size_t{4} * 1024 * 1024;
    int maxImageSide = 2048;
};

class Web {
public:
    using TextDone = std::function<void(TextAnswer)>;
    using XmlDone = std::function<void(XmlAnswer)>;
    using ImageDone = std::function<void(ImageAnswer)>;

    virtual ~Web() = default;

    // POSTs `body` (may be empty) and reads the answer as text.
    virtual RequestId post(const std::string& url, const std::string& body, TextDone done) = 0;
    // GETs an XML document.
    virtual RequestId getXml(const std::string& url, XmlDone done) = 0;
    // GETs a PNG picture and decodes it.
    virtual RequestId getImage(const std::string& url, ImageDone done) = 0;

    // Advances transfers without blocking and runs the completions of finished requests, in
    // the order they finished. A completion may start new requests; those complete in a
    // later poll.
    virtual void poll() = 0;
    // Requests started whose completion has not run yet.
    [[nodiscard]] virtual std::size_t pending() const = 0;
    // Every request so far (the oldest are dropped past a few hundred).
    [[nodiscard]] virtual std::vector<WebRecord> records() const = 0;

    // Polls until nothing is pending or `timeoutMs` has passed; true when nothing is pending.
    // For start-up, tests and tools only: the game loop itself never waits.
    bool wait(long timeoutMs);

protected:
    // Sleeps up to `ms` or until there is network activity.
    virtual void idle(long ms);
};

// What a finished transfer means as a text, XML or picture answer: the size caps, parsing and
// well-formedness are the same for every client, whether or not its transport capped already.
[[nodiscard]] TextAnswer textAnswerFrom(WebOutcome outcome, std::string body, const WebLimits& limits);
[[nodiscard]] XmlAnswer xmlAnswerFrom(WebOutcome outcome, std::string_view body, const WebLimits& limits);
[[nodiscard]] ImageAnswer imageAnswerFrom(WebOutcome outcome, std::string_view body, const WebLimits& limits);

} // namespace dulcora
