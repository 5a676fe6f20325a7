// Network and parsing failures met for real, over loopback, as each interface language words them.

#include "models/L10nStrings.h"

#include "models/ErrorDescriber.h"

#include "data/CurlTransport.h"
#include "data/FileDownloader.h"
#include "data/TolvaClient.h"
#include "data/TolvaError.h"
#include "data/TolvaList.h"

#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"
#include "support/TestCertificate.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackServer;
using testing::ScriptedAnswer;
using testing::TestCertificate;

// Item type for the list the client is asked to parse. The scripted answers either fail before an
// item is reached or hold an empty list, so there is no field to read.
struct Probe {
    static Probe fromJson(const json::JsonNode&) { return {}; }
};

constexpr const char* probePath = "/api/probe";

// A TCP socket on 127.0.0.1 and a free port, bound for the test's whole run.
class BoundSocket {
public:
    BoundSocket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        // The zeroed address leaves the port at 0, which makes bind pick a free one; getsockname
        // then writes the chosen port back into the same structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback socket");
        port_ = ntohs(address.sin_port);
    }
    ~BoundSocket() { ::close(fd_); }
    // A copy would own the same descriptor, and the second destructor would close it again,
    // perhaps after the number had been given to another socket.
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

    int fd() const { return fd_; }
    int port() const { return port_; }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_;
    int port_ = 0;
};

// Takes each connection, reads the request and resets the connection instead of answering.
class ResettingServer {
public:
    // Listening begins before the thread does, so a client that connects right after construction
    // waits in the kernel's queue, even if the thread has not run yet.
    ResettingServer()
    {
        ::listen(socket_.fd(), 8);
        thread_ = std::jthread([this](std::stop_token stop) {
            pollfd waiting{.fd = socket_.fd(), .events = POLLIN, .revents = 0};
            while (!stop.stop_requested()) {
                // The 50 ms limit brings the loop back to its stop check. The jthread destructor
                // requests a stop and joins, so an idle server ends within about that time instead
                // of blocking for good.
                if (::poll(&waiting, 1, 50) <= 0)
                    continue;
                const int connection = ::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0)
                    continue;
                pollfd request{.fd = connection, .events = POLLIN, .revents = 0};
                char buffer[4096];
                // Waits up to two seconds for the request and reads it, so the reset meets a
                // client that is already waiting for its answer and not one that is still
                // connecting.
                if (::poll(&request, 1, 2000) > 0) [[maybe_unused]]
                    const auto read = ::recv(connection, buffer, sizeof buffer, 0);
                // Lingering switched on with a time of zero makes close send a reset instead of
                // the normal end of the connection, which the client would see as an empty answer.
                const linger reset{.l_onoff = 1, .l_linger = 0};
                ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                ::close(connection);
            }
        });
    }
    std::string baseURL() const { return socket_.baseURL(); }

private:
    BoundSocket socket_;
    // Declared after the socket, so it is destroyed first: the thread has been stopped and joined
    // before the descriptor it polls is closed.
    std::jthread thread_;
};

// The real transport with a short idle bound, so that a silent server times out within the test.
class ShortIdleTransport : public HttpTransport {
public:
    explicit ShortIdleTransport(CurlTransport::Options options = {}) : inner_(std::move(options)) {}
    HttpResponse send(const HttpRequest& request, std::stop_token stop) override
    {
        // The request is const, so the shorter bound goes on a copy. One second is well below the
        // four seconds by which the silent answer is delayed, so the timeout comes first.
        HttpRequest shortened = request;
        shortened.idleTimeout = 1s;
        return inner_.send(shortened, stop);
    }

private:
    CurlTransport inner_;
};

// Null means the call went through, which the tests reject with ASSERT_TRUE before they compare
// any text. The pointer keeps the exception and its type alive after the catch block ends.
std::exception_ptr failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

struct Worded {
    std::string chinese;
    std::string english;
};

// Both languages describe the same exception, so one request is enough to check both sentences.
Worded wording(const std::exception_ptr& failure)
{
    return {L10nStrings::zh().describe(failure), L10nStrings::en().describe(failure)};
}

ScriptedAnswer withBody(std::string body)
{
    return ScriptedAnswer::json(std::move(body));
}

class FailureWording : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the folder and the certificates already
    // exist when the PEM files are written.
    FailureWording()
    {
        expired.writePem(trust.path() / "expired.pem");
        elsewhere.writePem(trust.path() / "elsewhere.pem");
        good.writePem(trust.path() / "good.pem");
    }

    // One try of the client at `base`, over a transport trusting `caFile` (else the system's authorities).
    std::exception_ptr clientFailure(const std::string& base, std::optional<std::string> caFile = {}) const
    {
        CurlTransport::Options options;
        if (caFile)
            options.caFile = trust.path() / *caFile;
        // The key supplier always has an answer, so a missing key cannot take the place of the
        // network failure under test. The closing 1 keeps the client from repeating a failed call,
        // which would only slow the rows down.
        const TolvaClient client(
            std::make_shared<ShortIdleTransport>(options), base,
            [](std::stop_token) { return std::optional<std::string>("test-key"); }, 1);
        return failureOf([&] { client.get<TolvaList<Probe>>(probePath, {}, {}); });
    }

    std::exception_ptr downloadFailure(const std::string& url, std::optional<std::string> caFile = {}) const
    {
        // The downloader takes the idle bound and the authority file as options of its own, so it
        // needs no wrapper like ShortIdleTransport.
        FileDownloader::Options options{.idleTimeout = 1s};
        if (caFile)
            options.caFile = trust.path() / *caFile;
        const FileDownloader downloader(options);
        // The address is parsed inside the lambda too, so a rejected address would be returned as
        // a failure like any other and not escape into the test.
        return failureOf(
            [&] { downloader.download(FileDownloader::parseAddress(url), folder.path() / "pack.parquet", {}); });
    }

    testing::TemporaryDirectory trust;
    testing::TemporaryDirectory folder;
    TestCertificate good;
    // The window runs from -172800 to -86400 seconds, one day long and wholly in the past, so the
    // check of dates fails even where the certificate itself is trusted.
    TestCertificate expired{{.validFrom = -2 * 86400, .validUntil = -86400}};
    TestCertificate elsewhere{{.names = "DNS:elsewhere.test"}};
};

// The common causes, each named with what failed, in the language of the interface; nothing of
// curl's or the parser's English is left in either.
TEST_F(FailureWording, TheClientsFailuresReadInBothLanguages)
{
    const BoundSocket closed; // bound, never listening: a connection is refused
    const std::string closedPort = std::to_string(closed.port());
    const ResettingServer resetting;
    LoopbackServer plain;
    // With 228 spaces as the body, 229 bytes are announced and none arrive, which is where the 229
    // missing bytes in the expected sentence come from.
    ScriptedAnswer cutShort = withBody(std::string(228, ' '));
    cutShort.dropConnection = true; // announces one byte more than the body, then sends none of it
    ScriptedAnswer silent = ScriptedAnswer::envelope("{}");
    silent.delay = 4s;
    // Each server fails one check alone. The first certificate is not passed as an authority, so
    // trust fails; the other two are passed as their own authority by their rows, which leaves
    // only the dates or the host name to object to.
    LoopbackServer untrusted(good);
    LoopbackServer outOfDate(expired);
    LoopbackServer otherHost(elsewhere);
    // The scripted answer is a good one, so if a certificate were wrongly accepted the call would
    // succeed and the test would stop at the null failure.
    for (LoopbackServer* server : {&untrusted, &outOfDate, &otherHost})
        server->script(probePath, {ScriptedAnswer::envelope(R"({"item":[]})")});

    const struct {
        const char* name;
        // A function and not a finished exception, because several rows script the same path of
        // the one plain server and must do so right before their own call.
        std::function<std::exception_ptr()> failure;
        Worded expected;
    } rows[] = {
        {"connection refused",
         [&] { return clientFailure(closed.baseURL()); },
         {"网络请求失败:无法连接 127.0.0.1 的 " + closedPort + " 端口",
          "Network request failed: cannot connect to 127.0.0.1 on port " + closedPort}},
        {"unknown host",
         [&] { return clientFailure("http://no-such-host.invalid"); },
         {"网络请求失败:找不到主机 no-such-host.invalid(域名无法解析)",
          "Network request failed: host no-such-host.invalid not found (the name does not resolve)"}},
        {"no answer within the idle time",
         [&] {
             plain.script(probePath, {silent});
             return clientFailure(plain.baseURL());
         },
         {"网络请求失败:等待 127.0.0.1 的回应超时", "Network request failed: timed out waiting for 127.0.0.1"}},
        {"connection reset",
         [&] { return clientFailure(resetting.baseURL()); },
         {"网络请求失败:连接被 127.0.0.1 中断", "Network request failed: the connection was reset by 127.0.0.1"}},
        {"answer cut short",
         [&] {
             plain.script(probePath, {cutShort});
             return clientFailure(plain.baseURL());
         },
         {"网络请求失败:回应不完整:还差 229 字节时连接断开",
          "Network request failed: the answer was cut short with 229 bytes missing"}},
        {"certificate of no trusted authority",
         [&] { return clientFailure(untrusted.baseURL()); },
         {"网络请求失败:127.0.0.1 的证书不受信任",
          "Network request failed: the certificate of 127.0.0.1 is not trusted"}},
        {"expired certificate",
         [&] { return clientFailure(outOfDate.baseURL(), "expired.pem"); },
         {"网络请求失败:127.0.0.1 的证书已过期或尚未生效",
          "Network request failed: the certificate of 127.0.0.1 has expired or is not yet valid"}},
        {"certificate for another host",
         [&] { return clientFailure(otherHost.baseURL(), "elsewhere.pem"); },
         {"网络请求失败:证书不属于 127.0.0.1", "Network request failed: the certificate is not for 127.0.0.1"}},
        {"no http address",
         [&] { return clientFailure("ftp://127.0.0.1"); },
         {"网络请求失败:无效地址", "Network request failed: the address is not valid"}},
        {"malformed JSON",
         [&] {
             // The body arrives whole but the object stops after "data":, so the failure comes
             // from the parser and not from the transport as in the cut-short row.
             plain.script(probePath, {withBody(R"({"code":0,"data":)")});
             return clientFailure(plain.baseURL());
         },
         {"数据解析失败:回应不是有效的 JSON", "Failed to parse data: the answer is not valid JSON"}},
        {"JSON nested too deeply",
         [&] {
             // The brackets balance, 5000 opening and 5000 closing, so the syntax is valid and the
             // depth alone is the reason to refuse it.
             plain.script(probePath, {withBody(std::string(5000, '[') + std::string(5000, ']'))});
             return clientFailure(plain.baseURL());
         },
         {"数据解析失败:回应的 JSON 嵌套过深", "Failed to parse data: the answer's JSON is nested too deeply"}},
        {"empty answer",
         [&] {
             // A body of nothing but white space counts as empty, not as malformed JSON.
             plain.script(probePath, {withBody(" \n")});
             return clientFailure(plain.baseURL());
         },
         {"数据解析失败:回应为空", "Failed to parse data: the answer is empty"}},
        {"text that is no UTF-8",
         [&] {
             // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, while the JSON around them is
             // well formed, so the encoding is the only thing to complain about.
             plain.script(probePath, {withBody("{\"code\":0,\"message\":\"\xff\xfe\"}")});
             return clientFailure(plain.baseURL());
         },
         {"数据解析失败:回应不是有效的 UTF-8 文本", "Failed to parse data: the answer is not valid UTF-8 text"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The request is made here, under the trace of its row, so anything that goes wrong during
        // the call is reported with the row's name.
        const auto failure = row.failure();
        ASSERT_TRUE(failure);
        const Worded worded = wording(failure);
        // On a mismatch the plain description is printed as well, which shows which failure really
        // happened behind the wrong sentence.
        EXPECT_EQ(worded.chinese, row.expected.chinese) << describeErrorPlainly(failure);
        EXPECT_EQ(worded.english, row.expected.english);
    }
}

// A data-pack download meets the same causes and reads the same way.
TEST_F(FailureWording, ADownloadsFailuresReadAsTheClientsDo)
{
    const BoundSocket closed;
    const std::string closedPort = std::to_string(closed.port());
    LoopbackServer untrusted(good);
    LoopbackServer outOfDate(expired);
    const std::string pack = "/market/daily-k.parquet";

    const struct {
        const char* name;
        // Here the failures are produced while the table is being built, one row after the other.
        // That works because the rows share no script: each connection breaks before an HTTP
        // request is sent, so the servers need no answers.
        std::exception_ptr failure;
        Worded expected;
    } rows[] = {
        {"connection refused",
         downloadFailure("https://127.0.0.1:" + closedPort + pack),
         {"网络请求失败:无法连接 127.0.0.1 的 " + closedPort + " 端口",
          "Network request failed: cannot connect to 127.0.0.1 on port " + closedPort}},
        {"certificate of no trusted authority",
         downloadFailure(untrusted.baseURL() + pack),
         {"网络请求失败:127.0.0.1 的证书不受信任",
          "Network request failed: the certificate of 127.0.0.1 is not trusted"}},
        {"expired certificate",
         downloadFailure(outOfDate.baseURL() + pack, "expired.pem"),
         {"网络请求失败:127.0.0.1 的证书已过期或尚未生效",
          "Network request failed: the certificate of 127.0.0.1 has expired or is not yet valid"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.failure);
        const Worded worded = wording(row.failure);
        EXPECT_EQ(worded.chinese, row.expected.chinese);
        EXPECT_EQ(worded.english, row.expected.english);
    }
}

// A cause with no words of its own keeps the transport's text, as before.
TEST(FailureWordingFallback, ACauseWithoutWordsKeepsTheTransportsText)
{
    // Made from bare text, with no host or port to put into a sentence, so only the opening words
    // are translated.
    const auto failure = std::make_exception_ptr(TolvaError::network("SSL connect error"));
    const Worded worded = wording(failure);
    EXPECT_EQ(worded.chinese, "网络请求失败:SSL connect error");
    EXPECT_EQ(worded.english, "Network request failed: SSL connect error");
}

} // namespace
} // namespace vantrel
