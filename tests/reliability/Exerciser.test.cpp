// The random player over every screen of the shell and of every recipe, from fixed seeds, so
// that a fault found once is found again on every run.
#include <gtest/gtest.h>

#include <unistd.h>

#include "Exerciser.hpp"

using namespace dulcora::reliability;

namespace {

// About 20,000 events per recipe, shared out over its screens; the shell's screens get
// a thousand each.
constexpr long kEventsPerRecipe = 20000;
constexpr long kEventsPerShellScreen = 1000;

struct Case {
    std::string group;
    Route route;
    std::uint64_t seed;
    long events;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const auto& g : allRouteGroups()) {
        long each = g.name == "shell" ? kEventsPerShellScreen
                                      : (kEventsPerRecipe + static_cast<long>(g.routes.size()) - 1) /
                                            static_cast<long>(g.routes.size());
        std::uint64_t seed = 1;
        for (const auto& r : g.routes) out.push_back({g.name, r, seed++, each});
    }
    return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.group << "/" << c.route.name << " seed " << c.seed; }

class RandomPlay : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(RandomPlay, HoldsEveryCheck) {
    const Case& c = GetParam();
    auto work = std::filesystem::temp_directory_path() /
                ("dulcora-exercise-" + std::to_string(::getpid()) + "-" + c.group + "-" + c.route.name);
    std::filesystem::remove_all(work);
    try {
        // The recipes' screens stay in the recipe here; the long run (scripts/exercise) leaves
        // them as often as chance has it.
        Figures f = exerciseRoute(c.route, c.group, c.seed, c.events, work, DULCORA_TEST_DATA_DIR,
                                  c.group == "shell" ? std::vector<std::string>{} : kLeavingButtons);
        EXPECT_EQ(f.events, c.events);
        RecordProperty("slowest_ms", static_cast<int>(f.slowestMs));
        std::printf("%ld events, %ld commands, %.0f ms of game time in %.0f ms, %d restarts (%d back along the "
                    "route), slowest %.0f ms: %s\n",
                    f.events, f.commands, f.gameMs, f.realMs, f.restarts, f.returns, f.slowestMs,
                    f.slowestCommand.c_str());
    } catch (const ExerciseFault& e) { ADD_FAILURE() << e.what(); }
    std::filesystem::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Screens, RandomPlay, ::testing::ValuesIn(cases()), [](const auto& info) {
    std::string name = info.param.group + "_" + info.param.route.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});
