#include "platform/web/Page.hpp"

#include <emscripten.h>

namespace dulcora {

namespace {

// The JavaScript in EM_JS blocks is not C++: the formatter must leave it as written.
// clang-format off
// Data packages the page is still downloading (a recipe's art comes after the first screen).
EM_JS(int, dulcora_packages_pending, (), { return Module.dulcoraPending | 0; });

EM_JS(void, dulcora_page_event, (const char* what, const char* detail), {
    if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(what), UTF8ToString(detail));
});
// clang-format on

} // namespace

void pageEvent(const char* what, const std::string& detail) { dulcora_page_event(what, detail.c_str()); }

void stopPageLoop() { emscripten_cancel_main_loop(); }

void PageTaskRunner::poll() {
    if (dulcora_packages_pending() == 0) m_inline.poll();
}

} // namespace dulcora
