// The decorating panel: its set-up on each category frame, showing a category, and the
// arrows across three pages.
#include "recipe_kit/DecorPanel.hpp"
#include "PieceFixture.hpp"

namespace dulcora::test {
namespace {

using nlohmann::json;

// Builds a small panel: a strip with the items b1 to b6 set 60 apart, and an arrow above and below
// it. All five category frames call panFun and stop, so whichever category is shown readies its
// own strip.
json panelSymbols() {
    json items = json::array();
    for (int n = 1; n <= 6; ++n) items.push_back(place("six", "b" + std::to_string(n), key(0, 60.0 * n, 2, 2), 1));
    json s;
    s["six"] = symbolWith(6, json::array({place("box", "", key(0, 0), 6)}));
    s["strip"] = symbolWith(1, items, false);
    json panel =
        symbolWith(5,
                   json::array({place("strip", "mc", key(10, 277), 5), place("box", "upBtn", key(0, 0, 3, 3), 5),
                                place("box", "downBtn", key(0, 400, 3, 3), 5)}),
                   false);
    for (int f = 1; f <= 5; ++f)
        panel["actions"][std::to_string(f)] = json::array({{{"do", "call"}, {"op", "panFun"}}, {{"do", "stop"}}});
    s["panel"] = panel;
    return s;
}

// 277, -5 and -290 are the strip's resting heights on its three pages, from first to last. A new
// category's strip starts at -650, above them all, and slides down to 277.
DecorPanel::Layout layout() { return {"panMc", "mc", "b", 6, "upBtn", "downBtn", {277, -5, -290}, -650, 1}; }

TEST(DecorPanel, EveryCategoryFrameReadiesItsStripAndGreysTheUpArrow) {
    std::unique_ptr<DecorPanel> panel;
    PieceWorld w(json::array({place("panel", "panMc", key(100, 0), 2)}), panelSymbols(), [&panel](PieceModule& m) {
        // The world runs the panel's first frame while it is being built, before the DecorPanel
        // exists. The lambda holds the pointer by reference, so it does nothing then and works
        // once the panel is made.
        m.addOp("panFun", [&panel](Clip& p) {
            if (panel) panel->setUp(p);
        });
    });
    panel = std::make_unique<DecorPanel>(*w.module, w.module->kit.cursor(), layout(), w.module->grey);
    panel->setUp(*w.mc("panMc")); // what the panel's first frame ran before the panel was made
    // Set-up puts item n on frame n, so each shows its own picture. itemNumber reads the number
    // back and gives 0 for a clip that is no item, such as an arrow.
    for (int n = 1; n <= 6; ++n) {
        auto item = w.mc("panMc.mc.b" + std::to_string(n));
        EXPECT_EQ(item->currentFrame(), n);
        EXPECT_TRUE(item->buttonMode());
        EXPECT_EQ(panel->itemNumber(*item), n);
    }
    EXPECT_FALSE(w.mc("panMc.upBtn")->mouseEnabled());
    EXPECT_TRUE(w.mc("panMc.upBtn")->filter().has_value());
    EXPECT_EQ(panel->itemNumber(*w.mc("panMc.upBtn")), 0);

    // Category 3: the strip drops in from above, the panel flashes, down works; its frame's
    // action readies the new strip.
    w.motion.clear();
    panel->showCategory(3);
    EXPECT_EQ(panel->category(), 3);
    EXPECT_EQ(w.motion, (std::vector<std::string>{"tween mc y -650->277", "flash panMc 1"}));
    EXPECT_TRUE(w.mc("panMc.downBtn")->mouseEnabled());
    EXPECT_FALSE(w.mc("panMc.downBtn")->filter().has_value());
    w.advance(1100);

    auto strip = w.mc("panMc.mc");
    auto up = w.mc("panMc.upBtn"), down = w.mc("panMc.downBtn");
    struct Scroll {
        bool down;
        double y;
        bool upOn, downOn;
    };
    // From 277, two steps down reach -5 and -290, and a third changes nothing; the way up mirrors
    // it. An arrow is off exactly when its end of the strip is reached.
    for (const Scroll& s :
         {Scroll{true, -5, true, true}, Scroll{true, -290, true, false}, Scroll{true, -290, true, false},
          Scroll{false, -5, true, true}, Scroll{false, 277, false, true}, Scroll{false, 277, false, true}}) {
        if (s.down) panel->scrollDown();
        else panel->scrollUp();
        w.advance(1100);
        EXPECT_EQ(strip->y(), s.y);
        EXPECT_EQ(up->mouseEnabled(), s.upOn);
        EXPECT_EQ(down->mouseEnabled(), s.downOn);
    }
    // A strip on its way is left alone.
    panel->scrollDown();
    // After 300 ms the strip is still sliding, since the full waits above take 1100. Neither
    // direction may start a second tween then.
    w.advance(300);
    w.motion.clear();
    panel->scrollDown();
    panel->scrollUp();
    EXPECT_TRUE(w.motion.empty());
}

} // namespace
} // namespace dulcora::test
