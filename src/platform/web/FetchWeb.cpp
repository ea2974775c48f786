/*
 * Carries web requests over the browser's fetch() and brings the results back to the game loop. A
 * request goes through start, which files its completion under an id and calls the script; the
 * script streams the answer and calls dulcora_fetch_finished, which hands a copy to finished. That
 * moves the completion from the open map to the ready queue, and poll runs it. The script holds
 * only a raw client pointer, so the set of living clients decides whether a late answer is
 * delivered.
 */
#include "platform/web/FetchWeb.hpp"

#include <emscripten.h>

#include <set>

#include "platform/services/Identifiers.hpp"

namespace dulcora {

namespace {

// The constructor adds and the destructor removes; dulcora_fetch_finished looks here before it
// uses the pointer.
std::set<FetchWeb*> g_clients; // those alive, so a late answer never reaches a dead one

// Codes shared with the script below.
enum : int { kOk = 0, kNetwork = 1, kTimeout = 2, kHttp = 3, kTooLarge = 4 };

// The JavaScript in EM_JS and EM_ASM blocks is not C++: the formatter must leave it as written.
// clang-format off
EM_JS(void, dulcora_fetch_start,
      (void* client, double id, const char* method, const char* url, const char* body, double connectMs,
       double totalMs, double cap),
      {
          const m = UTF8ToString(method), u = UTF8ToString(url), b = m === 'POST' ? UTF8ToString(body) : undefined;
          const ctl = new AbortController();
          let why = 1, answered = false;
          const connect = setTimeout(() => { if (!answered) { why = 2; ctl.abort(); } }, connectMs);
          const total = setTimeout(() => { why = 2; ctl.abort(); }, totalMs);
          const done = (status, code, bytes) => {
              clearTimeout(connect);
              clearTimeout(total);
              const n = bytes ? bytes.length : 0;
              const p = _malloc(n + 1);
              if (n) HEAPU8.set(bytes, p);
              _dulcora_fetch_finished(client, id, status, code, p, n);
              _free(p);
          };
          fetch(u, {method: m, body: b, signal: ctl.signal, cache: 'no-store', credentials: 'omit',
                    redirect: 'follow'})
              .then(async (r) => {
                  answered = true;
                  if (!r.ok) { done(r.status, 3, null); ctl.abort(); return; }
                  const len = Number(r.headers.get('Content-Length') || 0);
                  if (len > cap) { done(r.status, 4, null); ctl.abort(); return; }
                  if (!r.body) { done(r.status, 0, null); return; } // an answer with no body (204)
                  const reader = r.body.getReader();
                  const parts = [];
                  let size = 0;
                  for (;;) {
                      // An abort by either timer makes this read reject, and the catch below then
                      // reports `why`: 2 after a time limit, 1 for other network trouble.
                      const {done: end, value} = await reader.read();
                      if (end) break;
                      // Counted as the data arrives, because Content-Length may be absent (taken
                      // as 0 above) or give the compressed size.
                      size += value.length;
                      // Returning after the report keeps the request from being reported a second
                      // time by the code below.
                      if (size > cap) { done(r.status, 4, null); ctl.abort(); return; }
                      parts.push(value);
                  }
                  const all = new Uint8Array(size);
                  let at = 0;
                  for (const part of parts) { all.set(part, at); at += part.length; }
                  done(r.status, 0, all);
              })
              .catch(() => done(0, why, null));
      });

} // namespace

// Entry point for the script, which frees `bytes` as soon as this returns, so the string must take
// a copy. The explicit size keeps zero bytes inside a PNG intact. The id travels as a double,
// exact up to 2^53.
extern "C" EMSCRIPTEN_KEEPALIVE void dulcora_fetch_finished(void* client, double id, double status, int code,
                                                            const char* bytes, int size) {
    auto* web = static_cast<FetchWeb*>(client);
    if (!g_clients.count(web)) return;
    web->finished(static_cast<RequestId>(id), static_cast<long>(status), code,
                  std::string(bytes, static_cast<std::size_t>(size)));
}

FetchWeb::FetchWeb(WebLimits limits) : m_limits(limits) { g_clients.insert(this); }

FetchWeb::~FetchWeb() { g_clients.erase(this); }

// The log record and the map entry must exist before anything can finish, since finished looks up
// both by id.
RequestId FetchWeb::start(const char* method, const std::string& url, const std::string& body, std::size_t cap,
                          Finish finish) {
    const RequestId id = m_nextId++;
    m_log.started(id, method, url);
    m_open[id] = std::move(finish);
    // A refused address takes the normal way through finished, with -1 falling to its default
    // case. The caller still gets an id, and the completion still waits for poll.
    if (!isWebAddress(url)) {
        finished(id, 0, -1, {});
        return id;
    }
    // The script turns the three C strings into JavaScript strings before it returns, so they need
    // not outlive this call. The body is read up to its first zero byte.
    dulcora_fetch_start(this, static_cast<double>(id), method, url.c_str(), body.c_str(),
                        static_cast<double>(m_limits.connectTimeoutMs), static_cast<double>(m_limits.totalTimeoutMs),
                        static_cast<double>(cap));
    return id;
}

// Settles a request at most once: its map entry is removed here, so a second report for the same
// id finds nothing and is ignored.
void FetchWeb::finished(RequestId id, long status, int failure, std::string body) {
    auto it = m_open.find(id);
    if (it == m_open.end()) return;
    // Moved out before the erase, which destroys the entry.
    Finish finish = std::move(it->second);
    m_open.erase(it);
    WebOutcome outcome{WebFailure::None, status, {}};
    switch (failure) {
    case kOk: break;
    case kNetwork: outcome = {WebFailure::Network, 0, "no answer"}; break;
    case kTimeout: outcome = {WebFailure::Timeout, 0, "time limit passed"}; break;
    case kHttp: outcome = {WebFailure::HttpStatus, status, "HTTP status " + std::to_string(status)}; break;
    case kTooLarge: outcome = {WebFailure::TooLarge, status, "answer over its size cap"}; break;
    default: outcome = {WebFailure::BadAddress, 0, "only http and https addresses are fetched"}; break;
    }
    m_log.settled(id, outcome);
    // Queued and not called, because this may be running inside start, before the caller has its
    // id. pending() goes on counting the request while it waits here.
    m_ready.push_back([finish = std::move(finish), outcome, body = std::move(body)] { finish(outcome, body); });
}

RequestId FetchWeb::post(const std::string& url, const std::string& body, TextDone done) {
    // The script gets the same cap that textAnswerFrom checks again, so an oversized answer is
    // normally abandoned during the download.
    return start("POST", url, body, m_limits.maxTextBytes,
                 [done = std::move(done), limits = m_limits](WebOutcome o, std::string text) {
        if (done) done(textAnswerFrom(std::move(o), std::move(text), limits));
    });
}

RequestId FetchWeb::getXml(const std::string& url, XmlDone done) {
    WebLimits limits = m_limits;
    // The completion carries its own copy of the limits and does not refer back to the client.
    return start("GET", url, {}, m_limits.maxXmlBytes, [done = std::move(done), limits](WebOutcome o, std::string b) {
        if (done) done(xmlAnswerFrom(o, b, limits));
    });
}

RequestId FetchWeb::getImage(const std::string& url, ImageDone done) {
    WebLimits limits = m_limits;
    // The cap sent to the script covers the PNG's bytes; the limit on its sides applies later,
    // when imageAnswerFrom decodes it in poll.
    return start("GET", url, {}, m_limits.maxImageBytes, [done = std::move(done), limits](WebOutcome o, std::string b) {
        if (done) done(imageAnswerFrom(o, b, limits));
    });
}

void FetchWeb::poll() {
    // Completions that start requests add to the queue; those wait for the next poll.
    std::deque<std::function<void()>> now;
    // A completion that requests a bad address appends to m_ready at once, which would invalidate
    // the iterators of a loop running over that queue itself.
    now.swap(m_ready);
    for (auto& f : now) f();
}

} // namespace dulcora
// clang-format on
