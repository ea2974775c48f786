#pragma once
// Checks and encodings for text that comes from outside (settings, the promotion feed) and
// ends up in an address, a link or a command line. Everything here is strict on purpose:
// what does not match is refused, never repaired.
#include <string>
#include <string_view>

namespace dulcora {

// A store package identifier in reverse-domain form: two or more dot-separated parts, each
// a letter followed by letters, digits or underscores ("com.dulcora.cakes").
[[nodiscard]] bool isPackageId(std::string_view id);

// Percent-encodes every byte outside the unreserved set (letters, digits, "-._~").
[[nodiscard]] std::string percentEncode(std::string_view text);

// An absolute http:// or https:// address with a host, printable ASCII only (no spaces,
// no control characters) and no user name or password in it.
[[nodiscard]] bool isWebAddress(std::string_view url);

// `text` made safe for a log line: bytes outside printable ASCII shown as \xNN, so text from
// outside cannot move the terminal's cursor or forge lines.
[[nodiscard]] std::string printableForLog(std::string_view text);

} // namespace dulcora
