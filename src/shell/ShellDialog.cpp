// The pause dialog `mv_exit`.
#include "shell/Shell.hpp"

namespace dulcora {

namespace {

constexpr const char* kCancel = "goCancel";
constexpr const char* kExit = "exitGame";
constexpr const char* kHome = "goHomeGame";

} // namespace

void Shell::openExit() { loadMenu(); }

// Opening again while open or opening starts over from scale 0, sound included; the buttons
// take presses only once the opening has finished.
void Shell::loadMenu() {
    playsound("s_bounce", 0);
    ClipPtr dialog = named("mv_exit");
    if (!dialog) return;
    dialog->gotoAndStop(m_screen == "home" ? 2 : 3);
    dialog->setScale(0);
    tweenTo(dialog, {{TweenProp::ScaleX, 0.85}, {TweenProp::ScaleY, 0.85}}, 0.7, Easing::BounceOut,
            [this] { addEventsMenu(); });
    // The dim veils the whole stage and fades in; inside the scaling dialog it would grow
    // from the centre as a grey square.
    if (ClipPtr dim = named("exitDim")) {
        dim->setVisible(true);
        dim->setAlpha(0);
        tweenTo(dim, {{TweenProp::Alpha, 1}}, 0.35, Easing::QuadOut, {});
    }
}

void Shell::addEventsMenu() {
    ClipPtr dialog = named("mv_exit");
    if (!dialog) return;
    auto wire = [&](const char* button, const char* key, std::function<void()> action) {
        ClipPtr b = dialog->child(button);
        if (!b) return;
        b->setButtonMode(true);
        b->on(PointerEventType::Up, key, [action = std::move(action)](const PointerEvent&) { action(); });
    };
    wire("btn1", kCancel, [this] { goCancel(); });
    wire("btn2", kCancel, [this] { goCancel(); });
    wire("btn3", kExit, [this] { exitGame(); });
    wire("btn4", kHome, [this] { goHomeGame(); });
}

void Shell::removeEventsMenu() {
    ClipPtr dialog = named("mv_exit");
    if (!dialog) return;
    const std::pair<const char*, const char*> wired[] = {
        {"btn1", kCancel}, {"btn2", kCancel}, {"btn3", kExit}, {"btn4", kHome}};
    for (const auto& [button, key] : wired)
        if (ClipPtr b = dialog->child(button)) b->off(PointerEventType::Up, key);
}

void Shell::goCancel() {
    removeEventsMenu();
    closeExit();
}

void Shell::closeExit() {
    playsound("s_bounce", 0);
    tweenTo(named("mv_exit"), {{TweenProp::ScaleX, 0}, {TweenProp::ScaleY, 0}}, 0.7, Easing::QuintIn,
            [this] { mic(); });
    if (ClipPtr dim = named("exitDim")) tweenTo(dim, {{TweenProp::Alpha, 0}}, 0.7, Easing::QuintIn, {});
}

void Shell::mic() {
    if (ClipPtr dialog = named("mv_exit")) dialog->gotoAndStop(1);
    if (ClipPtr dim = named("exitDim")) dim->setVisible(false);
}

void Shell::goHomeGame() {
    ClipPtr dialog = named("mv_exit");
    if (ClipPtr b = dialog ? dialog->child("btn4") : nullptr) b->off(PointerEventType::Up, kHome);
    if (m_screen == "home") closeExit();
    else if (m_main->currentFrame() == m_menuFrame) cancelPendingRecipe();
    else endRecipe();
}

} // namespace dulcora
