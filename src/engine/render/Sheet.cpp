/*
 * Hands out an art sheet's pixels from the cheapest source at hand: the kept image, one a caller
 * still holds, or one rebuilt from a smaller copy or by the reread function. Callers share
 * ownership of the image, so letting the kept one go never pulls it from under a reader. The
 * cut-ahead copy wraps another copy and serves rectangles unpacked earlier, passing other requests
 * on to it. Mutexes guard the state that const methods change.
 */
#include "engine/render/Sheet.hpp"

#include <algorithm>
#include <atomic>

namespace dulcora {

namespace {
std::atomic<std::uint64_t> g_nextSheetId{1};
}

// Width and height are declared before m_kept, so they are read before the move sets the source
// image's size to zero.
Sheet::Sheet(Image pixels, Reread reread)
    : width(pixels.width), height(pixels.height), m_id(g_nextSheetId.fetch_add(1)), m_reread(std::move(reread)),
      m_life(std::make_shared<int>(0)), m_kept(std::make_shared<const Image>(std::move(pixels))) {}

Sheet::Sheet(std::shared_ptr<const SheetCopy> copy, Reread reread)
    : width(copy ? copy->width() : 0), height(copy ? copy->height() : 0), m_id(g_nextSheetId.fetch_add(1)),
      m_reread(std::move(reread)), m_life(std::make_shared<int>(0)), m_copy(std::move(copy)) {}

std::shared_ptr<const Image> Sheet::pixels() const {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_kept) return m_kept;
    if (auto lent = m_lent.lock()) return lent;
    // Made again under the lock: two renderers asking at once get one copy between them.
    std::optional<Image> again;
    if (m_copy && width > 0 && height > 0) {
        Image img(width, height);
        if (m_copy->unpack(0, 0, width, height, img.rgba)) again = std::move(img);
    }
    // Also reached when the copy fails to unpack. The lock is held here and is not recursive, so
    // the function must not call this sheet's locking methods.
    if (!again && m_reread) again = m_reread();
    if (!again || again->width != width || again->height != height ||
        again->rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return nullptr;
    auto p = std::make_shared<const Image>(std::move(*again));
    // Only a weak reference stays, so the memory goes when the last caller drops the image.
    m_lent = p;
    return p;
}

void Sheet::releasePixels() const {
    std::lock_guard<std::mutex> hold(m_lock);
    // With neither source, the pixels could not be made again, so they stay.
    if ((!m_reread && !m_copy) || !m_kept) return;
    m_lent = m_kept;
    m_kept.reset();
}

void Sheet::keepCopy(std::shared_ptr<const SheetCopy> copy) const {
    if (!copy || copy->width() != width || copy->height() != height) return;
    std::lock_guard<std::mutex> hold(m_lock);
    m_copy = std::move(copy);
    if (m_kept) m_lent = m_kept;
    m_kept.reset();
}

std::shared_ptr<const SheetCopy> Sheet::copy() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_copy;
}

bool Sheet::keepsPixels() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<bool>(m_kept);
}

bool CutAheadCopy::cutAhead(int x, int y, int w, int h) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const Cut& c : m_cuts)
            if (c.x == x && c.y == y && c.w == w && c.h == h) return true;
    }
    // Inflated outside the lock: a renderer may be taking other cuts meanwhile.
    Cut cut{x, y, w, h, {}};
    if (!m_inner->unpack(x, y, w, h, cut.px)) return false;
    std::lock_guard<std::mutex> hold(m_lock);
    m_aheadBytes += cut.px.size();
    m_cuts.push_back(std::move(cut));
    return true;
}

bool CutAheadCopy::unpack(int x, int y, int w, int h, std::vector<std::uint8_t>& out) const {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        auto it = std::find_if(m_cuts.begin(), m_cuts.end(),
                               [&](const Cut& c) { return c.x == x && c.y == y && c.w == w && c.h == h; });
        if (it != m_cuts.end()) {
            out = std::move(it->px);
            // The moved buffer is now in out, so its size is what leaves the count: a 10 by 4 cut
            // takes off 160 bytes.
            m_aheadBytes -= out.size();
            m_cuts.erase(it);
            return true;
        }
    }
    return m_inner->unpack(x, y, w, h, out);
}

std::size_t CutAheadCopy::bytes() const { return m_inner->bytes() + aheadBytes(); }

std::size_t CutAheadCopy::aheadBytes() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_aheadBytes;
}

} // namespace dulcora
