// Step 9/11 of recipe 3: the seven layers stacked on the cake stand, each creamed by moving the
// cream tool over it. A layer goes onto its own place; the cream source then gives the cream
// tool without a press, and every pointer move over a placed layer advances that layer's cream
// by one frame until its clip ends (`step_one2`), which offers the next layer. The layers wait
// beside the stand two at a time. No reveal controller: the entry brings the things in, and
// `ctrlMc10` only clears the screen at the end.
// Kept here, as no other recipe has it: a cream source that hands over its tool without a
// press, and creaming by moves over whichever placed layer lies under the tool (recipe 2
// spreads one fixed area with the kit's rub).
#include "recipes/recipe3/CookFrame.hpp"

namespace dulcora {

namespace {

std::string layer(int n) { return "cake_" + std::to_string(n); }
std::string place(int n) { return "mainCakeMc.creamClip" + std::to_string(n); }
std::string cream(int n) { return "mainCakeMc.cream" + std::to_string(n); }

class Stacking : public StepPart {
public:
    explicit Stacking(Recipe3& m) : StepPart(m, "level9") {
        m_keyDown = "downFunc10";
        m_keyUp = "upFunc10";
        m_keyMove = "moveFunc10";
        op("step_one1", [this] {
            m_m.pickTool(84);
            m_m.flyIn(mc("instMc"), 6, 0.6);
        });
        op("step_one2", [this] { creamed(); });
        op("step_one3", [this] { cheerEnd(true, Easing::QuintOut, 1, "ctrlMc10", 2); });
        op("step_one4", [this] { toNext("level10"); });
        pressRows();
        dropRows();
    }

private:
    bool hasMove() const override { return true; }

    void enter() override {
        m_m.host().analytics("Recipe 3 - 9/11");
        auto cook = mc("modelClip1");
        if (cook) cook->gotoAndStop(1);
        m_m.flyIn(cook, 4);
        thought().hide();
        m_m.creamCount = 1;
        if (auto inst = mc("instMc")) inst->setVisible(false);
        for (int n = 1; n <= 7; ++n) {
            for (const auto& p : {place(n), cream(n)})
                if (auto c = mc(p)) c->setVisible(false);
            m_m.prepareTakeable(mc(layer(n)));
        }
        startFunc10();
        m_m.kit().cursor().enable(mc("menuBut"));
        registerHandlers();
    }

    void startFunc10() {
        m_m.play("effectsound");
        if (auto first = mc(layer(1))) first->setMouseEnabled(true);
        m_m.flyIn(mc(layer(1)), 4, 0.6);
        m_m.flyIn(mc(layer(2)), 4, 0.6);
        m_m.flyIn(mc("tableMc"), 6, 0.6);
        m_m.flyIn(mc("cakeFlour"), 6, 0.6);
        if (auto first = mc(layer(1))) first->gotoAndStop(3);
        m_m.play("clap1sound");
    }

    void pressRows() {
        for (int n = 1; n <= 7; ++n) {
            m_press.add(layer(n), [this, n](Clip& c) {
                if (c.currentFrame() != 3) return;
                m_m.play("rollsound1");
                m_m.pickTool(74 + n);
                c.gotoAndStop(2);
                if (auto p = mc(place(n))) {
                    p->setVisible(true);
                    p->gotoAndStop(2);
                }
            });
        }
        m_press.add("arrowMc1.hitMc1", [this](Clip&) {
            if (m_m.hintFrame() != 23) return;
            m_m.play("rollsound1");
            if (auto src = mc("cakeFlour")) src->gotoAndPlay(2);
            m_m.hint(1);
        });
        hubRow();
    }

    // Layer N counts only on its own place on the stack.
    void dropRows() {
        for (int n = 1; n <= 7; ++n) {
            m_drops.add({74 + n,
                         74 + n,
                         {place(n)},
                         [this, n](const ClipPtr& p) {
                             m_m.play("rollsound1");
                             p->gotoAndStop(1);
                             if (auto c = mc(cream(n))) c->setVisible(true);
                             if (auto held = mc(layer(n))) held->setMouseEnabled(false);
                             m_m.dropTool();
                             m_m.hint(23);
                             if (auto hit = mc("arrowMc1.hitMc1")) hit->setButtonMode(true);
                         },
                         [this, n] {
                             m_m.dropTool();
                             if (auto held = mc(layer(n))) held->gotoAndStop(3);
                             if (auto p = mc(place(n))) p->setVisible(false);
                         }});
        }
    }

    void move(const PointerEvent&) override {
        if (m_m.toolFrame() != 84) return;
        for (int n = 1; n <= 7; ++n) {
            auto p = mc(place(n));
            if (!p || !p->visible() || !m_m.toolOver(p)) continue;
            if (auto c = mc(cream(n)); c && c->currentFrame() < c->totalFrames()) c->nextFrame();
        }
    }

    void creamed() {
        m_m.creamCount += 1;
        m_m.dropTool();
        if (auto src = mc("cakeFlour")) src->gotoAndStop(1);
        m_m.flyOut(mc("instMc"), 6, 0.6);
        const int c = m_m.creamCount;
        if (c == 8) {
            cheer(2, 7, Easing::ElasticOut, [this] { m_m.call("step_one3"); });
            return;
        }
        if (auto next = mc(layer(c))) {
            next->setMouseEnabled(true);
            next->gotoAndStop(3);
        }
        m_m.play("clap1sound");
        if (c == 3 || c == 5 || c == 7) {
            m_m.flyIn(mc(layer(c)), 4, 0.6);
            if (c < 7) m_m.flyIn(mc(layer(c + 1)), 4, 0.6);
            m_m.flyOut(mc(layer(c - 2)), 4, 0.6);
            m_m.flyOut(mc(layer(c - 1)), 4, 0.6);
        }
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeR3Stacking(Recipe3& m) { return std::make_unique<Stacking>(m); }

} // namespace dulcora
