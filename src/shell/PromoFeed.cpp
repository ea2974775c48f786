/*
 * Checks the two texts of a promotion, builds the address of its picture and wraps a loaded image
 * as a drawing. Each text is trimmed, then tested; one that fails is blanked and noted in
 * `refused`, while the other is kept. An empty text counts as absent, not as refused.
 */
#include "shell/PromoFeed.hpp"

#include <algorithm>

#include "platform/services/Identifiers.hpp"

namespace dulcora {

namespace {

bool isAsciiAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The picture keeps its own pixels: the drawing's sheet points into this very object.
struct OwnedPicture : DrawingDef {
    explicit OwnedPicture(Image pixels) : image(std::move(pixels)) {}
    Sheet image;
};

} // namespace

// Dots and slashes fail the character test and the first character must be a letter or digit:
// `cake-2` passes, `-cake` and `../cake` do not.
bool isPictureName(std::string_view name) {
    if (name.empty() || name.size() > 64 || !isAsciiAlnum(name.front())) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return isAsciiAlnum(c) || c == '_' || c == '-'; });
}

std::string trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

PromoFeed readPromoFeed(std::string_view gTitle, std::string_view gId) {
    PromoFeed feed{trimmed(gTitle), trimmed(gId), {}};
    if (!feed.gTitle.empty() && !isPictureName(feed.gTitle)) {
        feed.refused = "gTitle \"" + printableForLog(feed.gTitle) + "\" is not a picture name";
        feed.gTitle.clear();
    }
    if (!feed.gId.empty() && !isPackageId(feed.gId)) {
        if (!feed.refused.empty()) feed.refused += "; ";
        feed.refused += "gId \"" + printableForLog(feed.gId) + "\" is not a package id";
        feed.gId.clear();
    }
    return feed;
}

std::string promoPictureUrl(const std::string& server, const std::string& gTitle) {
    return server + "mobile/promo/" + percentEncode(gTitle) + ".png";
}

std::shared_ptr<DrawingDef> pictureDrawing(Image image, double box) {
    if (image.empty() || box <= 0) return nullptr;
    auto pic = std::make_shared<OwnedPicture>(std::move(image));
    pic->sheet = &pic->image;
    pic->sw = pic->image.width;
    pic->sh = pic->image.height;
    // The smaller ratio fits both sides and keeps the proportions: 400 x 200 in a box of 100 gives
    // 0.25, so 100 x 50. Smaller pictures are scaled up to the box.
    double s = std::min(box / pic->image.width, box / pic->image.height);
    pic->local = {0, 0, pic->image.width * s, pic->image.height * s};
    return pic;
}

} // namespace dulcora
