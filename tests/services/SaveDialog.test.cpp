/*
 * Exercises how a picture gets from the game to a file: the name is cleaned, a destination is
 * chosen and the outcome is reported through a completion. The name rules are tested as plain
 * functions, then the headless dialog against a scratch folder, then the desktop dialog against
 * fake helpers. For the desktop dialog the tests fix an order of choices: the portal, then zenity,
 * then the pictures folder. The next one is tried when one is unavailable, while a cancel or a
 * refusal ends the save. Completions arrive from poll(), so a test has to poll after saveFile()
 * before it looks at the outcome.
 */
#include "platform/desktop/AtomicFile.hpp"
#include "platform/desktop/DesktopSaveDialog.hpp"
#include "platform/headless/HeadlessSaveDialog.hpp"

#include "FakePortal.hpp"
#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

#include <signal.h>

namespace dulcora {
namespace {

using test::readText;
using test::writeScript;

// Holds bytes above 0x7F, so a conversion to another text encoding on the way to disk would show
// when the file is compared with text(jpegBytes).
const std::vector<std::uint8_t> jpegBytes = {0xFF, 0xD8, 0xFF, 0xE0, 'd', 'u', 'l', 'c', 0xFF, 0xD9};

std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

struct NameCase {
    const char* proposed;
    const char* expected;
};

// The instantiated cases register under Names/SanitizedName, so the plain TEST further down can
// use the same suite name without clashing with this fixture.
class SanitizedName : public testing::TestWithParam<NameCase> {};

// Slashes and backslashes become dashes and leading dots and spaces go: "../../.bashrc" turns into
// "..-..-.bashrc" and then "-..-.bashrc". Control characters are dropped, not replaced, which
// leaves "[31m" behind from the escape sequence.
TEST_P(SanitizedName, IsAPlainFileName) { EXPECT_EQ(sanitizeFileName(GetParam().proposed), GetParam().expected); }

// A name with nothing left after cleaning becomes "Dulcora". Cases are named by index because the
// proposed names hold characters that a test name may not, so inserting one in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Names, SanitizedName,
    testing::Values(NameCase{"Rainbow Cake.jpg", "Rainbow Cake.jpg"}, NameCase{"../../.bashrc", "-..-.bashrc"},
                    NameCase{"/etc/passwd", "-etc-passwd"}, NameCase{".hidden.jpg", "hidden.jpg"},
                    NameCase{"  . Cake.jpg  ", "Cake.jpg"}, NameCase{"Cake\n\x1b[31m\t.jpg", "Cake[31m.jpg"},
                    NameCase{"a\\b.jpg", "a-b.jpg"}, NameCase{"...", "Dulcora"}, NameCase{"", "Dulcora"},
                    NameCase{"Tort cu căpșuni.jpg", "Tort cu căpșuni.jpg"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The input is 150 * 2 + 4 = 304 bytes, over the limit of 200. The stem has to be shortened, not
// the end of the whole name, or ".jpg" would be lost.
TEST(SanitizedName, LongNamesAreCutOnACharacterBoundaryKeepingTheExtension) {
    std::string longName;
    for (int i = 0; i < 150; ++i) longName += "ă"; // two bytes each
    const std::string name = sanitizeFileName(longName + ".jpg");
    EXPECT_LE(name.size(), 200u);
    EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
    // The stem holds only two-byte characters, so an odd byte count would mean that the cut fell
    // inside one.
    EXPECT_EQ((name.size() - 4) % 2, 0u) << "no half character";
}

// Number 1 means the plain name, so counting starts with " (2)". Only the last dot starts the
// extension: "my.cake.jpg" gives "my.cake (2).jpg".
TEST(NumberedName, InsertsTheNumberBeforeTheExtension) {
    EXPECT_EQ(numberedName("Rainbow Cake.jpg", 1), "Rainbow Cake.jpg");
    EXPECT_EQ(numberedName("Rainbow Cake.jpg", 2), "Rainbow Cake (2).jpg");
    EXPECT_EQ(numberedName("Cake", 3), "Cake (3)");
    EXPECT_EQ(numberedName("my.cake.jpg", 2), "my.cake (2).jpg");
}

TEST(HeadlessSaveDialog, WritesWithoutOverwritingAndRecords) {
    test::ScratchFolder folder;
    test::writeText(folder / "Rainbow Cake.jpg", "older picture");
    HeadlessSaveDialog dialog(folder.path());
    std::vector<bool> outcomes;
    dialog.saveFile("Rainbow Cake.jpg", jpegBytes, [&](bool saved) { outcomes.push_back(saved); });
    // The same name again, before any poll: the older file holds the plain name and the first save
    // takes (2), so this one must move on to (3).
    dialog.saveFile("Rainbow Cake.jpg", jpegBytes, [&](bool saved) { outcomes.push_back(saved); });
    EXPECT_TRUE(outcomes.empty()) << "completions only from poll";
    dialog.poll();
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(readText(folder / "Rainbow Cake.jpg"), "older picture");
    EXPECT_EQ(dialog.written(),
              (std::vector<std::filesystem::path>{folder / "Rainbow Cake (2).jpg", folder / "Rainbow Cake (3).jpg"}));
    EXPECT_EQ(readText(folder / "Rainbow Cake (3).jpg"), text(jpegBytes));
}

TEST(HeadlessSaveDialog, WithoutAFolderEverySaveIsCancelled) {
    HeadlessSaveDialog dialog;
    std::optional<bool> saved;
    dialog.saveFile("Black Forest Cake.jpg", jpegBytes, [&](bool s) { saved = s; });
    dialog.poll();
    // An empty optional does not equal false, so this also proves that the completion ran.
    EXPECT_EQ(saved, false);
    ASSERT_EQ(dialog.records().size(), 1u);
    EXPECT_FALSE(dialog.records()[0].savedTo);
}

TEST(HeadlessSaveDialog, SanitisedNameStaysInsideTheFolder) {
    test::ScratchFolder folder;
    std::filesystem::create_directories(folder / "pics");
    HeadlessSaveDialog dialog(folder / "pics");
    // The slash turns into a dash and the leading dots go, so the name becomes "-escaped.jpg" and
    // cannot climb out of pics.
    dialog.saveFile("../escaped.jpg", jpegBytes, {});
    dialog.poll();
    EXPECT_FALSE(std::filesystem::exists(folder / "escaped.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folder / "pics" / "-escaped.jpg"));
}

// The desktop dialog with stand-ins for zenity and the portal.
class DesktopSaveDialogTest : public testing::Test {
protected:
    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in the order of declaration.
    test::ScratchFolder m_scratch;
    // Not created here, because some tests check that the dialog makes it.
    std::filesystem::path m_pictures = m_scratch / "Pictures";
    std::filesystem::path m_zenityArgs = m_scratch / "zenity-args";
    // Empty until a completion has run, which keeps "no answer yet" apart from "not saved".
    std::optional<bool> m_saved;

    // The portal is off here, which leaves only zenity and the pictures folder; portalOptions()
    // turns it on again.
    DesktopSaveDialog::Options options(const std::string& zenity) {
        DesktopSaveDialog::Options o;
        o.usePortal = false;
        o.zenity = zenity;
        o.picturesFolder = m_pictures;
        return o;
    }
    // A zenity that records its arguments, prints `answer` and exits with `code`.
    std::string fakeZenity(const std::string& answer, int code) {
        // Each argument goes on a line of its own, so a name split at its spaces would show. The
        // arguments file exists only if the script ran, and each run replaces it. The answer sits
        // in single quotes in the shell, so it must not contain one.
        return writeScript(m_scratch / "zenity", "printf '%s\\n' \"$@\" > '" + m_zenityArgs.string() +
                                                     "'\nprintf '%s\\n' '" + answer + "'\nexit " + std::to_string(code))
            .string();
    }
    // Runs one save to its completion. Clearing m_saved first keeps the result of an earlier save
    // in the same test from being taken for this one.
    void save(DesktopSaveDialog& dialog, const std::string& name) {
        m_saved.reset();
        dialog.saveFile(name, jpegBytes, [this](bool s) { m_saved = s; });
        EXPECT_FALSE(m_saved) << "the completion never runs inside saveFile";
        for (int i = 0; i < 6000 && !m_saved; ++i) { // up to a minute on a loaded machine
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            dialog.poll();
        }
        // A failed ASSERT leaves only this helper, not the calling test, so callers still check
        // m_saved themselves.
        ASSERT_TRUE(m_saved) << "no completion";
    }
};

TEST_F(DesktopSaveDialogTest, WithNoDialogAtAllThePictureGoesToThePicturesFolderWithoutOverwriting) {
    test::ScopedEnv display("DISPLAY", nullptr);
    test::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    // This zenity would succeed if it were started, so only the missing display keeps it from
    // being used.
    DesktopSaveDialog dialog(options(fakeZenity("/never", 0)));
    save(dialog, "Rainbow Cake.jpg");
    EXPECT_EQ(m_saved, true);
    save(dialog, "Rainbow Cake.jpg");
    EXPECT_EQ(m_saved, true);
    EXPECT_EQ(readText(m_pictures / "Rainbow Cake.jpg"), text(jpegBytes));
    EXPECT_TRUE(std::filesystem::exists(m_pictures / "Rainbow Cake (2).jpg"));
    EXPECT_FALSE(std::filesystem::exists(m_zenityArgs)) << "zenity needs a display";
}

TEST_F(DesktopSaveDialogTest, ZenityGetsAnArgumentVectorAndItsChoiceIsWritten) {
    test::ScopedEnv display("DISPLAY", ":99");
    // The spaces and the semicolon must survive as part of one file name; a shell that got to
    // interpret the answer would break it up.
    const std::filesystem::path chosen = m_scratch / "chosen name; rm -rf x.jpg";
    DesktopSaveDialog dialog(options(fakeZenity(chosen.string(), 0)));
    // Without this check, the folder found at the end would not prove that the dialog created it.
    ASSERT_FALSE(std::filesystem::exists(m_pictures));
    save(dialog, "Black Forest Cake.jpg");
    EXPECT_EQ(m_saved, true);
    EXPECT_EQ(readText(chosen), text(jpegBytes));
    EXPECT_EQ(readText(m_zenityArgs),
              "--file-selection\n--save\n--confirm-overwrite\n--title=Save the cake picture\n--filename=" +
                  (m_pictures / "Black Forest Cake.jpg").string() + "\n");
    EXPECT_TRUE(std::filesystem::is_directory(m_pictures)) << "the folder offered exists, or zenity opens on home";
}

// Over a full-screen game, zenity's dialog must stay above the game's window.
TEST_F(DesktopSaveDialogTest, ZenityIsAttachedToTheGamesWindowAndModal) {
    test::ScopedEnv display("DISPLAY", ":99");
    const std::filesystem::path chosen = m_scratch / "chosen.jpg";
    DesktopSaveDialog dialog(options(fakeZenity(chosen.string(), 0)));
    dialog.setParentWindow("x11:4a0000b");
    save(dialog, "Rainbow Cake.jpg");
    EXPECT_EQ(m_saved, true);
    // The handle is hexadecimal and --attach takes decimal: 0x4a0000b is 77594635.
    EXPECT_EQ(readText(m_zenityArgs), "--file-selection\n--save\n--confirm-overwrite\n--modal\n--attach=77594635\n"
                                      "--title=Save the cake picture\n--filename=" +
                                          (m_pictures / "Rainbow Cake.jpg").string() + "\n");
    // None of these gives a usable X11 window id: another window system, no digits, letters that
    // are not hexadecimal, and nine digits, which exceed 32 bits. The save must still go through,
    // just without attaching.
    for (const char* handle : {"wayland:abc", "x11:", "x11:zz", "x11:123456789"}) {
        dialog.setParentWindow(handle);
        save(dialog, "Rainbow Cake.jpg");
        EXPECT_EQ(readText(m_zenityArgs).find("--attach"), std::string::npos) << handle;
    }
}

TEST_F(DesktopSaveDialogTest, CancelInZenityWritesNothingAnywhere) {
    test::ScopedEnv display("DISPLAY", ":99");
    // Exit code 1 is how zenity reports a cancel, and it must not be mistaken for a zenity that
    // could not run.
    DesktopSaveDialog dialog(options(fakeZenity("", 1)));
    save(dialog, "Rainbow Cake.jpg");
    EXPECT_EQ(m_saved, false);
    EXPECT_FALSE(std::filesystem::exists(m_pictures / "Rainbow Cake.jpg")) << "a cancel is not a fallback";
}

TEST_F(DesktopSaveDialogTest, MissingZenityFallsBackToThePicturesFolder) {
    test::ScopedEnv display("DISPLAY", ":99");
    // Nothing is ever written at this path, so starting the process fails. Unlike a cancel, that
    // does lead to the pictures folder.
    DesktopSaveDialog dialog(options((m_scratch / "no-such-zenity").string()));
    save(dialog, "Rainbow Cake.jpg");
    EXPECT_EQ(m_saved, true);
    EXPECT_TRUE(std::filesystem::exists(m_pictures / "Rainbow Cake.jpg"));
}

TEST_F(DesktopSaveDialogTest, ClosingTheGameWhileTheDialogIsOpenEndsTheDialog) {
    test::ScopedEnv display("DISPLAY", ":99");
    const auto pidFile = m_scratch / "zenity-pid";
    // exec keeps the process id of the shell, so the id written by echo is also that of the sleep.
    // Without it the sleep would be a child with another id.
    const auto zenity = writeScript(m_scratch / "zenity", "echo $$ > '" + pidFile.string() + "'\nexec sleep 30");
    std::optional<bool> saved;
    {
        DesktopSaveDialog dialog(options(zenity.string()));
        dialog.saveFile("Rainbow Cake.jpg", jpegBytes, [&](bool s) { saved = s; });
        // Waits at most 500 * 5 ms = 2.5 s for the script to start; closing the dialog earlier
        // could end it before it wrote its id.
        for (int i = 0; i < 500 && !std::filesystem::exists(pidFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The redirection creates the file before echo fills it, so its existence alone does not
        // mean that the id can be read.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(saved) << "a dropped dialog reports nothing";
    const int pid = std::stoi(readText(pidFile));
    // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
    // has waited for still counts as existing, so it must be reaped too.
    EXPECT_NE(::kill(pid, 0), 0) << "the dialog process is gone";
}

TEST(PicturesFolder, ComesFromTheUsersXdgFoldersUnlessThatIsJustHome) {
    test::ScratchFolder scratch;
    test::ScopedEnv home("HOME", scratch.path().c_str());
    test::ScopedEnv config("XDG_CONFIG_HOME", scratch.path().c_str());
    // GLib keeps the folder it found first; this process must not have asked for it before.
    if (std::filesystem::path(g_get_user_config_dir()) != scratch.path())
        GTEST_SKIP() << "GLib's configuration folder was fixed earlier in this process";
    test::writeText(scratch / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/pics\"\n");
    // GLib caches the special folders, so each rewrite of user-dirs.dirs needs a reload before it
    // is seen.
    g_reload_user_special_dirs_cache();
    EXPECT_EQ(DesktopSaveDialog::picturesFolder(), std::filesystem::path("/srv/pics"));
    // Naming the home folder itself counts as having no pictures folder, and the answer becomes
    // Pictures below home.
    test::writeText(scratch / "user-dirs.dirs", "XDG_PICTURES_DIR=\"" + scratch.path().string() + "\"\n");
    g_reload_user_special_dirs_cache();
    EXPECT_EQ(DesktopSaveDialog::picturesFolder(), scratch / "Pictures");
}

// The path must be absolute, as GLib makes no URI from a relative one. Spaces come out as %20, so
// the dialog has to decode the URI before it writes. GLib allocates the result, hence the copy and
// g_free.
std::string fileUri(const std::filesystem::path& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string copy(uri);
    g_free(uri);
    return copy;
}

class PortalSaveTest : public DesktopSaveDialogTest {
protected:
    // Built after the base fixture, so m_scratch already exists when the bus takes its folder from
    // it.
    test::PrivateBus m_bus{m_scratch.path()};

    DesktopSaveDialog::Options portalOptions() {
        // If zenity is wrongly started, it leaves the arguments file behind, which the portal
        // tests look for.
        DesktopSaveDialog::Options o = options(fakeZenity("/never", 0));
        o.usePortal = true;
        o.busAddress = m_bus.address();
        return o;
    }
};

TEST_F(PortalSaveTest, TheDesktopsChooserPicksTheFile) {
    test::ScopedEnv display("DISPLAY", ":99");
    const auto chosen = m_scratch / "from portal.jpg";
    test::FakePortal::Script script;
    script.saveUri = fileUri(chosen);
    test::FakePortal portal(m_bus.address(), script);
    DesktopSaveDialog::Options o = portalOptions();
    o.appId = "com.dulcora.cakes";
    DesktopSaveDialog dialog(o);
    dialog.setParentWindow("x11:4a0000b");
    save(dialog, "../Rainbow Cake.jpg");
    EXPECT_EQ(m_saved, true);
    EXPECT_EQ(readText(chosen), text(jpegBytes));
    EXPECT_EQ(portal.seen().parentWindows, std::vector<std::string>{"x11:4a0000b"})
        << "the chooser stays above the game";
    EXPECT_EQ(portal.seen().titles, std::vector<std::string>{"Save the cake picture"});
    EXPECT_EQ(portal.seen().registered, std::vector<std::string>{"com.dulcora.cakes"});
    // The portal gets the cleaned name: "../Rainbow Cake.jpg" becomes "..-Rainbow Cake.jpg", then
    // loses its leading dots.
    EXPECT_EQ(portal.seen().currentName, "-Rainbow Cake.jpg");
    EXPECT_EQ(portal.seen().currentFolder, m_pictures.string());
    EXPECT_TRUE(std::filesystem::is_directory(m_pictures)) << "the folder offered exists, or the chooser opens on home";
    EXPECT_FALSE(std::filesystem::exists(m_zenityArgs));
}

struct PortalEnding {
    const char* name;
    std::uint32_t response;
    // The Refused case pairs response 0 with an error, so the error alone has to stop the save.
    const char* error;
};

// PortalSaveTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PortalSaveEnding : public PortalSaveTest, public testing::WithParamInterface<PortalEnding> {};

// Any answer of the portal is final: neither zenity's dialog nor the pictures folder follows.
TEST_P(PortalSaveEnding, IsFinalAndSavesNothing) {
    test::ScopedEnv display("DISPLAY", ":99");
    test::FakePortal::Script script;
    script.saveResponse = GetParam().response;
    script.saveError = GetParam().error;
    // A file is offered even though the ending is a failure, so a dialog that ignored the ending
    // would write it and be caught below.
    script.saveUri = fileUri(m_scratch / "not this.jpg");
    test::FakePortal portal(m_bus.address(), script);
    DesktopSaveDialog dialog(portalOptions());
    save(dialog, "Rainbow Cake.jpg");
    EXPECT_EQ(m_saved, false);
    EXPECT_FALSE(std::filesystem::exists(m_zenityArgs));
    EXPECT_FALSE(std::filesystem::exists(m_pictures / "Rainbow Cake.jpg"));
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "not this.jpg"));
}

INSTANTIATE_TEST_SUITE_P(Endings, PortalSaveEnding,
                         testing::Values(PortalEnding{"Cancelled", 1, ""}, PortalEnding{"EndedAnotherWay", 2, ""},
                                         PortalEnding{"Refused", 0, "org.freedesktop.portal.Error.Failed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortalSaveTest, BusWithoutAFileChooserFallsBackToZenity) {
    test::ScopedEnv display("DISPLAY", ":99");
    test::FakePortal::Script script;
    script.fileChooser = false;
    test::FakePortal portal(m_bus.address(), script);
    const auto chosen = m_scratch / "zenity choice.jpg";
    DesktopSaveDialog::Options o = portalOptions();
    // Rewrites the script that portalOptions() has just made at the same path, now with an answer
    // that can be written.
    o.zenity = fakeZenity(chosen.string(), 0);
    DesktopSaveDialog dialog(o);
    save(dialog, "Rainbow Cake.jpg");
    EXPECT_EQ(m_saved, true);
    EXPECT_EQ(readText(chosen), text(jpegBytes));
}

// The bus runs but no FakePortal is put on it, unlike the test above, where the portal is there
// without a file chooser.
TEST_F(PortalSaveTest, BusWithNoPortalFallsBackToZenity) {
    test::ScopedEnv display("DISPLAY", ":99");
    const auto chosen = m_scratch / "zenity choice.jpg";
    DesktopSaveDialog::Options o = portalOptions();
    o.zenity = fakeZenity(chosen.string(), 0);
    DesktopSaveDialog dialog(o);
    save(dialog, "Rainbow Cake.jpg");
    EXPECT_EQ(m_saved, true);
    EXPECT_TRUE(std::filesystem::exists(chosen));
}

} // namespace
} // namespace dulcora
