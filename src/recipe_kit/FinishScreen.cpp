/*
 * Runs the closing screen of a recipe: it reports the screen, places the buttons and turns their
 * events into a return to the menu, a saved JPEG or printed pages. Clips are fetched by name at
 * each use, and a missing one is skipped or ends the step. Saving and printing finish in callbacks
 * that may come after the screen has gone, so these hold it weakly and touch it only once lock()
 * succeeds. Both draw the same picture clip, but saving takes a fixed area while printing gets its
 * area, scale and page count from planPrint.
 */
#include "recipe_kit/FinishScreen.hpp"

#include <string>
#include <utility>

#include "platform/services/ImageCodec.hpp"
#include "platform/services/LocalStore.hpp"
#include "platform/services/SaveDialog.hpp"
#include "recipe_kit/Controls.hpp"
#include "recipe_kit/SoundBank.hpp"
#include "recipe_kit/ToolCursor.hpp"
#include "shell/Platform.hpp"

namespace dulcora {

namespace {
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;
constexpr int kJpegQuality = 100;

// Puts the clip's scale back when the pages are done, however the drawing ended.
class ScaleRestore {
public:
    // Reads the scale at construction, so it must be created before the clip is rescaled. With
    // `active` false the destructor leaves the clip alone.
    ScaleRestore(Clip& c, bool active) : m_clip(c), m_sx(c.scaleX()), m_sy(c.scaleY()), m_active(active) {}
    ~ScaleRestore() {
        if (!m_active) return;
        m_clip.setScaleX(m_sx);
        m_clip.setScaleY(m_sy);
    }
    ScaleRestore(const ScaleRestore&) = delete;
    ScaleRestore& operator=(const ScaleRestore&) = delete;

private:
    // A plain reference, so the clip must outlive this object; in addPages the shared pointer is
    // declared earlier and therefore destroyed later.
    Clip& m_clip;
    double m_sx, m_sy;
    bool m_active;
};
} // namespace

FinishScreen::FinishScreen(ModuleBase& module, SoundBank& bank, ToolCursor& cursor, const kit::FinishTable& table)
    : m_module(module), m_bank(bank), m_cursor(cursor), m_table(table) {}

bool FinishScreen::attach(Clip& main, std::function<void()> enter) {
    return main.addFrameScript(m_table.label, std::move(enter));
}

template <class Fn>
void FinishScreen::onClip(const ClipPtr& c, PointerEventType t, const char* key, Fn fn) {
    if (!c) return;
    // The weak pointer keeps a clip's handler from holding the screen alive. It is empty unless a
    // shared_ptr owns the screen, and the handler then does nothing.
    std::weak_ptr<FinishScreen> self = weak_from_this();
    c->on(
        t, key,
        [self, fn](const PointerEvent& ev) {
            if (auto s = self.lock()) (s.get()->*fn)(ev);
        },
        m_module.owner());
}

void FinishScreen::arrive() {
    reportScreen();
    registerReplay();
    markCompleted();
    placeButtons();
}

void FinishScreen::placeButtons() {
    const std::pair<const std::string&, Point> slots[] = {{m_table.replayButton, kit::kReplaySlot},
                                                          {m_table.saveButton, kit::kSaveSlot},
                                                          {m_table.printButton, kit::kPrintSlot}};
    for (const auto& [name, at] : slots)
        if (auto c = m_module.mc(name)) c->setPosition(at.x, at.y);
    // The tick shares the save button's slot, so moving that slot moves both.
    if (auto tick = m_module.mc(kit::kSavedTick)) tick->setPosition(kit::kSaveSlot.x, kit::kSaveSlot.y);
}

void FinishScreen::saved() {
    if (auto tick = m_module.mc(kit::kSavedTick)) tick->gotoAndPlay(2);
    if (m_saved) m_saved();
}

void FinishScreen::reportScreen() { m_module.host().analytics(m_table.screenName); }

void FinishScreen::markCompleted() { m_module.host().store().set(m_table.storeKey, 1); }

void FinishScreen::registerReplay() {
    onClip(m_module.mc(m_table.replayButton), PointerEventType::Up, "game_menu1", &FinishScreen::game_menu1);
}

void FinishScreen::registerSaveAndPrint() {
    onClip(m_module.mc(m_table.saveButton), PointerEventType::Click, "onSavePictureButtonClicked",
           &FinishScreen::onSavePictureButtonClicked);
    onClip(m_module.mc(m_table.printButton), PointerEventType::Click, "printFunc", &FinishScreen::printFunc);
}

void FinishScreen::enableButtons() {
    for (const auto& name : {m_table.replayButton, m_table.saveButton, m_table.printButton})
        m_cursor.enable(m_module.mc(name));
}

void FinishScreen::game_menu1(const PointerEvent&) {
    // Unhooked before the host is told, so a second release cannot report the completion again.
    // The key must match the one used in registerReplay.
    if (auto replay = m_module.mc(m_table.replayButton)) replay->off(PointerEventType::Up, "game_menu1");
    // careful: the shell unloads the module from here; nothing below this line may act
    m_module.host().gameCompleted();
}

ClipPtr FinishScreen::pictureClip() const { return m_module.mc(m_table.pictureClip); }

std::optional<std::vector<std::uint8_t>> FinishScreen::pictureJpeg() const {
    auto clip = pictureClip();
    if (!clip) return std::nullopt;
    const Platform& platform = m_module.platform();
    Image picture;
    if (platform.renderClip) picture = platform.renderClip(*clip);
    // The platform's own rendering is kept only when it is exactly 800 x 600 with four bytes a
    // pixel, 1,920,000 bytes in all. Any other result is replaced by drawing that area of the clip
    // at one pixel per unit.
    if (picture.width != kPictureWidth || picture.height != kPictureHeight ||
        picture.rgba.size() != static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4)
        picture = renderClipArea(m_module.stage(), *clip, {0, 0, kPictureWidth, kPictureHeight}, kPictureWidth,
                                 kPictureHeight);
    // JPEG has no transparency, so see-through pixels have to be blended into a background before
    // encoding.
    flattenOverWhite(picture);
    return encodeJpeg(picture, kJpegQuality);
}

void FinishScreen::onSavePictureButtonClicked(const PointerEvent&) {
    m_bank.play("rollsound1");
    // Drawn before the dialog opens, so changes to the clip while the player picks a file do not
    // reach the picture. Without a picture clip or a dialog, the click only plays its sound.
    auto bytes = pictureJpeg();
    SaveDialog* dialog = m_module.platform().saveDialog;
    if (!bytes || !dialog) return;
    auto log = m_module.platform().log;
    std::weak_ptr<FinishScreen> self = weak_from_this();
    // The log is captured on its own, so a failure is still reported when the screen has gone.
    dialog->saveFile(m_table.fileName, std::move(*bytes), [log, self](bool saved) {
        if (!saved && log) log("finished-cake picture not saved (cancelled or failed)");
        auto screen = self.lock();
        if (saved && screen) screen->saved();
    });
}

void FinishScreen::printFunc(const PointerEvent&) {
    m_bank.play("rollsound1");
    Printer* printer = m_module.platform().printer;
    if (!printer) return;
    std::weak_ptr<FinishScreen> self = weak_from_this();
    auto log = m_module.platform().log;
    // careful: this runs from the printer's poll, maybe after the module has gone
    printer->start([self, printer, log](std::optional<PrintJob> job) {
        auto s = self.lock();
        // The screen has to be alive to draw the pages. If it has gone, or addPages finds nothing
        // to print, the job is dropped unsent.
        if (!job || !s || !s->addPages(*job)) return;
        printer->send(std::move(*job), [log](bool printed) {
            if (!printed && log) log("finished-cake picture not printed");
        });
    });
}

bool FinishScreen::addPages(PrintJob& job) {
    auto clip = pictureClip();
    if (!clip || !clip->onStageTree()) return false;
    // Planned from the clip's present scale, so this has to come before the rescaling below.
    auto plan = planPrint(clip->localBounds(), clip->scaleX(), clip->scaleY(), job.pageSize());
    if (!plan) return false;
    // Stands before the first scale change, so every way out, an exception included, puts the old
    // scale back.
    ScaleRestore restore(*clip, plan->rescaled);
    if (plan->rescaled) {
        clip->setScaleX(plan->scaleX);
        clip->setScaleY(plan->scaleY);
    }
    Rect area = plan->area;
    for (int i = 0; i < plan->pages; ++i) {
        job.addPage(renderClipArea(m_module.stage(), *clip, area, plan->pixelWidth, plan->pixelHeight));
        // The next page takes the strip directly below: with strips 500 high starting at y 0, the
        // third page starts at 1000.
        area.y += area.h;
    }
    return true;
}

} // namespace dulcora
