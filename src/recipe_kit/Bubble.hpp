#pragma once
// A speech or thought bubble: one clip whose frames are the things it can say, with a
// labelled frame where it shows nothing. Each time it says something new it comes in (a
// zoom, with or without a photo flash, or a fade), so the child notices the new words; it
// goes the way its style says (at once to the empty frame, or zoomed, faded or flashed out).
//
//     Bubble m_bubble{m, "bubMc"};   // a member of the screen part
//     m_bubble.hide();               // on entry: its "end" frame
//     m_bubble.say(11);              // "Let's go shopping!"
//     Bubble{m, "dreamMc1", {Bubble::Entrance::Zoom, 0.7, Easing::ElasticOut, 0}}.say(4);
#include <string>

#include "engine/motion/Easing.hpp"

namespace dulcora {

class ModuleBase;

class Bubble {
public:
    enum class Entrance { Zoom, Fade };
    enum class Exit { Hide, ZoomOut, Fade, Flash };
    struct Style {
        Entrance entrance = Entrance::Zoom;
        double inSeconds = 1;
        Easing inEasing = Easing::QuintOut;
        double flashSeconds = 2; // a photo flash with a zoom entrance (quintic ease-out); 0: none
        Exit exit = Exit::Hide;
        double outSeconds = 1;
        Easing outEasing = Easing::QuintOut;
        std::string hiddenLabel = "end";
    };

    Bubble(ModuleBase& module, std::string path) : m_module(module), m_path(std::move(path)) {}
    Bubble(ModuleBase& module, std::string path, Style style)
        : m_module(module), m_path(std::move(path)), m_style(std::move(style)) {}

    // Shows frame `frame` and brings it in; nothing when the clip is not there.
    void say(int frame);
    // The next frame, brought in the same way.
    void sayNext();
    // Goes the way of the style's exit (`Exit::Hide`: the empty frame at once).
    void leave();
    // Goes to the frame that shows nothing, without a transition.
    void hide();
    // The frame shown, 0 without the clip.
    [[nodiscard]] int saying() const;

private:
    ModuleBase& m_module;
    std::string m_path;
    Style m_style;
};

} // namespace dulcora
