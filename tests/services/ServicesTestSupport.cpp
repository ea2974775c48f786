/*
 * Supplies the surroundings the service tests run in: scratch folders and environment variables
 * that are put back on destruction, small file helpers, a predictable test picture and an HTTP
 * server on the loopback address. The server answers one client at a time on its own thread. Tests
 * add routes and read the recorded requests from theirs, so both collections are guarded by one
 * mutex, and a stop flag ends its waits early when the server is destroyed.
 */
#include "ServicesTestSupport.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dulcora::test {

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the six X characters in place and creates the folder, so the string holds
    // the real name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "dulcora-services-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // A test may have taken away the owner's rights to the folder, and without them its contents
    // could not be deleted. Errors go into the code because a destructor must not throw.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
        m_had = true;
        // Copied because the text getenv points to may change with the next setenv. The flag keeps
        // a variable that was empty apart from one that was not set.
        m_old = old;
    }
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (m_had) ::setenv(m_name.c_str(), m_old.c_str(), 1);
    else ::unsetenv(m_name.c_str());
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file that cannot be opened reads as an empty string, so callers who care must check that it
// exists.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path writeScript(const std::filesystem::path& path, const std::string& body) {
    writeText(path, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// Red grows from left to right, green from top to bottom and blue along the diagonal, so a flipped
// or shifted picture is noticeable. At width 800, red is 0 at x = 0 and 255 at x = 799. The max
// calls avoid a division by zero for pictures one pixel wide or high.
Image gradient(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
            p[2] = static_cast<std::uint8_t>((x + y) * 255 / std::max(1, width + height - 2));
            p[3] = 255;
        }
    return image;
}

LocalServer::LocalServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot start the local server");
    m_port = ntohs(address.sin_port);
    // Comes last because the thread uses the listener at once.
    m_thread = std::thread([this] { serve(); });
}

LocalServer::~LocalServer() {
    // The thread must have ended before its listener is closed, or it could poll a descriptor that
    // is gone or already reused.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void LocalServer::route(const std::string& path, Route route) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(route);
}

std::string LocalServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<LocalServer::Seen> LocalServer::seen() const {
    std::lock_guard lock(m_mutex);
    return m_seen;
}

void LocalServer::serve() {
    while (!m_stop) {
        pollfd entry{m_listener, POLLIN, 0};
        // Waking every 20 ms bounds how long an idle server takes to notice the stop flag.
        if (::poll(&entry, 1, 20) <= 0) continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        answer(client);
        ::close(client);
    }
}

// Reads one request, records it and sends the reply for its path. A client that stays silent for a
// second or hangs up early is dropped without being recorded.
void LocalServer::answer(int client) {
    std::string request;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t wanted = 0;
    while (true) {
        pollfd entry{client, POLLIN, 0};
        if (m_stop || ::poll(&entry, 1, 1000) <= 0) return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
        // The header's end is looked for until found, as it may arrive split over several reads.
        // The body length is then taken from Content-Length, spelled just so and inside the
        // header; without it the body counts as empty.
        if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
            const std::size_t length = request.find("Content-Length: ");
            wanted = length != std::string::npos && length < headerEnd ? std::stoul(request.substr(length + 16)) : 0;
        }
        if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + wanted) break;
    }
    // Cuts the request line at its spaces: "GET /a HTTP/1.1" gives the method "GET" and the path
    // "/a".
    const std::string method = request.substr(0, request.find(' '));
    const std::size_t pathStart = method.size() + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    Route route{404, "not here"};
    {
        std::lock_guard lock(m_mutex);
        m_seen.push_back({method, path, request.substr(headerEnd + 4, wanted), request.substr(0, headerEnd)});
        // The route is copied, so the lock is not held during the delay and the sending.
        if (const auto it = m_routes.find(path); it != m_routes.end()) route = it->second;
    }
    const auto until = std::chrono::steady_clock::now() + route.delay;
    // Waits in slices of 5 ms so that a long delay does not hold up the destructor.
    while (!m_stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string reply = "HTTP/1.1 " + std::to_string(route.status) +
                              " X\r\nContent-Length: " + std::to_string(route.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + route.body;
    std::size_t sent = 0;
    while (sent < reply.size() && !m_stop) {
        // May send only part of the reply, hence the loop. MSG_NOSIGNAL turns a client that has
        // hung up into an error return instead of a signal that would end the test program.
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

// Finds a port where a connection is refused: the system hands out a free one, and the socket is
// closed without ever listening. This holds as long as no other program takes the port in the
// meantime.
int closedPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return ntohs(address.sin_port);
}

} // namespace dulcora::test
