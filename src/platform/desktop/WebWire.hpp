#pragma once
// What the game and its web helper (dulcora-web) say to each other over their socket: a
// request for a transfer, and the transfer's outcome with the answer's bytes. Each message is
// its length (4 bytes) and then its fields; numbers are little-endian, texts length-first.
// Nothing in a message is trusted beyond its bounds: a length past what a side accepts makes
// the whole stream bad.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/Web.hpp"

namespace dulcora::webwire {

struct Request {
    RequestId id = 0;
    bool post = false;     // else a GET
    std::uint64_t cap = 0; // the answer's size cap, in bytes
    std::string url;
    std::string body; // a POST's
};

struct Answer {
    RequestId id = 0;
    WebOutcome outcome;
    std::string body;
};

// The largest message either side takes: the largest answer allowed and room for its fields.
constexpr std::size_t maxFields = std::size_t{64} * 1024;
constexpr std::size_t maxMessage = std::size_t{4} * 1024 * 1024 + maxFields;

void append(std::string& out, const Request& request);
void append(std::string& out, const Answer& answer);

enum class Take { Incomplete, Taken, Bad };
// Takes the first whole message off the front of `buffer`.
[[nodiscard]] Take take(std::string& buffer, Request& request);
[[nodiscard]] Take take(std::string& buffer, Answer& answer);

} // namespace dulcora::webwire
