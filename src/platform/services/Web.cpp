/*
 * Holds what web clients share whatever their transport: the request log, the blocking wait, and
 * the step from a finished transfer to a text, XML or picture answer. The three answer functions
 * follow one path: a failed outcome passes through unchanged, then the size cap is applied, then
 * the body is parsed or decoded. A failure found here keeps the HTTP status, so a status of 200
 * can stand beside BadXml or BadImage.
 */
#include "platform/services/Web.hpp"

#include "platform/services/Identifiers.hpp"
#include "platform/services/ImageCodec.hpp"

#include <chrono>
#include <iostream>
#include <thread>

namespace dulcora {

namespace {

// pugixml accepts several elements side by side at the top; a well-formed document has one.
int topLevelElements(const pugi::xml_document& document) {
    int count = 0;
    for (const pugi::xml_node& node : document.children())
        if (node.type() == pugi::node_element) ++count;
    return count;
}

} // namespace

// Adds first and trims after, so the log never stays above its capacity: at 256, the 257th request
// pushes out the first.
void WebLog::started(RequestId id, std::string method, std::string url) {
    m_records.push_back({id, std::move(method), std::move(url)});
    if (m_records.size() > m_capacity) m_records.pop_front();
}

// Searches from the newest record back. If the record has already been trimmed away, nothing is
// marked and, even when verbose, nothing is printed.
void WebLog::settled(RequestId id, const WebOutcome& outcome) {
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        if (it->id != id) continue;
        it->done = true;
        it->status = outcome.status;
        it->failure = outcome.failure;
        if (m_verbose && !outcome.ok())
            std::cerr << "dulcora: web: " << it->method << ' ' << printableForLog(it->url)
                      << " failed: " << toString(outcome.failure) << " (" << printableForLog(outcome.detail) << ")\n";
        return;
    }
}

// Without a default case, compilers can warn when a new WebFailure value has no text here. The
// last return serves values outside the enumeration.
const char* toString(WebFailure failure) {
    switch (failure) {
    case WebFailure::None: return "ok";
    case WebFailure::BadAddress: return "bad address";
    case WebFailure::Network: return "network";
    case WebFailure::Timeout: return "timeout";
    case WebFailure::HttpStatus: return "http status";
    case WebFailure::TooLarge: return "too large";
    case WebFailure::BadXml: return "bad xml";
    case WebFailure::BadImage: return "bad image";
    }
    return "unknown";
}

// Polls before it looks at the clock, so even a limit of 0 gives finished requests one chance to
// complete. The steady clock keeps the limit unaffected by changes to the system time.
bool Web::wait(long timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        poll();
        if (pending() == 0) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Sleeps in slices of at most 50 ms so that polling goes on: with 120 ms left and idle
        // sleeping exactly as asked, the slices are 50, 50 and 20.
        idle(std::min<long>(left.count(), 50));
    }
}

void Web::idle(long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A body exactly at the cap is accepted. On any failure the text stays empty.
TextAnswer textAnswerFrom(WebOutcome outcome, std::string body, const WebLimits& limits) {
    TextAnswer answer{std::move(outcome), {}};
    if (!answer.outcome.ok()) return answer;
    if (body.size() > limits.maxTextBytes) {
        answer.outcome = {WebFailure::TooLarge, answer.outcome.status, "answer over its size cap"};
        return answer;
    }
    answer.text = std::move(body);
    return answer;
}

XmlAnswer xmlAnswerFrom(WebOutcome outcome, std::string_view body, const WebLimits& limits) {
    XmlAnswer answer{std::move(outcome), nullptr};
    if (!answer.outcome.ok()) return answer;
    if (body.size() > limits.maxXmlBytes) {
        answer.outcome = {WebFailure::TooLarge, answer.outcome.status, "answer over the XML size cap"};
        return answer;
    }
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_buffer(body.data(), body.size());
    // An empty body already fails in the parser, while two elements side by side parse well and
    // are caught by the count.
    if (!parsed || topLevelElements(*document) != 1) {
        answer.outcome = {WebFailure::BadXml, answer.outcome.status,
                          parsed ? "not exactly one root element" : parsed.description()};
        return answer;
    }
    // Set only on success, so a non-null document means the outcome is ok.
    answer.document = std::move(document);
    return answer;
}

ImageAnswer imageAnswerFrom(WebOutcome outcome, std::string_view body, const WebLimits& limits) {
    ImageAnswer answer{std::move(outcome), {}};
    if (!answer.outcome.ok()) return answer;
    if (body.size() > limits.maxImageBytes) {
        answer.outcome = {WebFailure::TooLarge, answer.outcome.status, "answer over the picture size cap"};
        return answer;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    // The byte cap above bounds the compressed data only; a small PNG can unpack to a huge
    // picture, so the side limit goes to the decoder as well.
    auto image = decodePng({bytes, body.size()}, {limits.maxImageBytes, limits.maxImageSide});
    if (!image) {
        answer.outcome = {WebFailure::BadImage, answer.outcome.status, "not a PNG within the pixel cap"};
        return answer;
    }
    answer.image = std::move(*image);
    return answer;
}

} // namespace dulcora
