/*
 * Logs analytics calls as text and passes createTracker, screenView and poll on to the forward
 * service when there is one.
 */
#include "platform/services/Analytics.hpp"

namespace dulcora {

bool RecordingAnalytics::available() const {
    m_calls.push_back(std::string("available() -> ") + (m_available ? "true" : "false"));
    return m_available;
}

void RecordingAnalytics::createTracker(const std::string& trackingId) {
    m_calls.push_back("createTracker(" + trackingId + ")");
    m_tracker = true;
    if (m_forward) m_forward->createTracker(trackingId);
}

void RecordingAnalytics::screenView(const std::string& name) {
    m_calls.push_back("screenView(" + name + ")" + (m_tracker ? "" : " -> no tracker"));
    // A view before createTracker is logged but not counted; it is still forwarded.
    if (m_tracker) m_views.push_back(name);
    if (m_forward) m_forward->screenView(name);
}

void RecordingAnalytics::poll() {
    if (m_forward) m_forward->poll();
}

} // namespace dulcora
