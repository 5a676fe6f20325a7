// vantrel-fake-market --port N [--host H] [--key K] [--today yyyy-MM-dd] [--seed S]
//                     [--pack-cert FILE --pack-key FILE]
// Serves the generated market until interrupted. Without --key any non-empty key is accepted. With
// a certificate and key (PEM files) the data packs are served over https on a port of their own.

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
    std::fprintf(stderr,
                 "usage: vantrel-fake-market --port N [--host H] [--key K] [--today yyyy-MM-dd] [--seed S]"
                 " [--pack-cert FILE --pack-key FILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    vantrel::fakemarket::FakeMarketOptions options;
    std::string host = "127.0.0.1";
    int port = -1;
    std::string packCertificate;
    std::string packKey;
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
        else if (flag == "--pack-cert")
            packCertificate = value;
        else if (flag == "--pack-key")
            packKey = value;
        else
            return usage();
    }
    if (port < 0 || port > 65535 || packCertificate.empty() != packKey.empty())
        return usage();
    if (!packCertificate.empty())
        options.packTls = vantrel::fakemarket::PackTls{packCertificate, packKey};

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        vantrel::fakemarket::FakeMarket market(options);
        market.start(host, port);
        std::printf("fake market serving %s (%zu stocks, %zu trading days up to %s), packs at %s\n",
                    market.baseURL().c_str(), market.universe().stocks().size(), market.universe().tradingDays().size(),
                    options.today.value_or("today").c_str(), market.packBaseURL().value_or(market.baseURL()).c_str());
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
