#include "platform/desktop/DesktopSaveDialog.hpp"

#include "platform/desktop/AtomicFile.hpp"
#include "platform/desktop/ChildProcess.hpp"
#include "platform/desktop/Portal.hpp"

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

namespace dulcora {

namespace {

// NotSaved is final and NoDialog is not: a way may return NoDialog only while the player has been
// shown nothing, since it makes saveFile go on to the next way.
enum class Outcome { Saved, NotSaved, NoDialog };

// A variable that is set but empty counts as no display, just like one that is missing.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The user chose `path` and agreed to replace what is there.
bool writeChosen(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // A relative path would land in whatever directory the game was started from, so it is
    // refused, as is a path that names a folder: "/home/a/" has an empty filename,
    // "/home/a/cake.png" does not.
    return path.is_absolute() && !path.filename().empty() && writeFileAtomically(path, bytes, 0644);
}

// Writes to a location the portal returned; not every URI is a local path.
bool writeUri(const char* uri, const std::vector<std::uint8_t>& bytes) {
    GFile* file = g_file_new_for_uri(uri);
    bool ok = false;
    // g_file_get_path returns null when the location has no local path. A local one goes through
    // writeChosen and gets the atomic write; the string it returns is owned here and must be
    // freed.
    if (char* local = g_file_get_path(file)) {
        ok = writeChosen(local, bytes);
        g_free(local);
    } else {
        // GIO writes to the remote location, keeping no backup and not checking whether the file
        // changed meanwhile. No cancellable is passed, so a stop request does not interrupt this
        // call.
        ok = g_file_replace_contents(file, reinterpret_cast<const char*>(bytes.data()), bytes.size(), nullptr, FALSE,
                                     G_FILE_CREATE_NONE, nullptr, nullptr, nullptr);
    }
    g_object_unref(file);
    return ok;
}

constexpr const char* dialogTitle = "Save the cake picture";

GVariant* saveFileParams(const std::string& token, const std::string& parentWindow, const std::string& name,
                         const std::optional<std::filesystem::path>& folder) {
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&options, "{sv}", "current_name", g_variant_new_string(name.c_str()));
    // The folder travels as a byte string, not as a "s" string, because a Linux path need not be
    // valid UTF-8 and a D-Bus string must be.
    if (folder) g_variant_builder_add(&options, "{sv}", "current_folder", g_variant_new_bytestring(folder->c_str()));
    // Passing the builder for "a{sv}" ends it and takes its contents, so `options` needs no
    // clearing and must not be used afterwards.
    return g_variant_new("(ssa{sv})", parentWindow.c_str(), dialogTitle, &options);
}

Outcome viaPortal(const DesktopSaveDialog::Options& options, const std::string& name,
                  const std::optional<std::filesystem::path>& folder, const std::vector<std::uint8_t>& bytes,
                  std::stop_token stop) {
    auto session = PortalSession::connect(options.busAddress, stop, options.appId);
    if (!session) return Outcome::NoDialog;
    // The parameters are built in a callback because they must carry the token, which is known
    // only once request() hands it over.
    const auto reply = session->request(
        "org.freedesktop.portal.FileChooser", "SaveFile",
        [&](const std::string& token) { return saveFileParams(token, options.parentWindow, name, folder); }, stop);
    switch (reply.answer) {
    case PortalSession::Answer::Done: break;
    // Any answer of the portal is final: a chooser closed with Escape must not be followed by
    // zenity's, nor by a file in the pictures folder.
    case PortalSession::Answer::Cancelled:
    case PortalSession::Answer::Failed:
    case PortalSession::Answer::Stopped: return Outcome::NotSaved;
    case PortalSession::Answer::Unavailable: return Outcome::NoDialog;
    }
    // "^a&s" allocates only the array; the strings still belong to reply.results. Hence g_free
    // rather than g_strfreev below, and the URIs must be used while `reply` is alive.
    const gchar** uris = nullptr;
    if (!g_variant_lookup(reply.results.get(), "uris", "^a&s", &uris) || !uris) return Outcome::NotSaved;
    // An empty list has null as its first entry and counts as not saved. Only the first URI is
    // written.
    const bool saved = uris[0] && writeUri(uris[0], bytes);
    g_free(uris);
    return saved ? Outcome::Saved : Outcome::NotSaved;
}

// The X11 window id of a portal-style handle ("x11:<hex>"); nothing for any other kind.
std::optional<unsigned long> x11WindowId(const std::string& handle) {
    constexpr std::string_view prefix = "x11:";
    if (handle.size() <= prefix.size() || handle.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string hex = handle.substr(prefix.size());
    if (hex.size() > 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    const unsigned long id = std::stoul(hex, nullptr, 16);
    if (id == 0) return std::nullopt;
    return id;
}

Outcome viaZenity(const DesktopSaveDialog::Options& options, const std::string& name,
                  const std::optional<std::filesystem::path>& folder, const std::vector<std::uint8_t>& bytes,
                  std::stop_token stop) {
    if (!hasDisplay()) return Outcome::NoDialog;
    const std::filesystem::path proposed = folder ? *folder / name : std::filesystem::path(name);
    ChildOptions child;
    child.captureOutput = true;
    std::vector<std::string> args{options.zenity, "--file-selection", "--save", "--confirm-overwrite"};
    // Over a full-screen game an unparented dialog can open behind it: attach it to the game's
    // window and make it modal, as the portal's chooser is.
    if (const auto window = x11WindowId(options.parentWindow)) {
        args.emplace_back("--modal");
        args.push_back("--attach=" + std::to_string(*window));
    }
    args.push_back(std::string("--title=") + dialogTitle);
    args.push_back("--filename=" + proposed.string());
    const ChildResult result = runChild(args, stop, child);
    if (result.state == ChildResult::State::NotStarted) return Outcome::NoDialog;
    if (!result.succeeded()) return Outcome::NotSaved; // 1: the player cancelled; anything else: zenity failed
    std::string chosen = result.output;
    while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
    return !chosen.empty() && writeChosen(chosen, bytes) ? Outcome::Saved : Outcome::NotSaved;
}

bool intoFolder(const std::optional<std::filesystem::path>& folder, const std::string& name,
                const std::vector<std::uint8_t>& bytes) {
    if (!folder) return false;
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    // A folder that already exists is not an error for create_directories, so `ec` is set only
    // when there is no usable folder to write into.
    return !ec && writeNewFile(*folder, name, bytes).has_value();
}

} // namespace

DesktopSaveDialog::DesktopSaveDialog() : DesktopSaveDialog(Options{}) {}

DesktopSaveDialog::DesktopSaveDialog(Options options) : m_options(std::move(options)) {}

std::optional<std::filesystem::path> DesktopSaveDialog::picturesFolder() {
    // GLib reads the user's XDG folders (user-dirs.dirs) the way the file manager does.
    if (const gchar* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES); pictures && *pictures) {
        const std::filesystem::path folder(pictures);
        const char* home = std::getenv("HOME");
        // A pictures folder set to home itself means none was chosen.
        if (folder.is_absolute() && !(home && folder == std::filesystem::path(home))) return folder;
    }
    const char* home = std::getenv("HOME");
    if (home && *home && std::filesystem::path(home).is_absolute()) return std::filesystem::path(home) / "Pictures";
    return std::nullopt;
}

void DesktopSaveDialog::saveFile(const std::string& proposedName, std::vector<std::uint8_t> bytes, Done done) {
    const std::string name = sanitizeFileName(proposedName);
    m_worker.post([options = m_options, name, bytes = std::move(bytes), done = std::move(done)](std::stop_token stop) {
        auto folder = options.picturesFolder ? options.picturesFolder : picturesFolder();
        // Offered a folder that does not exist, the dialogs open on the home folder instead;
        // make it, as saving straight into it would. One that cannot be made is not offered.
        std::error_code ec;
        if (folder && !std::filesystem::create_directories(*folder, ec) && ec) folder.reset();
        const char* way = "portal";
        Outcome outcome = options.usePortal ? viaPortal(options, name, folder, bytes, stop) : Outcome::NoDialog;
        if (outcome == Outcome::NoDialog) {
            way = "zenity";
            outcome = viaZenity(options, name, folder, bytes, stop);
        }
        if (outcome == Outcome::NoDialog) {
            way = "pictures folder";
            outcome = intoFolder(folder, name, bytes) ? Outcome::Saved : Outcome::NotSaved;
        }
        if (options.verbose)
            std::cerr << "dulcora: save \"" << name << "\" via " << way << ": "
                      << (outcome == Outcome::Saved ? "saved" : "not saved") << '\n';
        const bool saved = outcome == Outcome::Saved;
        return Worker::Completion([done, saved] {
            if (done) done(saved);
        });
    });
}

void DesktopSaveDialog::poll() { m_worker.poll(); }

} // namespace dulcora
