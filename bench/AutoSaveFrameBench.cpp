// The longest frame of the game thread while a turn-end autosave of a
// headless two-player game on a generated large continents map is written
// on another thread, as the computer-player thread writes it. One
// iteration is one autosave through the saved-game file manager (the
// game's own save into a scratch folder, the previous autosave kept); the
// game thread meanwhile runs frames as the shell does (event delivery,
// then the game update) and times each.
// - BM_AutoSaveFrames/0: the save holds the world's event-delivery lock, as
//   the autosave between turns did before: a frame that delivers waits for
//   the whole write.
// - BM_AutoSaveFrames/1: the save write hold (AutoSaving): the frames skip
//   their delivery and update during the write and run on.
// - BM_AutoSaveFrames/2: no save; the writer thread only waits as long as
//   a write took before, so the frames' own longest frame is seen.
// Counters: longest_frame_ms (the longest game-thread frame during the
// write), save_ms (the write) and frames (frames run during the write),
// each the mean over the iterations.

#include "BenchGame.h"

#include "platform/os/Clock.h"
#include "engine/Core/PrefsOptionTable.h"
#include "game/Shell/AutoSaving.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/Shell/SaveGameFileSetup.h"
#include "game/World/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace
{
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

double MillisecondsBetween(int64_t start, int64_t end)
{
    return double(end - start) * 1000.0 / double(platform::GetPerformanceFrequency());
}

// The game, its saves folder and the autosave options, made once.
class CAutoSaveBenchGame
{
public:
    CAutoSaveBenchGame()
    {
        m_World = benchgame::StartBenchGame(benchgame::ContinentsSetup());
        if (m_World == nullptr) {
            return;
        }
        std::error_code error;
        m_Folder = std::filesystem::temp_directory_path(error) / "sundermoor_autosave_bench";
        std::filesystem::remove_all(m_Folder, error);
        InstallSaveGameFileManager(m_Folder.string());
        auto options = std::make_unique<CPrefsOptionTable>(OPTION_AUTOSAVE_TURNS + 1);
        options->RegisterBoolOption("GameOptions", "AutoSave", OPTION_AUTOSAVE, 1);
        options->RegisterIntOption("GameOptions", "AutoSaveTurns", OPTION_AUTOSAVE_TURNS, 1);
        SetPrefsOptionTable(std::move(options));
    }

    CWorld* World() const { return m_World; }

private:
    CWorld* m_World = nullptr;
    std::filesystem::path m_Folder;
};

CAutoSaveBenchGame& Game()
{
    static CAutoSaveBenchGame game;
    return game;
}

void BM_AutoSaveFrames(benchmark::State& state)
{
    CWorld* world = Game().World();
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (world == nullptr || manager == nullptr) {
        state.SkipWithError("no headless game could be started");
        return;
    }
    const bool writeHold = state.range(0) == 1;
    const bool noSave = state.range(0) == 2;
    double lastSaveMs = 500.0;
    double longestTotal = 0.0;
    double saveTotal = 0.0;
    double framesTotal = 0.0;
    int64_t saved = 0;
    for (auto _ : state) {
        // Due every time: the last autosave a turn ago.
        world->LastAutosaveTurn = world->TurnNumber - 1;
        std::atomic<bool> done{false};
        int64_t saveStart = 0;
        int64_t saveEnd = 0;
        int result = 0;
        std::thread writer([&] {
            saveStart = platform::GetPerformanceCounter();
            if (noSave) {
                std::this_thread::sleep_for(std::chrono::milliseconds(int64_t(lastSaveMs)));
                result = 1;
            } else if (writeHold) {
                result = AutoSaving();
            } else {
                std::lock_guard<std::mutex> delivery(world->EventDeliveryLock);
                result = manager->AutoSave(nullptr, nullptr);
            }
            saveEnd = platform::GetPerformanceCounter();
            done = true;
        });
        double longest = 0.0;
        int64_t frames = 0;
        while (!done.load()) {
            const int64_t frameStart = platform::GetPerformanceCounter();
            world->ProcessGameEvents();
            GameUpdate(FRAME_SECONDS);
            longest = std::max(longest, MillisecondsBetween(frameStart, platform::GetPerformanceCounter()));
            ++frames;
        }
        writer.join();
        if (result == 0) {
            state.SkipWithError("the autosave failed");
            return;
        }
        ++saved;
        longestTotal += longest;
        lastSaveMs = MillisecondsBetween(saveStart, saveEnd);
        saveTotal += lastSaveMs;
        framesTotal += double(frames);
    }
    if (saved > 0) {
        state.counters["longest_frame_ms"] = longestTotal / double(saved);
        state.counters["save_ms"] = saveTotal / double(saved);
        state.counters["frames"] = framesTotal / double(saved);
    }
}
BENCHMARK(BM_AutoSaveFrames)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
