// The store killed mid-write: a child process flushes the store over and over and is killed
// with SIGKILL at a random moment. Whatever moment it was, the file holds either the state
// before the child or one the child flushed whole, and the next start reads it, clears the
// temporary files the dead child left and writes again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/Game.hpp"
#include "platform/desktop/FileStore.hpp"

using namespace dulcora;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Big enough that one flush takes several writes, so kills land inside them too.
const std::string kPad(96 * 1024, 'p');

int trials() {
    const char* n = std::getenv("DULCORA_KILL_TRIALS");
    return n ? std::max(1, std::atoi(n)) : 50;
}

// The states a reader may find: before the child (0), or one of the child's two (1, 2).
int whichState(const json& j) {
    if (!j.is_object()) return -1;
    auto num = [&](const char* k) { return j.contains(k) && j[k].is_number() ? j[k].get<double>() : -1.0; };
    if (num("jucat5") == 1 && !j.contains("agree_privacy") && num("jucat1") == 0) return 0;
    if (num("jucat5") != 0 || num("agree_privacy") != 1 || j.value("pad", "") != kPad) return -1;
    if (num("jucat1") == 1 && num("jucat2") == 1) return 1;
    if (num("jucat1") == 0 && num("jucat2") == 0) return 2;
    return -1;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> temporaries(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(".dulcora.json.tmp", 0) == 0) out.push_back(e.path());
    return out;
}

// The child: flushes the two states in turn until it is killed.
[[noreturn]] void flushForever(const fs::path& folder, int ready) {
    FileStore store(folder);
    store.set("jucat5", 0);
    store.set("agree_privacy", 1);
    store.set("pad", kPad);
    char go = 1;
    if (::write(ready, &go, 1) != 1) ::_exit(3);
    for (int k = 0;; ++k) {
        store.set("jucat1", k % 2 == 0 ? 1 : 0);
        store.set("jucat2", k % 2 == 0 ? 1 : 0);
        if (!store.flush()) ::_exit(4);
    }
}

} // namespace

TEST(StoreKill, AKilledFlushLeavesTheOldOrTheNewStoreAndTheNextStartCleansUp) {
    const fs::path root = fs::temp_directory_path() / ("dulcora-kill-" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::mt19937 rng(20261224);
    int leftTemporaries = 0, states[3] = {0, 0, 0};
    const int n = trials();
    for (int trial = 0; trial < n; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const fs::path folder = root / std::to_string(trial);
        fs::create_directories(folder);
        {
            FileStore before(folder);
            for (const char* k : {"jucat1", "jucat2", "jucat3", "jucat4"}) before.set(k, 0);
            before.set("jucat5", 1);
            ASSERT_TRUE(before.flush());
        }
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            flushForever(folder, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        char go = 0;
        ASSERT_EQ(::read(pipeFds[0], &go, 1), 1);
        ::close(pipeFds[0]);
        // Anywhere from before the first flush to some way into the run of flushes.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);

        const std::string text = readAll(folder / FileStore::fileName);
        const int state = whichState(json::parse(text, nullptr, false));
        ASSERT_GE(state, 0) << "the store after the kill: " << text.substr(0, 200);
        ++states[state];
        auto temps = temporaries(folder);
        if (!temps.empty()) ++leftTemporaries;

        // The next start, long enough after the kill that the dead child's files count as stale.
        for (const auto& t : temps) fs::last_write_time(t, fs::file_time_type::clock::now() - std::chrono::minutes(5));
        FileStore next(folder);
        EXPECT_TRUE(temporaries(folder).empty());
        EXPECT_EQ(next.get("jucat5")->number(), state == 0 ? 1 : 0);
        next.set("jucat3", 1);
        EXPECT_TRUE(next.flush()) << next.lastError();
        json after = json::parse(readAll(folder / FileStore::fileName), nullptr, false);
        EXPECT_EQ(after.value("jucat3", 0), 1);
        EXPECT_EQ(after.value("jucat5", -1), state == 0 ? 1 : 0);

        // Now and then the whole game starts on what the kill left.
        if (trial % 10 == 0) {
            GameOptions o;
            o.headless = true;
            o.assetsDir = DULCORA_TEST_DATA_DIR;
            o.storeDir = folder.string();
            auto game = Game::create(o);
            ASSERT_TRUE(game) << game.error();
            json store = game.value()->stateJson()["store"];
            EXPECT_EQ(store.value("jucat3", 0), 1);
            EXPECT_EQ(store.value("agree_privacy", 0), state == 0 ? 0 : 1);
        }
        fs::remove_all(folder);
    }
    fs::remove_all(root);
    std::printf(
        "%d kills: %d found the store as before, %d and %d in one of the new states; %d left a temporary file\n", n,
        states[0], states[1], states[2], leftTemporaries);
}
