#include "engine/render/Sheet.hpp"

#include <atomic>

namespace dulcora {

namespace {
std::atomic<std::uint64_t> g_nextSheetId{1};
}

Sheet::Sheet(Image pixels, Reread reread)
    : width(pixels.width), height(pixels.height), m_id(g_nextSheetId.fetch_add(1)), m_reread(std::move(reread)),
      m_life(std::make_shared<int>(0)), m_kept(std::make_shared<const Image>(std::move(pixels))) {}

std::shared_ptr<const Image> Sheet::pixels() const {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_kept) return m_kept;
    if (auto lent = m_lent.lock()) return lent;
    if (!m_reread) return nullptr;
    // Read under the lock: two renderers asking at once get one read between them.
    std::optional<Image> again = m_reread();
    if (!again || again->width != width || again->height != height ||
        again->rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return nullptr;
    auto p = std::make_shared<const Image>(std::move(*again));
    m_lent = p;
    return p;
}

void Sheet::releasePixels() const {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_reread || !m_kept) return;
    m_lent = m_kept;
    m_kept.reset();
}

bool Sheet::keepsPixels() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<bool>(m_kept);
}

} // namespace dulcora
