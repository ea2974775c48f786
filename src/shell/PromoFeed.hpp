#pragma once
// What the Shell accepts from the promotion server. The feed's `gTitle` ends up in a URL and
// its `gId` in a store link that the desktop opens, so both are held to what they can
// legitimately be; anything else counts as if the element were missing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Image.hpp"
#include "engine/render/RenderList.hpp"

namespace dulcora {

// A picture base name: a letter or digit, then up to 63 letters, digits, '_' or '-'.
[[nodiscard]] bool isPictureName(std::string_view name);
// `text` without the spaces, tabs and line breaks around it (hand-written feeds have them).
[[nodiscard]] std::string trimmed(std::string_view text);

struct PromoFeed {
    std::string gTitle;  // empty when missing or refused
    std::string gId;     // empty when missing or refused
    std::string refused; // why a value was refused, for the log; empty when none was
};

// Reads the two elements under the root of the feed document's text values.
[[nodiscard]] PromoFeed readPromoFeed(std::string_view gTitle, std::string_view gId);

// The promotion picture's address: `server` (ending in "/") + "mobile/promo/" + the encoded
// picture name + ".png".
[[nodiscard]] std::string promoPictureUrl(const std::string& server, const std::string& gTitle);

// A drawing of a downloaded picture with its top left at (0, 0), scaled to fit a `box` x `box`
// square (keeping its proportions). The drawing owns the pixels; empty images give null.
[[nodiscard]] std::shared_ptr<DrawingDef> pictureDrawing(Image image, double box);

} // namespace dulcora
