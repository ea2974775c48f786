#pragma once
// A few threads that paint the bands of a software-rendered frame (SoftwareRenderer::setBands)
// beside the thread that asked. They sleep between frames.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dulcora {

class BandPool {
public:
    // `helpers` threads besides the caller's own.
    explicit BandPool(int helpers);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // Calls paint(0) .. paint(bands - 1), some on the helpers, and returns when all are done.
    void run(int bands, const std::function<void(int)>& paint);
    // Threads that paint: the helpers and the caller.
    [[nodiscard]] int threads() const { return static_cast<int>(m_helpers.size()) + 1; }
    // As many as are worth it here: the cores but one for the rest of the program, at most 4.
    static int helpersHere();

private:
    void work();
    bool takeAndPaint(std::unique_lock<std::mutex>& lock);

    std::mutex m_lock;
    std::condition_variable m_wake, m_done;
    const std::function<void(int)>* m_paint = nullptr;
    int m_bands = 0, m_next = 0, m_left = 0;
    bool m_stop = false;
    std::vector<std::thread> m_helpers;
};

} // namespace dulcora
