#pragma once
// A private D-Bus session bus (dbus-daemon with a minimal config, nothing activatable) and a
// stand-in for xdg-desktop-portal on it, answering FileChooser.SaveFile and Print the way the
// real portal does: a Request object path in the reply, then a Response signal on it.
#include <gio/gio.h>

#include <condition_variable>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dulcora::test {

class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& folder);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    [[nodiscard]] const std::string& address() const { return m_address; }

private:
    int m_pid = -1;
    std::string m_address;
};

class FakePortal {
public:
    struct Script {
        bool fileChooser = true; // export the FileChooser interface at all
        bool registry = true;    // export the host app registry (newer portals only)
        // Responses as the real portal gives them: 0 done, 1 cancelled, 2 ended another way
        // (Escape, the dialog's close button).
        std::uint32_t saveResponse = 0;
        // When not empty, SaveFile / PreparePrint fail with this D-Bus error instead of answering.
        std::string saveError;
        std::string prepareError;
        std::string saveUri; // the uri "chosen" by the user
        std::uint32_t prepareResponse = 0;
        double paperWidthMm = 210, paperHeightMm = 297, marginMm = 10;
        std::string orientation = "portrait";
        std::uint32_t printToken = 42;
        std::uint32_t printResponse = 0;
    };
    struct Seen {
        std::vector<std::string> methods;       // dialog methods, in order
        std::vector<std::string> parentWindows; // the parent_window of each, in the same order
        std::vector<std::string> titles;        // the title of each
        std::vector<std::string> registered;    // app ids given to the host registry
        std::string currentName;
        std::string currentFolder;
        std::uint32_t printToken = 0;
        std::string printedBytes;
    };

    FakePortal(const std::string& busAddress, Script script);
    ~FakePortal();
    FakePortal(const FakePortal&) = delete;
    FakePortal& operator=(const FakePortal&) = delete;
    [[nodiscard]] Seen seen() const;

    // Called on the portal's own thread.
    void handle(GDBusMethodInvocation* invocation, const gchar* interface, const gchar* method, GVariant* parameters);

private:
    void run(std::string busAddress);
    void respond(GDBusMethodInvocation* invocation, GVariant* options, std::uint32_t response, GVariant* results);

    Script m_script;
    mutable std::mutex m_mutex;
    Seen m_seen;
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    GDBusConnection* m_connection = nullptr;
    std::mutex m_readyMutex;
    std::condition_variable m_readyChanged;
    bool m_ready = false;
    std::thread m_thread;
};

} // namespace dulcora::test
