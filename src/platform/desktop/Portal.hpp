#pragma once
// Talking to xdg-desktop-portal over D-Bus (GIO): the desktop's own file chooser and print
// dialog, the same ones a sandboxed app gets. Internal to the services; it blocks, so it runs
// on a worker thread, and every wait can be broken off through the stop token.
#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace dulcora {

struct VariantUnref {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

class PortalSession {
public:
    enum class Answer {
        Done,        // the user went through with it
        Cancelled,   // the user cancelled the dialog (response 1)
        Failed,      // the dialog ended some other way (response 2: Escape, its close button)
                     // or the portal refused the call; like a cancel, this is final
        Unavailable, // no portal, or it lacks this interface: the only answer that lets a
                     // caller try another way
        Stopped,     // we were asked to stop while waiting
    };
    struct Reply {
        Answer answer = Answer::Unavailable;
        VariantPtr results; // the a{sv} results when Done
    };
    using MakeParams = std::function<GVariant*(const std::string& handleToken)>;

    // Connects to `busAddress`, or to the session bus when it is empty. Nothing when there is no
    // bus to reach (no session bus is ever launched just for this) or `stop` came first. With an
    // `appId` (the desktop file's id) the connection first tells a portal that has the host
    // registry which app it is talking to, so the desktop's dialogs and print jobs can name the
    // game; older portals lack the registry and this is skipped.
    [[nodiscard]] static std::unique_ptr<PortalSession> connect(const std::string& busAddress, std::stop_token stop,
                                                                const std::string& appId = {});
    ~PortalSession();
    PortalSession(const PortalSession&) = delete;
    PortalSession& operator=(const PortalSession&) = delete;

    // Calls `method` of `interface` on the portal with the parameters `makeParams` builds
    // around a fresh handle token (it must put "handle_token" in the options), then waits for
    // the request's Response signal.
    Reply request(const char* interface, const char* method, const MakeParams& makeParams, std::stop_token stop,
                  GUnixFDList* fds = nullptr);

private:
    PortalSession(GDBusConnection* connection, GMainContext* context);
    void waitUntil(const bool& flag, std::stop_token stop);

    GDBusConnection* m_connection;
    GMainContext* m_context;
};

// Looks up `key` in an a{sv} dictionary and reads it as a double / string.
[[nodiscard]] bool lookupDouble(GVariant* dictionary, const char* key, double& out);
[[nodiscard]] std::string lookupString(GVariant* dictionary, const char* key);

} // namespace dulcora
