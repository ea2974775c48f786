// The consent panel `mv_terms`, which holds the app still (frame rate 0) until the
// player agrees once.
#include "platform/services/LocalStore.hpp"
#include "shell/Shell.hpp"

namespace dulcora {

namespace {

constexpr const char* kKey = "consent";

} // namespace

// Frame 1 of the panel: when it is first built and each time it closes.
void Shell::privacyCheck(Clip& panel) {
    panel.stop();
    m_stage.setFrameRate(m_frm);
    if (!store().has("agree_privacy")) panel.gotoAndStop(2);
}

void Shell::noticeReady(Clip& panel) {
    panel.stop();
    m_stage.setFrameRate(0);
    ClipWeak weak = panel.shared_from_this();
    wireConsentButton(panel, "btnAgree", [this, weak] {
        if (ClipPtr p = weak.lock()) agree(*p, {"btnAgree", "btn_openterms"});
    });
    wireConsentButton(panel, "btn_openterms", [weak] {
        if (ClipPtr p = weak.lock()) p->gotoAndStop(3);
    });
}

// Terms page n is frame n + 2; page 1 has no previous button and page 4 no next button.
void Shell::termsPageReady(Clip& panel, int page) {
    panel.stop();
    const std::string n = std::to_string(page);
    std::vector<std::string> buttons = {"btnAgree" + n};
    if (page < 4) buttons.push_back("btnNext" + n);
    if (page > 1) buttons.push_back("btnPrev" + std::to_string(page - 1));
    ClipWeak weak = panel.shared_from_this();
    wireConsentButton(panel, buttons[0], [this, weak, buttons] {
        if (ClipPtr p = weak.lock()) agree(*p, buttons);
    });
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        const std::string name = buttons[i];
        const int target = name.rfind("btnNext", 0) == 0 ? page + 3 : page + 1;
        wireConsentButton(panel, name, [weak, name, target] {
            ClipPtr p = weak.lock();
            if (!p) return;
            if (ClipPtr b = p->child(name)) b->off(PointerEventType::Down, kKey);
            p->gotoAndStop(target);
        });
    }
}

void Shell::wireConsentButton(Clip& panel, const std::string& button, std::function<void()> action) {
    ClipPtr b = panel.child(button);
    if (!b) return;
    b->setButtonMode(true);
    b->on(PointerEventType::Down, kKey, [action = std::move(action)](const PointerEvent&) { action(); });
}

// Stored and flushed at once, so the agreement survives whatever happens to the app next.
void Shell::agree(Clip& panel, const std::vector<std::string>& buttons) {
    for (const auto& name : buttons)
        if (ClipPtr b = panel.child(name)) b->off(PointerEventType::Down, kKey);
    store().set("agree_privacy", 1);
    if (!store().flush()) m_platform.log("the local store could not be written");
    panel.gotoAndStop(1);
}

} // namespace dulcora
