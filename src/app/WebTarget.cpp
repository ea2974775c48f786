// The browser page's composition root: Web Audio, the page's storage and fetch, downloads and
// the browser's print dialog. Art, sounds and settings sit in the page's file system under the
// data folder (unpacked there by the page before the program starts). A page cannot close
// itself, so Quit ends play here and the page shows its end panel.
#include <cstdio>

#include "app/Game.hpp"
#include "app/Target.hpp"
#include "platform/services/ImageCodec.hpp"
#include "platform/web/FetchWeb.hpp"
#include "platform/web/Page.hpp"
#include "platform/web/PageFiles.hpp"
#include "platform/web/WebAudioBackend.hpp"
#include "platform/web/WebServices.hpp"
#include "platform/web/WebStore.hpp"

namespace dulcora {

namespace {

class WebTarget final : public Target {
public:
    Expected<std::string> assetsFolder(const GameOptions& o) override {
        std::string assets = o.assetsDir.empty() ? std::string("/data") : o.assetsDir;
        std::FILE* f = std::fopen((assets + "/shell/shell.json").c_str(), "rb");
        if (!f) return Expected<std::string>::failure(assets + ": the game's art is not there");
        std::fclose(f);
        return assets;
    }

    // Read like every other file of the page (no file streams in the browser build).
    SettingsResult readSettings(const std::string& path) override {
        auto text = PageFiles().read(path);
        if (!text) return SettingsError{path + ": cannot be read"};
        return parseSettings(*text, path);
    }

    std::unique_ptr<SoundBackend> makeSound() override { return std::make_unique<WebAudioBackend>(); }

    TargetServices makeServices(const TargetSetup& setup) override {
        TargetServices s;
        s.store = std::make_unique<WebStore>();
        s.web = std::make_unique<FetchWeb>();
        // No adverts in a page (as on the desktop); analytics as the settings say, over fetch.
        s.analytics = matomoAnalytics(setup, *s.web);
        if (!s.analytics) s.analytics = std::make_unique<NullAnalytics>();
        s.ads = std::make_unique<NoAdService>();
        auto save = std::make_unique<WebSaveDialog>();
        auto printer = std::make_unique<WebPrinter>();
        auto links = std::make_unique<WebStoreLinks>();
        s.report = [saver = save.get(), print = printer.get(), opened = links.get()](nlohmann::json& out) {
            out["saved"] = saver->downloads();
            for (int i = 0; i < print->printed(); ++i) out["prints"].push_back(nlohmann::json::object());
            out["links"] = opened->opened();
        };
        s.save = std::move(save);
        s.printer = std::move(printer);
        s.links = std::move(links);
        // The page's file system holds the data; a module's sheets decode one per frame.
        s.assets = std::make_unique<PageFiles>();
        s.tasks = std::make_unique<PageTaskRunner>();
        return s;
    }

    // The page cannot wait: answers arrive between frames, and the caller asks again later.
    bool wait(int) override { return false; }

    bool writePicture(const Image& image, const std::string& path) override {
        auto png = encodePng(image);
        return png && writePageFile(path, *png);
    }

    // The store is written and the sound stopped; the page's frames stop and it shows its end
    // panel, whose button starts a new game in the same page.
    void quit() override {
        stopPageLoop();
        pageEvent("ended");
    }
};

} // namespace

std::unique_ptr<Target> targetFor(const GameOptions&) { return std::make_unique<WebTarget>(); }

} // namespace dulcora
