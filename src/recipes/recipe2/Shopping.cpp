// Recipe 2's shop (label "purchasePage"): sixteen glass doors open and close at a press;
// the nine right goods go into the bag, the nine wrong ones come back with a gentle "no";
// the shopping list shows itself for six seconds, then waits behind its card button. The
// ninth purchase brings the next button, which closes the cover on the way to step 1.
// Presses and drops go through the kit's rows and the praise is the kit's bubble. Kept here,
// as no other recipe's shop has them: the doors, which a miss closes again, goods bought in
// any order, and the list card.
#include <cmath>

#include "recipe_kit/Bubble.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenPart.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"
#include "recipes/recipe2/Parts.hpp"
#include "recipes/recipe2/Recipe2.hpp"

namespace dulcora {

namespace {

constexpr const char* kLabel = "purchasePage";
constexpr int kDoors = 16;
constexpr int kGoods = 9;
constexpr int kRightTool = 95;    // right item n is tool frame 95 + n
constexpr int kWrongTool = 104;   // wrong item n is tool frame 104 + n
constexpr int kFirstDoorHint = 2; // the hint clip's hand on the first door, until a door opens

std::string nth(const char* stem, int n) { return stem + std::to_string(n); }

class Shopping : public PartOf<Recipe2> {
    ScreenTimeouts m_later{m_m, "purchasePage"};
    // The shopkeeper's praise: faded in and out in 1 s.
    Bubble m_praise{m_m, "bgClip.bubbleMc", {Bubble::Entrance::Fade, 1, Easing::QuintOut, 0, Bubble::Exit::Fade, 1}};
    PressRows m_press{m_m};
    DropRows m_drops{m_m, m_m.cursor()};

public:
    explicit Shopping(Recipe2& m) : PartOf(m) {
        pressRows();
        dropRows();
    }
    void attach(Clip& main) override {
        main.addFrameScript(kLabel, [this] { enter(); });
    }

private:
    ClipPtr shop(const std::string& name) const { return m_m.mc("bgClip." + name); }

    void enter() {
        m_later.enter();
        m_m.host().analytics("Recipe 2 - Shopping");
        m_m.main()->stop();
        m_m.playMask();
        m_m.cursor().startFollowing();
        m_m.play("bg1soundChannel");
        m_m.openCover();
        m_praise.hide();
        if (auto card = mc("clipMc")) card->setVisible(false);
        for (int n = 1; n <= kDoors; ++n) m_m.enable(shop(nth("glassMc", n)));
        if (auto menu = mc("newmenu")) {
            menu->setButtonMode(true);
            m_m.cursor().hover(menu);
        }
        m_m.purchaseCount = 0;
        m_m.enable(mc("clipMc"));
        for (int n = 1; n <= kGoods; ++n) {
            m_m.enable(shop(nth("objMc", n)));
            m_m.enable(shop(nth("wrongItem", n)));
            if (auto pic = shop(nth("bagMc.b", n))) pic->setVisible(false);
        }
        if (auto close = mc("ingredientsClip.closeBut")) close->setVisible(false);
        m_later.after(1000, [this] { opening(); });
        if (auto card = mc("ingredientsClip")) card->setX(1400);
        if (auto keeper = shop("model01")) {
            keeper->setX(-400);
            keeper->gotoAndStop(3);
        }
        if (auto bag = shop("bagMc")) bag->setVisible(false);
        m_m.stageOn(PointerEventType::Down, "shopDown", [this](const PointerEvent& e) { m_press.press(e); });
        m_m.stageOn(PointerEventType::Up, "shopUp", [this](const PointerEvent&) { m_drops.release(); });
    }

    void opening() {
        m_m.play("appearsound");
        m_m.slide(shop("model01"), 107, 0.7);
        if (auto bag = shop("bagMc"))
            m_m.transition(bag, {TransitionType::PhotoFlash, TransitionDirection::In, 0.7, Easing::ElasticOut});
        m_later.after(1500, [this] { cardUp(); });
    }

    void cardUp() {
        m_m.show("screenMc", 2);
        m_m.play("toy3sound");
        if (auto card = mc("ingredientsClip")) card->setX(414);
        m_later.after(6000, [this] { cardAway(); });
    }

    // The card's first showing ends; the card button takes over.
    void cardAway() {
        if (auto btn = mc("clipMc"))
            m_m.transition(btn, {TransitionType::Fade, TransitionDirection::In, 1, Easing::QuintOut});
        m_m.show("screenMc", 1);
        m_m.play("toy3sound");
        flyCard(TransitionDirection::Out);
        if (m_m.purchaseCount == 0 && !anyDoorOpened()) m_m.show("arrowMc01", kFirstDoorHint);
    }

    bool anyDoorOpened() const {
        for (int n = 1; n <= kDoors; ++n)
            if (auto door = shop(nth("glassMc", n)); door && door->currentFrame() != 1) return true;
        return false;
    }

    // Serves the timed first showing as well as both card buttons, so the card moves the same way
    // each time and only the direction differs.
    void flyCard(TransitionDirection dir) {
        auto card = mc("ingredientsClip");
        if (!card) return;
        TransitionParams p{TransitionType::Fly, dir, 0.6, Easing::ElasticOut};
        p.startPoint = 2;
        m_m.transition(card, p);
    }

    // Frame 15 is a door standing open, and playing from 16 closes it. Doors in any other frame
    // are left alone, so a closed or moving door is not disturbed.
    void closeOpenDoors() {
        for (int n = 1; n <= kDoors; ++n)
            if (auto door = shop(nth("glassMc", n)); door && door->currentFrame() == 15) door->gotoAndPlay(16);
    }

    // The doors, the goods, the list's card and its close button, and the next button.
    void pressRows() {
        for (int n = 1; n <= kDoors; ++n)
            m_press.add("bgClip." + nth("glassMc", n), [this](Clip& door) { knock(door); });
        for (int n = 1; n <= kGoods; ++n) {
            m_press.add("bgClip." + nth("objMc", n), [this, n](Clip& item) { take(item, kRightTool + n); });
            m_press.add("bgClip." + nth("wrongItem", n), [this, n](Clip& item) { take(item, kWrongTool + n); });
        }
        m_press.add("clipMc", [this](Clip& card) {
            m_m.play("rollsound");
            card.setVisible(false);
            m_m.show("screenMc", 2);
            m_m.play("toy3sound");
            flyCard(TransitionDirection::In);
            if (auto close = mc("ingredientsClip.closeBut")) {
                m_m.enable(close);
                close->setVisible(true);
            }
        });
        m_press.add("ingredientsClip.closeBut", [this](Clip&) {
            m_m.play("rollsound");
            if (auto btn = mc("clipMc")) btn->setVisible(true);
            m_m.show("screenMc", 1);
            m_m.play("toy3sound");
            flyCard(TransitionDirection::Out);
        });
        m_press.add("arrowMc01.nn02", [this](Clip&) {
            m_m.play("rollsound1");
            m_m.show("arrowMc01", 1);
            m_m.stageOff(PointerEventType::Down, "shopDown");
            m_m.stageOff(PointerEventType::Up, "shopUp");
            m_m.coverTo(2);
        });
    }

    // A right item counts in the bag; a wrong one there gets the gentle "no". Either way, away
    // from the bag or wrong, it goes back on its shelf and the open doors close.
    void dropRows() {
        m_drops.add({kRightTool + 1,
                     kRightTool + kGoods,
                     {"bgClip.bagMc.hitMc"},
                     [this](const ClipPtr&) { buy(m_m.toolFrame() - kRightTool); },
                     [this] { putBack(); }});
        m_drops.add({kWrongTool + 1,
                     kWrongTool + kGoods,
                     {"bgClip.bagMc.hitMc"},
                     [this](const ClipPtr&) {
                         m_m.play("rollsound");
                         if (auto anim = mc("wrongAnim")) anim->gotoAndPlay(2);
                         putBack();
                     },
                     [this] { putBack(); }});
    }

    void knock(Clip& door) {
        if (auto hint = mc("arrowMc01"); hint && hint->currentFrame() == kFirstDoorHint) m_m.show("arrowMc01", 1);
        m_m.play("rollsound");
        if (door.currentFrame() == 1) door.gotoAndPlay(2);
        else if (door.currentFrame() == 15) door.gotoAndPlay(16);
    }

    void take(Clip& item, int tool) {
        if (!m_m.handsFree() || item.currentFrame() != 1) return;
        m_m.play("rollsound");
        m_m.cursor().pickUp(tool);
        item.gotoAndStop(2);
    }

    void putBack() {
        const int tool = m_m.toolFrame();
        const bool right = tool <= kRightTool + kGoods;
        closeOpenDoors();
        m_m.cursor().drop();
        m_m.show("bgClip." + nth(right ? "objMc" : "wrongItem", tool - (right ? kRightTool : kWrongTool)), 1);
    }

    void buy(int n) {
        m_m.play("rollsound");
        m_m.cursor().drop();
        // The item pops into the bag rather than just appearing there.
        if (auto pic = shop(nth("bagMc.b", n))) m_m.zoomIn(pic, 0.5, Easing::ElasticOut);
        if (auto door = shop(nth("glassMc", n))) door->gotoAndPlay(16);
        if (auto item = shop(nth("objMc", n))) item->setMouseEnabled(false);
        // 1 and 5 come half as often as 2, 3 and 4, as rounding a spread of 1 to 5 gives.
        int praise = static_cast<int>(std::floor(1 + 4 * m_m.random() + 0.5));
        m_m.show("bgClip.model01", 1);
        if (auto sparkle = shop("bagMc.starAnim")) sparkle->gotoAndPlay(2);
        m_praise.say(praise);
        m_later.after(1600, [this] { bubbleEnd(); });
        count();
    }

    void bubbleEnd() {
        m_m.play("toy3sound");
        m_praise.leave();
        m_m.show("bgClip.model01", 3);
    }

    void count() {
        m_m.purchaseCount += 1;
        if (m_m.purchaseCount < kGoods) return;
        m_praise.hide();
        if (auto btn = mc("clipMc")) btn->setVisible(false);
        m_m.show("arrowMc01", 12);
        m_m.enable(mc("arrowMc01.nn02"));
    }
};

} // namespace

std::unique_ptr<ScreenPart> makeShopping(Recipe2& m) { return std::make_unique<Shopping>(m); }

} // namespace dulcora
