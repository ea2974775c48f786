#pragma once
// An art sheet: the picture that a library's drawings are cut from. Its pixels may be let go
// once a window holds them as textures, or be kept only as a smaller copy (SheetCopy), and be
// read again from where they came from when the software renderer (the saved or printed
// picture) or a lost graphics device needs them whole.
//
// Every sheet has an id no other sheet in the process ever gets, so caches keyed by it can
// never take a new sheet for an old one that happened to live at the same address.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/render/Image.hpp"

namespace dulcora {

// A smaller copy of a sheet's pixels that gives back any rectangle of them exactly (deflated
// tiles on the desktop). A sheet that has one keeps it in place of its pixels.
class SheetCopy {
public:
    virtual ~SheetCopy() = default;
    // The straight RGBA pixels of [x, x + w) x [y, y + h), rows top to bottom, w * 4 bytes
    // each. False when the rectangle leaves the sheet or the copy is damaged. Safe from any
    // thread.
    virtual bool unpack(int x, int y, int w, int h, std::vector<std::uint8_t>& out) const = 0;
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
    [[nodiscard]] virtual std::size_t bytes() const = 0;
};

// A sheet's copy with some of its drawings cut out ahead (while a library loads, on a task),
// so that the renderer meeting one first takes the cut instead of inflating it in a frame.
// A rectangle cut ahead is handed out once, to the first unpack that asks for exactly it; then
// it is the caller's and the copy holds nothing more of it. Safe from any thread.
class CutAheadCopy : public SheetCopy {
public:
    explicit CutAheadCopy(std::shared_ptr<const SheetCopy> inner) : m_inner(std::move(inner)) {}
    // Cuts [x, x + w) x [y, y + h) now, unless it is cut ahead already; false when the copy
    // cannot give it.
    bool cutAhead(int x, int y, int w, int h);
    bool unpack(int x, int y, int w, int h, std::vector<std::uint8_t>& out) const override;
    [[nodiscard]] int width() const override { return m_inner->width(); }
    [[nodiscard]] int height() const override { return m_inner->height(); }
    // The packed copy and the cuts not taken yet.
    [[nodiscard]] std::size_t bytes() const override;
    [[nodiscard]] std::size_t aheadBytes() const;

private:
    struct Cut {
        int x, y, w, h;
        std::vector<std::uint8_t> px;
    };
    std::shared_ptr<const SheetCopy> m_inner;
    mutable std::mutex m_lock;
    mutable std::vector<Cut> m_cuts;
    mutable std::size_t m_aheadBytes = 0;
};

class Sheet {
public:
    // Reads the sheet's pixels again; nullopt when they cannot be had.
    using Reread = std::function<std::optional<Image>()>;

    // A sheet with no way to read its pixels again keeps them for good.
    explicit Sheet(Image pixels, Reread reread = {});
    // A sheet kept only as `copy` from the start; its pixels come back from the copy.
    Sheet(std::shared_ptr<const SheetCopy> copy, Reread reread = {});
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    const int width;
    const int height;

    [[nodiscard]] std::uint64_t id() const { return m_id; }
    // The pixels: the kept ones, else those someone still holds, else made again from the
    // copy or read again on the calling thread (and not kept). Null when they cannot be had.
    // Safe from any thread.
    [[nodiscard]] std::shared_ptr<const Image> pixels() const;
    // Lets the kept pixels go when they can be read again; from then on the sheet keeps
    // none, and pixels() reads them whenever nobody holds them.
    void releasePixels() const;
    [[nodiscard]] bool keepsPixels() const;
    [[nodiscard]] bool canReread() const { return static_cast<bool>(m_reread) || static_cast<bool>(copy()); }
    // Keeps `copy` (of this sheet's size) in place of the pixels, which are let go.
    void keepCopy(std::shared_ptr<const SheetCopy> copy) const;
    [[nodiscard]] std::shared_ptr<const SheetCopy> copy() const;
    // How the pixels are read again, for reading them on another thread: the function does
    // not need the sheet, which may be gone by the time it finishes.
    [[nodiscard]] const Reread& reread() const { return m_reread; }
    // Expires when the sheet is destroyed; for caches that outlive it.
    [[nodiscard]] std::weak_ptr<const void> lifetime() const { return m_life; }

private:
    std::uint64_t m_id;
    Reread m_reread;
    std::shared_ptr<const void> m_life;
    mutable std::mutex m_lock;
    mutable std::shared_ptr<const Image> m_kept;
    mutable std::weak_ptr<const Image> m_lent;
    mutable std::shared_ptr<const SheetCopy> m_copy;
};

} // namespace dulcora
