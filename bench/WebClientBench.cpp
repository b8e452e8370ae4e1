// Frames never wait on a web request: the social client signs in against a
// sign-in service whose every answer takes 2 s, while frames of about 16 ms
// run; the longest frame is printed (it must stay under 50 ms).
#include "game/platform/FacebookService.h"
#include "tools/httpmock/HttpMockServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace
{
void BM_SocialSignInFramesOverASlowService(benchmark::State& state)
{
    CHttpMockServer server(std::string(SUNDERMOOR_DATA_DIR) + "/../tests/tools/httpmock");
    if (!server.Start(0)) {
        state.SkipWithError("the mock server did not start");
        return;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/social/slow";
    const std::string store =
        (std::filesystem::temp_directory_path() / ("webclientbench-" + std::to_string(server.GetPort()) + ".ini"))
            .string();
    double longestMs = 0.0;
    for (auto _ : state) {
        std::filesystem::remove(store);
        CFacebookService service;
        service.Configure(base + "/fbauth/getguid.aspx", base + "/fbauth/savedata.aspx",
                          base + "/fbauth/getauth.aspx", "-2", "-1", "123456789012345",
                          "0123456789abcdef0123456789abcdef", "1716");
        service.SetGraphAddresses(base + "/graph", base);
        service.SetStoreFile(store);
        service.SetBrowserOpener([](const std::string&) { return true; });
        service.StartSignIn();
        // 5 s of frames: the slow install id, the dialog, two slow polls.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            const auto start = std::chrono::steady_clock::now();
            service.Update(0.016f);
            const double frameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longestMs = std::max(longestMs, frameMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        benchmark::DoNotOptimize(service.GetState());
    }
    std::filesystem::remove(store);
    state.counters["longest_frame_ms"] = longestMs;
    std::printf("longest frame with a 2 s web answer: %.3f ms (limit 50 ms)\n", longestMs);
}
BENCHMARK(BM_SocialSignInFramesOverASlowService)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
