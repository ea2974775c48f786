// Recipe 2's bowl steps 3, 4, 6 and 7 (labels "page3", "page4", "page6", "page7"). The
// ingredients go into a mixing bowl one at a time, in a fixed order: the bowl plays one
// segment per ingredient and calls back when it ends, which readies the next ingredient.
// The kit's bowl step runs the four tables below (a drop follows the ingredient in hand; a
// take waits for an empty hand). Kept here, as no other recipe has them: the steps' endings
// (the ingredients sliding away, step 3's bowl staying) and step 4's filled bowl poured into
// the cake pan.
#include <vector>

#include "recipe_kit/BowlStep.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

// Short names for the kit's markers, which stand in the tables where a frame number could: kNext
// and kPrev undo each other, so a missed drop brings a clip back to the frame it was taken on.
constexpr int kNext = BowlStep::kNext;
constexpr int kPrev = BowlStep::kPrev;
constexpr int kPlayOn = BowlStep::kPlayOn;
constexpr int kKeep = BowlStep::kKeep;
// One above step 4's last ingredient tool (9 to 12), so the pouring row and the ingredient rows
// never answer to the same tool.
constexpr int kBowlInHand = 13; // step 4: the filled bowl, to pour

// Only IngredientsEnd is tested, in finish(), where it leads to the pouring. The other two both go
// straight to the next label; what slides away is set by the leave lists, not by this value.
enum class After { Step3End, BowlEnd, IngredientsEnd };

// One ingredient's row: its tool, then its bowl and own frames when taken, when dropped on
// the bowl and when dropped anywhere else; an opening press where it has one.
BowlStep::Ingredient ingredient(const char* name, int tool, int heldBowl, int heldIngr, int dropBowl, int usedIngr,
                                int missBowl, int missIngr, int openOn = 0, int openShow = 0, int openMs = 0,
                                int openReady = 0, bool openDisables = true) {
    BowlStep::Ingredient i;
    i.name = name;
    i.tool = tool;
    i.heldVessel = heldBowl;
    i.heldIngredient = heldIngr;
    i.dropVessel = dropBowl;
    i.usedIngredient = usedIngr;
    i.missVessel = missBowl;
    i.missIngredient = missIngr;
    // The four opening values stay 0 for an ingredient that has no opening press.
    i.openOn = openOn;
    i.openShow = openShow;
    i.openMs = openMs;
    i.openReady = openReady;
    i.openDisables = openDisables;
    return i;
}

// A segment's end: the praise (`starMc` frame 6) unless it is the staging's end, the frames
// shown, the ingredient enabled next; the last one ends the step.
struct Callback {
    const char* op;
    bool praise;
    // Frames may also be markers such as kNext, since the kit's bowl step receives these pairs,
    // not this screen.
    std::vector<std::pair<std::string, int>> shows;
    // Null on a step's last callback, where no ingredient is left to ready.
    const char* enables;
    bool ends = false;
};

struct BowlStepTable {
    // Also selects the pouring: the constructor and enter() compare it with 4.
    int step;
    const char* label;
    const char* next;
    const char* bowl;
    int staging; // frame of anicallMc
    After after;
    std::vector<std::pair<const char*, int>> entry;
    std::vector<BowlStep::Ingredient> ingredients;
    std::vector<Callback> callbacks;
    // Clips that slide to x -300 and to x 1400 at the end; a bowl named in neither list stays
    // where it is.
    std::vector<const char*> leaveLeft, leaveRight;
};

// Rows and callbacks must agree on frames: the frame a callback shows for an ingredient is the one
// a miss returns it to, or, with an opening press, the one that press waits for. In step 3,
// cookFunz_4 shows set02 on 4 and its miss frame is 4; cookFunz_2 shows set01 on 4, its openOn,
// while its miss frame 5 equals openReady.
std::vector<BowlStepTable> tables() {
    std::vector<BowlStepTable> t;
    t.push_back(
        {3,
         "page3",
         "page4",
         "fullbowlMc",
         3,
         After::Step3End,
         {{"fullbowlMc", 4}, {"set01", 6}, {"set02", 5}, {"set03", 4}},
         {ingredient("set01", 6, 2, 6, 5, 6, 1, 5, 4, 2, 500, 5, true),
          ingredient("set02", 7, kNext, 5, 50, 5, kPrev, 4), ingredient("set03", 8, kNext, 4, 112, 5, kPrev, 3)},
         {{"cookFunz_2", false, {{"set01", 4}}, "set01"},
          {"cookFunz_4", true, {{"set01", 2}, {"set02", 4}}, "set02"},
          {"cookFunz_5", true, {{"set02", 3}, {"set03", 3}}, "set03"},
          {"cookFunz_6", true, {{"set03", 1}}, nullptr, true}},
         {"set01", "set02"},
         {"set03"}});
    // set011 has one ingredient row but is enabled by two callbacks, cookFunx_2 and cookFunx_3, so
    // it is used twice. The praise starts with cookFunx_4, after its second use.
    t.push_back({4,
                 "page4",
                 "page5",
                 "fullbowlMc1",
                 4,
                 After::IngredientsEnd,
                 {{"fullbowlMc1", 1}, {"set011", 11}, {"set012", 5}, {"set013", 7}, {"set014", 4}},
                 {ingredient("set011", 9, kNext, kNext, kPlayOn, kKeep, kPrev, kPrev),
                  ingredient("set012", 10, kNext, kNext, kPlayOn, kKeep, kPrev, kPrev),
                  ingredient("set013", 11, kNext, kNext, kPlayOn, kKeep, kPrev, kPrev, 5, 2, 1000, 6, false),
                  ingredient("set014", 12, kNext, kNext, kPlayOn, kKeep, kPrev, kPrev)},
                 {{"cookFunx_2", false, {{"set011", 3}}, "set011"},
                  {"cookFunx_3", false, {{"set011", kNext}}, "set011"},
                  {"cookFunx_4", true, {{"set012", 4}}, "set012"},
                  {"cookFunx_5", true, {{"set012", 3}, {"set013", 5}}, "set013"},
                  {"cookFunx_7", true, {{"set013", 8}, {"set014", 3}}, "set014"},
                  {"cookFunx_8", true, {{"set014", 1}}, nullptr, true}},
                 {"set011", "set012"},
                 {"set013", "set014"}});
    // sset01 is the only one here with an opening press: shown on 3, pressed to 4, and ready on 6
    // after 800 ms. The bowl is in the right-hand leave list, so it goes with sset03.
    t.push_back(
        {6,
         "page6",
         "page7",
         "sfullbowlMc",
         6,
         After::BowlEnd,
         {{"sfullbowlMc", 4}, {"sset01", 7}, {"sset02", 4}, {"sset03", 4}},
         {ingredient("sset01", 18, 3, 7, 5, 7, 1, 6, 3, 4, 800, 6, true),
          ingredient("sset02", 19, kNext, 4, 67, 4, kPrev, 3), ingredient("sset03", 20, kNext, 4, 123, 4, kPrev, 3)},
         {{"cookFunzz_2", false, {{"sset01", 3}}, "sset01"},
          {"cookFunzz_4", true, {{"sset01", 8}, {"sset02", 3}}, "sset02"},
          {"cookFunzz_5", true, {{"sset02", 1}, {"sset03", 3}}, "sset03"},
          {"cookFunzz_6", true, {{"sset03", 1}}, nullptr, true}},
         {"sset01", "sset02"},
         {"sfullbowlMc", "sset03"}});
    t.push_back({7,
                 "page7",
                 "page8",
                 "zfullbowlMc",
                 7,
                 After::BowlEnd,
                 {{"zfullbowlMc", 4}, {"zset01", 5}, {"zset02", 4}, {"zset03", 4}},
                 {ingredient("zset01", 21, 3, 5, 5, 5, 1, 4), ingredient("zset02", 22, kNext, 4, 74, 4, kPrev, 3),
                  ingredient("zset03", 23, kNext, 4, 129, 4, kPrev, 3)},
                 {{"cookFunzx_2", false, {{"zset01", 4}}, "zset01"},
                  {"cookFunzx_4", true, {{"zset01", 3}, {"zset02", 3}}, "zset02"},
                  {"cookFunzx_5", true, {{"zset02", 1}, {"zset03", 3}}, "zset03"},
                  {"cookFunzx_6", true, {{"zset03", 1}}, nullptr, true}},
                 {"zset01", "zset02"},
                 {"zfullbowlMc", "zset03"}});
    return t;
}

class BowlStepScreen : public PartOf<Recipe2> {
public:
    // The table passed in is a temporary of the BowlSteps constructor, so m_t has to be a copy.
    // Members are built in declaration order: m_later, runnerTable() and m_bowl all read m_t,
    // which must therefore stay declared first, and m_bowl last.
    BowlStepScreen(Recipe2& m, const BowlStepTable& table)
        : PartOf(m), m_t(table), m_later(m, m_t.label),
          m_bowl(m, m.cursor(), m_later, m_t.label, runnerTable(), runnerRules()) {
        m_bowl.addRows(m_press, m_drops);
        if (m_t.step == 4) {
            m_m.addOp("cookFunx_13", [this](Clip&) { poured(); });
            m_press.add(m_t.bowl, [this](Clip& bowl) {
                // takeBowl() steps the bowl one frame on and missPour() only one back, so a second
                // press with the bowl already in hand would leave it a frame off.
                if (m_m.handsFree()) takeBowl(bowl);
            });
            m_drops.add({kBowlInHand,
                         kBowlInHand,
                         {"panMc01"},
                         [this](const ClipPtr& pan) { pour(pan); },
                         [this] { missPour(); }});
        }
    }
    void attach(Clip& main) override {
        main.addFrameScript(m_t.label, [this] { enter(); });
    }

private:
    // Turns the table's callbacks into the kit's form. The praise goes in front of the row's own
    // frames: cookFunz_4 becomes starMc 6, set01 2, set02 4, then enables set02. Only a row marked
    // as ending gets a follow-up, which is how finish() is reached.
    [[nodiscard]] BowlStep::Table runnerTable() {
        BowlStep::Table t{m_t.bowl, m_t.ingredients, {}};
        for (const auto& cb : m_t.callbacks) {
            std::vector<std::pair<std::string, int>> shows;
            if (cb.praise) shows.emplace_back("starMc", 6);
            shows.insert(shows.end(), cb.shows.begin(), cb.shows.end());
            std::function<void()> then;
            if (cb.ends) then = [this] { finish(); };
            t.callbacks.push_back({cb.op, std::move(shows), cb.enables ? cb.enables : "", std::move(then)});
        }
        return t;
    }
    [[nodiscard]] BowlStep::Rules runnerRules() {
        BowlStep::Rules r;
        r.dropBy = BowlStep::DropBy::Ingredient;
        r.takeNeedsEmptyHand = true;
        r.ready = [this](const ClipPtr& c) { m_m.enable(c); };
        r.retire = [this](const ClipPtr& c) { m_m.disable(c); };
        return r;
    }

    void enter() {
        m_later.enter();
        m_m.enterStep(m_t.step);
        for (const auto& [clip, frame] : m_t.entry) m_m.show(clip, frame);
        if (m_t.step == 4) {
            // bowlToPan() and poured() move these two clips, so their starting places are set
            // again on each entry.
            if (auto bowl = mc(m_t.bowl)) bowl->setX(400);
            if (auto pan = mc("panMc01")) pan->setX(-400);
        }
        m_later.after(100, [this] { m_m.show("anicallMc", m_t.staging); });
        m_m.onPress([this](const PointerEvent& e) { m_press.press(e); });
        m_m.onRelease([this](const PointerEvent&) { m_drops.release(); });
    }

    // Each wait outlasts the 0.5 s slide before it. The next label, or step 4's bowlToPan(), comes
    // 3000 + 700 = 3700 ms after the step is done.
    void finish() {
        m_m.stepDone();
        m_later.after(3000, [this] {
            double seconds = 0.5;
            for (const char* name : m_t.leaveLeft) m_m.slide(mc(name), -300, seconds);
            for (const char* name : m_t.leaveRight) m_m.slide(mc(name), 1400, seconds);
            m_m.play("appear1sound");
            m_later.after(700, [this] {
                if (m_t.after == After::IngredientsEnd) bowlToPan();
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
            // The bowl is enabled only now, 1600 ms after it began to move aside, when the pan is
            // already in place to receive it.
            m_later.after(800, [this] {
                if (auto bowl = mc(m_t.bowl)) {
                    bowl->nextFrame();
                    m_m.enable(bowl);
                }
            });
        });
    }

    void takeBowl(Clip& bowl) {
        m_m.play("rollsound1");
        bowl.nextFrame();
        m_m.show("panMc01", 3);
        m_m.cursor().pickUp(kBowlInHand);
    }

    // No timer follows: the step goes on only when the op cookFunx_13 calls poured(). The bowl is
    // disabled so that it is not taken again meanwhile.
    void pour(const ClipPtr& pan) {
        m_m.play("rollsound1");
        pan->play();
        m_m.cursor().drop();
        m_m.disable(mc(m_t.bowl));
    }

    // Undoes takeBowl(): the bowl returns to its ready frame and stays enabled, so the pour can be
    // tried again.
    void missPour() {
        if (auto bowl = mc(m_t.bowl)) bowl->prevFrame();
        m_m.show("panMc01", 1);
        m_m.cursor().drop();
    }

    void poured() {
        // Back to the x of -400 from which enter() starts the pan.
        m_m.slide(mc("panMc01"), -400, 0.5);
        m_m.play("appear1sound");
        m_later.after(800, [this] { m_m.leadOn(m_t.next); });
    }

    const BowlStepTable m_t;
    ScreenTimeouts m_later;
    PressRows m_press{m_m};
    DropRows m_drops{m_m, m_m.cursor()};
    BowlStep m_bowl;
};

// The four steps share one screen part each, made from their tables.
class BowlSteps : public ScreenPart {
public:
    explicit BowlSteps(Recipe2& m) {
        for (const auto& t : tables()) m_steps.push_back(std::make_unique<BowlStepScreen>(m, t));
    }
    void attach(Clip& main) override {
        // All four register at once, each on its own label, so entering a label starts just that
        // step.
        for (auto& s : m_steps) s->attach(main);
    }

private:
    // Held by pointer because the callbacks capture each screen's address, which must not change
    // when the vector grows.
    std::vector<std::unique_ptr<BowlStepScreen>> m_steps;
};

} // namespace

std::unique_ptr<ScreenPart> makeBowlSteps(Recipe2& m) { return std::make_unique<BowlSteps>(m); }

} // namespace dulcora
