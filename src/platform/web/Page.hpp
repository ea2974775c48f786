#pragma once
// What the program asks of the page around it (page.js): whether data packages are still
// downloading, the loop's tasks held back meanwhile, the page's panels, and its animation frames.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/io/TaskRunner.hpp"

namespace dulcora {

// Tells the page something happened ("started", "firstFrame", "ended", "error" ...); page.js
// shows its panels from these.
void pageEvent(const char* what, const std::string& detail = {});

// Stops the animation frames the program's loop runs on; the program stays loaded.
void stopPageLoop();

// The loop's own tasks, one per frame, held back while the page is still downloading data:
// a recipe chosen in the first seconds then starts once its art is there.
class PageTaskRunner final : public TaskRunner {
public:
    void post(Task task) override { m_inline.post(std::move(task)); }
    void poll() override;
    [[nodiscard]] std::size_t pending() const override { return m_inline.pending(); }
    bool runUntil(const std::function<bool()>& done) override { return m_inline.runUntil(done); }

private:
    InlineTaskRunner m_inline{1};
};

} // namespace dulcora
