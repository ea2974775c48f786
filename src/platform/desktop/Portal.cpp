#include "platform/desktop/Portal.hpp"
#include "platform/desktop/SessionBus.hpp"

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace dulcora {

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* requestInterface = "org.freedesktop.portal.Request";

// The session bus address without autolaunching one: a desktop session always exports it.
constexpr const char* noBus = "disabled:";

std::string sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return std::string(address) == noBus ? std::string() : std::string(address);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        std::error_code ec;
        if (std::filesystem::exists(socket, ec)) return "unix:path=" + socket.string();
    }
    return {};
}

std::string freshToken() {
    static std::atomic<unsigned> counter{0};
    return "dulcora" + std::to_string(++counter) + "_" + std::to_string(g_random_int());
}

// The object path the portal will use for a request with `token` from this connection.
std::string requestPath(GDBusConnection* connection, const std::string& token) {
    std::string sender = g_dbus_connection_get_unique_name(connection);
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.') c = '_';
    return std::string(portalPath) + "/request/" + sender + "/" + token;
}

struct Pending {
    bool called = false;   // the method call has returned
    bool answered = false; // the Response signal has come
    std::string handle;
    bool callFailed = false;
    bool missing = false; // the call failed because there is no portal with this interface
    guint32 response = 2;
    GVariant* results = nullptr;
};

void onResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    if (pending->answered) return;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &pending->response, &results);
    pending->results = results;
    pending->answered = true;
}

// No portal on the bus, or one without this interface or method: another way may be tried.
// Any other error is the portal's own answer.
bool isMissingPortal(const GError* error) {
    if (!error) return false;
    if (error->domain == G_IO_ERROR) return error->code == G_IO_ERROR_CLOSED || error->code == G_IO_ERROR_TIMED_OUT;
    if (error->domain != G_DBUS_ERROR) return false;
    switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_UNKNOWN_METHOD:
    case G_DBUS_ERROR_UNKNOWN_INTERFACE:
    case G_DBUS_ERROR_UNKNOWN_OBJECT:
    case G_DBUS_ERROR_NO_REPLY:
    case G_DBUS_ERROR_TIMEOUT:
    case G_DBUS_ERROR_DISCONNECTED:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED: return true;
    default: return false;
    }
}

void onCalled(GObject* source, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source), nullptr, result, &error);
    if (reply) {
        const gchar* handle = nullptr;
        g_variant_get(reply, "(&o)", &handle);
        pending->handle = handle;
        g_variant_unref(reply);
    } else {
        pending->callFailed = true;
        pending->missing = isMissingPortal(error);
        g_clear_error(&error);
    }
    pending->called = true;
}

guint subscribe(GDBusConnection* connection, const std::string& path, Pending& pending) {
    return g_dbus_connection_signal_subscribe(connection, portalName, requestInterface, "Response", path.c_str(),
                                              nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onResponse, &pending, nullptr);
}

gboolean keepTicking(gpointer) { return G_SOURCE_CONTINUE; }

} // namespace

void forbidSessionBusAutolaunch() {
    if (sessionBusAddress().empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
}

std::unique_ptr<PortalSession> PortalSession::connect(const std::string& busAddress, std::stop_token stop,
                                                      const std::string& appId) {
    const std::string address = busAddress.empty() ? sessionBusAddress() : busAddress;
    if (address.empty()) return nullptr;
    GError* error = nullptr;
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    // A bus that accepts the socket but never answers would hold us for GDBus's 25 s timeout;
    // a stop request cuts that short.
    GCancellable* cancellable = g_cancellable_new();
    GDBusConnection* connection = nullptr;
    {
        std::stop_callback cancelOnStop(stop, [cancellable] { g_cancellable_cancel(cancellable); });
        connection = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, cancellable, &error);
    }
    if (!connection) {
        g_object_unref(cancellable);
        g_clear_error(&error);
        return nullptr;
    }
    if (!appId.empty()) {
        // Must come before any other portal call on this connection; a portal without the
        // registry answers with an error, which changes nothing.
        std::stop_callback cancelOnStop(stop, [cancellable] { g_cancellable_cancel(cancellable); });
        GVariant* registered =
            g_dbus_connection_call_sync(connection, portalName, portalPath, "org.freedesktop.host.portal.Registry",
                                        "Register", g_variant_new("(sa{sv})", appId.c_str(), nullptr), nullptr,
                                        G_DBUS_CALL_FLAGS_NONE, 2000, cancellable, nullptr);
        if (registered) g_variant_unref(registered);
    }
    g_object_unref(cancellable);
    return std::unique_ptr<PortalSession>(new PortalSession(connection, g_main_context_new()));
}

PortalSession::PortalSession(GDBusConnection* connection, GMainContext* context)
    : m_connection(connection), m_context(context) {}

PortalSession::~PortalSession() {
    g_dbus_connection_flush_sync(m_connection, nullptr, nullptr);
    g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
    g_object_unref(m_connection);
    // Run what closing queued on our context before it goes.
    while (g_main_context_iteration(m_context, FALSE)) {}
    g_main_context_unref(m_context);
}

void PortalSession::waitUntil(const bool& flag, std::stop_token stop) {
    // A steady tick so the stop request is seen within 50 ms even when nothing else happens.
    GSource* tick = g_timeout_source_new(50);
    g_source_set_callback(tick, keepTicking, nullptr, nullptr);
    g_source_attach(tick, m_context);
    while (!flag && !stop.stop_requested()) g_main_context_iteration(m_context, TRUE);
    g_source_destroy(tick);
    g_source_unref(tick);
}

PortalSession::Reply PortalSession::request(const char* interface, const char* method, const MakeParams& makeParams,
                                            std::stop_token stop, GUnixFDList* fds) {
    g_main_context_push_thread_default(m_context);
    const std::string token = freshToken();
    Pending pending;
    std::string path = requestPath(m_connection, token);
    // Subscribed before the call, so a quick Response cannot slip past.
    guint subscription = subscribe(m_connection, path, pending);
    GCancellable* cancellable = g_cancellable_new();
    g_dbus_connection_call_with_unix_fd_list(m_connection, portalName, portalPath, interface, method, makeParams(token),
                                             G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, 10000, fds, cancellable,
                                             onCalled, &pending);
    waitUntil(pending.called, stop);
    if (!pending.called) {
        // Stopped: cancelling makes the call return at once; wait for that, as `pending`
        // must outlive the callback.
        g_cancellable_cancel(cancellable);
        waitUntil(pending.called, {});
    }
    g_object_unref(cancellable);

    Reply reply;
    if (pending.callFailed) {
        reply.answer = stop.stop_requested() ? Answer::Stopped : pending.missing ? Answer::Unavailable : Answer::Failed;
    } else {
        if (pending.handle != path && !pending.answered) {
            // Older portals choose their own request path.
            g_dbus_connection_signal_unsubscribe(m_connection, subscription);
            path = pending.handle;
            subscription = subscribe(m_connection, path, pending);
        }
        waitUntil(pending.answered, stop);
        if (!pending.answered) {
            g_dbus_connection_call(m_connection, portalName, path.c_str(), requestInterface, "Close", nullptr, nullptr,
                                   G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
            reply.answer = Answer::Stopped;
        } else if (pending.response == 0) {
            reply.answer = Answer::Done;
        } else {
            reply.answer = pending.response == 1 ? Answer::Cancelled : Answer::Failed;
        }
    }
    if (pending.results) {
        if (reply.answer == Answer::Done) reply.results.reset(pending.results);
        else g_variant_unref(pending.results);
    }
    g_dbus_connection_signal_unsubscribe(m_connection, subscription);
    g_main_context_pop_thread_default(m_context);
    return reply;
}

bool lookupDouble(GVariant* dictionary, const char* key, double& out) {
    return dictionary && g_variant_lookup(dictionary, key, "d", &out);
}

std::string lookupString(GVariant* dictionary, const char* key) {
    const gchar* text = nullptr;
    if (!dictionary || !g_variant_lookup(dictionary, key, "&s", &text) || !text) return {};
    return text;
}

} // namespace dulcora
