#pragma once
// The two targets the Linux program is built for, and what they share.
#include <filesystem>
#include <memory>

#include "app/Target.hpp"

namespace dulcora {

[[nodiscard]] std::unique_ptr<Target> desktopTarget();
[[nodiscard]] std::unique_ptr<Target> headlessTarget();

// The folder the program lives in, so a build runs from anywhere.
[[nodiscard]] std::filesystem::path programFolder();

// What the two Linux targets answer alike: the data folder beside the program, the settings
// file, a real wait, handing freed memory back after a load, and PNG screenshots on disk.
class LinuxTarget : public Target {
public:
    [[nodiscard]] Expected<std::string> assetsFolder(const GameOptions& options) override;
    [[nodiscard]] SettingsResult readSettings(const std::string& path) override;
    bool wait(int ms) override;
    void loaded() override;
    [[nodiscard]] bool writePicture(const Image& image, const std::string& path) override;
};

// What both Linux targets share: the store file, curl, the art files with worker threads, and
// the Matomo analytics adapter when the settings turn analytics on (returned, not yet wired).
[[nodiscard]] std::unique_ptr<Analytics> addLinuxServices(TargetServices& services, const TargetSetup& setup);

} // namespace dulcora
