// The long runs: the random player over every screen with many events (a million per recipe
// by default), or one game played at random for hours of game time while its memory is
// sampled. scripts/exercise and scripts/soak run it.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "Exerciser.hpp"

using namespace dulcora::reliability;
namespace fs = std::filesystem;

namespace {

const char* kUsage = "usage: dulcora_exercise [--events N] [--seed S] [--group G] [--route R] [--assets DIR]\n"
                     "       dulcora_exercise --soak-hours H [--sample-minutes M] [--seed S] [--assets DIR]\n"
                     "  --events  random events per group, shared out over its screens (default 1000000)\n"
                     "  --seed    first seed; each screen takes the next (default 1)\n"
                     "  --group   only this group (shell, recipe1, ...); --route only this screen\n"
                     "  --list    the groups and screens, one a line\n"
                     "  --soak-hours  one game played at random for H hours of game time, memory sampled\n";

// The second number in statm is the resident size in pages. With 4096-byte pages each counts as 4
// kB, so 250 pages give 1000. If the file cannot be opened or read the result is 0, which is not a
// real measurement.
long residentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Session and player live through the whole run, so whatever the game fails to release adds up
// from sample to sample. A fault is not caught here but goes up to main.
int soak(double hours, double sampleMinutes, std::uint64_t seed, const std::string& assets, const fs::path& work) {
    Session s(work, seed, assets);
    toMenu(s);
    RandomPlayer p(s, seed);
    // One game for the whole soak: the pause dialog's exit would end it.
    p.avoid("mv_exit.btn3");
    // The headless services keep a record of every call (screen views, advert calls, links);
    // their count tells the game's own growth apart from the records'.
    std::printf("game_minutes rss_kb heap_in_use_kb events restarts recorded_calls module\n");
    // Both times are turned into milliseconds of game time: 2 hours become 7,200,000 and 5 minutes
    // 300,000.
    p.playFor(hours * 3600000, sampleMinutes * 60000, [&](double ms) {
        // The heap figure counts bytes in use by the program. The resident size can stay high
        // after memory is freed, because the allocator may keep the pages, so the two are printed
        // side by side.
        struct mallinfo2 mi = mallinfo2();
        nlohmann::json st = s.must({{"cmd", "state"}});
        std::size_t records = 0;
        // A key absent from the state reads as null, whose size is 0, so it adds nothing to the
        // count.
        for (const char* k : {"analytics", "ads", "links", "web", "saved", "prints"}) records += st[k].size();
        // A state without a module prints a dash, which keeps the number of columns the same on
        // each line.
        std::printf("%.1f %ld %zu %ld %d %zu %s\n", ms / 60000, residentKb(), mi.uordblks / 1024, p.figures().events,
                    p.figures().restarts, records,
                    st["module"].is_string() ? st["module"].get<std::string>().c_str() : "-");
        // Output to a pipe or a file is buffered, so without the flush the latest samples would be
        // lost if the run were killed.
        std::fflush(stdout);
    });
    const Figures& f = p.figures();
    std::printf("# %ld events, %ld commands, %d restarts, %.0f s real time, slowest command %.0f ms: %s\n", f.events,
                f.commands, f.restarts, f.realMs / 1000, f.slowestMs, f.slowestCommand.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    long events = 1000000;
    std::uint64_t seed = 1;
    std::string group, route, assets = DULCORA_TEST_DATA_DIR;
    double soakHours = 0, sampleMinutes = 5;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the value and moves i past it, so in "--seed 7" the 7 is
        // not read as an option. With no argument left the program ends with code 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--events") events = std::stol(next());
        else if (a == "--seed") seed = std::stoull(next());
        else if (a == "--group") group = next();
        else if (a == "--route") route = next();
        else if (a == "--assets") assets = next();
        else if (a == "--soak-hours") soakHours = std::stod(next());
        else if (a == "--sample-minutes") sampleMinutes = std::stod(next());
        else if (a == "--list") {
            for (const auto& g : allRouteGroups())
                for (const auto& r : g.routes) std::printf("%s %s\n", g.name.c_str(), r.name.c_str());
            return 0;
        } else {
            std::fputs(kUsage, a == "--help" ? stdout : stderr);
            return a == "--help" ? 0 : 2;
        }
    }
    // The process number keeps runs at the same time out of each other's folders. Such numbers
    // come round again, hence the clearing of an old folder first.
    fs::path work = fs::temp_directory_path() / ("dulcora-exercise-" + std::to_string(::getpid()));
    fs::remove_all(work);
    int failures = 0;
    try {
        // A soak takes the place of the routes: the event count, group and route options have no
        // part in it.
        if (soakHours > 0) {
            int rc = soak(soakHours, sampleMinutes, seed, assets, work);
            fs::remove_all(work);
            return rc;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAULT %s\n", e.what());
        return 1;
    }
    long total = 0;
    for (const auto& g : allRouteGroups()) {
        if (!group.empty() && g.name != group) continue;
        // Rounds up so that the shares do not fall short: 1000000 events over 12 screens make
        // 83334 each, 1000008 in all. The share is worked out before --route is looked at, so a
        // screen run alone gets as many events as in the full run.
        long each = (events + static_cast<long>(g.routes.size()) - 1) / static_cast<long>(g.routes.size());
        long groupEvents = 0;
        std::uint64_t s = seed;
        for (const auto& r : g.routes) {
            // The seed is used up even by a screen that is then skipped. This is what lets one
            // screen be repeated alone: the fifth of a group, started with seed 1, gets 5 either
            // way. Each group counts from the first seed again.
            std::uint64_t routeSeed = s++;
            if (!route.empty() && r.name != route) continue;
            fs::path dir = work / (g.name + "-" + r.name);
            // A fault ends only its own screen and is counted; the others still run. The events of
            // the failed screen are not in the totals, because no figures come back from it.
            try {
                Figures f = exerciseRoute(r, g.name, routeSeed, each, dir, assets);
                groupEvents += f.events;
                std::printf("%s/%s seed %llu: %ld events, %ld commands, %.0f s game time, %.0f s real, %d restarts "
                            "(%d back along the route), %d screenshots, slowest %.0f ms: %s\n",
                            g.name.c_str(), r.name.c_str(), static_cast<unsigned long long>(routeSeed), f.events,
                            f.commands, f.gameMs / 1000, f.realMs / 1000, f.restarts, f.returns, f.screenshots,
                            f.slowestMs, f.slowestCommand.c_str());
            } catch (const std::exception& e) {
                ++failures;
                std::printf("FAULT %s\n", e.what());
            }
            std::fflush(stdout);
            // Stands after the catch, so a screen's folder goes whether it passed or not.
            fs::remove_all(dir);
        }
        std::printf("%s: %ld events\n", g.name.c_str(), groupEvents);
        total += groupEvents;
    }
    std::printf("total: %ld events, %d faults\n", total, failures);
    fs::remove_all(work);
    // One fault on any screen is enough for exit code 1, which lets a calling script tell without
    // reading the output.
    return failures ? 1 : 0;
}
