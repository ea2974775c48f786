// What every target's composition root builds alike.
#include "app/Target.hpp"

#include <cstdio>
#include <random>

#include "app/Game.hpp"
#include "platform/services/MatomoAnalytics.hpp"

namespace dulcora {

std::unique_ptr<Analytics> matomoAnalytics(const TargetSetup& setup, Web& web) {
    const Settings& settings = setup.settings;
    if (!settings.analyticsEnabled) return nullptr;
    MatomoAnalytics::Options ao;
    ao.server = settings.analyticsServer;
    ao.gameId = settings.gameId;
    Stage* stage = &setup.stage;
    ao.now = [stage] { return stage->now(); };
    // Its own generator: the game's random numbers must not depend on what is reported.
    auto rng = std::make_shared<std::minstd_rand>(static_cast<std::uint32_t>(setup.seed));
    ao.random = [rng] { return static_cast<std::uint32_t>((*rng)()); };
    if (setup.options.verbose) ao.log = [](const std::string& m) { std::fprintf(stderr, "dulcora: %s\n", m.c_str()); };
    return std::make_unique<MatomoAnalytics>(web, ao);
}

} // namespace dulcora
