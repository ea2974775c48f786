// Recipe 2's decorating step 9/9 (label "decoPage"): six categories of six decorations in
// a scrolling strip on the panel; a decoration dropped on the cake takes its category's
// place (one per category, the last one wins); clear empties the place of the category
// shown; the finish button closes the cover on the way to the finished cake.
#include <array>

#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

constexpr const char* kLabel = "decoPage";
constexpr int kCategories = 6;
constexpr int kPerCategory = 6;
constexpr int kFirstTool = 60; // decoration f of category k: 59 + 6 (k - 1) + f
// The strip's y at its home and far positions, by category.
constexpr std::array<double, kCategories> kHomeY = {-63, 37, 35, 45, 140, 41};
constexpr std::array<double, kCategories> kFarY = {-306, -190, -184, -195, -117, -201};

std::string nth(const char* stem, int n) { return stem + std::to_string(n); }

class Decorating : public PartOf<Recipe2> {
    ScreenTimeouts m_later{m_m, "decoPage"};

public:
    explicit Decorating(Recipe2& m) : PartOf(m) {
        m_m.addOp("buttontrue", [this](Clip&) { buttontrue(); });
        for (int k = 1; k <= kCategories; ++k) m_m.addOp(nth("decoFly", k), [this, k](Clip&) { flyButtonIn(k); });
    }
    void attach(Clip& main) override {
        main.addFrameScript(kLabel, [this] { enter(); });
    }

private:
    ClipPtr panel() const { return mc("panneldecoMc"); }
    int category() const {
        auto p = panel();
        return p ? p->currentFrame() : 1;
    }
    // Category k's place on the cake; the ribbon's lies on the cake's side.
    ClipPtr place(int k) const {
        return mc(k == kCategories ? "bgMc.mainCake.cake.decoClip6" : "bgMc.mainCake." + nth("decoClip", k));
    }

    void enter() {
        m_later.enter();
        m_m.host().analytics("Recipe 2 - 9/9");
        m_m.main()->stop();
        m_m.playMask();
        m_m.cursor().startFollowing();
        m_m.openCover();
        m_m.play("bg1soundChannel");
        m_m.kit().placeCorners();
        for (const char* name : {"panneldecoMc.arrowClip1", "panneldecoMc.arrowClip2"})
            if (auto a = mc(name)) {
                a->setButtonMode(true);
                a->setMouseChildren(false);
            }
        if (auto cook = mc("bgMc.modelMc")) cook->setVisible(false);
        // The cake starts bare: a place shows nothing until a decoration is put there.
        for (int k = 1; k <= kCategories; ++k)
            if (auto p = place(k)) p->setVisible(false);
        m_m.enable(mc("finishBut"));
        m_m.enable(mc("panneldecoMc.clearBut"));
        for (int k = 1; k <= kCategories; ++k)
            if (auto b = mc(nth("clickObj", k))) {
                m_m.enable(b);
                b->setVisible(false);
            }
        if (auto p = panel()) p->setX(-400);
        m_m.show("openCatMc", 1);
        m_later.after(1000, [this] { panelIn(); });
        m_m.stageOn(PointerEventType::Down, "decoDown", [this](const PointerEvent& e) { press(e); });
        m_m.stageOn(PointerEventType::Up, "decoUp", [this](const PointerEvent& e) { release(e); });
        m_m.openExitOn(mc("newmenu"));
    }

    void flyPanel() {
        auto p = panel();
        if (!p) return;
        TransitionParams fly{TransitionType::Fly, TransitionDirection::In, 1, Easing::QuintOut};
        fly.startPoint = 4;
        m_m.transition(p, fly);
    }

    void panelIn() {
        if (auto p = panel()) p->setX(65);
        m_m.play("appearsound");
        flyPanel();
    }

    void flyButtonIn(int k) {
        auto b = mc(nth("clickObj", k));
        if (!b) return;
        TransitionParams fly{TransitionType::Fly, TransitionDirection::In, 1, Easing::QuintOut};
        fly.startPoint = 6;
        m_m.transition(b, fly);
    }

    void buttontrue() {
        if (auto a = mc("panneldecoMc.arrowClip1")) a->setVisible(true);
        for (int f = 1; f <= kPerCategory; ++f) m_m.enable(mc(nth("panneldecoMc.decoslideMc.decoMc", f)));
    }

    void scroll(bool far) {
        auto strip = mc("panneldecoMc.decoslideMc");
        auto k = static_cast<std::size_t>(category() - 1);
        if (!strip || k >= kHomeY.size()) return;
        m_m.play("rollsound");
        m_m.tweenTo(strip, {{TweenProp::Y, far ? kFarY[k] : kHomeY[k]}}, 1, Easing::QuintOut);
        if (auto a = mc("panneldecoMc.arrowClip1")) a->setVisible(!far);
        if (auto a = mc("panneldecoMc.arrowClip2")) a->setVisible(far);
    }

    void press(const PointerEvent& e) {
        const ClipPtr& t = e.target;
        if (!t || !Recipe2::on(t)) return;
        const std::string& name = t->name();
        for (int f = 1; f <= kPerCategory; ++f) {
            if (name == nth("decoMc", f)) {
                m_m.play("rollsound");
                m_m.cursor().pickUp(kFirstTool - 1 + kPerCategory * (category() - 1) + f);
                return;
            }
            if (name == nth("clickObj", f)) {
                m_m.play("rollsound");
                m_m.play("appearsound");
                if (auto p = panel()) p->gotoAndStop(f);
                m_m.show("openCatMc", f); // the ring round the open category's button
                flyPanel();
                return;
            }
        }
        if (name == "arrowClip1") {
            scroll(true);
        } else if (name == "arrowClip2") {
            scroll(false);
        } else if (name == "clearBut") {
            m_m.play("rollsound");
            m_m.play("egg1sound");
            if (auto p = place(category())) {
                p->gotoAndStop(1);
                p->setVisible(false);
            }
        } else if (name == "finishBut") {
            m_m.play("rollsound");
            m_m.stageOff(PointerEventType::Down, "decoDown");
            m_m.stageOff(PointerEventType::Up, "decoUp");
            m_m.coverTo(4);
        }
    }

    void release(const PointerEvent&) {
        const int tool = m_m.toolFrame();
        if (tool < kFirstTool || tool >= kFirstTool + kCategories * kPerCategory) return;
        const int k = (tool - kFirstTool) / kPerCategory + 1;
        const int f = (tool - kFirstTool) % kPerCategory + 1;
        const bool onCake = m_m.hotSpotOver(mc("bgMc.mainCake.hitMc"));
        m_m.cursor().drop();
        if (!onCake) return;
        m_m.play("dooropensound");
        auto p = place(k);
        if (!p) return;
        p->gotoAndStop(f);
        p->setVisible(true);
        if (auto anim = p->child("anim")) anim->gotoAndPlay(2);
        TransitionType look = k <= 3 ? TransitionType::Fade : TransitionType::PhotoFlash;
        m_m.transition(p, {look, TransitionDirection::In, 0.7, Easing::QuintOut});
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeDecorating(Recipe2& m) { return std::make_unique<Decorating>(m); }

} // namespace dulcora
