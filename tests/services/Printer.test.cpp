#include "platform/services/DesktopPrinter.hpp"
#include "platform/services/HeadlessPrinter.hpp"

#include "FakePortal.hpp"
#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace dulcora {
namespace {

using test::readText;
using test::writeScript;

// Polls `printer` until `done` holds (the worker answers within milliseconds here).
template <typename Done>
void pollUntil(Printer& printer, Done done)
{
    for (int i = 0; i < 500 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        printer.poll();
    }
    ASSERT_TRUE(done()) << "no completion";
}

TEST(HeadlessPrinter, CancellingPrinterStartsNoJob)
{
    HeadlessPrinter printer = HeadlessPrinter::cancelling();
    std::optional<std::optional<PrintJob>> started;
    printer.start([&](std::optional<PrintJob> job) { started = std::move(job); });
    EXPECT_FALSE(started) << "only from poll";
    printer.poll();
    ASSERT_TRUE(started);
    EXPECT_FALSE(*started);
    EXPECT_EQ(printer.dialogsShown(), 1);
}

TEST(HeadlessPrinter, RecordsPagesAndPageSizeOncePerJob)
{
    HeadlessPrinter printer(576, 720);
    std::optional<PrintJob> job;
    printer.start([&](std::optional<PrintJob> j) { job = std::move(j); });
    printer.poll();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->pageSize().width, 576);
    job->addPage(test::gradient(8, 10));
    job->addPage(test::gradient(8, 4));
    std::vector<bool> sent;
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

struct PaperCase {
    const char* name;
    const char* lpoptions;
    double width;
    double height;
};

class CupsPaper : public testing::TestWithParam<PaperCase> {};

TEST_P(CupsPaper, DefaultChoiceGivesThePaperInPoints)
{
    const PageSize paper = DesktopPrinter::parsePaper(GetParam().lpoptions);
    EXPECT_NEAR(paper.width, GetParam().width, 0.01);
    EXPECT_NEAR(paper.height, GetParam().height, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CupsPaper,
    testing::Values(PaperCase{"PpdLetter", "ColorModel/Color: *RGB Gray\nPageSize/Media Size: *Letter A4 Legal\n", 612, 792},
                    PaperCase{"PpdA4Borderless", "PageSize/Page Size: Letter *A4.Borderless\n", 595.276, 841.89},
                    PaperCase{"PwgMillimetres", "media/Media: na_letter_8.5x11in *iso_a5_148x210mm\n", 419.528, 595.276},
                    PaperCase{"PwgInches", "media/Media: *na_letter_8.5x11in\n", 612, 792},
                    PaperCase{"NothingStarredIsA4", "PageSize/Media Size: Letter A4\n", 595.276, 841.89},
                    PaperCase{"UnknownNameIsA4", "PageSize/Media Size: *Custom.WeirdThing\n", 595.276, 841.89},
                    PaperCase{"EmptyIsA4", "", 595.276, 841.89}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CupsDefault, OnlyASaneDestinationNameCounts)
{
    EXPECT_EQ(DesktopPrinter::parseDefaultPrinter("system default destination: Office_Laser\n"), "Office_Laser");
    EXPECT_EQ(DesktopPrinter::parseDefaultPrinter("no system default destination\n"), std::nullopt);
    EXPECT_EQ(DesktopPrinter::parseDefaultPrinter("system default destination: -o evil\n"), std::nullopt);
    EXPECT_EQ(DesktopPrinter::parseDefaultPrinter("system default destination: a/b\n"), std::nullopt);
    EXPECT_EQ(DesktopPrinter::parseDefaultPrinter(""), std::nullopt);
}

// CUPS through stand-ins for lpstat, lpoptions and lp that record how they were called.
class CupsPrinterTest : public testing::Test {
protected:
    test::ScratchFolder m_scratch;
    std::filesystem::path m_lpArgs = m_scratch / "lp-args";
    std::filesystem::path m_spooled = m_scratch / "spooled.pdf";

    DesktopPrinter::Options options(const std::string& lpstatOutput, int lpExit)
    {
        DesktopPrinter::Options o;
        o.usePortal = false;
        o.lpstat = writeScript(m_scratch / "lpstat", "printf '%s\\n' '" + lpstatOutput + "'").string();
        o.lpoptions = writeScript(m_scratch / "lpoptions", "echo 'PageSize/Media Size: *Letter A4'").string();
        o.lp = writeScript(m_scratch / "lp", "printf '%s\\n' \"$@\" > '" + m_lpArgs.string() + "'\ncp \"$5\" '" +
                                                 m_spooled.string() + "'\nexit " + std::to_string(lpExit))
                   .string();
        return o;
    }
    std::optional<PrintJob> startJob(DesktopPrinter& printer)
    {
        std::optional<std::optional<PrintJob>> started;
        printer.start([&](std::optional<PrintJob> job) { started = std::move(job); });
        EXPECT_FALSE(started) << "the completion never runs inside start";
        pollUntil(printer, [&] { return started.has_value(); });
        return started ? std::move(*started) : std::nullopt;
    }
    std::optional<bool> sendJob(DesktopPrinter& printer, PrintJob job)
    {
        std::optional<bool> sent;
        printer.send(std::move(job), [&](bool printed) { sent = printed; });
        pollUntil(printer, [&] { return sent.has_value(); });
        return sent;
    }
};

TEST_F(CupsPrinterTest, NoDefaultPrinterMeansTheJobDoesNotStart)
{
    DesktopPrinter printer(options("no system default destination", 0));
    EXPECT_FALSE(startJob(printer));
}

TEST_F(CupsPrinterTest, DefaultPrinterGetsAPdfWithOnePagePerBitmap)
{
    DesktopPrinter printer(options("system default destination: Office", 0));
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    // Letter less a quarter inch all round.
    EXPECT_DOUBLE_EQ(job->pageSize().width, 576);
    EXPECT_DOUBLE_EQ(job->pageSize().height, 756);
    job->addPage(test::gradient(800, 600));
    job->addPage(test::gradient(800, 600));
    EXPECT_EQ(sendJob(printer, std::move(*job)), true);

    const std::string args = readText(m_lpArgs);
    const std::string spoolPath = args.substr(args.rfind('\n', args.size() - 2) + 1, std::string::npos);
    EXPECT_EQ(args, "-d\nOffice\n-t\nDulcora\n" + spoolPath);
    EXPECT_FALSE(std::filesystem::exists(spoolPath.substr(0, spoolPath.size() - 1))) << "the spool copy is removed";
    const std::string pdf = readText(m_spooled);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 612 792]"), std::string::npos);
}

TEST_F(CupsPrinterTest, FailingLpIsReportedAsNotPrinted)
{
    DesktopPrinter printer(options("system default destination: Office", 1));
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    job->addPage(test::gradient(10, 10));
    EXPECT_EQ(sendJob(printer, std::move(*job)), false);
}

TEST_F(CupsPrinterTest, JobsWithoutPagesOrFromElsewhereAreNotPrinted)
{
    DesktopPrinter printer(options("system default destination: Office", 0));
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    EXPECT_EQ(sendJob(printer, *job), false) << "no pages";
    PrintJob stranger(1234, {576, 756});
    stranger.addPage(test::gradient(4, 4));
    EXPECT_EQ(sendJob(printer, stranger), false);
    EXPECT_FALSE(std::filesystem::exists(m_lpArgs)) << "lp never ran";
}

class PortalPrintTest : public CupsPrinterTest {
protected:
    test::PrivateBus m_bus{m_scratch.path()};

    DesktopPrinter::Options portalOptions()
    {
        DesktopPrinter::Options o = options("system default destination: Office", 0);
        o.usePortal = true;
        o.busAddress = m_bus.address();
        return o;
    }
};

TEST_F(PortalPrintTest, PrintDialogGivesThePrintableAreaAndThePdfReachesThePortal)
{
    test::FakePortal portal(m_bus.address(), {});
    DesktopPrinter printer(portalOptions());
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    constexpr double mm = 72.0 / 25.4;
    EXPECT_NEAR(job->pageSize().width, 190 * mm, 0.01); // A4 less 10 mm margins
    EXPECT_NEAR(job->pageSize().height, 277 * mm, 0.01);
    job->addPage(test::gradient(400, 300));
    EXPECT_EQ(sendJob(printer, std::move(*job)), true);

    const auto seen = portal.seen();
    EXPECT_EQ(seen.methods, (std::vector<std::string>{"PreparePrint", "Print"}));
    EXPECT_EQ(seen.printToken, 42u);
    EXPECT_EQ(seen.printedBytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(seen.printedBytes.find("/MediaBox [0 0 595.276 841.89]"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_lpArgs)) << "CUPS is not used when the portal answers";
}

TEST_F(PortalPrintTest, LandscapeTurnsThePaper)
{
    test::FakePortal::Script script;
    script.orientation = "landscape";
    test::FakePortal portal(m_bus.address(), script);
    DesktopPrinter printer(portalOptions());
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    EXPECT_GT(job->pageSize().width, job->pageSize().height);
}

struct PortalEnding {
    const char* name;
    std::uint32_t response;
    const char* error;
};

class PortalPrintEnding : public PortalPrintTest, public testing::WithParamInterface<PortalEnding> {};

// Cancel, Escape or the dialog's close button (response 2), or a portal that refuses: the
// portal has answered, so nothing is printed anywhere.
TEST_P(PortalPrintEnding, IsFinalAndPrintsNothing)
{
    test::FakePortal::Script script;
    script.prepareResponse = GetParam().response;
    script.prepareError = GetParam().error;
    test::FakePortal portal(m_bus.address(), script);
    DesktopPrinter printer(portalOptions());
    EXPECT_FALSE(startJob(printer));
    EXPECT_EQ(portal.seen().methods, (std::vector<std::string>{"PreparePrint"}));
    EXPECT_FALSE(std::filesystem::exists(m_lpArgs)) << "no other way is tried";
}

INSTANTIATE_TEST_SUITE_P(Endings, PortalPrintEnding,
                         testing::Values(PortalEnding{"Cancelled", 1, ""}, PortalEnding{"EndedAnotherWay", 2, ""},
                                         PortalEnding{"Refused", 0, "org.freedesktop.portal.Error.Failed"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortalPrintTest, NoPortalOnTheBusFallsBackToCups)
{
    DesktopPrinter printer(portalOptions());
    auto job = startJob(printer);
    ASSERT_TRUE(job);
    EXPECT_DOUBLE_EQ(job->pageSize().width, 576);
    job->addPage(test::gradient(10, 10));
    EXPECT_EQ(sendJob(printer, std::move(*job)), true);
    EXPECT_TRUE(std::filesystem::exists(m_lpArgs));
}

} // namespace
} // namespace dulcora
