/*
 * Reduces a proposed name to a plain file name: it filters bytes, trims the ends, shortens, then
 * trims again.
 */
#include "platform/services/SaveDialog.hpp"

namespace dulcora {

namespace {

constexpr std::size_t maxNameBytes = 200;

// UTF-8 continuation bytes have the form 10xxxxxx.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Shortens to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cutUtf8(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte to be cut. Limiting "abcé" (5 bytes) to 4 would split the é, so
    // end steps back to 3 and leaves "abc".
    std::size_t end = limit;
    while (end > 0 && isContinuationByte(text[end])) --end;
    text.resize(end);
    return text;
}

std::string shorten(const std::string& name) {
    if (name.size() <= maxNameBytes) return name;
    const std::size_t dot = name.rfind('.');
    // An extension counts only up to 16 bytes, dot included. A 210-byte name ending in ".png"
    // keeps those 4 bytes and has its stem cut to 196.
    const bool keepExtension = dot != std::string::npos && dot > 0 && name.size() - dot <= 16;
    const std::string extension = keepExtension ? name.substr(dot) : std::string();
    return cutUtf8(name.substr(0, keepExtension ? dot : name.size()), maxNameBytes - extension.size()) + extension;
}

} // namespace

std::string sanitizeFileName(std::string_view proposed) {
    std::string name;
    for (char c : proposed) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        name.push_back(c == '/' || c == '\\' ? '-' : c);
    }
    const std::size_t first = name.find_first_not_of(". ");
    name.erase(0, first == std::string::npos ? name.size() : first);
    const std::size_t last = name.find_last_not_of(' ');
    name.erase(last == std::string::npos ? 0 : last + 1);
    name = shorten(name);
    // Shortening can leave a space at the new end, hence the second trim.
    const std::size_t kept = name.find_last_not_of(' ');
    name.erase(kept == std::string::npos ? 0 : kept + 1);
    return name.empty() ? std::string("Dulcora") : name;
}

} // namespace dulcora
