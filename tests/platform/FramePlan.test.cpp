// The frame plan on its own: what is left out, hidden or cut, and that the software rasteriser
// paints the same picture with it as without it.
#include <gtest/gtest.h>

#include "TestImages.hpp"
#include "platform/render/FramePlan.hpp"
#include "platform/render/SoftwareRenderer.hpp"

using namespace dulcora;
using namespace dulcora::test;

namespace {

constexpr Rgba kBlue{40, 60, 200, 255};
const Affine kView{2, 0, 0, 2, 0, 0}; // the stage at 1600 x 1200
const PixelArea kOutput{0, 0, 1600, 1200};

// A full-stage opaque backdrop (drawing 0) with one more drawing under it or over it.
struct Scene {
    Sheet backdrop{solidSheet(1600, 1200, kBlue)};
    Sheet square{solidSheet(200, 200, {230, 80, 120, 255})};
    DrawingDef backdropDef = drawingOf(backdrop), squareDef = drawingOf(square);
};

PixelArea allOpaque(const RenderItem& item) {
    const DrawingDef& d = *item.drawing;
    const Image* px = d.sheet->pixels().get();
    return opaqueTexels(px->pixel(d.sx, d.sy), d.sw, d.sh, static_cast<std::size_t>(px->width) * 4);
}

struct Case {
    const char* name;
    std::function<void(RenderItem& under, RenderItem& over)> pose;
    bool underDrawn;  // the item below the backdrop-sized one is drawn at all
    int underPieces;  // in how many pieces (0: whole)
    bool overPlanned; // the one on top is in the plan
};

const Case kCases[] = {
    {"hiddenUnderAnOpaqueBackdrop", [](RenderItem&, RenderItem&) {}, false, 0, true},
    {"showsThroughAFadedBackdrop", [](RenderItem&, RenderItem& o) { o.color.am = 0.99; }, true, 0, true},
    {"showsBesideARotatedBackdrop",
     [](RenderItem&, RenderItem& o) {
         o.transform = Affine::fromPose(400, 300, 1, 1, 1) * Affine::fromPose(-400, -300, 1, 1, 0);
     },
     true, 0, true},
    {"showsThroughATintedBackdrop", [](RenderItem&, RenderItem& o) { o.color.ra = 10; }, true, 0, true},
    {"showsThroughAFilteredBackdrop", [](RenderItem&, RenderItem& o) { o.matrix = ColorMatrix::adjust(0, -60, 0, 0); },
     true, 0, true},
    {"cutAroundABackdropThatHidesMostOfIt",
     [](RenderItem& u, RenderItem& o) {
         u.transform = Affine::fromPose(0, 0, 8, 6, 0);           // the square over the whole stage
         o.transform = Affine::fromPose(100, 100, 0.75, 0.75, 0); // 600 x 450 of it hidden
     },
     true, 4, true},
    {"aBackdropOffTheStageHidesNothing",
     [](RenderItem&, RenderItem& o) { o.transform = Affine::fromPose(900, 0, 1, 1, 0); }, true, 0, false},
    {"aMaskOutsideTheDrawingLeavesItOut",
     [](RenderItem&, RenderItem& o) {
         o.clip = Rect{-50, -50, 10, 10};
     },
     true, 0, false},
    {"aTransparentBackdropIsLeftOut", [](RenderItem&, RenderItem& o) { o.color.am = 0; }, true, 0, false},
};

class FramePlanCases : public ::testing::TestWithParam<Case> {};

TEST_P(FramePlanCases, HidesCutsAndLeavesOut) {
    const Case& c = GetParam();
    Scene s;
    RenderList list;
    list.items.push_back(itemOf(s.squareDef, Affine::fromPose(300, 200, 1, 1, 0)));
    list.items.push_back(itemOf(s.backdropDef));
    c.pose(list.items[0], list.items[1]);
    FramePlan plan = planFrame(list, kView, kOutput, allOpaque);
    ASSERT_FALSE(plan.items.empty());
    const PlannedItem& under = plan.items[0];
    EXPECT_EQ(under.index, 0u);
    EXPECT_EQ(under.draw, c.underDrawn);
    EXPECT_EQ(under.pieceCount, c.underPieces);
    EXPECT_EQ(plan.items.size(), c.overPlanned ? 2u : 1u);
    for (int i = 0; i < under.pieceCount; ++i) {
        const PixelArea& p = under.pieces[static_cast<std::size_t>(i)];
        EXPECT_TRUE(under.cover.contains(p));
        EXPECT_TRUE(meet(p, plan.items[1].opaque).empty()) << "a piece lies around the cover";
    }

    // Whatever was planned, the picture is the one painted without the plan, to the bit.
    SoftwareRenderer planned, whole;
    whole.setHiding(false);
    Image a(1600, 1200), b(1600, 1200);
    planned.render(list, a);
    whole.render(list, b);
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_LE(planned.painted(), whole.painted());
    if (!c.underDrawn || c.underPieces) { EXPECT_LT(planned.painted(), whole.painted()); }
}

INSTANTIATE_TEST_SUITE_P(, FramePlanCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A drawing hides only where every filtered read is opaque: a soft edge does not, nor a texel
// beside a transparent one.
TEST(FramePlan, OpaqueTexelsStopOneTexelShortOfAnythingTransparent) {
    Image img = solidSheet(64, 48, kBlue);
    EXPECT_EQ(opaqueTexels(img.pixel(0, 0), 64, 48, 64 * 4), (PixelArea{1, 1, 63, 47}));
    img.pixel(40, 20)[3] = 254; // one texel not quite opaque: its block (x 40-47, y 16-23) is out
    PixelArea o = opaqueTexels(img.pixel(0, 0), 64, 48, 64 * 4);
    EXPECT_FALSE(o.contains({40, 20, 41, 21}));
    EXPECT_EQ(o, (PixelArea{1, 1, 39, 47}));
    EXPECT_TRUE(opaqueTexels(solidSheet(16, 16, kBlue).pixel(0, 0), 16, 16, 16 * 4).empty())
        << "too small to hide much";
}

// The busy stage of the renderer tests (rotations, tints, masks, dissolves) over a backdrop:
// the same picture with the plan as without it, at the window's size and at the art's.
TEST(FramePlan, TheSoftwareRasteriserPaintsTheSamePictureWithThePlan) {
    PreviewScene scene;
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1600, 1200}, std::pair{1013, 761}}) {
        SoftwareRenderer planned, whole;
        whole.setHiding(false);
        Image a(w, h), b(w, h);
        planned.render(scene.list, a);
        whole.render(scene.list, b);
        EXPECT_EQ(a.rgba, b.rgba) << w << "x" << h;
    }
}

} // namespace
