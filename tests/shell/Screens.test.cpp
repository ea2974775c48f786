// Every screen of the Shell rendered through the software renderer, written to
// <build>/test-output/shell/ to be looked at, with the few facts about each picture that the
// behaviour relies on.
#include "ShellHarness.hpp"

#include <filesystem>

#include "platform/desktop/PngFile.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/services/ImageCodec.hpp"

namespace dulcora::test {
namespace {

// Renders the stage without a window and saves what the Shell's screens look like. shootStage
// takes the stage's render list, draws it in software, writes a PNG and returns the same image, so
// a test can check pixels of the picture it has just saved. The long test is one continuous walk
// from the consent notice to a recipe, where each shot depends on the steps before it.
Image shootStage(ShellHarness& h, const std::string& name) {
    RenderList list;
    h.stage.buildRenderList(list);
    Image image = SoftwareRenderer().renderToImage(list);
    const auto dir = std::filesystem::path(DULCORA_TEST_OUTPUT_DIR) / "shell";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(writePngFile(image, dir / (name + ".png")));
    return image;
}

class ShellScreens : public testing::Test {
protected:
    Image shoot(const std::string& name) { return shootStage(h, name); }

    // Pixels of the fixture module's green backdrop, on a grid over the stage.
    static int moduleGreen(const Image& image) {
        // Samples one pixel in every 8 by 8 block; an 800 by 600 image gives 100 times 75, or 7500
        // samples. The colour must match exactly, so pixels blended with something else do not
        // count.
        int n = 0;
        for (int y = 2; y < image.height; y += 8)
            for (int x = 2; x < image.width; x += 8) {
                const auto* p = image.pixel(x, y);
                n += p[0] == 0 && p[1] == 160 && p[2] == 0;
            }
        return n;
    }

    // Built without a store, and the walk then begins at the consent notice. googletest makes a
    // new fixture, and so a new harness, for each test.
    ShellHarness h{{.store = nullptr}};
};

TEST_F(ShellScreens, EveryScreenRendered) {
    h.start();
    h.run(200);
    shoot("01-consent-notice");
    h.tap("mv_terms.btn_openterms");
    for (int page = 1; page <= 4; ++page) {
        shoot("02-terms-page" + std::to_string(page));
        // Each page has its own next button; the fourth has none to press and is left through
        // btnAgree4.
        if (page < 4) h.tap("mv_terms.btnNext" + std::to_string(page));
    }
    h.tap("mv_terms.btnAgree4");
    h.runUntil([&] { return h.frame() == 16; }, 2000);
    h.run(2000);
    shoot("03-splash");
    h.runUntil([&] { return h.frame() == 30; }, 15000);
    h.run(1500);
    shoot("04-menu");
    // Muted for this shot, so the picture shows the toggle's second frame; it is switched back
    // once the dialog has closed.
    h.tap("mute_mc");
    h.shell->loadMenu();
    h.run(800);
    shoot("05-dialog-menu");
    h.tap("mv_exit.btn1");
    h.run(800);
    h.tap("mute_mc");
    // Holds the load back so that the loading screen stays up long enough to be shot; opening the
    // gate later lets the recipe come in.
    h.gate.close();
    h.tap("mv2");
    h.runUntil([&] { return h.frame() == 31; }, 2000);
    h.run(500);
    shoot("06-loading");
    h.gate.open();
    h.settleLoads();
    h.run(100);
    const Image recipe = shoot("07-recipe");
    EXPECT_GT(moduleGreen(recipe), 1000) << "the module shows under the banner backdrop";
    h.shell->goAds();
    h.run(1500);
    EXPECT_EQ(moduleGreen(shoot("08-curtain")), 0) << "the curtain covers the whole stage";
    // 4100 ms after goAds() the curtain must be gone without a trace: the green count has to equal
    // the one taken before it, not just come close.
    h.run(2600);
    EXPECT_EQ(moduleGreen(shoot("09-curtain-up")), moduleGreen(recipe));
    h.shell->openExit();
    h.run(800);
    shoot("10-dialog-recipe");
}

// Stands outside the fixture because it needs a harness with the gate switched on.
TEST(ShellScreensGate, GrownUpCheckOverTheDialog) {
    ShellHarness h({.parentalGate = true});
    const std::string server = h.platform.settings.promoServer;
    h.fakeWeb.answer(server + "mobile/dulcora.xml", {200, "<p><gTitle>choco</gTitle><gId>com.other.game</gId></p>"});
    h.fakeWeb.answerImage(server + "mobile/promo/choco.png", gradient(120, 120));
    h.start();
    h.runUntil([&] { return h.frame() == 30; }, 15000);
    h.shell->loadMenu();
    h.run(800);
    h.tap("mv_exit._g");
    h.run(100);
    shootStage(h, "11-gate");
    h.press(h.clip("mv_gate.gateHold"));
    // 2000 of 3000 ms light 16 of the 24 segments, an arc of 240 degrees from the top.
    h.run(2000);
    const Image held = shootStage(h, "12-gate-held-2s");
    // Two thirds of the ring are gold: the segment at twelve o'clock is, nine o'clock is not.
    const ClipPtr hold = h.clip("mv_gate.gateHold");
    const Point c = centreOf(*hold);
    // The sample lies straight above the lock's centre, 78 pixels up, on the ring's first part.
    // High red with low blue tells gold from an unlit segment.
    const auto* top = held.pixel(static_cast<int>(c.x), static_cast<int>(c.y - 2 - 76));
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 80) << "gold at the top";
    h.release(hold);
}

} // namespace
} // namespace dulcora::test
