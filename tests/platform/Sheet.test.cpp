// Sheets: ids that no later sheet takes over, pixels let go and read again, and the packed
// copy kept instead, which the rasteriser paints from.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <set>
#include <vector>

#include "TestImages.hpp"
#include "engine/render/Sheet.hpp"
#include "platform/render/PackedSheet.hpp"
#include "platform/render/SoftwareRenderer.hpp"

using namespace dulcora;
using namespace dulcora::test;

namespace {

// Every pixel different, so a rectangle taken from the wrong place shows.
Image patterned(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x * 7 + y * 13), p[3] = static_cast<std::uint8_t>((x + y) % 3 ? 255 : x);
        }
    return img;
}

} // namespace

// A sheet freed and another made where it lived: the address comes back, the id never.
TEST(Sheet, IdsAreNeverReusedEvenWhereTheAddressIs) {
    alignas(Sheet) unsigned char room[sizeof(Sheet)];
    std::set<std::uint64_t> ids;
    for (int i = 0; i < 3; ++i) {
        auto* s = new (room) Sheet(Image(4, 4));
        EXPECT_EQ(static_cast<void*>(s), static_cast<void*>(room));
        EXPECT_TRUE(ids.insert(s->id()).second) << "id " << s->id() << " came back";
        std::weak_ptr<const void> life = s->lifetime();
        s->~Sheet();
        EXPECT_TRUE(life.expired()) << "caches holding the old sheet see it gone";
    }
}

TEST(Sheet, PixelsLetGoAreReadAgainAndNotKept) {
    int reads = 0;
    Sheet s(solidSheet(3, 2, {10, 20, 30, 255}), [&] {
        ++reads;
        return std::optional<Image>(solidSheet(3, 2, {10, 20, 30, 255}));
    });
    EXPECT_TRUE(s.keepsPixels());
    std::shared_ptr<const Image> held = s.pixels();
    s.releasePixels();
    EXPECT_FALSE(s.keepsPixels());
    // Someone still holding them shares them; no read.
    EXPECT_EQ(s.pixels(), held);
    EXPECT_EQ(reads, 0);
    held.reset();
    auto again = s.pixels();
    ASSERT_TRUE(again);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(at(*again, 2, 1).b, 30);
    again.reset();
    EXPECT_FALSE(s.keepsPixels());
    (void)s.pixels();
    EXPECT_EQ(reads, 2) << "pixels read again are handed out, not kept";
}

TEST(Sheet, WithoutAWayBackOrWithABadReadItStaysSafe) {
    Sheet kept(solidSheet(2, 2, {1, 2, 3, 4}));
    kept.releasePixels();
    EXPECT_TRUE(kept.keepsPixels()) << "pixels that cannot be read again are never let go";
    ASSERT_TRUE(kept.pixels());

    // A file that changed size, or went away, under a sheet reads as no pixels.
    Sheet changed(Image(4, 4), [] { return std::optional<Image>(Image(2, 2)); });
    changed.releasePixels();
    EXPECT_FALSE(changed.pixels());
    Sheet gone(Image(4, 4), [] { return std::optional<Image>(); });
    gone.releasePixels();
    EXPECT_FALSE(gone.pixels());
}

TEST(PackedSheet, GivesBackAnyRectangleExactly) {
    // Sizes that leave part tiles at the right and bottom.
    Image img = patterned(300, 170);
    PackedSheet packed(img);
    EXPECT_LT(packed.bytes(), img.rgba.size());
    struct Case {
        int x, y, w, h;
    };
    for (Case c : {Case{0, 0, 300, 170}, Case{127, 127, 2, 2}, Case{250, 100, 50, 70}, Case{5, 160, 290, 10},
                   Case{128, 0, 1, 170}}) {
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(packed.unpack(c.x, c.y, c.w, c.h, out)) << c.x << "," << c.y;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(out[(static_cast<std::size_t>(y) * c.w + x) * 4 + k], img.pixel(c.x + x, c.y + y)[k])
                        << "at " << c.x + x << "," << c.y + y;
    }
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(packed.unpack(250, 100, 51, 70, out)) << "past the right edge";
    EXPECT_FALSE(packed.unpack(-1, 0, 10, 10, out));
    EXPECT_FALSE(packed.unpack(0, 0, 0, 10, out));
    EXPECT_FALSE(PackedSheet(Image()).unpack(0, 0, 1, 1, out));
}

// A sheet kept as a copy: its pixels go at once, come back whole from the copy without a read
// of the file, and a copy of another size is refused.
TEST(Sheet, AKeptCopyStandsInForThePixels) {
    int reads = 0;
    Image img = patterned(300, 170);
    Sheet s(img, [&] {
        ++reads;
        return std::optional<Image>();
    });
    s.keepCopy(std::make_shared<const PackedSheet>(patterned(20, 20)));
    EXPECT_TRUE(s.keepsPixels()) << "a copy of another sheet is not taken";
    s.keepCopy(std::make_shared<const PackedSheet>(img));
    EXPECT_FALSE(s.keepsPixels());
    ASSERT_TRUE(s.copy());
    auto whole = s.pixels();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rgba, img.rgba);
    EXPECT_EQ(reads, 0);

    // Made from a copy from the start, as the desktop's loader makes them.
    Sheet fromCopy(std::make_shared<const PackedSheet>(img));
    EXPECT_EQ(fromCopy.width, 300);
    EXPECT_EQ(fromCopy.height, 170);
    EXPECT_TRUE(fromCopy.canReread());
    ASSERT_TRUE(fromCopy.pixels());
    EXPECT_EQ(fromCopy.pixels()->rgba, img.rgba);
}

// The rasteriser paints a sheet kept as a copy from drawings cut out of it, to the same bytes
// as from the whole sheet; it keeps the cuts while they are drawn and lets them go after.
TEST(Sheet, TheRasteriserPaintsFromACopyByteForByte) {
    Image img = patterned(300, 170);
    Sheet whole(img);
    Sheet packed(std::make_shared<const PackedSheet>(img));
    auto listOf = [](const Sheet& sheet, DrawingDef& d) {
        d = DrawingDef{};
        d.sheet = &sheet;
        d.sx = 37, d.sy = 21, d.sw = 200, d.sh = 120; // tiles cut at both ends
        d.local = {-50, -30, 100, 60};
        RenderItem a, b;
        a.drawing = b.drawing = &d;
        a.transform = Affine::fromPose(200, 150, 2.5, 2.5, 0);
        b.transform = Affine::fromPose(560, 400, 1.3, 0.8, 33);
        b.color = {0.5, 1, 1, 0.8, 30, 0, 0, 0};
        return RenderList{{a, b}};
    };
    DrawingDef dw, dp;
    RenderList fromWhole = listOf(whole, dw), fromPacked = listOf(packed, dp);
    SoftwareRenderer r;
    Image want = SoftwareRenderer().renderToImage(fromWhole);
    EXPECT_EQ(r.renderToImage(fromPacked).rgba, want.rgba);
    EXPECT_EQ(r.cutBytes(), std::size_t{200} * 120 * 4) << "one cut for both items";
    EXPECT_FALSE(packed.keepsPixels()) << "the sheet is never made whole to paint it";
    for (std::uint64_t i = 0; i < SoftwareRenderer::kKeepRenders; ++i) (void)r.renderToImage(fromPacked);
    EXPECT_GT(r.cutBytes(), 0u);
    for (std::uint64_t i = 0; i <= SoftwareRenderer::kKeepRenders; ++i) (void)r.renderToImage(RenderList{});
    EXPECT_EQ(r.cutBytes(), 0u) << "not drawn for a while: let go";
    EXPECT_EQ(r.renderToImage(fromPacked).rgba, want.rgba);

    // A sheet that goes takes its cuts along at the next render; the others stay.
    const std::size_t oneCut = r.cutBytes();
    {
        Sheet brief(std::make_shared<const PackedSheet>(img));
        DrawingDef db;
        (void)r.renderToImage(listOf(brief, db));
        EXPECT_EQ(r.cutBytes(), 2 * oneCut);
    }
    (void)r.renderToImage(RenderList{});
    EXPECT_EQ(r.cutBytes(), oneCut);
}
