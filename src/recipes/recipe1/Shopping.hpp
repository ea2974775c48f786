#pragma once
// Level 1 of recipe 1 (label "Level1"): the shop. The cook asks in a speech bubble for one
// kind of goods at a time, in the order of a shuffled shopping list; the player drags a
// matching item from the shelves into the tray. Nine kinds, each asked once; when all nine
// lie in the tray, level 2 unlocks and the next button leads back to the level select.
//
// The level's state is the module's `checkNum1` (requests shown) and `checkNum2` (goods
// bought) plus this part's `values` and `result`; what the player holds is only the tool
// cursor's frame (item aN at frame N + 27).
// Kept here, as no other recipe's shop has it: a shuffled list asked one kind at a time, with
// several items of a kind on the shelves. Presses and drops go through the kit's rows, the
// requests through its bubble.
#include <functional>
#include <string>
#include <vector>

#include "engine/art/Expected.hpp"
#include "recipe_kit/Bubble.hpp"
#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/PointerRows.hpp"
#include "recipe_kit/ScreenTimeouts.hpp"

namespace dulcora {

class Recipe1;

// Shelf items a1..a22 and the nine goods kinds they belong to.
inline constexpr int kShopItems = 22;
inline constexpr int kShopKinds = 9;
// The tool frame of item a1; item aN is held at kShopFirstTool + N - 1.
inline constexpr int kShopFirstTool = 28;

// Goods kind (1..9) of shelf item aN, or 0 when N is not an item number.
[[nodiscard]] int shopGoodsKind(int item);

// The shopping list: the integers min..max appended to `values` in rising order, then drawn
// one at a time at index floor(random() * size) into `result`, which is returned. min equal
// to max returns {min} and leaves both lists alone. min greater than max is an error (with
// the message the game uses); nothing is touched then. `random` gives numbers in [0, 1).
[[nodiscard]] Expected<std::vector<int>> getRandomSequence(std::vector<int>& values, std::vector<int>& result,
                                                           const std::function<double()>& random, int min = 1,
                                                           int max = 9);

class Shopping : public PartOf<Recipe1> {
public:
    // Registers the level's operations (p_fun1..p_fun4, nxtFun) with the module.
    explicit Shopping(Recipe1& module);
    // Attaches the entry action to label "Level1".
    void attach(Clip& main) override;
    // Adds `values` and `result`.
    void fields(nlohmann::json& out) const override;

    // The working list and the shopping list (goods kinds in the order they are asked for).
    std::vector<int> values;
    std::vector<int> result;

private:
    void enter();
    void p_fun1();
    void p_fun2();
    void p_fun3();
    void p_fun4();
    void nxtFun();
    void downFun002(const PointerEvent& e);
    void upFun002(const PointerEvent& e);

    void resetClips();
    void putBack(int item);
    [[nodiscard]] int heldItem() const;

    ScreenTimeouts m_later;
    Bubble m_bubble;
    DropRows m_drop;
};

} // namespace dulcora
