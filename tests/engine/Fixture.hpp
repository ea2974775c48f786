#pragma once
// A tiny art library for runtime scenarios: boxes to hit, a "ghost" box that is fully
// transparent but still takes presses, and a recording action host so tests can read the
// exact order in which frame actions ran.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/art/Library.hpp"
#include "engine/display/Stage.hpp"

namespace dulcora::test {

struct TraceHost : ActionHost {
    std::vector<std::string> trace;
    std::function<void(const std::string&, Clip&)> onCall;
    void callOperation(const std::string& op, Clip& caller) override {
        trace.push_back(op + "@" + caller.name() + ":" + std::to_string(caller.currentFrame()));
        if (onCall) onCall(op, caller);
    }
    void playSoundPlayer(const std::string& player, Clip&) override { trace.push_back("sound:" + player); }
};

// A 10x10 unit box and a 10x10 transparent box, both with full hit masks; registration at
// the top-left corner.
inline std::string fixtureAtlas() {
    return R"({"sheets":["s.png"],"scale":2,"drawings":{
      "box":   {"sheet":0,"x":0,"y":0,"w":20,"h":20,"left":0,"top":0,"width":10,"height":10,
                "hit":{"w":10,"h":10,"rle":"0.2s"}},
      "ghost": {"sheet":0,"x":20,"y":0,"w":20,"h":20,"left":0,"top":0,"width":10,"height":10,
                "hit":{"w":10,"h":10,"rle":"0.2s"}},
      "ring":  {"sheet":0,"x":0,"y":0,"w":20,"h":20,"left":0,"top":0,"width":10,"height":10,
                "hit":{"w":10,"h":10,"rle":"2s"}}}})";
}

inline std::vector<Image> fixtureSheets() {
    Image img(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            auto* p = img.pixel(x, y);
            p[0] = 200;
            p[3] = 255;
        }
    return {img};
}

inline LibraryRegistry fixtureRegistry() {
    return {{"enter", "built", "jumpParent", "removeSelf", "tick", "screenA", "screenB"}, {"pop"}};
}

inline std::shared_ptr<Library> loadFixture(const std::string& libraryJson) {
    auto r = Library::parse("fixture.json", libraryJson, fixtureAtlas(), fixtureSheets(), fixtureRegistry());
    if (!r) ADD_FAILURE() << r.error();
    return r ? r.value() : nullptr;
}

} // namespace dulcora::test
