#pragma once
// The analytics service: one tracker made with the app's tracking id, then screen views by
// name ("Menu", "Recipe 2 - End"). When available() is false the shell makes no tracker and
// every screen view is skipped. MatomoAnalytics.hpp has the service a studio runs itself.
#include "engine/io/RecentList.hpp"
#include <string>
#include <vector>

namespace dulcora {

class Analytics {
public:
    virtual ~Analytics() = default;

    [[nodiscard]] virtual bool available() const = 0;
    virtual void createTracker(const std::string& trackingId) = 0;
    // Reports a screen view on the default tracker; ignored before a tracker exists.
    virtual void screenView(const std::string& name) = 0;
    // Lets an adapter that sends later do its work; the loop calls it once a tick.
    virtual void poll() {}
};

// Analytics turned off (the settings' analyticsEnabled is false): never available, so the
// shell makes no tracker and nothing is reported. MatomoAnalytics is the real service.
class NullAnalytics final : public Analytics {
public:
    [[nodiscard]] bool available() const override { return false; }
    void createTracker(const std::string&) override {}
    void screenView(const std::string&) override {}
};

// The double: records every call as a readable line ("createTracker(UA-1)",
// "screenView(Menu)") in order, and hands each on to `forward` when given (the headless game
// with analytics turned on records and really sends).
class RecordingAnalytics final : public Analytics {
public:
    explicit RecordingAnalytics(bool available = true, Analytics* forward = nullptr)
        : m_available(available), m_forward(forward) {}

    [[nodiscard]] bool available() const override;
    void createTracker(const std::string& trackingId) override;
    void screenView(const std::string& name) override;
    void poll() override;

    // The last calls, and the last screen views that reached a tracker, in order (bounded
    // records: the driver's game runs for hours).
    [[nodiscard]] std::vector<std::string> calls() const { return m_calls.toVector(); }
    [[nodiscard]] std::vector<std::string> screenViews() const { return m_views.toVector(); }

private:
    bool m_available;
    Analytics* m_forward;
    bool m_tracker = false;
    mutable RecentList<std::string> m_calls;
    RecentList<std::string> m_views;
};

} // namespace dulcora
