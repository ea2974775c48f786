#pragma once
// Timeouts and intervals on the stage's clock, in milliseconds. They keep running while the
// frame rate is 0. Each belongs to an owner so a module's timers die with it.
#include <cstdint>
#include <functional>
#include <vector>

namespace dulcora {

using OwnerId = int;

class Timers {
public:
    using Id = std::uint64_t;
    Id setTimeout(OwnerId owner, double now, double ms, std::function<void()> fn);
    Id setInterval(OwnerId owner, double now, double ms, std::function<void()> fn);
    void clear(Id id);
    void discardOwner(OwnerId owner);
    // Due time of the earliest live timer, or a negative number when none.
    [[nodiscard]] double nextDue() const;
    // Runs every timer due at or before `now`, in due order (ties in creation order).
    // Timers created while running wait for the next call unless already due.
    void runDue(double now);
    [[nodiscard]] std::size_t count() const;

private:
    struct Entry {
        Id id;
        OwnerId owner;
        double due;
        double period; // 0 for a timeout
        std::function<void()> fn;
        bool live = true;
    };
    std::vector<Entry> m_entries;
    Id m_next = 1;
};

} // namespace dulcora
