// The tool cursor, the system pointer, the hiding test over the controls and the hover
// feedback, module by module.
#include "KitFixture.hpp"

namespace dulcora::test {
namespace {

// --- following and the system pointer ----------------------------------------------------

class Following : public ::testing::TestWithParam<std::string> {};

// A tool number is a frame of the cursor clip, and frame 1 is the empty hand. The table's
// hidesPointer decides whether picking up a tool hides the system pointer; dropping it must leave
// the pointer visible in each module.
TEST_P(Following, TheOriginSitsOnThePointerAndAToolInHandHidesThePointerWhereTheModuleSays) {
    KitWorld w(byId(GetParam()));
    ToolCursor& cursor = w.module->kit.cursor();
    auto drag = cursor.dragMc();
    ASSERT_TRUE(drag);
    // The points include the origin and (799, 599), so a fixed offset between clip and pointer
    // would show.
    for (Spot s : {Spot{123, 456}, Spot{0, 0}, Spot{799, 599}}) {
        w.moveTo(s);
        EXPECT_DOUBLE_EQ(drag->x(), s.x);
        EXPECT_DOUBLE_EQ(drag->y(), s.y);
    }
    cursor.startFollowing(); // again: changes nothing
    EXPECT_EQ(w.stage.dragged(), drag);

    const bool hides = w.table.cursor.hidesPointer;
    cursor.pickUp(5);
    EXPECT_EQ(drag->currentFrame(), 5);
    EXPECT_EQ(w.stage.pointerVisible(), !hides);
    cursor.drop();
    EXPECT_EQ(drag->currentFrame(), 1);
    EXPECT_TRUE(w.stage.pointerVisible());
}

INSTANTIATE_TEST_SUITE_P(Modules, Following, ::testing::Values("calm", "busy", "single"));

// --- hiding over the menu button and the toggles -----------------------------------------

struct HidingCase {
    std::string name;
    std::string module;
    std::string label;
    // 1 stands for the empty hand; another number is picked up as a tool.
    int tool;
    Spot control;
    bool hides;
};

class Hiding : public ::testing::TestWithParam<HidingCase> {};

// Moves the pointer from a free spot onto a control and, where the tool hides, off again. Hiding
// swaps the two: the tool vanishes and the system pointer appears, and the next move away swaps
// them back.
TEST_P(Hiding, TheToolStepsAsideOverTheControlsOnlyOnTheListedScreensAndFrames) {
    const auto& c = GetParam();
    KitWorld w(byId(c.module));
    ToolCursor& cursor = w.module->kit.cursor();
    // Screens run the test at the end of their own move handlers, or a title registers
    // mmove_Fun. A table without rules gets the same chance, to show it is inert.
    if (c.module != "single")
        w.stage.on(PointerEventType::Move, "step", [&](const PointerEvent&) { cursor.hideOverControls(); });
    w.go(c.label);
    w.moveTo(kAway);
    if (c.tool == 1) cursor.drop();
    else cursor.pickUp(c.tool);
    // Modules differ in whether a tool in hand hides the system pointer, so the cases without
    // hiding compare with the state before the move instead of a fixed value.
    const bool pointerBefore = w.stage.pointerVisible();
    auto drag = cursor.dragMc();

    w.moveTo(c.control);
    if (c.hides) {
        EXPECT_FALSE(drag->visible());
        EXPECT_TRUE(w.stage.pointerVisible());
        w.moveTo(kAway);
        EXPECT_TRUE(drag->visible());
        EXPECT_FALSE(w.stage.pointerVisible());
    } else {
        EXPECT_TRUE(drag->visible());
        EXPECT_EQ(w.stage.pointerVisible(), pointerBefore);
    }
}

// Label and frame must both match: in busy, frame 2 hides on page1 but not on page2, and on page1
// frame 3 does not hide. Likewise frame 50 in single hides on level9 and not on level8.
INSTANTIATE_TEST_SUITE_P(
    Screens, Hiding,
    ::testing::Values(HidingCase{"BusyStep1CutterOverEffectsToggle", "busy", "page1", 2, kEffectsToggle, true},
                      HidingCase{"BusyStep1CutterOverMenu", "busy", "page1", 2, kMenu, true},
                      HidingCase{"BusyStep1PackIsNotTested", "busy", "page1", 3, kEffectsToggle, false},
                      HidingCase{"BusyStep8Frame26OverMusicToggle", "busy", "page8", 26, kMusicToggle, true},
                      HidingCase{"BusyStep8Frame24IsNotTested", "busy", "page8", 24, kMusicToggle, false},
                      HidingCase{"BusyStep2IsNotListed", "busy", "page2", 2, kEffectsToggle, false},
                      HidingCase{"SingleLevel9OverMenu", "single", "level9", 50, kMenu, true},
                      HidingCase{"SingleLevel10OverToggle", "single", "level10", 85, kMusicToggle, true},
                      HidingCase{"SingleLevel8IsNotListed", "single", "level8", 50, kMenu, false},
                      HidingCase{"SingleLevel10NoToolIsNotTested", "single", "level10", 1, kMenu, false},
                      HidingCase{"CalmNeverHides", "calm", "Level2", 5, kMenu, false}),
    [](const auto& i) { return i.param.name; });

// --- hover feedback ----------------------------------------------------------------------

struct HoverCase {
    std::string name;
    std::string module;
    bool effectsOff;
    // Added to each scale while the pointer is over; 0 means the module gives no hover feedback.
    double growth;
    std::vector<std::string> sound;
};

class Hover : public ::testing::TestWithParam<HoverCase> {};

// The starting scales tell adding from multiplying: with 0.05, 0.85 becomes 0.90 and 0.7 becomes
// 0.75, where a factor of 1.05 would give 0.8925 and 0.735.
TEST_P(Hover, RollOverAddsTheGrowthToTheScaleAndPointerOutTakesItOff) {
    const auto& c = GetParam();
    KitWorld w(byId(c.module));
    if (c.effectsOff) w.click(kEffectsToggle);
    w.moveTo(kAway);
    auto ctrl = w.mc("ctrl");
    ctrl->setScaleX(0.85);
    ctrl->setScaleY(0.7);
    w.module->kit.cursor().hover(ctrl);
    // Cleared after the set-up so that only sounds of the roll-over count.
    w.backend.clearHistory();

    w.moveTo({103, 103}); // the control's corner: it is small at this scale
    EXPECT_NEAR(ctrl->scaleX(), 0.85 + c.growth, 1e-12) << "added, not multiplied";
    EXPECT_NEAR(ctrl->scaleY(), 0.7 + c.growth, 1e-12);
    EXPECT_EQ(w.started(), c.sound);
    EXPECT_EQ(w.module->kit.cursor().overMc(), c.growth > 0 ? ctrl : nullptr);

    w.moveTo(kAway);
    EXPECT_NEAR(ctrl->scaleX(), 0.85, 1e-12);
    EXPECT_NEAR(ctrl->scaleY(), 0.7, 1e-12);
    // outFun went with the pointer-out: leaving something else shrinks nothing.
    w.moveTo(kMenu);
    // Were outFun still listening, this second way out would take the growth off again and leave
    // 0.85 - 0.05 = 0.80 in busy.
    w.moveTo(kAway);
    EXPECT_NEAR(ctrl->scaleX(), 0.85, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Modules, Hover,
                         ::testing::Values(HoverCase{"CalmDoesNothing", "calm", false, 0, {}},
                                           HoverCase{"Busy", "busy", false, 0.05, {"btn"}},
                                           HoverCase{"BusyEffectsOffGrowsSilently", "busy", true, 0.05, {}},
                                           HoverCase{"Single", "single", false, 0.03, {"btns"}}),
                         [](const auto& i) { return i.param.name; });

// The cursor remembers the hovered control in overMc; with this table, leaving the control must
// set that back to null.
TEST(Hover, OutForgetsTheHoveredControlWhereTheTableSays) {
    KitWorld w(byId("single"));
    auto ctrl = w.mc("ctrl");
    w.module->kit.cursor().hover(ctrl);
    w.moveTo(kControl);
    w.moveTo(kAway);
    EXPECT_EQ(w.module->kit.cursor().overMc(), nullptr);
}

// After disable() neither button mode nor the hover may be left on. The control stands at scale
// 4.0, so staying there shows no growth; a live hover in busy would make it 4.05.
TEST(Hover, ADisabledControlNoLongerGrows) {
    KitWorld w(byId("busy"));
    ToolCursor& cursor = w.module->kit.cursor();
    auto ctrl = w.mc("ctrl");
    cursor.enable(ctrl);
    EXPECT_TRUE(ctrl->buttonMode());
    cursor.disable(ctrl);
    EXPECT_FALSE(ctrl->buttonMode());
    w.moveTo(kControl);
    EXPECT_DOUBLE_EQ(ctrl->scaleX(), 4.0);
}

} // namespace
} // namespace dulcora::test
