/*
 * Starts a private dbus-daemon and serves scripted portal answers on it from a separate thread.
 * PrivateBus must exist first, as its address is what FakePortal connects to. GDBus passes each
 * incoming call to handle(), which records what it saw, picks the scripted result and lets
 * respond() send the request path followed by the Response signal. The script is fixed at
 * construction, while the recorded data is shared with the test thread under m_mutex.
 */
#include "FakePortal.hpp"

#include "ServicesTestSupport.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gio/gunixfdlist.h>

#include <stdexcept>

extern char** environ;

namespace dulcora::test {

namespace {

// GDBus checks incoming arguments against these signatures before it calls onMethod, so handle()
// can fetch children by fixed index. A change in argument order here needs the same change there:
// options are child 2 for SaveFile, 4 for PreparePrint and 3 for Print.
const char* const introspection = R"(<node>
  <interface name="org.freedesktop.host.portal.Registry">
    <method name="Register">
      <arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
    </method>
  </interface>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="SaveFile">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.portal.Print">
    <method name="PreparePrint">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
    <method name="Print">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="h" direction="in"/>
      <arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
  </interface>
</node>)";

// GDBus wants a plain function, so the object arrives as the user data given at registration.
void onMethod(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* method,
              GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    static_cast<FakePortal*>(self)->handle(invocation, interface, method, parameters);
}

const GDBusInterfaceVTable vtable = {onMethod, nullptr, nullptr, {nullptr}};

// Rewinds first, because a passed descriptor shares its file offset with the sender, which may
// have left it at the end after writing. Reading stops at end of file or on an error, returning
// what was collected so far.
std::string readAll(int fd) {
    std::string bytes;
    char buffer[65536];
    ::lseek(fd, 0, SEEK_SET);
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

} // namespace

PrivateBus::PrivateBus(const std::filesystem::path& folder) {
    const std::filesystem::path config = folder / "bus.conf";
    writeText(config,
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig><type>session</type><keep_umask/><listen>unix:dir=" +
                  folder.string() +
                  "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                  "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                  "<allow own=\"*\"/></policy>"
                  // Passing a file descriptor (the print job) needs these above their defaults.
                  "<limit name=\"max_incoming_unix_fds\">1000</limit><limit name=\"max_outgoing_unix_fds\">1000</limit>"
                  "</busconfig>\n");
    // The daemon prints its address into this pipe. Close-on-exec keeps the original ends out of
    // the child, while the copy made by dup2 as descriptor 1 stays open there.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // Must stay a named string: args stores a pointer into it that is used by the spawn call.
    const std::string configArg = "--config-file=" + config.string();
    std::vector<char*> args = {const_cast<char*>("dbus-daemon"),       const_cast<char*>(configArg.c_str()),
                               const_cast<char*>("--nofork"),          const_cast<char*>("--nopidfile"),
                               const_cast<char*>("--print-address=1"), nullptr};
    pid_t pid = -1;
    // Returns an error number instead of setting errno, and looks the program up in PATH.
    const int error = posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (error != 0) {
        ::close(fds[0]);
        throw std::runtime_error("dbus-daemon cannot be started");
    }
    m_pid = pid;
    // Reads one byte at a time up to the newline. The parent has already closed its write end, so
    // if the daemon exits early the read meets end of file and the loop ends with an empty address
    // instead of blocking.
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') m_address.push_back(c);
    ::close(fds[0]);
    if (m_address.empty()) throw std::runtime_error("dbus-daemon gave no address");
}

PrivateBus::~PrivateBus() {
    // The guard keeps the initial -1 away from kill(), where it would mean every process the user
    // may signal. waitpid then reaps the daemon so that no zombie remains.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

FakePortal::FakePortal(const std::string& busAddress, Script script) : m_script(std::move(script)) {
    // The address is captured by value, since the thread has its own use for it. The thread starts
    // in the body, when all other members are already built.
    m_thread = std::thread([this, busAddress] { run(busAddress); });
    // Wait until the name is owned, so the code under test finds the portal.
    std::unique_lock lock(m_readyMutex);
    // The flag is tested as well as the signal, so a notification sent before this wait begins is
    // not lost and a spurious wake does not end it.
    m_readyChanged.wait(lock, [this] { return m_ready; });
}

FakePortal::~FakePortal() {
    g_main_loop_quit(m_loop);
    m_thread.join();
}

// Returns a copy made under the lock, so a test can inspect it while the portal thread goes on
// recording.
FakePortal::Seen FakePortal::seen() const {
    std::lock_guard lock(m_mutex);
    return m_seen;
}

void FakePortal::run(std::string busAddress) {
    m_context = g_main_context_new();
    // Objects registered while this context is the thread's default get their calls dispatched in
    // it. That is what makes handle() run on this thread, inside the loop below.
    g_main_context_push_thread_default(m_context);
    m_loop = g_main_loop_new(m_context, FALSE);
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    m_connection = g_dbus_connection_new_for_address_sync(busAddress.c_str(), flags, nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    for (GDBusInterfaceInfo** info = node->interfaces; *info; ++info) {
        // An interface left out here is simply absent from the object, so calls to it get an error
        // from GDBus and do not reach handle().
        if (!m_script.fileChooser && g_str_equal((*info)->name, "org.freedesktop.portal.FileChooser")) continue;
        if (!m_script.registry && g_str_equal((*info)->name, "org.freedesktop.host.portal.Registry")) continue;
        g_dbus_connection_register_object(m_connection, "/org/freedesktop/portal/desktop", *info, &vtable, this,
                                          nullptr, nullptr);
    }
    // The name is requested after the objects are registered, so a client that sees the name also
    // finds the interfaces behind it.
    GVariant* owned = g_dbus_connection_call_sync(m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", "org.freedesktop.portal.Desktop", 0u), nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (owned) g_variant_unref(owned);
    {
        std::lock_guard lock(m_readyMutex);
        m_ready = true;
    }
    m_readyChanged.notify_all();
    g_main_loop_run(m_loop);
    g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
    g_object_unref(m_connection);
    g_dbus_node_info_unref(node);
    g_main_loop_unref(m_loop);
    // Must be popped by the thread that pushed it, and before the last reference is dropped.
    g_main_context_pop_thread_default(m_context);
    g_main_context_unref(m_context);
}

// Builds the request path from the caller's bus name and its handle_token. A sender of ":1.5" with
// token "t" gives ".../request/1_5/t": the colon is skipped and dots become underscores. The
// client can work out the same path and subscribe before it calls, so the signal is not missed.
// The token points into options, which must stay alive until this returns.
void FakePortal::respond(GDBusMethodInvocation* invocation, GVariant* options, std::uint32_t response,
                         GVariant* results) {
    const gchar* token = "t";
    g_variant_lookup(options, "handle_token", "&s", &token);
    std::string sender = g_dbus_method_invocation_get_sender(invocation) + 1;
    for (char& c : sender)
        if (c == '.') c = '_';
    const std::string path = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
    // Finishes the call and takes over the invocation, so everything needed from it was copied
    // beforehand. The signal goes out after this reply.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
    g_dbus_connection_emit_signal(m_connection, nullptr, path.c_str(), "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(u@a{sv})", response, results), nullptr);
}

void FakePortal::handle(GDBusMethodInvocation* invocation, const gchar*, const gchar* method, GVariant* parameters) {
    // Register shows no dialog, so it is kept out of methods and gets an empty reply with no
    // Request object or Response signal.
    if (g_str_equal(method, "Register")) {
        const gchar* appId = "";
        g_variant_get_child(parameters, 0, "&s", &appId);
        {
            std::lock_guard lock(m_mutex);
            m_seen.registered.push_back(appId);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    {
        const gchar* parent = "";
        const gchar* title = "";
        g_variant_get_child(parameters, 0, "&s", &parent);
        g_variant_get_child(parameters, 1, "&s", &title);
        // Parent window and title are the first two arguments of all three dialog methods, so they
        // are recorded in one place, even for a call that is then refused. The lock ends with this
        // block; the mutex is not recursive, so the later locks must not nest inside it.
        std::lock_guard lock(m_mutex);
        m_seen.methods.push_back(method);
        m_seen.parentWindows.push_back(parent);
        m_seen.titles.push_back(title);
    }
    // Print has no scripted error and gets an empty string. Because one branch is a temporary, the
    // whole expression yields a copy, which the reference keeps alive.
    const std::string& error = g_str_equal(method, "SaveFile")       ? m_script.saveError
                               : g_str_equal(method, "PreparePrint") ? m_script.prepareError
                                                                     : std::string();
    if (!error.empty()) {
        // An error reply completes the call, so no request path or Response follows.
        g_dbus_method_invocation_return_dbus_error(invocation, error.c_str(), "refused by the stand-in");
        return;
    }
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    GVariant* options = nullptr;
    std::uint32_t response = 0;
    if (g_str_equal(method, "SaveFile")) {
        g_variant_get_child(parameters, 2, "@a{sv}", &options);
        // These defaults remain when the client leaves a key out. The lookups borrow memory from
        // options, so the values are copied into m_seen while it is still held.
        const gchar* name = "";
        const gchar* folder = "";
        g_variant_lookup(options, "current_name", "&s", &name);
        g_variant_lookup(options, "current_folder", "^&ay", &folder);
        {
            std::lock_guard lock(m_mutex);
            m_seen.currentName = name;
            m_seen.currentFolder = folder;
        }
        // The uri is included whatever the response code, so a cancelled answer carries one too
        // and the client has to go by the code.
        const gchar* uris[] = {m_script.saveUri.c_str(), nullptr};
        g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
        response = m_script.saveResponse;
    } else if (g_str_equal(method, "PreparePrint")) {
        g_variant_get_child(parameters, 4, "@a{sv}", &options);
        GVariantBuilder setup;
        g_variant_builder_init(&setup, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&setup, "{sv}", "Width", g_variant_new_double(m_script.paperWidthMm));
        g_variant_builder_add(&setup, "{sv}", "Height", g_variant_new_double(m_script.paperHeightMm));
        for (const char* margin : {"MarginTop", "MarginBottom", "MarginLeft", "MarginRight"})
            g_variant_builder_add(&setup, "{sv}", margin, g_variant_new_double(m_script.marginMm));
        g_variant_builder_add(&setup, "{sv}", "Orientation", g_variant_new_string(m_script.orientation.c_str()));
        g_variant_builder_add(&results, "{sv}", "settings", g_variant_new("a{sv}", nullptr));
        g_variant_builder_add(&results, "{sv}", "page-setup", g_variant_builder_end(&setup));
        // The client is expected to hand this number back in its Print options, where it is
        // recorded for the test to compare, 42 by default.
        g_variant_builder_add(&results, "{sv}", "token", g_variant_new_uint32(m_script.printToken));
        response = m_script.prepareResponse;
    } else {
        g_variant_get_child(parameters, 3, "@a{sv}", &options);
        gint32 index = -1;
        // The argument is an index into the descriptor list sent with the message, not a
        // descriptor itself.
        g_variant_get_child(parameters, 2, "h", &index);
        GUnixFDList* fds = g_dbus_message_get_unix_fd_list(g_dbus_method_invocation_get_message(invocation));
        // The list hands out a duplicate, which belongs to this function and is closed below once
        // it has been read.
        const int fd = fds ? g_unix_fd_list_get(fds, index, nullptr) : -1;
        std::uint32_t token = 0;
        g_variant_lookup(options, "token", "u", &token);
        {
            std::lock_guard lock(m_mutex);
            m_seen.printToken = token;
            m_seen.printedBytes = fd >= 0 ? readAll(fd) : std::string();
        }
        if (fd >= 0) ::close(fd);
        response = m_script.printResponse;
    }
    // The results go out even when nothing was added, as for Print, since the signal's signature
    // requires a dictionary.
    respond(invocation, options, response, g_variant_builder_end(&results));
    // Drops the reference taken in whichever branch ran; it comes last because respond() still
    // reads the token from it.
    g_variant_unref(options);
}

} // namespace dulcora::test
