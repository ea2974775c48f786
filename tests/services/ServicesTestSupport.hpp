#pragma once
// What the services tests share: a scratch folder per test, small executable scripts that
// stand in for desktop helpers (zenity, lp, xdg-open), and a tiny HTTP server on 127.0.0.1.
#include "engine/render/Image.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dulcora::test {

// A fresh empty folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Sets (or, with nothing, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    bool m_had = false;
    std::string m_old;
};

void writeText(const std::filesystem::path& path, const std::string& text);
[[nodiscard]] std::string readText(const std::filesystem::path& path);
// Writes a /bin/sh script (the body after the #! line) and makes it executable.
std::filesystem::path writeScript(const std::filesystem::path& path, const std::string& body);

// An opaque picture with a different colour in every pixel, so mix-ups show.
[[nodiscard]] Image gradient(int width, int height);

// A one-connection-at-a-time HTTP/1.1 server on an ephemeral loopback port. Routes are exact
// paths; anything else is a 404.
class LocalServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0}; // before the answer is sent
    };
    struct Seen {
        std::string method;
        std::string path;
        std::string body;
        std::string head; // the request line and headers
    };

    LocalServer();
    ~LocalServer();
    void route(const std::string& path, Route route);
    [[nodiscard]] std::string url(const std::string& path) const;
    [[nodiscard]] std::vector<Seen> seen() const;

private:
    void serve();
    void answer(int client);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    std::vector<Seen> m_seen;
    std::thread m_thread;
};

// A loopback port with nothing listening on it.
[[nodiscard]] int closedPort();

} // namespace dulcora::test
