/*
 * Plays the advertising service in memory, writing calls down as text and keeping flags that
 * settle later answers. A successful load makes an interstitial ready, showing it uses that up,
 * and a dismissal ends it and runs the registered handler.
 */
#include "platform/services/AdService.hpp"

namespace dulcora {

namespace {

const char* boolText(bool value) { return value ? "true" : "false"; }

} // namespace

bool RecordingAdService::available() const {
    m_calls.push_back(std::string("available() -> ") + boolText(m_available));
    return m_available;
}

void RecordingAdService::start(const std::string& bannerUnitId) { m_calls.push_back("start(" + bannerUnitId + ")"); }

void RecordingAdService::setChildDirected(bool childDirected) {
    m_calls.push_back(std::string("setChildDirected(") + boolText(childDirected) + ")");
}

// The place is ignored because the enum has just one value.
void RecordingAdService::showBanner(BannerPlace) {
    m_calls.push_back("showBanner(top-centre)");
    m_bannerShown = true;
}

bool RecordingAdService::setVisible(bool visible) {
    m_calls.push_back(std::string("setVisible(") + boolText(visible) + ")" + (m_visibilityFails ? " -> failed" : ""));
    // A refused call is still recorded but leaves the visibility as it was.
    if (m_visibilityFails) return false;
    m_visible = visible;
    return true;
}

void RecordingAdService::loadInterstitial(const std::string& unitId) {
    m_calls.push_back("loadInterstitial(" + unitId + ")");
    // A load that does not succeed leaves an already ready interstitial ready.
    if (m_loadsSucceed) m_ready = true;
}

bool RecordingAdService::interstitialReady() const {
    m_calls.push_back(std::string("interstitialReady() -> ") + boolText(m_ready));
    return m_ready;
}

void RecordingAdService::showInterstitial() {
    m_calls.push_back(std::string("showInterstitial()") + (m_ready ? "" : " -> none ready"));
    if (m_ready) m_showing = true;
    m_ready = false; // an interstitial is shown once
}

void RecordingAdService::onDismissed(std::function<void()> handler) {
    m_calls.push_back("onDismissed()");
    m_dismissed = std::move(handler);
}

void RecordingAdService::fireDismissed() {
    // Cleared before the handler runs, so a handler that asks already sees the advert gone.
    m_showing = false;
    if (m_dismissed) m_dismissed();
}

} // namespace dulcora
