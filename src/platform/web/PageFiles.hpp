#pragma once
// The game's own files as the page holds them: the data packages are unpacked into the page's
// file system under the data folder before anything asks for them (see page.js).
#include "engine/io/AssetSource.hpp"
#include "platform/services/AdService.hpp"

namespace dulcora {

class PageFiles final : public AssetSource {
public:
    std::optional<std::string> read(const std::string& path) override;
    std::optional<Image> readImage(const std::string& path) override;
    // The sheet's PNG file itself, which the page's file system holds already: the sheet is
    // decoded only when it is first drawn (and uploaded, then let go), so the first frame
    // decodes only the sheets it shows.
    std::shared_ptr<const SheetCopy> readCompact(const std::string& path) override;
};

// The page file a sheet kept by readCompact comes from; null for any other copy.
[[nodiscard]] const std::string* pageFileOf(const SheetCopy& copy);

// Writes `bytes` to `path` in the page's file system (driver screenshots); false on failure.
bool writePageFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// There is no advert service in a browser page: never available, nothing shown.
class NoAdService final : public AdService {
public:
    [[nodiscard]] bool available() const override { return false; }
    void start(const std::string&) override {}
    void setChildDirected(bool) override {}
    void showBanner(BannerPlace) override {}
    bool setVisible(bool) override { return false; }
    void loadInterstitial(const std::string&) override {}
    [[nodiscard]] bool interstitialReady() const override { return false; }
    void showInterstitial() override {}
    void onDismissed(std::function<void()>) override {}
};

} // namespace dulcora
