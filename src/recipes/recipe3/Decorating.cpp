// Recipe 3's decorating, step 11/11 ("decoPage"). Five category buttons choose the set the
// panel shows; a decoration dragged onto the cake fills that set's one place on the cake,
// replacing the set's earlier choice; clear empties the place of the set shown. The set of a
// held decoration is fixed by its tool frame when it is taken. The finish button leads to the
// finished cake, the hub button back to the hub (and a bare cake next time).
#include "recipes/recipe3/Recipe3.hpp"

namespace dulcora {

namespace {

constexpr int kSets = 5;
constexpr int kPerSet = 6;

class Decorating : public PartOf<Recipe3> {
public:
    explicit Decorating(Recipe3& m) : PartOf(m) {
        m_m.guardedOp("buttontrue", kR3Deco, [this] { buttontrue(); });
        m_m.guardedOp("decoStrip", kR3Deco, [this] { stripReady(); });
        for (int s = 1; s <= kSets; ++s)
            m_m.guardedOp("flyInCat" + std::to_string(s), kR3Deco,
                          [this, s] { m_m.flyIn(mc("clickObj" + std::to_string(s)), 4); });
    }

    void attach(Clip& main) override {
        enterOn(main, kR3Deco, [this] { enter(); });
    }

private:
    ClipPtr panel() const { return mc("panneldecoMc"); }
    int panelSet() const { return panel() ? panel()->currentFrame() : 1; }

    void enter() {
        m_m.host().analytics("Recipe 3 - 11/11");
        m_m.play("bg2soundChannel");
        if (auto cake = mc("bgMc.mainCake")) cake->setX(205);
        if (auto table = mc("bgMc.tableclip")) table->setX(124);
        if (auto cook = mc("bgMc.modelMc")) cook->setVisible(false);
        auto& cursor = m_m.kit().cursor();
        cursor.enable(mc("finishBut"));
        cursor.enable(mc("menuBut1"));
        for (int s = 1; s <= kSets; ++s) {
            if (auto place = mc("bgMc.mainCake.decoClip" + std::to_string(s))) place->gotoAndStop("end");
            auto cat = mc("clickObj" + std::to_string(s));
            cursor.enable(cat);
            if (cat) cat->setVisible(false);
        }
        startFun3();
        stripReady();
        markOpen(1);
        m_m.stageOn(PointerEventType::Down, "downFunc1", [this](const PointerEvent& e) { downFunc1(e); });
        m_m.stageOn(PointerEventType::Up, "upFunc1", [this](const PointerEvent& e) { upFunc1(e); });
    }

    void startFun3() {
        m_m.play("effectsound");
        if (auto p = panel()) p->gotoAndStop(1);
        m_m.flyIn(panel(), 6);
    }

    // The panel's frame 1: the strip's six decorations and both arrows take presses, the
    // arrow back up is hidden until the strip has moved.
    void stripReady() {
        auto p = panel();
        if (!p) return;
        auto& cursor = m_m.kit().cursor();
        cursor.enable(p->child("clearBut"));
        if (auto up = p->child("arrowClip1")) up->setVisible(false);
        for (const char* a : {"arrowClip1", "arrowClip2"}) cursor.enable(p->child(a));
        for (int k = 1; k <= kPerSet; ++k) cursor.enable(mc("panneldecoMc.decoslideMc.decoMc" + std::to_string(k)));
    }

    // The category whose set the panel shows is drawn open (its frame 2), the others closed.
    void markOpen(int open) {
        for (int s = 1; s <= kSets; ++s)
            if (auto cat = mc("clickObj" + std::to_string(s))) cat->gotoAndStop(s == open ? 2 : 1);
    }

    void buttontrue() {
        auto p = panel();
        if (!p) return;
        m_m.kit().cursor().enable(p->child("clearBut"));
        for (int k = 1; k <= kPerSet; ++k) m_m.kit().cursor().enable(p->child("decoMc" + std::to_string(k)));
    }

    // The decoration number k of a press on one of the panel's decorations, or 0.
    int decoration(const ClipPtr& t) const {
        for (int k = 1; k <= kPerSet; ++k) {
            const std::string n = "decoMc" + std::to_string(k);
            if (t == mc("panneldecoMc." + n) || t == mc("panneldecoMc.decoslideMc." + n)) return k;
        }
        return 0;
    }

    void downFunc1(const PointerEvent& e) {
        const ClipPtr& t = e.target;
        if (!Recipe3::isButton(t)) return;
        if (int k = decoration(t)) {
            m_m.play("rollsound");
            m_m.pickTool(kPerSet * (panelSet() - 1) + k + 1);
            return;
        }
        for (int s = 1; s <= kSets; ++s) {
            if (t != mc("clickObj" + std::to_string(s))) continue;
            m_m.play("rollsound");
            m_m.play("effectsound");
            if (auto p = panel()) p->gotoAndStop(s);
            m_m.flyIn(panel(), 6);
            markOpen(s);
            return;
        }
        auto p = panel();
        if (p && panelSet() == 1 && (t == p->child("arrowClip1") || t == p->child("arrowClip2"))) {
            m_m.play("rollsound");
            const bool up = t == p->child("arrowClip1");
            if (auto strip = p->child("decoslideMc"))
                m_m.tweenTo(strip, {{TweenProp::Y, up ? 83.0 : -235.0}}, 1, Easing::QuintOut);
            if (auto a = p->child("arrowClip1")) a->setVisible(!up);
            if (auto a = p->child("arrowClip2")) a->setVisible(up);
        } else if (p && t == p->child("clearBut")) {
            m_m.play("rollsound");
            if (auto place = mc("bgMc.mainCake.decoClip" + std::to_string(panelSet()))) place->gotoAndStop("end");
        } else if (t == mc("finishBut")) {
            leave(1);
        } else if (t == mc("menuBut1")) {
            leave(0);
        }
    }

    void leave(int done) {
        m_m.play("rollsound");
        m_m.stageOff(PointerEventType::Down, "downFunc1");
        m_m.stageOff(PointerEventType::Up, "upFunc1");
        m_m.selectNo3 = done;
        m_m.playCover();
    }

    void upFunc1(const PointerEvent&) {
        const int tool = m_m.toolFrame();
        if (tool < 2 || tool > 1 + kSets * kPerSet) return;
        const int set = (tool - 2) / kPerSet + 1;
        const int k = (tool - 2) % kPerSet + 1;
        const bool onCake = m_m.toolOver(mc("bgMc.mainCake.hitMc"));
        m_m.dropTool();
        if (!onCake) return;
        m_m.play("dressupsound");
        auto place = mc("bgMc.mainCake.decoClip" + std::to_string(set));
        if (!place) return;
        place->gotoAndStop(k);
        if (auto anim = place->child("anim")) anim->gotoAndPlay(2);
        if (set <= 3) m_m.fadeIn(place, 0.7, Easing::QuintOut);
        else m_m.flashIn(place, 0.7, Easing::QuintOut);
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeR3Decorating(Recipe3& m) { return std::make_unique<Decorating>(m); }

} // namespace dulcora
