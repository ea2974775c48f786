// The loader refuses bad libraries with the file, the clip and the frame named.
#include <gtest/gtest.h>

#include <algorithm>

#include "../Fixture.hpp"

using namespace dulcora;
using namespace dulcora::test;

namespace {
// One row of the refusal table: `json` is passed to the parser as the library text, and `mustSay`
// has to appear somewhere in the error, so it may be the whole place and reason or only a fragment
// of them. `name` becomes part of the test's own name, so it must be unique and made of letters,
// digits or underscores, as GoogleTest demands.
struct BadCase {
    const char* name;
    const char* json;
    const char* mustSay;
};

// Each row is meant to break one thing only, so whatever else it names has to exist in the
// fixture: "box" is a drawing of the fixture atlas, which leaves the span as the one fault in
// spanOutOfRange. There the clip has 3 frames and the placement runs 2..5; the message names frame
// 2, where the span begins. Rows without "frames" still have a frame 1 to hang an action on.
const BadCase kBad[] = {
    {"malformed", R"({"symbols": {)", "fixture.json"},
    {"unknownSymbol", R"({"symbols":{"a":{"layers":[{"placements":[{"symbol":"nope"}]}]}}})",
     "symbol 'a': unknown symbol or drawing 'nope'"},
    {"unknownOperation", R"({"symbols":{"a":{"frames":3,"actions":{"2":[{"do":"call","op":"zap"}]}}}})",
     "symbol 'a', frame 2: unknown operation 'zap'"},
    {"unknownSound", R"({"symbols":{"a":{"actions":{"1":[{"do":"sound","player":"boom"}]}}}})",
     "symbol 'a', frame 1: unknown sound player 'boom'"},
    {"unknownLabel", R"({"symbols":{"a":{"frames":3,"actions":{"3":[{"do":"goto","frame":"x"}]}}}})",
     "symbol 'a', frame 3: unknown label 'x'"},
    {"labelOutOfRange", R"({"symbols":{"a":{"frames":3,"labels":{"x":4}}}})",
     "symbol 'a': label 'x' is on a frame out of range 1..3"},
    {"spanOutOfRange", R"({"symbols":{"a":{"frames":3,"layers":[{"placements":[{"symbol":"box","frames":[2,5]}]}]}}})",
     "symbol 'a', frame 2: placement 'box' spans frames 2..5 outside 1..3"},
    {"actionOutOfRange", R"({"symbols":{"a":{"frames":2,"actions":{"9":[{"do":"stop"}]}}}})",
     "symbol 'a', frame 9: actions on a frame out of range"},
    {"gotoOutOfRange", R"({"symbols":{"a":{"frames":2,"actions":{"1":[{"do":"goto","frame":7}]}}}})",
     "symbol 'a', frame 1: goto frame 7 is out of range"},
    {"unknownAction", R"({"symbols":{"a":{"actions":{"1":[{"do":"dance"}]}}}})", "unknown action 'dance'"},
    {"unknownEase", R"({"symbols":{"a":{"layers":[{"placements":[{"symbol":"box","keys":[{"ease":"wobble"}]}]}]}}})",
     "unknown ease 'wobble'"},
    {"unknownMask", R"({"symbols":{"a":{"layers":[{"mask":"m","placements":[{"symbol":"box"}]}]}}})",
     "unknown mask 'm'"},
    {"unknownRoot", R"({"root":"zzz","symbols":{}})", "unknown root symbol 'zzz'"},
    {"soundPathEscapes", R"({"symbols":{},"sounds":{"s":{"file":"../../etc/passwd"}}})", "bad sound file"},
};

class BadLibrary : public ::testing::TestWithParam<BadCase> {};
} // namespace

// Parses straight from strings, with no asset source or task runner. The file name and the place
// are looked for separately, so the wording between them may change without breaking the rows.
TEST_P(BadLibrary, IsRefusedWithAMessageNamingThePlace) {
    auto r = Library::parse("fixture.json", GetParam().json, fixtureAtlas(), fixtureSheets(), fixtureRegistry());
    // Must be an ASSERT: the lines below read the error, which is there only when the parse was
    // refused.
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("fixture.json"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(GetParam().mustSay), std::string::npos) << r.error();
}

// The generator names each case after its row, so a failure shows "unknownMask" instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Cases, BadLibrary, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture's one sheet is 40 by 20 pixels. The drawing starts at x 0 and is 999 wide, so it
// runs past the right edge, while its height of 4 fits; the error has to name the drawing.
TEST(Library, BadAtlasIsRefused) {
    auto r = Library::parse("fixture.json", R"({"symbols":{}})",
                            R"({"sheets":["s.png"],"drawings":{"d":{"sheet":0,"x":0,"y":0,"w":999,"h":4}}})",
                            fixtureSheets(), fixtureRegistry());
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("drawing d"), std::string::npos) << r.error();
}

// Two boxes make the same move from x 0 on frame 1 to x 40 on frame 5. "h" has no ease, so its
// first key holds until the next key's frame; "m" has a linear ease, so its position and colour
// are blended in between.
TEST(Library, KeysHoldWithoutEaseAndInterpolateWithIt) {
    auto lib = loadFixture(R"({"symbols":{"a":{"frames":5,"layers":[{"placements":[
        {"symbol":"box","name":"h","keys":[{"frame":1,"x":0},{"frame":5,"x":40}]},
        {"symbol":"box","name":"m","keys":[{"frame":1,"x":0,"ease":"linear","color":[1,1,1,1,0,0,0,0]},
                                           {"frame":5,"x":40,"color":[0,0,0,1,255,0,0,0]}]}]}]}}})");
    ASSERT_TRUE(lib);
    Stage stage;
    auto a = lib->instantiate(stage, "a", 0);
    a->gotoAndStop(3);
    EXPECT_DOUBLE_EQ(a->child("h")->x(), 0);
    // Frame 3 is (3 - 1) / (5 - 1) = 0.5 of the way, so x is 20. The red offset, fifth of the
    // eight colour numbers after the four multipliers, goes from 0 to 255 and stands at 127.5.
    EXPECT_DOUBLE_EQ(a->child("m")->x(), 20);
    EXPECT_DOUBLE_EQ(a->child("m")->colorTransform().ra, 127.5);
    a->gotoAndStop(5);
    EXPECT_DOUBLE_EQ(a->child("h")->x(), 40);
}

// Both masks have 10 by 10 cells, and "2s" in base 36 is 2 * 36 + 28 = 100. Ring's "2s" is
// therefore 100 empty cells, while box's "0.2s" is no empty cells and then 100 full ones.
TEST(Library, HitMaskDecodesRuns) {
    auto lib = loadFixture(R"({"symbols":{}})");
    const DrawingDef* ring = lib->drawing("ring");
    ASSERT_TRUE(ring);
    EXPECT_FALSE(ring->hitAt(5, 5));
    EXPECT_TRUE(lib->drawing("box")->hitAt(9.5, 0));
    // A point past the mask's last column is a miss, not a read of the next row's cells.
    EXPECT_FALSE(lib->drawing("box")->hitAt(10.5, 0));
}

// A mask is runs in base 36, alternately empty and full, starting empty; one that does not
// fit its drawing is refused at load, not found out at the first tap.
TEST(Library, HitMasksReadTheirRunsOrAreRefused) {
    struct Case {
        const char* rle;
        const char* cells; // row by row; empty: refused
    };
    // Each mask covers 2 by 2 cells. "1.2" gives one empty and two full cells, and the cell no run
    // reaches stays empty, hence ".##."; for the same reason "" is a valid, wholly empty mask.
    // "0.5" asks for five full cells where four exist, "zz" is a run of 1295, and "!" is no base
    // 36 digit.
    const Case cases[] = {{"1.2", ".##."},     {"0.4", "####"}, {"", "...."}, {"2.", "...."},
                          {"0.1.1.1", "#.#."}, {"0.5", ""},     {"1.x!", ""}, {"zz", ""}};
    for (const Case& c : cases) {
        const std::string atlas =
            std::string(R"({"sheets":["s.png"],"drawings":{"d":{"sheet":0,"x":0,"y":0,"w":2,"h":2,)") +
            R"("width":2,"height":2,"hit":{"w":2,"h":2,"rle":")" + c.rle + R"("}}}})";
        auto r = Library::parse("fixture.json", R"({"symbols":{}})", atlas, fixtureSheets(), fixtureRegistry());
        // An accepted mask has four characters in `cells`, even when nothing in it can be hit, so
        // an empty string is free to mean refusal.
        if (std::string(c.cells).empty()) {
            ASSERT_FALSE(r) << c.rle;
            EXPECT_NE(r.error().find("hit mask"), std::string::npos) << r.error();
            continue;
        }
        ASSERT_TRUE(r) << c.rle << ": " << r.error();
        const DrawingDef* d = r.value()->drawing("d");
        std::string seen;
        // Samples the middle of each cell, with y in the outer loop so that the characters come
        // out row by row, as `cells` is written.
        for (double y : {0.5, 1.5})
            for (double x : {0.5, 1.5}) seen += d->hitAt(x, y) ? '#' : '.';
        EXPECT_EQ(seen, c.cells) << c.rle;
    }
}

// The included file adds a symbol of its own and, through "extend", gives main a label, a layer
// and a stop on frame 2. Jumping to "shop" proves all three: the label resolves, the tray that
// exists on frame 2 only is there, and the clip no longer plays although it was told to.
TEST(Library, IncludedFilesAddSymbolsAndExtendTheMainClip) {
    MemoryAssetSource files;
    InlineTaskRunner tasks;
    files.add("lib/m.json", R"({"root":"main","include":["shop.json"],
        "symbols":{"main":{"frames":3,"labels":{"title":1}}}})");
    files.add("lib/shop.json", R"({"symbols":{"tray":{"frames":2}},
        "extend":{"main":{"labels":{"shop":2},"layers":[{"placements":[{"symbol":"tray","name":"trayMc","frames":[2,2]}]}],
                          "actions":{"2":[{"do":"stop"}]}}}})");
    auto r = Library::loadNow(files, tasks, "lib", "m", {});
    ASSERT_TRUE(r) << r.error();
    Stage stage;
    auto main = r.value()->instantiate(stage, "main", 0);
    main->gotoAndPlay("shop");
    EXPECT_TRUE(main->child("trayMc"));
    EXPECT_FALSE(main->playing());
    // Replaces the included file with one that defines main under "symbols". Only "extend" may
    // touch a symbol another file has defined; a second definition is an error that names the
    // included file.
    files.add("lib/shop.json", R"({"symbols":{"main":{}}})");
    auto twice = Library::loadNow(files, tasks, "lib", "m", {});
    ASSERT_FALSE(twice);
    EXPECT_NE(twice.error().find("lib/shop.json: symbol 'main' is defined twice"), std::string::npos) << twice.error();
}

namespace {
// A library of two sheets, each drawing taken from its own sheet.
void addTwoSheetFiles(MemoryAssetSource& files) {
    // The two sheets differ in size on purpose: "right" is 6 wide and would not fit the 4 by 4
    // first sheet, so mixing up the sheets cannot go unnoticed.
    files.add("art/m.json", R"({"symbols":{"a":{"layers":[{"placements":[{"symbol":"left"},{"symbol":"right"}]}]}},
                               "sounds":{"pop":"sounds/pop.wav"}})");
    files.add("art/m.atlas.json", R"({"sheets":["one.png","two.png"],"drawings":{
        "left":{"sheet":0,"x":0,"y":0,"w":4,"h":4},"right":{"sheet":1,"x":0,"y":0,"w":6,"h":2}}})");
    files.addImage("art/one.png", Image(4, 4));
    files.addImage("art/two.png", Image(6, 2));
}
} // namespace

// On a runner without threads the reading, the decoding of each sheet and the parsing each
// take a poll of their own, so a module's load never fills one frame.
TEST(Library, LoadsThroughTheAssetSourceAFewStepsAtATime) {
    MemoryAssetSource files;
    addTwoSheetFiles(files);
    InlineTaskRunner tasks;
    // The outer optional tells whether the callback has run at all, the inner Expected whether the
    // load succeeded.
    std::optional<Expected<std::shared_ptr<Library>>> out;
    Library::load(files, tasks, "art", "m", {}, [&](Expected<std::shared_ptr<Library>> r) { out = std::move(r); });
    int polls = 0;
    // The limit of 10 turns a load that never finishes into a failed assertion instead of an
    // endless loop.
    while (!out && polls < 10) {
        tasks.poll();
        ++polls;
    }
    ASSERT_TRUE(out);
    EXPECT_EQ(polls, 4) << "texts, two sheets, parse";
    ASSERT_TRUE(*out) << out->error();
    const Library& lib = *out->value();
    EXPECT_EQ(lib.folder(), "art");
    EXPECT_EQ(lib.sounds().at("pop"), "sounds/pop.wav");
    ASSERT_TRUE(lib.drawing("right"));
    EXPECT_EQ(lib.drawing("right")->sheet->width, 6) << "sheets keep the atlas's order";
    EXPECT_EQ(tasks.pending(), 0u);
}

namespace {
// Keeps a sheet's pixels as they are, under another name: enough to see who holds what.
class PlainCopy final : public SheetCopy {
public:
    explicit PlainCopy(Image img) : m_img(std::move(img)) {}
    // Copies the rectangle row by row, because a row in the sheet is as long as the whole sheet
    // while rows in `out` are packed: row r begins at byte r * w * 4. A rectangle that is empty or
    // reaches outside the sheet returns false and leaves `out` as it was.
    bool unpack(int x, int y, int w, int h, std::vector<std::uint8_t>& out) const override {
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > m_img.width || y + h > m_img.height) return false;
        out.resize(static_cast<std::size_t>(w) * h * 4);
        for (int r = 0; r < h; ++r)
            std::copy_n(m_img.pixel(x, y + r), static_cast<std::size_t>(w) * 4,
                        &out[static_cast<std::size_t>(r) * w * 4]);
        return true;
    }
    [[nodiscard]] int width() const override { return m_img.width; }
    [[nodiscard]] int height() const override { return m_img.height; }
    [[nodiscard]] std::size_t bytes() const override { return m_img.rgba.size(); }

private:
    Image m_img;
};

class CopyingSource final : public MemoryAssetSource {
public:
    bool copies = true;
    // Null means there is no copy, either because `copies` is off or because the picture cannot be
    // read. The pixels are moved into the copy, so the image read here is not used again.
    std::shared_ptr<const SheetCopy> readCompact(const std::string& path) override {
        auto img = readImage(path);
        return copies && img ? std::make_shared<const PlainCopy>(std::move(*img)) : nullptr;
    }
};
} // namespace

// Where the platform keeps sheets as copies, a loaded library's sheets hold no pixels of their
// own and give them back whole from the copy; where it has none they keep their pixels.
TEST(Library, SheetsAreKeptAsThePlatformsCopyWhereItHasOne) {
    for (bool copies : {true, false}) {
        CopyingSource files;
        files.copies = copies;
        addTwoSheetFiles(files);
        // Marks the last pixel, so that the comparison below is not between two blank pictures and
        // would show a row or column lost on the way through the copy.
        Image two(6, 2);
        two.pixel(5, 1)[0] = 77;
        files.addImage("art/two.png", two);
        InlineTaskRunner tasks;
        auto r = Library::loadNow(files, tasks, "art", "m", {});
        ASSERT_TRUE(r) << r.error();
        const Sheet& sheet = *r.value()->drawing("right")->sheet;
        // A sheet holds either its own pixels or a copy, not both; pixels() has to give the same
        // bytes in both cases.
        EXPECT_EQ(sheet.keepsPixels(), !copies);
        EXPECT_EQ(static_cast<bool>(sheet.copy()), copies);
        EXPECT_EQ(sheet.width, 6);
        ASSERT_TRUE(sheet.pixels());
        EXPECT_EQ(sheet.pixels()->rgba, two.rgba);
    }
}

TEST(Library, MissingFilesAreNamedInTheLoadError) {
    struct Case {
        const char* remove;
        const char* mustSay;
    };
    // One file of each kind is taken away, the library text and a sheet picture. The error must
    // give the path with its folder, and for the picture also the format expected.
    for (const Case& c : {Case{"art/m.json", "art/m.json: cannot be read"},
                          Case{"art/two.png", "art/two.png: cannot be read as PNG"}}) {
        MemoryAssetSource files;
        addTwoSheetFiles(files);
        files.remove(c.remove);
        InlineTaskRunner tasks;
        auto r = Library::loadNow(files, tasks, "art", "m", {});
        ASSERT_FALSE(r) << c.remove;
        EXPECT_NE(r.error().find(c.mustSay), std::string::npos) << r.error();
    }
}

TEST(Library, IncludedFilesOfTheWrongShapeAreRefusedWithTheirName) {
    MemoryAssetSource files;
    InlineTaskRunner tasks;
    // Here "symbols" is a list, so the included file's tray has no object to be added to. The
    // error is expected to name the included file, whose merge fails, although the wrong shape is
    // in the main one.
    files.add("lib/m.json", R"({"include":["shop.json"],"symbols":[]})");
    files.add("lib/shop.json", R"({"symbols":{"tray":{}}})");
    auto r = Library::loadNow(files, tasks, "lib", "m", {});
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("lib/shop.json"), std::string::npos) << r.error();

    // The same one level deeper: main's "layers" is an object, and the extension brings a list of
    // layers to append to it.
    files.add("lib/m.json", R"({"include":["shop.json"],"symbols":{"main":{"layers":{}}}})");
    files.add("lib/shop.json", R"({"extend":{"main":{"layers":[{"placements":[]}]}}})");
    r = Library::loadNow(files, tasks, "lib", "m", {});
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("lib/shop.json"), std::string::npos) << r.error();
}
