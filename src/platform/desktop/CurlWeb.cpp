/*
 * Runs web requests on one curl multi handle and turns each result into a callback. The request
 * methods fill a Transfer and pass it to start, which hands it to curl or queues a failure at
 * once. poll advances the transfers, has finish turn each ended one into a queued completion, then
 * runs the queue. Callbacks therefore run inside poll, not inside the call that made the request,
 * and without calls to poll no answer arrives.
 */
#include "platform/desktop/CurlWeb.hpp"

#include "platform/services/Identifiers.hpp"

#include <curl/curl.h>

#include <iostream>
#include <mutex>

namespace dulcora {

namespace {

// Global setup has to precede other curl calls; call_once keeps it to a single run however many
// clients are made, even from several threads.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// One request with its curl handle and partial answer. Curl keeps raw pointers to this object for
// writing, errors and lookup, so it must stay at one address while the handle is in use; holding
// it by unique_ptr ensures that. Only the callback that matches kind is set.
struct CurlWeb::Transfer {
    enum class Kind { Text, Xml, Image, Raw };

    RequestId id = 0;
    Kind kind = Kind::Text;
    CURL* easy = nullptr;
    std::size_t cap = 0;
    // Tells finish that write refused the data on purpose, since curl itself reports just a write
    // error.
    bool overflow = false;
    std::string body;
    TextDone textDone;
    XmlDone xmlDone;
    ImageDone imageDone;
    RawDone rawDone;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        // Checked before appending, so body never grows past cap: with a cap of 100 and 90 bytes
        // held, a piece of 20 is refused whole, while a piece of 10 still fits.
        if (transfer->body.size() + n > transfer->cap) {
            transfer->overflow = true;
            return 0; // makes curl abort the transfer
        }
        transfer->body.append(data, n);
        return n;
    }
};

CurlWeb::CurlWeb() : CurlWeb(Options{}) {}

// m_log reads m_options, so m_options must stay declared before it in the class.
CurlWeb::CurlWeb(Options options) : m_options(options), m_log(m_options.verbose) {
    initCurlOnce();
    m_multi = curl_multi_init();
}

CurlWeb::~CurlWeb() {
    // Handles leave the multi handle before their transfers clean them up, and the multi handle
    // itself goes last.
    for (auto& [id, transfer] : m_transfers) curl_multi_remove_handle(m_multi, transfer->easy);
    m_transfers.clear();
    curl_multi_cleanup(m_multi);
}

RequestId CurlWeb::post(const std::string& url, const std::string& body, TextDone done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = Transfer::Kind::Text;
    transfer->cap = m_options.limits.maxTextBytes;
    transfer->textDone = std::move(done);
    return start("POST", url, std::move(transfer), &body);
}

RequestId CurlWeb::getXml(const std::string& url, XmlDone done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = Transfer::Kind::Xml;
    transfer->cap = m_options.limits.maxXmlBytes;
    transfer->xmlDone = std::move(done);
    return start("GET", url, std::move(transfer));
}

RequestId CurlWeb::getImage(const std::string& url, ImageDone done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = Transfer::Kind::Image;
    transfer->cap = m_options.limits.maxImageBytes;
    transfer->imageDone = std::move(done);
    return start("GET", url, std::move(transfer));
}

// A null body makes a GET; an empty string is still sent as a POST with no content.
RequestId CurlWeb::fetch(const std::string& url, const std::string* body, std::size_t cap, RawDone done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->kind = Transfer::Kind::Raw;
    transfer->cap = cap;
    transfer->rawDone = std::move(done);
    return start(body ? "POST" : "GET", url, std::move(transfer), body);
}

// Returns an id even when the request fails at once; that failure reaches the callback through a
// later poll, like any other result.
RequestId CurlWeb::start(const std::string& method, const std::string& url, std::unique_ptr<Transfer> transfer,
                         const std::string* postBody) {
    const RequestId id = m_nextId++;
    transfer->id = id;
    m_log.started(id, method, url);

    if (!isWebAddress(url)) {
        return failAtStart(*transfer, {WebFailure::BadAddress, 0, "only http and https addresses are fetched"});
    }
    CURL* easy = curl_easy_init();
    if (!easy) { return failAtStart(*transfer, {WebFailure::Network, 0, "cannot start a transfer"}); }
    transfer->easy = easy;
    const WebLimits& limits = m_options.limits;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a list of their own, so a server cannot send the transfer on to another
    // protocol, such as file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Lets curl refuse an answer whose announced size is too large; Transfer::write counts the
    // bytes that really arrive, for answers that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Dulcora/1.0");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    // Lets poll find the Transfer again from the bare curl handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (postBody) {
        // The size first, so a body with zero bytes in it is copied whole.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        // Curl takes its own copy here, so the caller's body may go away once start returns.
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
    }
    if (!m_multi || curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        return failAtStart(*transfer, {WebFailure::Network, 0, "cannot start a transfer"});
    }
    // The map takes ownership only after curl has accepted the handle. On the failure paths above,
    // the transfer and any handle it has are freed on return.
    m_transfers.emplace(id, std::move(transfer));
    return id;
}

// Queues the failure instead of calling back directly, so the caller has the id before its
// callback runs.
RequestId CurlWeb::failAtStart(Transfer& transfer, const WebOutcome& outcome) {
    m_ready.push_back(completionFor(transfer, outcome));
    return transfer.id;
}

void CurlWeb::poll() {
    int running = 0;
    if (m_multi) curl_multi_perform(m_multi, &running);
    int queued = 0;
    while (CURLMsg* message = m_multi ? curl_multi_info_read(m_multi, &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result is copied out first because the message may not survive removing its handle.
        // The removal in turn comes before finish, which destroys the transfer and its handle.
        const CURLcode code = message->data.result;
        curl_multi_remove_handle(m_multi, message->easy_handle);
        finish(*transfer, code);
    }
    // Careful: completions may start requests, which push onto m_ready; run only those
    // that were ready when this poll began.
    std::deque<Completion> ready;
    ready.swap(m_ready);
    for (Completion& completion : ready) completion();
}

void CurlWeb::finish(Transfer& transfer, int curlCode) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    WebOutcome outcome{WebFailure::None, status, {}};
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        // Curl counts a complete answer as success whatever its status, so the status is judged
        // here: 204 passes, 404 becomes HttpStatus.
        if (status < 200 || status > 299)
            outcome = {WebFailure::HttpStatus, status, "HTTP status " + std::to_string(status)};
    } else if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        // Tested ahead of the general errors, or an aborted write would be reported as a network
        // failure.
        outcome = {WebFailure::TooLarge, status, "answer over its size cap"};
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        outcome = {WebFailure::Timeout, status, transfer.error[0] ? transfer.error : "timed out"};
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        outcome = {WebFailure::BadAddress, status, "redirected away from http/https"};
    } else {
        outcome = {WebFailure::Network, status, transfer.error[0] ? transfer.error : curl_easy_strerror(code)};
    }
    // Must come before the erase, as it moves the callback out of the transfer.
    m_ready.push_back(completionFor(transfer, outcome));
    m_transfers.erase(transfer.id); // destroys `transfer`
}

// Reads the body now but leaves the callback for poll. The returned closure owns both the callback
// and the answer, so it can outlive the transfer. The log is told here, so a request may be
// settled there before its callback has run.
CurlWeb::Completion CurlWeb::completionFor(Transfer& transfer, const WebOutcome& outcome) {
    // The record gets the final outcome: a 200 carrying bad XML is a failure too.
    switch (transfer.kind) {
    case Transfer::Kind::Text: {
        TextAnswer answer = textAnswerFrom(outcome, std::move(transfer.body), m_options.limits);
        m_log.settled(transfer.id, answer.outcome);
        // The closure moves its answer out when it runs, so it is good for one call only.
        return [done = std::move(transfer.textDone), answer = std::move(answer)]() mutable {
            if (done) done(std::move(answer));
        };
    }
    case Transfer::Kind::Xml: {
        XmlAnswer answer = xmlAnswerFrom(outcome, transfer.body, m_options.limits);
        m_log.settled(transfer.id, answer.outcome);
        return [done = std::move(transfer.xmlDone), answer = std::move(answer)]() mutable {
            if (done) done(std::move(answer));
        };
    }
    case Transfer::Kind::Raw: {
        m_log.settled(transfer.id, outcome);
        // Unless the outcome is ok the callback gets an empty string, whatever bytes had arrived.
        return [done = std::move(transfer.rawDone), outcome,
                body = outcome.ok() ? std::move(transfer.body) : std::string()]() mutable {
            if (done) done(outcome, std::move(body));
        };
    }
    case Transfer::Kind::Image: break;
    }
    ImageAnswer answer = imageAnswerFrom(outcome, transfer.body, m_options.limits);
    m_log.settled(transfer.id, answer.outcome);
    return [done = std::move(transfer.imageDone), answer = std::move(answer)]() mutable {
        if (done) done(std::move(answer));
    };
}

// Completions that poll has taken out to run are no longer counted, even those still awaiting
// their turn.
std::size_t CurlWeb::pending() const { return m_transfers.size() + m_ready.size(); }

std::vector<WebRecord> CurlWeb::records() const { return m_log.records(); }

void CurlWeb::idle(long ms) { waitForActivity(ms, -1); }

void CurlWeb::waitForActivity(long ms, int fd) {
    // Finished requests are waiting for poll, so sleeping now would only delay their callbacks.
    if (!m_ready.empty() || !m_multi) return;
    curl_waitfd extra{fd, CURL_WAIT_POLLIN, 0};
    // Transfer activity can end the wait early, so callers cannot rely on the full ms having
    // passed.
    curl_multi_poll(m_multi, fd >= 0 ? &extra : nullptr, fd >= 0 ? 1 : 0, static_cast<int>(ms), nullptr);
}

} // namespace dulcora
