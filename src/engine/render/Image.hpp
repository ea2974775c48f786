#pragma once
// A plain RGBA picture in memory: straight (not premultiplied) alpha, rows top to bottom.
// The art sheets, screenshots, saved pictures and print pages all travel as this.
#include <atomic>
#include <cstdint>
#include <vector>

namespace dulcora {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    // A copy is another picture, with an id of its own; a moved-to image takes the id along and
    // the emptied one gets a fresh one.
    Image(const Image& o) : width(o.width), height(o.height), rgba(o.rgba) {}
    Image(Image&& o) noexcept : width(o.width), height(o.height), rgba(std::move(o.rgba)), m_id(o.m_id) {
        o.width = o.height = 0;
        o.m_id = nextId();
    }
    Image& operator=(const Image& o) {
        if (this != &o) {
            width = o.width;
            height = o.height;
            rgba = o.rgba;
            m_id = nextId();
        }
        return *this;
    }
    Image& operator=(Image&& o) noexcept {
        if (this != &o) {
            width = o.width;
            height = o.height;
            rgba = std::move(o.rgba);
            m_id = o.m_id;
            o.width = o.height = 0;
            o.m_id = nextId();
        }
        return *this;
    }

    // Names this picture object for caches (a renderer's textures): no two images alive at
    // the same time share one, and none is ever given out twice, so a cache keyed by it cannot
    // mistake a new picture at an old address for the old one. It names the object, not the
    // pixels: code that paints into an image in place must tell its caches itself.
    [[nodiscard]] std::uint64_t id() const { return m_id; }
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    [[nodiscard]] const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }

private:
    // Images are decoded on task threads, so the count is atomic.
    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    std::uint64_t m_id = nextId();
};

} // namespace dulcora
