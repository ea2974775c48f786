/*
 * Turns scripted replies into finished web requests. post, getXml and getImage each build a
 * Request with one callback filled in and pass it to enqueue, which numbers, logs and queues it.
 * Nothing completes until poll, where complete looks up the reply, works out the outcome and runs
 * the callback.
 */
#include "platform/services/FakeWeb.hpp"

#include "platform/services/Identifiers.hpp"
#include "platform/services/ImageCodec.hpp"

namespace dulcora {

void FakeWeb::answer(const std::string& url, FakeReply reply) { m_replies.insert_or_assign(url, std::move(reply)); }

void FakeWeb::answerImage(const std::string& url, const Image& image) {
    const auto bytes = encodePng(image);
    // If encoding fails the address still answers 200, but with an empty body.
    answer(url, {200, bytes ? std::string(bytes->begin(), bytes->end()) : std::string()});
}

void FakeWeb::hold(const std::string& url) { m_held.insert(url); }

void FakeWeb::release(const std::string& url) { m_held.erase(url); }

RequestId FakeWeb::post(const std::string& url, const std::string& body, TextDone done) {
    // Kept at the time of the call, so a post that later fails or is held is listed too.
    m_posted.push_back(body);
    return enqueue("POST", {Request::Kind::Text, 0, url, std::move(done), {}, {}});
}

RequestId FakeWeb::getXml(const std::string& url, XmlDone done) {
    return enqueue("GET", {Request::Kind::Xml, 0, url, {}, std::move(done), {}});
}

RequestId FakeWeb::getImage(const std::string& url, ImageDone done) {
    return enqueue("GET", {Request::Kind::Image, 0, url, {}, {}, std::move(done)});
}

RequestId FakeWeb::enqueue(const std::string& method, Request request) {
    request.id = m_nextId++;
    m_log.started(request.id, method, request.url);
    m_queue.push_back(std::move(request));
    return m_queue.back().id;
}

// Looked up at completion, not when the request is made, so a reply scripted after the request but
// before its poll still counts.
FakeReply FakeWeb::replyFor(const std::string& url) const {
    if (!isWebAddress(url)) return {0, {}, WebFailure::BadAddress};
    const auto it = m_replies.find(url);
    if (it == m_replies.end()) return {0, {}, WebFailure::Network};
    return it->second;
}

void FakeWeb::poll() {
    // Only requests queued before this poll complete in it, as with the real client.
    std::deque<Request> ready;
    std::deque<Request> waiting;
    for (Request& request : m_queue) (m_held.count(request.url) ? waiting : ready).push_back(std::move(request));
    // Swapped before any callback runs: a request made inside a callback joins m_queue and waits
    // for the next poll, and the loop below walks a separate list.
    m_queue.swap(waiting);
    for (Request& request : ready) complete(request);
}

void FakeWeb::complete(Request& request) {
    const FakeReply reply = replyFor(request.url);
    WebOutcome outcome{reply.failure, reply.status, {}};
    // Applies only while there is no earlier failure, so a scripted Network or Timeout is not
    // turned into HttpStatus. A 404 becomes HttpStatus; 204 passes.
    if (outcome.ok() && (reply.status < 200 || reply.status > 299)) outcome.failure = WebFailure::HttpStatus;
    if (outcome.ok() && request.kind == Request::Kind::Text && reply.body.size() > m_limits.maxTextBytes)
        outcome.failure = WebFailure::TooLarge;
    if (!outcome.ok()) outcome.detail = toString(outcome.failure);
    switch (request.kind) {
    case Request::Kind::Text: {
        TextAnswer answer{outcome, outcome.ok() ? reply.body : std::string()};
        // Logged before the callback, because the answer is moved into it.
        m_log.settled(request.id, answer.outcome);
        if (request.textDone) request.textDone(std::move(answer));
        break;
    }
    case Request::Kind::Xml: {
        XmlAnswer answer = xmlAnswerFrom(outcome, reply.body, m_limits);
        m_log.settled(request.id, answer.outcome);
        if (request.xmlDone) request.xmlDone(std::move(answer));
        break;
    }
    case Request::Kind::Image: {
        ImageAnswer answer = imageAnswerFrom(outcome, reply.body, m_limits);
        m_log.settled(request.id, answer.outcome);
        if (request.imageDone) request.imageDone(std::move(answer));
        break;
    }
    }
}

} // namespace dulcora
