#pragma once
// Where the game's own files come from: the data folder on the desktop, files packed into the
// page in a browser, a table in memory in tests. Loading code asks for bytes and pictures by
// path and never touches a file itself, so it runs the same on every target.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.hpp"
#include "engine/render/Sheet.hpp"

namespace dulcora {

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The whole of the file at `path`; nothing when it is missing or cannot be read.
    // May be called from several tasks at once.
    [[nodiscard]] virtual std::optional<std::string> read(const std::string& path) = 0;
    // An art sheet read and decoded to RGBA; nothing when it is missing or not a picture.
    // May be called from several tasks at once.
    [[nodiscard]] virtual std::optional<Image> readImage(const std::string& path) = 0;
    // An art sheet read straight into a smaller copy, for the sheet to keep in place of its
    // pixels, where this platform keeps art so; null where it does not (or cannot read it
    // so), and readImage is asked instead. May be called from several tasks at once.
    [[nodiscard]] virtual std::shared_ptr<const SheetCopy> readCompact(const std::string& /*path*/) { return nullptr; }
};

// Files and pictures held in memory, by path.
class MemoryAssetSource : public AssetSource {
public:
    void add(const std::string& path, std::string bytes) {
        std::lock_guard lock(m_mutex);
        m_files[path] = std::move(bytes);
    }
    void addImage(const std::string& path, Image image) {
        std::lock_guard lock(m_mutex);
        m_images[path] = std::move(image);
    }
    void remove(const std::string& path) {
        std::lock_guard lock(m_mutex);
        m_files.erase(path);
        m_images.erase(path);
    }
    std::optional<std::string> read(const std::string& path) override {
        std::lock_guard lock(m_mutex);
        auto it = m_files.find(path);
        if (it == m_files.end()) return std::nullopt;
        return it->second;
    }
    std::optional<Image> readImage(const std::string& path) override {
        std::lock_guard lock(m_mutex);
        auto it = m_images.find(path);
        if (it == m_images.end()) return std::nullopt;
        return it->second;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::map<std::string, Image> m_images;
};

} // namespace dulcora
