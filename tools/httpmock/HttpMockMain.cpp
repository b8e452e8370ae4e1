// httpmock: canned HTTP answers on 127.0.0.1 for the web clients' tests.
//   httpmock --answers FOLDER [--port N] [--delay-ms N] [--log FILE] [--port-file FILE]
//            [--tls-cert FILE --tls-key FILE [--tls-max 1.1|1.2|1.3]]
// With a certificate and its key (PEM) every connection is HTTPS; --tls-max
// holds the protocol down to show a client refusing an old one.
// Prints "httpmock: listening on 127.0.0.1:PORT" once it accepts, and runs
// until SIGTERM or SIGINT.
#include "tools/common/ToolArguments.h"
#include "tools/httpmock/HttpMockServer.h"
#include "tools/httpmock/HttpMockTls.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
int PrintUsage()
{
    std::fprintf(stderr, "usage: httpmock --answers FOLDER [--port N] [--delay-ms N] [--log FILE] "
                         "[--port-file FILE]\n"
                         "                [--tls-cert FILE --tls-key FILE [--tls-max 1.1|1.2|1.3]]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string answers;
    std::string logFile;
    std::string portFile;
    std::string tlsCertificate;
    std::string tlsKey;
    std::string tlsMax;
    int64_t port = 0;
    int64_t delayMs = -1;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--answers") == 0 && hasValue) {
            answers = argv[++i];
        } else if (std::strcmp(argv[i], "--log") == 0 && hasValue) {
            logFile = argv[++i];
        } else if (std::strcmp(argv[i], "--port-file") == 0 && hasValue) {
            portFile = argv[++i];
        } else if (std::strcmp(argv[i], "--tls-cert") == 0 && hasValue) {
            tlsCertificate = argv[++i];
        } else if (std::strcmp(argv[i], "--tls-key") == 0 && hasValue) {
            tlsKey = argv[++i];
        } else if (std::strcmp(argv[i], "--tls-max") == 0 && hasValue) {
            tlsMax = argv[++i];
        } else if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
            if (!ParseToolNumber(argv[++i], 0, 65535, port)) {
                return PrintUsage();
            }
        } else if (std::strcmp(argv[i], "--delay-ms") == 0 && hasValue) {
            if (!ParseToolNumber(argv[++i], 0, 600000, delayMs)) {
                return PrintUsage();
            }
        } else {
            return PrintUsage();
        }
    }
    if (answers.empty() || tlsCertificate.empty() != tlsKey.empty() || (!tlsMax.empty() && tlsKey.empty())) {
        return PrintUsage();
    }
    CHttpMockTls tls;
    if (!tlsCertificate.empty() && !tls.Load(tlsCertificate, tlsKey, tlsMax)) {
        return 1;
    }
    // A TLS write to a client that hung up would end the mock otherwise.
    std::signal(SIGPIPE, SIG_IGN);
    // Blocked before any thread starts, so every thread leaves them to sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    CHttpMockServer server(answers);
    server.SetDelayOverrideMs(int32_t(delayMs));
    server.SetLogFile(logFile);
    server.SetTls(tlsCertificate.empty() ? nullptr : &tls);
    if (!server.Start(uint16_t(port))) {
        return 1;
    }
    if (!portFile.empty()) {
        // Whole or not at all: a script polling for the file never reads half a number.
        const std::string temporary = portFile + ".tmp";
        std::ofstream(temporary) << server.GetPort() << "\n";
        std::rename(temporary.c_str(), portFile.c_str());
    }
    std::printf("httpmock: listening on 127.0.0.1:%u\n", unsigned(server.GetPort()));
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
