/*
 * Validates and encodes text byte by byte, with plain ASCII range tests that do not depend on the
 * locale. isWebAddress strips the scheme, cuts out the authority and leaves host and port to
 * isAuthority; isPackageId splits at dots and tests each piece with isIdPart. The two encoders
 * escape the bytes they do not pass through, each with its own set and notation. No function keeps
 * state between calls.
 */
#include "platform/services/Identifiers.hpp"

#include <string>

namespace dulcora {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isIdPart(std::string_view part) {
    if (part.empty() || !isLetter(part.front())) return false;
    for (char c : part)
        if (!isLetter(c) && !isDigit(c) && c != '_') return false;
    return true;
}

bool isHostCharacter(char c) { return isLetter(c) || isDigit(c) || c == '-' || c == '.' || c == '_'; }

// A host name or IPv4 address, or an IPv6 address in brackets; then an optional port.
bool isAuthority(std::string_view authority) {
    std::string_view host = authority, port;
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        // An unclosed bracket or an empty "[]" is refused.
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : host.substr(1, close - 1))
            if (!isDigit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F') && c != ':' && c != '.') return false;
        // For "[::1]:8080" close is 4, so port becomes ":8080" and host "[::1]". Text after the
        // bracket must start with a colon.
        port = host.substr(close + 1);
        if (!port.empty() && port.front() != ':') return false;
        host = host.substr(0, close + 1);
    } else {
        // Splits at the first colon, so a bare "::1" leaves an empty host and is refused; IPv6
        // needs its brackets.
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) port = host.substr(colon), host = host.substr(0, colon);
        if (host.empty() || host.front() == '.' || host.front() == '-') return false;
        for (char c : host)
            if (!isHostCharacter(c)) return false;
    }
    if (port.empty()) return true;
    port.remove_prefix(1); // the colon
    // A colon with no digits is refused, and five digits cap the value at 99999, so the sum below
    // cannot overflow.
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
        if (!isDigit(c)) return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

} // namespace

bool isPackageId(std::string_view id) {
    std::size_t parts = 0;
    while (true) {
        const std::size_t dot = id.find('.');
        // With no dot left, substr takes the whole rest. Leading, trailing or doubled dots give an
        // empty part, which isIdPart refuses.
        if (!isIdPart(id.substr(0, dot))) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        id.remove_prefix(dot + 1);
    }
    return parts >= 2;
}

std::string percentEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned so that bytes from 0x80 up give a valid index into hex: a space becomes
    // "%20", the byte 0xC3 "%C3".
    for (unsigned char c : text) {
        if (isLetter(static_cast<char>(c)) || isDigit(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' ||
            c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string printableForLog(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        // The backslash is escaped as well, to "\x5c", so a literal "\x0a" in the text cannot be
        // mistaken for an escaped newline.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

// Read here rather than by the web library, which lives in the web helper, not the game.
bool isWebAddress(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F) return false;
    std::string lower(url.substr(0, 8));
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    std::size_t at = 0;
    if (lower.rfind("http://", 0) == 0) at = 7;
    else if (lower.rfind("https://", 0) == 0) at = 8;
    else return false;
    std::string_view rest = url.substr(at);
    // Ends at the first slash, question mark or hash, so an @ later in the path or query is
    // allowed.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // No user or password: nothing secret rides in an address.
    return authority.find('@') == std::string_view::npos && isAuthority(authority);
}

} // namespace dulcora
