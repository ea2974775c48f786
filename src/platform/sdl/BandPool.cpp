/*
 * Hands out band numbers from one counter under one lock, to sleeping helpers and the calling
 * thread alike, so the shared job fields hold a single run at a time.
 */
#include "platform/sdl/BandPool.hpp"

#include <algorithm>

namespace dulcora {

BandPool::BandPool(int helpers) {
    for (int i = 0; i < helpers; ++i) m_helpers.emplace_back([this] { work(); });
}

BandPool::~BandPool() {
    {
        // Under the lock, so a helper between testing m_stop and falling asleep cannot miss the
        // wake.
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    for (auto& t : m_helpers) t.join();
}

int BandPool::helpersHere() {
    // An unknown core count is 0, which clamps from -1 to no helpers; run then paints every band
    // on the caller.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, 3);
}

// Paints the next band if one is left; the lock is let go while it paints.
bool BandPool::takeAndPaint(std::unique_lock<std::mutex>& lock) {
    if (!m_paint || m_next >= m_bands) return false;
    int band = m_next++;
    const auto* paint = m_paint;
    lock.unlock();
    (*paint)(band);
    lock.lock();
    if (--m_left == 0) m_done.notify_all();
    return true;
}

void BandPool::work() {
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || (m_paint && m_next < m_bands); });
        if (m_stop) return;
        while (takeAndPaint(lock)) {}
    }
}

void BandPool::run(int bands, const std::function<void(int)>& paint) {
    if (bands <= 0) return;
    std::unique_lock lock(m_lock);
    m_paint = &paint;
    m_bands = bands;
    m_next = 0;
    m_left = bands;
    lock.unlock();
    m_wake.notify_all();
    lock.lock();
    while (takeAndPaint(lock)) {}
    // Bands taken by helpers may still be painting through the caller's function, so it must
    // outlive them.
    m_done.wait(lock, [this] { return m_left == 0; });
    m_paint = nullptr;
    m_bands = 0;
}

} // namespace dulcora
