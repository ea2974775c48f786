#pragma once
// What a recorder keeps of what it saw: the last few hundred entries, oldest first. A
// recorder lives as long as the program (the headless game, the automation driver), so an
// unbounded list would grow with every minute of play.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace dulcora {

// Enough for any test or driver script to read back a screen's worth of calls.
constexpr std::size_t kRecentEntries = 500;

template <class T>
class RecentList {
public:
    explicit RecentList(std::size_t limit = kRecentEntries) : m_limit(limit) {}

    void push_back(T value) {
        ++m_total;
        if (m_limit == 0) return;
        if (m_items.size() == m_limit) m_items.pop_front();
        m_items.push_back(std::move(value));
    }
    void clear() { m_items.clear(); }

    [[nodiscard]] std::size_t size() const { return m_items.size(); }
    [[nodiscard]] bool empty() const { return m_items.empty(); }
    [[nodiscard]] const T& operator[](std::size_t i) const { return m_items[i]; }
    [[nodiscard]] const T& back() const { return m_items.back(); }
    [[nodiscard]] T& back() { return m_items.back(); }
    [[nodiscard]] auto begin() const { return m_items.begin(); }
    [[nodiscard]] auto end() const { return m_items.end(); }
    [[nodiscard]] auto begin() { return m_items.begin(); }
    [[nodiscard]] auto end() { return m_items.end(); }
    // Everything ever pushed, including what has been let go.
    [[nodiscard]] std::uint64_t total() const { return m_total; }
    [[nodiscard]] std::vector<T> toVector() const { return {m_items.begin(), m_items.end()}; }

private:
    std::size_t m_limit;
    std::deque<T> m_items;
    std::uint64_t m_total = 0;
};

} // namespace dulcora
