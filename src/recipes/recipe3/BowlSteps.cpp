// Steps 2/11 to 5/11 of recipe 3: four ingredients into the blender jug and the blender on and
// off (2/11); three eggs and three foods into the mixing bowl (3/11); three more ingredients
// into the same bowl, now on a stand mixer switched on and off (4/11, which shows the bowl where
// step 3/11 left it and plays on); one spoonful from the batter bowl into a second bowl (5/11). The
// vessels' own frame actions call the operations below at the end of each stretch.
#include "recipes/recipe3/CookFrame.hpp"
#include "recipes/recipe3/Frames.hpp"

namespace dulcora {

namespace {

std::string item(int i) { return "itemMc" + std::to_string(i); }
std::string foodN(int i) { return "foodMc" + std::to_string(i); }

// --- step 2/11 --------------------------------------------------------------------------

class Blender : public StepPart {
public:
    explicit Blender(Recipe3& m) : StepPart(m, "level2") {
        m_keyDown = "downFunc2";
        m_keyUp = "upFunc2";
        m_m.addOp("startFunc02", [this](Clip&) {
            if (m_m.currentLabel() != m_label) return;
            m_m.play("clap1sound");
            m_m.offer(mc("itemMc1"));
        });
        op("stepone1", [this] { next("itemMc1", "itemMc2"); });
        op("stepone2", [this] { next("itemMc2", "itemMc3"); });
        op("stepone3", [this] { next("itemMc3", "itemMc4"); });
        op("stepone7", [this] { armSwitch(); });
        op("stepone8", [this] {
            if (auto loop = mc("mixsudCtrl")) loop->gotoAndPlay(2);
            armSwitch();
        });
        op("stepone4", [this] {
            if (auto last = mc("itemMc4")) last->gotoAndStop(2);
            cheer(2, 1, Easing::QuintOut, [this] { cheerEnd(false, Easing::QuintOut, 1, "ctrlMc1", 20); });
        });
        op("stepone6", [this] {
            m_m.kit().bank().stop("mixersoundChannel");
            toNext("level3");
        });
        pressRows();
        dropRows();
    }

private:
    void armSwitch() {
        m_m.hint(27);
        if (auto hit = mc("arrowMc1.hitMc1")) hit->setButtonMode(true);
    }

    void enter() override {
        m_m.play("bg1soundChannel");
        enterFrame("Recipe 3 - 2/11", 0, 4, {item(1), item(2), item(3), item(4)}, "mainItem1", "ctrlMc1");
    }

    void pressRows() {
        for (int i = 1; i <= 4; ++i) takeRow(item(i), 31 + i, 2);
        m_press.add("arrowMc1.hitMc1", [this](Clip&) {
            if (m_m.hintFrame() == 1) return;
            m_m.play("rollsound1");
            auto jug = mc("mainItem1");
            auto sw = mc("mainItem1.blender.mc.onMc1");
            if (jug && jug->currentFrame() == r3frame::kJugFull && m_m.hintFrame() == 27) {
                jug->gotoAndPlay(r3frame::kJugFull + 1);
                if (sw) sw->gotoAndStop(2);
                m_m.hint(1);
            } else if (jug && jug->currentFrame() == r3frame::kJugMixed && m_m.hintFrame() == 27) {
                if (sw) sw->gotoAndStop(1);
                if (auto loop = mc("mixsudCtrl")) loop->gotoAndStop(1);
                m_m.kit().bank().stop("mixersoundChannel");
                jug->gotoAndPlay(r3frame::kJugPouring);
                m_m.hint(1);
            }
        });
        hubRow();
    }

    void dropRows() {
        m_drops.add({32,
                     35,
                     {"mainItem1"},
                     [this](const ClipPtr& jug) {
                         auto thing = mc(item(m_m.toolFrame() - 31));
                         m_m.play("rollsound1");
                         switch (jug->currentFrame()) {
                         case r3frame::kJugEmpty:
                             jug->gotoAndPlay(r3frame::kJugEmpty + 1);
                             m_m.hint(1);
                             break;
                         case r3frame::kJugAfterFirst:
                             jug->gotoAndPlay(r3frame::kJugAfterFirst + 1);
                             m_m.hint(1);
                             break;
                         case r3frame::kJugAfterSecond:
                             jug->gotoAndPlay(r3frame::kJugAfterSecond + 1);
                             m_m.hint(1);
                             break;
                         case r3frame::kJugAfterThird:
                             jug->gotoAndStop(r3frame::kJugFull);
                             m_m.call("stepone7");
                             break;
                         default: break;
                         }
                         m_m.dropTool();
                         if (thing) thing->setMouseEnabled(false);
                     },
                     [this] { missed(mc(item(m_m.toolFrame() - 31))); }});
    }
};

// --- step 3/11 --------------------------------------------------------------------------

class Eggs : public StepPart {
public:
    explicit Eggs(Recipe3& m) : StepPart(m, "level3") {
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
        op("steptwo2", [this] {
            m_m.play("clap1sound");
            m_m.offer(mc("foodMc2"));
        });
        op("steptwo3", [this] { next("foodMc2", "foodMc3"); });
        op("steptwo4", [this] { next("foodMc3", "foodMc4"); });
        op("steptwo5", [this] {
            if (auto last = mc("foodMc4")) last->gotoAndStop(2);
            cheer(5, 4, Easing::QuintOut, [this] { cheerEnd(true, Easing::QuintOut, 4, "ctrlMc2", 20); });
        });
        op("steptwo7", [this] { toNext("level4"); });
        pressRows();
        dropRows();
    }

private:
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
        for (int i = 2; i <= 4; ++i) takeRow(foodN(i), 37 + i, 8);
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
        m_drops.add({39,
                     41,
                     {"mainItem2"},
                     [this](const ClipPtr& bowl) {
                         auto thing = mc(foodN(m_m.toolFrame() - 37));
                         m_m.play("rollsound1");
                         const int f = bowl->currentFrame();
                         for (int waiting : r3frame::kBowlFoods)
                             if (f == waiting) bowl->gotoAndPlay(f + 1);
                         m_m.dropTool();
                         m_m.hint(1);
                         if (thing) thing->setMouseEnabled(false);
                     },
                     [this] { missed(mc(foodN(m_m.toolFrame() - 37))); }});
    }
};

// --- step 4/11 --------------------------------------------------------------------------

class Mixer : public StepPart {
public:
    explicit Mixer(Recipe3& m) : StepPart(m, "level4") {
        m_keyDown = "downFunc4";
        m_keyUp = "upFunc4";
        m_m.addOp("startFunc04", [this](Clip&) {
            if (m_m.currentLabel() != m_label) return;
            m_m.play("clap1sound");
            m_m.offer(mc("itemMc1"));
        });
        op("stepfour1", [this] { next("itemMc1", "itemMc2"); });
        op("stepfour2", [this] { next("itemMc2", "itemMc3"); });
        op("stepfour6", [this] { armSwitch(); });
        op("stepfour7", [this] {
            if (auto loop = mc("mixsudCtrl")) loop->gotoAndPlay(2);
            armSwitch();
        });
        op("stepfour3", [this] {
            if (auto last = mc("itemMc3")) last->gotoAndStop(2);
            cheer(2, 7, Easing::ElasticOut, [this] { cheerEnd(false, Easing::ElasticOut, 1, "ctrlMc3", 20); });
        });
        op("stepfour5", [this] { toNext("level5"); });
        pressRows();
        dropRows();
    }

private:
    void armSwitch() {
        m_m.hint(28);
        if (auto hit = mc("arrowMc1.hitMc1")) hit->setButtonMode(true);
    }

    void enter() override {
        enterFrame("Recipe 3 - 4/11", 1, 4, {item(1), item(2), item(3)}, "mainItem3", "ctrlMc3");
        // The bowl carries on from where step 3/11 left it; its frame action there is step
        // 3/11's and stays silent on this label.
        if (auto bowl = mc("mainItem3")) bowl->gotoAndStop(r3frame::kMixerStart);
    }

    void pressRows() {
        for (int i = 1; i <= 3; ++i) takeRow(item(i), 41 + i, 8);
        m_press.add("arrowMc1.hitMc1", [this](Clip&) {
            if (m_m.hintFrame() == 1) return;
            m_m.play("rollsound1");
            auto bowl = mc("mainItem3");
            auto sw = mc("mainItem3.blender.mc.onMc1");
            if (bowl && bowl->currentFrame() == r3frame::kMixerFull && m_m.hintFrame() == 28) {
                bowl->gotoAndPlay(r3frame::kMixerFull + 1);
                if (sw) sw->gotoAndStop(2);
                m_m.hint(1);
            } else if (bowl && bowl->currentFrame() == r3frame::kMixerMixed && m_m.hintFrame() == 28) {
                if (sw) sw->gotoAndStop(1);
                if (auto loop = mc("mixsudCtrl")) loop->gotoAndStop(1);
                m_m.kit().bank().stop("mixersoundChannel");
                bowl->gotoAndPlay(r3frame::kMixerMixed + 1);
                m_m.hint(1);
            }
        });
        hubRow();
    }

    void dropRows() {
        m_drops.add({42,
                     44,
                     {"mainItem3"},
                     [this](const ClipPtr& bowl) {
                         auto thing = mc(item(m_m.toolFrame() - 41));
                         m_m.play("rollsound1");
                         switch (bowl->currentFrame()) {
                         case r3frame::kMixerStart:
                             bowl->gotoAndPlay(r3frame::kMixerStart + 1);
                             m_m.hint(1);
                             break;
                         case r3frame::kMixerAfterFirst:
                             bowl->gotoAndPlay(r3frame::kMixerAfterFirst + 1);
                             m_m.hint(1);
                             break;
                         case r3frame::kMixerAfterSecond:
                             bowl->gotoAndStop(r3frame::kMixerFull);
                             m_m.call("stepfour6");
                             break;
                         default: break;
                         }
                         m_m.dropTool();
                         if (thing) thing->setMouseEnabled(false);
                     },
                     [this] { missed(mc(item(m_m.toolFrame() - 41))); }});
    }
};

// --- step 5/11 --------------------------------------------------------------------------

class Spoon : public StepPart {
public:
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
        if (auto spoon = mc("spoonMc")) spoon->setMouseEnabled(false);
        enterFrame("Recipe 3 - 5/11", 1, 4, {}, "", "ctrlMc4");
    }

    void pressRows() {
        takeRow("spoonMc", 45, 11);
        hubRow();
    }

    void dropRows() {
        auto into = [this](const ClipPtr& bowl) {
            m_m.play("rollsound1");
            bowl->gotoAndPlay(2);
            m_m.dropTool();
            m_m.hint(1);
        };
        m_drops.add({45, 45, {"bowlMc1"}, into, [this] { missed(mc("spoonMc")); }});
        // The full spoon stays in hand until it is over the second bowl.
        m_drops.add({46, 46, {"bowlMc2"}, into, {}, true});
    }
};

class BowlSteps : public ScreenPart {
public:
    explicit BowlSteps(Recipe3& m) {
        m_parts.push_back(std::make_unique<Blender>(m));
        m_parts.push_back(std::make_unique<Eggs>(m));
        m_parts.push_back(std::make_unique<Mixer>(m));
        m_parts.push_back(std::make_unique<Spoon>(m));
    }
    void attach(Clip& main) override {
        for (auto& p : m_parts) p->attach(main);
    }

private:
    std::vector<std::unique_ptr<ScreenPart>> m_parts;
};

} // namespace

std::unique_ptr<ScreenPart> makeR3BowlSteps(Recipe3& m) { return std::make_unique<BowlSteps>(m); }

} // namespace dulcora
