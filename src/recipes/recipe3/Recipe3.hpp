#pragma once
// Recipe 3, the seven-layer rainbow cake: a title, a select hub of three stages that open one
// after the other (shopping, the nine cooking steps, decorating), and the finished cake. Every
// screen is a labelled frame of the main clip, which stays stopped; the module moves between
// screens through its screen cover `screenClip`, except inside the cooking stage, whose steps
// hand over to each other directly. The module's shared state lives here under the names the
// game's documents use; each screen family is a ScreenPart in its own file.
#include <functional>
#include <memory>
#include <string>

#include "recipe_kit/ModuleBase.hpp"
#include "recipe_kit/RecipeKit.hpp"

namespace dulcora {

// The labels of the main clip, by frame.
inline constexpr const char* kR3Title = "startPage";
inline constexpr const char* kR3Hub = "selectPage";
inline constexpr const char* kR3Shop = "level1";
inline constexpr const char* kR3Deco = "decoPage";
inline constexpr const char* kR3Final = "finalPage";

// Registers the clips recipe 3's screens need (NeededClips.cpp).
void needRecipe3Clips(ModuleBase& m);

class Recipe3 : public ModuleBase {
public:
    Recipe3();

    // --- the module's state ------------------------------------------------------------------
    HostInterface* mainfla = nullptr;
    int addnr = 0;
    int selectNo1 = 0, selectNo2 = 0, selectNo3 = 0;
    int checkBool = 0;
    int purchaseCount = 0, Count1 = 1;
    int cakeCount = 0, creamCount = 1;
    int starthit2 = 0;
    bool drawing2 = false;

    [[nodiscard]] RecipeKit& kit() { return m_kit; }

    // --- helpers the screens share ---------------------------------------------------------------
    // Registers `name` as an operation that acts only while the main clip shows `label`.
    void guardedOp(const std::string& name, const std::string& label, std::function<void()> fn);

    void flyIn(const ClipPtr& c, int from, double s = 1, Easing e = Easing::QuintOut);
    void flyOut(const ClipPtr& c, int to, double s = 1, Easing e = Easing::QuintOut);
    void zoomOut(const ClipPtr& c, double s = 1, Easing e = Easing::QuintOut);
    void flashIn(const ClipPtr& c, double s, Easing e);
    void flashOut(const ClipPtr& c, double s, Easing e);
    void fadeIn(const ClipPtr& c, double s, Easing e);
    void fadeOut(const ClipPtr& c, double s, Easing e);

    // Dims the whole screen under a completion panel (`on`), or clears it again.
    void veil(bool on);
    // Plays the screen cover from frame 2; it leads on by the routing of its frame 47.
    void playCover();
    // Prepares a thing the player may take later: a button taking presses as a whole, with
    // hover feedback, hidden and deaf to the pointer.
    void prepareTakeable(const ClipPtr& c);
    // Offers a thing: frame 4 and pointer-enabled.
    void offer(const ClipPtr& c, int frame = 4);
    // The hint pointer of the screen shows `frame` (1: no hint).
    void hint(int frame);
    [[nodiscard]] int hintFrame() const;
    // Drops whatever the tool cursor holds and shows the system pointer again.
    void dropTool() { m_kit.cursor().drop(); }
    void pickTool(int frame) { m_kit.cursor().pickUp(frame); }
    [[nodiscard]] int toolFrame() const;
    // True while the tool's hot spot overlaps `target`.
    [[nodiscard]] bool toolOver(const ClipPtr& target) const;
    [[nodiscard]] static bool isButton(const ClipPtr& c) { return c && c->buttonMode(); }

protected:
    void ownFields(nlohmann::json& out) const override;

private:
    RecipeKit m_kit;
};

// The screen families, each made once by the module.
std::unique_ptr<ScreenPart> makeR3TitleHub(Recipe3& m);
std::unique_ptr<ScreenPart> makeR3Shopping(Recipe3& m);
std::unique_ptr<ScreenPart> makeR3CookFrame(Recipe3& m);
std::unique_ptr<ScreenPart> makeR3BowlSteps(Recipe3& m);
std::unique_ptr<ScreenPart> makeR3ColourSteps(Recipe3& m);
std::unique_ptr<ScreenPart> makeR3Baking(Recipe3& m);
std::unique_ptr<ScreenPart> makeR3Stacking(Recipe3& m);
std::unique_ptr<ScreenPart> makeR3Cutting(Recipe3& m);
std::unique_ptr<ScreenPart> makeR3Decorating(Recipe3& m);

} // namespace dulcora
