// Recipe 3's title ("startPage"), its select hub ("selectPage") and the screen cover. The title
// takes the host interface, resets the stage flags and brings its clips in; its play button
// starts the cover, which leads to the hub. The hub opens one stage at a time: an icon shows
// open (1), locked (2) or done (3) by the stage flags, only the open one takes the pointer,
// and its second and third entries ask the shell for an advert break. The cover routes by the
// main clip's label at its frame 47, when the stage is covered, and brings the hub's icons
// or the finished cake's cook in when it opens again.
// Kept here: the stage flags and the cover's routing by label are recipe 3's alone (recipe 2
// has no hub; recipe 1's level select is its own, TitleSelect).
#include <array>

#include "recipes/recipe3/Recipe3.hpp"

namespace dulcora {

namespace {

constexpr std::array<const char*, 3> kIcons = {"iconMc1", "iconMc2", "iconMc3"};

class TitleHub : public PartOf<Recipe3> {
public:
    explicit TitleHub(Recipe3& m) : PartOf(m) {
        m_m.addOp("coverRoute", [this](Clip&) { coverRoute(); });
        m_m.addOp("coverOpened", [this](Clip& cover) { coverOpened(cover); });
    }

    void attach(Clip& main) override {
        enterOn(main, kR3Title, [this] { enterTitle(); });
        enterOn(main, kR3Hub, [this] { enterHub(); });
    }

private:
    void enterTitle() {
        m_m.mainfla = &m_m.host();
        m_m.addnr = 0;
        m_m.host().showBanner(1);
        m_m.host().setbtns(true, 34, -100, 767, -100);
        auto& cursor = m_m.kit().cursor();
        m_m.kit().placeCorners();
        cursor.startFollowing();
        dressTitleCake();
        m_m.flyIn(mc("titleMc"), 2, 1, Easing::QuintOut);
        m_m.flyIn(mc("bgMc.mainCake"), 2, 1, Easing::ElasticOut);
        m_m.flyIn(mc("playBut"), 4, 1, Easing::QuintOut);
        for (const char* name : {"titleMc", "bgMc.modelMc", "playBut", "newmenu"})
            m_m.flashIn(mc(name), 1, Easing::Linear);
        m_m.checkBool = m_m.selectNo1 = m_m.selectNo2 = m_m.selectNo3 = 0;
        if (auto play = mc("playBut")) {
            cursor.enable(play);
            play->on(
                PointerEventType::Click, "playgame", [this](const PointerEvent&) { playgame(); }, m_m.owner());
        }
        m_m.kit().bank().setUp();
        m_m.kit().bank().wireToggles(cursor);
        cursor.registerMoveTest();
        if (auto menu = mc("newmenu")) {
            cursor.hover(menu);
            m_m.openExitOn(menu);
        }
    }

    // The title's cake shows what the player is going to make: a star on top, rosettes round
    // its foot, the other places empty.
    void dressTitleCake() {
        for (int s = 1; s <= 5; ++s) {
            auto place = mc("bgMc.mainCake.decoClip" + std::to_string(s));
            if (!place) continue;
            if (s == 1 || s == 5) place->gotoAndStop(s == 1 ? 1 : 6);
            else place->gotoAndStop("end");
        }
    }

    void playgame() {
        if (m_m.currentLabel() != kR3Title) return;
        m_m.play("rollsound1");
        if (auto play = mc("playBut")) play->off(PointerEventType::Click, "playgame");
        m_m.playCover();
    }

    void enterHub() {
        m_m.host().analytics("Recipe 3 - Select");
        m_m.addnr += 1;
        if (m_m.addnr == 2 || m_m.addnr == 3) {
            m_m.host().setShowInter(true);
            m_m.host().goAds();
        }
        auto& cursor = m_m.kit().cursor();
        for (const char* name : kIcons) {
            auto icon = mc(name);
            if (!icon) continue;
            icon->setVisible(false);
            cursor.enable(icon);
            icon->gotoAndStop(2);
            icon->setMouseEnabled(false);
        }
        m_m.play("bgsoundChannel");
        auto set = [this](int n, int frame) {
            if (auto icon = mc(kIcons[static_cast<std::size_t>(n - 1)])) {
                icon->gotoAndStop(frame);
                icon->setMouseEnabled(frame == 1);
            }
        };
        if (m_m.selectNo1 == 0) set(1, 1);
        if (m_m.selectNo1 == 1) {
            set(1, 3);
            set(2, 1);
        }
        if (m_m.selectNo2 == 1) {
            set(2, 3);
            set(3, 1);
        }
        if (m_m.selectNo3 == 1) set(3, 3);
        m_m.stageOn(PointerEventType::Down, "downFunc02", [this](const PointerEvent& e) { downFunc02(e); });
    }

    void downFunc02(const PointerEvent& e) {
        if (!e.target) return;
        bool icon = false;
        for (const char* name : kIcons)
            if (e.target == mc(name)) icon = true;
        if (!icon || !e.target->buttonMode()) return;
        const int f = e.target->currentFrame();
        if (f != 1 && f != 3) return;
        m_m.play("rollsound1");
        m_m.stageOff(PointerEventType::Down, "downFunc02");
        m_m.playCover();
    }

    // Cover frame 47: the stage is covered, so the next screen is shown now.
    void coverRoute() {
        const std::string label = m_m.currentLabel();
        auto main = m_m.main();
        if (label == kR3Title) { // NOLINT(bugprone-branch-clone): one branch per screen; two lead to the hub
            main->gotoAndStop(kR3Hub);
        } else if (label == kR3Hub) {
            auto open = [this](const char* name) {
                auto icon = mc(name);
                return icon && icon->currentFrame() == 1;
            };
            if (open("iconMc1")) main->gotoAndStop(kR3Shop);
            else if (open("iconMc2")) main->gotoAndStop("level2");
            else if (open("iconMc3")) main->gotoAndStop(kR3Deco);
        } else if (label == kR3Deco) {
            main->gotoAndStop(m_m.selectNo3 == 1 ? kR3Final : kR3Hub);
        } else if (label.rfind("level", 0) == 0) {
            main->gotoAndStop(kR3Hub);
        }
    }

    // Cover frame 57: it has stopped with the new screen open.
    void coverOpened(Clip& cover) {
        const std::string label = m_m.currentLabel();
        if (label == kR3Hub) {
            m_m.play("introsound");
            for (const char* name : kIcons) m_m.zoomIn(mc(name), 1, Easing::QuintOut);
        } else if (label == kR3Final) {
            m_m.flyIn(mc("bgMc.modelMc"), 4, 1, Easing::QuintOut);
        }
        cover.gotoAndStop(1);
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeR3TitleHub(Recipe3& m) { return std::make_unique<TitleHub>(m); }

} // namespace dulcora
