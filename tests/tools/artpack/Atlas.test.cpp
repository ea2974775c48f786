// The fixture module's art is packed by the build through dulcora_module_assets; these
// tests read the sheets and the index back as the game would and check what it relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "ToolTestSupport.hpp"

namespace dulcora::tooltest {
namespace {

namespace fs = std::filesystem;

// What the build packed, as opposed to kArt, the drawings it was packed from. ArtpackRun packs
// kArt again and compares the result with this folder.
const fs::path kData = DULCORA_FIXTURE_DATA;
const fs::path kArt = fs::path(DULCORA_FIXTURE_SRC) / "art";

// Loads the index and sheets once per suite and shares them through static members. The derived
// PackedBounds and PackedHits are suites of their own, so the loading runs again for each into the
// same statics. Tests must treat the data as read-only.
class PackedFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_index = readJson(kData / "fixture.atlas.json");
        // Needed because a second suite loads into the same vector. Without it the old sheets
        // would stay in front of the new ones.
        s_sheets.clear();
        // value() throws on an unreadable sheet, which fails the suite at once. Skipping the sheet
        // would shift the positions that the drawings' "sheet" numbers refer to.
        for (const auto& name : s_index["sheets"]) s_sheets.push_back(readPng(kData / name.get<std::string>()).value());
    }

    // at() throws for an unknown drawing name, where operator[] on this non-const JSON would
    // quietly add a null entry.
    static const nlohmann::json& drawing(const std::string& name) { return s_index["drawings"].at(name); }

    // The sheet pixel under a point given in the drawing's own stage units.
    static const std::uint8_t* pixelAt(const std::string& name, double sx, double sy) {
        const nlohmann::json& d = drawing(name);
        // The fixture is packed at two pixels per stage unit, hence the factor 2. For `offset`,
        // whose left edge is 20, sx 30.25 gives 10.25 * 2 = 20.5, so the pixel is 20 to the right
        // of the drawing's corner. The point must lie inside the drawing, or a neighbour's pixel
        // or the gutter is read.
        const int px = d["x"].get<int>() + static_cast<int>(std::floor((sx - d["left"].get<double>()) * 2));
        const int py = d["y"].get<int>() + static_cast<int>(std::floor((sy - d["top"].get<double>()) * 2));
        return s_sheets.at(d["sheet"].get<std::size_t>()).at(px, py);
    }

    // The mask has one cell per stage unit, not per sheet pixel, so nothing is doubled here. For
    // `button` (left and top -40, 80 cells wide) the point -30.5, -30.5 falls in column 9, row 9,
    // which is cell 9 * 80 + 9 = 729.
    static bool hitAt(const std::string& name, double sx, double sy) {
        const nlohmann::json& d = drawing(name);
        const nlohmann::json& hit = d["hit"];
        const auto w = hit["w"].get<std::size_t>();
        const std::vector<std::uint8_t> cells =
            decodeRle(hit["rle"].get<std::string>(), w * hit["h"].get<std::size_t>());
        const auto cx = static_cast<std::size_t>(std::floor(sx - d["left"].get<double>()));
        const auto cy = static_cast<std::size_t>(std::floor(sy - d["top"].get<double>()));
        // A mask that failed to decode is empty, so at() throws instead of reporting a miss.
        return cells.at(cy * w + cx) != 0;
    }

    static inline nlohmann::json s_index;
    static inline std::vector<Png> s_sheets;
};

TEST_F(PackedFixture, IndexNamesItsSheetsAndEveryDrawingWithConsistentSizes) {
    // ASSERT, because the next line reads element 0.
    ASSERT_EQ(s_index["sheets"].size(), 1u);
    EXPECT_EQ(s_index["sheets"][0], "fixture.atlas0.png");
    EXPECT_EQ(s_index["scale"], 2);
    std::set<std::string> names;
    for (const auto& [name, d] : s_index["drawings"].items()) {
        names.insert(name);
        EXPECT_DOUBLE_EQ(d["w"].get<double>(), d["width"].get<double>() * 2) << name;
        EXPECT_DOUBLE_EQ(d["h"].get<double>(), d["height"].get<double>() * 2) << name;
        // Mask sizes round up where a drawing is not a whole number of units wide: `offset` is
        // 50.5 units, so it has 101 pixels but 51 cells.
        EXPECT_EQ(d["hit"]["w"], static_cast<int>(std::ceil(d["width"].get<double>()))) << name;
        EXPECT_EQ(d["hit"]["h"], static_cast<int>(std::ceil(d["height"].get<double>()))) << name;
        const std::size_t cells = d["hit"]["w"].get<std::size_t>() * d["hit"]["h"].get<std::size_t>();
        // decodeRle returns nothing unless the runs add up to exactly this many cells, so one
        // check covers both the syntax and the length.
        EXPECT_FALSE(decodeRle(d["hit"]["rle"], cells).empty()) << name << ": runs do not cover the mask";
    }
    // An exact comparison: a drawing too many fails just as a missing one does.
    EXPECT_EQ(names, (std::set<std::string>{"button", "label", "offset"}));
}

TEST_F(PackedFixture, DrawingsKeepTheirGutterAndNeverOverlap) {
    const auto& drawings = s_index["drawings"];
    for (const auto& [name, d] : drawings.items()) {
        const Png& sheet = s_sheets.at(d["sheet"].get<std::size_t>());
        const int x = d["x"], y = d["y"], w = d["w"], h = d["h"];
        // The two-pixel gutter also applies along the sheet's edges, so the first drawing can't
        // start before pixel 2.
        EXPECT_GE(x, 2) << name;
        EXPECT_GE(y, 2) << name;
        EXPECT_LE(x + w + 2, sheet.width) << name;
        EXPECT_LE(y + h + 2, sheet.height) << name;
        for (const auto& [other, e] : drawings.items()) {
            // Names are compared so that each pair is looked at once and no drawing is compared
            // with itself. Drawings on different sheets can't touch.
            if (other <= name || e["sheet"] != d["sheet"]) continue;
            const int ox = e["x"], oy = e["y"], ow = e["w"], oh = e["h"];
            // Two rectangles are far enough apart when at least one side has the gap. A drawing at
            // x 2 that is 160 pixels wide, for example, ends at 162, so a neighbour to its right
            // must start at 164 or later.
            EXPECT_TRUE(x + w + 2 <= ox || ox + ow + 2 <= x || y + h + 2 <= oy || oy + oh + 2 <= y)
                << name << " and " << other << " are closer than the gutter";
        }
    }
    // Everything outside the drawings' rectangles is transparent: nothing bled into a gutter.
    for (std::size_t s = 0; s < s_sheets.size(); ++s) {
        // One flag per sheet pixel, row by row. It is filled from the index, so the pixels are
        // judged against what the index claims.
        std::vector<bool> covered(static_cast<std::size_t>(s_sheets[s].width) * s_sheets[s].height, false);
        for (const auto& [name, d] : drawings.items())
            if (d["sheet"] == s)
                for (int yy = d["y"]; yy < d["y"].get<int>() + d["h"].get<int>(); ++yy)
                    for (int xx = d["x"]; xx < d["x"].get<int>() + d["w"].get<int>(); ++xx)
                        covered[static_cast<std::size_t>(yy) * s_sheets[s].width + xx] = true;
        // Stray pixels are counted and checked once, since an expectation per pixel could print
        // thousands of failures for one fault.
        int stray = 0;
        for (int yy = 0; yy < s_sheets[s].height; ++yy)
            for (int xx = 0; xx < s_sheets[s].width; ++xx)
                stray +=
                    !covered[static_cast<std::size_t>(yy) * s_sheets[s].width + xx] && s_sheets[s].at(xx, yy)[3] != 0;
        EXPECT_EQ(stray, 0) << "sheet " << s;
    }
}

struct BoundsCase {
    const char* name;
    // In stage units, not pixels, and relative to the drawing's registration point.
    double left, top, width, height;
};

// PackedFixture already brings in ::testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would add a second Test base.
class PackedBounds : public PackedFixture, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(PackedBounds, BoundsAreTheViewBoxSnappedOutwardsToWholePixels) {
    const BoundsCase& c = GetParam();
    const nlohmann::json& d = drawing(c.name);
    EXPECT_DOUBLE_EQ(d["left"].get<double>(), c.left);
    EXPECT_DOUBLE_EQ(d["top"].get<double>(), c.top);
    EXPECT_DOUBLE_EQ(d["width"].get<double>(), c.width);
    EXPECT_DOUBLE_EQ(d["height"].get<double>(), c.height);
}

// One pixel is half a unit here, so edges snap to multiples of 0.5. The right edge of `offset` is
// 20.25 + 50 = 70.25 and moves out to 70.5, which makes the width 70.5 - 20 = 50.5.
INSTANTIATE_TEST_SUITE_P(Fixture, PackedBounds,
                         ::testing::Values(BoundsCase{"button", -40, -40, 80, 80},
                                           BoundsCase{"label", -60, -20, 120, 40},
                                           // viewBox 20.25 -30 50 40: left edge snaps to 20
                                           BoundsCase{"offset", 20, -30, 50.5, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// The quarter-unit offsets aim at pixel centres. 30.25 is the centre of the first pixel column
// inside the marker and 29.75 the last one outside, so a shift of a single pixel already fails.
TEST_F(PackedFixture, RegistrationPointStaysWhereTheArtistPutIt) {
    // The red marker of `offset` covers stage (30..34, -20..-16), far from the origin.
    const std::uint8_t* inside = pixelAt("offset", 30.25, -19.75);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    EXPECT_EQ(inside[2], 0);
    EXPECT_EQ(inside[3], 255);
    // Green tells the marker from its surroundings: it is 0 inside and must not be 0 at these four
    // points, one just beyond each side.
    for (const auto& [sx, sy] : {std::pair{29.75, -18.0}, {34.25, -18.0}, {32.0, -20.25}, {32.0, -15.75}})
        EXPECT_NE(pixelAt("offset", sx, sy)[1], 0) << sx << "," << sy << " should be outside the marker";
    // The button's circle is centred on its registration point.
    const std::uint8_t* centre = pixelAt("button", 0, 0);
    EXPECT_EQ(centre[0], 0xD7);
    EXPECT_EQ(centre[1], 0x26);
    EXPECT_EQ(centre[2], 0x3D);
    EXPECT_EQ(centre[3], 255);
}

struct HitCase {
    const char* what;
    double sx, sy;
    // Expected from the hit mask at this point.
    bool hit;
    // Expected from the sheet: whether the pixel there has any alpha at all. It is kept apart from
    // hit because an invisible shape can still take a tap.
    bool visible;
};

class PackedHits : public PackedFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PackedHits, HitsFollowTheShapeNotItsOpacity) {
    const HitCase& c = GetParam();
    EXPECT_EQ(hitAt("button", c.sx, c.sy), c.hit);
    EXPECT_EQ(pixelAt("button", c.sx, c.sy)[3] != 0, c.visible);
}

// The three zero-opacity cases use different ways to hide a shape, and each must stay tappable
// though nothing is drawn. An outline with no fill has no area to hit. The EmptyCanvas point is
// inside the button's bounds but on no shape, which shows that the mask is not simply the bounding
// box.
INSTANTIATE_TEST_SUITE_P(Button, PackedHits,
                         ::testing::Values(HitCase{"VisibleCircle", 0.5, 0.5, true, true},
                                           HitCase{"OpacityZero", 30.5, -30.5, true, false},
                                           HitCase{"FillOpacityZero", -30.5, 30.5, true, false},
                                           HitCase{"StyleOpacityZero", -30.5, -30.5, true, false},
                                           HitCase{"FillNoneHasNoArea", 30.5, 30.5, false, false},
                                           HitCase{"EmptyCanvas", -35.5, 0.5, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PackedFixture, TextIsRenderedAcrossTheLabel) {
    // "Yummy!" centred in a 120-unit box at 26 units: ink from roughly -40 to 40.
    int inkColumns = 0;
    // Starts a quarter unit in and moves by half a unit, so each step reads the centre of one
    // pixel column: 240 columns for the 120 units.
    for (double sx = -59.75; sx < 60; sx += 0.5) {
        bool ink = false;
        // Stops at the first pixel that is more than about half opaque, so a column counts once
        // and faint edge pixels don't count.
        for (double sy = -19.75; sy < 20 && !ink; sy += 0.5) ink = pixelAt("label", sx, sy)[3] > 128;
        inkColumns += ink;
    }
    // Ink over 80 units would be 160 columns, less the gaps between letters. The wide limits leave
    // room for differences between fonts while still catching missing text or a filled box.
    EXPECT_GT(inkColumns, 80);
    EXPECT_LT(inkColumns, 200);
    // The label's top left cell has no glyph, so it must not take hits.
    EXPECT_FALSE(hitAt("label", -59.5, -19.5));
}

TEST(ArtpackRun, SameInputsGiveTheSameBytesWhateverTheThreadCount) {
    for (const char* jobs : {"1", "3"}) {
        // A new folder for each thread count, so a run can't be judged by the files of the one
        // before.
        TempDir out;
        const RunResult r = run(DULCORA_ARTPACK, {kArt.string(), out.path().string(), "fixture", "--jobs", jobs});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Compared byte for byte with what the build produced. Output that depended on the order
        // in which threads finish, or on the output folder, would differ here.
        for (const char* file : {"fixture.atlas.json", "fixture.atlas0.png"})
            EXPECT_EQ(readBytes(out.path() / file), readBytes(kData / file)) << file << " with --jobs " << jobs;
    }
}

TEST(ArtpackRun, AFailedRunKeepsThePreviousOutputAndAGoodRunDropsStaleSheets) {
    TempDir art, out;
    const std::string good =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)";
    writeText(art.path() / "a.svg", good);
    // Named like a fifth sheet of module m. The one small drawing needs a single sheet, so a good
    // run has to remove this file.
    writeText(out.path() / "m.atlas4.png", "left over from a bigger run");
    ASSERT_EQ(run(DULCORA_ARTPACK, {art.path().string(), out.path().string(), "m"}).exitCode, 0);
    EXPECT_FALSE(fs::exists(out.path() / "m.atlas4.png"));
    // Kept from the good run so that the index can be compared after the failed one.
    const std::string index = readBytes(out.path() / "m.atlas.json");

    // The valid a.svg is still there, so the failure comes from this drawing alone.
    writeText(art.path() / "b.svg", "<svg");
    EXPECT_NE(run(DULCORA_ARTPACK, {art.path().string(), out.path().string(), "m"}).exitCode, 0);
    // The same bytes and a sheet still in place show that the tool did not clear or overwrite its
    // old output before it knew that all the input was good.
    EXPECT_EQ(readBytes(out.path() / "m.atlas.json"), index);
    EXPECT_TRUE(fs::exists(out.path() / "m.atlas0.png"));
}

// The two drawings differ only in the data-pixel-scale attribute, so any difference in the index
// comes from it.
TEST(ArtpackRun, ASoftBackgroundCanAskForOnePixelPerUnit) {
    TempDir art, out;
    writeText(art.path() / "two.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"><rect width="40" height="20"/></svg>)");
    writeText(
        art.path() / "one.svg",
        R"(<svg data-pixel-scale="1" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"><rect width="40" height="20"/></svg>)");
    ASSERT_EQ(run(DULCORA_ARTPACK, {art.path().string(), out.path().string(), "m"}).exitCode, 0);
    const auto index = nlohmann::json::parse(readBytes(out.path() / "m.atlas.json"));
    const auto& one = index["drawings"]["one"];
    const auto& two = index["drawings"]["two"];
    // Both are 40 x 20 stage units with a full hit mask; only the sheet pixels differ.
    EXPECT_EQ(two["w"], 80);
    // Pixel size divided by stage size gives a drawing's real scale: 80 / 40 = 2 by default and 40
    // / 40 = 1 here. Bounds and hit mask are in stage units and stay at 40 x 20.
    EXPECT_EQ(one["w"], 40);
    EXPECT_EQ(one["h"], 20);
    EXPECT_EQ(one["width"], 40.0);
    EXPECT_EQ(one["hit"]["w"], 40);
    EXPECT_EQ(one["hit"]["h"], 20);
}

struct FailureCase {
    const char* what;
    // The file name the drawing is written under. It is part of the test, since one case fails
    // because of the name itself.
    const char* file;
    const char* svg;
    // The module id given as the tool's third argument.
    const char* id;
    // Pieces of text that must each appear somewhere in stderr. The rest of the message is free to
    // change.
    std::vector<std::string> mentions;
};

class ArtpackFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ArtpackFailures, BadInputFailsNamingTheFileAndWritesNothing) {
    const FailureCase& c = GetParam();
    TempDir art, out;
    // A valid drawing beside the bad one: one bad input must hold back the output for the good one
    // too.
    writeText(art.path() / "fine.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4"/></svg>)");
    writeText(art.path() / c.file, c.svg);
    const RunResult r = run(DULCORA_ARTPACK, {art.path().string(), out.path().string(), c.id});
    // A tool that could not be started also gives a non-zero code, -1. The text checks below tie
    // the failure to the input.
    EXPECT_NE(r.exitCode, 0);
    for (const std::string& m : c.mentions)
        EXPECT_NE(r.err.find(m), std::string::npos) << "stderr lacks \"" << m << "\": " << r.err;
    // Even a partly written sheet or index would fail this.
    EXPECT_TRUE(fs::is_empty(out.path()));
}

// The font cases expect an error naming the missing family, even where the list goes on to
// sans-serif, so there is no silent fallback. The huge drawing is 3000 units wide, which is 6000
// pixels at the default scale. The last case has a valid drawing, but its id would lead the output
// names out of the target folder, so the message has to speak of the module id and not of a file.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ArtpackFailures,
    ::testing::Values(
        FailureCase{"MalformedXml",
                    "broken.svg",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect",
                    "m",
                    {"broken.svg", "not a valid SVG"}},
        FailureCase{"NoViewBox",
                    "loose.svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)",
                    "m",
                    {"loose.svg", "viewBox"}},
        FailureCase{"MissingFont",
                    "sign.svg",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 50 20\">"
                    "<text font-family=\"NoSuchFamilyAtAll, sans-serif\" y=\"15\">Hi</text></svg>",
                    "m",
                    {"sign.svg", "NoSuchFamilyAtAll"}},
        FailureCase{"MissingFontInCss",
                    "css.svg",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 50 20\">"
                    "<text style=\"font-size:10px;font-family:'NoSuchFamilyAtAll'\" y=\"15\">Hi</text></svg>",
                    "m",
                    {"css.svg", "NoSuchFamilyAtAll"}},
        FailureCase{"TextWithoutFont",
                    "plain.svg",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 50 20\"><text y=\"15\">Hi</text></svg>",
                    "m",
                    {"plain.svg", "font-family"}},
        FailureCase{
            "LargerThanASheet",
            "huge.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3000 10"><rect width="9" height="9"/></svg>)",
            "m",
            {"huge.svg", "larger than a sheet"}},
        FailureCase{"NameOutsideThePattern",
                    "bad name.svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"/>)",
                    "m",
                    {"bad name.svg"}},
        FailureCase{"IdThatIsAPath",
                    "ok.svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"/>)",
                    "../escape",
                    {"module id"}}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace dulcora::tooltest
