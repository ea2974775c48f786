/*
 * Checks makePdf in two ways: by searching the returned bytes for the expected PDF syntax, and by
 * handing the file to poppler's command line tools. The text checks include a walk through the
 * cross-reference table, while the poppler test writes the PDF to a scratch folder, reads its page
 * count and size, renders page one and looks at pixels. Input that cannot give a page must yield
 * an empty result rather than an empty document.
 */
#include "platform/desktop/Pdf.hpp"

#include "platform/desktop/ChildProcess.hpp"
#include "platform/services/ImageCodec.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace dulcora {
namespace {

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Every object the cross-reference table points at starts exactly there.
void expectConsistentXref(const std::string& pdf) {
    // Searches from the end because a PDF's last startxref is the one that counts; the number
    // after its 10 characters is the byte offset of the table.
    const std::size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    const std::size_t countAt = pdf.find(' ', xref + 5);
    const int count = std::stoi(pdf.substr(countAt + 1));
    // Table entries are exactly 20 bytes each, so the loop can step by 20 without searching for
    // line ends.
    std::size_t line = pdf.find('\n', countAt) + 1 + 20; // past the free entry
    for (int id = 1; id < count; ++id, line += 20) {
        const std::size_t offset = std::stoul(pdf.substr(line, 10));
        // The compared length is the digits of the id plus the 6 characters of " 0 obj".
        EXPECT_EQ(pdf.compare(offset, std::to_string(id).size() + 6, std::to_string(id) + " 0 obj"), 0) << id;
    }
    EXPECT_EQ(pdf.compare(pdf.size() - 6, 6, "%%EOF\n"), 0);
}

TEST(Pdf, OnePagePerBitmapOnTheGivenPaper) {
    // Paper width and height, then left, top, width and height of the printable area, in points.
    // PDF measures y from the bottom, so a 432 high picture at the top has its lower edge at 792 -
    // 18 - 432 = 342.
    const PdfLayout letter{612, 792, 18, 18, 576, 756};
    const auto pdf = makePdf({test::gradient(800, 600), test::gradient(800, 200)}, letter);
    ASSERT_TRUE(pdf);
    const std::string text = asText(*pdf);
    EXPECT_EQ(text.rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_NE(text.find("/Count 2"), std::string::npos);
    EXPECT_NE(text.find("/MediaBox [0 0 612 792]"), std::string::npos);
    EXPECT_NE(text.find("/Width 800 /Height 600"), std::string::npos);
    // 800 x 600 fitted into 576 wide: scale 0.72, drawn from the area's top left.
    EXPECT_NE(text.find("q 576 0 0 432 18 342 cm /Im0 Do Q"), std::string::npos);
    expectConsistentXref(text);
}

TEST(Pdf, PopplerReadsItWhenInstalled) {
    test::ScratchFolder folder;
    const auto pdf = makePdf({test::gradient(100, 50), test::gradient(100, 50), test::gradient(10, 10)},
                             {595.276, 841.89, 0, 0, 595.276, 841.89});
    ASSERT_TRUE(pdf);
    test::writeText(folder / "job.pdf", asText(*pdf));
    ChildOptions options;
    options.captureOutput = true;
    const ChildResult info = runChild({"pdfinfo", (folder / "job.pdf").string()}, {}, options);
    // Only a program that could not be started skips the test; one that ran and failed is a
    // failure.
    if (info.state == ChildResult::State::NotStarted)
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed; the structure test above still ran";
    ASSERT_TRUE(info.succeeded()) << info.output;
    EXPECT_TRUE(std::regex_search(info.output, std::regex("Pages: +3"))) << info.output;
    EXPECT_TRUE(std::regex_search(info.output, std::regex("Page size: +595\\.2\\d* x 841\\.8\\d* pts"))) << info.output;

    // Rendered, the picture fills the top of the page (dark top left corner of the gradient)
    // and the paper below it stays white.
    const ChildResult render = runChild({"pdftoppm", "-f", "1", "-l", "1", "-r", "20", "-png", "-singlefile",
                                         (folder / "job.pdf").string(), (folder / "page").string()});
    ASSERT_TRUE(render.succeeded());
    const std::string png = test::readText(folder / "page.png");
    const auto page = decodePng(std::vector<std::uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(page);
    // At 20 dots per inch the page is about 165 pixels wide, so red at x = 1 is still near 0. The
    // 2:1 picture covers only about the top 83 of 234 rows.
    EXPECT_LT(page->pixel(1, 1)[0], 40);
    EXPECT_GT(page->pixel(page->width / 2, page->height - 2)[0], 250);
}

TEST(Pdf, NothingForNoPagesOrAnAreaOffThePaper) {
    EXPECT_FALSE(makePdf({}, {612, 792, 0, 0, 612, 792}));
    // The area would run from 100 to 712 on paper 612 wide.
    EXPECT_FALSE(makePdf({test::gradient(4, 4)}, {612, 792, 100, 0, 612, 792}));
    EXPECT_FALSE(makePdf({test::gradient(4, 4)}, {0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(makePdf({Image{}}, {612, 792, 0, 0, 612, 792}));
}

} // namespace
} // namespace dulcora
