/*
 * Exercises CurlWeb against a local HTTP server: text, XML and picture answers, each kind of
 * failure, and the records kept for every request. A test sets a route, starts a request with a
 * callback, then calls wait(), which delivers the callbacks and returns true once nothing is
 * pending. Answers carry an outcome and a payload, so tests check the outcome before they touch
 * the document or image.
 */
#include "platform/desktop/CurlWeb.hpp"
#include "platform/services/ImageCodec.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>

namespace dulcora {

// GoogleTest finds this by argument-dependent lookup, so it sits in dulcora and not in the unnamed
// namespace below. Without it a failed comparison would print the enum's raw value.
void PrintTo(WebFailure failure, std::ostream* out) { *out << toString(failure); }

namespace {

using namespace std::chrono_literals;
using test::LocalServer;

const std::string feed = "<feed><gTitle>choco</gTitle><gId>com.other.game</gId></feed>";

// Gives a valid PNG of the shared gradient as a string, the form a route body takes. Tests can
// then compare decoded pixels with the same gradient, or cut the string short to damage it.
std::string pngBytes(int width, int height) {
    const auto bytes = encodePng(test::gradient(width, height));
    return {bytes->begin(), bytes->end()};
}

class CurlWebTest : public testing::Test {
protected:
    CurlWebTest() : m_web(CurlWeb::Options{shortLimits(), false}) {}

    static WebLimits shortLimits() {
        WebLimits limits;
        limits.connectTimeoutMs = 1000;
        // The delays in this file are chosen around this limit: a 1500 ms route overruns 400 ms
        // and must time out, while wait(3000) leaves ample room for that failure to be reported.
        limits.totalTimeoutMs = 400;
        return limits;
    }

    // Declared before the client so that it is destroyed after it; requests still in flight at the
    // end of a test keep a live server.
    LocalServer m_server;
    CurlWeb m_web;
};

TEST_F(CurlWebTest, PostSendsTheBodyAndAnswersWithText) {
    m_server.route("/mobile/g.php?game=com.dulcora.cakes", {200, "thanks"});
    std::optional<TextAnswer> answer;
    m_web.post(m_server.url("/mobile/g.php?game=com.dulcora.cakes"), "", [&](TextAnswer a) { answer = std::move(a); });
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->outcome.ok());
    EXPECT_EQ(answer->text, "thanks");
    const auto seen = m_server.seen();
    // Exactly one request, so the client neither repeated the POST nor sent a probe first. The
    // empty body must not turn it into a GET.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "");
}

TEST_F(CurlWebTest, XmlFeedIsParsed) {
    m_server.route("/mobile/dulcora.xml", {200, feed});
    std::optional<XmlAnswer> answer;
    m_web.getXml(m_server.url("/mobile/dulcora.xml"), [&](XmlAnswer a) { answer = std::move(a); });
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(answer && answer->outcome.ok()) << answer->outcome.detail;
    EXPECT_STREQ(answer->document->document_element().child("gId").text().get(), "com.other.game");
}

TEST_F(CurlWebTest, PictureIsDecoded) {
    m_server.route("/mobile/promo/choco.png", {200, pngBytes(40, 30)});
    std::optional<ImageAnswer> answer;
    m_web.getImage(m_server.url("/mobile/promo/choco.png"), [&](ImageAnswer a) { answer = std::move(a); });
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(answer && answer->outcome.ok()) << answer->outcome.detail;
    EXPECT_EQ(answer->image.width, 40);
    EXPECT_EQ(answer->image.height, 30);
    // PNG is lossless, so the pixels must match exactly, not just the size.
    EXPECT_EQ(answer->image.rgba, test::gradient(40, 30).rgba);
}

TEST_F(CurlWebTest, CompletionNeverRunsInsideTheCallThatStartedIt) {
    m_server.route("/f.xml", {200, feed});
    int calls = 0;
    m_web.getXml(m_server.url("/f.xml"), [&](XmlAnswer) { ++calls; });
    m_web.getXml("ftp://127.0.0.1/f.xml", [&](XmlAnswer) { ++calls; }); // fails at once, reported later
    EXPECT_EQ(calls, 0);
    // Both requests count as pending, including the one whose address is already known to be bad.
    // Its callback waits for wait() like any other, so callers need not expect re-entry.
    EXPECT_EQ(m_web.pending(), 2u);
    ASSERT_TRUE(m_web.wait(3000));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m_web.pending(), 0u);
}

TEST_F(CurlWebTest, CompletionMayStartTheNextRequest) {
    m_server.route("/f.xml", {200, feed});
    m_server.route("/p.png", {200, pngBytes(4, 4)});
    std::optional<ImageAnswer> picture;
    // The picture request starts while wait() is running this callback. The single wait() below
    // must therefore cover the new request too, and not return after the feed alone.
    m_web.getXml(m_server.url("/f.xml"), [&](XmlAnswer) {
        m_web.getImage(m_server.url("/p.png"), [&](ImageAnswer a) { picture = std::move(a); });
    });
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->outcome.ok());
}

// One row of the failure table: which call to make, what the server answers, and the failure
// expected. The route holds status, body and an optional delay.
struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique and made of characters
    // GoogleTest accepts there, such as letters and digits.
    const char* name;
    enum Kind { Text, Xml, Image } kind;
    LocalServer::Route route;
    WebFailure expected;
};

class CurlWebFailure : public CurlWebTest, public testing::WithParamInterface<FailureCase> {};

// Every way an answer can go wrong arrives as a failure, never as an empty success.
TEST_P(CurlWebFailure, IsReportedAsAFailure) {
    const FailureCase& c = GetParam();
    m_server.route("/x", c.route);
    std::optional<WebOutcome> outcome;
    bool hasPayload = false;
    const std::string url = m_server.url("/x");
    // The three calls have different answer types, so each callback reduces its answer to an
    // outcome and a flag for a non-empty payload. The checks after the switch are then shared.
    switch (c.kind) {
    case FailureCase::Text:
        m_web.post(url, "", [&](TextAnswer a) {
            outcome = a.outcome;
            hasPayload = !a.text.empty();
        });
        break;
    case FailureCase::Xml:
        m_web.getXml(url, [&](XmlAnswer a) {
            outcome = a.outcome;
            hasPayload = a.document != nullptr;
        });
        break;
    case FailureCase::Image:
        m_web.getImage(url, [&](ImageAnswer a) {
            outcome = a.outcome;
            hasPayload = !a.image.empty();
        });
        break;
    }
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->failure, c.expected) << toString(outcome->failure) << ": " << outcome->detail;
    EXPECT_FALSE(hasPayload);
    // The record must agree with the callback, and there must be one only: a failed request is not
    // tried again.
    const auto records = m_web.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].done);
    EXPECT_EQ(records[0].failure, c.expected);
}

// Several rows sit just past a size: 65537 bytes for a feed, 4194305 for a picture, 2049 pixels
// for a width. NotFound sends a well-formed feed with a 404, so the status has to win over a body
// that would parse. TruncatedPng keeps the first 120 bytes, so the file signature is intact and
// the decoder itself must notice the loss.
INSTANTIATE_TEST_SUITE_P(
    Answers, CurlWebFailure,
    testing::Values(
        FailureCase{"NotFound", FailureCase::Xml, {404, feed}, WebFailure::HttpStatus},
        FailureCase{"ServerError", FailureCase::Text, {500, "oops"}, WebFailure::HttpStatus},
        FailureCase{"ServerErrorPicture", FailureCase::Image, {500, ""}, WebFailure::HttpStatus},
        FailureCase{"SlowerThanTheTimeout", FailureCase::Xml, {200, feed, 1500ms}, WebFailure::Timeout},
        FailureCase{"OversizedFeed", FailureCase::Xml, {200, std::string(64 * 1024 + 1, ' ')}, WebFailure::TooLarge},
        FailureCase{
            "OversizedPicture", FailureCase::Image, {200, std::string(4 * 1024 * 1024 + 1, 'x')}, WebFailure::TooLarge},
        FailureCase{"MalformedXml", FailureCase::Xml, {200, "<feed><gTitle>x</feed>"}, WebFailure::BadXml},
        FailureCase{"NotXmlAtAll", FailureCase::Xml, {200, "hello"}, WebFailure::BadXml},
        FailureCase{"TwoRootElements", FailureCase::Xml, {200, "<a/><b/>"}, WebFailure::BadXml},
        FailureCase{"NotAPng", FailureCase::Image, {200, "GIF89a....."}, WebFailure::BadImage},
        FailureCase{"TruncatedPng", FailureCase::Image, {200, pngBytes(64, 64).substr(0, 120)}, WebFailure::BadImage},
        FailureCase{"PictureWiderThanTheCap", FailureCase::Image, {200, pngBytes(2049, 1)}, WebFailure::BadImage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurlWebTest, RefusedConnectionIsANetworkFailure) {
    std::optional<WebOutcome> outcome;
    m_web.getXml("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/f.xml",
                 [&](XmlAnswer a) { outcome = a.outcome; });
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->failure, WebFailure::Network);
}

TEST_F(CurlWebTest, OnlyHttpAndHttpsAreFetched) {
    std::vector<WebFailure> failures;
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://h/", "127.0.0.1/x", "http://a b/", ""})
        m_web.getXml(url, [&](XmlAnswer a) { failures.push_back(a.outcome.failure); });
    ASSERT_TRUE(m_web.wait(1000));
    // Six addresses give six failures. All are equal, so the check does not depend on the order of
    // the callbacks.
    EXPECT_EQ(failures, std::vector<WebFailure>(6, WebFailure::BadAddress));
}

TEST_F(CurlWebTest, RecordsKeepMethodUrlAndStatusForTheDriver) {
    m_server.route("/a.xml", {200, feed});
    // An empty callback is allowed; the request still runs and is still recorded. No route is set
    // for /ping, which is why its status is expected to be 404.
    m_web.post(m_server.url("/ping"), "", {});
    m_web.getXml(m_server.url("/a.xml"), {});
    const auto before = m_web.records();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_FALSE(before[0].done);
    ASSERT_TRUE(m_web.wait(3000));
    const auto after = m_web.records();
    EXPECT_EQ(after[0].method, "POST");
    EXPECT_EQ(after[0].url, m_server.url("/ping"));
    EXPECT_EQ(after[0].status, 404);
    EXPECT_EQ(after[1].method, "GET");
    EXPECT_EQ(after[1].status, 200);
    EXPECT_EQ(after[1].failure, WebFailure::None);
}

TEST_F(CurlWebTest, WaitGivesUpAtItsTimeout) {
    m_server.route("/slow", {200, feed, 1000ms});
    m_web.getXml(m_server.url("/slow"), {});
    // 50 ms is below both the route's 1000 ms delay and the client's 400 ms limit, so the request
    // can have neither finished nor timed out. Giving up leaves it pending rather than cancelling
    // it.
    EXPECT_FALSE(m_web.wait(50));
    EXPECT_EQ(m_web.pending(), 1u);
}

} // namespace
} // namespace dulcora
