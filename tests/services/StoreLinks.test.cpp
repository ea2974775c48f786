/*
 * Checks the way from a market link to an opened store page: which links are accepted, how the
 * addresses are formed from an id, and what the recording and desktop openers do with a link.
 * Opening takes two steps: open says at once whether the link was taken, and the callback gets the
 * outcome later, from poll. The desktop tests run a shell script in place of xdg-open, which
 * appends a line per call to a log file that the test reads back.
 */
#include "platform/services/StoreLinks.hpp"
#include "platform/desktop/DesktopStoreLinks.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

namespace dulcora {
namespace {

struct LinkCase {
    const char* link;
    bool valid;
};

class StoreLinkValidation : public testing::TestWithParam<LinkCase> {};

TEST_P(StoreLinkValidation, OnlyMarketDetailsWithAReverseDomainIdPasses) {
    // Only the presence of an id is compared, not its text.
    EXPECT_EQ(storeLinkPackageId(GetParam().link).has_value(), GetParam().valid) << GetParam().link;
}

// The shortest valid id here is a.b, two parts of one letter. The refused rows include empty
// parts, parts that begin with a digit or an underscore, and extra text after the id, down to a
// single space or newline. Test names carry the row's index, so inserting a row renames those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Links, StoreLinkValidation,
    testing::Values(LinkCase{"market://details?id=com.other.game", true},
                    LinkCase{"market://details?id=com.Other_Game.v2", true}, LinkCase{"market://details?id=a.b", true},
                    LinkCase{"market://details?id=com", false}, LinkCase{"market://details?id=com.", false},
                    LinkCase{"market://details?id=.com.x", false}, LinkCase{"market://details?id=com..x", false},
                    LinkCase{"market://details?id=com.1x", false}, LinkCase{"market://details?id=_com.x", false},
                    LinkCase{"market://details?id=com.x&referrer=y", false},
                    LinkCase{"market://details?id=com.x;touch /tmp/pwned", false},
                    LinkCase{"market://details?id=com.x$(id)", false}, LinkCase{"market://details?id=com.x\n", false},
                    LinkCase{"market://details?id=com.x ", false}, LinkCase{"market://details?id=com.x/../y", false},
                    LinkCase{"market://details?id=com.ş.x", false}, LinkCase{"MARKET://details?id=com.x", false},
                    LinkCase{"https://play.google.com/store/apps/details?id=com.x", false}, LinkCase{"--help", false},
                    LinkCase{"", false}),
    [](const auto& info) { return (info.param.valid ? "Valid" : "Invalid") + std::to_string(info.index); });

TEST(StoreLinks, LinkAndWebPageForAnId) {
    EXPECT_EQ(storeLinkFor("com.other.game"), "market://details?id=com.other.game");
    EXPECT_EQ(storeWebPageFor("com.other.game"), "https://play.google.com/store/apps/details?id=com.other.game");
}

TEST(RecordingStoreLinks, RecordsWhatItWasAskedAndRefuses) {
    RecordingStoreLinks links;
    std::optional<bool> opened;
    EXPECT_TRUE(links.open("market://details?id=com.other.game", [&](bool o) { opened = o; }));
    EXPECT_FALSE(links.open("market://details?id=evil;rm"));
    // This tests that the optional is empty, not that it holds false: the callback has to wait for
    // poll although open has already returned true.
    EXPECT_FALSE(opened);
    links.poll();
    EXPECT_EQ(opened, true);
    EXPECT_EQ(links.opened(), std::vector<std::string>{"market://details?id=com.other.game"});
    EXPECT_EQ(links.refused(), std::vector<std::string>{"market://details?id=evil;rm"});
}

// xdg-open stand-ins that log "<argument count>:<first argument>" per call.
class DesktopStoreLinksTest : public testing::Test {
protected:
    // Must stay declared before m_log, whose initialiser uses it; members are initialised in the
    // order of declaration.
    test::ScratchFolder m_scratch;
    std::filesystem::path m_log = m_scratch / "calls";

    // The logging line runs before the given behaviour, so a call is recorded even when the script
    // then exits with an error.
    std::string xdgOpen(const std::string& behaviour) {
        return test::writeScript(m_scratch / "xdg-open",
                                 "printf '%s:%s\\n' \"$#\" \"$1\" >> '" + m_log.string() + "'\n" + behaviour)
            .string();
    }
    // Polls up to 500 times with 5 ms between, so it waits at least 2.5 seconds before giving up.
    // It then returns an empty optional, which equals neither true nor false and fails the
    // caller's comparison. The link must be one that open accepts.
    std::optional<bool> openAndWait(DesktopStoreLinks& links, const std::string& link) {
        std::optional<bool> opened;
        EXPECT_TRUE(links.open(link, [&](bool o) { opened = o; }));
        EXPECT_FALSE(opened);
        for (int i = 0; i < 500 && !opened; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            links.poll();
        }
        return opened;
    }
};

TEST_F(DesktopStoreLinksTest, MarketLinkThatFailsOpensTheStoresWebPage) {
    // The script exits with 4 for a market link and 0 for anything else, so the second attempt
    // succeeds. The leading 1 in both log lines shows that the link arrives as a single argument.
    DesktopStoreLinks links({xdgOpen("case \"$1\" in market:*) exit 4;; esac\nexit 0")});
    EXPECT_EQ(openAndWait(links, "market://details?id=com.other.game"), true);
    EXPECT_EQ(test::readText(m_log), "1:market://details?id=com.other.game\n"
                                     "1:https://play.google.com/store/apps/details?id=com.other.game\n");
}

TEST_F(DesktopStoreLinksTest, MarketLinkThatOpensNeedsNoWebPage) {
    DesktopStoreLinks links({xdgOpen("exit 0")});
    EXPECT_EQ(openAndWait(links, "market://details?id=com.other.game"), true);
    EXPECT_EQ(test::readText(m_log), "1:market://details?id=com.other.game\n");
}

TEST_F(DesktopStoreLinksTest, NothingOpensIsReportedAsNotOpened) {
    DesktopStoreLinks links({xdgOpen("exit 3")});
    EXPECT_EQ(openAndWait(links, "market://details?id=com.other.game"), false);
    // No program exists at this path. The link is still taken, and the failure to start arrives
    // through the callback as false.
    DesktopStoreLinks missing({(m_scratch / "no-xdg-open").string()});
    EXPECT_EQ(openAndWait(missing, "market://details?id=com.other.game"), false);
}

TEST_F(DesktopStoreLinksTest, InvalidLinkRunsNothing) {
    DesktopStoreLinks links({xdgOpen("exit 0")});
    EXPECT_FALSE(links.open("market://details?id=com.x;touch pwned"));
    EXPECT_EQ(links.pending(), 0u);
    // The script's first call would create the log, so its absence shows that the script never
    // ran.
    EXPECT_FALSE(std::filesystem::exists(m_log));
}

} // namespace
} // namespace dulcora
