/*
 * Runs CurlTransport against a loopback server that answers paths from scripts, and checks what
 * comes back, what the server saw and which exception ends a refused, stopped or slow transfer. A
 * test scripts its paths first, then sends, then reads the server's record of requests and
 * streamed bytes. Several tests finish with an ordinary request, because a transfer that was
 * broken off must leave the transport usable.
 */
#include "data/Cancelled.h"
#include "data/CurlTransport.h"

#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace vantrel {
namespace {

using testing::LoopbackServer;
using testing::ScriptedAnswer;

class CurlTransportTest : public ::testing::Test {
protected:
    // Leaves the body bound and the speed limit at the defaults of HttpRequest; tests that need
    // others change the returned request.
    HttpRequest get(const std::string& path) const { return HttpRequest{server.baseURL() + path, {}}; }

    // GoogleTest builds a new fixture for each test, so request records and open connections do
    // not carry over. The transport is declared after the server and so is destroyed before it.
    LoopbackServer server;
    CurlTransport transport;
};

TEST_F(CurlTransportTest, DeliversStatusAndBody)
{
    server.script("/a", {ScriptedAnswer::json(R"({"x":1})", 201)});
    const auto response = transport.send(get("/a"), {});
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, R"({"x":1})");
}

// A hostile or broken server must not make the program hold an answer of any size: the transfer
// ends at the bound, announced or not, and the next request still goes through.
TEST_F(CurlTransportTest, StopsReadingABodyAtTheBound)
{
    constexpr std::size_t MiB = std::size_t{1} << 20;
    constexpr std::size_t huge = std::size_t{1536} * MiB;
    constexpr std::size_t slack = 16 * MiB; // what the sockets' buffers take before the write fails
    // The bound itself is allowed and one byte more is not: with a limit of 1 MiB, 1'048'576 bytes
    // pass and 1'048'577 are refused, with or without an announced length.
    const struct {
        const char* name;
        std::size_t bodyBytes;
        bool announced;
        std::size_t limit;
        bool refused;
    } rows[] = {
        {"1.5 GB announced, default bound", huge, true, HttpRequest::defaultMaxBodyBytes, true},
        {"1.5 GB chunked, default bound", huge, false, HttpRequest::defaultMaxBodyBytes, true},
        {"chunked, one byte past a small bound", MiB + 1, false, MiB, true},
        {"announced, one byte past a small bound", MiB + 1, true, MiB, true},
        {"chunked, exactly the bound", MiB, false, MiB, false},
        {"announced, exactly the bound", MiB, true, MiB, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedAnswer answer = ScriptedAnswer::json("0123456789");
        answer.streamedBytes = row.bodyBytes;
        answer.announceLength = row.announced;
        server.script("/big", {answer});
        // The server's count runs on over the rows, so the share of this row is a difference.
        const std::size_t streamedBefore = server.streamedBytes();
        HttpRequest request = get("/big");
        request.maxBodyBytes = row.limit;
        if (row.refused) {
            try {
                transport.send(request, {});
                // Reached when send returns normally. ADD_FAILURE does not throw, so the loop goes
                // on to the remaining rows.
                ADD_FAILURE() << "the body was taken whole";
            } catch (const ResponseTooLarge& failure) {
                EXPECT_EQ(failure.limit(), row.limit);
            }
            // Checking the server's side shows that the transfer was broken off, and not that the
            // whole body was read and then rejected.
            EXPECT_LE(server.streamedBytes() - streamedBefore, row.limit + slack);
        } else {
            EXPECT_EQ(transport.send(request, {}).body.size(), row.bodyBytes);
        }
    }
    server.script("/a", {ScriptedAnswer::json("{}")});
    EXPECT_EQ(transport.send(get("/a"), {}).body, "{}");
}

TEST_F(CurlTransportTest, ReusesOneConnectionForSequentialRequests)
{
    server.script("/a", {ScriptedAnswer::json("{}")});
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(transport.send(get("/a"), {}).status, 200);
    // A new connection would normally come from another client port, so one distinct port over
    // five requests means that the connection was kept.
    std::set<int> ports;
    for (const auto& request : server.requests())
        ports.insert(request.remotePort);
    EXPECT_EQ(ports.size(), 1u);
}

TEST_F(CurlTransportTest, ReturnsARedirectWithoutFollowingIt)
{
    server.script("/target", {ScriptedAnswer::json("{}")});
    ScriptedAnswer redirect = ScriptedAnswer::json("", 302);
    redirect.headers = {{"Location", "/target"}};
    server.script("/moved", {redirect});
    EXPECT_EQ(transport.send(get("/moved"), {}).status, 302);
    // Status 302 alone would not show that the target was left alone; the server's record does.
    EXPECT_TRUE(server.requests("/target").empty());
}

TEST_F(CurlTransportTest, SpeaksOnlyHttpAndHttps)
{
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        // The local file is refused by its scheme too, so a file address cannot be used to read
        // from the disk through the transport.
        EXPECT_THROW(transport.send(HttpRequest{url, {}}, {}), TransportError);
    }
}

TEST_F(CurlTransportTest, SendsTheGivenHeaders)
{
    server.script("/a", {ScriptedAnswer::json("{}")});
    transport.send(HttpRequest{server.baseURL() + "/a", {{"X-api-key", "k1"}, {"Accept", "application/json"}}}, {});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("X-api-key"), "k1");
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
    // The transport adds no User-Agent of its own.
    EXPECT_FALSE(requests[0].header("User-Agent"));
}

TEST_F(CurlTransportTest, StopEndsAWaitingTransferWithCancelled)
{
    ScriptedAnswer slow = ScriptedAnswer::json("{}");
    // Far longer than a test should take, so the test ends soon only if the stop interrupts the
    // wait.
    slow.delay = std::chrono::minutes(5);
    server.script("/slow", {slow});
    bool cancelled = false;
    std::jthread worker([&](std::stop_token stop) {
        try {
            transport.send(get("/slow"), stop);
        } catch (const Cancelled&) {
            cancelled = true;
        }
    });
    // The request must have reached the server first; otherwise the stop could come before the
    // transfer and test another path.
    ASSERT_TRUE(server.waitForRequests(1));
    worker.request_stop();
    worker.join();
    // A plain bool is enough, because the join above orders the worker's write before this read.
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(server.answered(), 0u);

    // The transport stays usable after a cancelled transfer.
    server.script("/a", {ScriptedAnswer::json("{}")});
    EXPECT_EQ(transport.send(get("/a"), {}).status, 200);
}

TEST_F(CurlTransportTest, ServesSeveralThreadsAtOnce)
{
    server.script("/a", {ScriptedAnswer::json(R"({"ok":true})")});
    std::atomic<int> good = 0;
    {
        // The jthreads join when this block ends, so the count below is final: 4 threads times 25
        // requests make 100.
        std::vector<std::jthread> workers;
        for (int t = 0; t < 4; ++t)
            workers.emplace_back([&] {
                for (int i = 0; i < 25; ++i)
                    if (transport.send(get("/a"), {}).body == R"({"ok":true})")
                        ++good;
            });
    }
    EXPECT_EQ(good.load(), 100);
}

// The idle limit alone would let an answer of two bytes a second run for ever.
TEST_F(CurlTransportTest, EndsABodySlowerThanTheLowSpeedLimit)
{
    const ScriptedAnswer trickling = ScriptedAnswer::trickling(R"({"code":0,"data":)", std::chrono::milliseconds(50));
    server.script("/trickle", {trickling});
    HttpRequest request = get("/trickle");
    // The default limit would make the test wait much longer; here less than 1000 bytes per second
    // over one second is enough to fail.
    request.lowSpeed = {.bytesPerSecond = 1000, .period = std::chrono::seconds(1)};
    try {
        transport.send(request, {});
        ADD_FAILURE() << "the trickle was taken";
    } catch (const TransferTooSlow& failure) {
        // The exception carries the limit that was broken, so a caller can name it in a message.
        EXPECT_EQ(failure.limit(), request.lowSpeed);
    }
    EXPECT_LT(server.streamedBytes(), std::size_t{1} << 20);

    server.script("/a", {ScriptedAnswer::json("{}")});
    EXPECT_EQ(transport.send(get("/a"), {}).body, "{}");
}

} // namespace
} // namespace vantrel
