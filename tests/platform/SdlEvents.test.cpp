// Which SDL events the game hears, and where on the stage a pointer lands.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/EventTranslator.hpp"

using namespace dulcora;

namespace {

// The event is zeroed first, so fields not set here hold no stray values. The default which of 0
// stands for a real mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

// For a size change, a and b are the new width and height; the other window events used here leave
// them 0.
SDL_Event window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// One translator handles the whole list, because it remembers things between events: the window
// size, which finger leads, and whether the game is in the background. At the default 800x600 a
// window pixel equals a stage unit. The results of translate() are dropped, so a test that needs
// them must call it directly.
std::vector<InputEvent> run(std::initializer_list<SDL_Event> events, int w = 800, int h = 600,
                            bool keepAspect = false) {
    EventTranslator t;
    t.setWindowSize(w, h);
    t.setKeepAspect(keepAspect);
    std::vector<InputEvent> out;
    for (const auto& e : events) t.translate(e, out);
    return out;
}

} // namespace

// A 1600x900 window: x halves, y shrinks by a third; no border, no letterbox.
TEST(SdlEvents, MouseLandsOnTheStretchedStage) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 1600;
    move.motion.y = 450;
    auto out =
        run({mouseButton(SDL_MOUSEBUTTONDOWN, 400, 300), move, mouseButton(SDL_MOUSEBUTTONUP, 0, 900)}, 1600, 900);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, InputEventType::PointerDown);
    // x is 400 * 800 / 1600 = 200 and y is 300 * 600 / 900 = 200.
    EXPECT_DOUBLE_EQ(out[0].x, 200);
    EXPECT_DOUBLE_EQ(out[0].y, 200);
    EXPECT_EQ(out[1].type, InputEventType::PointerMove);
    EXPECT_DOUBLE_EQ(out[1].x, 800);
    EXPECT_DOUBLE_EQ(out[1].y, 300);
    EXPECT_EQ(out[2].type, InputEventType::PointerUp);
    EXPECT_DOUBLE_EQ(out[2].y, 600);
}

// Show-all in a 1600x900 window: the stage is 1200x900 from x 200, so x and y scale alike and the
// border lies outside 0..800; a finger maps the same way.
TEST(SdlEvents, WithTheAspectKeptThePointerLandsInsideTheBorder) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 450;
    auto out = run({mouseButton(SDL_MOUSEBUTTONDOWN, 200, 0), mouseButton(SDL_MOUSEBUTTONUP, 1400, 900), move,
                    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)},
                   1600, 900, true);
    ASSERT_EQ(out.size(), 4u);
    // The scale is 900 / 600 = 1.5 with 200 pixels of border on the left, so window x 200 is stage
    // 0 and x 1400 is (1400 - 200) / 1.5 = 800.
    EXPECT_DOUBLE_EQ(out[0].x, 0);
    EXPECT_DOUBLE_EQ(out[0].y, 0);
    EXPECT_DOUBLE_EQ(out[1].x, 800);
    EXPECT_DOUBLE_EQ(out[1].y, 600);
    // A pointer over the border is still reported, with its true position: (100 - 200) / 1.5 is
    // about -67. It is neither dropped nor pulled to the edge.
    EXPECT_LT(out[2].x, 0) << "over the border, off the stage";
    EXPECT_DOUBLE_EQ(out[2].y, 300);
    // The finger at half the width is at pixel 800, and (800 - 200) / 1.5 = 400.
    EXPECT_DOUBLE_EQ(out[3].x, 400);
    EXPECT_DOUBLE_EQ(out[3].y, 300);
    // A tall window puts the border above and below.
    auto tall = run({mouseButton(SDL_MOUSEBUTTONDOWN, 300, 400)}, 600, 800, true);
    ASSERT_EQ(tall.size(), 1u);
    // Here the scale is 600 / 800 = 0.75, so the stage is 450 high with 175 above it: y is (400 -
    // 175) / 0.75 = 300.
    EXPECT_DOUBLE_EQ(tall[0].x, 400);
    EXPECT_DOUBLE_EQ(tall[0].y, 300);
}

TEST(SdlEvents, OnlyTheLeftButtonAndRealMiceCount) {
    // SDL can also send mouse events made from touches, marked with SDL_TOUCH_MOUSEID. They must
    // be dropped, since the finger events already move the pointer and one tap would count twice.
    auto out = run({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT),
                    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(out.empty());
}

TEST(SdlEvents, TheFirstFingerDrivesThePointerAndOthersAreIgnored) {
    // Finger 7 comes down first and holds the pointer until it lifts, so the touch, move and lift
    // of finger 8 in between give nothing. Once 7 is up the pointer is free and finger 8 can take
    // it. Seven events go in and four come out.
    auto out = run({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
                    finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f),
                    finger(SDL_FINGERUP, 8, 0.2f, 0.2f), finger(SDL_FINGERUP, 7, 1.0f, 1.0f),
                    finger(SDL_FINGERDOWN, 8, 0.0f, 0.0f)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].type, InputEventType::PointerDown);
    EXPECT_DOUBLE_EQ(out[0].x, 400);
    EXPECT_DOUBLE_EQ(out[0].y, 150);
    EXPECT_EQ(out[1].type, InputEventType::PointerMove);
    EXPECT_DOUBLE_EQ(out[1].x, 600);
    EXPECT_EQ(out[2].type, InputEventType::PointerUp);
    EXPECT_DOUBLE_EQ(out[2].x, 800);
    EXPECT_EQ(out[3].type, InputEventType::PointerDown); // the next first finger
}

struct KeyCase {
    SDL_Keycode key;
    InputEventType type;
};

class SdlKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeys, MapToTheGamesKeys) {
    auto out = run({key(GetParam().key)});
    // Asserting the size first guards the access to out[0] and shows that one press gives exactly
    // one event.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeys,
    ::testing::Values(KeyCase{SDLK_ESCAPE, InputEventType::KeyBack}, KeyCase{SDLK_BACKSPACE, InputEventType::KeyBack},
                      KeyCase{SDLK_AC_BACK, InputEventType::KeyBack}, KeyCase{SDLK_MENU, InputEventType::KeyMenu},
                      KeyCase{SDLK_F10, InputEventType::KeyMenu}, KeyCase{SDLK_a, InputEventType::Key}));

TEST(SdlEvents, HeldKeysAndF11AreNotTheGamesBusiness) {
    EventTranslator t;
    std::vector<InputEvent> out;
    // F11 is reported only through the return value, with nothing added to out. A repeat from a
    // held key returns false and adds nothing either.
    EXPECT_TRUE(t.translate(key(SDLK_F11), out));
    EXPECT_FALSE(t.translate(key(SDLK_ESCAPE, 1), out));
    EXPECT_TRUE(out.empty());
    t.translate(key(SDLK_q), out);
    ASSERT_EQ(out.size(), 1u);
    // Letters reach the game in upper case, whatever SDL's key code says.
    EXPECT_EQ(out[0].key, "Q");
}

TEST(SdlEvents, BackgroundAndForegroundAreToldOncePerChange) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto out =
        run({window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED),
             window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_FOCUS_GAINED), quit});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, InputEventType::Background);
    EXPECT_EQ(out[1].type, InputEventType::Foreground);
    EXPECT_EQ(out[2].type, InputEventType::Quit);
}

TEST(SdlEvents, AResizeAsksForARedrawAndRescalesThePointer) {
    // The resize must come first: it replaces the 800x600 set by run(), and the click after it is
    // scaled by 800 / 400, turning x 200 into 400.
    auto out = run({window(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300), mouseButton(SDL_MOUSEBUTTONDOWN, 200, 150)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, InputEventType::Exposed);
    EXPECT_DOUBLE_EQ(out[1].x, 400);
    EXPECT_DOUBLE_EQ(out[1].y, 300);
}
