/*
 * Runs a tree of clips that play symbol timelines, hold poses and answer pointer hits. A frame
 * change goes through showFrame: syncTimeline first brings the children in line with the
 * placements of that frame, then runFrameActions runs the symbol's actions and the frame's script.
 * Those may jump the same clip again, so m_frameVersion tells an outer call that a nested one has
 * taken over. Matrices and hit boxes are kept in caches marked dirty by changes and rebuilt by
 * localMatrix and ensureBounds when asked for. Clips own their children through shared pointers,
 * while the link back to the parent is a raw pointer that attach and detach keep right.
 */
#include "engine/display/Clip.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/display/Stage.hpp"

namespace dulcora {

std::string PointerEvent::targetName() const { return target ? target->name() : std::string(); }

namespace {
// Ids count up from 1 and are not handed back when a clip dies, so a child's m_timelineParent
// cannot match some later clip by accident. The counter has no lock, so clips must be made on one
// thread.
ClipId nextClipId() {
    static ClipId next = 0;
    return ++next;
}
} // namespace

Clip::Clip(Stage& stage, OwnerId owner)
    : m_stageLink(stage.m_link), m_id(nextClipId()), m_owner(owner), m_bornTick(stage.tick()) {}

// Others may still hold a child after its parent is gone; without this its raw m_parent would
// dangle.
Clip::~Clip() {
    for (auto& c : m_children) c->m_parent = nullptr;
}

void Clip::touch() {
    if (Stage* s = stagePtr()) s->markDirty();
}

// m_drawing is a raw pointer into the picture, and m_picture keeps that picture alive. Both must
// change together; a null picture clears both.
void Clip::setPicture(std::shared_ptr<DrawingDef> picture) {
    m_picture = std::move(picture);
    m_drawing = m_picture.get();
    dirtyBounds();
    touch();
}

// Climbs to the top of the tree and compares it with the stage's root. Visibility plays no part
// here, unlike in onStage.
bool Clip::onStageTree() const {
    const Stage* s = stagePtr();
    const Clip* c = this;
    while (c->m_parent) c = c->m_parent;
    return s && c == s->root().get();
}

bool Clip::onStage() const {
    const Stage* s = stagePtr();
    const Clip* c = this;
    // One hidden clip anywhere on the way up, the root included, is enough for a false answer.
    for (; c && s; c = c->m_parent) {
        if (!c->m_visible) return false;
        if (!c->m_parent) return c == s->root().get();
    }
    // Reached only without a stage; with one, the loop has returned at the top of the tree at the
    // latest.
    return false;
}

// --- pose ------------------------------------------------------------------------------

void Clip::setX(double v) {
    m_pose.x = v;
    markCodePose();
}
void Clip::setY(double v) {
    m_pose.y = v;
    markCodePose();
}
void Clip::setPosition(double x, double y) {
    m_pose.x = x;
    m_pose.y = y;
    markCodePose();
}
void Clip::setScaleX(double v) {
    m_pose.scaleX = v;
    markCodePose();
}
void Clip::setScaleY(double v) {
    m_pose.scaleY = v;
    markCodePose();
}
void Clip::setScale(double v) {
    m_pose.scaleX = v;
    m_pose.scaleY = v;
    markCodePose();
}
void Clip::setRotation(double v) {
    m_pose.rotation = v;
    markCodePose();
}
void Clip::setAlpha(double v) {
    // Values outside 0 to 1 are clamped, so 1.5 is stored as 1.
    m_pose.alpha = std::clamp(v, 0.0, 1.0);
    markCodePose();
}
// A colour moves nothing, so matrix and bounds stay valid. Setting m_codePosed makes applyPose
// ignore the timeline from now on, for the whole pose and not just its colour.
void Clip::setColorTransform(const ColorTransform& c) {
    m_pose.color = c;
    m_codePosed = true;
    touch();
}
// No bounds are marked: the hit boxes include hidden clips, and hitPath tests m_visible itself.
void Clip::setVisible(bool v) {
    if (m_visible != v) {
        m_visible = v;
        touch();
    }
}
void Clip::setFilter(std::optional<ColorMatrix> f) {
    m_filter = f;
    touch();
}

// The dissolve takes the overlay's cells only when it is active and has a grid of at least 1 x 1;
// otherwise its old cells are cleared. The overlay also scales and shifts the clip, so its matrix
// and the box its parent keeps of it go stale.
void Clip::setOverlay(const TransitionOverlay& o, bool active) {
    m_overlay = o;
    m_hasOverlay = active;
    if (active && o.across > 0 && o.down > 0) {
        m_dissolve.across = o.across;
        m_dissolve.down = o.down;
        m_dissolve.shown = o.shownCells;
    } else {
        m_dissolve.shown.clear();
    }
    m_matrixDirty = true;
    if (m_parent) m_parent->dirtyBounds();
    touch();
}

// Timeline poses stop here once code has posed the clip. The parent's bounds are marked because
// the parent stores this clip's box in its own coordinates; this clip's own bounds do not depend
// on its pose.
void Clip::applyPose(const Pose& p) {
    if (m_codePosed) return;
    m_pose = p;
    m_matrixDirty = true;
    if (m_parent) m_parent->dirtyBounds();
    touch();
}

// Rebuilds matrix, inverse and degenerate flag together, so that they always describe the same
// pose. An active overlay multiplies the scale and adds to the position: scaleX 0.5 under an
// overlay of 0.5 gives 0.25, and x 100 with dx 20 gives 120.
const Affine& Clip::localMatrix() const {
    if (m_matrixDirty) {
        double sx = m_pose.scaleX, sy = m_pose.scaleY, x = m_pose.x, y = m_pose.y;
        if (m_hasOverlay) {
            sx *= m_overlay.scaleX;
            sy *= m_overlay.scaleY;
            x += m_overlay.dx;
            y += m_overlay.dy;
        }
        m_localMatrix = Affine::fromPose(x, y, sx, sy, m_pose.rotation);
        m_localInverse = m_localMatrix.inverted();
        m_degenerate = m_localMatrix.det() == 0;
        m_matrixDirty = false;
    }
    return m_localMatrix;
}

// Each parent's matrix goes on the left, so a point passes through the clip's own matrix first and
// the root's last.
Affine Clip::stageMatrix() const {
    Affine m = localMatrix();
    for (const Clip* p = m_parent; p; p = p->m_parent) m = p->localMatrix() * m;
    return m;
}

// Maps each drawing straight into the target space with the matrix gathered so far, instead of
// mapping boxes of boxes, which would grow under rotation. Hidden children and masks count too.
void Clip::unitedBounds(const Affine& m, Rect& acc) const {
    if (m_drawing) acc = acc.united(m.mapRect(m_drawing->local));
    for (const auto& c : m_children) c->unitedBounds(m * c->localMatrix(), acc);
}

Rect Clip::stageBounds() const {
    Rect acc;
    unitedBounds(stageMatrix(), acc);
    // With nothing drawn in the tree, the answer is a rectangle of no size at the clip's origin on
    // the stage, so callers still get a position.
    if (acc.empty() && acc.w == 0 && acc.h == 0) {
        Point p = localToStage({0, 0});
        return {p.x, p.y, 0, 0};
    }
    return acc;
}

// Starts from the identity matrix, so the clip's own pose is left out and the result is in its own
// coordinates.
Rect Clip::localBounds() const {
    Rect acc;
    unitedBounds(Affine{}, acc);
    return acc;
}

// --- timeline --------------------------------------------------------------------------

int Clip::totalFrames() const { return m_symbol ? m_symbol->frames : 1; }

// Walks back from the current frame to the nearest label: with labels on frames 1 and 10, frame 14
// answers with the one on 10. labelAt must have an entry for each frame.
std::optional<std::string> Clip::currentLabel() const {
    if (!m_symbol) return std::nullopt;
    for (int f = m_frame; f >= 1; --f) {
        const auto& l = m_symbol->labelAt[static_cast<std::size_t>(f - 1)];
        if (!l.empty()) return l;
    }
    return std::nullopt;
}

// Takes the last scene that starts at or before the current frame, which relies on the scenes
// being sorted by first frame.
std::optional<std::string> Clip::currentSceneName() const {
    if (!m_symbol || m_symbol->scenes.empty()) return std::nullopt;
    const SceneDef* s = nullptr;
    for (const auto& sc : m_symbol->scenes)
        if (sc.first <= m_frame) s = &sc;
    return s ? std::optional<std::string>(s->name) : std::nullopt;
}

// Counts from 1 within the scene: with scenes starting at 1 and 21, frame 25 is frame 25 - 21 + 1
// = 5 of the second.
int Clip::currentSceneFrame() const {
    if (!m_symbol || m_symbol->scenes.empty()) return m_frame;
    int first = 1;
    for (const auto& sc : m_symbol->scenes)
        if (sc.first <= m_frame) first = sc.first;
    return m_frame - first + 1;
}

std::optional<int> Clip::frameOfLabel(const std::string& label) const {
    return m_symbol ? m_symbol->frameOfLabel(label) : std::nullopt;
}

void Clip::play() { m_playing = true; }
void Clip::stop() { m_playing = false; }

// A frame out of range changes nothing, not even whether the clip plays. Going to the frame
// already shown only sets the playing flag; its actions do not run again.
bool Clip::gotoAndStop(int frame) {
    if (frame < 1 || frame > totalFrames()) return false;
    m_playing = false;
    if (frame != m_frame) showFrame(frame);
    return true;
}

bool Clip::gotoAndPlay(int frame) {
    if (frame < 1 || frame > totalFrames()) return false;
    // Set before the frame is shown, so that a Stop among that frame's actions has the last word.
    m_playing = true;
    if (frame != m_frame) showFrame(frame);
    return true;
}

bool Clip::gotoAndStop(const std::string& label) {
    auto f = frameOfLabel(label);
    return f && gotoAndStop(*f);
}

bool Clip::gotoAndPlay(const std::string& label) {
    auto f = frameOfLabel(label);
    return f && gotoAndPlay(*f);
}

bool Clip::gotoScene(const std::string& scene, int frameInScene, bool play) {
    if (!m_symbol) return false;
    for (std::size_t i = 0; i < m_symbol->scenes.size(); ++i) {
        const auto& sc = m_symbol->scenes[i];
        if (sc.name != scene) continue;
        // A scene ends just before the next one starts, the last one at the symbol's end. With
        // scenes at 1 and 21, frame 21 of the first scene is refused instead of running into the
        // second.
        int last = i + 1 < m_symbol->scenes.size() ? m_symbol->scenes[i + 1].first - 1 : m_symbol->frames;
        int f = sc.first + frameInScene - 1;
        if (frameInScene < 1 || f > last) return false;
        return play ? gotoAndPlay(f) : gotoAndStop(f);
    }
    return false;
}

// Stops the clip even when it is already on the last frame, and does not wrap round as
// advanceFrame does.
void Clip::nextFrame() {
    m_playing = false;
    if (m_frame < totalFrames()) showFrame(m_frame + 1);
}

void Clip::prevFrame() {
    m_playing = false;
    if (m_frame > 1) showFrame(m_frame - 1);
}

// Keeps one script per frame, a later one replacing the earlier; runFrameActions relies on this. A
// script added for the frame already shown waits until that frame is shown again.
void Clip::addFrameScript(int frame, std::function<void()> fn) {
    for (auto& s : m_scripts)
        if (s.first == frame) {
            s.second = std::move(fn);
            return;
        }
    m_scripts.emplace_back(frame, std::move(fn));
}

bool Clip::addFrameScript(const std::string& label, std::function<void()> fn) {
    auto f = frameOfLabel(label);
    if (!f) return false;
    addFrameScript(*f, std::move(fn));
    return true;
}

// Wraps from the last frame to 1. Clips of one frame return early, or their actions would run
// again on every advance.
void Clip::advanceFrame() {
    if (!m_playing || totalFrames() <= 1) return;
    showFrame(m_frame >= totalFrames() ? 1 : m_frame + 1);
}

// Shows `frame`: brings the timeline's children in line with it, then runs its actions.
// careful: actions may jump this clip again or remove it; the nested jump has then done all
// the work for its own frame and we must not run the rest of ours.
void Clip::showFrame(int frame) {
    int old = m_frame;
    m_frame = frame;
    // Raised before any child or action runs, so that a jump made from inside them leaves a
    // different number behind for the check below.
    std::uint64_t version = ++m_frameVersion;
    // An action may drop the last other reference to this clip; `keep` holds it until the method
    // is done.
    auto keep = shared_from_this();
    syncTimeline(frame, old);
    if (m_frameVersion != version) return;
    runFrameActions(frame);
    touch();
}

void Clip::initFromSymbol(const Symbol* sym, const Placement* placement) {
    m_symbol = sym;
    m_placement = placement;
    if (placement) {
        m_name = placement->name;
        m_visible = placement->visible;
        m_mouseEnabled = placement->mouseEnabled;
        m_drawing = placement->drawing;
        dirtyBounds();
    }
    m_frame = 1;
    // A placement of a plain drawing has no symbol and so no timeline to start.
    if (!sym) return;
    std::uint64_t version = ++m_frameVersion;
    // Old frame 0 means that nothing was shown before, so no placement counts as continuing and
    // all those on frame 1 are built.
    syncTimeline(1, 0);
    if (m_frameVersion != version) return;
    runFrameActions(1);
}

// Only builds and poses the instance; its first frame runs later, from syncTimeline. The stage
// must exist and `frame` must lie in the placement's span, since poseAt indexes by frame - from.
// The library is handed on because the clip points into its placements.
ClipPtr Clip::buildPlacement(const Placement& p, int frame) {
    auto c = stagePtr()->makeClip(m_owner);
    c->m_timelineParent = m_id;
    c->m_host = m_host;
    c->m_library = m_library;
    c->m_placement = &p;
    c->m_name = p.name;
    c->m_visible = p.visible;
    c->m_mouseEnabled = p.mouseEnabled;
    c->m_drawing = p.drawing;
    c->m_symbol = p.symbol;
    c->applyPose(p.poseAt(frame));
    return c;
}

// Timeline children keep the order of their placements among themselves; code-added
// children stay where code put them.
void Clip::insertTimelineChild(const ClipPtr& c) {
    // Goes right after the last timeline child with a smaller placement id. With children 1, a
    // code-added one and 4, a new 3 lands directly after 1.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const Clip* o = m_children[i].get();
        if (o->m_timelineParent == m_id && o->m_placement && o->m_placement->id < c->m_placement->id) pos = i + 1;
    }
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(pos), c);
    c->attach(this);
}

void Clip::syncTimeline(int frame, int oldFrame) {
    // A clip whose stage has gone builds nothing more.
    if (!m_symbol || m_symbol->placements.empty() || !stagePtr()) return;
    std::uint64_t version = m_frameVersion;
    std::map<int, ClipPtr> live; // placement id -> its instance, while still our child
    for (const auto& c : m_children)
        if (c->m_timelineParent == m_id && c->m_placement) live[c->m_placement->id] = c;

    // Spans that end: their instances go.
    for (auto& [id, c] : live) {
        // removeChild changes m_children, which is why this loop walks `live`; its pointers also
        // keep the instances alive meanwhile.
        if (!c->m_placement->spans(frame)) removeChild(c);
    }
    // Spans that go on keep their instance and follow the motion; spans that begin, and
    // instances that code removed, are built fresh on their first frame.
    std::vector<ClipPtr> fresh;
    for (const auto& p : m_symbol->placements) {
        if (!p.spans(frame)) continue;
        auto it = live.find(p.id);
        if (it != live.end() && it->second->m_parent == this) {
            it->second->applyPose(p.poseAt(frame));
            continue;
        }
        bool continuing = oldFrame >= 1 && p.spans(oldFrame);
        // Code has moved this instance elsewhere and its span still goes on. For a span of 5 to 20
        // and a clip moved away on frame 10, frame 11 builds nothing, but coming back from frame
        // 21 does.
        if (continuing && std::find(m_released.begin(), m_released.end(), p.id) != m_released.end()) continue;
        auto c = buildPlacement(p, frame);
        insertTimelineChild(c);
        fresh.push_back(c);
    }
    // Forgets a moved instance once the timeline leaves its span, so that the next entry builds a
    // new one.
    m_released.erase(std::remove_if(m_released.begin(), m_released.end(),
                                    [&](int id) {
                                        for (const auto& p : m_symbol->placements)
                                            if (p.id == id) return !p.spans(frame);
                                        return true;
                                    }),
                     m_released.end());
    // Masks: a layer's instances are clipped by the named mask instance of the same frame.
    for (const auto& c : m_children) {
        if (c->m_timelineParent != m_id || !c->m_placement || c->m_placement->maskPlacement < 0) continue;
        for (const auto& m : m_children)
            if (m->m_timelineParent == m_id && m->m_placement && m->m_placement->id == c->m_placement->maskPlacement)
                c->setMask(m);
    }
    // New children run their own first frame (and its actions) now that they are in place.
    for (const auto& c : fresh) {
        if (m_frameVersion != version) return;
        // The first frame of a sibling handled earlier may have removed or moved this one.
        if (c->m_parent != this) continue;
        c->initFromSymbol(c->m_symbol, c->m_placement);
        if (c->m_placement) c->applyPose(c->m_placement->poseAt(frame));
    }
}

void Clip::runFrameActions(int frame) {
    std::uint64_t version = m_frameVersion;
    auto keep = shared_from_this();
    if (m_symbol) {
        const auto& acts = m_symbol->actions[static_cast<std::size_t>(frame - 1)];
        for (const auto& a : acts) {
            runAction(a);
            if (m_frameVersion != version) return;
        }
    }
    // The script comes after the symbol's actions. Returning straight after the call also matters
    // because the script may add others, which can reallocate m_scripts under the loop.
    for (auto& s : m_scripts) {
        if (s.first != frame) continue;
        auto fn = s.second; // the script may replace itself
        fn();
        return;
    }
}

// A missing parent or child leaves `target` null, and the actions that use it then do nothing.
// Sound, Call and Random work on this clip whatever the target says.
void Clip::runAction(const FrameAction& a) {
    Clip* target = this;
    if (a.target == ActionTarget::Parent) target = m_parent;
    else if (a.target == ActionTarget::Child) target = child(a.childName).get();
    switch (a.kind) {
    case ActionKind::Stop:
        if (target) target->stop();
        break;
    case ActionKind::Play:
        if (target) target->play();
        break;
    case ActionKind::Goto:
        if (target) {
            // A label the target does not have gives frame 0, which the goto methods refuse, so
            // the target stays as it was.
            int f = a.frame;
            if (!a.label.empty()) f = target->frameOfLabel(a.label).value_or(0);
            if (a.play) target->gotoAndPlay(f);
            else target->gotoAndStop(f);
        }
        break;
    case ActionKind::Next:
        if (target) target->nextFrame();
        break;
    case ActionKind::Prev:
        if (target) target->prevFrame();
        break;
    case ActionKind::Sound:
        if (auto h = m_host.lock()) h->playSoundPlayer(a.text, *this);
        break;
    case ActionKind::Call:
        if (auto h = m_host.lock()) h->callOperation(a.text, *this);
        break;
    case ActionKind::Set:
        if (!target) break;
        if (a.text == "visible") target->setVisible(a.value != 0);
        else if (a.text == "alpha") target->setAlpha(a.value);
        else if (a.text == "mouseEnabled") target->setMouseEnabled(a.value != 0);
        else if (a.text == "buttonMode") target->setButtonMode(a.value != 0);
        break;
    case ActionKind::Random: {
        Stage* s = stagePtr();
        if (!s) break;
        int span = a.to - a.from + 1;
        // From 3 to 6 the span is 4; a random 0.6 gives 2.4, cut to 2, so frame 5. The min keeps a
        // value of 1 from reaching past `to`.
        int f = a.from + std::min(span - 1, static_cast<int>(s->random().next() * span));
        gotoAndStop(f);
        break;
    }
    }
}

// --- children --------------------------------------------------------------------------

ClipPtr Clip::child(const std::string& name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

// Takes one name per level: "panel.ok" looks for "panel" among the children, then for "ok" inside
// it. A miss at any level gives null. Of children sharing a name, child() returns the lowest in
// the order.
ClipPtr Clip::find(const std::string& path) const {
    ClipPtr cur;
    const Clip* at = this;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string seg = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        cur = at->child(seg);
        if (!cur) return nullptr;
        at = cur.get();
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return cur;
}

// Sets the link only; the caller has already put the clip into the parent's m_children.
void Clip::attach(Clip* parent) {
    m_parent = parent;
    parent->dirtyBounds();
    touch();
}

// The parent must be told before the link is cleared, since afterwards there is no way to reach
// it.
void Clip::detach() {
    if (m_parent) {
        m_parent->dirtyBounds();
        m_parent->touch();
    }
    m_parent = nullptr;
}

void Clip::addChild(const ClipPtr& c) { addChildAt(c, m_children.size()); }

void Clip::addChildAt(const ClipPtr& c, std::size_t index) {
    if (!c || c.get() == this) return;
    // careful: `c` may be one of m_children's own elements, which the erase below overwrites;
    // from here on only `keep` names the clip (so the copy is needed, whatever tidy thinks).
    ClipPtr keep = c; // NOLINT(performance-unnecessary-copy-initialization)
    // Reordering under the same parent is not a release, so the placement keeps its instance. The
    // index counts without the moved clip: in A, B, C, moving A to 2 gives B, C, A, and 3 is cut
    // to 2.
    if (keep->m_parent == this) {
        auto it = std::find(m_children.begin(), m_children.end(), keep);
        m_children.erase(it);
    } else if (keep->m_parent) {
        // Released rather than removed: the old parent notes the placement, and the stage gets no
        // childRemoved for a clip that is only moving.
        keep->m_parent->releaseChild(keep);
    }
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->attach(this);
}

// A timeline child moved elsewhere by code: its placement must not rebuild it while its
// span goes on, or the game would see a twin of the clip it just moved.
void Clip::releaseChild(const ClipPtr& c) {
    // `c` is still used after the erase, so it must not refer to an element of m_children;
    // addChildAt passes its own copy.
    auto it = std::find(m_children.begin(), m_children.end(), c);
    if (it == m_children.end()) return;
    if (c->m_timelineParent == m_id && c->m_placement) m_released.push_back(c->m_placement->id);
    m_children.erase(it);
    c->detach();
}

void Clip::removeChild(const ClipPtr& c) {
    auto it = std::find(m_children.begin(), m_children.end(), c);
    if (it == m_children.end()) return;
    // careful: `c` may be the very element erased here; `keep` holds and names the clip after it.
    ClipPtr keep = c; // NOLINT(performance-unnecessary-copy-initialization)
    m_children.erase(it);
    keep->detach();
    // Told last, when the clip is already out of the list and has no parent.
    if (Stage* s = stagePtr()) s->childRemoved(*keep);
}

void Clip::removeChildren() {
    // The list is moved out first, so the loop does not depend on m_children, which is already
    // empty when the stage hears of the removals.
    auto old = std::move(m_children);
    m_children.clear();
    Stage* s = stagePtr();
    for (auto& c : old) {
        c->detach();
        if (s) s->childRemoved(*c);
    }
}

void Clip::removeFromParent() {
    if (m_parent) m_parent->removeChild(shared_from_this());
}

void Clip::bringToFront(const ClipPtr& c) {
    if (c && c->m_parent == this) addChildAt(c, m_children.size());
}

std::optional<std::size_t> Clip::childIndex(const Clip* c) const {
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == c) return i;
    return std::nullopt;
}

void Clip::setMask(const ClipPtr& mask) {
    // m_isMaskCount is the number of clips using this one as a mask, and hitPath skips it while
    // that is above 0. Giving the old mask's count back first lets syncTimeline set the same mask
    // on each frame without the count growing.
    if (auto old = m_mask.lock()) old->m_isMaskCount--;
    m_mask = mask;
    m_hasMask = mask != nullptr;
    if (mask) mask->m_isMaskCount++;
    touch();
}

// --- events ----------------------------------------------------------------------------

void Clip::on(PointerEventType type, const std::string& key, PointerHandler fn, OwnerId owner) {
    // The first handler for a type and key stays; to replace it, call off() first. A negative
    // owner below stands for the clip's own.
    if (hasListener(type, key)) return;
    m_listeners.push_back({type, key, owner < 0 ? m_owner : owner, std::make_shared<PointerHandler>(std::move(fn))});
}

void Clip::off(PointerEventType type, const std::string& key) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [&](const Listener& l) { return l.type == type && l.key == key; }),
                      m_listeners.end());
}

bool Clip::hasListener(PointerEventType type, const std::string& key) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [&](const Listener& l) { return l.type == type && l.key == key; });
}

// Covers the whole subtree, whichever clip the owner listened on.
void Clip::offOwner(OwnerId owner) {
    m_listeners.erase(
        std::remove_if(m_listeners.begin(), m_listeners.end(), [&](const Listener& l) { return l.owner == owner; }),
        m_listeners.end());
    for (auto& c : m_children) c->offOwner(owner);
}

// --- hits ------------------------------------------------------------------------------

namespace {
// A box grown by a hair, so that a point a child's own test takes (through the inverse
// matrix, rounded the other way) is never left out by the box its parent keeps of it.
Rect padded(const Rect& r) {
    // The margin grows with the coordinates, as rounding errors do: for an edge at 1000 it is
    // about 0.000001.
    double pad = 1e-9 * (1 + std::max({std::abs(r.x), std::abs(r.y), std::abs(r.right()), std::abs(r.bottom())}));
    return {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
}

// The cell of a grid of `n` cells from `origin`, `k` cells a unit, that holds `v` (clamped).
// Filing and looking up both go through here, so a point inside a rectangle always finds a
// cell the rectangle was filed in.
int cellOf(double v, double origin, double k, int n) {
    // For a box from 100, 80 wide with 8 cells, k is 0.1: 135 falls in cell 3, and the right edge
    // 180 would give 8 and is clamped to 7.
    return std::clamp(static_cast<int>((v - origin) * k), 0, n - 1);
}

// A box without size gets 0, which files everything in cell 0 instead of dividing by zero.
double perUnit(double size, int n) { return size > 0 ? n / size : 0; }

// The cells of the 8 x 8 grid over `box` that `r` touches.
std::uint64_t cellsOf(const Rect& box, double kx, double ky, const Rect& r) {
    int x0 = cellOf(r.x, box.x, kx, 8), x1 = cellOf(r.right(), box.x, kx, 8);
    int y0 = cellOf(r.y, box.y, ky, 8), y1 = cellOf(r.bottom(), box.y, ky, 8);
    // Bit 8 * y + x stands for a cell. Columns 2 to 4 give (1 << 3) - 1 = 7, shifted by 2 to 28,
    // which is bits 2, 3 and 4; the loop repeats that row for each y.
    std::uint64_t row = ((std::uint64_t{1} << (x1 - x0 + 1)) - 1) << x0, cells = 0;
    for (int y = y0; y <= y1; ++y) cells |= row << (8 * y);
    return cells;
}

// A clip with this many children or more files them in a grid (see HitGrid).
constexpr std::size_t kGridFrom = 8;
} // namespace

void Clip::ensureBounds() const {
    // A clean flag ends the descent here, so a change further down must have marked the clips
    // above it as well.
    if (!m_boundsDirty) return;
    Rect acc = m_drawing ? m_drawing->local : Rect{};
    Rect children;
    const std::size_t n = m_children.size();
    m_hitBoxes.resize(n);
    // What of each child can be hit, in this clip's coordinates: its own drawing and its
    // children's boxes (a group of scattered children has a large box, most of it empty).
    std::vector<std::vector<Rect>> parts(n >= kGridFrom ? n : 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Clip& c = *m_children[i];
        c.ensureBounds();
        ChildBox& out = m_hitBoxes[i];
        // resize keeps old entries, so each is cleared first. A child with nothing to hit then
        // keeps cells at 0, and holds() refuses every point.
        out = {};
        if (c.m_hitTree.empty()) continue;
        const Affine& m = c.localMatrix();
        out.box = padded(m.mapRect(c.m_hitTree));
        out.kx = perUnit(out.box.w, 8);
        out.ky = perUnit(out.box.h, 8);
        children = children.united(out.box);
        std::vector<Rect> own;
        // A child without children has only its own drawing, which fills its box, so all 64 cells
        // are set.
        if (c.m_hitBoxes.empty()) {
            out.cells = ~std::uint64_t{0};
            own.push_back(out.box);
        } else {
            auto add = [&](const Rect& r) {
                Rect q = padded(m.mapRect(r));
                out.cells |= cellsOf(out.box, out.kx, out.ky, q);
                own.push_back(q);
            };
            if (c.m_drawing && !c.m_drawing->local.empty()) add(c.m_drawing->local);
            for (const ChildBox& g : c.m_hitBoxes)
                if (g.cells) add(g.box);
        }
        if (!parts.empty()) parts[i] = std::move(own);
    }
    m_hitTree = acc.united(children);
    m_hitGrid.reset();
    if (!parts.empty() && !children.empty()) {
        // About two cells per child each way over the children's box, at most 64 x 64.
        auto g = std::make_unique<HitGrid>();
        // 8 children give 2.83 * 2 = 5.66, so 6 cells a side; 100 give 20, and from 1024 on it
        // stays at 64.
        int side = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)) * 2)), 2, 64);
        g->over = children;
        g->cols = g->rows = side;
        g->kx = perUnit(children.w, side);
        g->ky = perUnit(children.h, side);
        std::vector<std::uint32_t> count(static_cast<std::size_t>(side * side) + 1, 0), seen(count.size(), 0);
        // Visits each cell that child `i` touches once, even where its parts overlap. `seen` holds
        // i + 1, so that 0 can mean not visited yet.
        auto each = [&](std::size_t i, auto&& fn) {
            for (const Rect& r : parts[i]) {
                int x0 = g->col(r.x), x1 = g->col(r.right()), y0 = g->row(r.y), y1 = g->row(r.bottom());
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        std::size_t cell =
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x);
                        if (seen[cell] == i + 1) continue; // once per child
                        seen[cell] = static_cast<std::uint32_t>(i + 1);
                        fn(cell);
                    }
            }
        };
        // Counts are filed one place up so that the running sum below turns them into start
        // positions: 2, 0 and 3 items are stored as 0, 2, 0, 3 and become 0, 2, 2, 5, so the third
        // cell's items are 2 to 4.
        for (std::size_t i = 0; i < n; ++i) each(i, [&](std::size_t cell) { ++count[cell + 1]; });
        for (std::size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
        // Copied now, because the second pass moves `count` forward as its write positions.
        g->start = count;
        g->items.resize(count.back());
        // The second pass uses the same marks again; without clearing them, cells would be taken
        // as already visited and left unfilled.
        std::fill(seen.begin(), seen.end(), 0);
        // Topmost first, as hits are looked for.
        for (std::size_t i = n; i-- > 0;)
            each(i, [&](std::size_t cell) { g->items[count[cell]++] = static_cast<std::uint32_t>(i); });
        m_hitGrid = std::move(g);
    }
    m_boundsDirty = false;
}

bool Clip::ChildBox::holds(Point l) const {
    if (!box.contains(l)) return false;
    // A point in column 3 of row 2 tests bit 8 * 2 + 3 = 19.
    return (cells >> (8 * cellOf(l.y, box.y, ky, 8) + cellOf(l.x, box.x, kx, 8))) & 1;
}

int Clip::HitGrid::col(double x) const { return cellOf(x, over.x, kx, cols); }
int Clip::HitGrid::row(double y) const { return cellOf(y, over.y, ky, rows); }

// `p` is in stage coordinates for the masks, `parentPt` in the parent's for the boxes. On a hit,
// `path` runs from the outermost clip to the one hit; on a miss it is left as it was found.
bool Clip::hitPath(Point p, Point parentPt, const std::optional<Rect>& inherited, std::vector<Clip*>& path) {
    if (!m_visible || !m_mouseEnabled || m_isMaskCount > 0) return false;
    if (m_hasOverlay && m_overlay.alpha <= 0) return false;
    std::optional<Rect> clipRect = inherited;
    if (auto mk = mask()) {
        // A mask limits hits by its bounding box, not its shape, and nested masks narrow each
        // other.
        Rect r = mk->stageBounds();
        clipRect = clipRect ? clipRect->intersected(r) : r;
    }
    if (clipRect && !clipRect->contains(p)) return false;
    // A clip squashed to nothing (scale 0 while a dialog pops open) covers nothing.
    static_cast<void>(localMatrix()); // brings m_degenerate and m_localInverse up to date
    if (m_degenerate) return false;
    Point l = m_localInverse.apply(parentPt);
    ensureBounds();
    // Pushed before the children are tried so that parents come before them in the path; the pop
    // at the end undoes it on a miss.
    path.push_back(this);
    const std::vector<ChildBox>& boxes = m_hitBoxes;
    if (const HitGrid* grid = m_hitGrid.get()) {
        if (grid->over.contains(l)) {
            std::size_t cell = static_cast<std::size_t>(grid->row(l.y)) * static_cast<std::size_t>(grid->cols) +
                               static_cast<std::size_t>(grid->col(l.x));
            // Items lie topmost first, so the first hit wins. Boxes, grid items and m_children
            // share one index, which is why changes to the child list must mark the bounds.
            for (std::uint32_t k = grid->start[cell]; k < grid->start[cell + 1]; ++k) {
                std::uint32_t i = grid->items[k];
                if (boxes[i].holds(l) && m_children[i]->hitPath(p, l, clipRect, path)) return true;
            }
        }
    } else {
        for (std::size_t i = m_children.size(); i-- > 0;)
            if (boxes[i].holds(l) && m_children[i]->hitPath(p, l, clipRect, path)) return true;
    }
    // The clip's own drawing lies beneath its children, so it is tried last: first its rectangle,
    // then hitAt.
    if (m_drawing && m_drawing->local.contains(l) && m_drawing->hitAt(l.x, l.y)) return true;
    path.pop_back();
    return false;
}

} // namespace dulcora
