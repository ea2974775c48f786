#include "artpack/Packer.hpp"

#include <algorithm>
#include <limits>
#include <numeric>

namespace dulcora::artpack {

namespace {

// The skyline is a list of horizontal segments covering the sheet's full width; each says
// how high the packed area already reaches over that stretch.
struct Segment {
    int x = 0;
    int y = 0;
    int w = 0;
};

class Skyline {
public:
    Skyline(int width, int height) : m_width(width), m_height(height), m_segments{{0, 0, width}} {}

    /// Finds the lowest-then-leftmost spot for a w x h box and claims it.
    std::optional<PackPlace> insert(int w, int h) {
        int bestTop = std::numeric_limits<int>::max();
        int bestX = 0;
        int bestY = 0;
        std::size_t bestIndex = m_segments.size();
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            const std::optional<int> y = fitAt(i, w, h);
            if (y && *y + h < bestTop) {
                bestTop = *y + h;
                bestX = m_segments[i].x;
                bestY = *y;
                bestIndex = i;
            }
        }
        if (bestIndex == m_segments.size()) return std::nullopt;
        claim(bestIndex, bestX, bestY + h, w);
        m_usedWidth = std::max(m_usedWidth, bestX + w);
        m_usedHeight = std::max(m_usedHeight, bestY + h);
        return PackPlace{0, bestX, bestY};
    }

    [[nodiscard]] int usedWidth() const { return m_usedWidth; }
    [[nodiscard]] int usedHeight() const { return m_usedHeight; }

private:
    // The height a box of width w would rest at when its left edge is at segment i.
    std::optional<int> fitAt(std::size_t i, int w, int h) const {
        const int x = m_segments[i].x;
        if (x + w > m_width) return std::nullopt;
        int y = 0;
        int remaining = w;
        for (std::size_t j = i; remaining > 0; ++j) {
            y = std::max(y, m_segments[j].y);
            if (y + h > m_height) return std::nullopt;
            remaining -= m_segments[j].w;
        }
        return y;
    }

    void claim(std::size_t index, int x, int top, int w) {
        const int right = x + w;
        std::vector<Segment> next;
        next.reserve(m_segments.size() + 2);
        for (std::size_t i = 0; i < index; ++i) next.push_back(m_segments[i]);
        next.push_back({x, top, w});
        for (std::size_t i = index; i < m_segments.size(); ++i) {
            const Segment& s = m_segments[i];
            const int end = s.x + s.w;
            if (end <= right) continue;
            const int start = std::max(s.x, right);
            next.push_back({start, s.y, end - start});
        }
        m_segments.clear();
        for (const Segment& s : next) {
            if (!m_segments.empty() && m_segments.back().y == s.y) m_segments.back().w += s.w;
            else m_segments.push_back(s);
        }
    }

    int m_width;
    int m_height;
    std::vector<Segment> m_segments;
    int m_usedWidth = 0;
    int m_usedHeight = 0;
};

} // namespace

std::vector<std::size_t> packingOrder(const std::vector<PackSize>& sizes) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
        return sizes[a].w > sizes[b].w;
    });
    return order;
}

std::optional<PackResult> pack(const std::vector<PackSize>& sizes, PackLimits limits, std::size_t* tooLarge) {
    // Each box carries the gutter on its right and bottom; the packing area starts one
    // gutter in from the sheet's top-left, so every side of every drawing has a gutter.
    const int g = limits.gutter;
    const int area = limits.maxSide - g;
    PackResult result;
    result.places.resize(sizes.size());
    std::vector<Skyline> sheets;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int w = sizes[i].w + g;
        const int h = sizes[i].h + g;
        std::optional<PackPlace> place;
        for (std::size_t s = 0; s < sheets.size() && !place; ++s) {
            place = sheets[s].insert(w, h);
            if (place) place->sheet = static_cast<int>(s);
        }
        if (!place) {
            sheets.emplace_back(area, area);
            place = sheets.back().insert(w, h);
            if (!place) {
                if (tooLarge) *tooLarge = i;
                return std::nullopt;
            }
            place->sheet = static_cast<int>(sheets.size() - 1);
        }
        result.places[i] = {place->sheet, place->x + g, place->y + g};
    }
    for (const Skyline& s : sheets) result.sheets.push_back({s.usedWidth() + g, s.usedHeight() + g});
    return result;
}

} // namespace dulcora::artpack
