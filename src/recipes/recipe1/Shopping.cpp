#include "recipes/recipe1/Shopping.hpp"

#include <array>
#include <charconv>

#include "recipes/recipe1/Recipe1.hpp"
#include "shell/Platform.hpp"

namespace dulcora {

namespace {

constexpr const char* kLabel = "Level1";
// First item of each goods kind, and one past the last (a1-a2, a3-a4, ... a21-a22).
constexpr std::array<int, kShopKinds + 1> kKindStart = {1, 3, 5, 7, 9, 12, 14, 18, 21, 23};

// The item number of an instance name "aN" (N in 1..22), or 0.
int itemNumber(const std::string& name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'a') return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size() || name[1] == '0') return 0;
    return n >= 1 && n <= kShopItems ? n : 0;
}

bool isHeldGoods(int toolFrame) { return toolFrame >= kShopFirstTool && toolFrame < kShopFirstTool + kShopItems; }

} // namespace

int shopGoodsKind(int item) {
    if (item < 1 || item > kShopItems) return 0;
    for (int k = 1; k <= kShopKinds; ++k)
        if (item < kKindStart[static_cast<std::size_t>(k)]) return k;
    return 0;
}

Expected<std::vector<int>> getRandomSequence(std::vector<int>& values, std::vector<int>& result,
                                             const std::function<double()>& random, int min, int max) {
    if (min > max) return Expected<std::vector<int>>::failure("Max value should be greater than Min value!");
    if (min == max) return std::vector<int>{min};
    for (int v = min; v <= max; ++v) values.push_back(v);
    while (!values.empty()) {
        auto index = static_cast<std::size_t>(random() * static_cast<double>(values.size()));
        // A source that ever answered 1.0 must not read past the end.
        if (index >= values.size()) index = values.size() - 1;
        result.push_back(values[index]);
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
}

Shopping::Shopping(Recipe1& module)
    : PartOf(module), m_later(module, kLabel), m_bubble(module, "bubMc"), m_drop(module, module.kit().cursor()) {
    m_m.addOp("p_fun1", [this](Clip&) { p_fun1(); });
    m_m.addOp("p_fun2", [this](Clip&) { p_fun2(); });
    m_m.addOp("p_fun3", [this](Clip&) { p_fun3(); });
    m_m.addOp("p_fun4", [this](Clip&) { p_fun4(); });
    // The cooking level's next button calls this too.
    m_m.addOp("nxtFun", [this](Clip&) { nxtFun(); });
    // The goods in hand into the tray: the kind the cook asks for stays there, any other goes
    // back on its shelf; dropped anywhere else it goes back with a "wrong" sound.
    m_drop.add({kShopFirstTool,
                kShopFirstTool + kShopItems - 1,
                {"trayMc"},
                [this](const ClipPtr& tray) {
                    const int n = heldItem();
                    const int kind = shopGoodsKind(n);
                    if (m_bubble.saying() == kind) {
                        if (auto slot = tray->child("p" + std::to_string(kind))) slot->setVisible(true);
                        p_fun4();
                    } else {
                        putBack(n);
                    }
                },
                [this] {
                    m_m.play("wrongsound");
                    putBack(heldItem());
                }});
}

void Shopping::attach(Clip& main) {
    enterOn(main, kLabel, [this] { enter(); });
}

void Shopping::fields(nlohmann::json& out) const {
    out["values"] = values;
    out["result"] = result;
}

void Shopping::enter() {
    m_later.enter();
    m_m.host().analytics("Recipe 1 - Shopping");
    uncover();
    m_m.kit().cursor().drop();
    m_m.kit().cursor().startFollowing();
    m_bubble.hide();
    m_m.checkNum1 = 0;
    m_m.checkNum2 = 0;
    resetClips();

    values.clear();
    result.clear();
    auto list = getRandomSequence(values, result, [this] { return m_m.random(); });
    if (list) result = list.value();
    else m_m.platform().log("recipe1 shopping list: " + list.error());

    m_later.after(1000, "p_fun1");
    m_m.stageOn(PointerEventType::Down, "downFun002", [this](const PointerEvent& e) { downFun002(e); });
    m_m.stageOn(PointerEventType::Up, "upFun002", [this](const PointerEvent& e) { upFun002(e); });
    if (auto next = mc("nextBtn")) {
        m_m.kit().cursor().enable(next);
        next->on(
            PointerEventType::Click, "nxtFun", [this](const PointerEvent&) { nxtFun(); }, m_m.owner());
    }
}

// Parks the tray, the cook and the next button off the left edge, hides the praise words and
// the tray's goods, and makes the shelf items pressable.
void Shopping::resetClips() {
    if (auto tray = mc("trayMc")) {
        tray->setX(-300);
        for (int k = 1; k <= kShopKinds; ++k)
            if (auto slot = tray->child("p" + std::to_string(k))) slot->setVisible(false);
    }
    if (auto cook = mc("mod1")) cook->setX(-200);
    if (auto next = mc("nextBtn")) next->setX(-200);
    if (auto words = mc("wordsMc")) words->gotoAndStop("blank");
    for (int n = 1; n <= kShopItems; ++n) {
        if (auto item = mc("a" + std::to_string(n))) {
            item->setMouseChildren(false);
            item->setButtonMode(true);
        }
    }
}

void Shopping::p_fun1() {
    m_m.play("toy3sound");
    if (auto tray = mc("trayMc")) m_m.tweenTo(tray, {{TweenProp::X, 327}}, 1, Easing::QuintOut);
    if (auto cook = mc("mod1")) m_m.tweenTo(cook, {{TweenProp::X, 473}}, 1, Easing::QuintOut);
    m_later.after(2000, "p_fun2");
}

void Shopping::p_fun2() {
    m_m.play("toy3sound");
    m_bubble.say(11);
    m_later.after(5000, "p_fun3");
}

void Shopping::p_fun3() {
    m_m.play("toy3sound");
    m_m.checkNum1 += 1;
    auto index = static_cast<std::size_t>(m_m.checkNum1) - 1;
    // Nine requests at most; a list that could not be built asks for nothing.
    if (index < result.size()) m_bubble.say(result[index]);
    if (auto words = mc("wordsMc")) words->gotoAndStop(1);
}

void Shopping::p_fun4() {
    m_m.checkNum2 += 1;
    m_m.kit().cursor().drop();
    m_bubble.hide();
    if (auto sparkle = mc("trayMc.str_Mc")) sparkle->play();
    m_m.play("pointsound");

    int bought = static_cast<int>(m_m.checkNum2);
    if (bought == kShopKinds) {
        m_m.play("finishsound");
        m_m.levelNum2 = 1;
        if (auto stars = mc("sst_Mc")) stars->play();
        if (auto cook = mc("mod1")) cook->gotoAndStop(3);
        m_bubble.say(12);
        if (auto next = mc("nextBtn")) m_m.tweenTo(next, {{TweenProp::X, 271}}, 1, Easing::QuintOut);
        m_m.stageOff(PointerEventType::Down, "downFun002");
        m_m.stageOff(PointerEventType::Up, "upFun002");
    } else if (bought % 2 == 0) {
        if (auto cook = mc("mod1")) cook->gotoAndStop(3);
        if (auto words = mc("wordsMc")) {
            words->play();
            m_m.zoomIn(words, 1, Easing::QuintOut);
        }
        m_later.after(4000, "p_fun3");
    } else {
        m_later.after(2000, "p_fun3");
    }
}

void Shopping::nxtFun() {
    m_m.play("rollsound");
    m_m.play("bgsoundChannel");
    m_m.stageOff(PointerEventType::Down, "downFun002");
    m_m.stageOff(PointerEventType::Up, "upFun002");
    m_m.main()->gotoAndStop("Levelselect");
}

void Shopping::downFun002(const PointerEvent& e) {
    const ClipPtr& target = e.target;
    if (!target || target->parent() != m_m.main().get()) return;
    if (target->name() == "doorMc") {
        if (!target->mouseEnabled()) return;
        target->play();
        target->setMouseEnabled(false);
        return;
    }
    int n = itemNumber(target->name());
    if (n == 0 || !target->buttonMode()) return;
    auto& cursor = m_m.kit().cursor();
    auto drag = cursor.dragMc();
    if (!drag) return;
    // A release lost outside the window leaves the last item in hand; put it back first.
    if (isHeldGoods(drag->currentFrame())) putBack(drag->currentFrame() - kShopFirstTool + 1);
    m_m.play("ballsound");
    target->gotoAndStop(2);
    cursor.pickUp(kShopFirstTool + n - 1);
}

void Shopping::upFun002(const PointerEvent&) { m_drop.release(); }

int Shopping::heldItem() const {
    auto drag = m_m.kit().cursor().dragMc();
    return drag ? drag->currentFrame() - kShopFirstTool + 1 : 0;
}

// The item goes back on its shelf and the hand is empty again.
void Shopping::putBack(int item) {
    if (auto c = mc("a" + std::to_string(item))) c->gotoAndStop(1);
    m_m.kit().cursor().drop();
}

} // namespace dulcora
