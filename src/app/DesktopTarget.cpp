// The desktop window's composition root: real sound, the desktop's dialogs, and the services
// every Linux target shares.
#include <filesystem>

#include "app/Game.hpp"
#include "app/LinuxTarget.hpp"
#include "platform/desktop/DesktopAdService.hpp"
#include "platform/desktop/DesktopPrinter.hpp"
#include "platform/desktop/DesktopSaveDialog.hpp"
#include "platform/desktop/DesktopStoreLinks.hpp"
#include "platform/sdl/SdlMixerBackend.hpp"

namespace dulcora {

namespace {

class DesktopTarget final : public LinuxTarget {
public:
    std::unique_ptr<SoundBackend> makeSound() override { return std::make_unique<SdlMixerBackend>(); }

    TargetServices makeServices(const TargetSetup& setup) override {
        TargetServices s;
        const bool verbose = setup.options.verbose;
        std::unique_ptr<Analytics> matomo = addLinuxServices(s, setup);
        if (matomo) s.analytics = std::move(matomo);
        else s.analytics = std::make_unique<NullAnalytics>();
        s.ads = std::make_unique<DesktopAdService>(setup.settings.adsEnabled, verbose);
        // The desktop file is named after the app's own package id.
        const std::string appId = setup.settings.gameId;
        DesktopSaveDialog::Options so;
        so.verbose = verbose;
        so.appId = appId;
        auto save = std::make_unique<DesktopSaveDialog>(so);
        DesktopPrinter::Options po;
        po.verbose = verbose;
        po.appId = appId;
        // The print dialog's helper is installed beside the program.
        po.printDialog = (programFolder() / "dulcora-print-dialog").string();
        auto printer = std::make_unique<DesktopPrinter>(po);
        s.setParentWindow = [saver = save.get(), print = printer.get()](const std::string& handle) {
            saver->setParentWindow(handle);
            print->setParentWindow(handle);
        };
        s.save = std::move(save);
        s.printer = std::move(printer);
        DesktopStoreLinks::Options lo;
        lo.verbose = verbose;
        s.links = std::make_unique<DesktopStoreLinks>(lo);
        return s;
    }
};

} // namespace

std::unique_ptr<Target> desktopTarget() { return std::make_unique<DesktopTarget>(); }

} // namespace dulcora
