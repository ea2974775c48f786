// Scenarios of recipe 1's decorating level on the real art: the timed entrance, variants
// dragged from the strip onto the cake and beside it, replacing and clearing a category,
// the strip's three pages with the scroll buttons' enabling and grey look, the category
// buttons, and the next button handing this very cake to the finished-cake screen.
#include <map>

#include "Recipe1Harness.hpp"
#include "recipes/recipe1/Decorating.hpp"

namespace dulcora::test {

namespace {

const char* const kParts[] = {"a1", "a2", "b1", "b2", "c1", "d1", "e1"};

// Each category's cake parts, and the frame they clear to (the cream and the sprinkles: empty).
struct CategoryParts {
    std::vector<std::string> parts;
    int cleared;
};
const CategoryParts kCategoryParts[] = {{{"a1", "a2"}, 1}, {{"b1", "b2"}, 1}, {{"c1"}, 7}, {{"d1"}, 7}, {{"e1"}, 1}};

// Variant n of category k is held at tool frame 50 + 6 (k - 1) + n.
int toolFor(int k, int n) { return 50 + 6 * (k - 1) + n; }

class DecorLevel : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        h.module->main()->gotoAndStop("Level3");
    }

    void finishEntrance() {
        ASSERT_TRUE(h.runUntil([&] { return strip()->y() == kStripPage1 && h.mc("nextBtn")->y() == 555; }, 4000));
        h.runFrames(31); // the panel's and the cake's flashes end
    }

    [[nodiscard]] ClipPtr strip() const { return h.mc("panMc.mc"); }
    [[nodiscard]] int toolFrame() const { return h.mc("dragMc")->currentFrame(); }
    [[nodiscard]] int partFrame(const std::string& part) const { return h.mc(cakePath + "." + part)->currentFrame(); }

    std::map<std::string, int> cakeFrames() const {
        std::map<std::string, int> out;
        for (const char* p : kParts) out[p] = partFrame(p);
        return out;
    }

    void scroll(const std::string& button) {
        ASSERT_TRUE(h.tap("panMc." + button)) << button;
        h.runFrames(31);
    }

    // Shows `variant` of `category` on the strip: the category button, then the pages down.
    void showVariant(int category, int variant) {
        ASSERT_TRUE(h.tap("btn" + std::to_string(category)));
        h.runFrames(31);
        for (int page = 1; page < (variant + 1) / 2; ++page) scroll("downBtn");
    }

    // Presses strip item b`n` and releases at `to`; false when the item cannot be pressed.
    bool dragItem(int n, Point to) {
        auto from = h.pointFor(h.mc("panMc.mc.b" + std::to_string(n)));
        if (!from) return false;
        h.stage.pointerDown(from->x, from->y);
        held = toolFrame();
        h.stage.pointerMove((from->x + to.x) / 2, (from->y + to.y) / 2);
        h.stage.pointerUp(to.x, to.y);
        return true;
    }

    [[nodiscard]] Point onCake() const { return h.centre("cakeMc"); }

    Recipe1Harness h;
    std::string cakePath = "cakeMc";
    int held = 0; // the tool frame while the last dragged item was held
};

} // namespace

TEST_F(DecorLevel, EntryParksTheClipsAndResetsTheCake) {
    EXPECT_EQ(h.host.count("analytics(Recipe 1 - Decor)"), 1);
    EXPECT_FALSE(h.module->main()->playing());
    EXPECT_EQ(h.mc("panMc")->x(), -200);
    EXPECT_EQ(h.mc("panMc")->currentFrame(), 1);
    EXPECT_EQ(strip()->y(), kStripParked);
    EXPECT_EQ(h.mc("cakeMc")->y(), -200);
    EXPECT_EQ(h.mc("nextBtn")->y(), 700);
    for (int i = 1; i <= kDecorCategories; ++i) {
        auto btn = h.mc("btn" + std::to_string(i));
        EXPECT_EQ(btn->x(), 1000);
        EXPECT_EQ(btn->currentFrame(), i);
        EXPECT_TRUE(btn->buttonMode() && !btn->mouseChildren());
    }
    EXPECT_EQ(toolFrame(), 1);
    EXPECT_EQ(h.stage.dragged(), h.mc("dragMc"));
    std::map<std::string, int> fresh{{"a1", 1}, {"a2", 1}, {"b1", 1}, {"b2", 1}, {"c1", 7}, {"d1", 7}, {"e1", 1}};
    EXPECT_EQ(cakeFrames(), fresh);
    // nothing of the strip shows through the window yet
    for (int n = 1; n <= kDecorVariants; ++n) EXPECT_FALSE(h.pointFor(h.mc("panMc.mc.b" + std::to_string(n)))) << n;
}

TEST_F(DecorLevel, EntranceBringsEverythingInOnItsTimeouts) {
    h.run(990);
    EXPECT_EQ(h.mc("cakeMc")->y(), -200);
    EXPECT_EQ(h.mc("panMc")->x(), -200);
    h.clearSounds();
    h.run(1110); // de_fun1 at 1000 ms: the cake drops in 0.5 s, the panel slides in 1 s
    EXPECT_EQ(h.mc("cakeMc")->y(), 360);
    EXPECT_EQ(h.mc("panMc")->x(), 120);
    EXPECT_EQ(h.mc("btn1")->x(), 1000) << "the buttons wait for de_fun2, 1200 ms after de_fun1";
    EXPECT_EQ(strip()->y(), kStripParked);
    h.run(1250); // de_fun2 at 2200 ms: 1 s of movement
    for (int i = 1; i <= kDecorCategories; ++i) EXPECT_EQ(h.mc("btn" + std::to_string(i))->x(), 737) << i;
    EXPECT_EQ(strip()->y(), kStripPage1);
    EXPECT_EQ(h.mc("nextBtn")->y(), 555);
    EXPECT_EQ(h.mc("newmenu")->y(), kit::kMenuSlot.y) << "the menu button stays in its corner";
    EXPECT_EQ(h.started(), (std::vector<std::string>{"toy3", "toy3"}));
    // the first page's two items take presses, the next pages' lie outside the window
    EXPECT_TRUE(h.pointFor(h.mc("panMc.mc.b1")) && h.pointFor(h.mc("panMc.mc.b2")));
    EXPECT_FALSE(h.pointFor(h.mc("panMc.mc.b3")));
}

struct Drop {
    int category;
    int variant;
};

class DecorDrop : public DecorLevel, public ::testing::WithParamInterface<Drop> {};

// The drop lands in a corner of the cake's bounding box, where no icing is drawn: the
// test is the whole cake's box, whatever lies under the pointer.
TEST_P(DecorDrop, OnTheCakeSetsTheCategorysPartsToTheVariantHeld) {
    const auto [k, n] = GetParam();
    finishEntrance();
    showVariant(k, n);
    auto before = cakeFrames();
    Rect box = h.mc("cakeMc")->stageBounds();
    h.clearSounds();
    ASSERT_TRUE(dragItem(n, {box.x + 2, box.y + 2}));
    EXPECT_EQ(held, toolFor(k, n));
    EXPECT_EQ(toolFrame(), 1);
    auto after = before;
    for (const auto& part : kCategoryParts[k - 1].parts) after[part] = n;
    EXPECT_EQ(cakeFrames(), after);
    EXPECT_EQ(h.started(), (std::vector<std::string>{"ball", "point"}));
    EXPECT_EQ(h.mc("star1")->currentFrame(), 2);
    EXPECT_TRUE(h.mc("star1")->playing());
}

INSTANTIATE_TEST_SUITE_P(Variants, DecorDrop,
                         ::testing::Values(Drop{1, 1}, Drop{1, 4}, Drop{2, 6}, Drop{3, 2}, Drop{4, 5}, Drop{5, 3}),
                         [](const ::testing::TestParamInfo<Drop>& i) {
                             return "category" + std::to_string(i.param.category) + "variant" +
                                    std::to_string(i.param.variant);
                         });

TEST_F(DecorLevel, DropBesideTheCakeChangesNothing) {
    finishEntrance();
    auto before = cakeFrames();
    h.clearSounds();
    Rect box = h.mc("cakeMc")->stageBounds();
    ASSERT_TRUE(dragItem(2, {box.x + box.w / 2, box.bottom() + 30}));
    EXPECT_EQ(held, toolFor(1, 2));
    EXPECT_EQ(toolFrame(), 1);
    EXPECT_EQ(cakeFrames(), before);
    EXPECT_EQ(h.started(), (std::vector<std::string>{"ball", "wrong"}));
    EXPECT_EQ(h.mc("star1")->currentFrame(), 1);
}

TEST_F(DecorLevel, ANewVariantReplacesTheLastOneOfItsCategoryOnly) {
    finishEntrance();
    showVariant(3, 1);
    ASSERT_TRUE(dragItem(1, onCake()));
    showVariant(1, 2);
    ASSERT_TRUE(dragItem(2, onCake()));
    showVariant(3, 4);
    ASSERT_TRUE(dragItem(4, onCake()));
    std::map<std::string, int> want{{"a1", 2}, {"a2", 2}, {"b1", 1}, {"b2", 1}, {"c1", 4}, {"d1", 7}, {"e1", 1}};
    EXPECT_EQ(cakeFrames(), want);
}

// The cake's chocolate parts share their names with the strip's items; pressing them must
// not put anything in the player's hand.
TEST_F(DecorLevel, PressingTheCakeItselfPicksNothingUp) {
    finishEntrance();
    auto p = h.pointFor(h.mc("cakeMc.b1"));
    ASSERT_TRUE(p);
    h.stage.pointerDown(p->x, p->y);
    EXPECT_EQ(toolFrame(), 1);
    h.stage.pointerUp(p->x, p->y);
    EXPECT_EQ(partFrame("b1"), 1);
}

class DecorClear : public DecorLevel, public ::testing::WithParamInterface<int> {};

TEST_P(DecorClear, ResetsOnlyTheCategoryOnShow) {
    const int shown = GetParam();
    finishEntrance();
    for (int k = 1; k <= kDecorCategories; ++k) {
        showVariant(k, 4);
        ASSERT_TRUE(dragItem(4, onCake()));
    }
    ASSERT_TRUE(h.tap("btn" + std::to_string(shown)));
    h.runFrames(31);
    h.clearSounds();
    ASSERT_TRUE(h.tap("panMc.clrBtn"));
    EXPECT_EQ(h.started(), (std::vector<std::string>{"wrong"}));
    std::map<std::string, int> want;
    for (int k = 1; k <= kDecorCategories; ++k)
        for (const auto& part : kCategoryParts[k - 1].parts)
            want[part] = k == shown ? kCategoryParts[k - 1].cleared : 4;
    EXPECT_EQ(cakeFrames(), want);
}

INSTANTIATE_TEST_SUITE_P(Categories, DecorClear, ::testing::Range(1, kDecorCategories + 1));

struct ScrollState {
    double stripY;
    bool upOn, downOn;
};

// Down, down, up, up from the first page: the strip stops on each page, and a scroll
// button that leads nowhere takes no presses and wears the grey filter.
TEST_F(DecorLevel, ScrollButtonsFollowTheThreePages) {
    finishEntrance();
    auto up = h.mc("panMc.upBtn");
    auto down = h.mc("panMc.downBtn");
    auto check = [&](const ScrollState& s, const char* when) {
        EXPECT_EQ(strip()->y(), s.stripY) << when;
        EXPECT_EQ(up->mouseEnabled(), s.upOn) << when;
        EXPECT_EQ(up->filter().has_value(), !s.upOn) << when;
        EXPECT_EQ(down->mouseEnabled(), s.downOn) << when;
        EXPECT_EQ(down->filter().has_value(), !s.downOn) << when;
    };
    check({kStripPage1, false, true}, "first page");
    EXPECT_FALSE(h.tap("panMc.upBtn")) << "the up button takes no press on the first page";
    scroll("downBtn");
    check({kStripPage2, true, true}, "second page");
    EXPECT_TRUE(h.pointFor(h.mc("panMc.mc.b3")) && h.pointFor(h.mc("panMc.mc.b4")));
    scroll("downBtn");
    check({kStripPage3, true, false}, "third page");
    EXPECT_TRUE(h.pointFor(h.mc("panMc.mc.b5")) && h.pointFor(h.mc("panMc.mc.b6")));
    EXPECT_FALSE(h.tap("panMc.downBtn"));
    scroll("upBtn");
    check({kStripPage2, true, true}, "back on the second page");
    scroll("upBtn");
    check({kStripPage1, false, true}, "back on the first page");
}

TEST_F(DecorLevel, ScrollButtonsDoNothingWhileTheStripMoves) {
    finishEntrance();
    ASSERT_TRUE(h.tap("panMc.downBtn"));
    h.runFrames(10);
    ASSERT_TRUE(h.tap("panMc.downBtn"));
    ASSERT_TRUE(h.tap("panMc.upBtn"));
    h.runFrames(31);
    EXPECT_EQ(strip()->y(), kStripPage2);
    EXPECT_TRUE(h.mc("panMc.downBtn")->mouseEnabled());
    EXPECT_TRUE(h.mc("panMc.upBtn")->mouseEnabled());
}

TEST_F(DecorLevel, AnotherCategoryOpensOnItsFirstPageWithItsItemsReady) {
    finishEntrance();
    scroll("downBtn");
    scroll("downBtn");
    h.clearSounds();
    ASSERT_TRUE(h.tap("btn4"));
    EXPECT_EQ(h.started(), (std::vector<std::string>{"ball", "toy3"}));
    auto panel = h.mc("panMc");
    EXPECT_EQ(panel->currentFrame(), 4);
    EXPECT_EQ(strip()->y(), kStripParked) << "the new strip drops in from above the window";
    h.runFrames(31);
    EXPECT_EQ(strip()->y(), kStripPage1);
    EXPECT_FALSE(h.mc("panMc.upBtn")->mouseEnabled());
    EXPECT_TRUE(h.mc("panMc.upBtn")->filter().has_value());
    EXPECT_TRUE(h.mc("panMc.downBtn")->mouseEnabled());
    EXPECT_FALSE(h.mc("panMc.downBtn")->filter().has_value());
    for (int n = 1; n <= kDecorVariants; ++n) {
        auto item = h.mc("panMc.mc.b" + std::to_string(n));
        EXPECT_EQ(item->currentFrame(), n);
        EXPECT_TRUE(item->buttonMode());
    }
}

// No jump happens for the category already on show, so the panel's own set-up does not run:
// the strip still goes back to its first page and the down button comes on, but the up
// button keeps the state the second page gave it.
TEST_F(DecorLevel, TheSameCategoryAgainKeepsTheUpButtonAsItWas) {
    finishEntrance();
    scroll("downBtn");
    scroll("downBtn");
    ASSERT_TRUE(h.tap("btn1"));
    h.runFrames(31);
    EXPECT_EQ(h.mc("panMc")->currentFrame(), 1);
    EXPECT_EQ(strip()->y(), kStripPage1);
    EXPECT_TRUE(h.mc("panMc.downBtn")->mouseEnabled());
    EXPECT_TRUE(h.mc("panMc.upBtn")->mouseEnabled());
    EXPECT_FALSE(h.mc("panMc.upBtn")->filter().has_value());
}

TEST_F(DecorLevel, NextButtonHandsThisCakeToTheFinishedCakeScreen) {
    finishEntrance();
    showVariant(5, 6);
    ASSERT_TRUE(dragItem(6, onCake()));
    showVariant(4, 2);
    ASSERT_TRUE(dragItem(2, onCake()));
    auto cake = h.mc("cakeMc");
    auto decorated = cakeFrames();
    h.clearSounds();
    ASSERT_TRUE(h.tap("nextBtn"));
    EXPECT_EQ(h.label(), "final");
    ASSERT_FALSE(h.started().empty());
    EXPECT_EQ(h.started().front(), "btns") << "rollsound";
    for (const char* key : {"recipe1:clickFun003", "recipe1:downFun003", "recipe1:upFun003"})
        for (auto t : {PointerEventType::Click, PointerEventType::Down, PointerEventType::Up})
            EXPECT_FALSE(h.stage.hasListener(t, key)) << key;
    cakePath = "mclip.cakeMc";
    EXPECT_EQ(h.mc(cakePath), cake) << "the very cake of the level, not a fresh one";
    EXPECT_EQ(cakeFrames(), decorated);
    EXPECT_EQ(decorated["e1"], 6);
    EXPECT_EQ(decorated["d1"], 2);
}

} // namespace dulcora::test
