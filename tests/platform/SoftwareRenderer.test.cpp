// The rasteriser on tiny hand-made sheets: where pixels land, what colour they get.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "TestImages.hpp"
#include "platform/render/PackedSheet.hpp"
#include "platform/render/SoftwareRenderer.hpp"

using namespace dulcora;
using namespace dulcora::test;

namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};

// The grey filter of the locked buttons.
ColorMatrix greyFilter() { return ColorMatrix::adjust(0, -60, -80, -60); }

std::shared_ptr<DissolveMask> rightHalfShown() {
    auto m = std::make_shared<DissolveMask>();
    m->area = {10, 20, 2, 2};
    m->across = 2;
    m->down = 1;
    m->shown = {0, 1};
    return m;
}

// A 4x4 red sheet (2x2 stage units) drawn once; at 1600x1200 one sheet pixel is one output
// pixel, so every sample falls on a texel centre and colours are exact.
struct Case {
    const char* name;
    Affine transform;
    ColorTransform color;
    bool grey = false;
    std::optional<Rect> clip;
    bool dissolve = false;
    int outW = 1600, outH = 1200;
    PixelBox box;
    Rgba centre; // at the box centre; ignored channels are checked by `near`
};

const Case kCases[] = {
    {"translated", Affine::fromPose(10, 20, 1, 1, 0), {}, false, {}, false, 1600, 1200, {20, 40, 4, 4}, kRed},
    {"scaled", Affine::fromPose(10, 20, 2, 3, 0), {}, false, {}, false, 1600, 1200, {20, 40, 8, 12}, kRed},
    {"rotated90", Affine::fromPose(10, 20, 1, 1, 90), {}, false, {}, false, 1600, 1200, {16, 40, 4, 4}, kRed},
    {"halfAlpha",
     Affine::fromPose(10, 20, 1, 1, 0),
     {1, 1, 1, 0.5},
     false,
     {},
     false,
     1600,
     1200,
     {20, 40, 4, 4},
     {255, 128, 128, 255}},
    {"colourOffset",
     Affine::fromPose(10, 20, 1, 1, 0),
     {0, 0, 0, 1, 0, 255, 0, 0},
     false,
     {},
     false,
     1600,
     1200,
     {20, 40, 4, 4},
     {0, 255, 0, 255}},
    {"clipRect",
     Affine::fromPose(10, 20, 1, 1, 0),
     {},
     false,
     Rect{9, 19, 2, 3},
     false,
     1600,
     1200,
     {20, 40, 2, 4},
     kRed},
    {"dissolveCell", Affine::fromPose(10, 20, 1, 1, 0), {}, false, {}, true, 1600, 1200, {22, 40, 2, 4}, kRed},
    // 800x600 onto 160x60: x shrinks by 5, y by 10; a 200x200 square at (100, 100).
    {"stretchedOutput", Affine::fromPose(100, 100, 100, 100, 0), {}, false, {}, false, 160, 60, {20, 10, 40, 20}, kRed},
};

class Raster : public ::testing::TestWithParam<Case> {};

void expectNear(Rgba got, Rgba want, int tol) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

} // namespace

TEST_P(Raster, PaintsTheSquareWhereAndHowItShould) {
    const Case& c = GetParam();
    Sheet sheet{solidSheet(4, 4, kRed)};
    DrawingDef d = drawingOf(sheet);
    RenderItem it = itemOf(d, c.transform);
    it.color = c.color;
    if (c.grey) it.matrix = greyFilter();
    it.clip = c.clip;
    auto mask = rightHalfShown();
    if (c.dissolve) it.dissolve = mask.get();
    RenderList list{{it}};

    Image out(c.outW, c.outH);
    SoftwareRenderer().render(list, out);
    EXPECT_EQ(paintedBox(out, kWhite), c.box);
    expectNear(at(out, c.box.x + c.box.w / 2, c.box.y + c.box.h / 2), c.centre, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Raster, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Raster, GreyFilterLeavesADullGreyColour) {
    Sheet sheet{solidSheet(4, 4, kRed)};
    DrawingDef d = drawingOf(sheet);
    RenderItem it = itemOf(d, Affine::fromPose(10, 20, 1, 1, 0));
    it.matrix = greyFilter();
    Image out(1600, 1200);
    SoftwareRenderer().render(RenderList{{it}}, out);
    Rgba c = at(out, 22, 42);
    int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    EXPECT_LT(hi - lo, 40) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_GT(lo, 60);
    EXPECT_LT(hi, 190);
}

// Filtering must weigh colours by their alpha: the colour of an empty pixel (here green)
// must not bleed into the edge of its opaque red neighbour when magnified over white.
TEST(Raster, MagnifiedEdgesTakeNoColourFromEmptyPixels) {
    Image px(2, 1);
    auto* g = px.pixel(0, 0);
    g[1] = 255; // green, alpha 0
    auto* r = px.pixel(1, 0);
    r[0] = r[3] = 255;
    Sheet sheet{std::move(px)};
    DrawingDef d = drawingOf(sheet);
    Image out(1600, 1200);
    SoftwareRenderer().render(RenderList{{itemOf(d, Affine::fromPose(0, 0, 20, 20, 0))}}, out);
    int blended = 0;
    for (int x = 0; x < 80; ++x) {
        Rgba c = at(out, x, 10);
        EXPECT_EQ(c.r, 255) << x;
        EXPECT_EQ(c.g, c.b) << x;
        blended += c.g > 0 && c.g < 255;
    }
    EXPECT_GT(blended, 10); // the edge really is a soft ramp
}

TEST(Raster, HalfTransparentPixelsBlendSourceOver) {
    Sheet bg{solidSheet(2, 2, {0, 0, 255, 255})};
    Sheet fg{solidSheet(2, 2, {255, 0, 0, 128})};
    DrawingDef db = drawingOf(bg), df = drawingOf(fg);
    Image out(1600, 1200);
    SoftwareRenderer().render(
        RenderList{{itemOf(db, Affine::fromPose(0, 0, 10, 10, 0)), itemOf(df, Affine::fromPose(0, 0, 10, 10, 0))}},
        out);
    expectNear(at(out, 5, 5), {128, 0, 127, 255}, 1);
}

TEST(Raster, TransparentClearGivesStraightAlphaOut) {
    Sheet fg{solidSheet(2, 2, {200, 100, 50, 255})};
    DrawingDef d = drawingOf(fg);
    RenderItem it = itemOf(d, Affine::fromPose(0, 0, 10, 10, 0));
    it.color.am = 0.5;
    Image out(800, 600);
    SoftwareRenderer().render(RenderList{{it}}, out, {0, 0, 0, 0});
    expectNear(at(out, 5, 5), {200, 100, 50, 128}, 2);
    expectNear(at(out, 50, 50), {0, 0, 0, 0}, 0);
}

// The integer fast paths must agree with the exact per-pixel path (forced here by an
// identity colour matrix) on a sheet with soft, coloured, half-transparent pixels.
class FastPaths : public ::testing::TestWithParam<ColorTransform> {};

// Colours and alpha changing across the sheet: every tap differs from its neighbours.
static Image softSheet() {
    Image sheet(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            auto* p = sheet.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 36), p[1] = static_cast<std::uint8_t>(y * 36), p[2] = 180;
            p[3] = static_cast<std::uint8_t>((x + y) * 18);
        }
    return sheet;
}

static std::string transformName(const ::testing::TestParamInfo<ColorTransform>& info) {
    static const char* const kNames[] = {"identity", "fade", "tint", "brightenAndFade"};
    return kNames[info.index];
}

TEST_P(FastPaths, AgreeWithTheExactPath) {
    Sheet sheet{softSheet()};
    DrawingDef d = drawingOf(sheet);
    RenderItem fast = itemOf(d, Affine::fromPose(103.3, 51.7, 7.3, 5.1, 33));
    fast.color = GetParam();
    RenderItem exact = fast;
    exact.matrix = ColorMatrix{};
    Image a(800, 600), b(800, 600);
    SoftwareRenderer r;
    r.render(RenderList{{fast}}, a, {20, 200, 90, 255});
    r.render(RenderList{{exact}}, b, {20, 200, 90, 255});
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
    EXPECT_LE(worst, 3);
    EXPECT_NE(paintedBox(a, {20, 200, 90, 255}).w, 0);
}

INSTANTIATE_TEST_SUITE_P(Transforms, FastPaths,
                         ::testing::Values(ColorTransform{}, ColorTransform{1, 1, 1, 0.37},
                                           ColorTransform{0.5, 1, 0.2, 1}, ColorTransform{1.6, 0.3, 1, 0.8}),
                         transformName);

TEST(Raster, ViewTransformMovesEverythingIncludingClips) {
    Sheet sheet{solidSheet(4, 4, kRed)};
    DrawingDef d = drawingOf(sheet);
    RenderItem it = itemOf(d, Affine::fromPose(0, 0, 10, 10, 0)); // 20x20 at the origin
    it.clip = Rect{0, 0, 10, 20};
    Image img = SoftwareRenderer().renderToImage(RenderList{{it}}, Affine::fromPose(100, 50, 2, 2, 0));
    ASSERT_EQ(img.width, 800);
    ASSERT_EQ(img.height, 600);
    EXPECT_EQ(paintedBox(img, kWhite), (PixelBox{100, 50, 20, 40}));
}

TEST(Raster, AllCellsHiddenOrAllShown) {
    Sheet sheet{solidSheet(4, 4, kRed)};
    DrawingDef d = drawingOf(sheet);
    DissolveMask m{{0, 0, 40, 40}, 3, 3, std::vector<std::uint8_t>(9, 0)};
    RenderItem it = itemOf(d, Affine::fromPose(0, 0, 20, 20, 0));
    it.dissolve = &m;
    Image out(800, 600);
    SoftwareRenderer r;
    r.render(RenderList{{it}}, out);
    EXPECT_EQ(paintedBox(out, kWhite), PixelBox{});
    m.shown.assign(9, 1);
    r.render(RenderList{{it}}, out);
    EXPECT_EQ(paintedBox(out, kWhite), (PixelBox{0, 0, 40, 40}));
}

// A drawing whose rectangle runs off its sheet (a corrupt atlas), or whose pose is squashed
// to nothing or not finite, draws nothing and reads nothing out of bounds.
TEST(Raster, BrokenItemsDrawNothing) {
    Sheet sheet{solidSheet(4, 4, kRed)};
    DrawingDef off = drawingOf(sheet);
    off.sx = 2;
    DrawingDef flat = drawingOf(sheet);
    DrawingDef noSheet = drawingOf(sheet);
    noSheet.sheet = nullptr;
    Image out(800, 600);
    SoftwareRenderer().render(
        RenderList{{itemOf(off, Affine::fromPose(5, 5, 10, 10, 0)), itemOf(flat, Affine::fromPose(5, 5, 0, 10, 0)),
                    itemOf(noSheet, Affine::fromPose(5, 5, 10, 10, 0)), RenderItem{},
                    itemOf(flat, Affine::fromPose(5, 5, std::nan(""), 10, 0)),
                    itemOf(flat, Affine::fromPose(std::numeric_limits<double>::infinity(), 5, 1, 1, 0)),
                    itemOf(flat, Affine::fromPose(5, 5, 1e308, 1e308, 45))}},
        out);
    EXPECT_EQ(paintedBox(out, kWhite), PixelBox{});
}

// A picture to look at (left in the test output folder), with the grey filter checked on it.
TEST(Raster, PreviewSceneShowsTheFilteredSquareGrey) {
    PreviewScene scene;
    Image img = SoftwareRenderer().renderToImage(scene.list);
    EXPECT_TRUE(writePng(outputPath("preview.png"), img));
    auto spreadAround = [&](double cx, double cy) {
        int worst = 0;
        for (int dy = -40; dy <= 40; dy += 8)
            for (int dx = -40; dx <= 40; dx += 8) {
                Rgba c = at(img, static_cast<int>(cx) + dx, static_cast<int>(cy) + dy);
                worst = std::max(worst, std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}));
            }
        return worst;
    };
    EXPECT_LT(spreadAround(PreviewScene::kFilteredX, PreviewScene::kFilteredY), 50);
    EXPECT_GT(spreadAround(PreviewScene::kPlainX, PreviewScene::kPlainY), 150);
}

// Every painted pixel's centre must map back inside the drawing (give or take the half
// pixel of filtering at its edge), whatever the pose; short spans near corners included.
class Poses : public ::testing::TestWithParam<double> {};

TEST_P(Poses, NothingIsPaintedOutsideTheDrawing) {
    Sheet sheet{solidSheet(40, 40, kRed)};
    DrawingDef d = drawingOf(sheet);
    Affine t = Affine::fromPose(400.3, 300.7, 8.3, 7.1, GetParam()) * Affine{1, 0, 0, 1, -10, -10};
    Image out(800, 600);
    SoftwareRenderer().render(RenderList{{itemOf(d, t)}}, out);
    Affine back = t.inverted();
    int painted = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (at(out, x, y).g == 255) continue;
            ++painted;
            Point l = back.apply({x + 0.5, y + 0.5});
            double slack = 1.0 / 7; // one output pixel in local units
            if (l.x < -slack || l.y < -slack || l.x > 20 + slack || l.y > 20 + slack) ++outside;
        }
    EXPECT_GT(painted, 20000);
    EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(Angles, Poses, ::testing::Values(0.0, 10.0, 33.0, 90.0, 135.0, 200.0, 271.0, 359.0));

// The vector inner loops must give the very bytes the plain loops give, on every kind of
// item: rotated, stretched, faded, tinted, offset, filtered, clipped, dissolved.
TEST(Raster, VectorLoopsMatchThePlainOnesByteForByte) {
    PreviewScene scene;
    for (RenderItem& it : scene.list.items) it.transform = it.transform * Affine::fromPose(0.3, 0.7, 1.07, 0.93, 0);
    Sheet soft{softSheet()};
    DrawingDef softDef = drawingOf(soft);
    const ColorTransform looks[] = {{}, {1, 1, 1, 0.37}, {0.5, 1, 0.2, 1}, {1, 1, 1, 1, 0, 40, 0, 0}};
    for (int i = 0; i < 16; ++i) {
        RenderItem it =
            itemOf(softDef, Affine::fromPose(60 + i * 45, 80 + (i % 4) * 120, 12 + i, 9 + i, i % 3 ? 0 : 23 * i));
        it.color = looks[i % 4];
        scene.list.items.push_back(it);
    }
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1366, 768}, std::pair{333, 517}}) {
        Image plain(w, h), vector(w, h);
        SoftwareRenderer slow, fast;
        slow.setVectorised(false);
        slow.render(scene.list, plain, {10, 20, 30, 200});
        fast.render(scene.list, vector, {10, 20, 30, 200});
        EXPECT_EQ(plain.rgba, vector.rgba) << w << "x" << h;
    }
}

// Painted in bands, in any order and on any threads, a frame has the very bytes of one band.
TEST(Raster, BandsPaintTheBytesOfOneBand) {
    PreviewScene scene;
    Sheet soft{softSheet()};
    // Half of them from a sheet kept packed, whose drawings are cut before the bands paint.
    Sheet packed{std::make_shared<PackedSheet>(softSheet())};
    DrawingDef softDef = drawingOf(soft), packedDef = drawingOf(packed);
    for (int i = 0; i < 24; ++i) {
        RenderItem it = itemOf(i % 2 ? packedDef : softDef,
                               Affine::fromPose(40 + i * 31, 30 + (i % 6) * 97, 10 + i, 8 + i, 17.0 * i));
        it.color.am = i % 3 ? 1 : 0.45;
        if (i % 5 == 0) it.clip = Rect{100.0 + i * 10, 0, 120, 600};
        scene.list.items.push_back(it);
    }
    // Backwards, one after another: a band that leaned on another's rows would show.
    auto backwards = [](int bands, const std::function<void(int)>& paint) {
        for (int k = bands; k-- > 0;) paint(k);
    };
    auto threaded = [](int bands, const std::function<void(int)>& paint) {
        std::vector<std::thread> ts;
        for (int k = 0; k < bands; ++k) ts.emplace_back(paint, k);
        for (auto& t : ts) t.join();
    };
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{333, 517}, std::pair{800, 40}}) {
        for (Rgba clear : {Rgba{255, 255, 255, 255}, Rgba{10, 20, 30, 200}}) {
            Image one(w, h);
            SoftwareRenderer single;
            single.render(scene.list, one, clear);
            for (int count : {2, 3, 7}) {
                for (const SoftwareRenderer::BandRunner& run :
                     {SoftwareRenderer::BandRunner(backwards), SoftwareRenderer::BandRunner(threaded)}) {
                    Image banded(w, h);
                    SoftwareRenderer r;
                    r.setBands(count, run, 1);
                    r.render(scene.list, banded, clear);
                    r.render(scene.list, banded, clear); // the cuts kept from the first
                    ASSERT_EQ(banded.rgba, one.rgba) << w << "x" << h << " in " << count << " bands";
                }
            }
        }
    }
}
