/*
 * Sets up recipe 2's module and carries the moves its screens share. The constructor registers
 * needed clips and named operations, then adds the screen parts, which call back into these
 * methods. A covered change runs in two halves: `coverTo` stores a code in `screenval` and starts
 * the cover, and `coverShow` later reads that code to pick the main clip's label. Numbered steps
 * change without the cover: `enterStep` resets the display, the step hooks its stage handlers, and
 * `leadOn` unhooks them and jumps.
 */
#include "recipes/recipe2/Recipe2.hpp"

#include <array>

#include "recipes/KitFiles.hpp"
#include "recipes/recipe2/Parts.hpp"

namespace dulcora {

namespace {

// Where each screen code leads the cover.
constexpr std::array<const char*, 5> kCoverLeadsTo = {nullptr, "purchasePage", "page1", "decoPage", "finalPage"};

} // namespace

// `m_kit` must exist before the parts are made, since parts such as the oven take its cursor while
// they are being constructed.
Recipe2::Recipe2() : ModuleBase("recipe2"), m_kit(*this, requireKitTable("recipe2")) {
    needRecipe2Clips(*this);
    addOp("coverShow", [this](Clip&) { coverShow(); });
    addOp("praiseWords", [this](Clip& c) { praiseWords(c); });
    addOp("praiseFadeWords", [this](Clip& c) { praiseFadeWords(c); });
    addPart(makeTitle(*this));
    addPart(makeShopping(*this));
    addPart(makeStepClips(*this));
    addPart(makeCutPacks(*this));
    addPart(makePourPacks(*this));
    addPart(makeBowlSteps(*this));
    addPart(makeOven(*this));
    addPart(makeAssemble(*this));
    addPart(makeDecorating(*this));
    addPart(makeFinalScreen(*this));
}

void Recipe2::ownFields(nlohmann::json& out) const {
    out["mainfla"] = mainfla ? "host" : nullptr;
    out["screenval"] = screenval;
    out["touchval11"] = touchval11;
    out["touchval21"] = touchval21;
    out["touchval31"] = touchval31;
    out["purchaseCount"] = purchaseCount;
    out["randomwords"] = randomwords;
}

void Recipe2::coverTo(int code) {
    screenval = code;
    if (auto cover = mc("screenMc11")) cover->gotoAndPlay(2);
}

// The cover's frame 30: it stops closed and the screen of the code shows beneath it. A code
// that leads nowhere (0, the title's) leaves the screen as it is.
void Recipe2::coverShow() {
    auto code = static_cast<std::size_t>(screenval);
    // The lower bound keeps the null entry 0 away from `gotoAndStop`; the upper one makes 4,
    // "finalPage", the last code that leads anywhere.
    if (screenval < 1 || code >= kCoverLeadsTo.size()) return;
    main()->gotoAndStop(kCoverLeadsTo[code]);
}

void Recipe2::openCover() {
    // Starts just past frame 30, so opening does not run `coverShow` again.
    if (auto cover = mc("screenMc11")) cover->gotoAndPlay(31);
}

void Recipe2::playMask() {
    if (auto m = mc("maskAnim")) m->gotoAndPlay(2);
}

void Recipe2::slide(const ClipPtr& c, double x, double seconds) {
    if (c) tweenTo(c, {{TweenProp::X, x}}, seconds, Easing::QuadOut);
}

void Recipe2::show(const std::string& path, int frame) {
    if (auto c = mc(path)) c->gotoAndStop(frame);
}

bool Recipe2::hotSpotOver(const ClipPtr& target) {
    auto hot = m_kit.cursor().hitMc();
    return hot && target && hot->hitTestObject(*target);
}

int Recipe2::toolFrame() {
    auto d = m_kit.cursor().dragMc();
    // No drag clip counts as frame 1, the empty hand, so `handsFree` is then true.
    return d ? d->currentFrame() : 1;
}

void Recipe2::enterStep(int step) {
    host().analytics("Recipe 2 - " + std::to_string(step) + "/9");
    main()->stop();
    show("starMc", 1);
    show("modelmc", 3);
    show("textmc", 2);
    kit().placeCorners();
}

void Recipe2::stepDone() {
    show("textmc", 1);
    show("modelmc", 2);
}

void Recipe2::onPress(PointerHandler fn) { stageOn(PointerEventType::Down, "stepDown", std::move(fn)); }
void Recipe2::onRelease(PointerHandler fn) { stageOn(PointerEventType::Up, "stepUp", std::move(fn)); }
void Recipe2::onMove(PointerHandler fn) { stageOn(PointerEventType::Move, "stepMove", std::move(fn)); }

// The handlers come off before the jump because the next step registers its own under the same
// keys, and a later removal could take those instead.
void Recipe2::leadOn(const std::string& label) {
    stageOff(PointerEventType::Down, "stepDown");
    stageOff(PointerEventType::Up, "stepUp");
    stageOff(PointerEventType::Move, "stepMove");
    main()->gotoAndStop(label);
}

// The praise clip's frame 1: its words zoom in, one of four chosen at random.
void Recipe2::praiseWords(Clip& praise) {
    praise.stop();
    auto words = praise.child("wordsmc");
    if (!words) return;
    zoomIn(words, 0.4, Easing::ElasticOut);
    // A draw of 0.6 gives 2.4, cut to 2, so frame 3 shows.
    randomwords = static_cast<int>(random() * 4) + 1;
    words->gotoAndStop(static_cast<int>(randomwords));
    play("pointsound");
}

// The words are the sparkle's sibling, so they are reached through its parent.
void Recipe2::praiseFadeWords(Clip& sparkle) {
    Clip* praise = sparkle.parent();
    if (!praise) return;
    if (auto words = praise->child("wordsmc"))
        transition(words, {TransitionType::Fade, TransitionDirection::Out, 0.4, Easing::QuintOut});
}

} // namespace dulcora
