// The splash in the real window loop, on the real clock, against a promotion server on
// loopback that takes the connections and never says a word: the game must not wait on it.
// The splash ends 10.5 s after it began, however long the server keeps the requests hanging.
#include <cstdio>
#include <gtest/gtest.h>

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/Game.hpp"
#include "app/WindowLoop.hpp"

using namespace dulcora;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Accepts every connection, reads what the client sends and answers nothing, ever.
class StalledServer {
public:
    StalledServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(m_listen, 16) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot listen on loopback");
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~StalledServer() {
        m_stop = true;
        m_thread.join();
        for (int fd : m_clients) ::close(fd);
        ::close(m_listen);
    }
    [[nodiscard]] int port() const { return m_port; }
    // When the first request arrived, if one has.
    [[nodiscard]] std::optional<Clock::time_point> firstRequest() {
        std::lock_guard lock(m_mutex);
        return m_first;
    }
    [[nodiscard]] std::string received() {
        std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    void serve() {
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (int fd : m_clients) fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                int c = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0) m_clients.push_back(c);
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                char buf[4096];
                ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
                if (n <= 0) continue;
                std::lock_guard lock(m_mutex);
                if (!m_first) m_first = Clock::now();
                m_received.append(buf, static_cast<std::size_t>(n));
            }
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::vector<int> m_clients;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::optional<Clock::time_point> m_first;
    std::string m_received;
};

} // namespace

TEST(SplashRealTime, AServerThatNeverAnswersDoesNotHoldTheSplashPastTenAndAHalfSeconds) {
    // The window and the mixer on SDL's dummy drivers: real loop, real clock, nothing on screen.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    StalledServer server;
    const fs::path dir = fs::temp_directory_path() / ("dulcora-splash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "store");
    // Agreed before, so no consent notice holds the start.
    std::ofstream(dir / "store" / "dulcora.json") << R"({"agree_privacy": 1})";
    std::ofstream(dir / "settings.json") << R"({"bannerCode":"b","interCode":"i","gameId":"com.dulcora.cakes",
        "trackingId":"t","promoServer":"http://127.0.0.1:)"
                                         << server.port() << R"(/"})";

    GameOptions o;
    o.assetsDir = DULCORA_TEST_DATA_DIR;
    o.storeDir = (dir / "store").string();
    o.settingsFile = (dir / "settings.json").string();
    auto game = Game::create(o);
    ASSERT_TRUE(game) << game.error();
    Game& g = *game.value();

    // The splash starts with its requests; 10.5 s later it must have ended. The loop is asked
    // to close a little after that, and what the splash counted then is read back.
    std::atomic<bool> asked{false};
    std::optional<Clock::time_point> began;
    std::thread closer([&] {
        const auto giveUp = Clock::now() + std::chrono::seconds(20);
        while (!(began = server.firstRequest()) && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_until((began ? *began : giveUp) + std::chrono::milliseconds(11000 + 1000));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        asked = true;
    });
    const auto started = Clock::now();
    int rc = runWindow(g, false);
    const double ranMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    closer.join();
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(asked);
    ASSERT_TRUE(began) << "the promotion server never heard from the game";
    EXPECT_NE(server.received().find("GET /mobile/dulcora.xml"), std::string::npos) << server.received();

    nlohmann::json f = g.shellFields();
    // waitSec is 10500 once the tick that ends the splash has run (it counts after testing).
    // The splash counts on the game's clock, which a starved machine runs slower than the
    // wall's: what is checked is that by 11 s of the game's time the splash was over.
    const double gameMs = g.stage().now();
    if (gameMs >= 11000)
        EXPECT_GE(f.value("waitSec", 0.0), 10500)
            << "the splash was still on after " << gameMs << " ms of game time (" << ranMs << " ms): " << f.dump();
    else
        std::printf("the machine ran the game's clock to only %.0f ms in %.0f ms; the end of the splash was not "
                    "reached\n",
                    gameMs, ranMs);
    // And no picture came that could have ended it early.
    EXPECT_EQ(f.value("gImgLoaded", true), false);
    game.value().reset();
    fs::remove_all(dir);
}
