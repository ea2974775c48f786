// The menu screen, the Shell's sounds and scene music, the mute toggle, the menu
// button and setbtns.
#include <map>

#include "shell/Shell.hpp"

namespace dulcora {

namespace {

const std::map<std::string, std::string> kSceneMusic = {
    {"home", "snd_home"}, {"recipe1", "snd_recipe1"}, {"recipe2", "snd_recipe2"}, {"recipe3", "snd_recipe3"}};

constexpr const char* kRecipeButtonKey = "recipeButton";

} // namespace

// Frame 30, each time it is entered.
void Shell::enterMenu() {
    addEvents();
    m_main->stop();
    m_screen = "home";
    playSceneSound();
    analytics("Menu");
    showMuteFrame();
    m_showInter = false;
    showBanner(0);
}

void Shell::addEvents() {
    wireRecipeButton("mv1", PointerEventType::Up, "recipe1");
    wireRecipeButton("mv2", PointerEventType::Up, "recipe2");
    wireRecipeButton("mv3", PointerEventType::Down, "recipe3");
}

// One tap per visit of the menu: the handler unregisters itself, and the other two buttons
// stay live during its press tween. careful: two buttons tapped in the same frame finish their
// tweens in the same tick; the later one must not jump again, or the host frame would start
// playing and run on round to the start-up sequence with the module loaded.
void Shell::wireRecipeButton(const std::string& name, PointerEventType type, const std::string& id) {
    ClipPtr button = named(name);
    if (!button) return;
    button->setButtonMode(true);
    ClipWeak weak = button;
    button->on(type, kRecipeButtonKey, [this, weak, type, id](const PointerEvent&) {
        ClipPtr b = weak.lock();
        if (!b) return;
        b->off(type, kRecipeButtonKey);
        m_screen = id;
        tweenTo(b, {{TweenProp::ScaleX, 0.95}, {TweenProp::ScaleY, 0.95}}, 1.0, Easing::ElasticOut, [this] {
            if (m_main->currentFrame() == m_menuFrame) m_main->gotoAndPlay("loadRecipe");
        });
    });
}

int Shell::playsound(const std::string& id, int loops) { return m_nosound ? 0 : m_stage.sound().play(0, id, loops); }

// Every sound stops even when muted; playsound then plays nothing.
void Shell::playSceneSound() {
    auto it = kSceneMusic.find(m_screen);
    if (it == kSceneMusic.end()) return;
    m_stage.sound().stopAll();
    m_sceneChannel = playsound(it->second, 100);
}

void Shell::stopSceneMusic() {
    if (m_sceneChannel != 0) m_stage.sound().stop(m_sceneChannel);
    m_sceneChannel = 0;
}

void Shell::muteReady(Clip& mute) {
    mute.setButtonMode(true);
    mute.on(PointerEventType::Down, "mutef", [this](const PointerEvent&) { mutef(); });
}

void Shell::mutef() {
    ClipPtr mute = named("mute_mc");
    if (!mute) return;
    if (mute->currentFrame() == 1) {
        m_nosound = true;
        m_stage.sound().stopAll();
        mute->gotoAndStop(2);
    } else {
        m_nosound = false;
        playSceneSound();
        mute->gotoAndStop(1);
    }
}

void Shell::showMuteFrame() {
    if (ClipPtr mute = named("mute_mc")) mute->gotoAndStop(m_nosound ? 2 : 1);
}

void Shell::menuReady(Clip& menu) {
    menu.setButtonMode(true);
    menu.on(PointerEventType::Down, "openExit", [this](const PointerEvent&) { openExit(); });
}

void Shell::setbtns(bool show, double menuX, double menuY, double muteX, double muteY) {
    ClipPtr menu = named("newmenu");
    ClipPtr mute = named("mute_mc");
    for (const ClipPtr& c : {menu, mute})
        if (c) c->setVisible(show);
    if (!show) return;
    if (menu) menu->setPosition(menuX, menuY);
    if (mute) mute->setPosition(muteX, muteY);
}

} // namespace dulcora
