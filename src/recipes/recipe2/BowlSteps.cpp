// Recipe 2's bowl steps 3, 4, 6 and 7 (labels "page3", "page4", "page6", "page7"). The
// ingredients go into a mixing bowl one at a time, in a fixed order: the bowl plays one
// segment per ingredient and calls back when it ends, which readies the next ingredient.
// The four steps differ only in their tables below; step 4 ends by pouring into the pan.
#include <vector>

#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

// Frame numbers in the tables, or one of these moves.
constexpr int kNext = -1;   // one frame on
constexpr int kPrev = -2;   // one frame back
constexpr int kPlayOn = -3; // play on from the frame shown
constexpr int kKeep = -4;   // leave as it is

struct Ingredient {
    const char* name;
    int tool;
    int heldBowl, heldIngr; // while it is in the hand
    int dropBowl, usedIngr; // dropped on the bowl
    int missBowl, missIngr; // dropped anywhere else
    // An opening press: on frame `openOn` it shows `openShow`, and `openMs` later `openReady`.
    int openOn = 0, openShow = 0, openMs = 0, openReady = 0;
    bool openDisables = true;
};

enum class After { Nothing, Step3End, BowlEnd, IngredientsEnd };

struct Callback {
    const char* op;
    bool praise; // starMc shows frame 6
    std::vector<std::pair<const char*, int>> shows;
    const char* enables; // the ingredient enabled next, or null
    After after = After::Nothing;
};

struct BowlStep {
    int step;
    const char* label;
    const char* next;
    const char* bowl;
    int staging; // frame of anicallMc
    std::vector<std::pair<const char*, int>> entry;
    std::vector<Ingredient> ingredients;
    std::vector<Callback> callbacks;
    std::vector<const char*> leaveLeft, leaveRight;
};

std::vector<BowlStep> tables() {
    std::vector<BowlStep> t;
    t.push_back({3,
                 "page3",
                 "page4",
                 "fullbowlMc",
                 3,
                 {{"fullbowlMc", 4}, {"set01", 6}, {"set02", 5}, {"set03", 4}},
                 {{"set01", 6, 2, 6, 5, 6, 1, 5, 4, 2, 500, 5, true},
                  {"set02", 7, kNext, 5, 50, 5, kPrev, 4},
                  {"set03", 8, kNext, 4, 112, 5, kPrev, 3}},
                 {{"cookFunz_2", false, {{"set01", 4}}, "set01"},
                  {"cookFunz_4", true, {{"set01", 2}, {"set02", 4}}, "set02"},
                  {"cookFunz_5", true, {{"set02", 3}, {"set03", 3}}, "set03"},
                  {"cookFunz_6", true, {{"set03", 1}}, nullptr, After::Step3End}},
                 {"set01", "set02"},
                 {"set03"}});
    t.push_back({4,
                 "page4",
                 "page5",
                 "fullbowlMc1",
                 4,
                 {{"fullbowlMc1", 1}, {"set011", 11}, {"set012", 5}, {"set013", 7}, {"set014", 4}},
                 {{"set011", 9, kNext, kNext, kPlayOn, kKeep, kPrev, kPrev},
                  {"set012", 10, kNext, kNext, kPlayOn, kKeep, kPrev, kPrev},
                  {"set013", 11, kNext, kNext, kPlayOn, kKeep, kPrev, kPrev, 5, 2, 1000, 6, false},
                  {"set014", 12, kNext, kNext, kPlayOn, kKeep, kPrev, kPrev}},
                 {{"cookFunx_2", false, {{"set011", 3}}, "set011"},
                  {"cookFunx_3", false, {{"set011", kNext}}, "set011"},
                  {"cookFunx_4", true, {{"set012", 4}}, "set012"},
                  {"cookFunx_5", true, {{"set012", 3}, {"set013", 5}}, "set013"},
                  {"cookFunx_7", true, {{"set013", 8}, {"set014", 3}}, "set014"},
                  {"cookFunx_8", true, {{"set014", 1}}, nullptr, After::IngredientsEnd}},
                 {"set011", "set012"},
                 {"set013", "set014"}});
    t.push_back({6,
                 "page6",
                 "page7",
                 "sfullbowlMc",
                 6,
                 {{"sfullbowlMc", 4}, {"sset01", 7}, {"sset02", 4}, {"sset03", 4}},
                 {{"sset01", 18, 3, 7, 5, 7, 1, 6, 3, 4, 800, 6, true},
                  {"sset02", 19, kNext, 4, 67, 4, kPrev, 3},
                  {"sset03", 20, kNext, 4, 123, 4, kPrev, 3}},
                 {{"cookFunzz_2", false, {{"sset01", 3}}, "sset01"},
                  {"cookFunzz_4", true, {{"sset01", 8}, {"sset02", 3}}, "sset02"},
                  {"cookFunzz_5", true, {{"sset02", 1}, {"sset03", 3}}, "sset03"},
                  {"cookFunzz_6", true, {{"sset03", 1}}, nullptr, After::BowlEnd}},
                 {"sset01", "sset02"},
                 {"sfullbowlMc", "sset03"}});
    t.push_back({7,
                 "page7",
                 "page8",
                 "zfullbowlMc",
                 7,
                 {{"zfullbowlMc", 4}, {"zset01", 5}, {"zset02", 4}, {"zset03", 4}},
                 {{"zset01", 21, 3, 5, 5, 5, 1, 4},
                  {"zset02", 22, kNext, 4, 74, 4, kPrev, 3},
                  {"zset03", 23, kNext, 4, 129, 4, kPrev, 3}},
                 {{"cookFunzx_2", false, {{"zset01", 4}}, "zset01"},
                  {"cookFunzx_4", true, {{"zset01", 3}, {"zset02", 3}}, "zset02"},
                  {"cookFunzx_5", true, {{"zset02", 1}, {"zset03", 3}}, "zset03"},
                  {"cookFunzx_6", true, {{"zset03", 1}}, nullptr, After::BowlEnd}},
                 {"zset01", "zset02"},
                 {"zfullbowlMc", "zset03"}});
    return t;
}

void move(const ClipPtr& c, int how) {
    if (!c || how == kKeep) return;
    if (how == kNext) c->nextFrame();
    else if (how == kPrev) c->prevFrame();
    else c->gotoAndStop(how);
}

class BowlStepScreen : public PartOf<Recipe2> {
public:
    BowlStepScreen(Recipe2& m, BowlStep table) : PartOf(m), m_t(std::move(table)), m_later(m, m_t.label) {
        for (const auto& cb : m_t.callbacks) m_m.addOp(cb.op, [this, &cb](Clip&) { callback(cb); });
        if (m_t.step == 4) m_m.addOp("cookFunx_13", [this](Clip&) { poured(); });
    }
    void attach(Clip& main) override {
        main.addFrameScript(m_t.label, [this] { enter(); });
    }

private:
    void enter() {
        m_later.enter();
        m_m.enterStep(m_t.step);
        for (const auto& [clip, frame] : m_t.entry) m_m.show(clip, frame);
        if (m_t.step == 4) {
            if (auto bowl = mc(m_t.bowl)) bowl->setX(400);
            if (auto pan = mc("panMc01")) pan->setX(-400);
        }
        m_later.after(100, [this] { m_m.show("anicallMc", m_t.staging); });
        m_m.onPress([this](const PointerEvent& e) { press(e); });
        m_m.onRelease([this](const PointerEvent&) { release(); });
    }

    void press(const PointerEvent& e) {
        const ClipPtr& t = e.target;
        if (!t || !Recipe2::on(t) || !m_m.handsFree()) return;
        if (m_t.step == 4 && t->name() == m_t.bowl) return takeBowl(t);
        for (const auto& ing : m_t.ingredients) {
            if (t->name() != ing.name) continue;
            m_m.play("rollsound1");
            if (ing.openOn && t->currentFrame() == ing.openOn) return open(t, ing);
            // Waiting to open without being disabled: the press only clicks.
            if (ing.openOn && t->currentFrame() == ing.openShow) return;
            auto bowl = mc(m_t.bowl);
            // The segment's callback readies the next ingredient on the segment's last frame;
            // taken in that very frame, the bowl first reaches its waiting frame, or the take
            // and the drop would land one frame early and the bowl would stop for good.
            if (bowl && bowl->playing()) bowl->gotoAndStop(bowl->currentFrame() + 1);
            move(bowl, ing.heldBowl);
            move(t, ing.heldIngr);
            m_m.cursor().pickUp(ing.tool);
            return;
        }
    }

    void open(const ClipPtr& t, const Ingredient& ing) {
        t->gotoAndStop(ing.openShow);
        if (ing.openDisables) m_m.disable(t);
        std::string name = ing.name;
        int ready = ing.openReady;
        m_later.after(ing.openMs, [this, name, ready] {
            m_m.show(name, ready);
            m_m.enable(mc(name));
        });
    }

    void release() {
        const int tool = m_m.toolFrame();
        if (m_t.step == 4 && tool == 13) return pour();
        for (const auto& ing : m_t.ingredients) {
            if (tool != ing.tool) continue;
            auto bowl = mc(m_t.bowl);
            auto item = mc(ing.name);
            if (m_m.hotSpotOver(bowl)) {
                m_m.play("rollsound1");
                if (bowl) {
                    if (ing.dropBowl == kPlayOn) bowl->play();
                    else bowl->gotoAndPlay(ing.dropBowl);
                }
                move(item, ing.usedIngr);
                m_m.cursor().drop();
                m_m.disable(item);
            } else {
                move(bowl, ing.missBowl);
                move(item, ing.missIngr);
                m_m.cursor().drop();
            }
            return;
        }
    }

    void callback(const Callback& cb) {
        if (cb.praise) m_m.show("starMc", 6);
        for (const auto& [clip, frame] : cb.shows) move(mc(clip), frame);
        if (cb.enables) m_m.enable(mc(cb.enables));
        if (cb.after != After::Nothing) finish(cb.after);
    }

    void finish(After after) {
        m_m.stepDone();
        m_later.after(3000, [this, after] {
            double seconds = 0.5;
            for (const char* name : m_t.leaveLeft) m_m.slide(mc(name), -300, seconds);
            for (const char* name : m_t.leaveRight) m_m.slide(mc(name), 1400, seconds);
            m_m.play("appear1sound");
            m_later.after(700, [this, after] {
                if (after == After::IngredientsEnd) bowlToPan();
                else m_m.leadOn(m_t.next);
            });
        });
    }

    // Step 4: the filled bowl moves aside, the pan comes, and the bowl can be taken.
    void bowlToPan() {
        m_m.slide(mc(m_t.bowl), 600, 0.5);
        m_m.play("appear1sound");
        m_later.after(800, [this] {
            if (auto pan = mc("panMc01")) {
                pan->setX(120);
                pan->gotoAndStop(2);
            }
            m_later.after(800, [this] {
                if (auto bowl = mc(m_t.bowl)) {
                    bowl->nextFrame();
                    m_m.enable(bowl);
                }
            });
        });
    }

    void takeBowl(const ClipPtr& bowl) {
        m_m.play("rollsound1");
        bowl->nextFrame();
        m_m.show("panMc01", 3);
        m_m.cursor().pickUp(13);
    }

    void pour() {
        auto bowl = mc(m_t.bowl);
        auto pan = mc("panMc01");
        if (m_m.hotSpotOver(pan)) {
            m_m.play("rollsound1");
            pan->play();
            m_m.cursor().drop();
            m_m.disable(bowl);
        } else {
            if (bowl) bowl->prevFrame();
            if (pan) pan->gotoAndStop(1);
            m_m.cursor().drop();
        }
    }

    void poured() {
        m_m.slide(mc("panMc01"), -400, 0.5);
        m_m.play("appear1sound");
        m_later.after(800, [this] { m_m.leadOn(m_t.next); });
    }

    const BowlStep m_t;
    ScreenTimeouts m_later;
};

// The four steps share one screen part each, made from their tables.
class BowlSteps : public ScreenPart {
public:
    explicit BowlSteps(Recipe2& m) {
        for (auto& t : tables()) m_steps.push_back(std::make_unique<BowlStepScreen>(m, std::move(t)));
    }
    void attach(Clip& main) override {
        for (auto& s : m_steps) s->attach(main);
    }

private:
    std::vector<std::unique_ptr<BowlStepScreen>> m_steps;
};

} // namespace

std::unique_ptr<ScreenPart> makeBowlSteps(Recipe2& m) { return std::make_unique<BowlSteps>(m); }

} // namespace dulcora
