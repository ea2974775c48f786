#pragma once
// The analytics service: one tracker made with the app's tracking id, then screen views by
// name ("Menu", "Recipe 2 - End"). When available() is false the shell makes no tracker and
// every screen view is skipped.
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
};

// The desktop adapter: no analytics SDK on Linux, so never available; with the settings
// enabling analytics and verbose on, it says so once on stderr.
class DesktopAnalytics final : public Analytics {
public:
    DesktopAnalytics(bool enabledInSettings, bool verbose);

    [[nodiscard]] bool available() const override { return false; }
    void createTracker(const std::string&) override {}
    void screenView(const std::string&) override {}
};

// The double: records every call as a readable line ("createTracker(UA-1)",
// "screenView(Menu)") in order.
class RecordingAnalytics final : public Analytics {
public:
    explicit RecordingAnalytics(bool available = true) : m_available(available) {}

    [[nodiscard]] bool available() const override;
    void createTracker(const std::string& trackingId) override;
    void screenView(const std::string& name) override;

    [[nodiscard]] const std::vector<std::string>& calls() const { return m_calls; }
    // Screen views that reached a tracker, in order.
    [[nodiscard]] const std::vector<std::string>& screenViews() const { return m_views; }

private:
    bool m_available;
    bool m_tracker = false;
    mutable std::vector<std::string> m_calls;
    std::vector<std::string> m_views;
};

} // namespace dulcora
