// Hit testing skips what cannot hold the point by boxes each clip keeps of its children. A
// scene is edited at random (moves, turns, scales, frames, reparenting, removal, drawings
// taken away) and after every edit each press must find what a walk of every clip finds.
#include <gtest/gtest.h>

#include "../Fixture.hpp"

using namespace dulcora;
using namespace dulcora::test;

namespace {

// The hit test with nothing skipped: every clip asked, topmost first.
bool walk(Clip& c, Point p, Point parentPt, std::optional<Rect> clip, std::vector<Clip*>& path) {
    if (!c.visible() || !c.mouseEnabled() || c.isMask()) return false;
    if (c.hasOverlay() && c.overlay().alpha <= 0) return false;
    if (auto mk = c.mask()) clip = clip ? clip->intersected(mk->stageBounds()) : mk->stageBounds();
    if (clip && !clip->contains(p)) return false;
    if (c.localMatrix().det() == 0) return false;
    Point l = c.localMatrix().inverted().apply(parentPt);
    path.push_back(&c);
    for (auto it = c.children().rbegin(); it != c.children().rend(); ++it)
        if (walk(**it, p, l, clip, path)) return true;
    if (c.drawing() && c.drawing()->local.contains(l) && c.drawing()->hitAt(l.x, l.y)) return true;
    path.pop_back();
    return false;
}

Clip* walkTarget(Stage& stage, Point p) {
    std::vector<Clip*> path;
    if (!walk(*stage.root(), p, p, std::nullopt, path)) return nullptr;
    for (std::size_t i = 1; i < path.size(); ++i)
        if (!path[i]->mouseChildren()) {
            path.resize(i + 1);
            break;
        }
    for (std::size_t i = path.size(); i-- > 1;)
        if (!path[i]->name().empty()) return path[i];
    return nullptr;
}

// Two frames of a clip whose box jumps and grows, and a ring (hit only at its edge).
const char* kLib = R"({"symbols":{
  "hop": {"frames": 3, "layers": [{"placements": [
      {"symbol":"box","name":"a","frames":[1,1],"keys":[{"frame":1,"x":0}]},
      {"symbol":"box","name":"b","frames":[2,3],"keys":[{"frame":2,"x":40,"scaleX":3},{"frame":3,"x":80,"y":30}]}]}]},
  "hoop": {"layers": [{"placements": [{"symbol":"ring","name":"r","keys":[{"scaleX":4,"scaleY":4}]}]}]}
}})";

struct Lcg {
    std::uint64_t s = 12345;
    double next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(s >> 11) / static_cast<double>(1ULL << 53);
    }
    int below(int n) { return static_cast<int>(next() * n); }
};

} // namespace

TEST(HitIndex, EveryPressFindsWhatAWalkOfEveryClipFinds) {
    Stage stage;
    auto lib = loadFixture(kLib);
    Lcg rnd;
    std::vector<ClipPtr> groups, clips;
    // Groups big enough to be filed in grids, and small ones, two levels deep.
    for (int g = 0; g < 12; ++g) {
        auto group = stage.makeClip();
        group->setName("g" + std::to_string(g));
        (g < 4 ? stage.root() : groups[static_cast<std::size_t>(rnd.below(4))])->addChild(group);
        group->setPosition(rnd.below(600), rnd.below(400));
        groups.push_back(group);
        int n = g % 3 == 0 ? 3 : 20;
        for (int i = 0; i < n; ++i) {
            const char* sym = i % 5 == 0 ? "hop" : i % 7 == 0 ? "hoop" : "box";
            auto c = lib->instantiate(stage, sym, 0);
            c->setName("c" + std::to_string(clips.size()));
            c->setPosition(rnd.below(300) - 50, rnd.below(200) - 50);
            group->addChild(c);
            clips.push_back(c);
        }
    }
    auto check = [&](int edit) {
        for (int k = 0; k < 60; ++k) {
            // Points on whole and half units as well: the edges of the boxes.
            Point p{rnd.below(1600) / 2.0, rnd.below(1200) / 2.0};
            auto got = stage.targetAt(p.x, p.y);
            ASSERT_EQ(got.get(), walkTarget(stage, p)) << "edit " << edit << " at " << p.x << "," << p.y;
        }
    };
    check(-1);
    for (int edit = 0; edit < 400; ++edit) {
        ClipPtr c = rnd.next() < 0.8 ? clips[static_cast<std::size_t>(rnd.below(static_cast<int>(clips.size())))]
                                     : groups[static_cast<std::size_t>(rnd.below(static_cast<int>(groups.size())))];
        switch (rnd.below(10)) {
        case 0: c->setPosition(rnd.below(700) - 50, rnd.below(500) - 50); break;
        case 1: c->setRotation(rnd.below(360)); break;
        case 2: c->setScale(rnd.below(4) == 0 ? 0 : 0.5 + rnd.next() * 2); break;
        case 3: c->setVisible(!c->visible()); break;
        case 4: // a group moved into a group could end up inside itself
            if (c->numChildren() == 0 || c->symbol())
                groups[static_cast<std::size_t>(rnd.below(static_cast<int>(groups.size())))]->addChild(c);
            break;
        case 5:
            if (c->parent()) c->parent()->bringToFront(c);
            break;
        case 6:
            if (c->drawing()) c->setDrawing(nullptr);
            else if (auto* b = c->children().empty() ? nullptr : c->children().front().get()) b->setX(b->x() + 15);
            break;
        case 7: stage.advance(1000.0 / 30); break; // the hops change frame
        case 8: c->setMouseEnabled(!c->mouseEnabled()); break;
        default:
            if (c->parent() && c->parent() != stage.root().get()) c->removeFromParent();
            else stage.root()->addChild(c);
            break;
        }
        check(edit);
        if (::testing::Test::HasFatalFailure()) return;
    }
}
