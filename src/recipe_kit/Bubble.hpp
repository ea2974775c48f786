#pragma once
// A speech or thought bubble: one clip whose frames are the things it can say, with a
// labelled frame where it shows nothing. Each time it says something new it arrives with a
// zoom and a photo flash, so the child notices the new words.
//
//     Bubble m_bubble{m, "bubMc"};   // a member of the screen part
//     m_bubble.hide();               // on entry: its "end" frame
//     m_bubble.say(11);              // "Let's go shopping!"
#include <string>

namespace dulcora {

class ModuleBase;

class Bubble {
public:
    struct Style {
        double zoomSeconds = 1;  // the zoom in, quintic ease-out
        double flashSeconds = 2; // the photo flash in, quintic ease-out; 0: none
        std::string hiddenLabel = "end";
    };

    Bubble(ModuleBase& module, std::string path) : m_module(module), m_path(std::move(path)) {}
    Bubble(ModuleBase& module, std::string path, Style style)
        : m_module(module), m_path(std::move(path)), m_style(std::move(style)) {}

    // Shows frame `frame` and brings it in; nothing when the clip is not there.
    void say(int frame);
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
