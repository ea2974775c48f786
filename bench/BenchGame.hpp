#pragma once
// What the whole-game benchmarks share: a scratch folder with settings whose promotion server
// refuses at once, headless game options, and the way from launch to the menu.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Driver.hpp"
#include "app/Game.hpp"

namespace dulcora::bench {

inline std::string scratch(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("dulcora-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::ofstream(p / "settings.json") << R"({"bannerCode":"b","interCode":"i","gameId":"com.dulcora.cakes",
        "trackingId":"t","promoServer":"http://127.0.0.1:9/"})";
    return p.string();
}

inline GameOptions options(const std::string& dir) {
    GameOptions o;
    o.headless = true;
    o.assetsDir = DULCORA_BENCH_DATA_DIR;
    o.storeDir = dir + "/store";
    o.settingsFile = dir + "/settings.json";
    o.seed = 3;
    return o;
}

// Agree, wait out the splash, and stand on the menu.
inline void toMenu(Driver& d) {
    d.handle(R"({"cmd":"advance","ms":100})");
    d.handle(R"({"cmd":"tap","path":"mv_terms.btnAgree"})");
    for (int i = 0; i < 200; ++i) {
        d.handle(R"({"cmd":"settle","timeout_ms":20})");
        d.handle(R"({"cmd":"advance","ms":100})");
    }
}

} // namespace dulcora::bench
