/*
 * Queues screen names and posts them one at a time through the web service. screenView and poll
 * both lead to sendNext, which posts the front name but leaves it queued until finished hears the
 * answer. finished then either sets a waiting time and keeps the queue, or removes the front name
 * and starts the next send. After a failure, progress depends on poll or another screenView being
 * called.
 */
#include "platform/services/MatomoAnalytics.hpp"

#include "platform/services/Identifiers.hpp"

#include <algorithm>

namespace dulcora {

MatomoAnalytics::MatomoAnalytics(Web& web, Options options)
    : m_web(web), m_options(std::move(options)), m_alive(std::make_shared<MatomoAnalytics*>(this)) {
    // A bound of 0 is raised to 1, so there is room for at least one view.
    m_options.maxQueued = std::max<std::size_t>(1, m_options.maxQueued);
}

// Completions hold only a weak reference to this slot and also test it for null, so a late answer
// never reaches the destroyed object.
MatomoAnalytics::~MatomoAnalytics() { *m_alive = nullptr; }

double MatomoAnalytics::now() const { return m_options.now ? m_options.now() : 0; }

std::string MatomoAnalytics::requestBody(const std::string& siteId, const std::string& gameId, const std::string& name,
                                         std::uint32_t rand) {
    // The name is encoded here and again as part of the url field: "a b" becomes a%20b, then
    // a%2520b. Decoding the form once gives back a valid address.
    const std::string address = "app://" + gameId + "/" + percentEncode(name);
    return "idsite=" + percentEncode(siteId) + "&rec=1&apiv=1&action_name=" + percentEncode(name) +
           "&url=" + percentEncode(address) + "&rand=" + std::to_string(rand);
}

void MatomoAnalytics::createTracker(const std::string& trackingId) {
    m_siteId = trackingId;
    m_tracker = true;
}

void MatomoAnalytics::screenView(const std::string& name) {
    if (!m_tracker) return;
    if (m_queue.size() >= m_options.maxQueued) {
        // The one in flight stays; the oldest that only waits makes room.
        const auto oldest = m_queue.begin() + (m_inFlight && m_queue.size() > 1 ? 1 : 0);
        if (m_options.log)
            m_options.log("analytics: queue full, dropped the view \"" + printableForLog(*oldest) + "\"");
        m_queue.erase(oldest);
        if (m_queue.size() >= m_options.maxQueued) return; // a bound of one, held by the view in flight
    }
    m_queue.push_back(name);
    sendNext();
}

void MatomoAnalytics::poll() { sendNext(); }

void MatomoAnalytics::sendNext() {
    if (m_inFlight || m_queue.empty() || now() < m_notBefore) return;
    // Set before the post, so that a completion run from inside it would not have its reset
    // overwritten.
    m_inFlight = true;
    const std::uint32_t rand = m_options.random ? m_options.random() : 0;
    std::weak_ptr<MatomoAnalytics*> alive = m_alive;
    m_web.post(endpoint(), requestBody(m_siteId, m_options.gameId, m_queue.front(), rand),
               [alive](const TextAnswer& answer) {
                   if (auto self = alive.lock(); self && *self) (*self)->finished(answer);
               });
}

void MatomoAnalytics::finished(const TextAnswer& answer) {
    m_inFlight = false;
    const WebOutcome& o = answer.outcome;
    const bool unreachable = o.failure == WebFailure::Network || o.failure == WebFailure::Timeout ||
                             (o.failure == WebFailure::HttpStatus && (o.status >= 500 || o.status == 429));
    if (unreachable) {
        // With the defaults the waits run 30, 60, 120, 240 and 480 s, then stay at 600 s.
        m_backoff = m_backoff == 0 ? m_options.retryAfterMs : std::min(m_backoff * 2, m_options.maxRetryAfterMs);
        m_notBefore = now() + m_backoff;
        if (m_options.log)
            m_options.log("analytics: " + endpoint() + " not reached (" + o.detail + "), next try in " +
                          std::to_string(static_cast<long>(m_backoff / 1000)) + " s");
        return;
    }
    if (!o.ok() && m_options.log)
        m_options.log("analytics: " + endpoint() + " refused the view \"" + printableForLog(m_queue.front()) + "\" (" +
                      o.detail + "), dropped");
    // Delivered, or refused for good: either way this view is done.
    m_queue.pop_front();
    // Any definite answer, even a refusal, shows the server is reachable, so the next failure
    // starts again from the shortest wait.
    m_backoff = 0;
    m_notBefore = 0;
    sendNext();
}

} // namespace dulcora
