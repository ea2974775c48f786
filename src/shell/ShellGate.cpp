// The grown-up check `mv_gate` in front of every link out of the game, when the settings turn
// it on: the link opens only once the lock on the panel has been held for 3 seconds, which
// a young child tapping about does not do. The close button, the back key, or 10 seconds
// with no hold going on cancel it.
#include "platform/services/StoreLinks.hpp"
#include "shell/Shell.hpp"

namespace dulcora {

namespace {

constexpr int kRingSegments = 24;
constexpr double kSegmentMs = Shell::kGateHoldMs / kRingSegments;
constexpr const char* kHoldKey = "gateHold";
constexpr const char* kCloseKey = "gateClose";
constexpr const char* kReleaseKey = "gateRelease";

} // namespace

void Shell::openLink(const std::string& link) {
    if (!m_platform.links) return;
    if (!m_platform.settings.parentalGate) {
        m_platform.links->open(link);
        return;
    }
    openGate(link);
}

// Asking again while the panel is up starts it over for the newer link.
void Shell::openGate(const std::string& link) {
    ClipPtr gate = named("mv_gate");
    if (!gate) return; // without the panel no link may leave
    if (m_gateOpen) closeGate();
    m_gateLink = link;
    m_gateOpen = true;
    m_main->bringToFront(gate);
    gate->setVisible(true);
    showGateRing(0);
    playsound("s_bounce", 0);
    if (ClipPtr hold = gate->child("gateHold")) {
        hold->setButtonMode(true);
        hold->on(PointerEventType::Down, kHoldKey, [this](const PointerEvent&) { startGateHold(); });
        // A finger sliding off the lock lets go of it.
        hold->on(PointerEventType::RollOut, kHoldKey, [this](const PointerEvent&) { stopGateHold(); });
    }
    if (ClipPtr close = gate->child("gateClose")) {
        close->setButtonMode(true);
        close->on(PointerEventType::Up, kCloseKey, [this](const PointerEvent&) { cancelGate(); });
    }
    m_stage.on(PointerEventType::Up, kReleaseKey, [this](const PointerEvent&) { stopGateHold(); });
    armGateTimeout();
}

void Shell::armGateTimeout() {
    m_stage.timers().clear(m_gateTimeout);
    m_gateTimeout = m_stage.timers().setTimeout(0, m_stage.now(), kGateTimeoutMs, [this] {
        m_gateTimeout = 0;
        cancelGate();
    });
}

void Shell::startGateHold() {
    if (!m_gateOpen || m_gateHold) return;
    m_stage.timers().clear(m_gateTimeout);
    m_gateTimeout = 0;
    m_gateSegments = 0;
    m_gateHold = m_stage.timers().setInterval(0, m_stage.now(), kSegmentMs, [this] {
        showGateRing(++m_gateSegments);
        if (m_gateSegments >= kRingSegments) passGate();
    });
}

// Let go too early: the ring empties and the time-out starts again.
void Shell::stopGateHold() {
    if (!m_gateOpen || !m_gateHold) return;
    m_stage.timers().clear(m_gateHold);
    m_gateHold = 0;
    showGateRing(0);
    armGateTimeout();
}

void Shell::showGateRing(int segments) {
    m_gateSegments = segments;
    ClipPtr ring = named("mv_gate") ? named("mv_gate")->child("gateRing") : nullptr;
    if (!ring) return;
    for (int i = 1; i <= kRingSegments; ++i)
        if (ClipPtr s = ring->child("s" + std::to_string(i))) s->setVisible(i <= segments);
}

void Shell::passGate() {
    const std::string link = m_gateLink;
    closeGate();
    if (m_platform.links) m_platform.links->open(link);
}

void Shell::cancelGate() {
    if (!m_gateOpen) return;
    closeGate();
    playsound("s_bounce", 0);
}

void Shell::closeGate() {
    m_stage.timers().clear(m_gateHold);
    m_stage.timers().clear(m_gateTimeout);
    m_gateHold = 0;
    m_gateTimeout = 0;
    m_stage.off(PointerEventType::Up, kReleaseKey);
    if (ClipPtr gate = named("mv_gate")) {
        if (ClipPtr hold = gate->child("gateHold")) {
            hold->off(PointerEventType::Down, kHoldKey);
            hold->off(PointerEventType::RollOut, kHoldKey);
        }
        if (ClipPtr close = gate->child("gateClose")) close->off(PointerEventType::Up, kCloseKey);
        gate->setVisible(false);
    }
    showGateRing(0);
    m_gateOpen = false;
    m_gateLink.clear();
}

} // namespace dulcora
