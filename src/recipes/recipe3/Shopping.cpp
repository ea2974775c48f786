// Recipe 3's shopping, step 1/11 ("level1"). The cook's thought bubble shows the food wanted
// now; the player drags it from the sliding shelf into the trolley. The nine foods are bought
// in a fixed order; any other food, or a distractor dropped on the trolley, gives the wrong
// mark. Each right drop plays the trolley's star burst, whose end (`purchaseOne1`) moves to the
// next wish; after the ninth the completion panel comes in (`purchaseOne2`) and its next button
// returns to the hub with stage 1 done.
// Kept here, as no other recipe's shop has them: the sliding shelf, a fixed order of wishes
// with distractors, and the trolley's star burst leading on. The wishes are the kit's bubble.
#include <string>

#include "recipe_kit/Bubble.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe3/Recipe3.hpp"

namespace dulcora {

namespace {

constexpr int kFoods = 9;
constexpr int kWrongs = 15;
// Foods take tool frames 87 to 95 and distractors 96 to 110. The ranges meet without overlapping,
// so on release the tool frame alone tells what is held; a larger `kFoods` would run into the
// distractors.
constexpr int kFoodTool = 86;  // food i is tool frame 86 + i
constexpr int kWrongTool = 95; // distractor j is tool frame 95 + j

std::string food(int i) { return "foodMc_" + std::to_string(i); }
std::string wrong(int j) { return "wrongitem_" + std::to_string(j); }

class Shopping : public PartOf<Recipe3> {
public:
    explicit Shopping(Recipe3& m) : PartOf(m), m_later(m, kR3Shop) {
        m_m.guardedOp("purchaseOne1", kR3Shop, [this] { purchaseOne1(); });
    }

    void attach(Clip& main) override {
        enterOn(main, kR3Shop, [this] { enter(); });
    }

private:
    ClipPtr shelfItem(const std::string& name) const { return mc("purchaseBg." + name); }

    void enter() {
        m_later.enter();
        m_m.host().analytics("Recipe 3 - 1/11");
        m_m.purchaseCount = 0;
        m_m.Count1 = 1;
        m_m.play("bg2soundChannel");
        auto& cursor = m_m.kit().cursor();
        for (int i = 1; i <= kFoods; ++i) {
            cursor.enable(shelfItem(food(i)));
            if (auto item = mc("tralleyMc.item_" + std::to_string(i))) item->setVisible(false);
        }
        m_m.veil(false);
        if (auto panel = mc("pannelClip1")) {
            panel->setVisible(false);
            panel->gotoAndStop(2);
            cursor.enable(panel->child("nextBut2"));
        }
        for (int j = 1; j <= kWrongs; ++j) cursor.enable(shelfItem(wrong(j)));
        cursor.enable(mc("bgArrow"));
        cursor.enable(mc("menuBut"));
        m_wish.hide();
        m_m.flyIn(mc("modelMc3"), 4);
        m_m.flyIn(mc("tralleyMc"), 4);
        m_m.play("clap1sound");
        if (auto f = shelfItem(food(1))) f->gotoAndStop(3);
        m_wish.say(1);
        m_m.stageOn(PointerEventType::Down, "purchaesdownFunc", [this](const PointerEvent& e) { purchaesdownFunc(e); });
        m_m.stageOn(PointerEventType::Up, "purchaesupFunc", [this](const PointerEvent& e) { purchaesupFunc(e); });
    }

    // Frame 2 also blocks a second take, since the press handler takes foods only from frames 1
    // and 3 and distractors only from frame 1.
    void take(const ClipPtr& item, int tool) {
        m_m.play("rollsound1");
        m_m.pickTool(tool);
        item->gotoAndStop(2);
        m_m.hint(26);
    }

    void purchaesdownFunc(const PointerEvent& e) {
        const ClipPtr& t = e.target;
        if (!Recipe3::isButton(t)) return;
        for (int i = 1; i <= kFoods; ++i) {
            if (t != shelfItem(food(i))) continue;
            // A food that is not wanted can be picked up too, from frame 1; the release handler
            // judges it. Food 4 gives tool frame 90.
            if (t->currentFrame() == 1 || t->currentFrame() == 3) take(t, kFoodTool + i);
            return;
        }
        for (int j = 1; j <= kWrongs; ++j) {
            if (t != shelfItem(wrong(j))) continue;
            if (t->currentFrame() == 1) take(t, kWrongTool + j);
            return;
        }
        if (t == mc("bgArrow")) {
            m_m.play("rollsound1");
            // The arrow's own frame records where the shelf is: on frame 1 a press slides it to
            // -823 and sets frame 2, and the next press brings it back to 0.
            const bool toFarEnd = t->currentFrame() == 1;
            t->gotoAndStop(toFarEnd ? 2 : 1);
            if (auto shelf = mc("purchaseBg"))
                m_m.tweenTo(shelf, {{TweenProp::X, toFarEnd ? -823.0 : 0.0}}, 1, Easing::QuintOut);
        } else if (t == mc("pannelClip1.nextBut2")) {
            m_m.play("rollsound1");
            if (auto bg = mc("backgroundMc")) bg->gotoAndStop(1);
            m_m.veil(false);
            m_m.flyOut(mc("pannelClip1"), 2, 0.6);
            leave(1);
        } else if (t == mc("menuBut")) {
            m_m.play("rollsound1");
            m_m.dropTool();
            leave(0);
        }
    }

    // `done` goes into `selectNo1`, which the hub reads on entry: 1 shows the first icon as done
    // and opens the second, 0 shows the first as open. Both handlers come off before the cover
    // plays, so a press during it cannot leave twice.
    void leave(int done) {
        m_m.stageOff(PointerEventType::Down, "purchaesdownFunc");
        m_m.stageOff(PointerEventType::Up, "purchaesupFunc");
        m_m.selectNo1 = done;
        // The cover still shows this screen for a while: what it left waiting must not act.
        m_later.enter();
        m_m.playCover();
    }

    void backToShelf(const ClipPtr& item, int frame) {
        m_m.dropTool();
        m_m.hint(1);
        if (item) item->gotoAndStop(frame);
    }

    void wrongMark() {
        if (auto w = mc("wrongMc")) w->gotoAndPlay(2);
        m_m.play("wrongsound");
    }

    void purchaesupFunc(const PointerEvent&) {
        const int tool = m_m.toolFrame();
        auto trolley = mc("tralleyMc");
        if (tool > kFoodTool && tool <= kFoodTool + kFoods) {
            const int i = tool - kFoodTool;
            auto item = shelfItem(food(i));
            const bool wanted = m_wish.saying() == i;
            if (wanted && m_m.toolOver(trolley)) {
                m_m.play("rollsound1");
                m_m.dropTool();
                m_m.hint(1);
                m_m.play("points_sound");
                if (item) item->setMouseEnabled(false);
                m_wish.leave();
                if (auto star = mc("tralleyMc.starEff")) star->gotoAndPlay(2);
                if (auto bought = mc("tralleyMc.item_" + std::to_string(i))) bought->setVisible(true);
            } else if (wanted) {
                backToShelf(item, 3);
            } else {
                backToShelf(item, 1);
                wrongMark();
            }
        } else if (tool > kWrongTool && tool <= kWrongTool + kWrongs) {
            auto item = shelfItem(wrong(tool - kWrongTool));
            const bool over = m_m.toolOver(trolley);
            if (over) m_m.play("rollsound1");
            backToShelf(item, 1);
            if (over) wrongMark();
        }
    }

    void purchaseOne1() {
        m_m.purchaseCount += 1;
        m_m.Count1 += 1;
        if (m_m.Count1 < 10)
            if (auto next = shelfItem(food(m_m.Count1))) next->gotoAndStop(3);
        if (m_m.purchaseCount < 9 && mc("dreamClip1")) {
            m_m.play("clap1sound");
            m_wish.sayNext();
        }
        if (m_m.purchaseCount == 9) {
            if (auto arrow = mc("bgArrow")) arrow->setVisible(false);
            m_later.after(1000, [this] { purchaseOne2(); });
        }
    }

    // The veil and background frame set here are undone by the press on `nextBut2`, which also
    // sends the panel out before leaving.
    void purchaseOne2() {
        m_m.play("giftsound");
        if (auto bg = mc("backgroundMc")) bg->gotoAndStop(3);
        m_m.veil(true);
        m_m.flyIn(mc("pannelClip1"), 2);
    }

    ScreenTimeouts m_later;
    // The cook's wish: zoomed in and out in 0.8 s.
    Bubble m_wish{m_m, "dreamClip1", {Bubble::Entrance::Zoom, 0.8, Easing::QuintOut, 0, Bubble::Exit::ZoomOut, 0.8}};
};

} // namespace

std::unique_ptr<ScreenPart> makeR3Shopping(Recipe3& m) { return std::make_unique<Shopping>(m); }

} // namespace dulcora
