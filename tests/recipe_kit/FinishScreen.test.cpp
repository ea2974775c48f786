// The finished-cake screen: arrival (flag, report, sounds), leaving, the saved JPEG read
// back with libjpeg, and printing on a recording printer.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "KitFixture.hpp"

namespace dulcora::test {
namespace {

// These tests drive the finished-cake screen from outside and judge it by what its recording host,
// store, save dialog and printer took in. Each test builds a KitWorld on one fixture table, enters
// the finish label and then presses, moves and releases the pointer at stage positions. Saving and
// printing need two steps: the click only asks, and the later poll() on the dialog or printer
// carries the request out, so checks on files and jobs come after the poll. Saved files are
// decoded again from disk, and both they and the printed pages are judged by sampling pixels
// against a few known colours.
Spot centreOf(const ClipPtr& c) {
    Rect r = c->stageBounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Enters the module's finished-cake screen and lets its transitions end.
void arrive(KitWorld& w) {
    w.go(w.table.finish.label);
    w.advance(2100);
}

struct Rgb {
    int r, g, b;
};
const Rgb kRed{220, 30, 30}, kBlue{30, 30, 220}, kGrey{120, 120, 120}, kWhite{255, 255, 255};

::testing::AssertionResult near(const Rgb& got, const Rgb& want) {
    // The limit of 12 is inclusive and holds for each channel by itself: against kRed a red of 232
    // passes and 233 fails. Exact equality would not do, because JPEG is lossy even at quality
    // 100.
    if (std::abs(got.r - want.r) <= 12 && std::abs(got.g - want.g) <= 12 && std::abs(got.b - want.b) <= 12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

// x and y are pixels of the image, not stage units, and alpha is dropped.
Rgb at(const Image& img, int x, int y) {
    const auto* p = img.pixel(x, y);
    return {p[0], p[1], p[2]};
}

// --- a real JPEG decoder -------------------------------------------------------------------

struct Jpeg {
    Image image;
    // Starts true and is cleared by the first quantiser step other than 1, so a file without
    // tables would leave it true.
    bool everyQuantIsOne = true; // what quality 100 writes
};

struct JpegError {
    // Must stay the first member: the error handler gets a pointer to this field and casts it back
    // to the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Gives nullopt both when the file cannot be opened and when libjpeg reports a fatal error while
// decoding.
std::optional<Jpeg> readJpeg(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    // Zeroed so that the error branch can destroy it even when creating it fails; libjpeg's
    // destroy skips a null memory manager.
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    // Has to follow jpeg_std_error, which fills in the defaults. The default error_exit ends the
    // process, which would take the whole test run with it; this one jumps back to the setjmp
    // below.
    err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    Jpeg out;
    // setjmp gives 0 when called directly and 1 when the handler jumps here, so it stands before
    // the first libjpeg call that can fail.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // Unused table slots are null. The tables are known only once the header has been read.
    for (auto* table : info.quant_tbl_ptrs)
        if (table)
            for (unsigned q : table->quantval) out.everyQuantIsOne = out.everyQuantIsOne && q == 1;
    // jpeg_read_header sets the default output format, so the choice of RGB goes after it and
    // before decompression starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.image = Image(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    std::vector<JSAMPLE> row(info.output_width * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on to the next
        // row.
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < out.image.width; ++x) {
            auto* p = out.image.pixel(x, y);
            p[0] = row[x * 3];
            p[1] = row[x * 3 + 1];
            p[2] = row[x * 3 + 2];
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return out;
}

// --- arrival and leaving -------------------------------------------------------------------

struct ArrivalCase {
    std::string module;
    std::vector<std::string> sounds; // sounding after entry, oldest first
};

class Arrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(Arrival, TheFlagIsWrittenOnEntryAndStaysWhenThePlayerLeavesThroughThePauseDialog) {
    const auto& c = GetParam();
    KitWorld w(byId(c.module));
    w.go(w.table.finish.label);
    // No time passes between entry and this check, so a short entry effect is still sounding
    // beside the music.
    EXPECT_EQ(w.sounding(), c.sounds) << "the music, then the entry effect where the table has one";
    EXPECT_EQ(w.host.screens.back(), w.table.finish.screenName);
    EXPECT_TRUE(w.host.promoShown);
    EXPECT_EQ(w.host.memory.get(w.table.finish.storeKey), StoreValue(1));

    w.advance(2100);
    w.click(centreOf(w.mc("newmenu")));
    EXPECT_EQ(w.host.exits, 1);
    w.unload(); // the pause dialog's home button
    // The store belongs to the host, not the module, so it can still be read after the unload.
    EXPECT_EQ(w.host.memory.get(w.table.finish.storeKey), StoreValue(1));
    EXPECT_EQ(w.host.memory.flushCount(), 0) << "no flush of its own";
    EXPECT_EQ(w.host.completions, 0);
}

INSTANTIATE_TEST_SUITE_P(Modules, Arrival,
                         ::testing::Values(ArrivalCase{"calm", {"bg1", "finish"}},
                                           ArrivalCase{"busy", {"bg1", "finalsnd"}}, ArrivalCase{"single", {"bg1"}}),
                         [](const auto& i) { return i.param.module; });

class Replay : public ::testing::TestWithParam<std::string> {};

TEST_P(Replay, AReleaseOverTheReplayButtonEndsTheRecipeWhereverThePressBegan) {
    KitWorld w(byId(GetParam()));
    arrive(w);
    // The press lands away from the button, so only the release can be what ends the recipe.
    w.press(kAway);
    w.release(kReplay);
    EXPECT_EQ(w.host.completions, 1);
    w.click(kReplay);
    EXPECT_EQ(w.host.completions, 1) << "game_menu1 unregistered itself";
}

INSTANTIATE_TEST_SUITE_P(Modules, Replay, ::testing::Values("calm", "busy", "single"));

// --- saving ----------------------------------------------------------------------------------

class Saving : public ::testing::TestWithParam<std::string> {};

TEST_P(Saving, TheSavedFileIsThePictureClipAt800By600AndQuality100UnderTheModulesName) {
    KitWorld w(byId(GetParam()));
    arrive(w);
    // Its own pose is left out of the picture.
    auto picture = w.mc(w.table.finish.pictureClip);
    // If this pose leaked into the file, the picture would cover only x 50 to 450 and y 40 to 340,
    // and the corner samples below would miss it.
    picture->setPosition(50, 40);
    picture->setScale(0.5);
    // The pointer goes onto the button before the history is cleared, so that a sound started by
    // hovering is not counted with the click's.
    w.moveTo(kSave);
    w.backend.clearHistory();
    w.click(kSave);
    EXPECT_EQ(w.started(), std::vector<std::string>{"btn"});
    w.saveDialog.poll();

    ASSERT_EQ(w.saveDialog.records().size(), 1u);
    const auto rec = w.saveDialog.records()[0]; // a copy: records() is a snapshot
    EXPECT_EQ(rec.proposedName, w.table.finish.fileName);
    ASSERT_TRUE(rec.savedTo);
    EXPECT_EQ(rec.savedTo->filename().string(), w.table.finish.fileName);
    auto jpeg = readJpeg(*rec.savedTo);
    ASSERT_TRUE(jpeg) << "not a JPEG file";
    EXPECT_EQ(jpeg->image.width, 800);
    EXPECT_EQ(jpeg->image.height, 600);
    EXPECT_TRUE(jpeg->everyQuantIsOne) << "quality 100";
    // Samples near opposite corners show that the whole picture is there at full size, not a
    // cropped or shrunken one.
    EXPECT_TRUE(near(at(jpeg->image, 10, 10), kRed));
    EXPECT_TRUE(near(at(jpeg->image, 790, 590), kBlue));
    EXPECT_TRUE(near(at(jpeg->image, 305, 205), kGrey)) << "the cake";
}

INSTANTIATE_TEST_SUITE_P(Modules, Saving, ::testing::Values("calm", "busy", "single"));

// The screen hears of a save only once the file is there, never for a save that failed.
TEST(SavingDone, IsToldAfterThePictureReachedItsFileAndNotWhenTheWriteFailed) {
    KitWorld w(byId("calm"));
    arrive(w);
    int told = 0;
    w.module->kit.finish().onSaved([&] { ++told; });
    w.click(kSave);
    EXPECT_EQ(told, 0) << "not before the dialog has written the file";
    w.saveDialog.poll();
    ASSERT_EQ(w.saveDialog.written().size(), 1u);
    EXPECT_EQ(told, 1);

    std::filesystem::remove_all(w.saveDir); // the folder is gone: the write fails
    w.click(kSave);
    w.saveDialog.poll();
    // The first save is still in the list, so a count of 1 means that the second added nothing.
    EXPECT_EQ(w.saveDialog.written().size(), 1u);
    EXPECT_EQ(told, 1);
}

// --- printing --------------------------------------------------------------------------------

struct Probe {
    // The page index counts from 0; x and y are pixels on that page, two to a point.
    int page, x, y;
    Rgb colour;
};

struct PrintCase {
    std::string name;
    PageSize page;
    int pages;
    // Twice the page size in points, as in 576 x 756 giving 1152 x 1512.
    int pixelWidth, pixelHeight;
    std::vector<Probe> probes;
};

class Printing : public ::testing::TestWithParam<PrintCase> {};

// The picture is 800 x 600: red above y 300, blue below, white past its edges. Pages are
// drawn at two pixels per point.
TEST_P(Printing, ScalesToThePageWidthPrintsOnePagesWorthPerPageAndRestoresTheSize) {
    const auto& c = GetParam();
    KitWorld w(byId("calm"), c.page);
    arrive(w);
    w.click(kPrint);
    w.printer.poll();

    ASSERT_EQ(w.printer.jobs().size(), 1u);
    const auto& pages = w.printer.jobs()[0].pages;
    // Stops the test on a wrong page count, since the probes index into this list.
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
    for (const auto& p : pages) {
        EXPECT_EQ(p.width, c.pixelWidth);
        EXPECT_EQ(p.height, c.pixelHeight);
    }
    for (const auto& pr : c.probes)
        EXPECT_TRUE(near(at(pages[static_cast<std::size_t>(pr.page)], pr.x, pr.y), pr.colour))
            << "page " << pr.page << " at " << pr.x << ", " << pr.y;
    auto picture = w.mc(w.table.finish.pictureClip);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 1.0);
    EXPECT_DOUBLE_EQ(picture->scaleY(), 1.0);
}

// The probes sit just either side of an edge. At scale 0.72 red meets blue at 216 points, which is
// pixel 432, between 425 and 440 on the Letter page. On TwoPages the second page has 432 - 300 =
// 132 points of picture left, 264 pixels, so y 270 is white. On ThreePages 432 / 144 is exactly 3,
// so the last page is filled and y 280 is still blue. WidePage keeps 800 x 600 points, so its
// edges lie at pixels 1600 and 1200.
INSTANTIATE_TEST_SUITE_P(
    Pages, Printing,
    ::testing::Values(
        // 576 / 800 = 0.72: the 432-point-high picture fits one tall page.
        PrintCase{"Letter",
                  {576, 756},
                  1,
                  1152,
                  1512,
                  {{0, 1140, 10, kRed}, {0, 10, 425, kRed}, {0, 10, 440, kBlue}, {0, 10, 1500, kWhite}}},
        // Each page shows 300 / 0.72 = 416.7 units of the picture: ceil(432 / 300) = 2 pages.
        PrintCase{"TwoPages",
                  {576, 300},
                  2,
                  1152,
                  600,
                  {{0, 10, 10, kRed}, {0, 10, 590, kBlue}, {1, 10, 10, kBlue}, {1, 10, 270, kWhite}}},
        PrintCase{"ThreePages",
                  {576, 144},
                  3,
                  1152,
                  288,
                  {{0, 10, 10, kRed}, {1, 10, 10, kRed}, {2, 10, 10, kBlue}, {2, 1140, 280, kBlue}}},
        // A page wider than the picture leaves it at its own size.
        PrintCase{"WidePage",
                  {1000, 800},
                  1,
                  2000,
                  1600,
                  {{0, 1590, 10, kRed}, {0, 1610, 10, kWhite}, {0, 10, 1190, kBlue}, {0, 10, 1210, kWhite}}}),
    [](const auto& i) { return i.param.name; });

TEST(Printing, ACancelledPrintPlaysOnlyTheClick) {
    KitWorld w(byId("calm")); // the print dialog is always cancelled
    arrive(w);
    w.moveTo(kPrint);
    w.backend.clearHistory();
    w.click(kPrint);
    w.printer.poll();
    EXPECT_EQ(w.printer.dialogsShown(), 1);
    EXPECT_TRUE(w.printer.jobs().empty());
    EXPECT_EQ(w.started(), std::vector<std::string>{"btn"});
    EXPECT_DOUBLE_EQ(w.mc(w.table.finish.pictureClip)->scaleX(), 1.0);
}

TEST(Printing, AJobThatStartsAfterTheModuleHasGonePrintsNothing) {
    // A page size is given, so the print is not a cancelled one and the empty job list comes from
    // the unload alone.
    KitWorld w(byId("calm"), PageSize{576, 756});
    arrive(w);
    w.click(kPrint);
    w.unload(); // the player went home while the print dialog was open
    w.printer.poll();
    EXPECT_TRUE(w.printer.jobs().empty());
}

} // namespace
} // namespace dulcora::test
