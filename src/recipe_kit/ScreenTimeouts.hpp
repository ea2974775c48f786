#pragma once
// Timeouts that belong to one visit of one screen. A screen's steps often run one after
// another on timeouts ("after 2000 ms the cook speaks"); if the player leaves the screen, or
// leaves and comes back, before one is due, it must not act on the screen as it is now. Each
// `enter()` starts a new visit; a timeout runs only if its visit is still the current one and
// the main clip still shows the screen's label.
//
//     ScreenTimeouts m_later{m, "Level1"};      // a member of the screen part
//     void enter() { m_later.enter(); ...; m_later.after(1000, "p_fun1"); }
//
// The timeouts are the module's (they go when it is unloaded); the object must live as long
// as the module, as a screen part's member does.
#include <functional>
#include <string>

namespace dulcora {

class ModuleBase;

class ScreenTimeouts {
public:
    ScreenTimeouts(ModuleBase& module, std::string label) : m_module(module), m_label(std::move(label)) {}
    ScreenTimeouts(const ScreenTimeouts&) = delete;
    ScreenTimeouts& operator=(const ScreenTimeouts&) = delete;

    // A new visit of the screen: whatever earlier visits left waiting is void.
    void enter() { ++m_visit; }
    // Runs `fn` after `ms` unless the screen was left or entered anew meanwhile.
    void after(double ms, std::function<void()> fn);
    // The same for the module operation `op`, as the art would call it.
    void after(double ms, const std::string& op);

    [[nodiscard]] int visit() const { return m_visit; }
    [[nodiscard]] const std::string& label() const { return m_label; }
    // True while visit `visit` is the current one and the screen is shown.
    [[nodiscard]] bool current(int visit) const;

private:
    ModuleBase& m_module;
    std::string m_label;
    int m_visit = 0;
};

} // namespace dulcora
