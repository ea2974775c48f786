// The automation driver's protocol, on the real game.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "Harness.hpp"
#include "platform/services/ImageCodec.hpp"

using namespace dulcora;
using namespace dulcora::test;
using nlohmann::json;

// The harness has not been taken to the menu, so no recipe module is loaded: "@module.x" and the
// show command have nothing to act on. Other entries fail earlier, as text that is not JSON, as
// JSON that is not an object, or on a missing, negative or unknown argument.
TEST(Driver, BadCommandsAreAnsweredWithAnErrorAndTheDriverGoesOn) {
    GameHarness h;
    const char* bad[] = {"not json",
                         "[1,2]",
                         R"({"cmd":"fly"})",
                         R"({"cmd":"advance"})",
                         R"({"cmd":"advance","ms":-5})",
                         R"({"cmd":"pointer","type":"hover","x":1,"y":1})",
                         R"({"cmd":"tap","path":"nope.nothing"})",
                         R"({"cmd":"query"})",
                         R"({"cmd":"key","key":"F5"})",
                         R"({"cmd":"tap","path":"@module.x"})",
                         R"({"cmd":"ad","event":"show"})",
                         R"({"cmd":"ad","event":"dismiss"})",
                         R"({"cmd":"show","label":"decoPage"})"};
    for (const char* line : bad) {
        // The explicit std::string picks the overload that hands the driver raw text. A bare const
        // char* converts to json just as well as to std::string, so the call would be ambiguous.
        json a = h.cmd(std::string(line));
        EXPECT_EQ(a["ok"], false) << line;
        EXPECT_TRUE(a["error"].is_string()) << line;
    }
    // The clock reads exactly 250 after a single good advance, so none of the refused commands
    // moved time, the one asking for -5 ms included.
    EXPECT_EQ(h.advance(250)["time_ms"], 250.0);
    // Asking about a missing clip is a valid question with the answer "no", while a tap on a
    // missing clip, as in the list above, is an error.
    EXPECT_EQ(h.query("no.such.clip"), (json{{"ok", true}, {"exists", false}}));
}

// The steps are spelled out here because toMenu() would press the agree button itself and hide the
// state before it.
TEST(Driver, FirstLaunchHoldsOnTheConsentNoticeUntilAgreedThenReachesTheMenu) {
    GameHarness h;
    h.advance(3000);
    json s = h.state();
    EXPECT_EQ(s["frameRate"], 0.0);
    EXPECT_EQ(h.query("mv_terms")["frame"], 2);
    // Before consent the store lives in memory only: its counters are already 0 there, no file
    // exists, and agree_privacy is absent rather than 0.
    EXPECT_EQ(s["storeFile"], nullptr);
    EXPECT_EQ(s["store"]["jucat1"], 0);
    EXPECT_FALSE(s["store"].contains("agree_privacy"));
    ASSERT_EQ(h.tap("mv_terms.btnAgree")["ok"], true);
    s = h.state();
    // No quit or background event comes between the tap and this check, so agreeing itself writes
    // the file, and with it the whole store: jucat5 is there too.
    EXPECT_EQ(s["storeFile"]["agree_privacy"], 1);
    EXPECT_EQ(s["storeFile"]["jucat5"], 0);
    h.toMenu();
    s = h.state();
    EXPECT_EQ(s["shell"]["screen"], "home");
    EXPECT_EQ(s["shell"]["firstTimePlay"], false);
    EXPECT_EQ(s["analytics"], json::array({"Menu"}));
    ASSERT_EQ(s["sounds"].size(), 1u);
    EXPECT_EQ(s["sounds"][0]["asset"], "snd_home");
    EXPECT_EQ(s["sounds"][0]["owner"], "shell");
}

TEST(Driver, QueryPointAndHiddenClips) {
    GameHarness h;
    h.toMenu();
    json q = h.query("mv1");
    EXPECT_EQ(q["exists"], true);
    EXPECT_EQ(q["onStage"], true);
    json p = h.cmd({{"cmd", "point"}, {"path", "mv1"}});
    ASSERT_EQ(p["ok"], true);
    const json& b = q["bounds"];
    EXPECT_GE(p["x"].get<double>(), b["x"].get<double>());
    EXPECT_LE(p["x"].get<double>(), b["x"].get<double>() + b["w"].get<double>());
    // The closed pause dialog shows nothing to press.
    EXPECT_EQ(h.cmd({{"cmd", "point"}, {"path", "mv_exit.btn4"}})["ok"], false);
    // The back key opens the pause dialog. After 800 ms it stands on frame 2, and the path that
    // gave no point a moment ago now gives one.
    EXPECT_EQ(h.cmd({{"cmd", "key"}, {"key", "back"}})["suppressed"], true);
    h.advance(800);
    EXPECT_EQ(h.query("mv_exit")["frame"], 2);
    EXPECT_EQ(h.cmd({{"cmd", "point"}, {"path", "mv_exit.btn4"}})["ok"], true);
}

TEST(Driver, ScreenshotIsAnEightHundredBySixHundredPng) {
    GameHarness h;
    h.toMenu();
    // The picture goes into the harness's temporary folder, which is deleted with the harness.
    std::string path = (h.store.path / "menu.png").string();
    ASSERT_EQ(h.cmd({{"cmd", "screenshot"}, {"path", path}})["ok"], true);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto img = decodePng(bytes);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 800);
    EXPECT_EQ(img->height, 600);
    // A path that cannot be written must come back as an error answer, not end the run.
    EXPECT_EQ(h.cmd({{"cmd", "screenshot"}, {"path", "/nonexistent-dir/x.png"}})["ok"], false);
}

TEST(Driver, RecipeButtonLoadsTheModuleAndFieldsShowIt) {
    GameHarness h;
    h.toMenu();
    ASSERT_EQ(h.tap("mv1")["ok"], true);
    h.advance(1100); // the button's press tween
    // The press tween has to run out before this: settle waits for pending loads, and the module
    // is expected only after both steps.
    EXPECT_EQ(h.cmd({{"cmd", "settle"}, {"timeout_ms", kSettleMs}})["pending"], 0);
    h.advance(100);
    json s = h.state();
    EXPECT_EQ(s["module"], "recipe1");
    EXPECT_EQ(s["shell"]["screen"], "recipe1");
    json f = h.cmd({{"cmd", "fields"}});
    EXPECT_EQ(f["module"]["levelNum1"], 1);
    EXPECT_EQ(h.query("@module")["label"], "startpage");
    // A label the module does not have is refused. The real one is then read back from the main
    // clip, which proves that the screen changed and not just that the command was accepted.
    EXPECT_EQ(h.cmd({{"cmd", "show"}, {"label", "no such screen"}})["ok"], false);
    EXPECT_EQ(h.cmd({{"cmd", "show"}, {"label", "Levelselect"}})["ok"], true);
    EXPECT_EQ(h.query("@module")["label"], "Levelselect");
}

TEST(Driver, QuitWritesTheStoreAndStopsReading) {
    GameHarness h;
    h.advance(100);
    h.tap("mv_terms.btnAgree");
    EXPECT_EQ(h.cmd({{"cmd", "quit"}})["ok"], true);
    EXPECT_TRUE(h.driver->quitRequested());
    // The file is read straight from disk, at the place the harness gave as storeDir. The tap's
    // own result is not checked above, but a failed one would show here as a missing
    // agree_privacy.
    std::ifstream in(h.store.path / "store" / "dulcora.json");
    json disk = json::parse(in);
    EXPECT_EQ(disk["agree_privacy"], 1);
}

// A phone's browser or a desktop session may end the process while the game is away, without
// a normal quit, so going to the background writes what the store holds in memory.
TEST(Driver, GoingToTheBackgroundWritesTheStore) {
    GameHarness h;
    // Time passes but the notice is left unanswered, so no consent has written the file before the
    // background event does.
    h.advance(100);
    ASSERT_EQ(h.state()["storeFile"], nullptr) << "a first start keeps its flags in memory";
    EXPECT_EQ(h.cmd({{"cmd", "lifecycle"}, {"event", "background"}})["ok"], true);
    json disk = h.state()["storeFile"];
    ASSERT_TRUE(disk.is_object());
    for (const char* key : {"jucat1", "jucat2", "jucat3", "jucat4", "jucat5"}) EXPECT_EQ(disk[key], 0) << key;
}

// The pause dialog's Quit writes the store and silences the game at once, on every target;
// the window and the driver then end, and a browser page shows its end panel.
TEST(Driver, QuitFromThePauseDialogWritesTheStoreAndStopsEverySound) {
    GameHarness h;
    h.toMenu();
    ASSERT_FALSE(h.state()["sounds"].empty()) << "the menu plays its music";
    EXPECT_EQ(h.cmd({{"cmd", "key"}, {"key", "back"}})["ok"], true);
    h.advance(800);
    // The consent wrote the store; without its file a write at Quit is plain to see.
    std::filesystem::remove(h.store.path / "store" / "dulcora.json");
    ASSERT_EQ(h.state()["storeFile"], nullptr);
    ASSERT_EQ(h.tap("mv_exit.btn3")["ok"], true);
    EXPECT_TRUE(h.game->quitRequested());
    // No time is advanced after the tap, so the silence and the written file must come from the
    // press itself, not from a later frame.
    json s = h.state();
    EXPECT_EQ(s["sounds"], json::array());
    EXPECT_EQ(s["storeFile"]["agree_privacy"], 1);
    EXPECT_EQ(s["storeFile"]["jucat3"], 0);
}

// Runs the built program as a separate process, so its own reading loop and exit status are
// covered, which the in-process harness bypasses.
TEST(DriverProcess, AnswersOneLinePerCommandOnStandardOutputOnly) {
    TempDir dir;
    std::string cmds = R"({"cmd":"advance","ms":40})"
                       "\n"
                       R"(garbage)"
                       "\n"
                       "  \r\n"
                       R"({"cmd":"quit"})"
                       "\n";
    std::string in = (dir.path / "in.txt").string();
    std::ofstream(in) << cmds;
    // Standard error is thrown away and only standard output is read, so a log line printed to the
    // wrong stream would upset the count of answers. The data folder is a temporary one, which
    // keeps the run off any real store.
    std::string line = std::string(DULCORA_PROGRAM) + " --drive --assets " + DULCORA_TEST_DATA_DIR + " --data-dir " +
                       (dir.path / "s").string() + " < " + in + " 2>/dev/null";
    FILE* p = popen(line.c_str(), "r");
    ASSERT_TRUE(p);
    std::vector<std::string> lines;
    // An answer longer than 4095 characters would arrive as two entries and break the count below;
    // the four expected here are short.
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) lines.emplace_back(buf);
    // pclose gives the shell's wait status, so 0 means the program ended normally with exit code 0
    // after the quit command.
    EXPECT_EQ(pclose(p), 0);
    ASSERT_EQ(lines.size(), 4u) << "a blank line is answered too";
    EXPECT_EQ(json::parse(lines[0])["time_ms"], 40.0);
    EXPECT_EQ(json::parse(lines[1])["ok"], false);
    EXPECT_EQ(json::parse(lines[2]), (json{{"ok", false}, {"error", "empty line"}}));
    EXPECT_EQ(json::parse(lines[3])["ok"], true);
}
