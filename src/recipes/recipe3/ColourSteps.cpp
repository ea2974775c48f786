// Steps 6/11 and 7/11 of recipe 3, twins told once: seven colours poured one by one into seven
// bowls of batter (6/11), then the seven coloured batters into seven pans (7/11). Each turn:
// take thing N, drop it on the target, whose frame N holds its own pour animation; the pour's
// end calls the odd turn operation (the target flies out), 1000 ms later the even one (the next,
// empty target flies in and thing N + 1 is offered); the seventh pour calls the cheer. Kept
// here rather than on the kit's bowl step, as no other recipe has it: each thing goes into a
// target of its own that flies out and in between turns, not one vessel playing on.
#include "recipes/recipe3/CookFrame.hpp"

namespace dulcora {

namespace {

struct Twin {
    const char* label;
    const char* analytics;
    const char* thing; // paintMc / colorCake
    int toolBase;      // tool frame of thing N is toolBase + N
    int carryHint;
    const char* target; // bowlMc / panMc
    int cookFrame, cookFrom, cheerFrame;
    const char* controller;
    const char* startOp;
    const char* down;
    const char* up;
    const char* turnOp; // stepfive / stepsix
    int bubbleFrame;
    int leaveTowards;
    const char* nextLabel;
    bool emptiedIgnoresPointer; // step 6/11: the poured colour stops taking the pointer
};

constexpr Twin kColours = {
    "level6",  "Recipe 3 - 6/11", "paintMc",   46,        9,          "bowlMc", 4, 6,        5,
    "ctrlMc5", "startFunc05",     "downFunc5", "upFunc5", "stepfive", 5,        4, "level7", true};
constexpr Twin kPans = {"level7",  "Recipe 3 - 7/11", "colorCake", 53,        10,        "panMc", 1, 4,        2,
                        "ctrlMc6", "startFunc06",     "downFunc6", "upFunc6", "stepsix", 1,       6, "level8", false};

class ColourTurns : public StepPart {
public:
    ColourTurns(Recipe3& m, const Twin& t) : StepPart(m, t.label), m_t(t) {
        m_keyDown = t.down;
        m_keyUp = t.up;
        m_m.addOp(t.startOp, [this](Clip&) {
            if (m_m.currentLabel() != m_label) return;
            auto target = mc(m_t.target);
            if (target) target->gotoAndStop(1);
            m_m.flyIn(target, 6);
            m_m.offer(mc(thing(1)));
            m_m.play("clap1sound");
        });
        const std::string base = t.turnOp;
        for (int n = 1; n <= 6; ++n) {
            op(base + std::to_string(2 * n - 1), [this] {
                m_m.play("effectsound");
                m_m.flyOut(mc(m_t.target), m_t.leaveTowards, 0.6);
                const int turn = mc(m_t.target) ? mc(m_t.target)->currentFrame() : 0;
                m_later.after(1000, [this, turn] { m_m.call(std::string(m_t.turnOp) + std::to_string(2 * turn)); });
            });
            op(base + std::to_string(2 * n), [this, n] {
                auto target = mc(m_t.target);
                m_m.flyIn(target, 6, 0.6);
                if (target) target->gotoAndStop(n + 1);
                m_m.play("clap1sound");
                m_m.offer(mc(thing(n + 1)));
            });
        }
        op(base + "13", [this] {
            cheer(m_t.cheerFrame, m_t.bubbleFrame, Easing::ElasticOut,
                  [this] { m_m.call(std::string(m_t.turnOp) + "14"); });
        });
        op(base + "14", [this] { cheerEnd(true, Easing::QuintOut, m_t.cookFrame, m_t.controller, 30); });
        op(base + "15", [this] { toNext(m_t.nextLabel); });
        if (t.emptiedIgnoresPointer) {
            // A pour's marking frame: the colour just poured shows its emptied bottle.
            op("colourEmptied", [this] {
                auto target = mc(m_t.target);
                if (!target) return;
                if (auto c = mc(thing(target->currentFrame()))) c->gotoAndStop(5);
            });
        }
        pressRows();
        dropRows();
    }

private:
    [[nodiscard]] std::string thing(int n) const { return m_t.thing + std::to_string(n); }

    void enter() override {
        std::vector<std::string> things;
        for (int n = 1; n <= 7; ++n) things.push_back(thing(n));
        enterFrame(m_t.analytics, m_t.cookFrame, m_t.cookFrom, things, m_t.target, m_t.controller);
    }

    void pressRows() {
        for (int n = 1; n <= 7; ++n) takeRow(thing(n), m_t.toolBase + n, m_t.carryHint);
        hubRow();
    }

    void dropRows() {
        m_drops.add({m_t.toolBase + 1,
                     m_t.toolBase + 7,
                     {m_t.target},
                     [this](const ClipPtr& target) {
                         auto held = mc(thing(m_m.toolFrame() - m_t.toolBase));
                         m_m.play("rollsound1");
                         if (auto pour = target->child("colorAnim")) pour->gotoAndPlay(2);
                         m_m.dropTool();
                         m_m.hint(1);
                         // The poured batter keeps its taken look in step 7/11, so it cannot be
                         // taken again.
                         if (held && m_t.emptiedIgnoresPointer) held->setMouseEnabled(false);
                     },
                     [this] { missed(mc(thing(m_m.toolFrame() - m_t.toolBase))); }});
    }

    const Twin& m_t;
};

class ColourSteps : public ScreenPart {
public:
    explicit ColourSteps(Recipe3& m) : m_colours(m, kColours), m_pans(m, kPans) {}
    void attach(Clip& main) override {
        m_colours.attach(main);
        m_pans.attach(main);
    }

private:
    ColourTurns m_colours, m_pans;
};

} // namespace

std::unique_ptr<ScreenPart> makeR3ColourSteps(Recipe3& m) { return std::make_unique<ColourSteps>(m); }

} // namespace dulcora
