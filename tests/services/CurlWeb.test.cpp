/*
 * Puts two web clients behind one interface through the same requests, one transferring in this
 * process and one through a helper program, then tests the helper's lifetime, the address check
 * and the wire format by themselves. A client test scripts a route on a local server, starts a
 * request whose callback stores the answer in a local, and calls wait() before looking at that
 * local. Callbacks run later than the call that takes them, so the locals they capture by
 * reference have to outlive the wait. The client's records are compared as a second account of the
 * same requests.
 */
#include "platform/desktop/CurlWeb.hpp"
#include "platform/desktop/HelperWeb.hpp"
#include "platform/desktop/WebWire.hpp"
#include "platform/services/Identifiers.hpp"
#include "platform/services/ImageCodec.hpp"

#include "ServicesTestSupport.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>

namespace dulcora {

// It stays outside the unnamed namespace because gtest finds PrintTo by argument-dependent lookup,
// which does not look into an unnamed namespace nested in the type's own.
void PrintTo(WebFailure failure, std::ostream* out) { *out << toString(failure); }

namespace {

using namespace std::chrono_literals;
using test::LocalServer;

const std::string feed = "<feed><gTitle>choco</gTitle><gId>com.other.game</gId></feed>";

// The encoder's result is used as present, so pass only sizes it can encode. 2049 by 1 is such a
// size, although the clients under test refuse to decode it.
std::string pngBytes(int width, int height) {
    const auto bytes = encodePng(test::gradient(width, height));
    return {bytes->begin(), bytes->end()};
}

// The 400 ms total has to stay below the 1500 ms delay of the slow route, or the Timeout case
// would get a normal answer. It also has to leave room for the large bodies sent over loopback.
WebLimits shortLimits() {
    WebLimits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 400;
    return limits;
}

// The same behaviour from the transfers in this process and from the game's client, whose
// transfers run in the helper program.
enum class Client { InProcess, Helper };

// Only the test of failing helpers gives a path; the other callers keep the default.
HelperWeb::Options helperOptions(const std::string& helper = {}) {
    HelperWeb::Options o;
    o.limits = shortLimits();
    o.helper = helper;
    return o;
}

std::unique_ptr<Web> makeWeb(Client client) {
    if (client == Client::InProcess) return std::make_unique<CurlWeb>(CurlWeb::Options{shortLimits(), false});
    return std::make_unique<HelperWeb>(helperOptions());
}

std::string clientName(Client client) { return client == Client::InProcess ? "InProcess" : "Helper"; }

// Declaration order matters. m_web refers to *m_client, so it has to come after it, and m_server
// comes first so that it is destroyed last, after a client that may still have a transfer running.
// The class is no gtest fixture itself because its two users take different parameter types.
class WebClientBase {
protected:
    explicit WebClientBase(Client client) : m_client(makeWeb(client)), m_web(*m_client) {}
    LocalServer m_server;
    std::unique_ptr<Web> m_client;
    Web& m_web;
};

class CurlWebTest : public WebClientBase, public testing::TestWithParam<Client> {
protected:
    // GetParam() is static in gtest, so it can be called here although WebClientBase is
    // constructed before the TestWithParam base.
    CurlWebTest() : WebClientBase(GetParam()) {}
};

// A post with an empty body must still go out as POST, and the query has to survive, since the
// route is registered with it. Exactly one request seen means that nothing was sent twice.
TEST_P(CurlWebTest, PostSendsTheBodyAndAnswersWithText) {
    m_server.route("/mobile/g.php?game=com.dulcora.cakes", {200, "thanks"});
    std::optional<TextAnswer> answer;
    // The optional tells a callback that never ran from one that ran with an empty answer.
    m_web.post(m_server.url("/mobile/g.php?game=com.dulcora.cakes"), "", [&](TextAnswer a) { answer = std::move(a); });
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->outcome.ok());
    EXPECT_EQ(answer->text, "thanks");
    const auto seen = m_server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "");
}

TEST_P(CurlWebTest, XmlFeedIsParsed) {
    m_server.route("/mobile/dulcora.xml", {200, feed});
    std::optional<XmlAnswer> answer;
    m_web.getXml(m_server.url("/mobile/dulcora.xml"), [&](XmlAnswer a) { answer = std::move(a); });
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(answer && answer->outcome.ok()) << answer->outcome.detail;
    EXPECT_STREQ(answer->document->document_element().child("gId").text().get(), "com.other.game");
}

TEST_P(CurlWebTest, PictureIsDecoded) {
    m_server.route("/mobile/promo/choco.png", {200, pngBytes(40, 30)});
    std::optional<ImageAnswer> answer;
    m_web.getImage(m_server.url("/mobile/promo/choco.png"), [&](ImageAnswer a) { answer = std::move(a); });
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(answer && answer->outcome.ok()) << answer->outcome.detail;
    EXPECT_EQ(answer->image.width, 40);
    EXPECT_EQ(answer->image.height, 30);
    // PNG is lossless, so the decoded pixels must equal the source exactly and no tolerance is
    // needed.
    EXPECT_EQ(answer->image.rgba, test::gradient(40, 30).rgba);
}

TEST_P(CurlWebTest, CompletionNeverRunsInsideTheCallThatStartedIt) {
    m_server.route("/f.xml", {200, feed});
    int calls = 0;
    m_web.getXml(m_server.url("/f.xml"), [&](XmlAnswer) { ++calls; });
    m_web.getXml("ftp://127.0.0.1/f.xml", [&](XmlAnswer) { ++calls; }); // fails at once, reported later
    // Had the refused ftp address been reported from inside getXml, the count would already be 1
    // here. Callers may therefore finish their own set-up after starting a request.
    EXPECT_EQ(calls, 0);
    // A refused request counts as pending until its callback has run, so wait() cannot return
    // before the refusal is delivered.
    EXPECT_EQ(m_web.pending(), 2u);
    ASSERT_TRUE(m_web.wait(3000));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m_web.pending(), 0u);
}

TEST_P(CurlWebTest, CompletionMayStartTheNextRequest) {
    m_server.route("/f.xml", {200, feed});
    m_server.route("/p.png", {200, pngBytes(4, 4)});
    std::optional<ImageAnswer> picture;
    // The inner request starts while wait() is running this callback. wait() has to take it into
    // account as well; if it watched only the requests present when it began, it would return with
    // picture still empty.
    m_web.getXml(m_server.url("/f.xml"), [&](XmlAnswer) {
        m_web.getImage(m_server.url("/p.png"), [&](ImageAnswer a) { picture = std::move(a); });
    });
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->outcome.ok());
}

// One row of the failure table: kind chooses the call to make, and expected is compared with both
// the answer's outcome and the client's record.
struct FailureCase {
    const char* name;
    enum Kind { Text, Xml, Image } kind;
    LocalServer::Route route;
    WebFailure expected;
};

// These overloads stand beside their types so that argument-dependent lookup finds them. Without
// one, gtest would print a failing case as the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(Client c, std::ostream* out) { *out << clientName(c); }

// The parameter is a pair: element 0 picks the client and element 1 the failure row.
class CurlWebFailure : public WebClientBase, public testing::TestWithParam<std::tuple<Client, FailureCase>> {
protected:
    CurlWebFailure() : WebClientBase(std::get<0>(GetParam())) {}
};

// Every way an answer can go wrong arrives as a failure, never as an empty success.
TEST_P(CurlWebFailure, IsReportedAsAFailure) {
    const FailureCase& c = std::get<1>(GetParam());
    m_server.route("/x", c.route);
    std::optional<WebOutcome> outcome;
    // False is also what a callback that never ran would leave behind, so the check on outcome
    // below is what gives this flag its meaning.
    bool hasPayload = false;
    const std::string url = m_server.url("/x");
    switch (c.kind) {
    case FailureCase::Text:
        m_web.post(url, "", [&](TextAnswer a) {
            outcome = a.outcome;
            // In the ServerError row the server does send "oops", so this also checks that the
            // body of a failed status is dropped.
            hasPayload = !a.text.empty();
        });
        break;
    case FailureCase::Xml:
        m_web.getXml(url, [&](XmlAnswer a) {
            outcome = a.outcome;
            // In the NotFound row the body is a well-formed feed, yet the document has to stay
            // null because the status was 404.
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
    const auto records = m_web.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].done);
    EXPECT_EQ(records[0].failure, c.expected);
}

// Two clients times twelve rows give 24 tests, with names such as InProcessNotFound. The oversized
// bodies are one byte past 64 KiB (65,537) and 4 MiB (4,194,305). They would not parse or decode
// either, so TooLarge has to win over BadXml and BadImage. In the same way the empty picture with
// status 500 must be reported by its status, not as a bad image.
INSTANTIATE_TEST_SUITE_P(
    Answers, CurlWebFailure,
    testing::Combine(
        testing::Values(Client::InProcess, Client::Helper),
        testing::Values(
            FailureCase{"NotFound", FailureCase::Xml, {404, feed}, WebFailure::HttpStatus},
            FailureCase{"ServerError", FailureCase::Text, {500, "oops"}, WebFailure::HttpStatus},
            FailureCase{"ServerErrorPicture", FailureCase::Image, {500, ""}, WebFailure::HttpStatus},
            FailureCase{"SlowerThanTheTimeout", FailureCase::Xml, {200, feed, 1500ms}, WebFailure::Timeout},
            FailureCase{
                "OversizedFeed", FailureCase::Xml, {200, std::string(64 * 1024 + 1, ' ')}, WebFailure::TooLarge},
            FailureCase{"OversizedPicture",
                        FailureCase::Image,
                        {200, std::string(4 * 1024 * 1024 + 1, 'x')},
                        WebFailure::TooLarge},
            FailureCase{"MalformedXml", FailureCase::Xml, {200, "<feed><gTitle>x</feed>"}, WebFailure::BadXml},
            FailureCase{"NotXmlAtAll", FailureCase::Xml, {200, "hello"}, WebFailure::BadXml},
            FailureCase{"TwoRootElements", FailureCase::Xml, {200, "<a/><b/>"}, WebFailure::BadXml},
            FailureCase{"NotAPng", FailureCase::Image, {200, "GIF89a....."}, WebFailure::BadImage},
            FailureCase{
                "TruncatedPng", FailureCase::Image, {200, pngBytes(64, 64).substr(0, 120)}, WebFailure::BadImage},
            FailureCase{"PictureWiderThanTheCap", FailureCase::Image, {200, pngBytes(2049, 1)}, WebFailure::BadImage})),
    [](const auto& info) { return clientName(std::get<0>(info.param)) + std::get<1>(info.param).name; });

TEST_P(CurlWebTest, RefusedConnectionIsANetworkFailure) {
    std::optional<WebOutcome> outcome;
    // The address is well formed and only the connection fails, so the result must be neither
    // BadAddress nor Timeout.
    m_web.getXml("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/f.xml",
                 [&](XmlAnswer a) { outcome = a.outcome; });
    ASSERT_TRUE(m_web.wait(3000));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->failure, WebFailure::Network);
}

TEST_P(CurlWebTest, OnlyHttpAndHttpsAreFetched) {
    std::vector<WebFailure> failures;
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://h/", "127.0.0.1/x", "http://a b/", ""})
        m_web.getXml(url, [&](XmlAnswer a) { failures.push_back(a.outcome.failure); });
    ASSERT_TRUE(m_web.wait(1000));
    // Six addresses must give six equal failures, so the order of the reports does not matter, but
    // a lost or doubled report shows.
    EXPECT_EQ(failures, std::vector<WebFailure>(6, WebFailure::BadAddress));
}

// The game reads addresses itself (the web library is the helper's): what it lets through is
// an http or https address with a host and no user or password in it.
TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
    // These pin what must keep passing: a scheme in capitals, a port, an IPv6 host in brackets,
    // and a query that follows the host without a slash.
    for (const char* url : {"http://127.0.0.1/", "https://promo.example/mobile/dulcora.xml", "HTTP://H/x?a=b#c",
                            "http://h:8080/", "http://[::1]:9/x", "https://a-b.c_d.example", "http://h?x=1"})
        EXPECT_TRUE(isWebAddress(url)) << url;
    // Each entry breaks one rule. Ports 0 and 65536 lie just outside 1 to 65535, and an empty port
    // or "8x" is no number. The control character stands in the path, so the check has to go on
    // past the host.
    for (const char* url : {"",
                            "http://",
                            "http:///x",
                            "http:h/x",
                            "http:\\\\h/x",
                            "ftp://h/",
                            "file:///etc/passwd",
                            "javascript:alert(1)",
                            "http://user@h/",
                            "http://u:p@h/",
                            "http://h:0/",
                            "http://h:65536/",
                            "http://h:/",
                            "http://h:8x/",
                            "http://[::1/",
                            "http://[]/",
                            "http://a b/",
                            "http://h/\x01",
                            "http://h\\x/",
                            "http://-h/",
                            "http://h\xc3\xa9/",
                            "//h/x",
                            "h/x"})
        EXPECT_FALSE(isWebAddress(url)) << url;
}

TEST_P(CurlWebTest, RecordsKeepMethodUrlAndStatusForTheDriver) {
    m_server.route("/a.xml", {200, feed});
    // No route exists for /ping, which is where the 404 expected below comes from. The empty
    // callbacks check that a request may be made without a listener.
    m_web.post(m_server.url("/ping"), "", {});
    m_web.getXml(m_server.url("/a.xml"), {});
    // This copy is taken before any waiting: a request is recorded when it starts, not when it
    // ends.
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

TEST_P(CurlWebTest, WaitGivesUpAtItsTimeout) {
    m_server.route("/slow", {200, feed, 1000ms});
    m_web.getXml(m_server.url("/slow"), {});
    // At 50 ms the server's 1000 ms delay and the client's own 400 ms limit are both still ahead,
    // so the request is neither answered nor failed. The fixture is then torn down with that
    // transfer unfinished.
    EXPECT_FALSE(m_web.wait(50));
    EXPECT_EQ(m_web.pending(), 1u);
}

// Runs each CurlWebTest once per client, under names such as
// Clients/CurlWebTest.XmlFeedIsParsed/Helper.
INSTANTIATE_TEST_SUITE_P(Clients, CurlWebTest, testing::Values(Client::InProcess, Client::Helper),
                         [](const auto& info) { return clientName(info.param); });

// The helper is the game's only way to the web: it is started by the first request (not by a
// refused address), stopped after its idle time, and started again by the next request.
TEST(HelperWeb, StartsOnTheFirstRequestAndStopsWhenIdle) {
    LocalServer server;
    server.route("/f.xml", {200, feed});
    HelperWeb::Options o = helperOptions();
    o.idleStopMs = 100;
    HelperWeb web(o);
    EXPECT_FALSE(web.helperRunning());
    web.getXml("ftp://127.0.0.1/f.xml", {});
    ASSERT_TRUE(web.wait(1000));
    EXPECT_FALSE(web.helperRunning());
    // The second round begins with the helper stopped by idleness, so it is the one that proves
    // the restart.
    for (int round = 0; round < 2; ++round) {
        std::optional<XmlAnswer> answer;
        web.getXml(server.url("/f.xml"), [&](XmlAnswer a) { answer = std::move(a); });
        EXPECT_TRUE(web.helperRunning());
        ASSERT_TRUE(web.wait(3000));
        ASSERT_TRUE(answer && answer->outcome.ok()) << round << ": " << answer->outcome.detail;
        // Up to 100 turns of at least 10 ms give ten times the 100 ms idle time. Each turn also
        // polls, so the stop need not happen without a call into the client.
        for (int i = 0; i < 100 && web.helperRunning(); ++i) {
            std::this_thread::sleep_for(10ms);
            web.poll();
        }
        EXPECT_FALSE(web.helperRunning()) << round;
    }
}

// A helper that is missing, ends at once, or says what nobody asked: each request fails as a
// network failure, reported in a later poll, and nothing waits for it.
TEST(HelperWeb, AHelperThatFailsFailsItsRequests) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("helper-web-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto junk = dir / "junk-helper";
    // The script answers on descriptor 0, so its standard input has to be a two-way channel. It
    // then sleeps for 5 s, longer than the 3 s wait below, so the requests must fail because of
    // the bytes and not because the process ended. The temporary stream closes the file at the end
    // of this statement; a script still open for writing could not be executed.
    std::ofstream(junk) << "#!/bin/sh\nprintf 'not an answer at all' >&0\nsleep 5\n";
    std::filesystem::permissions(junk, std::filesystem::perms::owner_all);
    for (const std::string& helper : {(dir / "missing").string(), std::string("/bin/true"), junk.string()}) {
        LocalServer server;
        server.route("/f.xml", {200, feed});
        HelperWeb web(helperOptions(helper));
        std::vector<WebFailure> failures;
        for (int i = 0; i < 2; ++i)
            web.getXml(server.url("/f.xml"), [&](XmlAnswer a) { failures.push_back(a.outcome.failure); });
        // Even a program that cannot be started must not be reported from inside getXml.
        EXPECT_TRUE(failures.empty()) << helper;
        EXPECT_TRUE(web.wait(3000)) << helper;
        EXPECT_EQ(failures, std::vector<WebFailure>(2, WebFailure::Network)) << helper;
        // The junk script would still be sleeping at this point, so the client has to give it up
        // itself.
        EXPECT_FALSE(web.helperRunning()) << helper;
    }
    std::filesystem::remove_all(dir);
}

// What the two sides say survives the trip whole; a cut or oversized message is never read
// as a shorter one.
TEST(WebWire, MessagesRoundTripAndBadOnesAreRefused) {
    std::string stream;
    // Both messages go into one buffer, so each take() must remove exactly its own bytes and leave
    // the next message at the front. The body holds a zero byte and is built with an explicit
    // length, so a reader that stopped at the zero would return "a".
    webwire::append(stream, webwire::Request{7, true, 1234, "http://127.0.0.1/x", std::string("a\0b", 3)});
    webwire::append(stream, webwire::Answer{7, {WebFailure::HttpStatus, 404, "HTTP status 404"}, "gone"});
    webwire::Request request;
    ASSERT_EQ(webwire::take(stream, request), webwire::Take::Taken);
    EXPECT_EQ(request.id, 7u);
    EXPECT_TRUE(request.post);
    EXPECT_EQ(request.cap, 1234u);
    EXPECT_EQ(request.url, "http://127.0.0.1/x");
    EXPECT_EQ(request.body, std::string("a\0b", 3));
    webwire::Answer answer;
    ASSERT_EQ(webwire::take(stream, answer), webwire::Take::Taken);
    EXPECT_EQ(answer.outcome.failure, WebFailure::HttpStatus);
    EXPECT_EQ(answer.outcome.status, 404);
    EXPECT_EQ(answer.outcome.detail, "HTTP status 404");
    EXPECT_EQ(answer.body, "gone");
    EXPECT_TRUE(stream.empty());

    std::string whole;
    webwire::append(whole, webwire::Answer{1, {}, "body"});
    // Writes the length least significant byte first, so 21 becomes 15 00 00 00 in hex. The length
    // is passed apart from the bytes so that the two can disagree.
    auto withLength = [](std::uint32_t n, const std::string& rest) {
        std::string s;
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
        return s + rest;
    };
    std::string badFailure = whole;
    // Index 12 skips the 4 length bytes and the 8 bytes that stand before the failure code.
    badFailure[4 + 8] = 99; // no such failure
    struct Case {
        const char* name;
        std::string bytes;
        webwire::Take expected;
    };
    // Incomplete means that more bytes could still finish the message; Bad means that none could.
    // The length over the maximum comes with nothing behind it, so it has to be refused from the
    // length alone, or a reader would go on waiting for the rest. The overlong text claims
    // 0x7fffffff bytes with none left. The last case raises the length by one to cover the extra
    // "x", so the surplus lies inside the message.
    for (const Case& c : std::vector<Case>{
             {"cut", whole.substr(0, whole.size() - 1), webwire::Take::Incomplete},
             {"only a length", whole.substr(0, 3), webwire::Take::Incomplete},
             {"over the largest message", withLength(webwire::maxMessage + 1, ""), webwire::Take::Bad},
             {"fields cut short", withLength(13, std::string(13, '\0')), webwire::Take::Bad},
             {"a text longer than its message", withLength(21, std::string(17, '\0') + "\xff\xff\xff\x7f"),
              webwire::Take::Bad},
             {"no such failure", badFailure, webwire::Take::Bad},
             {"bytes left over", withLength(static_cast<std::uint32_t>(whole.size() - 4 + 1), whole.substr(4) + "x"),
              webwire::Take::Bad},
         }) {
        std::string buffer = c.bytes;
        webwire::Answer a;
        EXPECT_EQ(webwire::take(buffer, a), c.expected) << c.name;
    }
}

} // namespace
} // namespace dulcora
