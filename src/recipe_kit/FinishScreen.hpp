#pragma once
// Building blocks of the finished-cake screen that ends every recipe. A module writes the
// screen's entry action itself, in its own order, from these blocks and its own steps:
//
//     kit.finish().attach(main, [this] { enterFinal(); });   // in a ScreenPart's attach
//     void enterFinal() {
//         auto& f = kit.finish();
//         f.arrive();                 // report the screen, arm replay, write the completion flag,
//                                     // put the buttons in the kit's column
//         ...                         // the module's own clips, sounds and transitions
//         f.enableButtons();          // hand and hover on replay, save and print
//         f.registerSaveAndPrint();
//     }
//
// The three buttons: replay (`game_menu1`, on release: back to the menu), save
// (`onSavePictureButtonClicked`, the picture clip as an 800 x 600 JPEG at quality 100 through
// the save dialog) and print (`printFunc`, the picture clip scaled to the page width, one
// page's worth per page). Names, key, clip and file name come from the module's FinishTable.
// The three buttons stand in one column at the right edge, the same in every recipe
// (Controls.hpp), and the saved tick `savedMc` pops up on the save button once the picture is
// in its file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "recipe_kit/KitTables.hpp"
#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/PictureOutput.hpp"

namespace dulcora {

class SoundBank;
class ToolCursor;

class FinishScreen : public std::enable_shared_from_this<FinishScreen> {
public:
    FinishScreen(ModuleBase& module, SoundBank& bank, ToolCursor& cursor, const kit::FinishTable& table);
    // The screen keeps the table: a temporary one would be gone before the screen is shown.
    FinishScreen(ModuleBase& module, SoundBank& bank, ToolCursor& cursor, kit::FinishTable&& table) = delete;
    FinishScreen(const FinishScreen&) = delete;
    FinishScreen& operator=(const FinishScreen&) = delete;

    // Makes `enter` the entry action of the table's label on `main` (from a ScreenPart's
    // attach). False when the main clip has no such label.
    bool attach(Clip& main, std::function<void()> enter);

    // Arrival, the same for every module and before the player can do anything: reports the
    // screen, arms the replay button, writes the completion flag and places the buttons.
    void arrive();
    // Replay, save and print in the kit's column; the saved tick on the save button.
    void placeButtons();
    void reportScreen();
    void registerReplay();
    // The table's store key set to 1. No flush: the store reaches the disk at its next flush
    // or when the app ends.
    void markCompleted();
    // Replay, save and print pressable as a whole with the hand, with hover feedback.
    void enableButtons();
    // Save and print answer clicks on their buttons.
    void registerSaveAndPrint();

    // Called after the picture reached a file (not when the dialog was cancelled or the
    // write failed), after the saved tick has started.
    void onSaved(std::function<void()> saved) { m_saved = std::move(saved); }

    void game_menu1(const PointerEvent& event);
    void onSavePictureButtonClicked(const PointerEvent& event);
    void printFunc(const PointerEvent& event);

    // The clip that is saved and printed, or null.
    [[nodiscard]] ClipPtr pictureClip() const;
    // The picture clip as the JPEG file that is saved; nothing without a picture clip.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> pictureJpeg() const;
    // Adds the picture clip's pages to `job`, scaling it for the page and restoring its size
    // afterwards. False when there is nothing to print.
    bool addPages(PrintJob& job);

    [[nodiscard]] const kit::FinishTable& table() const { return m_table; }

private:
    void saved();
    template <class Fn>
    void onClip(const ClipPtr& c, PointerEventType t, const char* key, Fn fn);

    ModuleBase& m_module;
    SoundBank& m_bank;
    ToolCursor& m_cursor;
    const kit::FinishTable& m_table;
    std::function<void()> m_saved;
};

} // namespace dulcora
