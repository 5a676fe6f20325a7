/*
 * Drives TolvaClient over real HTTP against a loopback server that plays scripted answers, and
 * checks what arrives, which error ends a call, how often it retries and how long it pauses. Most
 * tests go through call(), which folds the possible endings into one Outcome; the address tests
 * use makeRequest and send nothing. The fixture's server, transport and pause recorder are shared
 * by the clients of one test, so their counts add up across calls. A script has to be in place
 * before the call it serves, and its last answer is repeated once the list is used up.
 */
#include "data/Cancelled.h"
#include "data/CurlTransport.h"
#include "data/TolvaClient.h"
#include "data/TolvaError.h"
#include "data/TolvaList.h"

#include "support/LoopbackServer.h"
#include "support/RecordingSleeper.h"

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

namespace vantrel {

// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// TolvaError; inside the unnamed namespace below it would not be found and failures would not show
// the description.
void PrintTo(const TolvaError& error, std::ostream* out)
{
    *out << error.description();
}

namespace {

using testing::LoopbackServer;
using testing::RecordingSleeper;
using testing::ScriptedAnswer;

struct Probe {
    std::string name;
    // A missing or mistyped name makes required() fail, which is how the tests provoke decoding
    // errors at a known path such as data.item.1.
    static Probe fromJson(const json::JsonNode& node) { return {node.required<std::string>("name")}; }
};

constexpr const char* probePath = "/api/probe";
// The data part alone; ScriptedAnswer::envelope puts the surrounding object with the code around
// it.
const std::string goodData = R"({"item":[{"name":"a"},{"name":"b"}]})";

// What one call ended with: the names received, an error, or cancellation.
struct Outcome {
    std::vector<std::string> names;
    std::optional<TolvaError> error;
    bool cancelled = false;
};

// Turns the two expected exceptions into values, so that a test can compare them and a worker
// thread can hand them over. Another exception type passes through and fails the test.
Outcome call(const TolvaClient& client, const Query& query = {}, std::stop_token stop = {})
{
    Outcome outcome;
    try {
        // Ranging over a data member of the returned temporary keeps the whole list alive for the
        // loop.
        for (const auto& probe : client.get<TolvaList<Probe>>(probePath, query, stop).item)
            outcome.names.push_back(probe.name);
    } catch (const TolvaError& error) {
        outcome.error = error;
    } catch (const Cancelled&) {
        outcome.cancelled = true;
    }
    return outcome;
}

// A failed ASSERT returns from this helper alone, not from the test, and needs a void function. It
// stops the loop from indexing past the shorter list.
void expectPauses(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    // Compared with a tolerance because the pauses are multiples: 3 * 0.8 in doubles is not
    // exactly the literal 2.4.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "pause " << i;
}

// The provider owns the key and hands out a copy at each read; nullopt stands for no key being
// set.
TolvaClient::KeyProvider fixedKey(std::optional<std::string> key)
{
    return [key = std::move(key)](std::stop_token) { return key; };
}

// The body is a good answer with code 0, so the HTTP status alone has to decide the outcome.
ScriptedAnswer status(int code)
{
    return ScriptedAnswer::json(R"({"code":0,"data":{}})", code);
}
// The message is put into the JSON as it is, so it must hold no quote or backslash.
ScriptedAnswer apiCode(int code, const char* message = "busy")
{
    return ScriptedAnswer::json(R"({"code":)" + std::to_string(code) + R"(,"message":")" + message + R"("})");
}
ScriptedAnswer dropped()
{
    ScriptedAnswer answer = ScriptedAnswer::json(R"({"code":0})");
    answer.dropConnection = true;
    return answer;
}

class TolvaClientTest : public ::testing::Test {
protected:
    // The attempts count every try, the first included: 4 attempts leave room for 3 retries and 3
    // pauses.
    TolvaClient client(int attempts = 4, TolvaClient::KeyProvider key = fixedKey("test-key")) const
    {
        return TolvaClient(transport, server.baseURL(), std::move(key), attempts, pauses.sleeper());
    }

    LoopbackServer server;
    RecordingSleeper pauses;
    std::shared_ptr<HttpTransport> transport = std::make_shared<CurlTransport>();
};

TEST_F(TolvaClientTest, RetriesTransientFailuresWithTheirPauses)
{
    // A pause is a base times the number of the failed try. The base is 1.5 s for 429 and api code
    // 4001, and 0.8 s for the 5xx statuses, codes 5002 and 5003 and a broken transfer. So 500 then
    // 429 pauses 0.8 * 1 and then 1.5 * 2 = 3.0. Other statuses, other codes and undecodable
    // bodies end the call at once; bad data does so even beside the retryable code 5002.
    const struct Row {
        const char* name;
        std::vector<ScriptedAnswer> answers;
        int attempts;
        std::optional<TolvaError> error; // none: the payload arrives
        std::vector<double> pauses;
    } rows[] = {
        {"503 three times, then good",
         {status(503), status(503), status(503), ScriptedAnswer::envelope(goodData)},
         4,
         {},
         {0.8, 1.6, 2.4}},
        {"429 on every try", {status(429)}, 4, TolvaError::http(429), {1.5, 3.0, 4.5}},
        {"500, 429, then good", {status(500), status(429), ScriptedAnswer::envelope(goodData)}, 4, {}, {0.8, 3.0}},
        {"502 on every try", {status(502)}, 4, TolvaError::http(502), {0.8, 1.6, 2.4}},
        {"404 with a good body", {ScriptedAnswer::json(R"({"code":0,"data":{}})", 404)}, 4, TolvaError::http(404), {}},
        {"302 is not followed", {status(302)}, 4, TolvaError::http(302), {}},
        {"api 5002 on every try", {apiCode(5002)}, 4, TolvaError::api(5002, "busy"), {0.8, 1.6, 2.4}},
        {"api 4001, then good", {apiCode(4001, "limit"), ScriptedAnswer::envelope(goodData)}, 4, {}, {1.5}},
        {"api 5003, then good", {apiCode(5003), ScriptedAnswer::envelope(goodData)}, 4, {}, {0.8}},
        {"api 2001 ends at once", {apiCode(2001, "bad thscode")}, 4, TolvaError::api(2001, "bad thscode"), {}},
        {"api code without message", {ScriptedAnswer::json(R"({"code":3001})")}, 4, TolvaError::api(3001, ""), {}},
        {"code 0 without data",
         {ScriptedAnswer::json(R"({"code":0})")},
         4,
         TolvaError::decoding("data 为空", JsonFault::noData),
         {}},
        {"code 0 with null data",
         {ScriptedAnswer::json(R"({"code":0,"data":null})")},
         4,
         TolvaError::decoding("data 为空", JsonFault::noData),
         {}},
        {"body without code", {ScriptedAnswer::json(R"({"data":{}})")}, 4, TolvaError::decoding("缺少字段 code()"), {}},
        {"code sent as text",
         {ScriptedAnswer::json(R"({"code":"0","data":{}})")},
         4,
         TolvaError::decoding("类型不符,应为整数,实为文本 @ code"),
         {}},
        {"bad element fails the whole list",
         {ScriptedAnswer::json(R"({"code":0,"data":{"item":[{"name":"a"},{}]}})")},
         4,
         TolvaError::decoding("缺少字段 name(data.item.1)"),
         {}},
        {"bad data is judged before the code",
         {ScriptedAnswer::json(R"({"code":5002,"data":{"item":[{"name":1}]}})")},
         4,
         TolvaError::decoding("类型不符,应为文本,实为整数 @ data.item.0.name"),
         {}},
        {"broken transfer, then good", {dropped(), ScriptedAnswer::envelope(goodData)}, 4, {}, {0.8}},
        {"one attempt: 503 ends at once", {status(503)}, 1, TolvaError::http(503), {}},
        {"zero attempts still try once", {status(503)}, 0, TolvaError::http(503), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A server and recorder of the row's own start their counts at zero, so one row cannot
        // disturb the next.
        LoopbackServer rowServer;
        RecordingSleeper rowPauses;
        rowServer.script(probePath, row.answers);
        const TolvaClient rowClient(std::make_shared<CurlTransport>(), rowServer.baseURL(), fixedKey("test-key"),
                                    row.attempts, rowPauses.sleeper());

        const auto outcome = call(rowClient);

        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.error, row.error);
        if (!row.error)
            EXPECT_EQ(outcome.names, (std::vector<std::string>{"a", "b"}));
        expectPauses(rowPauses.pauses(), row.pauses);
        // Each pause is followed by one more request, so three pauses mean four requests and no
        // pause means one.
        EXPECT_EQ(rowServer.requestCount(), row.pauses.size() + 1);
    }
}

TEST_F(TolvaClientTest, BodyThatIsNoJsonGivesTheDecoderTextAndAnEmptyPath)
{
    // An HTML page is what a proxy might send; as it is no JSON, repeating the request is not
    // attempted.
    server.script(probePath, {ScriptedAnswer::json("<html>busy</html>")});
    const auto outcome = call(client());
    ASSERT_TRUE(outcome.error);
    const auto* decoding = outcome.error->as<TolvaError::Decoding>();
    ASSERT_TRUE(decoding) << outcome.error->description();
    // Only the start is compared, since the rest of the text comes from the JSON decoder. A fault
    // at the root has no path, so the " @" that precedes a path must be missing too.
    EXPECT_TRUE(decoding->text.starts_with("不是有效的 JSON:")) << decoding->text;
    EXPECT_EQ(decoding->text.find(" @"), std::string::npos) << decoding->text;
    EXPECT_FALSE(outcome.error->description().ends_with("@")) << outcome.error->description();
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(TolvaClientTest, TransportFailureOnEveryTryEndsAsNetworkWithTheLastDescription)
{
    // One dropped answer is enough for all four tries, because the last answer of a script
    // repeats.
    server.script(probePath, {dropped()});
    const auto outcome = call(client());
    ASSERT_TRUE(outcome.error);
    const auto* network = outcome.error->as<TolvaError::Network>();
    ASSERT_TRUE(network) << outcome.error->description();
    // These words are libcurl's own, which shows that the transport's description reaches the
    // error unchanged in substance.
    EXPECT_NE(network->text.find("transfer closed"), std::string::npos) << network->text;
    expectPauses(pauses.pauses(), {0.8, 1.6, 2.4});
    EXPECT_EQ(server.requestCount(), 4u);
}

TEST_F(TolvaClientTest, RefusedConnectionIsRetriedAsNetworkFailure)
{
    // The address is copied out before the server is destroyed at the end of the lambda, so the
    // port was real but has no listener when the client connects.
    const std::string closedAddress = [] {
        LoopbackServer gone;
        return gone.baseURL();
    }();
    const TolvaClient refused(transport, closedAddress, fixedKey("test-key"), 4, pauses.sleeper());
    const auto outcome = call(refused);
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->as<TolvaError::Network>()) << outcome.error->description();
    expectPauses(pauses.pauses(), {0.8, 1.6, 2.4});
}

TEST_F(TolvaClientTest, SendsTheKeyAndAcceptHeadersAndNothingElse)
{
    server.script(probePath, {ScriptedAnswer::envelope(goodData)});
    ASSERT_FALSE(call(client(), {{"page", "1"}}).error);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, std::string(probePath) + "?page=1");
    std::vector<std::string> names;
    for (const auto& [name, value] : requests[0].headers)
        names.push_back(name);
    // The order of headers on the wire is not under test. The list is compared as a whole, so an
    // added User-Agent, for one, would fail it; Host comes from libcurl.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Accept", "Host", "X-api-key"}));
    EXPECT_EQ(requests[0].header("X-api-key"), "test-key");
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
}

TEST_F(TolvaClientTest, ReadsTheKeyOncePerCallAndReusesTheRequestOnRetries)
{
    server.script(probePath, {status(503), ScriptedAnswer::envelope(goodData)});
    int reads = 0;
    // Gives a different key at each read: had the retry asked again, its request would carry
    // key-2.
    const auto countingKey = [&reads](std::stop_token) -> std::optional<std::string> {
        return "key-" + std::to_string(++reads);
    };
    ASSERT_FALSE(call(client(4, countingKey)).error);
    EXPECT_EQ(reads, 1);
    for (const auto& request : server.requests())
        EXPECT_EQ(request.header("X-api-key"), "key-1");
}

TEST_F(TolvaClientTest, RefusesUnusableKeysBeforeAnyTraffic)
{
    // Control characters are refused because the key becomes a header value, where a line break
    // would begin a new header. The NUL row needs an explicit length, as the literal would
    // otherwise end at the NUL. Blanks are allowed and are covered by the header test further
    // down.
    const struct {
        const char* name;
        std::optional<std::string> key;
        TolvaError error;
    } rows[] = {
        {"no key", std::nullopt, TolvaError::missingKey()},
        {"empty key", "", TolvaError::missingKey()},
        {"line break would add a header", "abc\r\nX-Injected: 1", TolvaError::invalidKey()},
        {"line feed", "abc\n", TolvaError::invalidKey()},
        {"NUL", std::string("ab\0c", 4), TolvaError::invalidKey()},
        {"tab", "ab\tc", TolvaError::invalidKey()},
        {"DEL", "ab\x7f", TolvaError::invalidKey()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto outcome = call(client(4, fixedKey(row.key)));
        EXPECT_EQ(outcome.error, row.error);
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(pauses.pauses().empty());
}

TEST_F(TolvaClientTest, AnAnswerPastTheBoundEndsTheCallAtOnceWithoutARetry)
{
    ScriptedAnswer huge = ScriptedAnswer::json(R"({"code":0,"data":{"item":[)");
    // 1536 * 2^20 bytes is 1.5 GiB, far past the 16 MB bound, so the client has to stop while the
    // body is still arriving.
    huge.streamedBytes = std::size_t{1536} << 20;
    server.script(probePath, {huge});
    const auto outcome = call(client());
    // The error carries the bound and not the number of bytes received, which would vary from run
    // to run.
    EXPECT_EQ(outcome.error, TolvaError::oversized(static_cast<std::int64_t>(HttpRequest::defaultMaxBodyBytes)));
    EXPECT_EQ(outcome.error->description(), "数据服务的回应超过 16 MB,已停止接收");
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(pauses.pauses().empty());
}

// Covers two failures that occur with the key at hand: a connection that fails after the request
// was built, and a key refused for its line feed.
TEST_F(TolvaClientTest, KeyNeverAppearsInErrorTexts)
{
    const std::string secret = "very-secret-key";
    const TolvaClient refused(transport, "http://127.0.0.1:1", fixedKey(secret), 2, pauses.sleeper());
    const auto outcome = call(refused);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->description().find(secret), std::string::npos);
    const TolvaClient badKey(transport, server.baseURL(), fixedKey(secret + "\n"), 2, pauses.sleeper());
    EXPECT_EQ(call(badKey).error->description().find(secret), std::string::npos);
}

TEST_F(TolvaClientTest, CancellingDuringASlowAnswerEndsAtOnceWithoutPause)
{
    ScriptedAnswer slow = ScriptedAnswer::envelope(goodData);
    // Five minutes is far longer than a test should take, so a client that noticed the stop only
    // between tries would hang here.
    slow.delay = std::chrono::minutes(5);
    server.script(probePath, {slow});
    const auto slowClient = client();
    Outcome outcome;
    // Declared after outcome, so that on an early return the thread is stopped and joined before
    // the Outcome it writes to is gone.
    std::jthread worker([&](std::stop_token stop) { outcome = call(slowClient, {}, stop); });

    // Waits until the request has reached the server; without this the stop could come before the
    // transfer and test a different case.
    ASSERT_TRUE(server.waitForRequests(1));
    worker.request_stop();
    // The join makes the worker's write to outcome visible here; reading it earlier would be a
    // data race.
    worker.join();

    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(server.answered(), 0u); // ended while the answer was still being held back
    EXPECT_TRUE(pauses.pauses().empty());
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(TolvaClientTest, CancellingDuringAPauseEndsWithThePauseCancellation)
{
    server.script(probePath, {status(503)});
    // Has to come before the call: the recorder then stays in its pause until it is stopped,
    // instead of letting the client go on to the next try.
    pauses.hold();
    const auto pausingClient = client();
    Outcome outcome;
    std::jthread worker([&](std::stop_token stop) { outcome = call(pausingClient, {}, stop); });

    ASSERT_TRUE(pauses.waitUntilPausing());
    worker.request_stop();
    worker.join();

    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.error);
    // The pause counts as begun although it was cut short, and no second request follows it.
    expectPauses(pauses.pauses(), {0.8});
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(TolvaClientTest, StopRequestedBeforeTheCallSendsNothing)
{
    server.script(probePath, {ScriptedAnswer::envelope(goodData)});
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_TRUE(call(client(), {}, stopped.get_token()).cancelled);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TolvaClientTest, BuildsTheAddressWithSortedPercentEncodedQueryItems)
{
    // Items are sorted by name so that equal queries give equal addresses. A space becomes %20 and
    // a plus %2B, so neither can be taken for the other, while commas stay readable because they
    // separate codes in a list.
    const struct {
        const char* name;
        Query query;
        const char* expected; // what follows the path
    } rows[] = {
        {"empty query has no question mark", {}, ""},
        {"sorted by name",
         {{"size", "200"}, {"page", "1"}, {"date_ms", "1700000000000"}},
         "?date_ms=1700000000000&page=1&size=200"},
        {"Chinese text as UTF-8 escapes", {{"q", "贵州茅台"}}, "?q=%E8%B4%B5%E5%B7%9E%E8%8C%85%E5%8F%B0"},
        {"commas and points stay", {{"thscodes", "600519.SH,000001.SZ"}}, "?thscodes=600519.SH,000001.SZ"},
        {"& = + and space are escaped", {{"q", "a&b=c+d e"}}, "?q=a%26b%3Dc%2Bd%20e"},
        {"empty value keeps its =", {{"date", ""}}, "?date="},
        {"names are escaped too", {{"a b", "x"}}, "?a%20b=x"},
        {"unreserved stay, delimiters escaped",
         {{"k", "-._~/?#%[]@!$'()*;:"}},
         "?k=-._~%2F%3F%23%25%5B%5D%40%21%24%27%28%29%2A%3B%3A"},
    };
    const auto builder = client();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(builder.makeRequest("/api/x", row.query).url, server.baseURL() + "/api/x" + row.expected);
    }
}

TEST_F(TolvaClientTest, QueryArrivesAtTheServerAsBuilt)
{
    server.script(probePath, {ScriptedAnswer::envelope(goodData)});
    const Query query{{"q", "贵州茅台 & co=1+1"}, {"codes", "600519.SH,000001.SZ"}};
    ASSERT_FALSE(call(client(), query).error);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Compares the raw query the server saw, which shows that neither the transport nor libcurl
    // escapes it a second time: %20 would then arrive as %2520.
    EXPECT_EQ(requests[0].query, "codes=600519.SH,000001.SZ&q=%E8%B4%B5%E5%B7%9E%E8%8C%85%E5%8F%B0%20%26%20co%3D1%2B1");
}

TEST_F(TolvaClientTest, EmptyQuerySendsNoQuestionMark)
{
    server.script(probePath, {ScriptedAnswer::envelope(goodData)});
    ASSERT_FALSE(call(client()).error);
    ASSERT_EQ(server.requestCount(), 1u);
    // Tells an address without a query from one that ends in a bare question mark; the query text
    // is empty in both.
    EXPECT_FALSE(server.requests()[0].hasQuery);
}

TEST_F(TolvaClientTest, BuildsTheHeadersAndTheIdleTimeout)
{
    const auto request = client(4, fixedKey("  blank around  ")).makeRequest("/api/x", {});
    ASSERT_EQ(request.headers.size(), 2u);
    EXPECT_EQ(request.headers[0].name, "X-api-key");
    EXPECT_EQ(request.headers[0].value, "  blank around  ");
    EXPECT_EQ(request.headers[1].name, "Accept");
    EXPECT_EQ(request.headers[1].value, "application/json");
    EXPECT_EQ(request.idleTimeout, std::chrono::seconds(60));
}

TEST_F(TolvaClientTest, RefusesAddressesThatAreNoHttpAddress)
{
    // A path must be a plain path: with ? or # it could bring a query or fragment of its own. Raw
    // non-ASCII bytes, blanks and the broken escape %zz are refused instead of being repaired.
    const struct {
        const char* base;
        const char* path;
    } rows[] = {
        {"", "/api/x"},
        {"ftp://example.com", "/api/x"},
        {"file://", "/etc/passwd"},
        {"https://", "/api/x"},
        {"https://example.com", "/api x"},
        {"https://example.com", "/api/x?injected=1"},
        {"https://example.com", "/api/x#part"},
        {"https://example.com", "/api/%zz"},
        {"https://exa mple.com", "/api/x"},
        {"https://example.com", "/api/\xE4\xB8\xAD"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.base) + row.path);
        const TolvaClient builder(transport, row.base, fixedKey("k"), 4, pauses.sleeper());
        try {
            builder.makeRequest(row.path, {});
            // Reached only when makeRequest returned, which for these addresses is the failure.
            ADD_FAILURE() << "built a request";
        } catch (const TolvaError& error) {
            EXPECT_EQ(error,
                      TolvaError::network(
                          NetworkFailure{.cause = NetworkFailure::Cause::invalidAddress, .text = "无效地址"}));
        }
    }
    // Accepted bases are kept letter for letter, the upper-case scheme, the port and the IPv6
    // brackets included.
    for (const char* base :
         {"https://example.com", "HTTPS://example.com:8443", "http://[::1]:8080", "http://127.0.0.1:1"}) {
        const TolvaClient builder(transport, base, fixedKey("k"), 4, pauses.sleeper());
        EXPECT_EQ(builder.makeRequest("/api/a-share/prices/snapshot", {}).url,
                  std::string(base) + "/api/a-share/prices/snapshot");
    }
}

TEST_F(TolvaClientTest, MissingKeyIsReportedBeforeABadAddress)
{
    const TolvaClient builder(transport, "", fixedKey(std::nullopt), 4, pauses.sleeper());
    EXPECT_THROW(
        {
            try {
                builder.makeRequest("/api/x", {});
            } catch (const TolvaError& error) {
                EXPECT_EQ(error, TolvaError::missingKey());
                // Rethrown so that the surrounding EXPECT_THROW sees the exception; the inner
                // check alone would pass silently if nothing was thrown.
                throw;
            }
        },
        TolvaError);
}

TEST_F(TolvaClientTest, RedirectToAnotherHostIsNotFollowed)
{
    LoopbackServer otherHost;
    otherHost.script(probePath, {ScriptedAnswer::envelope(goodData)});
    ScriptedAnswer redirect = status(307);
    // Points to a server that would answer well, so following the redirect would succeed and show
    // up in both checks. It would also send a request, key header included, to a host the client
    // was not set up for.
    redirect.headers = {{"Location", otherHost.baseURL() + probePath}};
    server.script(probePath, {redirect});

    EXPECT_EQ(call(client()).error, TolvaError::http(307));
    EXPECT_EQ(otherHost.requestCount(), 0u);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(TolvaClientTest, ConcurrentCallsEachGetTheirOwnAnswer)
{
    // Echoes the query as the name, so each answer tells which request it belongs to and a
    // mixed-up answer becomes visible.
    server.respond(probePath, [](const testing::RecordedRequest& request) {
        return ScriptedAnswer::envelope(R"({"item":[{"name":")" + request.query + R"("}]})");
    });
    const auto shared = client();
    // The six slots exist before the threads start and each thread appends to its own, so no lock
    // is needed.
    std::vector<std::vector<std::string>> received(6);
    {
        // The inner scope joins the threads at its end, before the results are read. The worker
        // number is captured by value because the loop changes it while threads are running.
        std::vector<std::jthread> workers;
        for (std::size_t worker = 0; worker < received.size(); ++worker)
            workers.emplace_back([&, worker] {
                for (int page = 0; page < 5; ++page) {
                    const Query query{{"page", std::to_string(page)}, {"worker", std::to_string(worker)}};
                    const auto names = call(shared, query).names;
                    received[worker].push_back(names.empty() ? "failed" : names.front());
                }
            });
    }
    for (std::size_t worker = 0; worker < received.size(); ++worker)
        for (int page = 0; page < 5; ++page)
            EXPECT_EQ(received[worker][page], "page=" + std::to_string(page) + "&worker=" + std::to_string(worker));
    // 6 workers times 5 pages; a retry anywhere would raise the count.
    EXPECT_EQ(server.requestCount(), 30u);
}

// A transport whose requests give up on a slow body within a second.
class ImpatientTransport : public HttpTransport {
public:
    static constexpr LowSpeedLimit limit{.bytesPerSecond = 1000, .period = std::chrono::seconds(1)};

    HttpResponse send(const HttpRequest& request, std::stop_token stop) override
    {
        // The request arrives const, so the limit is set on a copy; the rest of it goes to curl as
        // the client built it.
        HttpRequest impatient = request;
        impatient.lowSpeed = limit;
        return curl_.send(impatient, std::move(stop));
    }

private:
    CurlTransport curl_;
};

TEST_F(TolvaClientTest, ATricklingAnswerEndsTheCallAsTooSlowWithoutARetry)
{
    const ScriptedAnswer trickling =
        ScriptedAnswer::trickling(R"({"code":0,"data":{"item":[)", std::chrono::milliseconds(50));
    server.script(probePath, {trickling});
    const TolvaClient impatient(std::make_shared<ImpatientTransport>(), server.baseURL(), fixedKey("k"), 4,
                                pauses.sleeper());
    const auto outcome = call(impatient);
    // Carries the figures of the limit above, 1000 bytes and 1 second. Unlike a broken transfer, a
    // slow one is not tried again.
    EXPECT_EQ(outcome.error, TolvaError::tooSlow(1000, 1));
    EXPECT_EQ(outcome.error->description(), "数据服务太慢:每秒不到 1000 字节已持续 1 秒,已停止接收");
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(pauses.pauses().empty());
}

} // namespace
} // namespace vantrel
