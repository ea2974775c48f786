#pragma once
#include "platform/services/AdService.hpp"

namespace dulcora {

// The desktop adapter: there is no advert SDK on Linux, so the service is never available.
// When the settings enable adverts it says so once on stderr (with verbose on), so a tester
// knows why none appear.
class DesktopAdService final : public AdService {
public:
    DesktopAdService(bool enabledInSettings, bool verbose);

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
