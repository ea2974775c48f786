#pragma once
// Screen views sent to a studio's own Matomo server over its tracking HTTP API: one POST to
// `<analyticsServer>matomo.php` per view, through the game's web service and its limits, so
// nothing here ever waits. The body holds exactly
//
//     idsite=<tracking id>&rec=1&apiv=1&action_name=<screen name>&url=<app address>&rand=<n>
//
// and nothing else: the players are children, so no visitor or user id, no device, screen,
// language or location fields and no forwarding headers are ever sent (the app address is
// "app://<game id>/<screen name>"; rand only keeps caches from swallowing a view).
//
// Views wait in a small queue and go one at a time, in order. While the server cannot be
// reached (no network, a timeout, a server error) the view at the head waits and is tried
// again later, with the wait doubling from `retryAfterMs` up to `maxRetryAfterMs`, so a dead
// server sees a trickle, never a storm. A view the server refuses outright (another HTTP
// status) is dropped. Beyond `maxQueued` waiting views the oldest waiting one is dropped.
// Portable: no threads and no clock of its own (both come from the caller), so the browser
// build can use it over its own web service.
#include "platform/services/Analytics.hpp"
#include "platform/services/Web.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace dulcora {

class MatomoAnalytics final : public Analytics {
public:
    struct Options {
        std::string server;                          // the analyticsServer setting, ending in "/"
        std::string gameId;                          // names the app in the page address
        std::size_t maxQueued = 50;                  // views waiting at most, the one being sent included
        double retryAfterMs = 30000;                 // first wait after the server could not be reached
        double maxRetryAfterMs = 600000;             // the longest wait between tries
        std::function<double()> now;                 // milliseconds on a steady clock (the game's)
        std::function<std::uint32_t()> random;       // for `rand`
        std::function<void(const std::string&)> log; // failures, for --verbose
    };

    MatomoAnalytics(Web& web, Options options);
    ~MatomoAnalytics() override;
    MatomoAnalytics(const MatomoAnalytics&) = delete;
    MatomoAnalytics& operator=(const MatomoAnalytics&) = delete;

    [[nodiscard]] bool available() const override { return true; }
    void createTracker(const std::string& trackingId) override;
    // Queues the view and sends it as soon as nothing is in flight; ignored before a tracker.
    void screenView(const std::string& name) override;
    // Sends the next view once a wait after a failure is over.
    void poll() override;

    // Views not yet delivered, the one in flight included.
    [[nodiscard]] std::size_t queued() const { return m_queue.size(); }
    [[nodiscard]] std::string endpoint() const { return m_options.server + "matomo.php"; }
    // The form body for one view.
    [[nodiscard]] static std::string requestBody(const std::string& siteId, const std::string& gameId,
                                                 const std::string& name, std::uint32_t rand);

private:
    void sendNext();
    void finished(const TextAnswer& answer);
    [[nodiscard]] double now() const;

    Web& m_web;
    Options m_options;
    std::string m_siteId;
    bool m_tracker = false;
    std::deque<std::string> m_queue;
    bool m_inFlight = false;
    double m_notBefore = 0; // no try before this time
    double m_backoff = 0;   // the next wait after a failure; 0 after a success
    // Completions arriving after this adapter went do nothing.
    std::shared_ptr<MatomoAnalytics*> m_alive;
};

} // namespace dulcora
