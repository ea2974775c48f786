#pragma once
// The save dialog on a Linux desktop, best first: the desktop's own file chooser through
// xdg-desktop-portal; else zenity's; else, with no dialog to show, the picture goes straight
// into the user's pictures folder under the proposed name, never over an existing file. The
// dialog runs on a worker thread; completions come from poll().
#include "platform/desktop/Worker.hpp"
#include "platform/services/SaveDialog.hpp"

#include <optional>

namespace dulcora {

class DesktopSaveDialog final : public SaveDialog {
public:
    struct Options {
        bool usePortal = true;
        std::string busAddress;                              // empty: the session bus
        std::string zenity = "zenity";                       // program, looked up in PATH
        std::optional<std::filesystem::path> picturesFolder; // overrides the XDG lookup
        std::string parentWindow; // the game's window ("x11:<hex id>"), so dialogs stay above it
        std::string appId;        // the desktop file's id, for the portal's host registry
        bool verbose = false;     // say on stderr which way a save went
    };

    DesktopSaveDialog();
    explicit DesktopSaveDialog(Options options);

    void saveFile(const std::string& proposedName, std::vector<std::uint8_t> bytes, Done done) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const { return m_worker.pending(); }
    // The game's window, once it is open: later dialogs are put above it.
    void setParentWindow(std::string handle) { m_options.parentWindow = std::move(handle); }

    // The user's XDG pictures folder when one is set (and is not home itself), else ~/Pictures.
    [[nodiscard]] static std::optional<std::filesystem::path> picturesFolder();

private:
    Options m_options;
    Worker m_worker;
};

} // namespace dulcora
