// Recipe 1's cooking level, played through the real module and its built art by a player who
// does each thing the guide asks for as soon as it asks: the 63 steps in order, each advanced
// once; the swipe gesture's order and reset; the misses that bring the hint back; the tin
// offered twice; the cream rubbed on one frame per move; nothing reacting after the last step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <numeric>
#include <vector>

#include "CookingPlayThrough.hpp"
#include "Recipe1Harness.hpp"
#include "platform/desktop/PngFile.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/services/ImageCodec.hpp"
#include "recipes/recipe1/CookingSteps.hpp"

namespace dulcora::test {
namespace {

class CookingLevel : public testing::Test {
protected:
    // Into "Level2" the player's way: title, level select (shopping done), the level 2 button.
    void enter() {
        h.start();
        h.module->levelNum2 = 1; // as if the shopping level had been played
        ASSERT_TRUE(h.runUntil([this] { return h.mc("playBtn") && h.mc("playBtn")->visible(); }, 3000));
        h.runFrames(16);
        ASSERT_TRUE(h.tap("playBtn"));
        h.finishSelectEntrance();
        ASSERT_TRUE(h.tap("lev2"));
        ASSERT_EQ(h.label(), "Level2");
        entered = h.stage.now();
    }

    [[nodiscard]] int step() const { return static_cast<int>(h.module->checkNum2); }
    [[nodiscard]] int guide() const { return h.mc("lineMc")->currentFrame(); }
    [[nodiscard]] int tool() const { return h.mc("dragMc")->currentFrame(); }
    [[nodiscard]] int frameOf(const std::string& path) const { return h.mc(path)->currentFrame(); }
    [[nodiscard]] int hand() const { return *h.mc("dragMc")->frameOfLabel(cook::kHandLabel); }
    [[nodiscard]] int starts(const std::string& asset) const {
        auto s = h.started();
        return static_cast<int>(std::count(s.begin(), s.end(), asset));
    }

    // Runs a frame at a time, noting every value the step counter takes, until `done`.
    bool runUntil(const std::function<bool()>& done, double maxMs = 30000) {
        for (double t = 0; t <= maxMs; t += Recipe1Harness::kFrameMs) {
            note();
            if (done()) return true;
            h.runFrames(1);
        }
        note();
        return done();
    }
    void note() {
        if (step() != (seen.empty() ? 0 : seen.back())) {
            seen.push_back(step());
            at[step()] = h.stage.now();
        }
    }

    void move(Point p) {
        h.stage.pointerMove(p.x, p.y);
        note();
    }
    void down(Point p) {
        h.stage.pointerDown(p.x, p.y);
        note();
    }
    void up(Point p) {
        h.stage.pointerUp(p.x, p.y);
        note();
    }
    Point checkpoint(int n) const { return h.centre("lineMc.h0" + std::to_string(n)); }
    // Press a little before the first checkpoint, pass the three, lift.
    void swipe() {
        // careful: passing the last checkpoint takes the guide, and the checkpoints, away
        const Point a = checkpoint(1), b = checkpoint(2), c = checkpoint(3);
        down({a.x - (b.x - a.x) * 0.5, a.y - (b.y - a.y) * 0.5});
        for (Point p : {a, b, c}) move(p);
        up(c);
    }
    void pick(const std::string& path) {
        auto p = h.pointFor(h.mc(path));
        ASSERT_TRUE(p) << path << " takes no press at step " << step();
        down(*p);
    }
    void dropOn(const std::string& path) {
        Point to = h.centre(path);
        move({(h.stage.pointer().x + to.x) / 2, (h.stage.pointer().y + to.y) / 2});
        move(to);
        up(to);
    }
    // A drop where nothing takes it: the sky above the worktop.
    void dropNowhere() {
        move({400, 110});
        up({400, 110});
    }
    // Rubs the held cream to and fro over the plate until the coat is done; returns the moves.
    int rub() {
        Point c = h.centre("plateMc01");
        int moves = 0;
        down(h.stage.pointer()); // where it is: a press at a new place would be a move too
        while (tool() == cook::kToolCream && moves < 500) {
            move({c.x + (moves % 2 ? 20 : -20), c.y});
            ++moves;
        }
        up(h.stage.pointer());
        return moves;
    }

    void shoot(const std::string& name) {
        RenderList list;
        h.stage.buildRenderList(list);
        Image image = SoftwareRenderer().renderToImage(list);
        const auto dir = std::filesystem::path(DULCORA_RECIPE1_DATA).parent_path().parent_path().parent_path() /
                         "test-output" / "recipe1";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(writePngFile(image, dir / ("cooking-" + name + ".png")));
    }

    // Frames of the clips a drop or a miss may step, to compare before and after a miss.
    [[nodiscard]] std::vector<std::pair<std::string, int>> frames(const std::string& source) const {
        std::vector<std::pair<std::string, int>> out;
        for (const std::string& p : {source, std::string("panMc2"), std::string("panMc3"), std::string("ovenMc"),
                                     std::string("plateMc"), std::string("plateMc01"), std::string("cream1")})
            if (auto c = h.mc(p)) out.emplace_back(p + (c->visible() ? "" : " hidden"), c->currentFrame());
        return out;
    }
    // A drop that misses: silent, the hand empty (the content of `mm` excepted), the hint of
    // before the pick back (the eggs' excepted) and what was taken back where it was.
    void missFirst(const Act& a) {
        const auto before = frames(a.from);
        if (a.kind == Act::DropHeld) {
            down(h.stage.pointer());
            h.clearSounds();
            dropNowhere();
            EXPECT_EQ(tool(), cook::kToolMmContent) << "the content of mm stays in the hand";
            EXPECT_EQ(guide(), a.guide);
            return;
        }
        pick(a.from);
        h.clearSounds();
        dropNowhere();
        EXPECT_TRUE(h.started().empty()) << "a miss at step " << a.step << " is silent";
        EXPECT_EQ(tool(), cook::kToolNone) << "step " << a.step;
        EXPECT_EQ(guide(), a.from == "itemsMc.bb3" ? 21 : a.guide) << "the hint after a miss at step " << a.step;
        EXPECT_EQ(frames(a.from), before) << "a miss at step " << a.step << " puts " << a.from << " back";
        ++misses;
    }

    // Plays on from where the play-through stands up to (not into) the act `until`; `each`
    // runs before every act (it may act itself, as long as it leaves the guide as it found it).
    void play(std::size_t until = SIZE_MAX, const std::function<void(const Act&)>& each = {}) {
        const auto acts = playThrough();
        for (; next < acts.size() && next < until; ++next) {
            const Act& a = acts[next];
            ASSERT_TRUE(runUntil([&] {
                return step() == a.step && guide() == a.guide &&
                       (a.kind != Act::DropHeld || tool() == cook::kToolMmContent);
            })) << "waiting at step "
                << step() << " guide " << guide() << " for step " << a.step << " guide " << a.guide;
            if (each) each(a);
            ASSERT_EQ(step(), a.step);
            act(a);
        }
    }
    void act(const Act& a) {
        switch (a.kind) {
        case Act::Swipe: swipe(); break;
        case Act::Press: {
            auto p = h.pointFor(h.mc(a.from));
            ASSERT_TRUE(p) << a.from << " takes no press at step " << step();
            down(*p);
            up(*p);
            break;
        }
        case Act::Drag:
            pick(a.from);
            dropOn(a.to);
            break;
        case Act::DropHeld:
            down(h.stage.pointer());
            dropOn(a.to);
            break;
        case Act::Rub: rubs.push_back(rub()); break;
        }
    }
    // The index of the first act of `step` with guide `g` in the play-through.
    static std::size_t actOf(int step, int g) {
        const auto acts = playThrough();
        for (std::size_t i = 0; i < acts.size(); ++i)
            if (acts[i].step == step && acts[i].guide == g) return i;
        return acts.size();
    }
    // Plays up to the act (step, guide) and waits until it is asked for; the test does that
    // act itself, and a later play goes on after it.
    void playTo(int step, int g) {
        play(actOf(step, g));
        ASSERT_TRUE(runUntil([&] { return this->step() == step && guide() == g; }));
        next = actOf(step, g) + 1;
    }

    Recipe1Harness h;
    std::vector<int> seen;    // every value the step counter took, in order
    std::map<int, double> at; // when it took it (ms of stage time)
    std::vector<int> rubs;    // moves of each coat of cream
    double entered = 0;       // when the level's entry ran
    int misses = 0;
    std::size_t next = 0; // the next act of the play-through
};

std::vector<int> oneToSixtyThree() {
    std::vector<int> v(cook::kSteps);
    std::iota(v.begin(), v.end(), 1);
    return v;
}

TEST_F(CookingLevel, PlayedThroughEveryStepAdvancesOnceAndLevelThreeUnlocks) {
    enter();
    EXPECT_EQ(h.host.count("analytics(Recipe 1 - Cooking)"), 1);
    // A few of the screens on the way, written out to be looked at.
    const std::map<std::pair<int, int>, std::string> shots = {
        {{1, 2}, "01-first-swipe"}, {{2, 36}, "02-pour-flour"}, {{5, 5}, "02-vanilla"},
        {{18, 7}, "04-stove"},      {{22, 10}, "05-stir"},      {{27, 23}, "06-eggs"},
        {{38, 16}, "07-chocolate"}, {{41, 3}, "08-batter"},     {{46, 28}, "09-oven"},
        {{53, 30}, "10-knife"},     {{57, 34}, "11-cream"},     {{60, 32}, "12-last-layer"}};
    auto shootSome = [&](const Act& a) {
        if (auto s = shots.find({a.step, a.guide}); s != shots.end()) shoot(s->second);
    };
    ASSERT_TRUE(runUntil([&] { return h.mc("bubMc1")->currentFrame() == 13; }));
    h.run(1500);
    shoot("00-opening");
    play(actOf(18, 7), shootSome);
    ASSERT_TRUE(runUntil([&] { return step() == 17; }));
    const double messageAt = h.stage.now();
    ASSERT_TRUE(runUntil([&] { return h.stage.now() >= messageAt + 1500; }));
    shoot("03-stove-message");
    play(SIZE_MAX, shootSome);
    ASSERT_TRUE(runUntil([&] { return step() == 62; }, 20000));
    EXPECT_EQ(h.mc("mod2")->currentLabel(), "cheer") << "the cook cheers at the closing message";
    ASSERT_TRUE(runUntil([&] { return step() == cook::kSteps; }, 20000));
    ASSERT_TRUE(runUntil([&] { return h.mc("nextBtn")->x() == 753; }, 2000));
    shoot("13-done");
    h.run(10000); // nothing is left to advance the counter
    note();
    EXPECT_EQ(seen, oneToSixtyThree());
    EXPECT_EQ(rubs, (std::vector<int>{96, 97})) << "a coat of cream takes 96 moves the first time, 97 the second";
    EXPECT_EQ(h.module->levelNum3, 1);
    EXPECT_EQ(starts("bellsnd"), 1) << "the oven's bell rings after the advance at the end of baking";
    EXPECT_NEAR(at[1] - entered, 9000, Recipe1Harness::kFrameMs) << "step 1 comes 9 s after entry";
    std::cout << "[ timing   ] from step 1 to step 63: " << (at[63] - at[1]) / 1000 << " s of stage time\n";
    RecordProperty("step1_to_step63_ms", static_cast<int>(at[63] - at[1]));

    ASSERT_TRUE(h.tap("nextBtn"));
    EXPECT_EQ(h.label(), "Levelselect");
    h.finishSelectEntrance();
    EXPECT_EQ(h.mc("lev3")->currentFrame(), 3) << "level 3 is unlocked";
    EXPECT_TRUE(h.mc("lev2.comp_Mc")->visible());

    // Played again, the level starts afresh.
    ASSERT_TRUE(h.runUntil([&] { return h.pointFor(h.mc("lev2")).has_value(); }, 5000));
    ASSERT_TRUE(h.tap("lev2"));
    ASSERT_EQ(h.label(), "Level2");
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(h.mc("itemsMc")->currentLabel(), "end");
    EXPECT_EQ(frameOf("panMc2"), 1);
    EXPECT_EQ(frameOf("plateMc01"), 1);
    EXPECT_EQ(tool(), cook::kToolNone);
    h.run(9000 + Recipe1Harness::kFrameMs);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(guide(), 2);
}

TEST_F(CookingLevel, EveryMissedDropIsSilentAndBringsTheHintBack) {
    enter();
    play(SIZE_MAX, [&](const Act& a) {
        if (a.kind == Act::Drag || a.kind == Act::DropHeld) missFirst(a);
    });
    ASSERT_TRUE(runUntil([&] { return step() == cook::kSteps; }, 20000));
    const auto acts = playThrough();
    EXPECT_EQ(misses, std::count_if(acts.begin(), acts.end(), [](const Act& a) { return a.kind == Act::Drag; }));
    EXPECT_EQ(seen, oneToSixtyThree()) << "misses never advance a step";
}

// Presses and moves of one swipe over the guide's checkpoints h01, h02, h03.
struct SwipeCase {
    const char* name;
    std::vector<int> moves; // checkpoint numbers passed in turn; 0: lift and press again
    bool pressFirst;
    int starthit1;
    bool opened;
};

class CookingSwipe : public CookingLevel, public testing::WithParamInterface<SwipeCase> {};

TEST_P(CookingSwipe, CountsCheckpointsInOrderWithinOnePress) {
    enter();
    playTo(1, 2);
    ASSERT_EQ(tool(), hand());
    const SwipeCase& c = GetParam();
    const Point cp[] = {{}, checkpoint(1), checkpoint(2), checkpoint(3)};
    const Point start{cp[1].x - 40, cp[1].y};
    if (c.pressFirst) down(start);
    for (int n : c.moves) {
        if (n == 0) {
            up(h.stage.pointer());
            EXPECT_EQ(h.module->starthit1, 0) << "lifting resets the swipe";
            down(start);
            continue;
        }
        move(cp[n]);
    }
    EXPECT_EQ(h.module->starthit1, c.starthit1);
    EXPECT_EQ(h.mc("itemsMc.a1")->playing(), c.opened);
    if (c.opened) {
        EXPECT_EQ(guide(), 1);
        EXPECT_EQ(tool(), cook::kToolNone);
        h.run(1500 + Recipe1Harness::kFrameMs);
        note();
        EXPECT_EQ(step(), 2);
    } else {
        EXPECT_EQ(guide(), 2);
        EXPECT_EQ(tool(), hand());
        up(h.stage.pointer());
        EXPECT_EQ(h.module->starthit1, 0);
        h.run(3000);
        EXPECT_EQ(step(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Swipes, CookingSwipe,
                         testing::Values(SwipeCase{"InOrder", {1, 2, 3}, true, 4, true},
                                         SwipeCase{"WithoutAPress", {1, 2, 3}, false, 0, false},
                                         SwipeCase{"SecondBeforeFirst", {2, 3, 1}, true, 2, false},
                                         SwipeCase{"ThirdSkipped", {1, 3}, true, 2, false},
                                         SwipeCase{"BackAndForth", {1, 1, 2, 1, 2, 3}, true, 4, true},
                                         SwipeCase{"LiftedBeforeTheLast", {1, 2, 0, 3}, true, 1, false},
                                         SwipeCase{"LiftedAndSwipedAgain", {1, 2, 0, 1, 2, 3}, true, 4, true}),
                         [](const testing::TestParamInfo<SwipeCase>& i) { return std::string(i.param.name); });

TEST_F(CookingLevel, TinIsOfferedTwiceAndMarksTheBakedTinsPlaceAtHalfOpacity) {
    enter();
    playTo(44, 26);
    EXPECT_EQ(frameOf("panMc3"), 56);
    pick("panMc3");
    EXPECT_EQ(tool(), cook::kToolTin) << "first the tin with the batter, for the oven";
    EXPECT_EQ(guide(), 29);
    dropOn("ovenMc.hitMc");
    EXPECT_FALSE(h.mc("panMc3")->mouseEnabled());

    playTo(49, 29);
    EXPECT_EQ(frameOf("ovenMc"), 197);
    pick("ovenMc.hitMc01");
    EXPECT_EQ(tool(), cook::kToolBakedTin);
    EXPECT_EQ(frameOf("panMc3"), 58);
    EXPECT_DOUBLE_EQ(h.mc("panMc3")->alpha(), 0.5) << "the place for the baked tin";
    dropNowhere();
    EXPECT_EQ(frameOf("panMc3"), 57);
    EXPECT_EQ(frameOf("ovenMc"), 197);
    EXPECT_DOUBLE_EQ(h.mc("panMc3")->alpha(), 0.5) << "a miss leaves the half opacity";
    pick("ovenMc.hitMc01");
    dropOn("panMc3");
    EXPECT_DOUBLE_EQ(h.mc("panMc3")->alpha(), 1);
    EXPECT_TRUE(h.mc("panMc3")->playing());

    playTo(51, 26);
    EXPECT_EQ(frameOf("panMc3"), 71);
    pick("panMc3");
    EXPECT_EQ(tool(), cook::kToolCake) << "then the cake turned out of it, for the board";
    EXPECT_EQ(guide(), 41);
    dropOn("plateMc");
    ASSERT_TRUE(runUntil([&] { return step() == 52; }));
    EXPECT_FALSE(h.pointFor(h.mc("panMc3"))) << "the empty tin has nothing more to give";
}

TEST_F(CookingLevel, CreamSpreadsOneFramePerMoveOnlyOverThePlate) {
    enter();
    playTo(57, 33);
    act({57, 33, Act::Press, "cream"});
    ASSERT_TRUE(runUntil([&] { return tool() == cook::kToolCream; }));
    EXPECT_EQ(guide(), 34);
    const Point plate = h.centre("plateMc01");
    const int first = frameOf("plateMc01");
    ASSERT_EQ(first, 4);
    for (int i = 0; i < 10; ++i) move({700.0 - i, 150});
    EXPECT_EQ(frameOf("plateMc01"), first) << "away from the plate the cream does not spread";
    ASSERT_TRUE(h.mc("lineMc.rubHint"));
    EXPECT_TRUE(h.mc("lineMc.rubHint")->visible()) << "the rubbing hint shows until the cream spreads";
    move({plate.x + 15, plate.y});
    ASSERT_EQ(frameOf("plateMc01"), first + 1);
    EXPECT_FALSE(h.mc("lineMc.rubHint")->visible()) << "once spreading, the hint no longer covers the cream";
    EXPECT_EQ(guide(), 34);
    for (int i = 2; i <= 95; ++i) {
        move({plate.x + (i % 2 ? 15 : -15), plate.y});
        ASSERT_EQ(frameOf("plateMc01"), first + i);
    }
    EXPECT_EQ(tool(), cook::kToolCream);
    move(plate);
    EXPECT_EQ(frameOf("plateMc01"), 100);
    EXPECT_EQ(tool(), cook::kToolNone) << "the coat is done and the spatula goes back";
    EXPECT_EQ(frameOf("cream"), 1);
    move({plate.x + 15, plate.y});
    EXPECT_EQ(frameOf("plateMc01"), 100);
}

TEST_F(CookingLevel, AfterTheLastStepTheStageIgnoresThePointer) {
    enter();
    play();
    ASSERT_TRUE(runUntil([&] { return step() == cook::kSteps; }, 20000));
    for (auto type : {PointerEventType::Down, PointerEventType::Up, PointerEventType::Move})
        for (const char* key : {"recipe1:downFun001", "recipe1:upFun001", "recipe1:moveFun001"})
            EXPECT_FALSE(h.stage.hasListener(type, key)) << key;
    // the plate and the board are pressable clips; pressing, rubbing and dropping does nothing
    h.mc("plateMc")->setX(500);
    const auto before = frames("plateMc");
    const Point plate = h.centre("plateMc01");
    for (Point p : {h.centre("plateMc"), plate}) {
        down(p);
        move({p.x + 10, p.y});
        up({p.x + 10, p.y});
    }
    EXPECT_EQ(frames("plateMc"), before);
    EXPECT_EQ(tool(), cook::kToolNone);
    EXPECT_EQ(step(), cook::kSteps);
}

} // namespace
} // namespace dulcora::test
