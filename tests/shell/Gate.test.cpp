// The grown-up check in front of links out of the game: off, a link opens on one tap; on,
// only after the lock has been held for 3 s, and the close button, the back key or 10 s
// with no hold cancel it.
#include "ShellHarness.hpp"

namespace dulcora::test {
namespace {

// Checks the hold-to-open panel between a promotion link and the outside world, with faked web
// answers and a list of opened links in place of real ones. toMenuWithPromotion has to run first,
// as it makes the promotion button live; a tap on that button then opens the link or shows the
// panel, depending on the parentalGate setting. The tests move simulated time to just before and
// just after the limits, 3 s of holding and 10 s without a hold. The cancel cases share one body
// and differ in the action that closes the panel.
const std::string kFeed = "<promo><gTitle>choco</gTitle><gId>com.other.game</gId></promo>";
// The id is the feed's gId. Comparing the whole list also proves that the link was opened exactly
// once.
const std::vector<std::string> kOpened = {"market://details?id=com.other.game"};

// On the menu with the promotion button live.
void toMenuWithPromotion(ShellHarness& h) {
    const std::string server = h.platform.settings.promoServer;
    // Both answers are in place before start(), so they are ready whenever the Shell asks. The
    // picture's name, choco.png, follows the feed's gTitle.
    h.fakeWeb.answer(server + "mobile/dulcora.xml", {200, kFeed});
    h.fakeWeb.answerImage(server + "mobile/promo/choco.png", gradient(120, 120));
    h.start();
    // ASSERT_ macros need a function that returns void, which is why the harness is passed in and
    // not returned.
    ASSERT_TRUE(h.runUntil([&] { return h.frame() == 30; }, 15000));
    ASSERT_TRUE(h.clip("_gg")->buttonMode());
}

// Counts the lit segments of the ring, s1 to s24. With 3000 ms for the full ring, one segment
// stands for 125 ms of holding.
int ringShown(ShellHarness& h) {
    int n = 0;
    for (int i = 1; i <= 24; ++i) n += h.clip("mv_gate.gateRing.s" + std::to_string(i))->visible() ? 1 : 0;
    return n;
}

TEST(ShellGate, OffByDefaultTheLinkOpensAtOnce) {
    ShellHarness h;
    toMenuWithPromotion(h);
    h.tap("_gg");
    EXPECT_EQ(h.links.opened(), kOpened);
    EXPECT_FALSE(h.clip("mv_gate")->visible());
}

TEST(ShellGate, HoldingTheLockForThreeSecondsOpensTheLink) {
    ShellHarness h({.parentalGate = true});
    toMenuWithPromotion(h);
    h.tap("_gg");
    ASSERT_TRUE(h.clip("mv_gate")->visible());
    EXPECT_TRUE(h.links.opened().empty()) << "nothing leaves on the tap";
    EXPECT_EQ(h.field("gate")["link"], kOpened[0]);
    h.tap("mv1");
    EXPECT_EQ(h.field("screen"), "home") << "the panel's dim catches presses meant for the menu";

    h.press(h.clip("mv_gate.gateHold"));
    // Half of the 3000 ms lights half of the 24 segments, so 12. The next steps reach 2990 ms,
    // where nothing may open yet, and 3010 ms, where the link must have opened.
    h.run(1500);
    EXPECT_EQ(ringShown(h), 12) << "the ring fills with the hold";
    h.run(1490);
    EXPECT_TRUE(h.links.opened().empty());
    h.run(20);
    EXPECT_EQ(h.links.opened(), kOpened);
    EXPECT_FALSE(h.clip("mv_gate")->visible());
    EXPECT_EQ(h.field("gate"), nullptr);
    h.release(h.clip("mv_gate.gateHold"));
    // Longer than both the hold and the 10 s limit, so a timer left running would have fired by
    // now; the count must stay at one.
    h.run(12000);
    EXPECT_EQ(h.links.opened().size(), 1u);
}

TEST(ShellGate, LettingGoEarlyEmptiesTheRingAndOpensNothing) {
    ShellHarness h({.parentalGate = true});
    toMenuWithPromotion(h);
    h.tap("_gg");
    ClipPtr hold = h.clip("mv_gate.gateHold");
    // Three presses of 2 s make 6 s in total, twice what a single hold needs, yet each one starts
    // again from an empty ring.
    for (int i = 0; i < 3; ++i) { // taps, however many, never add up to a hold
        h.press(hold);
        h.run(2000);
        h.release(hold);
        EXPECT_EQ(ringShown(h), 0);
    }
    h.run(500);
    EXPECT_TRUE(h.links.opened().empty());
    EXPECT_TRUE(h.clip("mv_gate")->visible());
}

// One way of cancelling. act gets the harness with the panel open and must leave the panel closed,
// moving time on itself if it needs to; name becomes part of the test's name.
struct CancelCase {
    const char* name;
    std::function<void(ShellHarness&)> act;
};

class ShellGateCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(ShellGateCancel, ClosesThePanelAndOpensNothing) {
    ShellHarness h({.parentalGate = true});
    toMenuWithPromotion(h);
    h.tap("_gg");
    ASSERT_TRUE(h.clip("mv_gate")->visible());
    GetParam().act(h);
    EXPECT_FALSE(h.clip("mv_gate")->visible());
    EXPECT_EQ(h.field("gate"), nullptr);
    // The lock no longer answers, and nothing opens later.
    h.press(h.clip("mv_gate.gateHold"));
    // A second more than a full hold, so a lock that still listened would have opened the link.
    h.run(4000);
    h.release(h.clip("mv_gate.gateHold"));
    EXPECT_TRUE(h.links.opened().empty());
    // Neither the idle limit nor the hold may leave a timer behind once the panel is closed.
    EXPECT_EQ(h.stage.timers().count(), 0u);
    // The game goes on: the menu takes presses again.
    h.tap("mv1");
    EXPECT_EQ(h.field("screen"), "recipe1");
}

// The last argument names each case after its name field; googletest wants these unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shell, ShellGateCancel,
                         testing::Values(CancelCase{"CloseButton", [](ShellHarness& h) { h.tap("mv_gate.gateClose"); }},
                                         CancelCase{"BackKey",
                                                    [](ShellHarness& h) {
                                                        // The panel takes the key for itself: the call
                                                        // reports it as handled, and after 800 ms the dialog
                                                        // is still on its closed frame.
                                                        EXPECT_TRUE(h.shell->checkKeypress(Shell::Key::Back));
                                                        h.run(800);
                                                        EXPECT_EQ(h.clip("mv_exit")->currentFrame(), 1)
                                                            << "no dialog over it";
                                                    }},
                                         CancelCase{"TenSecondsWithNoHold",
                                                    [](ShellHarness& h) {
                                                        // 9980 ms is just short of the 10 s limit and 10020
                                                        // ms just past it.
                                                        h.run(9980);
                                                        EXPECT_TRUE(h.clip("mv_gate")->visible());
                                                        h.run(40);
                                                    }},
                                         CancelCase{"TenSecondsAfterAnEarlyLetGo",
                                                    [](ShellHarness& h) {
                                                        h.run(5000);
                                                        h.press(h.clip("mv_gate.gateHold"));
                                                        h.run(2000);
                                                        h.release(h.clip("mv_gate.gateHold"));
                                                        // By now 16980 ms have passed since the panel
                                                        // opened, but just 9980 since the let-go, so it must
                                                        // still be there.
                                                        h.run(9980);
                                                        EXPECT_TRUE(h.clip("mv_gate")->visible())
                                                            << "counted again from the let-go";
                                                        h.run(40);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellGate, TheDialogsMoreGamesGoesThroughItAboveTheDialog) {
    ShellHarness h({.parentalGate = true});
    toMenuWithPromotion(h);
    h.shell->loadMenu();
    h.run(800);
    h.tap("mv_exit._g");
    ASSERT_TRUE(h.clip("mv_gate")->visible());
    const auto& kids = h.main()->children();
    // The last child is drawn on top, so the panel has to come after the dialog in the list to
    // catch its presses.
    EXPECT_EQ(kids.back(), h.clip("mv_gate")) << "on top of the dialog";
    h.tap("mv_exit.btn3");
    EXPECT_EQ(h.quits, 0) << "the dialog under the panel takes no presses";
    h.press(h.clip("mv_gate.gateHold"));
    h.run(3000);
    EXPECT_EQ(h.links.opened(), kOpened);
}

} // namespace
} // namespace dulcora::test
