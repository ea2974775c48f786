/*
 * Scans SVG text for the fonts it asks for and turns the first problem into a message, without
 * parsing the XML. checkFonts gathers the leading family of each list through
 * requestedFontFamilies, passes over the generic names and asks fontconfig about the rest. The
 * answers sit in a cache behind one mutex that all calls share, so a family needs one fontconfig
 * match per process. An empty message means there was nothing to object to.
 */
#include "artpack/FontCheck.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include <fontconfig/fontconfig.h>

namespace dulcora::artpack {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Strips quotes together with whitespace, in any mix, from both ends; quotes inside the name stay.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (isSpace(s.front()) || s.front() == '\'' || s.front() == '"')) s.remove_prefix(1);
    while (!s.empty() && (isSpace(s.back()) || s.back() == '\'' || s.back() == '"')) s.remove_suffix(1);
    return s;
}

// Reads the value after `font-family` at `pos`: either an attribute (= "...") or a CSS
// declaration (: ...;). Returns the raw list, or an empty view when it is neither.
std::string_view familyValueAt(std::string_view src, std::size_t pos) {
    while (pos < src.size() && isSpace(src[pos])) ++pos;
    if (pos >= src.size()) return {};
    if (src[pos] == '=') {
        ++pos;
        while (pos < src.size() && isSpace(src[pos])) ++pos;
        if (pos >= src.size() || (src[pos] != '"' && src[pos] != '\'')) return {};
        const char quote = src[pos++];
        const std::size_t end = src.find(quote, pos);
        return end == std::string_view::npos ? std::string_view{} : src.substr(pos, end - pos);
    }
    // Neither sign follows when the words merely stand in running text, so such a hit yields
    // nothing.
    if (src[pos] != ':') return {};
    ++pos;
    // The last declaration of a rule may lack its semicolon, so the closing brace or the start of
    // the next tag ends the value as well.
    const std::size_t end = src.find_first_of(";}\"<", pos);
    return src.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
}

bool isGenericFamily(const std::string& family) {
    static const char* const generic[] = {"serif",   "sans-serif", "monospace", "cursive",
                                          "fantasy", "system-ui",  "inherit"};
    return std::any_of(std::begin(generic), std::end(generic), [&](const char* g) { return family == g; });
}

// Asks fontconfig what it would really use for the family. Cached: every drawing with
// text asks for the same one or two families.
bool familyInstalled(const std::string& family) {
    static std::mutex mutex;
    static std::map<std::string, bool> cache;
    const std::lock_guard lock(mutex);
    // Lower-casing makes differently spelled requests share one entry and lets the comparison
    // below ignore case.
    const std::string key = lower(family);
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    bool found = false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // FcFontMatch expects both substitutions to have been applied to the pattern; without them its
    // choice is not reliable.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // A match comes back even for a family that is absent, namely the nearest substitute, so only
    // the name shows whether the request was met. A font can carry several family names, hence the
    // loop over the index until no further name is found.
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* matched = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matched) == FcResultMatch; ++i)
            found = found || lower(reinterpret_cast<const char*>(matched)) == key;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    cache.emplace(key, found);
    return found;
}

} // namespace

std::vector<std::string> requestedFontFamilies(std::string_view svgSource) {
    static constexpr std::string_view keyword = "font-family";
    std::vector<std::string> families;
    for (std::size_t pos = svgSource.find(keyword); pos != std::string_view::npos;
         pos = svgSource.find(keyword, pos + keyword.size())) {
        const std::string_view list = familyValueAt(svgSource, pos + keyword.size());
        // Fallbacks after the comma are ignored: "Quicksand, sans-serif" gives Quicksand. An empty
        // view ends up as an empty name, which the next test drops.
        const std::string first(trim(list.substr(0, list.find(','))));
        if (!first.empty() && std::find(families.begin(), families.end(), first) == families.end())
            families.push_back(first);
    }
    return families;
}

bool hasText(std::string_view svgSource) {
    for (std::size_t pos = svgSource.find("<text"); pos != std::string_view::npos;
         pos = svgSource.find("<text", pos + 5)) {
        const std::size_t next = pos + 5;
        // The character after the name rules out longer element names such as textPath.
        if (next < svgSource.size() && (isSpace(svgSource[next]) || svgSource[next] == '>' || svgSource[next] == '/'))
            return true;
    }
    return false;
}

std::string checkFonts(std::string_view svgSource) {
    const std::vector<std::string> families = requestedFontFamilies(svgSource);
    if (families.empty() && hasText(svgSource))
        return "has text but names no font-family (the game's font is Quicksand)";
    for (const std::string& family : families) {
        // Generic names are aliases that resolve to a font with another name, so the installed
        // test would reject them.
        if (isGenericFamily(lower(family))) continue;
        if (!familyInstalled(family))
            return "font family \"" + family + "\" is not installed (fc-match falls back to another)";
    }
    return {};
}

} // namespace dulcora::artpack
