/*
 * Tests the printers from dialog to finished job, and the limits on what the recording services
 * keep. start() leads to a completion with a job or nothing, pages are added to that job, and
 * send() reports whether it was printed; completions run from poll(), so the tests poll before
 * they look. GtkPrinterTest replaces the print dialog helper with a shell script that logs its
 * arguments, and PortalPrintTest adds a private bus on which a fake portal can answer. The portal
 * tests keep the script in place, so its log shows whether the printer fell back to it.
 */
#include "platform/desktop/DesktopPrinter.hpp"
#include "platform/headless/HeadlessPrinter.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/StoreLinks.hpp"

#include "FakePortal.hpp"
#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace dulcora {
namespace {

using test::readText;
using test::writeScript;

// Polls `printer` until `done` holds (the worker answers within milliseconds here).
template <typename Done>
void pollUntil(Printer& printer, Done done) {
    // Makes at most 500 rounds of 5 ms, about 2.5 s. The ASSERT leaves only this function, so
    // callers go on and must cope with a completion that never came.
    for (int i = 0; i < 500 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        printer.poll();
    }
    ASSERT_TRUE(done()) << "no completion";
}

TEST(HeadlessPrinter, CancellingPrinterStartsNoJob) {
    HeadlessPrinter printer = HeadlessPrinter::cancelling();
    // The outer optional tells whether the completion ran, the inner one whether it brought a job.
    std::optional<std::optional<PrintJob>> started;
    printer.start([&](std::optional<PrintJob> job) { started = std::move(job); });
    EXPECT_FALSE(started) << "only from poll";
    printer.poll();
    ASSERT_TRUE(started);
    EXPECT_FALSE(*started);
    EXPECT_EQ(printer.dialogsShown(), 1);
}

TEST(HeadlessPrinter, RecordsPagesAndPageSizeOncePerJob) {
    HeadlessPrinter printer(576, 720);
    std::optional<PrintJob> job;
    printer.start([&](std::optional<PrintJob> j) { job = std::move(j); });
    printer.poll();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->pageSize().width, 576);
    job->addPage(test::gradient(8, 10));
    job->addPage(test::gradient(8, 4));
    std::vector<bool> sent;
    // The first send uses the job up, so a second send of the same one reports false; job 99 was
    // never started here and reports false too.
    printer.send(*job, [&](bool printed) { sent.push_back(printed); });
    printer.send(*job, [&](bool printed) { sent.push_back(printed); });
    printer.send(PrintJob(99, {576, 720}), [&](bool printed) { sent.push_back(printed); });
    printer.poll();
    EXPECT_EQ(sent, (std::vector<bool>{true, false, false}));
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(printer.jobs()[0].pages.size(), 2u);
    EXPECT_EQ(printer.jobs()[0].pages[1].height, 4);
    EXPECT_EQ(printer.jobs()[0].pageHeight, 720);
}

// The driver's printer serves a game that prints for hours: pages (megabytes each) are kept
// only for the newest job, until taken, and the record of jobs is bounded.
TEST(HeadlessPrinter, KeepsPagesOnlyOfTheNewestJobAndABoundedRecord) {
    HeadlessPrinter printer(576, 720);
    // Twenty more than the record holds, so the oldest must drop out.
    const int jobs = static_cast<int>(kRecentEntries) + 20;
    for (int i = 0; i < jobs; ++i) {
        std::optional<PrintJob> job;
        printer.start([&](std::optional<PrintJob> j) { job = std::move(j); });
        printer.poll();
        ASSERT_TRUE(job);
        job->addPage(test::gradient(8, 10));
        printer.send(*job, {});
        printer.poll();
    }
    ASSERT_EQ(printer.jobs().size(), kRecentEntries);
    for (const auto& record : printer.jobs()) EXPECT_EQ(record.pageCount, 1u);
    std::size_t held = 0;
    for (const auto& record : printer.jobs()) held += record.pages.size();
    EXPECT_EQ(held, 1u) << "only the newest job's page";
    EXPECT_EQ(printer.takePages().size(), 1u);
    EXPECT_TRUE(printer.jobs().back().pages.empty()) << "let go once taken";
    EXPECT_TRUE(printer.takePages().empty());
}

// The other recorders of the headless game keep the last few hundred of what they saw.
TEST(Recorders, KeepOnlyTheirLastEntries) {
    RecordingAdService ads(true);
    RecordingAnalytics analytics(true);
    analytics.createTracker("1");
    RecordingStoreLinks links;
    const int n = 3 * static_cast<int>(kRecentEntries);
    for (int i = 0; i < n; ++i) {
        ads.showInterstitial();
        analytics.screenView("Menu " + std::to_string(i));
        links.open("market://details?id=com.dulcora.cakes");
        // Refused links are recorded apart from opened ones, so both lists fill up to the limit.
        links.open("not a link");
    }
    EXPECT_EQ(ads.calls().size(), kRecentEntries);
    EXPECT_EQ(analytics.calls().size(), kRecentEntries);
    ASSERT_EQ(analytics.screenViews().size(), kRecentEntries);
    EXPECT_EQ(analytics.screenViews().back(), "Menu " + std::to_string(n - 1));
    EXPECT_EQ(links.opened().size(), kRecentEntries);
    EXPECT_EQ(links.refused().size(), kRecentEntries);
}

// No portal: GTK's print dialog through a stand-in for the helper program that records how it
// was called, "shows" the dialog (exit `askExit`) and "prints" by copying the PDF.
class GtkPrinterTest : public testing::Test {
protected:
    test::ScratchFolder m_scratch;
    std::filesystem::path m_calls = m_scratch / "helper-calls";
    std::filesystem::path m_spooled = m_scratch / "spooled.pdf";
    // The printer shows no dialog without a display, so one has to be named; the script never
    // opens it.
    test::ScopedEnv m_display{"DISPLAY", ":99"};

    // The helper is a script that logs its arguments first. "ask" writes the settings file, $3,
    // and prints the paper size 612 by 792, then 18 18, then the printable size 576 by 756, which
    // is the paper less 18 on each side (612 - 36 = 576). "print" gets the settings as $3 and the
    // PDF as $5, and exits 9 when the settings are gone or empty. An askExit of 0 accepts the
    // dialog and 1 cancels it.
    DesktopPrinter::Options options(int askExit, int printExit = 0) {
        DesktopPrinter::Options o;
        o.usePortal = false;
        o.printDialog =
            writeScript(m_scratch / "dulcora-print-dialog",
                        "printf '%s\\n' \"$@\" >> '" + m_calls.string() +
                            "'\n"
                            "case \"$1\" in\n"
                            "ask) echo 'printer=Office' > \"$3\"; echo '612 792 18 18 576 756'; exit " +
                            std::to_string(askExit) +
                            ";;\n"
                            "print) cp \"$5\" '" +
                            m_spooled.string() + "'; test -s \"$3\" || exit 9; exit " + std::to_string(printExit) +
                            ";;\n"
                            "esac\nexit 2")
                .string();
        return o;
    }
    // Returns the job, or nothing when the dialog gave none. Nothing also comes back when no
    // completion arrives, but pollUntil has then already failed the test.
    std::optional<PrintJob> startJob(DesktopPrinter& printer) {
        std::optional<std::optional<PrintJob>> started;
        printer.start([&](std::optional<PrintJob> job) { started = std::move(job); });
        EXPECT_FALSE(started) << "the completion never runs inside start";
        pollUntil(printer, [&] { return started.has_value(); });
        return started ? std::move(*started) : std::nullopt;
    }
    // Takes the job by value, so a test can pass a copy and keep its own. Without a completion the
    // result stays empty, which equals neither true nor false.
    std::optional<bool> sendJob(DesktopPrinter& printer, PrintJob job) {
        std::optional<bool> sent;
        printer.send(std::move(job), [&](bool printed) { sent = printed; });
        pollUntil(printer, [&] { return sent.has_value(); });
        return sent;
    }
    // Gives one entry per argument, not per call: a plain "ask" makes three lines and "print"
    // five. No log file means that the helper never ran, and gives an empty list.
    [[nodiscard]] std::vector<std::string> calls() const {
        std::vector<std::string> lines;
        std::istringstream in(std::filesystem::exists(m_calls) ? readText(m_calls) : std::string());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(GtkPrinterTest, AcceptedDialogGivesThePrintableAreaAndThePdfGoesToTheChosenPrinter) {
    DesktopPrinter printer(options(0));
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    // The game gets the printable area; the PDF checked further down still has the full 612 by 792
    // sheet.
    EXPECT_DOUBLE_EQ(job->pageSize().width, 576);
    EXPECT_DOUBLE_EQ(job->pageSize().height, 756);
    job->addPage(test::gradient(800, 600));
    job->addPage(test::gradient(800, 600));
    EXPECT_EQ(sendJob(printer, std::move(*job)), true);

    const auto lines = calls();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "ask");
    EXPECT_EQ(lines[1], "--settings-out");
    // The printer picks this path itself, so the test takes it from the dialog call and expects
    // the same one in the print call.
    const std::string settings = lines[2];
    EXPECT_EQ((std::vector<std::string>(lines.begin() + 3, lines.begin() + 7)),
              (std::vector<std::string>{"print", "--settings", settings, "--pdf"}));
    EXPECT_FALSE(std::filesystem::exists(settings)) << "the chosen settings are removed after printing";
    EXPECT_FALSE(std::filesystem::exists(lines[7])) << "so is the spooled copy";
    const std::string pdf = readText(m_spooled);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 612 792]"), std::string::npos);
}

TEST_F(GtkPrinterTest, DialogIsPutAboveTheGamesWindow) {
    // The script logs its arguments before it exits, so even a cancelled dialog shows how it was
    // called.
    DesktopPrinter printer(options(1));
    printer.setParentWindow("x11:4a0000b");
    EXPECT_FALSE(startJob(printer));
    const auto lines = calls();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "--parent");
    EXPECT_EQ(lines[4], "x11:4a0000b");
}

TEST_F(GtkPrinterTest, CancelledDialogPrintsNothing) {
    DesktopPrinter printer(options(1));
    EXPECT_FALSE(startJob(printer));
    EXPECT_EQ(calls().size(), 3u) << "only the dialog ran";
}

// Without a display there is no dialog to show, so nothing may be printed: three taps on print
// must not make three pages on the default printer.
TEST_F(GtkPrinterTest, WithoutADisplayNothingIsPrintedAtAll) {
    // Both variables must go, since either one names a display. The script would accept the
    // dialog, so the missing display alone stops the job.
    test::ScopedEnv noX11("DISPLAY", nullptr);
    test::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    DesktopPrinter printer(options(0));
    for (int tap = 0; tap < 3; ++tap) EXPECT_FALSE(startJob(printer));
    EXPECT_FALSE(std::filesystem::exists(m_calls)) << "the helper never ran";
}

TEST_F(GtkPrinterTest, MissingHelperPrintsNothing) {
    DesktopPrinter::Options o = options(0);
    o.printDialog = (m_scratch / "not-installed").string();
    DesktopPrinter printer(o);
    EXPECT_FALSE(startJob(printer));
}

TEST_F(GtkPrinterTest, FailedPrintIsReportedAsNotPrinted) {
    // The dialog is accepted and the print call exits with 4, so the failure comes after a job was
    // handed out.
    DesktopPrinter printer(options(0, 4));
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    job->addPage(test::gradient(10, 10));
    EXPECT_EQ(sendJob(printer, std::move(*job)), false);
}

TEST_F(GtkPrinterTest, JobsWithoutPagesOrFromElsewhereAreNotPrinted) {
    DesktopPrinter printer(options(0));
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    // This job belongs to the printer but lacks a page. The one below has a page but an id that
    // this printer did not give out, so each is refused for one reason.
    EXPECT_EQ(sendJob(printer, *job), false) << "no pages";
    PrintJob stranger(1234, {576, 756});
    stranger.addPage(test::gradient(4, 4));
    EXPECT_EQ(sendJob(printer, stranger), false);
    EXPECT_FALSE(std::filesystem::exists(m_spooled)) << "nothing was printed";
}

class PortalPrintTest : public GtkPrinterTest {
protected:
    test::PrivateBus m_bus{m_scratch.path()};

    // The accepting script stays set as the helper, so a fallback would leave a trace in m_calls.
    DesktopPrinter::Options portalOptions() {
        DesktopPrinter::Options o = options(0);
        o.usePortal = true;
        o.busAddress = m_bus.address();
        o.parentWindow = "x11:4a0000b";
        o.appId = "com.dulcora.cakes";
        return o;
    }
};

TEST_F(PortalPrintTest, PrintDialogGivesThePrintableAreaAndThePdfReachesThePortal) {
    test::FakePortal portal(m_bus.address(), {});
    DesktopPrinter printer(portalOptions());
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    // Points per millimetre, about 2.835. A4 is 210 by 297 mm, so 190 mm gives 538.58 and 277 mm
    // gives 785.20 points. The MediaBox below is the whole sheet: 210 mm is 595.276 points.
    constexpr double mm = 72.0 / 25.4;
    EXPECT_NEAR(job->pageSize().width, 190 * mm, 0.01); // A4 less 10 mm margins
    EXPECT_NEAR(job->pageSize().height, 277 * mm, 0.01);
    job->addPage(test::gradient(400, 300));
    EXPECT_EQ(sendJob(printer, std::move(*job)), true);

    const auto seen = portal.seen();
    EXPECT_EQ(seen.methods, (std::vector<std::string>{"PreparePrint", "Print"}));
    EXPECT_EQ(seen.parentWindows, (std::vector<std::string>{"x11:4a0000b", "x11:4a0000b"})) << "dialogs above the game";
    EXPECT_EQ(seen.titles, (std::vector<std::string>{"Dulcora", "Dulcora"})) << "the job is named after the game";
    EXPECT_EQ(seen.registered, (std::vector<std::string>{"com.dulcora.cakes", "com.dulcora.cakes"}));
    // The token from PreparePrint ties Print to the settings chosen in that dialog, so Print has
    // to carry it.
    EXPECT_EQ(seen.printToken, 42u);
    EXPECT_EQ(seen.printedBytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(seen.printedBytes.find("/MediaBox [0 0 595.276 841.89]"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_calls)) << "GTK's dialog is not shown when the portal answers";
}

TEST_F(PortalPrintTest, LandscapeTurnsThePaper) {
    test::FakePortal::Script script;
    script.orientation = "landscape";
    test::FakePortal portal(m_bus.address(), script);
    DesktopPrinter printer(portalOptions());
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    // Upright A4 paper is narrower than it is tall, so this fails unless the sides are swapped.
    EXPECT_GT(job->pageSize().width, job->pageSize().height);
}

// One way for the portal to end the dialog. In the portal's protocol response 0 means success, so
// in the Refused case the error alone has to stop the job. The name ends up in the test's name,
// where gtest allows letters, digits and underscores.
struct PortalEnding {
    const char* name;
    std::uint32_t response;
    const char* error;
};

class PortalPrintEnding : public PortalPrintTest, public testing::WithParamInterface<PortalEnding> {};

// Cancel, Escape or the dialog's close button (response 2), or a portal that refuses: the
// portal has answered, so nothing is printed anywhere.
TEST_P(PortalPrintEnding, IsFinalAndPrintsNothing) {
    test::FakePortal::Script script;
    script.prepareResponse = GetParam().response;
    script.prepareError = GetParam().error;
    test::FakePortal portal(m_bus.address(), script);
    DesktopPrinter printer(portalOptions());
    EXPECT_FALSE(startJob(printer));
    EXPECT_EQ(portal.seen().methods, (std::vector<std::string>{"PreparePrint"}));
    EXPECT_FALSE(std::filesystem::exists(m_calls)) << "no other way is tried";
}

INSTANTIATE_TEST_SUITE_P(Endings, PortalPrintEnding,
                         testing::Values(PortalEnding{"Cancelled", 1, ""}, PortalEnding{"EndedAnotherWay", 2, ""},
                                         PortalEnding{"Refused", 0, "org.freedesktop.portal.Error.Failed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortalPrintTest, NoPortalOnTheBusFallsBackToGtksDialog) {
    // No FakePortal is made here, so the bus runs without a portal on it.
    DesktopPrinter printer(portalOptions());
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    // 576 is the script's printable width; the fake portal's A4 page would give about 538.58.
    EXPECT_DOUBLE_EQ(job->pageSize().width, 576);
    job->addPage(test::gradient(10, 10));
    EXPECT_EQ(sendJob(printer, std::move(*job)), true);
    EXPECT_TRUE(std::filesystem::exists(m_spooled));
}

} // namespace
} // namespace dulcora
