#include "recipes/recipe1/TitleSelect.hpp"

#include "recipes/recipe1/Recipe1.hpp"

namespace dulcora {

namespace {

constexpr const char* kTitle = "startpage";
constexpr const char* kSelect = "Levelselect";
constexpr int kLevels = 3;
// Frames of a level button: 1-3 the levels' pictures, 4 and 5 the locked pictures of 2 and 3.
constexpr int kLockedFrame[kLevels + 1] = {0, 0, 4, 5};

std::string levelName(int level) { return "lev" + std::to_string(level); }

} // namespace

int levelButtonNumber(const std::string& name) {
    if (name.size() != 4 || name.compare(0, 3, "lev") != 0) return 0;
    int n = name[3] - '0';
    return n >= 1 && n <= kLevels ? n : 0;
}

TitleSelect::TitleSelect(Recipe1& module) : PartOf(module) {
    m_m.addOp("raiseShared", [this](Clip&) { raiseShared(); });
    m_m.addOp("stFun", [this](Clip&) { stFun(); });
    m_m.addOp("stFun1", [this](Clip&) { stFun1(); });
    m_m.addOp("stFun2", [this](Clip&) { stFun2(); });
    m_m.addOp("introFun1", [this](Clip&) { introFun1(); });
    m_m.addOp("introFun2", [this](Clip&) { introFun2(); });
    m_m.addOp("introFun3", [this](Clip&) { introFun3(); });
    m_m.addOp("introFun4", [this](Clip&) { introFun4(); });
    m_m.addOp("introFun5", [this](Clip&) { introFun5(); });
    for (int i = 1; i <= kLevels; ++i) m_m.addOp("levFun" + std::to_string(i), [this, i](Clip&) { levelIn(i); });
    m_m.addOp("levFun4", [this](Clip&) { menuIn(); });
}

void TitleSelect::attach(Clip& main) {
    enterOn(main, kTitle, [this] { enterTitle(); });
    enterOn(main, kSelect, [this] { enterSelect(); });
}

// Each screen's layers lie above the main clip's own, so the shared clips go back on top
// every time the main clip changes screens. careful: bringToFront reorders the list we read.
void TitleSelect::raiseShared() {
    const auto& main = m_m.main();
    if (!main) return;
    for (const char* name : kRecipe1SharedClips)
        if (auto c = main->child(name)) main->bringToFront(c);
}

// --- title ------------------------------------------------------------------------------

void TitleSelect::enterTitle() {
    m_m.mainfla = &m_m.host();
    m_m.addnr = 0;
    m_m.host().showBanner(1);
    m_m.host().setbtns(true, 34, -100, 767, -100);
    uncover(0.5, 30);
    m_m.checkNum1 = m_m.checkNum2 = m_m.checkNum3 = m_m.starthit1 = 0;
    m_m.levelNum1 = 1;
    m_m.levelNum2 = m_m.levelNum3 = 0;
    parkTitleClips();
    m_m.setTimeout(600, [this] { stFun(); });
    // A dull, mostly grey look for whatever is not to be pressed yet.
    m_m.mColourMatrix = ColorMatrix::adjust(0, -60, -80, -60);
    auto& cursor = m_m.kit().cursor();
    if (auto play = mc("playBtn")) {
        cursor.enable(play);
        play->on(
            PointerEventType::Click, "clickFun", [this](const PointerEvent&) { clickFun(); }, m_m.owner());
    }
    if (auto menu = mc("newmenu")) {
        cursor.enable(menu);
        m_m.openExitOn(menu);
    }
    m_m.kit().bank().start(cursor);
}

// The title art waits off the stage until the sequencer brings it in.
void TitleSelect::parkTitleClips() {
    if (auto c = mc("title")) c->setX(1200);
    if (auto c = mc("mod2")) c->setX(-200);
    if (auto c = mc("cakeMc1")) c->setY(-400);
    if (auto c = mc("playBtn")) c->setVisible(false);
    if (auto c = mc("newmenu")) c->setVisible(false);
    m_m.kit().placeCorners();
    if (auto c = mc("playBtn")) c->gotoAndStop(1);
}

void TitleSelect::stFun() {
    if (auto seq = mc("str_Mc1")) seq->play();
}

void TitleSelect::introFun1() {
    if (auto cake = mc("cakeMc1")) m_m.tweenTo(cake, {{TweenProp::Y, 390}}, 0.5, Easing::QuintOut);
}

void TitleSelect::introFun2() {
    if (auto t = mc("title")) m_m.tweenTo(t, {{TweenProp::X, 597}}, 1, Easing::QuintOut);
    if (auto chef = mc("mod2")) m_m.tweenTo(chef, {{TweenProp::X, 180}}, 1, Easing::QuintOut);
    if (auto stars = mc("sst_Mc")) stars->play();
}

void TitleSelect::introFun3() {
    auto menu = mc("newmenu");
    if (!menu) return;
    m_m.zoomIn(menu, 1, Easing::QuintOut);
    menu->setVisible(true);
}

void TitleSelect::introFun4() {
    auto play = mc("playBtn");
    if (!play) return;
    m_m.zoomIn(play, 0.5, Easing::QuintOut);
    play->setVisible(true);
}

// The sequencer has stopped itself; the play button starts its attention loop.
void TitleSelect::introFun5() {
    if (auto play = mc("playBtn")) play->play();
}

void TitleSelect::clickFun() {
    m_m.play("rollsound");
    m_m.main()->gotoAndStop(kSelect);
}

// --- level select -----------------------------------------------------------------------

bool TitleSelect::unlocked(int level) const {
    double flag = level == 1 ? m_m.levelNum1 : level == 2 ? m_m.levelNum2 : m_m.levelNum3;
    return flag == 1;
}

void TitleSelect::enterSelect() {
    m_m.host().analytics("Recipe 1 - Choose");
    m_m.addnr += 1;
    if (m_m.addnr == 2 || m_m.addnr == 3) {
        m_m.host().setShowInter(true);
        m_m.host().goAds();
    }
    uncover();
    if (auto menu = mc("newmenu")) menu->setVisible(false);
    prepareLevelButtons();
    m_m.stageOn(PointerEventType::Click, "selectclick", [this](const PointerEvent& e) { selectclick(e); });
    m_m.setTimeout(800, [this] { stFun1(); });
}

// Every button starts hidden, grey and deaf to the pointer; the flags then decide its
// picture, its colour and its completion mark.
void TitleSelect::prepareLevelButtons() {
    auto& cursor = m_m.kit().cursor();
    for (int i = 1; i <= kLevels; ++i) {
        auto lev = mc(levelName(i));
        if (!lev) continue;
        cursor.enable(lev);
        lev->setMouseEnabled(false);
        lev->gotoAndStop(i);
        lev->setVisible(false);
        lev->setFilter(m_m.mColourMatrix);
        if (auto mark = lev->child("comp_Mc")) mark->setVisible(false);
    }
    for (int i = 2; i <= kLevels; ++i)
        if (auto lev = mc(levelName(i)); lev && !unlocked(i)) lev->gotoAndStop(kLockedFrame[i]);
    for (int i = 1; i <= kLevels; ++i)
        if (auto lev = mc(levelName(i)); lev && unlocked(i)) lev->setFilter(std::nullopt);
    // A level is done once the next one is open; level 3 leads on to the finished cake.
    for (int i = 1; i < kLevels; ++i)
        if (auto mark = mc(levelName(i) + ".comp_Mc"); mark && unlocked(i + 1)) mark->setVisible(true);
}

void TitleSelect::stFun1() {
    if (auto seq = mc("str_Mc")) seq->gotoAndPlay(2);
}

void TitleSelect::levelIn(int level) {
    auto lev = mc(levelName(level));
    if (!lev) return;
    m_m.zoomIn(lev, 1, Easing::ElasticOut);
    lev->setVisible(true);
}

void TitleSelect::menuIn() {
    auto menu = mc("newmenu");
    if (!menu) return;
    m_m.zoomIn(menu, 0.5, Easing::ElasticOut);
    menu->setVisible(true);
}

void TitleSelect::stFun2() {
    for (int i = 1; i <= kLevels; ++i)
        if (auto lev = mc(levelName(i)); lev && unlocked(i)) lev->setMouseEnabled(true);
}

void TitleSelect::selectclick(const PointerEvent& e) {
    if (!e.target || e.target->parent() != m_m.main().get()) return;
    int level = levelButtonNumber(e.target->name());
    if (level == 0) return;
    m_m.play("rollsound");
    m_m.stageOff(PointerEventType::Click, "selectclick");
    m_m.play("bg1soundChannel");
    m_m.main()->gotoAndStop("Level" + std::to_string(level));
}

} // namespace dulcora
