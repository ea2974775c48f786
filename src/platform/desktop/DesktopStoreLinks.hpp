#pragma once
// Store links on a Linux desktop: `xdg-open market://details?id=...` (a store app may handle
// it); when that fails, the store's web page for the same app in the browser. xdg-open may
// wait for the program it starts, so it runs on a worker thread and is left running, not
// killed, when the game ends.
#include "platform/desktop/Worker.hpp"
#include "platform/services/StoreLinks.hpp"

namespace dulcora {

class DesktopStoreLinks final : public StoreLinks {
public:
    struct Options {
        std::string xdgOpen = "xdg-open";
        bool verbose = false;
    };

    DesktopStoreLinks();
    explicit DesktopStoreLinks(Options options);

    bool open(const std::string& link, Done done = {}) override;
    void poll() override;
    [[nodiscard]] std::size_t pending() const { return m_worker.pending(); }

private:
    Options m_options;
    Worker m_worker;
};

} // namespace dulcora
