// vantrel-fake-market --port N [--host H] [--key K] [--today yyyy-MM-dd] [--seed S]
// Serves the generated market until interrupted. Without --key any non-empty key is accepted.

#include "FakeMarket.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: vantrel-fake-market --port N [--host H] [--key K] [--today yyyy-MM-dd] [--seed S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    vantrel::fakemarket::FakeMarketOptions options;
    std::string host = "127.0.0.1";
    int port = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (flag == "--port")
            port = std::atoi(value.c_str());
        else if (flag == "--host")
            host = value;
        else if (flag == "--key")
            options.apiKey = value;
        else if (flag == "--today")
            options.today = value;
        else if (flag == "--seed")
            options.seed = std::strtoull(value.c_str(), nullptr, 10);
        else
            return usage();
    }
    if (port < 0 || port > 65535)
        return usage();

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        vantrel::fakemarket::FakeMarket market(options);
        market.start(host, port);
        std::printf("fake market serving %s (%zu stocks, %zu trading days up to %s)\n", market.baseURL().c_str(),
                    market.universe().stocks().size(), market.universe().tradingDays().size(),
                    options.today.value_or("today").c_str());
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
        market.stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantrel-fake-market: %s\n", error.what());
        return 1;
    }
    return 0;
}
