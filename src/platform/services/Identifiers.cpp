/*
 * Validates and encodes text byte by byte, independently of the locale, for use in identifiers,
 * addresses and log lines. The checks answer yes or no and the encoders build a new string; no
 * state is kept between calls. Package identifiers are walked by hand, while addresses are parsed
 * by libcurl and then held to narrower rules.
 */
#include "platform/services/Identifiers.hpp"

#include <curl/curl.h>

#include <memory>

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

struct UrlFree {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};

// curl allocates the text it hands back, so it is copied and then released with curl_free. An
// absent part comes back as an empty string, which the caller tests for.
std::string urlPart(CURLU* handle, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
    std::string copy(text);
    curl_free(text);
    return copy;
}

} // namespace

bool isPackageId(std::string_view id) {
    std::size_t parts = 0;
    while (true) {
        const std::size_t dot = id.find('.');
        // With no dot left, substr takes the rest of the text. An empty part fails here, so "a..b"
        // and "com." are both refused.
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
    for (unsigned char c : text) {
        if (isLetter(static_cast<char>(c)) || isDigit(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' ||
            c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high half goes first: a space, 0x20, becomes %20.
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
        // The backslash is escaped too, as \x5c, so a literal "\x0a" in the text cannot pass for
        // an escaped newline.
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

bool isWebAddress(std::string_view url) {
    // This also refuses a zero byte, which would otherwise end the text early at c_str() below.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F) return false;
    std::unique_ptr<CURLU, UrlFree> handle(curl_url());
    if (!handle) return false;
    const std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
    const std::string scheme = urlPart(handle.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") return false;
    // The scheme must be written out: curl would otherwise guess one for "host/path".
    std::string head = text.substr(0, scheme.size() + 3);
    for (char& c : head)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (head != scheme + "://") return false;
    if (urlPart(handle.get(), CURLUPART_HOST).empty()) return false;
    return urlPart(handle.get(), CURLUPART_USER).empty() && urlPart(handle.get(), CURLUPART_PASSWORD).empty();
}

} // namespace dulcora
