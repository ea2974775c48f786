#include "platform/services/Analytics.hpp"

#include <iostream>

namespace dulcora {

DesktopAnalytics::DesktopAnalytics(bool enabledInSettings, bool verbose)
{
    if (enabledInSettings && verbose)
        std::cerr << "dulcora: analytics is enabled in the settings, but this platform has no analytics service\n";
}

bool RecordingAnalytics::available() const
{
    m_calls.push_back(std::string("available() -> ") + (m_available ? "true" : "false"));
    return m_available;
}

void RecordingAnalytics::createTracker(const std::string& trackingId)
{
    m_calls.push_back("createTracker(" + trackingId + ")");
    m_tracker = true;
}

void RecordingAnalytics::screenView(const std::string& name)
{
    m_calls.push_back("screenView(" + name + ")" + (m_tracker ? "" : " -> no tracker"));
    if (m_tracker)
        m_views.push_back(name);
}

} // namespace dulcora
