// The decorating panel: its set-up on each category frame, showing a category, greyed arrows
// across three pages and hidden ones over two positions, the open category's mark; and the
// places on the cake: tool frames, putting an item on, clearing.
#include "recipe_kit/DecorPanel.hpp"
#include "PieceFixture.hpp"
#include "recipe_kit/DecorPlaces.hpp"

namespace dulcora::test {
namespace {

using nlohmann::json;

// Each of the five frames calls panFun and stops, so arriving on any category sets up its strip.
// The items have six frames because the layout makes each show the frame of its own number.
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

// All five categories share three strip positions, from the top at 277 to the end at -290. The
// first equals the y at which the art places the strip, and parkedY is where a newly shown strip
// starts its drop.
DecorPanel::Layout layout() {
    return {.panel = "panMc",
            .strip = "mc",
            .itemPrefix = "b",
            .items = 6,
            .itemsShowOwnFrame = true,
            .upButton = "upBtn",
            .downButton = "downBtn",
            .arrows = DecorPanel::Arrows::Greyed,
            .pages = std::vector<std::vector<double>>(5, {277, -5, -290}),
            .parkedY = -650};
}

// Moves the first key along with the frame range, so the placement has a position from its first
// frame on. The placement is taken by value, so the caller's stays as it was.
json onFrames(json placement, int first, int last) {
    placement["frames"] = {first, last};
    placement["keys"][0]["frame"] = first;
    return placement;
}

// The art calls panFun while the world is still being built, before there is a panel to set up;
// the empty pointer makes that call do nothing. It is declared before the world because the
// operation captures it by reference.
TEST(DecorPanel, EveryCategoryFrameReadiesItsStripAndGreysTheUpArrow) {
    std::unique_ptr<DecorPanel> panel;
    PieceWorld w(json::array({place("panel", "panMc", key(100, 0), 2)}), panelSymbols(), [&panel](PieceModule& m) {
        m.addOp("panFun", [&panel](Clip& p) {
            if (panel) panel->setUp(p);
        });
    });
    panel = std::make_unique<DecorPanel>(*w.module, w.module->kit.cursor(), layout(), w.module->grey);
    panel->setUp(*w.mc("panMc")); // what the panel's first frame ran before the panel was made
    for (int n = 1; n <= 6; ++n) {
        auto item = w.mc("panMc.mc.b" + std::to_string(n));
        EXPECT_EQ(item->currentFrame(), n);
        EXPECT_TRUE(item->buttonMode());
        EXPECT_EQ(panel->itemNumber(*item), n);
    }
    // Greyed means both deaf to the mouse and drawn through a filter; the strip starts at its top,
    // so there is nothing further up.
    EXPECT_FALSE(w.mc("panMc.upBtn")->mouseEnabled());
    EXPECT_TRUE(w.mc("panMc.upBtn")->filter().has_value());
    // 0 is the answer for a clip that is not one of the items.
    EXPECT_EQ(panel->itemNumber(*w.mc("panMc.upBtn")), 0);

    // Category 3: the strip drops in from above, down works; its frame's action readies the
    // new strip.
    w.motion.clear();
    panel->showCategory(3);
    EXPECT_EQ(panel->category(), 3);
    EXPECT_EQ(w.motion, (std::vector<std::string>{"tween mc y -650->277"}));
    EXPECT_TRUE(w.mc("panMc.downBtn")->mouseEnabled());
    EXPECT_FALSE(w.mc("panMc.downBtn")->filter().has_value());
    // Outlasts the drop, since a strip still moving would ignore the scrolls that follow.
    w.advance(1100);

    auto strip = w.mc("panMc.mc");
    auto up = w.mc("panMc.upBtn"), down = w.mc("panMc.downBtn");
    // One press of an arrow, with the strip's place and the state of both arrows once it has come
    // to rest.
    struct Scroll {
        bool down;
        double y;
        bool upOn, downOn;
    };
    // The strip goes 277, -5, -290 and back. A press past either end leaves it where it is with
    // that arrow still greyed, and only the middle position has both arrows working.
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
    // Part of the way from 277 to -5. Motion is cleared after the first scroll has been recorded,
    // so anything in it later would come from the two refused presses.
    w.advance(300);
    w.motion.clear();
    panel->scrollDown();
    panel->scrollUp();
    EXPECT_TRUE(w.motion.empty());
}

// A panel of three categories: the first on a strip of two positions with a pair of arrows,
// the second and third with their items on the panel itself; category buttons `cat1`..`cat3`
// of two frames (closed, open) and a ring of three frames.
json hiddenArrowArt(json& symbols) {
    // Replaces the strip and the panel that panelSymbols put in the same table.
    json items = json::array();
    for (int n = 1; n <= 3; ++n) items.push_back(place("box", "d" + std::to_string(n), key(0, 30.0 * n), 1));
    symbols["strip"] = symbolWith(1, items, false);
    // The strip and its arrows exist on frame 1 only, and the clear button on all three. The items
    // d1 to d3 appear again on frames 2 and 3, directly on the panel, so the same names are found
    // in the strip for category 1 and on the panel for the others.
    json own = json::array({onFrames(place("strip", "slide", key(0, 83)), 1, 1),
                            onFrames(place("box", "up", key(50, 0)), 1, 1),
                            onFrames(place("box", "down", key(50, 0)), 1, 1), place("box", "clear", key(80, 0), 3)});
    for (int n = 1; n <= 3; ++n) own.push_back(onFrames(place("box", "d" + std::to_string(n), key(0, 30.0 * n)), 2, 3));
    json panel = symbolWith(3, own, false);
    for (int f = 1; f <= 3; ++f)
        panel["actions"][std::to_string(f)] = json::array({{{"do", "stop"}}, {{"do", "call"}, {"op", "ready"}}});
    symbols["panel"] = panel;
    symbols["two"] = symbolWith(2, json::array({place("box", "", key(0, 0), 2)}));
    symbols["three"] = symbolWith(3, json::array({place("box", "", key(0, 0), 3)}));
    // cat4 bears the category prefix but lies past the layout's three categories, so its number
    // has to come out as 0.
    json clips = json::array({place("panel", "pan", key(100, 0), 2), place("three", "ring", key(300, 0), 2),
                              place("box", "cat4", key(400, 0), 2)});
    for (int n = 1; n <= 3; ++n) clips.push_back(place("two", "cat" + std::to_string(n), key(300, 40.0 * n), 2));
    return clips;
}

// The empty page lists belong to categories 2 and 3, which have no strip to move; category 1
// travels between 83 and -235. The mark is left to the test, and the ring is named whichever mark
// is chosen.
DecorPanel::Layout hiddenLayout(DecorPanel::Mark mark) {
    return {.panel = "pan",
            .strip = "slide",
            .itemPrefix = "d",
            .items = 3,
            .categoryPrefix = "cat",
            .categories = 3,
            .upButton = "up",
            .downButton = "down",
            .arrows = DecorPanel::Arrows::Hidden,
            .pages = {{83, -235}, {}, {}},
            .clearButton = "clear",
            .mark = mark,
            .ring = "ring"};
}

TEST(DecorPanel, HiddenArrowsSendTheStripToEitherEndFromWhereverItIs) {
    std::unique_ptr<DecorPanel> panel;
    json symbols = panelSymbols();
    json clips = hiddenArrowArt(symbols);
    PieceWorld w(clips, symbols, [&panel](PieceModule& m) {
        m.addOp("ready", [&panel](Clip& p) {
            if (panel) panel->setUp(p);
        });
    });
    panel = std::make_unique<DecorPanel>(*w.module, w.module->kit.cursor(),
                                         hiddenLayout(DecorPanel::Mark::ButtonFrames), w.module->grey);
    // The call made while the world was built found no panel, so the first frame is set up by
    // hand.
    panel->setUp(*w.mc("pan"));
    auto up = w.mc("pan.up"), down = w.mc("pan.down");
    EXPECT_FALSE(up->visible());
    EXPECT_TRUE(down->visible());
    // The hidden up arrow is readied too, so it needs no further set-up when it comes into view.
    for (const char* c : {"pan.up", "pan.down", "pan.clear", "pan.slide.d1", "pan.slide.d3"})
        EXPECT_TRUE(w.mc(c)->buttonMode()) << c;
    EXPECT_FALSE(up->filter().has_value()) << "hidden, never greyed";
    EXPECT_EQ(panel->arrowOf(*up), DecorPanel::Arrow::Up);
    EXPECT_EQ(panel->arrowOf(*w.mc("pan.clear")), DecorPanel::Arrow::None);
    EXPECT_EQ(panel->itemNumber(*w.mc("pan.slide.d2")), 2);

    ASSERT_TRUE(panel->scrolls());
    EXPECT_TRUE(panel->scrollDown());
    w.advance(300);
    // The arrows have already changed over while the strip is still moving, which is what allows
    // the press back up.
    EXPECT_FALSE(down->visible());
    EXPECT_TRUE(up->visible());
    w.motion.clear();
    EXPECT_TRUE(panel->scrollUp()) << "on its way down, the strip still turns back";
    ASSERT_EQ(w.motion.size(), 1U);
    // The start of the tween depends on how far the strip had come, so only the clip and the end
    // position are checked.
    EXPECT_EQ(w.motion[0].rfind("tween slide y ", 0), 0U) << w.motion[0];
    EXPECT_EQ(w.motion[0].substr(w.motion[0].size() - 4), "->83") << w.motion[0];
    w.advance(1100);
    EXPECT_EQ(w.mc("pan.slide")->y(), 83);
    EXPECT_FALSE(up->visible());
    EXPECT_TRUE(down->visible());

    // Category 2 has no strip: its items on the panel get ready, the arrows do nothing.
    panel->showCategory(2);
    EXPECT_EQ(panel->category(), 2);
    EXPECT_TRUE(w.mc("pan.d2")->buttonMode());
    EXPECT_TRUE(w.mc("pan.clear")->buttonMode());
    EXPECT_EQ(panel->itemNumber(*w.mc("pan.d3")), 3);
    // A caller can ask first, or go by the false that scrollDown returns; either way nothing
    // moves.
    EXPECT_FALSE(panel->scrolls());
    w.motion.clear();
    EXPECT_FALSE(panel->scrollDown());
    EXPECT_TRUE(w.motion.empty());
}

TEST(DecorPanel, TheOpenCategoryIsMarkedByARingOrByItsButtonsFrame) {
    for (auto mark : {DecorPanel::Mark::Ring, DecorPanel::Mark::ButtonFrames, DecorPanel::Mark::PanelArt}) {
        json symbols = panelSymbols();
        json clips = hiddenArrowArt(symbols);
        // The operation may stay empty, as the marks are checked without any items being readied.
        PieceWorld w(clips, symbols, [](PieceModule& m) { m.addOp("ready", [](Clip&) {}); });
        DecorPanel panel(*w.module, w.module->kit.cursor(), hiddenLayout(mark), w.module->grey);
        // Going from 3 to 2 has to close the button of 3, and showing 2 again has to leave its
        // mark in place.
        for (int open : {3, 2, 2}) {
            panel.showCategory(open);
            // Ring puts the ring on the category's number and leaves the buttons closed;
            // ButtonFrames opens one button and leaves the ring on 1; PanelArt touches neither.
            EXPECT_EQ(w.mc("ring")->currentFrame(), mark == DecorPanel::Mark::Ring ? open : 1);
            for (int k = 1; k <= 3; ++k)
                EXPECT_EQ(w.mc("cat" + std::to_string(k))->currentFrame(),
                          mark == DecorPanel::Mark::ButtonFrames && k == open ? 2 : 1)
                    << k;
        }
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(panel.categoryNumber(*w.mc("cat" + std::to_string(k))), k);
        EXPECT_EQ(panel.categoryNumber(*w.mc("cat4")), 0) << "beyond the categories";
        EXPECT_EQ(panel.categoryNumber(*w.mc("pan.d1")), 0);
    }
}

// Three categories of two items from tool frame 10: a pair of places that fades in, a
// place that flashes and is empty on its label "end", and one that clears to its frame 3.
TEST(DecorPlaces, ItemsGoOnTheirCategorysPlacesAndClearEmptiesOneCategory) {
    json symbols;
    symbols["spot"] = symbolWith(3, json::array({place("box", "", key(0, 0), 3)}));
    symbols["flourish"] = symbolWith(5, json::array({place("box", "", key(0, 0), 5)}));
    symbols["labelled"] =
        symbolWith(3, json::array({place("box", "", key(0, 0), 3), place("flourish", "anim", key(0, 0), 3)}));
    // The label sits on frame 3, so an emptied q differs from one that merely went back to frame
    // 1.
    symbols["labelled"]["labels"] = {{"end", 3}};
    json clips = json::array({place("spot", "p1", key(0, 0), 2), place("spot", "p2", key(20, 0), 2),
                              place("labelled", "q", key(40, 0), 2), place("spot", "r", key(60, 0), 2)});
    PieceWorld w(clips, symbols);
    // Both passes use the same clips, so clearAll in the second also has to empty what the first
    // left on p2's neighbours and r.
    for (bool hidden : {false, true}) {
        DecorPlaces places(*w.module, {.categories = {{{"p1", "p2"}, DecorPlaces::Look::Fade},
                                                      {{"q"}, DecorPlaces::Look::Flash, 1, "end"},
                                                      {{"r"}, DecorPlaces::Look::Flash, 3}},
                                       .firstTool = 10,
                                       .perCategory = 2,
                                       .hiddenWhenEmpty = hidden,
                                       .seconds = 0.7});
        EXPECT_EQ(places.firstTool(), 10);
        EXPECT_EQ(places.lastTool(), 15);
        // Categories take consecutive blocks of two frames: frame 13 is 3 past the first, so 3 / 2
        // + 1 gives category 2 and 3 % 2 + 1 gives item 2. toolFrame has to lead back to 13.
        for (int f = 10; f <= 15; ++f) {
            auto held = places.held(f);
            ASSERT_TRUE(held) << f;
            EXPECT_EQ(*held, (DecorPlaces::Held{(f - 10) / 2 + 1, (f - 10) % 2 + 1})) << f;
            EXPECT_EQ(places.toolFrame(held->category, held->item), f);
        }
        // Frames on either side of 10 to 15 hold no decoration, the empty hand's 1 among them.
        for (int f : {1, 9, 16}) EXPECT_FALSE(places.held(f)) << f;
        // Categories and items count from 1, so 0 is out of range just as category 4 and item 3
        // are; the answer is then 0, which is no tool frame.
        for (auto [k, n] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 3}}) EXPECT_EQ(places.toolFrame(k, n), 0) << k << n;

        // Each place goes to its own empty state: p1 to frame 1, q to its label, r to frame 3.
        // Places are hidden as well only where the layout asks for it.
        places.clearAll();
        EXPECT_EQ(w.mc("p1")->currentFrame(), 1);
        EXPECT_EQ(w.mc("q")->currentLabel(), std::optional<std::string>("end"));
        EXPECT_EQ(w.mc("r")->currentFrame(), 3);
        for (const char* c : {"p1", "p2", "q", "r"}) EXPECT_EQ(w.mc(c)->visible(), !hidden) << c;

        w.motion.clear();
        places.put({1, 2});
        places.put({2, 1});
        places.put({3, 2});
        places.put({2, 2}); // replaces the first
        // Category 1 fades in both of its places from one put, and replacing the item on q flashes
        // it a second time.
        EXPECT_EQ(w.motion, (std::vector<std::string>{"fade p1 0.7", "fade p2 0.7", "flash q 0.7", "flash r 0.7",
                                                      "flash q 0.7"}));
        // An item shows on the frame of its own number, and the last item put on each category was
        // its second.
        EXPECT_EQ(w.mc("p1")->currentFrame(), 2);
        EXPECT_EQ(w.mc("p2")->currentFrame(), 2);
        EXPECT_EQ(w.mc("q")->currentFrame(), 2);
        EXPECT_EQ(w.mc("r")->currentFrame(), 2);
        // No time is advanced between the put and this check, so the flourish has to start at
        // once.
        EXPECT_EQ(w.mc("q.anim")->currentFrame(), 2) << "the flourish plays";
        EXPECT_TRUE(w.mc("q.anim")->playing());
        // Putting an item on also brings back a place that was hidden while empty.
        for (const char* c : {"p1", "p2", "q", "r"}) EXPECT_TRUE(w.mc(c)->visible()) << c;

        places.clear(2);
        EXPECT_EQ(w.mc("q")->currentLabel(), std::optional<std::string>("end"));
        EXPECT_EQ(w.mc("q")->visible(), !hidden);
        EXPECT_EQ(w.mc("p1")->currentFrame(), 2) << "the other categories keep theirs";
        EXPECT_EQ(w.mc("r")->currentFrame(), 2);
        // Clearing a category empties all its places, so p2 goes along with p1.
        places.clear(1);
        EXPECT_EQ(w.mc("p2")->currentFrame(), 1);
        EXPECT_EQ(w.mc("p2")->visible(), !hidden);
    }
}

} // namespace
} // namespace dulcora::test
