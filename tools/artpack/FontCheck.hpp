#pragma once
// librsvg silently falls back to another face when a font is missing, which would bake the
// wrong lettering into the sheets without anyone noticing. The packer therefore checks that
// every family a drawing asks for is installed before it renders anything.
#include <string>
#include <string_view>
#include <vector>

namespace dulcora::artpack {

/// The first family of every `font-family` list in the SVG source (attribute or CSS),
/// unquoted, in order of appearance, duplicates removed.
[[nodiscard]] std::vector<std::string> requestedFontFamilies(std::string_view svgSource);

/// True when the source has a <text> element.
[[nodiscard]] bool hasText(std::string_view svgSource);

/// Checks the fonts of one SVG source. Returns an error message or an empty string.
/// Safe to call from several threads.
[[nodiscard]] std::string checkFonts(std::string_view svgSource);

} // namespace dulcora::artpack
