#pragma once
// What a hardware renderer keeps per drawing between frames, and how it finds it again. The
// keys own everything they compare: a sheet's id (never reused, unlike its address) and the
// rectangle, plus for a drawing with its colour work baked in the colour transform and
// matrix, compared in full; the hash only picks the bucket. Shared by the window and the
// browser's renderer.
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/render/RenderList.hpp"

namespace dulcora {

struct DrawingKey {
    std::uint64_t sheet = 0; // Sheet::id()
    int sx = 0, sy = 0, sw = 0, sh = 0;
    int level = 0; // 0: the sheet's own resolution; 1: half of it each way

    [[nodiscard]] static DrawingKey of(const DrawingDef& d, int level = 0) {
        return {d.sheet ? d.sheet->id() : 0, d.sx, d.sy, d.sw, d.sh, level};
    }
    bool operator==(const DrawingKey&) const = default;
};

// A drawing as drawn with `color` and `matrix` worked into its pixels.
struct ProcessedKey {
    DrawingKey drawing;
    ColorTransform color;
    std::optional<ColorMatrix> matrix;

    // Bit for bit, so a NaN matches itself and never makes a new entry every frame.
    bool operator==(const ProcessedKey& o) const {
        if (!(drawing == o.drawing) || std::memcmp(&color, &o.color, sizeof color) != 0) return false;
        if (matrix.has_value() != o.matrix.has_value()) return false;
        return !matrix || std::memcmp(matrix->m.data(), o.matrix->m.data(), sizeof(double) * matrix->m.size()) == 0;
    }
};

namespace texture_keys {
inline void mix(std::uint64_t& h, const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
}
} // namespace texture_keys

struct DrawingKeyHash {
    std::size_t operator()(const DrawingKey& k) const {
        std::uint64_t h = 1469598103934665603ull;
        texture_keys::mix(h, &k.sheet, sizeof k.sheet);
        const int rest[] = {k.sx, k.sy, k.sw, k.sh, k.level};
        texture_keys::mix(h, rest, sizeof rest);
        return static_cast<std::size_t>(h);
    }
};

struct ProcessedKeyHash {
    std::size_t operator()(const ProcessedKey& k) const {
        std::uint64_t h = DrawingKeyHash{}(k.drawing);
        texture_keys::mix(h, &k.color, sizeof k.color);
        if (k.matrix) texture_keys::mix(h, k.matrix->m.data(), sizeof(double) * k.matrix->m.size());
        return static_cast<std::size_t>(h);
    }
};

// Entries stamped with the frame they were last used in; old ones are dropped through a
// callback that frees what they hold.
template <class Key, class Value, class Hash>
class TextureCache {
public:
    Value* find(const Key& key, std::uint64_t frame) {
        auto it = m_entries.find(key);
        if (it == m_entries.end()) return nullptr;
        it->second.lastFrame = frame;
        return &it->second.value;
    }
    Value& insert(const Key& key, Value value, std::uint64_t frame) {
        auto& e = m_entries[key];
        e = {std::move(value), frame};
        return e.value;
    }
    // Drops what `stale(value, framesUnused)` says, handing each to `drop` first.
    template <class Stale, class Drop>
    void evict(std::uint64_t frame, Stale stale, Drop drop) {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (stale(it->second.value, frame - it->second.lastFrame)) {
                drop(it->second.value);
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    template <class Drop>
    void clear(Drop drop) {
        for (auto& [key, e] : m_entries) drop(e.value);
        m_entries.clear();
    }
    template <class Visit>
    void forEach(Visit visit) const {
        for (const auto& [key, e] : m_entries) visit(e.value);
    }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        Value value;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<Key, Entry, Hash> m_entries;
};

} // namespace dulcora
