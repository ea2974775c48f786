#pragma once
// The finished-cake screen that ends every recipe: the decorated cake on show, the
// completion flag written on arrival, and three buttons: replay (`game_menu1`, back to the
// menu), save (`onSavePictureButtonClicked`, the picture clip as an 800 x 600 JPEG at
// quality 100 through the save dialog) and print (`printFunc`, the picture clip scaled to
// the page width, one page's worth per page). The three modules' entry actions differ in
// their steps and order; everything else comes from the module's FinishTable.
#include <cstdint>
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
    // Registers `Funcc` as an operation for recipe 2.
    FinishScreen(ModuleBase& module, SoundBank& bank, ToolCursor& cursor, const kit::FinishTable& table);
    FinishScreen(const FinishScreen&) = delete;
    FinishScreen& operator=(const FinishScreen&) = delete;

    // Makes enter() the entry action of the table's label on `main` (from a ScreenPart's
    // attach). False when the main clip has no such label.
    bool attach(Clip& main);
    // The screen's entry action, in the module's order.
    void enter();

    void game_menu1(const PointerEvent& event);
    void onSavePictureButtonClicked(const PointerEvent& event);
    void printFunc(const PointerEvent& event);
    // Recipe 2: brings the buttons in, 1000 ms after entry.
    void Funcc();

    // The clip that is saved and printed, or null.
    [[nodiscard]] ClipPtr pictureClip() const;
    // The picture clip as the JPEG file that is saved; nothing without a picture clip.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> pictureJpeg() const;
    // Adds the picture clip's pages to `job`, scaling it for the page and restoring its size
    // afterwards. False when there is nothing to print.
    bool addPages(PrintJob& job);

    [[nodiscard]] const kit::FinishTable& table() const { return m_table; }

private:
    void enterRecipe1();
    void enterRecipe2();
    void enterRecipe3();
    void arrive();
    void registerReplay();
    void registerSaveAndPrint();
    void photoFlashIn(const ClipPtr& c);
    template <class Fn> void onClip(const ClipPtr& c, PointerEventType t, const char* key, Fn fn);

    ModuleBase& m_module;
    SoundBank& m_bank;
    ToolCursor& m_cursor;
    const kit::FinishTable& m_table;
};

} // namespace dulcora
