#pragma once
// The immutable description of clips as the art library defines them. Instances (Clip)
// point at these; a library outlives every clip built from it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/motion/Easing.hpp"
#include "engine/render/Geometry.hpp"
#include "engine/render/RenderList.hpp"

namespace dulcora {

struct Symbol;

// A pose at a keyframe. Unset fields keep the previous key's value.
struct KeyPose {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<ColorTransform> color;
    std::optional<Easing> ease; // motion towards the next key; none = hold
};

// A fully resolved pose.
struct Pose {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    ColorTransform color;
};

struct Placement {
    int id = 0; // unique inside its symbol: identity of "the same instance" across frames
    int layer = 0;
    std::string name;
    const Symbol* symbol = nullptr;      // a clip symbol, or
    const DrawingDef* drawing = nullptr; // a drawing
    int from = 1, to = 1;
    std::vector<KeyPose> keys;  // sorted by frame, first at `from`
    std::vector<Pose> resolved; // one pose per frame of the span
    bool mouseEnabled = true;
    bool visible = true;
    int maskPlacement = -1; // id of the placement whose bounds clip this one, or -1

    [[nodiscard]] bool spans(int frame) const { return frame >= from && frame <= to; }
    [[nodiscard]] const Pose& poseAt(int frame) const { return resolved[static_cast<std::size_t>(frame - from)]; }
};

enum class ActionKind { Stop, Play, Goto, Next, Prev, Sound, Call, Set, Random };
enum class ActionTarget { Self, Parent, Child };

struct FrameAction {
    ActionKind kind = ActionKind::Stop;
    ActionTarget target = ActionTarget::Self;
    std::string childName; // target == Child
    int frame = 0;         // Goto: frame number (absolute), or 0 with `label`
    std::string label;     // Goto to a label, resolved on the target when it runs
    bool play = false;     // Goto
    std::string text;      // Sound: player; Call: op; Set: property
    double value = 0;      // Set
    int from = 0, to = 0;  // Random
};

struct SceneDef {
    std::string name;
    int first = 1; // absolute frame
};

struct Symbol {
    std::string name;
    int frames = 1;
    std::map<std::string, int> labels;
    std::vector<std::string> labelAt; // index frame-1: label on that frame, or empty
    std::vector<SceneDef> scenes;
    std::vector<Placement> placements;             // bottom to top: by layer, then order in layer
    std::vector<std::vector<FrameAction>> actions; // index frame-1

    [[nodiscard]] std::optional<int> frameOfLabel(const std::string& label) const {
        auto it = labels.find(label);
        if (it == labels.end()) return std::nullopt;
        return it->second;
    }
};

} // namespace dulcora
