#pragma once
// End-to-end tests drive the real game, headless, through the same Driver the command line
// offers, in process: one JSON command in, one JSON answer out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Driver.hpp"
#include "app/Game.hpp"

namespace dulcora::test {

// How long a `settle` may wait for module loads and web answers: it ends as soon as nothing
// is pending, so the cap costs nothing on a quick machine and holds on a loaded one.
constexpr double kSettleMs = 120000;

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("dulcora-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

class GameHarness {
public:
    explicit GameHarness(GameOptions o = {}) {
        o.headless = true;
        if (o.assetsDir.empty()) o.assetsDir = DULCORA_TEST_DATA_DIR;
        if (o.storeDir.empty()) o.storeDir = (store.path / "store").string();
        if (o.seed == 0) o.seed = 7;
        if (o.settingsFile.empty()) {
            // A promotion server that refuses at once, so no test waits on the network.
            o.settingsFile = (store.path / "settings.json").string();
            std::ofstream(o.settingsFile) << R"({"bannerCode":"b","interCode":"i","gameId":"com.dulcora.cakes",
                "trackingId":"t","promoServer":"http://127.0.0.1:9/"})";
        }
        auto g = Game::create(o);
        if (!g) throw std::runtime_error(g.error());
        game = std::move(g.value());
        driver = std::make_unique<Driver>(*game);
    }
    nlohmann::json cmd(const nlohmann::json& c) { return driver->handle(c); }
    nlohmann::json cmd(const std::string& line) { return driver->handle(line); }
    nlohmann::json advance(double ms) { return cmd({{"cmd", "advance"}, {"ms", ms}}); }
    nlohmann::json tap(const std::string& path) { return cmd({{"cmd", "tap"}, {"path", path}}); }
    nlohmann::json query(const std::string& path) { return cmd({{"cmd", "query"}, {"path", path}}); }
    nlohmann::json state() { return cmd({{"cmd", "state"}}); }
    // Agrees to the consent notice and waits out the splash (no promotion server answers).
    void toMenu() {
        advance(200);
        auto t = query("mv_terms");
        if (t.value("frame", 1) == 2) { EXPECT_TRUE(tap("mv_terms.btnAgree")["ok"]); }
        for (int i = 0; i < 200 && state()["shell"]["firstTimePlay"] == true; ++i) {
            cmd({{"cmd", "settle"}, {"timeout_ms", 50}});
            advance(100);
        }
        advance(500);
    }

    TempDir store;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
};

} // namespace dulcora::test
