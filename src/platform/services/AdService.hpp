#pragma once
// The advertising service as the shell uses it: started once with the banner's unit id and
// child-directed requests, a screen-wide banner at the top centre shown and hidden, and an
// interstitial loaded ahead, shown when ready, and reloaded when the player dismisses it.
// When available() is false the shell skips the service and only moves its own clips.
#include "engine/io/RecentList.hpp"
#include <functional>
#include <string>
#include <vector>

namespace dulcora {

enum class BannerPlace { TopCentre };

class AdService {
public:
    virtual ~AdService() = default;

    [[nodiscard]] virtual bool available() const = 0;
    virtual void start(const std::string& bannerUnitId) = 0;
    // Declares every later advert request as directed at children.
    virtual void setChildDirected(bool childDirected) = 0;
    // The service's screen-wide banner kind at `place`.
    virtual void showBanner(BannerPlace place) = 0;
    // Shows or hides everything the service draws; false when the service refused.
    virtual bool setVisible(bool visible) = 0;
    // Loads an interstitial without showing it.
    virtual void loadInterstitial(const std::string& unitId) = 0;
    [[nodiscard]] virtual bool interstitialReady() const = 0;
    // Shows the loaded interstitial, if one is ready.
    virtual void showInterstitial() = 0;
    // Registers the handler for "an advert screen was dismissed" (replaces any earlier one).
    virtual void onDismissed(std::function<void()> handler) = 0;
};

// The double: records every call as a readable line ("start(dulcora-banner)",
// "interstitialReady() -> false") in order, reports an interstitial as ready when told, and
// fires the dismissal event on demand.
class RecordingAdService final : public AdService {
public:
    explicit RecordingAdService(bool available = true) : m_available(available) {}

    [[nodiscard]] bool available() const override;
    void start(const std::string& bannerUnitId) override;
    void setChildDirected(bool childDirected) override;
    void showBanner(BannerPlace place) override;
    bool setVisible(bool visible) override;
    void loadInterstitial(const std::string& unitId) override;
    [[nodiscard]] bool interstitialReady() const override;
    void showInterstitial() override;
    void onDismissed(std::function<void()> handler) override;

    // Whether later loads succeed, making an interstitial ready (default: they do not).
    void setLoadsSucceed(bool succeed) { m_loadsSucceed = succeed; }
    void setInterstitialReady(bool ready) { m_ready = ready; }
    // Makes setVisible calls fail, as a flaky service does.
    void setVisibilityFails(bool fail) { m_visibilityFails = fail; }
    // The player closes an advert screen: runs the dismissal handler, if any.
    void fireDismissed();
    // An interstitial has been shown and not yet dismissed.
    [[nodiscard]] bool interstitialShowing() const { return m_showing; }

    // The last calls (a bounded record: the driver's game runs for hours).
    [[nodiscard]] std::vector<std::string> calls() const { return m_calls.toVector(); }
    void clearCalls() { m_calls.clear(); }
    [[nodiscard]] bool bannerVisible() const { return m_bannerShown && m_visible; }

private:
    bool m_available;
    bool m_loadsSucceed = false;
    bool m_ready = false;
    bool m_visibilityFails = false;
    bool m_bannerShown = false;
    bool m_visible = true;
    bool m_showing = false;
    std::function<void()> m_dismissed;
    mutable RecentList<std::string> m_calls; // queries are calls too
};

} // namespace dulcora
