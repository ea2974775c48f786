#pragma once
// One screen family of a module (shopping, cooking, ...). A module lists its parts in its
// constructor (`addPart(std::make_unique<Shopping>(*this))`); each part registers its
// operations there, attaches its entry actions when the main clip is built, and adds its
// plain fields for the driver.
//
// `PartOf<Module>` is the usual base: the module by its own type (`m_m`), clips by path
// (`mc("itemsMc.a1")`), an entry action on a label (`enterOn(main, "Level1", ...)`), and the
// usual first steps of a screen (`uncover()`: the main clip stops on the screen's frame and
// the full-stage cover dissolves away).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/Stage.hpp"

namespace dulcora {

class ScreenPart {
public:
    virtual ~ScreenPart() = default;
    // Attach entry actions to labelled frames of the main clip (addFrameScript).
    virtual void attach(Clip& main) = 0;
    // Add this part's plain fields by name.
    virtual void fields(nlohmann::json& out) const { (void)out; }
};

template <class Module>
class PartOf : public ScreenPart {
protected:
    explicit PartOf(Module& module) : m_m(module) {}

    // A clip of the main clip by instance name or dotted path; null when absent.
    [[nodiscard]] ClipPtr mc(const std::string& path) const { return m_m.mc(path); }

    // Makes `enter` the entry action of `label`. The part lives as long as its module and
    // the main clip goes with the module, so the action may hold the part.
    static void enterOn(Clip& main, const std::string& label, std::function<void()> enter) {
        main.addFrameScript(label, std::move(enter));
    }

    // The screen's play head stops on its frame and the cover `cover` (when there) dissolves
    // away in `cells` x `cells` squares over `seconds`.
    void uncover(double seconds = 0.8, int cells = 50, const std::string& cover = "w_Mc") {
        m_m.main()->stop();
        if (auto c = mc(cover)) m_m.dissolveOut(c, seconds, cells);
    }

    Module& m_m;
};

} // namespace dulcora
