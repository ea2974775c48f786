// What the Shell accepts from the promotion server, and the picture it makes of an answer.
#include <gtest/gtest.h>

#include "shell/PromoFeed.hpp"

namespace dulcora {
namespace {

// One candidate name and whether isPictureName should accept it.
struct NameCase {
    const char* text;
    bool ok;
};

class PictureNames : public testing::TestWithParam<NameCase> {};

TEST_P(PictureNames, OnlyPlainBaseNamesPass) { EXPECT_EQ(isPictureName(GetParam().text), GetParam().ok); }

// A name starts with a letter or digit and goes on with letters, digits, underscores or hyphens,
// up to 64 characters. Dots, slashes, percent signs, spaces, line breaks and bytes outside ASCII
// are refused, since the name becomes part of a URL.
INSTANTIATE_TEST_SUITE_P(
    Shell, PictureNames,
    testing::Values(NameCase{"choco", true}, NameCase{"Cake_2-b", true}, NameCase{"9lives", true}, NameCase{"", false},
                    NameCase{"_hidden", false}, NameCase{"-x", false}, NameCase{"a.png", false},
                    NameCase{"../etc", false}, NameCase{"a/b", false}, NameCase{"a b", false}, NameCase{"a%2e", false},
                    NameCase{"caf\xc3\xa9", false}, NameCase{"a\nb", false},
                    NameCase{"a123456789012345678901234567890123456789012345678901234567890123", true},     // 64
                    NameCase{"a1234567890123456789012345678901234567890123456789012345678901234", false})); // 65

// Surrounding white space is trimmed before a value is judged. A refused value comes back empty,
// and the refused text names its field; a value that was simply absent is empty without such a
// note.
TEST(ShellPromoFeed, RefusedValuesReadAsMissingAndSayWhy) {
    auto feed = readPromoFeed("  choco\n", "com.other.game");
    EXPECT_EQ(feed.gTitle, "choco");
    EXPECT_EQ(feed.gId, "com.other.game");
    EXPECT_TRUE(feed.refused.empty());

    feed = readPromoFeed("x'; rm", "com.other.game\x1b[2J");
    EXPECT_EQ(feed.gTitle, "");
    EXPECT_EQ(feed.gId, "");
    EXPECT_NE(feed.refused.find("gTitle"), std::string::npos);
    EXPECT_EQ(feed.refused.find('\x1b'), std::string::npos) << "log text is made printable";

    feed = readPromoFeed("", "game");
    EXPECT_EQ(feed.gId, "") << "a package id has at least two parts";
    EXPECT_EQ(feed.refused.find("gTitle"), std::string::npos) << "a missing title is not a refusal";
}

TEST(ShellPromoFeed, PictureUrlAndFit) {
    EXPECT_EQ(promoPictureUrl("https://promo.test/", "choco_1"), "https://promo.test/mobile/promo/choco_1.png");
    Image tall(40, 200);
    // The height decides the scale: 120 / 200 = 0.6, so the 40 pixel width becomes 24. Only the
    // local rectangle shrinks; the source width stays 40. An image without pixels gives no
    // drawing.
    auto d = pictureDrawing(tall, 120);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->local.x, 0);
    EXPECT_EQ(d->local.y, 0);
    EXPECT_DOUBLE_EQ(d->local.w, 24);
    EXPECT_DOUBLE_EQ(d->local.h, 120);
    EXPECT_EQ(d->sheet->width, 40) << "the drawing keeps its own pixels";
    EXPECT_EQ(d->sw, 40);
    EXPECT_FALSE(pictureDrawing(Image{}, 120));
}

} // namespace
} // namespace dulcora
