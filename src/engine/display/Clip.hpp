#pragma once
// Clip is the one display node of the game: a timeline clip built from an art symbol, a
// leaf showing one drawing, or an empty holder that code fills. Every screen, button and
// tool is a tree of these. Clips are shared-owned by their parent; code that keeps a clip
// beyond a callback keeps a std::weak_ptr (or a ClipPtr it is happy to keep alive), so a
// callback that removes its own clip never leaves a dangling pointer behind.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/art/Symbol.hpp"
#include "engine/motion/TransitionMath.hpp"
#include "engine/render/Geometry.hpp"
#include "engine/render/RenderList.hpp"

namespace dulcora {

class Clip;
class Library;
class Stage;
using ClipPtr = std::shared_ptr<Clip>;
using ClipWeak = std::weak_ptr<Clip>;
using OwnerId = int; // 0 is the shell; each loaded module gets its own
// A clip's identity: never given to two clips while the program runs, so a remembered one
// can only ever name the clip it was taken from (an address can name its successor).
using ClipId = std::uint64_t;

// The stage as its clips reach it. A clip may be kept alive past its stage by code holding
// it; the stage clears the link when it goes, and such a clip then changes nothing outside
// itself.
struct StageLink {
    Stage* stage = nullptr;
};

// Who runs art actions that reach outside the clip (module operations, sound players).
class ActionHost {
public:
    virtual ~ActionHost() = default;
    virtual void callOperation(const std::string& op, Clip& caller) = 0;
    virtual void playSoundPlayer(const std::string& player, Clip& caller) = 0;
};

enum class PointerEventType { Down, Up, Click, Move, Over, Out, RollOver, RollOut };

struct PointerEvent {
    PointerEventType type = PointerEventType::Down;
    ClipPtr target; // innermost named pointer-enabled clip, or null for the bare stage
    Point stage;    // pointer position in stage units
    [[nodiscard]] std::string targetName() const;
};

using PointerHandler = std::function<void(const PointerEvent&)>;

// A keyed handler: registering the same key for the same event again changes nothing.
struct Listener {
    PointerEventType type;
    std::string key;
    OwnerId owner = 0;
    std::shared_ptr<PointerHandler> fn;
};

class Clip : public std::enable_shared_from_this<Clip> {
public:
    Clip(Stage& stage, OwnerId owner);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // --- identity --------------------------------------------------------------------
    [[nodiscard]] const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    [[nodiscard]] ClipId id() const { return m_id; }
    [[nodiscard]] Clip* parent() const { return m_parent; }
    [[nodiscard]] OwnerId owner() const { return m_owner; }
    [[nodiscard]] const Symbol* symbol() const { return m_symbol; }
    [[nodiscard]] const DrawingDef* drawing() const { return m_drawing; }
    void setDrawing(const DrawingDef* d) {
        m_drawing = d;
        dirtyBounds();
        touch();
    }
    // Shows a picture made at run time (a downloaded promotion picture); the clip keeps it.
    void setPicture(std::shared_ptr<DrawingDef> picture);
    void setActionHost(std::weak_ptr<ActionHost> host) { m_host = std::move(host); }
    // Attached to the stage's tree (through any number of ancestors)?
    [[nodiscard]] bool onStageTree() const;
    // Attached and it and every ancestor visible.
    [[nodiscard]] bool onStage() const;

    // --- pose (setting any of these detaches the clip from its timeline's motion) -------
    [[nodiscard]] double x() const { return m_pose.x; }
    [[nodiscard]] double y() const { return m_pose.y; }
    [[nodiscard]] double scaleX() const { return m_pose.scaleX; }
    [[nodiscard]] double scaleY() const { return m_pose.scaleY; }
    [[nodiscard]] double rotation() const { return m_pose.rotation; }
    [[nodiscard]] double alpha() const { return m_pose.alpha; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    void setRotation(double v);
    void setAlpha(double v);
    [[nodiscard]] const ColorTransform& colorTransform() const { return m_pose.color; }
    void setColorTransform(const ColorTransform& c);
    [[nodiscard]] bool visible() const { return m_visible; }
    void setVisible(bool v);
    [[nodiscard]] const std::optional<ColorMatrix>& filter() const { return m_filter; }
    void setFilter(std::optional<ColorMatrix> f);

    // --- pointer flags ---------------------------------------------------------------
    [[nodiscard]] bool buttonMode() const { return m_buttonMode; }
    void setButtonMode(bool v) { m_buttonMode = v; }
    [[nodiscard]] bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool v) { m_mouseEnabled = v; }
    [[nodiscard]] bool mouseChildren() const { return m_mouseChildren; }
    void setMouseChildren(bool v) { m_mouseChildren = v; }

    // --- timeline --------------------------------------------------------------------
    [[nodiscard]] int currentFrame() const { return m_frame; }
    [[nodiscard]] int totalFrames() const;
    [[nodiscard]] bool playing() const { return m_playing; }
    [[nodiscard]] std::optional<std::string> currentLabel() const;
    [[nodiscard]] std::optional<std::string> currentSceneName() const;
    // Frame number inside the current scene (the frame itself when there are no scenes).
    [[nodiscard]] int currentSceneFrame() const;
    [[nodiscard]] std::optional<int> frameOfLabel(const std::string& label) const;
    void play();
    void stop();
    // Jumps: an unknown label or a frame out of range is ignored (returns false).
    bool gotoAndStop(int frame);
    bool gotoAndPlay(int frame);
    bool gotoAndStop(const std::string& label);
    bool gotoAndPlay(const std::string& label);
    bool gotoScene(const std::string& scene, int frameInScene, bool play);
    void nextFrame();
    void prevFrame();
    // Code frame scripts: run after the art's own actions each time `frame` is shown.
    // A second script for the same frame replaces the first.
    void addFrameScript(int frame, std::function<void()> fn);
    bool addFrameScript(const std::string& label, std::function<void()> fn);

    // --- children --------------------------------------------------------------------
    [[nodiscard]] const std::vector<ClipPtr>& children() const { return m_children; }
    [[nodiscard]] std::size_t numChildren() const { return m_children.size(); }
    // The bottom-most child with that instance name, or null.
    [[nodiscard]] ClipPtr child(const std::string& name) const;
    // Follows a dotted path of instance names ("panMc.deco1").
    [[nodiscard]] ClipPtr find(const std::string& dottedPath) const;
    // Adds on top; a clip that has another parent is moved here. May be called during dispatch.
    void addChild(const ClipPtr& c);
    void addChildAt(const ClipPtr& c, std::size_t index);
    void removeChild(const ClipPtr& c);
    void removeChildren();
    void bringToFront(const ClipPtr& c);
    [[nodiscard]] std::optional<std::size_t> childIndex(const Clip* c) const;
    void removeFromParent();
    // Limits drawing and hits of this clip to the bounds of `mask` (which is then not drawn).
    void setMask(const ClipPtr& mask);
    [[nodiscard]] ClipPtr mask() const { return m_hasMask ? m_mask.lock() : nullptr; }
    [[nodiscard]] bool isMask() const { return m_isMaskCount > 0; }

    // --- geometry --------------------------------------------------------------------
    [[nodiscard]] const Affine& localMatrix() const;
    [[nodiscard]] Affine stageMatrix() const;
    [[nodiscard]] Point localToStage(Point p) const { return stageMatrix().apply(p); }
    [[nodiscard]] Point stageToLocal(Point p) const { return stageMatrix().inverted().apply(p); }
    // Union of its drawing and all descendants, hidden ones included, in stage units.
    [[nodiscard]] Rect stageBounds() const;
    // The same in this clip's own coordinates.
    [[nodiscard]] Rect localBounds() const;
    [[nodiscard]] bool hitTestObject(const Clip& other) const { return stageBounds().intersects(other.stageBounds()); }

    // --- events ----------------------------------------------------------------------
    // Registers `fn` under `key`; the same key and type again changes nothing.
    void on(PointerEventType type, const std::string& key, PointerHandler fn, OwnerId owner = -1);
    void off(PointerEventType type, const std::string& key);
    [[nodiscard]] bool hasListener(PointerEventType type, const std::string& key) const;
    void offOwner(OwnerId owner);
    [[nodiscard]] const std::vector<Listener>& listeners() const { return m_listeners; }

    // --- used by the stage and the renderer -----------------------------------------
    void initFromSymbol(const Symbol* sym, const Placement* placement); // builds frame 1
    // Gives the clip its symbol (so labels resolve) without building any frame yet.
    void setSymbolOnly(const Symbol* sym) { m_symbol = sym; }
    // The library its symbol, placement and drawing come from: the clip keeps it alive, and
    // passes it on to the instances its timeline builds.
    void setLibrary(std::shared_ptr<const Library> library) { m_library = std::move(library); }
    void advanceFrame(); // one tick of a playing clip
    TransitionOverlay& overlay() { return m_overlay; }
    [[nodiscard]] const TransitionOverlay& overlay() const { return m_overlay; }
    [[nodiscard]] bool hasOverlay() const { return m_hasOverlay; }
    void setOverlay(const TransitionOverlay& o, bool active);
    [[nodiscard]] const Placement* placement() const { return m_placement; }
    [[nodiscard]] const DissolveMask* dissolve() const { return m_dissolve.shown.empty() ? nullptr : &m_dissolve; }
    DissolveMask& dissolveMask() { return m_dissolve; }
    // Pointer hit test in stage units: the innermost hit clip chain (leaf last), or empty.
    // `parentPt` is the same point in the parent's coordinates.
    bool hitPath(Point stagePt, Point parentPt, const std::optional<Rect>& clipRect, std::vector<Clip*>& path);

private:
    friend class Stage;
    void showFrame(int frame);
    void syncTimeline(int newFrame, int oldFrame);
    void runFrameActions(int frame);
    void runAction(const FrameAction& a);
    void applyPose(const Pose& p);
    void markCodePose() {
        m_codePosed = true;
        m_matrixDirty = true;
        if (m_parent) m_parent->dirtyBounds();
        touch();
    }
    // This clip's subtree box has changed (its drawing, a child, a child's pose or subtree):
    // it and every ancestor compute theirs again when next asked. A clip whose box is stale
    // always has stale ancestors, so the walk stops at the first one already marked.
    void dirtyBounds() {
        for (Clip* c = this; c && !c->m_boundsDirty; c = c->m_parent) c->m_boundsDirty = true;
    }
    void ensureBounds() const;
    void touch();
    void attach(Clip* parent);
    void detach();
    ClipPtr buildPlacement(const Placement& p, int frame);
    void releaseChild(const ClipPtr& c);
    void insertTimelineChild(const ClipPtr& c);
    void unitedBounds(const Affine& m, Rect& acc) const;

    [[nodiscard]] Stage* stagePtr() const { return m_stageLink->stage; }

    // What hit testing skips by: the box of this clip's drawing and all its descendants in
    // its own coordinates, and each child's box in them beside m_children (so a tap tests a
    // row of rectangles and goes down only where one holds the point). Kept in the clip's own
    // coordinates, a clip that moves leaves its descendants' boxes as they are.
    struct ChildBox {
        Rect box;                // the child's subtree in this clip's coordinates (empty: nothing to hit)
        std::uint64_t cells = 0; // which cells of an 8 x 8 grid over `box` anything of it touches
        double kx = 0, ky = 0;   // the grid's cells a unit
        [[nodiscard]] bool holds(Point l) const;
    };
    // Many children are filed by where they can be hit: a grid over the children's box, each
    // cell listing (topmost first) the children something of which touches it.
    struct HitGrid {
        Rect over;
        int cols = 0, rows = 0;
        double kx = 0, ky = 0;            // cells a unit
        std::vector<std::uint32_t> start; // cell k's children are items[start[k]] .. items[start[k + 1]]
        std::vector<std::uint32_t> items;
        [[nodiscard]] int col(double x) const;
        [[nodiscard]] int row(double y) const;
    };

    // What a hit test reads of every clip it passes, first and side by side: a tap through a
    // big scene then costs a cache line or two a clip, not one per member across the object.
    mutable std::vector<ChildBox> m_hitBoxes; // beside m_children, once ensureBounds has run
    mutable std::unique_ptr<HitGrid> m_hitGrid;
    std::vector<ClipPtr> m_children;
    const DrawingDef* m_drawing = nullptr;
    bool m_visible = true;
    bool m_mouseEnabled = true;
    bool m_hasOverlay = false;
    bool m_hasMask = false; // spares a weak_ptr lock per clip on every hit test and frame
    mutable bool m_matrixDirty = true;
    mutable bool m_boundsDirty = true;
    mutable bool m_degenerate = false; // the local matrix squashes everything to nothing
    int m_isMaskCount = 0;
    mutable Affine m_localInverse;
    mutable Affine m_localMatrix;
    mutable Rect m_hitTree; // the subtree's box in this clip's coordinates

    std::shared_ptr<StageLink> m_stageLink;
    ClipId m_id;
    OwnerId m_owner;
    std::string m_name;
    Clip* m_parent = nullptr; // kept exact by the parent: set on adding, cleared on removal and when it dies
    std::shared_ptr<const Library> m_library; // keeps what the next three point into
    const Symbol* m_symbol = nullptr;
    const Placement* m_placement = nullptr; // the placement that built it, if any
    ClipId m_timelineParent = 0;            // the clip whose timeline placed it
    std::shared_ptr<DrawingDef> m_picture;
    std::weak_ptr<ActionHost> m_host;

    Pose m_pose;
    bool m_codePosed = false;
    std::optional<ColorMatrix> m_filter;
    TransitionOverlay m_overlay;
    DissolveMask m_dissolve;

    bool m_buttonMode = false;
    bool m_mouseChildren = true;

    int m_frame = 1;
    bool m_playing = true;
    std::uint64_t m_frameVersion = 0; // bumps on every frame change; detects nested jumps
    std::uint64_t m_bornTick = 0;
    std::vector<std::pair<int, std::function<void()>>> m_scripts;

    std::vector<int> m_released; // placements whose instance code moved to another parent
    ClipWeak m_mask;

    std::vector<Listener> m_listeners;
};

} // namespace dulcora
