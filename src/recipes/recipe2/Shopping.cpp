// Recipe 2's shop (label "purchasePage"): sixteen glass doors open and close at a press;
// the nine right goods go into the bag, the nine wrong ones come back with a gentle "no";
// the shopping list shows itself for six seconds, then waits behind its card button. The
// ninth purchase brings the next button, which closes the cover on the way to step 1.
#include <cmath>

#include "recipe_kit/Bubble.hpp"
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

public:
    explicit Shopping(Recipe2& m) : PartOf(m) {}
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
        m_m.stageOn(PointerEventType::Down, "shopDown", [this](const PointerEvent& e) { press(e); });
        m_m.stageOn(PointerEventType::Up, "shopUp", [this](const PointerEvent& e) { release(e); });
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

    void flyCard(TransitionDirection dir) {
        auto card = mc("ingredientsClip");
        if (!card) return;
        TransitionParams p{TransitionType::Fly, dir, 0.6, Easing::ElasticOut};
        p.startPoint = 2;
        m_m.transition(card, p);
    }

    void closeOpenDoors() {
        for (int n = 1; n <= kDoors; ++n)
            if (auto door = shop(nth("glassMc", n)); door && door->currentFrame() == 15) door->gotoAndPlay(16);
    }

    void press(const PointerEvent& e) {
        const ClipPtr& t = e.target;
        if (!t) return;
        const std::string& name = t->name();
        for (int n = 1; n <= kDoors; ++n) {
            if (name != nth("glassMc", n) || !Recipe2::on(t)) continue;
            if (auto hint = mc("arrowMc01"); hint && hint->currentFrame() == kFirstDoorHint) m_m.show("arrowMc01", 1);
            m_m.play("rollsound");
            if (t->currentFrame() == 1) t->gotoAndPlay(2);
            else if (t->currentFrame() == 15) t->gotoAndPlay(16);
            return;
        }
        for (int n = 1; n <= kGoods && m_m.handsFree(); ++n) {
            if (name == nth("objMc", n) && Recipe2::on(t) && t->currentFrame() == 1) return take(t, kRightTool + n);
            if (name == nth("wrongItem", n) && Recipe2::on(t) && t->currentFrame() == 1) return take(t, kWrongTool + n);
        }
        if (name == "clipMc" && Recipe2::on(t)) {
            m_m.play("rollsound");
            t->setVisible(false);
            m_m.show("screenMc", 2);
            m_m.play("toy3sound");
            flyCard(TransitionDirection::In);
            if (auto close = mc("ingredientsClip.closeBut")) {
                m_m.enable(close);
                close->setVisible(true);
            }
        } else if (name == "closeBut" && Recipe2::on(t)) {
            m_m.play("rollsound");
            if (auto btn = mc("clipMc")) btn->setVisible(true);
            m_m.show("screenMc", 1);
            m_m.play("toy3sound");
            flyCard(TransitionDirection::Out);
        } else if (name == "nn02" && Recipe2::on(t)) {
            m_m.play("rollsound1");
            m_m.show("arrowMc01", 1);
            m_m.stageOff(PointerEventType::Down, "shopDown");
            m_m.stageOff(PointerEventType::Up, "shopUp");
            m_m.coverTo(2);
        }
    }

    void take(const ClipPtr& item, int tool) {
        m_m.play("rollsound");
        m_m.cursor().pickUp(tool);
        item->gotoAndStop(2);
    }

    void release(const PointerEvent&) {
        const int tool = m_m.toolFrame();
        const bool right = tool > kRightTool && tool <= kRightTool + kGoods;
        const bool wrong = tool > kWrongTool && tool <= kWrongTool + kGoods;
        if (!right && !wrong) return;
        const int n = tool - (right ? kRightTool : kWrongTool);
        const bool overBag = m_m.hotSpotOver(shop("bagMc.hitMc"));
        if (right && overBag) return buy(n);
        if (wrong && overBag) {
            m_m.play("rollsound");
            if (auto anim = mc("wrongAnim")) anim->gotoAndPlay(2);
        }
        closeOpenDoors();
        m_m.cursor().drop();
        m_m.show("bgClip." + nth(right ? "objMc" : "wrongItem", n), 1);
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
