// The headless composition root, for the automation driver and the end-to-end tests: a sound
// recorder, recording advert, analytics and store-link services the driver reports on, a save
// dialog that writes into --save-dir and a printer that records its jobs. The store, the web
// client and the art files are the real Linux ones.
#include <filesystem>
#include <optional>

#include "app/Game.hpp"
#include "app/LinuxTarget.hpp"
#include "engine/sound/RecordingSoundBackend.hpp"
#include "platform/desktop/FileAssetSource.hpp"
#include "platform/headless/HeadlessPrinter.hpp"
#include "platform/headless/HeadlessSaveDialog.hpp"

namespace dulcora {

namespace {

class HeadlessTarget final : public LinuxTarget {
public:
    // Sound lengths come from the files, as the real mixer would play them.
    std::unique_ptr<SoundBackend> makeSound() override {
        return std::make_unique<RecordingSoundBackend>(soundFileDurationMs);
    }

    TargetServices makeServices(const TargetSetup& setup) override {
        TargetServices s;
        const GameOptions& o = setup.options;
        // With analytics on, the views are recorded for the driver and really sent.
        std::shared_ptr<Analytics> matomo = addLinuxServices(s, setup);
        s.keep.push_back(matomo);
        auto analytics = std::make_unique<RecordingAnalytics>(true, matomo.get());
        s.recordingAnalytics = analytics.get();
        s.analytics = std::move(analytics);

        auto ads = std::make_unique<RecordingAdService>(o.ads != GameOptions::Ads::Unavailable);
        ads->setInterstitialReady(o.ads == GameOptions::Ads::Ready);
        ads->setLoadsSucceed(o.ads == GameOptions::Ads::Ready);
        s.recordingAds = ads.get();
        s.ads = std::move(ads);

        auto save = std::make_unique<HeadlessSaveDialog>(
            o.saveDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(o.saveDir));
        auto printer = o.printPage ? std::make_unique<HeadlessPrinter>(o.printPage->first, o.printPage->second)
                                   : std::make_unique<HeadlessPrinter>(HeadlessPrinter::cancelling());
        auto links = std::make_unique<RecordingStoreLinks>();
        s.report = [saver = save.get(), print = printer.get(), opened = links.get()](nlohmann::json& out) {
            for (const auto& p : saver->written()) out["saved"].push_back(p.string());
            for (const auto& j : print->jobs())
                out["prints"].push_back(
                    {{"pages", j.pageCount}, {"pageWidth", j.pageWidth}, {"pageHeight", j.pageHeight}});
            out["links"] = opened->opened();
        };
        s.save = std::move(save);
        s.printer = std::move(printer);
        s.links = std::move(links);
        return s;
    }
};

} // namespace

std::unique_ptr<Target> headlessTarget() { return std::make_unique<HeadlessTarget>(); }

} // namespace dulcora
