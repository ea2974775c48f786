#pragma once
// Recipe 2's screen parts, one maker per screen family; the module lists them in its
// constructor.
#include <memory>

#include "recipe_kit/ScreenPart.hpp"

namespace dulcora {

class Recipe2;

std::unique_ptr<ScreenPart> makeTitle(Recipe2& m);
std::unique_ptr<ScreenPart> makeShopping(Recipe2& m);
std::unique_ptr<ScreenPart> makeStepClips(Recipe2& m);
std::unique_ptr<ScreenPart> makeCutPacks(Recipe2& m);
std::unique_ptr<ScreenPart> makePourPacks(Recipe2& m);
std::unique_ptr<ScreenPart> makeBowlSteps(Recipe2& m);
std::unique_ptr<ScreenPart> makeOven(Recipe2& m);
std::unique_ptr<ScreenPart> makeAssemble(Recipe2& m);
std::unique_ptr<ScreenPart> makeDecorating(Recipe2& m);
std::unique_ptr<ScreenPart> makeFinalScreen(Recipe2& m);

} // namespace dulcora
