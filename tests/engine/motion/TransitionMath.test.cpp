// Transition overlays: each effect in and out, the fly's nine start positions, the
// dissolve's cell counts and order, and transitions composing on one clip.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

#include "engine/motion/TransitionMath.hpp"

using namespace dulcora;

namespace {

constexpr double kW = 800, kH = 600;
// A clip resting at (300, 250) with its registration point off its centre.
const Rect kBounds{300, 250, 100, 80};
// The centre of the bounds is (350, 290), so a fly that lined up the wrong point would show: the
// middle column needs dx = 400 - 320 = 80 by this point, but 50 by the centre.
constexpr Point kReg{320, 270};

// Fields not set here keep their defaults, and some tests rely on them: the dissolve rows expect a
// grid of 10 by 10, and a fly without a start point begins at the centre.
TransitionParams params(TransitionType type, TransitionDirection dir, Easing e = Easing::Linear) {
    TransitionParams p;
    p.type = type;
    p.dir = dir;
    p.easing = e;
    return p;
}

TransitionOverlay at(const TransitionParams& p, double t) { return transitionAt(p, t, kBounds, kW, kH, kReg); }

// The sum is a count only as long as a shown cell holds exactly 1.
int shownCount(const TransitionOverlay& o) { return std::accumulate(o.shownCells.begin(), o.shownCells.end(), 0); }

// 1 in every cell both masks show; the plain AND of two masks on one grid.
std::vector<std::uint8_t> andOf(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // The result takes its size from the first mask, and the second is read up to that size, so it
    // must be at least as long.
    std::vector<std::uint8_t> r(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) r[i] = a[i] && b[i] ? 1 : 0;
    return r;
}

// One transition at one time, with the overlay expected from it. The single scale is checked on
// both axes.
struct Moment {
    TransitionType type;
    TransitionDirection dir;
    double t;
    double dx, dy, scale, alpha, brighten;
    int shown; // dissolve cells shown of 10 x 10; -1 for no dissolve
    bool hidden;
};

constexpr auto In = TransitionDirection::In;
constexpr auto Out = TransitionDirection::Out;
constexpr auto Dissolve = TransitionType::PixelDissolve;
constexpr auto Zoom = TransitionType::Zoom;
constexpr auto Fly = TransitionType::Fly;
constexpr auto Flash = TransitionType::PhotoFlash;
constexpr auto Fade = TransitionType::Fade;

// Fly from position 4 (left centre): off the left edge, registration point on the stage's
// middle row: dx = -(300 + 100), dy = 300 - 270.
const Moment kMoments[] = {
    {Dissolve, In, 0, 0, 0, 1, 1, 0, 0, false},      {Dissolve, In, 0.5, 0, 0, 1, 1, 0, 50, false},
    {Dissolve, In, 1, 0, 0, 1, 1, 0, 100, false},    {Dissolve, Out, 0, 0, 0, 1, 1, 0, 100, false},
    {Dissolve, Out, 0.5, 0, 0, 1, 1, 0, 50, false},  {Dissolve, Out, 1, 0, 0, 1, 1, 0, 0, true},
    {Zoom, In, 0, 0, 0, 0, 1, 0, -1, false},         {Zoom, In, 0.5, 0, 0, 0.5, 1, 0, -1, false},
    {Zoom, In, 1, 0, 0, 1, 1, 0, -1, false},         {Zoom, Out, 0, 0, 0, 1, 1, 0, -1, false},
    {Zoom, Out, 0.5, 0, 0, 0.5, 1, 0, -1, false},    {Zoom, Out, 1, 0, 0, 0, 1, 0, -1, true},
    {Fly, In, 0, -400, 30, 1, 1, 0, -1, false},      {Fly, In, 0.5, -200, 15, 1, 1, 0, -1, false},
    {Fly, In, 1, 0, 0, 1, 1, 0, -1, false},          {Fly, Out, 0, 0, 0, 1, 1, 0, -1, false},
    {Fly, Out, 0.5, -200, 15, 1, 1, 0, -1, false},   {Fly, Out, 1, -400, 30, 1, 1, 0, -1, true},
    {Flash, In, 0, 0, 0, 1, 0, 255, -1, false},      {Flash, In, 0.5, 0, 0, 1, 1, 127.5, -1, false},
    {Flash, In, 1, 0, 0, 1, 1, 0, -1, false},        {Flash, Out, 0, 0, 0, 1, 1, 0, -1, false},
    {Flash, Out, 0.5, 0, 0, 1, 1, 127.5, -1, false}, {Flash, Out, 1, 0, 0, 1, 0, 255, -1, true},
    {Fade, In, 0, 0, 0, 1, 0, 0, -1, false},         {Fade, In, 0.5, 0, 0, 1, 0.5, 0, -1, false},
    {Fade, In, 1, 0, 0, 1, 1, 0, -1, false},         {Fade, Out, 0, 0, 0, 1, 1, 0, -1, false},
    {Fade, Out, 0.5, 0, 0, 1, 0.5, 0, -1, false},    {Fade, Out, 1, 0, 0, 1, 0, 0, -1, true},
};

std::string momentName(const testing::TestParamInfo<Moment>& info) {
    // Indexed by the enum's integer value, so the order must follow TransitionType.
    static const char* types[] = {"Dissolve", "Zoom", "Fly", "PhotoFlash", "Fade"};
    const Moment& m = info.param;
    // The time goes in as whole hundredths, as in "FlyIn_t50". Two rows of the same type and
    // direction must differ by at least that much, or their names collide.
    return std::string(types[static_cast<int>(m.type)]) + (m.dir == In ? "In" : "Out") + "_t" +
           std::to_string(static_cast<int>(m.t * 100));
}

class EveryTransition : public testing::TestWithParam<Moment> {};

} // namespace

TEST_P(EveryTransition, GoesBetweenEffectAndRestAndEndsHiddenOnlyWhenOut) {
    const Moment& m = GetParam();
    TransitionParams p = params(m.type, m.dir);
    // Set for all types, though only the fly uses it; the other rows expect no offset despite it.
    p.startPoint = 4;
    TransitionOverlay o = at(p, m.t);
    EXPECT_DOUBLE_EQ(o.dx, m.dx);
    EXPECT_DOUBLE_EQ(o.dy, m.dy);
    EXPECT_DOUBLE_EQ(o.scaleX, m.scale);
    EXPECT_DOUBLE_EQ(o.scaleY, m.scale);
    EXPECT_DOUBLE_EQ(o.alpha, m.alpha);
    EXPECT_DOUBLE_EQ(o.brighten, m.brighten);
    // Being invisible is not the same as being hidden: a zoom in at t = 0 has scale 0 but is not
    // hidden. The flag comes only at the end of an out transition.
    EXPECT_EQ(o.hidden, m.hidden);
    if (m.shown < 0) {
        // No grid and no cells is how an overlay says that it has no dissolve, as opposed to a
        // mask that shows nothing. Composing depends on the difference.
        EXPECT_EQ(o.across, 0);
        EXPECT_TRUE(o.shownCells.empty());
    } else {
        EXPECT_EQ(o.across, 10);
        EXPECT_EQ(o.down, 10);
        ASSERT_EQ(o.shownCells.size(), 100u);
        EXPECT_EQ(shownCount(o), m.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Transitions, EveryTransition, testing::ValuesIn(kMoments), momentName);

TEST(TransitionProgress, IsEasedInsideAndClampedToItsEnds) {
    EXPECT_DOUBLE_EQ(at(params(Fade, In, Easing::QuadIn), 0.5).alpha, 0.25);
    // The out direction runs the same curve forwards and subtracts it: 1 - 0.5^2 = 0.75. Playing
    // the in direction backwards would give 0.25 instead.
    EXPECT_DOUBLE_EQ(at(params(Fade, Out, Easing::QuadIn), 0.5).alpha, 0.75);
    EXPECT_DOUBLE_EQ(at(params(Zoom, In), -3).scaleX, 0);
    EXPECT_DOUBLE_EQ(at(params(Zoom, In), 7).scaleX, 1);
    // NaN counts as the start, as it does for the easing curves.
    EXPECT_DOUBLE_EQ(at(params(Zoom, In), std::nan("")).scaleX, 0);
    EXPECT_TRUE(at(params(Fade, Out), 7).hidden);
}

// An elastic zoom or fly swings past rest, which is the point of it; colour cannot.
TEST(TransitionProgress, ElasticOvershootMovesThePoseButNotTheColour) {
    const double t = 0.15; // elastic ease-out stands at 1 + 2^-1.5 here, past its target
    // The sine of the curve is at its crest at this time, so the whole 2^(-10 * 0.15), about
    // 0.354, is added to 1.
    EXPECT_NEAR(at(params(Zoom, In, Easing::ElasticOut), t).scaleX, 1 + std::exp2(-1.5), 1e-9);
    TransitionParams fly = params(Fly, In, Easing::ElasticOut);
    fly.startPoint = 4;
    // The offset is -400 * (1 - 1.354), about +141, which is to the right of the resting place.
    EXPECT_GT(at(fly, t).dx, 0) << "flies past its resting place before settling";
    EXPECT_DOUBLE_EQ(at(params(Fade, In, Easing::ElasticOut), t).alpha, 1);
    // Without a limit the brightening would go negative here, to about -90.
    EXPECT_DOUBLE_EQ(at(params(Flash, In, Easing::ElasticOut), t).brighten, 0);
    // Elastic ease-in dips below zero: a zoom stays at scale 0 instead of mirroring the clip.
    EXPECT_DOUBLE_EQ(at(params(Zoom, In, Easing::ElasticIn), 0.85).scaleX, 0);
    // The curve stands at about -0.354 at this time, which no alpha can express.
    EXPECT_DOUBLE_EQ(at(params(Fade, In, Easing::ElasticIn), 0.85).alpha, 0);
}

namespace {

class EveryFlyStart : public testing::TestWithParam<int> {};

} // namespace

TEST_P(EveryFlyStart, StartsJustOffTheStageOnItsSideOrOnTheMiddleLine) {
    int start = GetParam();
    // Positions are numbered from 1, row by row from the top left. Position 4 gives column 0 and
    // row 1, the left centre; position 9 gives column 2 and row 2.
    int column = (start - 1) % 3, row = (start - 1) / 3;
    TransitionParams in = params(Fly, In);
    in.startPoint = start;
    TransitionOverlay o = at(in, 0);
    Rect moved{kBounds.x + o.dx, kBounds.y + o.dy, kBounds.w, kBounds.h};
    Point reg{kReg.x + o.dx, kReg.y + o.dy};
    // The outer columns line up an edge of the bounds with the stage's edge, the middle one lines
    // up the registration point. For position 9, dx = 800 - 300 = 500 and dy = 600 - 250 = 350.
    switch (column) {
    case 0: EXPECT_DOUBLE_EQ(moved.right(), 0); break;
    case 1: EXPECT_DOUBLE_EQ(reg.x, kW / 2); break;
    case 2: EXPECT_DOUBLE_EQ(moved.x, kW); break;
    }
    switch (row) {
    case 0: EXPECT_DOUBLE_EQ(moved.bottom(), 0); break;
    case 1: EXPECT_DOUBLE_EQ(reg.y, kH / 2); break;
    case 2: EXPECT_DOUBLE_EQ(moved.y, kH); break;
    }
    // Bounds that merely touch the stage's edge must not count as intersecting it. Position 5
    // alone starts in view, since both its column and its row are the middle ones.
    EXPECT_EQ(moved.intersects(Rect{0, 0, kW, kH}), start == 5);

    // Flying out goes back the same way, towards the start position.
    TransitionParams out = in;
    out.dir = Out;
    TransitionOverlay gone = at(out, 1);
    EXPECT_DOUBLE_EQ(gone.dx, o.dx);
    EXPECT_DOUBLE_EQ(gone.dy, o.dy);
    EXPECT_TRUE(gone.hidden);
}

// Range leaves out its upper end, so this runs positions 1 to 9.
INSTANTIATE_TEST_SUITE_P(Fly, EveryFlyStart, testing::Range(1, 10));

TEST(Fly, CentresTheBoundsWithoutARegistrationPointAndTakesUnknownStartsAsTheCentre) {
    TransitionParams p = params(Fly, In);
    TransitionOverlay o = transitionAt(p, 0, kBounds, kW, kH);
    // 350 and 290 are the centre of the bounds, 300 + 100 / 2 and 250 + 80 / 2, which stands in
    // when no registration point is passed.
    EXPECT_DOUBLE_EQ(o.dx, 400 - 350);
    EXPECT_DOUBLE_EQ(o.dy, 300 - 290);
    // The values just outside 1..9 on both sides, and a negative one.
    for (int bad : {0, -1, 10}) {
        p.startPoint = bad;
        TransitionOverlay b = transitionAt(p, 0, kBounds, kW, kH);
        EXPECT_DOUBLE_EQ(b.dx, o.dx) << bad;
        EXPECT_DOUBLE_EQ(b.dy, o.dy) << bad;
    }
}

namespace {

TransitionParams dissolve(TransitionDirection dir, int across, int down, std::uint32_t seed,
                          Easing e = Easing::Linear) {
    TransitionParams p = params(Dissolve, dir, e);
    p.xSections = across;
    p.ySections = down;
    p.seed = seed;
    return p;
}

} // namespace

TEST(Dissolve, ShowsTheRoundedEasedShareOfItsCells) {
    for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0;
        TransitionOverlay in = at(dissolve(In, 7, 5, 11), t);
        ASSERT_EQ(in.across, 7);
        ASSERT_EQ(in.down, 5);
        ASSERT_EQ(in.shownCells.size(), 35u);
        // With 35 cells the half-way point is 17.5, and lround takes halves away from zero: both
        // directions show 18 cells there, so the two counts need not add up to 35.
        EXPECT_EQ(shownCount(in), std::lround(t * 35)) << "t=" << t;
        EXPECT_EQ(shownCount(at(dissolve(Out, 7, 5, 11), t)), std::lround((1 - t) * 35)) << "t=" << t;
        // Easing comes before rounding: at t = 0.5 the share is 0.25 * 35 = 8.75, which shows 9
        // cells.
        EXPECT_EQ(shownCount(at(dissolve(In, 7, 5, 11, Easing::QuadIn), t)), std::lround(t * t * 35)) << "t=" << t;
    }
}

// Cells appear (or go) one way only: no cell shown earlier is missing later, and the reverse.
TEST(Dissolve, CellsNeverComeBackOrGoAgain) {
    for (auto dir : {In, Out}) {
        TransitionOverlay prev = at(dissolve(dir, 12, 9, 3), 0);
        for (int i = 1; i <= 50; ++i) {
            TransitionOverlay now = at(dissolve(dir, 12, 9, 3), i / 50.0);
            // Going in, the later mask must contain the earlier one; going out, the other way
            // round. The AND of two masks equals the smaller one exactly when the larger contains
            // it.
            const auto& grown = dir == In ? now : prev;
            const auto& shrunk = dir == In ? prev : now;
            EXPECT_EQ(andOf(grown.shownCells, shrunk.shownCells), shrunk.shownCells) << "step " << i;
            prev = now;
        }
    }
}

TEST(Dissolve, TheSeedAloneDecidesTheOrder) {
    TransitionOverlay a = at(dissolve(In, 10, 10, 7), 0.5);
    TransitionOverlay again = at(dissolve(In, 10, 10, 7), 0.5);
    TransitionOverlay other = at(dissolve(In, 10, 10, 8), 0.5);
    EXPECT_EQ(a.shownCells, again.shownCells);
    // Both masks show 50 of 100 cells, so only the choice of cells can differ.
    EXPECT_NE(a.shownCells, other.shownCells);
    std::vector<std::uint8_t> firstHalf(100, 0);
    std::fill(firstHalf.begin(), firstHalf.begin() + 50, 1);
    EXPECT_NE(a.shownCells, firstHalf) << "cells go in a scattered order, not row by row";
}

TEST(Dissolve, KeepsItsGridBetweenOneAndTheLargestSide) {
    // At t = 1 the full grid is shown, so the count also proves the grid's size: sides of 0 and -4
    // are both raised to 1.
    TransitionOverlay o = at(dissolve(In, 0, -4, 1), 1);
    EXPECT_EQ(o.across, 1);
    EXPECT_EQ(o.down, 1);
    EXPECT_EQ(shownCount(o), 1);
    // Only the side that is too large is cut down; the 3 stays as it is.
    o = at(dissolve(In, 100000, 3, 1), 1);
    EXPECT_EQ(o.across, kMaxDissolveSections);
    EXPECT_EQ(shownCount(o), 3 * kMaxDissolveSections);
}

// The finished-cake and speech-bubble entries: a zoom and a photo flash in on one clip at once.
TEST(Compose, ZoomWithPhotoFlashScalesBrightensAndFadesTogether) {
    TransitionParams zoom = params(Zoom, In, Easing::QuadOut);
    TransitionParams flash = params(Flash, In);
    TransitionOverlay start = compose(at(zoom, 0), at(flash, 0));
    EXPECT_DOUBLE_EQ(start.scaleX, 0);
    // The zoom's alpha is 1 throughout, so the product is the flash's own alpha, 0 at its start.
    EXPECT_DOUBLE_EQ(start.alpha, 0);
    EXPECT_DOUBLE_EQ(start.brighten, 255);
    TransitionOverlay mid = compose(at(zoom, 0.5), at(flash, 0.5));
    // QuadOut at half time is 1 - 0.5^2 = 0.75. The flash's alpha is already full by then, while
    // half of its brightening remains.
    EXPECT_DOUBLE_EQ(mid.scaleX, 0.75);
    EXPECT_DOUBLE_EQ(mid.scaleY, 0.75);
    EXPECT_DOUBLE_EQ(mid.alpha, 1);
    EXPECT_DOUBLE_EQ(mid.brighten, 127.5);
    TransitionOverlay end = compose(at(zoom, 1), at(flash, 1));
    EXPECT_DOUBLE_EQ(end.scaleX, 1);
    EXPECT_DOUBLE_EQ(end.alpha, 1);
    EXPECT_DOUBLE_EQ(end.brighten, 0);
    EXPECT_FALSE(end.hidden);
    // One hidden part is enough to hide the whole, even though the zoom in has come to rest.
    EXPECT_TRUE(compose(at(zoom, 1), at(params(Flash, Out), 1)).hidden);
}

TEST(Compose, AddsOffsetsMultipliesAlphasAndCapsTheBrightening) {
    TransitionParams left = params(Fly, In), top = params(Fly, In);
    left.startPoint = 4;
    top.startPoint = 2;
    TransitionOverlay both = compose(at(left, 0), at(top, 0));
    // From the left the offset is (-400, 30), from the top (80, -330), so together they give
    // (-320, -300).
    EXPECT_DOUBLE_EQ(both.dx, at(left, 0).dx + at(top, 0).dx);
    EXPECT_DOUBLE_EQ(both.dy, at(left, 0).dy + at(top, 0).dy);
    // A flash reaches full alpha at half time, so at 0.25 it stands at 0.5, and 0.5 * 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(compose(at(params(Fade, In), 0.5), at(params(Flash, In), 0.25)).alpha, 0.25);
    // The two would add up to 255 + 204 = 459.
    EXPECT_DOUBLE_EQ(compose(at(params(Flash, In), 0), at(params(Flash, In), 0.2)).brighten, 255);
}

TEST(Compose, ShowsACellOnlyWhereBothDissolvesShowIt) {
    TransitionOverlay a = at(dissolve(In, 10, 10, 1), 0.5), b = at(dissolve(In, 10, 10, 2), 0.7);
    TransitionOverlay both = compose(a, b);
    EXPECT_EQ(both.across, 10);
    // Grids of the same size are met cell by cell and not refined, so the result stays at 10
    // across.
    EXPECT_EQ(both.shownCells, andOf(a.shownCells, b.shownCells));
    // A transition without cells leaves the other's cells alone, in either order.
    TransitionOverlay zoom = at(params(Zoom, In), 0.5);
    EXPECT_EQ(compose(a, zoom).shownCells, a.shownCells);
    EXPECT_EQ(compose(zoom, a).shownCells, a.shownCells);
    EXPECT_EQ(compose(zoom, a).across, 10);
    // Composing two overlays without cells must not create a grid, or the result would be taken
    // for a dissolve.
    EXPECT_EQ(compose(zoom, zoom).across, 0);
}

TEST(Compose, MeetsDissolvesOfDifferentGridsOnACommonGrid) {
    TransitionOverlay halves, thirds, rows;
    halves.across = 2, halves.down = 1, halves.shownCells = {0, 1};    // right half
    thirds.across = 3, thirds.down = 1, thirds.shownCells = {1, 1, 0}; // left two thirds
    rows.across = 1, rows.down = 2, rows.shownCells = {1, 0};          // top half
    // The common grid is 6 across, the smallest width that both 2 and 3 divide. The masks become 0
    // 0 0 1 1 1 and 1 1 1 1 0 0, which share the fourth cell only.
    TransitionOverlay o = compose(halves, thirds);
    EXPECT_EQ(o.across, 6);
    EXPECT_EQ(o.down, 1);
    EXPECT_EQ(o.shownCells, (std::vector<std::uint8_t>{0, 0, 0, 1, 0, 0}));
    o = compose(halves, rows);
    EXPECT_EQ(o.across, 2);
    EXPECT_EQ(o.down, 2);
    // Cells are stored row by row from the top: the top row is 0 1 and the bottom row 0 0.
    EXPECT_EQ(o.shownCells, (std::vector<std::uint8_t>{0, 1, 0, 0}));
    // A mask shorter than its grid hides what it lacks instead of being read past its end.
    TransitionOverlay torn, leftHalf;
    // The grid has four cells but the mask holds one. The lower left cell decides the test: the
    // other mask shows it, and the missing entry must count as hidden.
    torn.across = 2, torn.down = 2, torn.shownCells = {1};
    leftHalf.across = 2, leftHalf.down = 1, leftHalf.shownCells = {1, 0};
    EXPECT_EQ(compose(torn, leftHalf).shownCells, (std::vector<std::uint8_t>{1, 0, 0, 0}));
}
