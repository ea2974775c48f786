// Steps 2/11 to 5/11 of recipe 3: four ingredients into the blender jug and the blender on and
// off (2/11); three eggs and three foods into the mixing bowl (3/11); three more ingredients
// into the same bowl, now on a stand mixer switched on and off (4/11, which shows the bowl where
// step 3/11 left it and plays on); one spoonful from the batter bowl into a second bowl (5/11). The
// vessels' own frame actions call the operations below at the end of each stretch.
//
// The ingredients of the jug, the mixer and step 3/11's foods run on the kit's bowl step, a drop
// chosen by the frame the vessel waits on. Kept here, as no other recipe has them: the vessel's
// switch on the hint pointer (written once for the blender and the mixer), the egg box that
// gives three eggs one press at a time, and the spoon that the first bowl fills by itself and
// that stays in the hand until it is over the second bowl.
#include "recipe_kit/BowlStep.hpp"
#include "recipes/recipe3/CookFrame.hpp"
#include "recipes/recipe3/Frames.hpp"

namespace dulcora {

namespace {

std::string item(int i) { return "itemMc" + std::to_string(i); }
std::string foodN(int i) { return "foodMc" + std::to_string(i); }

// --- what the vessels of steps 2/11 to 4/11 share -------------------------------------------

// An ingredient offered on frame 4 and taken on 3, offered again after a miss; landing, it
// plays the vessel on from the frame that waits for it.
BowlStep::Ingredient offered(const std::string& name, int tool, int waiting) {
    BowlStep::Ingredient i;
    i.name = name;
    i.tool = tool;
    i.readyFrame = 4;
    i.heldIngredient = 3;
    i.waiting = waiting;
    i.dropVessel = waiting + 1;
    i.missIngredient = 4;
    return i;
}

// When a landing clears the hint pointer: always (step 3/11's foods), or only when it starts
// a stretch (the blender and the mixer, whose last ingredient points at the switch instead).
enum class HintCleared { OnEveryLanding, WhenAStretchStarts };

// Recipe 3's way with a vessel's ingredients: the drop follows the frame the vessel waits on,
// the operations act only on their step's label, an ingredient is offered with a clap and
// stops taking the pointer once it landed; the hint pointer carries towards the vessel.
BowlStep::Rules vesselRules(Recipe3& m, int carryHint, HintCleared cleared) {
    BowlStep::Rules r;
    r.dropBy = BowlStep::DropBy::VesselFrame;
    r.operationsGuarded = true;
    r.ready = [&m](const ClipPtr& c) {
        m.play("clap1sound");
        m.offer(c);
    };
    const bool always = cleared == HintCleared::OnEveryLanding;
    r.retire = [&m, always](const ClipPtr& c) {
        c->setMouseEnabled(false);
        if (always) m.hint(1);
    };
    r.took = [&m, carryHint](const BowlStep::Ingredient&) { m.hint(carryHint); };
    if (!always) r.stretchStarted = [&m] { m.hint(1); };
    r.missed = [&m] { m.hint(1); };
    return r;
}

// --- steps 2/11 and 4/11 -------------------------------------------------------------------

// The blender jug of step 2/11 and the stand mixer of step 4/11: ingredients one after another
// into the vessel (the kit's bowl step, each drop chosen by the frame the vessel waits on; the
// last one fills it at once), then its switch on and, once mixed, off.
struct Mixing {
    const char* label;
    const char* analytics;
    const char* down;
    const char* up;
    const char* music;  // started at entry, or null
    int cookFrame;      // the cook's pose at entry (0: as the art starts it)
    const char* vessel; // mainItem1 / mainItem3
    int startFrame;     // shown at entry (0: left as it is)
    const char* controller;
    const char* startOp;
    int toolBase; // tool frame of itemMc i is toolBase + i
    int carryHint;
    // The vessel's frame waiting for each ingredient, and the operation its stretch ends with
    // (readying the next one); the last drop fills the vessel (`full`) and calls `armOp`.
    std::vector<int> waiting;
    std::vector<const char*> stretchOps;
    int full, mixed; // waiting to be switched on; mixed, waiting to be switched off
    int switchHint;
    const char* armOp;   // the vessel full: the switch
    const char* mixedOp; // mixing done: the mixer loop and the switch again
    const char* cheerOp;
    int bubbleFrame;
    Easing bubbleEase;
    const char* endOp;
    bool endStopsMixer;
    const char* nextLabel;
};

const Mixing kBlender = {
    "level2",
    "Recipe 3 - 2/11",
    "downFunc2",
    "upFunc2",
    "bg1soundChannel",
    0,
    "mainItem1",
    0,
    "ctrlMc1",
    "startFunc02",
    31,
    2,
    {r3frame::kJugEmpty, r3frame::kJugAfterFirst, r3frame::kJugAfterSecond, r3frame::kJugAfterThird},
    {"stepone1", "stepone2", "stepone3"},
    r3frame::kJugFull,
    r3frame::kJugMixed,
    27,
    "stepone7",
    "stepone8",
    "stepone4",
    1,
    Easing::QuintOut,
    "stepone6",
    true,
    "level3"};

// The bowl carries on from where step 3/11 left it; its frame action there is step 3/11's
// and stays silent on this label.
const Mixing kMixer = {"level4",
                       "Recipe 3 - 4/11",
                       "downFunc4",
                       "upFunc4",
                       nullptr,
                       1,
                       "mainItem3",
                       r3frame::kMixerStart,
                       "ctrlMc3",
                       "startFunc04",
                       41,
                       8,
                       {r3frame::kMixerStart, r3frame::kMixerAfterFirst, r3frame::kMixerAfterSecond},
                       {"stepfour1", "stepfour2"},
                       r3frame::kMixerFull,
                       r3frame::kMixerMixed,
                       28,
                       "stepfour6",
                       "stepfour7",
                       "stepfour3",
                       7,
                       Easing::ElasticOut,
                       "stepfour5",
                       false,
                       "level5"};

class MixingStep : public StepPart {
public:
    MixingStep(Recipe3& m, const Mixing& t)
        : StepPart(m, t.label), m_t(t), m_bowl(m, m.kit().cursor(), m_later, t.label, table(),
                                               vesselRules(m, t.carryHint, HintCleared::WhenAStretchStarts)) {
        m_keyDown = t.down;
        m_keyUp = t.up;
        op(t.armOp, [this] { armSwitch(); });
        op(t.mixedOp, [this] {
            if (auto loop = mc("mixsudCtrl")) loop->gotoAndPlay(2);
            armSwitch();
        });
        op(t.cheerOp, [this] {
            if (auto last = mc(item(count()))) last->gotoAndStop(2);
            const Easing ease = m_t.bubbleEase;
            cheer(2, m_t.bubbleFrame, ease, [this, ease] { cheerEnd(false, ease, 1, m_t.controller, 20); });
        });
        op(t.endOp, [this] {
            if (m_t.endStopsMixer) m_m.kit().bank().stop("mixersoundChannel");
            toNext(m_t.nextLabel);
        });
        m_bowl.addRows(m_press, m_drops);
        m_press.add("arrowMc1.hitMc1", [this](Clip&) { flipSwitch(); });
        hubRow();
    }

private:
    [[nodiscard]] int count() const { return static_cast<int>(m_t.waiting.size()); }

    [[nodiscard]] BowlStep::Table table() const {
        BowlStep::Table t;
        t.vessel = m_t.vessel;
        for (int i = 1; i <= count(); ++i) {
            BowlStep::Ingredient ing = offered(item(i), m_t.toolBase + i, m_t.waiting[static_cast<std::size_t>(i - 1)]);
            if (i == count()) {
                ing.dropVessel = m_t.full;
                ing.dropStops = true;
                ing.dropCalls = m_t.armOp;
            }
            t.ingredients.push_back(ing);
        }
        t.callbacks.push_back({m_t.startOp, {}, item(1), {}});
        for (int i = 1; i < count(); ++i)
            t.callbacks.push_back({m_t.stretchOps[static_cast<std::size_t>(i - 1)], {{item(i), 2}}, item(i + 1), {}});
        return t;
    }

    void enter() override {
        if (m_t.music) m_m.play(m_t.music);
        std::vector<std::string> things;
        for (int i = 1; i <= count(); ++i) things.push_back(item(i));
        enterFrame(m_t.analytics, m_t.cookFrame, 4, things, m_t.vessel, m_t.controller);
        if (m_t.startFrame)
            if (auto v = mc(m_t.vessel)) v->gotoAndStop(m_t.startFrame);
    }

    void armSwitch() {
        m_m.hint(m_t.switchHint);
        if (auto hit = mc("arrowMc1.hitMc1")) hit->setButtonMode(true);
    }

    // The switch on the full vessel starts the mixing; on the mixed one it stops the noise at
    // once and lets the vessel play out. At any other time it only clicks.
    void flipSwitch() {
        if (m_m.hintFrame() == 1) return;
        m_m.play("rollsound1");
        auto vessel = mc(m_t.vessel);
        auto sw = mc(std::string(m_t.vessel) + ".blender.mc.onMc1");
        if (!vessel || m_m.hintFrame() != m_t.switchHint) return;
        if (vessel->currentFrame() == m_t.full) {
            vessel->gotoAndPlay(m_t.full + 1);
            if (sw) sw->gotoAndStop(2);
            m_m.hint(1);
        } else if (vessel->currentFrame() == m_t.mixed) {
            if (sw) sw->gotoAndStop(1);
            if (auto loop = mc("mixsudCtrl")) loop->gotoAndStop(1);
            m_m.kit().bank().stop("mixersoundChannel");
            vessel->gotoAndPlay(m_t.mixed + 1);
            m_m.hint(1);
        }
    }

    const Mixing& m_t;
    BowlStep m_bowl;
};

// --- step 3/11 --------------------------------------------------------------------------

class Eggs : public StepPart {
public:
    explicit Eggs(Recipe3& m)
        : StepPart(m, "level3"),
          m_foods(m, m.kit().cursor(), m_later, "level3", foods(), vesselRules(m, 8, HintCleared::OnEveryLanding)) {
        m_keyDown = "downFunc3";
        m_keyUp = "upFunc3";
        m_m.addOp("startFunc03", [this](Clip&) {
            if (m_m.currentLabel() != m_label) return;
            m_m.hint(7);
            if (auto box = mc("foodMc1")) box->setMouseEnabled(true);
        });
        op("steptwo1", [this] {
            if (auto box = mc("foodMc1")) box->setMouseEnabled(true);
            m_m.hint(7);
        });
        op("steptwo5", [this] {
            if (auto last = mc("foodMc4")) last->gotoAndStop(2);
            cheer(5, 4, Easing::QuintOut, [this] { cheerEnd(true, Easing::QuintOut, 4, "ctrlMc2", 20); });
        });
        op("steptwo7", [this] { toNext("level4"); });
        pressRows();
        dropRows();
    }

private:
    // The three foods after the eggs, each readied at the end of the stretch before.
    static BowlStep::Table foods() {
        BowlStep::Table t{"mainItem2", {}, {}};
        for (int i = 2; i <= 4; ++i) t.ingredients.push_back(offered(foodN(i), 37 + i, r3frame::kBowlFoods[i - 2]));
        t.callbacks = {{"steptwo2", {}, foodN(2), {}},
                       {"steptwo3", {{foodN(2), 2}}, foodN(3), {}},
                       {"steptwo4", {{foodN(3), 2}}, foodN(4), {}}};
        return t;
    }

    void enter() override {
        enterFrame("Recipe 3 - 3/11", 4, 6, {foodN(1), foodN(2), foodN(3), foodN(4)}, "mainItem2", "ctrlMc2");
    }

    void pressRows() {
        // The egg box gives one egg per press while it has any.
        m_press.add("foodMc1", [this](Clip& box) {
            m_m.play("rollsound1");
            const int f = box.currentFrame();
            if (f < 1 || f > 3) return;
            m_m.pickTool(35 + f);
            m_m.hint(8);
            box.gotoAndStop(f + 1);
        });
        hubRow();
    }

    void dropRows() {
        // An egg cracks into the bowl; a missed one goes back into the box.
        m_drops.add({36,
                     38,
                     {"mainItem2"},
                     [this](const ClipPtr& bowl) {
                         const int tool = m_m.toolFrame();
                         m_m.play("rollsound1");
                         bowl->gotoAndPlay(tool == 36   ? r3frame::kBowlFirstEgg
                                           : tool == 37 ? r3frame::kBowlSecondEgg
                                                        : r3frame::kBowlThirdEgg);
                         m_m.dropTool();
                         m_m.hint(1);
                         if (auto box = mc("foodMc1")) box->setMouseEnabled(false);
                     },
                     [this] {
                         m_m.dropTool();
                         m_m.hint(7);
                         if (auto box = mc("foodMc1")) box->gotoAndStop(box->currentFrame() - 1);
                     }});
        m_foods.addRows(m_press, m_drops);
    }

    BowlStep m_foods;
};

// --- step 5/11 --------------------------------------------------------------------------

class Spoon : public StepPart {
public:
    // The spoon goes through two tools: 45 is dropped on the first bowl, stepseven1 changes it to
    // 46, and that one is dropped on the second.
    explicit Spoon(Recipe3& m) : StepPart(m, "level5") {
        m_keyDown = "downFunc7";
        m_keyUp = "upFunc7";
        m_m.addOp("startFunc07", [this](Clip&) {
            if (m_m.currentLabel() != m_label) return;
            m_m.play("clap1sound");
            auto spoon = mc("spoonMc");
            m_m.offer(spoon);
            m_m.kit().cursor().enable(spoon);
        });
        // Puts tool 46 straight into the hand without a press, so the player goes on from the
        // first bowl to the second with the same spoon.
        op("stepseven1", [this] {
            m_m.pickTool(46);
            m_m.hint(10);
        });
        op("stepseven2", [this] {
            if (auto spoon = mc("spoonMc")) {
                spoon->gotoAndStop(2);
                spoon->setMouseEnabled(false);
            }
            cheer(2, 2, Easing::ElasticOut, [this] { cheerEnd(false, Easing::ElasticOut, 1, "ctrlMc4", 20); });
        });
        op("stepseven4", [this] { toNext("level6"); });
        pressRows();
        dropRows();
    }

private:
    void enter() override {
        for (const char* n : {"spoonMc", "bowlMc1", "bowlMc2"})
            if (auto c = mc(n)) c->setVisible(false);
        // The spoon takes no presses until startFunc07 offers it, so it cannot be picked up before
        // the step is ready.
        if (auto spoon = mc("spoonMc")) spoon->setMouseEnabled(false);
        enterFrame("Recipe 3 - 5/11", 1, 4, {}, "", "ctrlMc4");
    }

    void pressRows() {
        takeRow("spoonMc", 45, 11);
        hubRow();
    }

    void dropRows() {
        // Both drops do the same: the bowl plays from 2 and the hand is emptied. What follows is
        // left to the operations, stepseven1 and then stepseven2.
        auto into = [this](const ClipPtr& bowl) {
            m_m.play("rollsound1");
            bowl->gotoAndPlay(2);
            m_m.dropTool();
            m_m.hint(1);
        };
        // Missing with tool 45 goes through missed(), like the ingredients of the other steps.
        // Tool 46 has no such handler, and its row keeps it in hand instead.
        m_drops.add({45, 45, {"bowlMc1"}, into, [this] { missed(mc("spoonMc")); }});
        // The full spoon stays in hand until it is over the second bowl.
        m_drops.add({46, 46, {"bowlMc2"}, into, {}, true});
    }
};

class BowlSteps : public ScreenPart {
public:
    explicit BowlSteps(Recipe3& m) {
        m_parts.push_back(std::make_unique<MixingStep>(m, kBlender));
        m_parts.push_back(std::make_unique<Eggs>(m));
        m_parts.push_back(std::make_unique<MixingStep>(m, kMixer));
        m_parts.push_back(std::make_unique<Spoon>(m));
    }
    void attach(Clip& main) override {
        for (auto& p : m_parts) p->attach(main);
    }

private:
    // Owns the steps. Their operations hold pointers to them, and keeping each step behind a
    // unique_ptr means its address stays the same when the vector grows.
    std::vector<std::unique_ptr<ScreenPart>> m_parts;
};

} // namespace

std::unique_ptr<ScreenPart> makeR3BowlSteps(Recipe3& m) { return std::make_unique<BowlSteps>(m); }

} // namespace dulcora
