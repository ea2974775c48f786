/*
 * Assembles the rainbow cake module from the kit and ten screen parts, and supplies the helpers
 * those parts share. Helpers look clips up by name on each call, and a missing clip is skipped or
 * read as a neutral value, so callers pass mc() results straight in. A screen such as the shop
 * sets its stage flag and then plays the cover; the title hub's cover operation reads the current
 * label and the flags to choose the next screen.
 */
#include "recipes/recipe3/Recipe3.hpp"

#include "recipes/KitFiles.hpp"

namespace dulcora {

namespace {

// The finished-cake screen ("finalPage"), built on the kit's blocks: the decorated cake scene
// `bgMc` is the picture that is saved as "Rainbow Cake.jpg" and printed; the cover, opening on
// it, flies the cook in.
class R3Final : public PartOf<Recipe3> {
public:
    explicit R3Final(Recipe3& m) : PartOf(m) {}
    void attach(Clip& main) override {
        m_m.kit().finish().attach(main, [this] { enter(); });
    }
    // The kit's fields enter the output here, through this part; ownFields writes just the
    // module's own members.
    void fields(nlohmann::json& out) const override { m_m.kit().fields(out); }

private:
    void enter() {
        FinishScreen& finish = m_m.kit().finish();
        finish.arrive();
        m_m.play(m_m.kit().table().finish.musicPlayer);
        m_m.host().showG(true, 19, 410);
        finish.enableButtons();
        if (auto cake = m_m.mc("bgMc.mainCake")) cake->setX(268);
        if (auto table = m_m.mc("bgMc.tableclip")) table->setX(187);
        finish.registerSaveAndPrint();
        auto newmenu = m_m.mc("newmenu");
        m_m.kit().cursor().hover(newmenu);
        m_m.openExitOn(newmenu);
    }
};

// `pos` fills startPoint for both directions: the side a clip flies in from, or the side it leaves
// by. Zooms, flashes and fades keep the default 5.
TransitionParams params(TransitionType t, TransitionDirection d, double s, Easing e, int pos = 5) {
    TransitionParams p{t, d, s, e};
    p.startPoint = pos;
    return p;
}

} // namespace

// The base and the kit exist before the body runs, so a part may register operations from its own
// constructor, as Shopping does through guardedOp.
Recipe3::Recipe3() : ModuleBase("recipe3"), m_kit(*this, requireKitTable("recipe3")) {
    needRecipe3Clips(*this);
    addPart(makeR3TitleHub(*this));
    addPart(makeR3Shopping(*this));
    addPart(makeR3CookFrame(*this));
    addPart(makeR3BowlSteps(*this));
    addPart(makeR3ColourSteps(*this));
    addPart(makeR3Baking(*this));
    addPart(makeR3Stacking(*this));
    addPart(makeR3Cutting(*this));
    addPart(makeR3Decorating(*this));
    addPart(std::make_unique<R3Final>(*this));
}

void Recipe3::ownFields(nlohmann::json& out) const {
    out["mainfla"] = mainfla ? "host" : nullptr;
    out["addnr"] = addnr;
    out["selectNo1"] = selectNo1;
    out["selectNo2"] = selectNo2;
    out["selectNo3"] = selectNo3;
    out["checkBool"] = checkBool;
    out["purchaseCount"] = purchaseCount;
    out["Count1"] = Count1;
    out["cakeCount"] = cakeCount;
    out["creamCount"] = creamCount;
    out["starthit2"] = starthit2;
    out["drawing2"] = drawing2;
}

// The label is compared when the operation runs, not when it is registered, so a purchaseOne1
// arriving after the shop has gone does nothing.
void Recipe3::guardedOp(const std::string& name, const std::string& label, std::function<void()> fn) {
    addOp(name, [this, label, fn = std::move(fn)](Clip&) {
        if (currentLabel() == label) fn();
    });
}

void Recipe3::veil(bool on) {
    if (auto v = mc("veilMc")) {
        if (on) v->gotoAndPlay(2);
        else v->gotoAndStop(1);
    }
}

void Recipe3::flyIn(const ClipPtr& c, int from, double s, Easing e) {
    if (c) transition(c, params(TransitionType::Fly, TransitionDirection::In, s, e, from));
}

void Recipe3::flyOut(const ClipPtr& c, int to, double s, Easing e) {
    if (c) transition(c, params(TransitionType::Fly, TransitionDirection::Out, s, e, to));
}

void Recipe3::zoomOut(const ClipPtr& c, double s, Easing e) {
    if (c) transition(c, params(TransitionType::Zoom, TransitionDirection::Out, s, e));
}

void Recipe3::flashIn(const ClipPtr& c, double s, Easing e) {
    if (c) transition(c, params(TransitionType::PhotoFlash, TransitionDirection::In, s, e));
}

void Recipe3::flashOut(const ClipPtr& c, double s, Easing e) {
    if (c) transition(c, params(TransitionType::PhotoFlash, TransitionDirection::Out, s, e));
}

void Recipe3::fadeIn(const ClipPtr& c, double s, Easing e) {
    if (c) transition(c, params(TransitionType::Fade, TransitionDirection::In, s, e));
}

void Recipe3::fadeOut(const ClipPtr& c, double s, Easing e) {
    if (c) transition(c, params(TransitionType::Fade, TransitionDirection::Out, s, e));
}

// Set the stage flags first, since they are read midway through the cover. A second call would
// restart it from frame 2, so screens remove their press handlers before calling.
void Recipe3::playCover() {
    if (auto cover = mc("screenClip")) cover->gotoAndPlay(2);
}

void Recipe3::prepareTakeable(const ClipPtr& c) {
    if (!c) return;
    m_kit.cursor().enable(c);
    c->setVisible(false);
    c->setMouseEnabled(false);
}

// Visibility is left alone: a clip hidden by prepareTakeable must be shown separately.
void Recipe3::offer(const ClipPtr& c, int frame) {
    if (!c) return;
    c->gotoAndStop(frame);
    c->setMouseEnabled(true);
}

void Recipe3::hint(int frame) {
    if (auto h = mc("arrowMc1")) h->gotoAndStop(frame);
}

int Recipe3::hintFrame() const {
    auto h = mc("arrowMc1");
    return h ? h->currentFrame() : 1;
}

// A missing cursor clip reads as 1, which matches no tool: the shop's foods, for example, use 87
// to 95 and its distractors 96 to 110.
int Recipe3::toolFrame() const {
    auto d = mc("dragMc");
    return d ? d->currentFrame() : 1;
}

bool Recipe3::toolOver(const ClipPtr& target) const {
    auto hit = mc("dragMc.hitMc");
    return hit && target && hit->hitTestObject(*target);
}

} // namespace dulcora
