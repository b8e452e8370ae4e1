// The sound system's costs on the game thread:
//
// - BM_EffectBurst: a burst of 100 different effects played in one tick, as
//   a battle's volley asks for them, then the tick that follows: us_per_play
//   and allocations_per_play, over the OpenAL library's loopback output (the
//   file read, the decode and the source set-up included; the mix is not
//   rendered, so only the game thread's share is timed). The recording
//   library is no measure here: it keeps every handle it ever gave out and
//   looks them up one by one.
// - BM_UpdateTwentyLayers: the 20 ms tick with 20 layered-music layers
//   playing and fading (us per tick), over the recording library (arg 0; its
//   own recording of each call is in the figure) and over the loopback
//   output (arg 1: the gain and status calls into OpenAL). The mix itself is
//   not rendered: with a device it runs off the game thread.
//
// The effects are short tones (100 ms, 1,000 Hz, 16-bit mono WAV) and the
// layers 1 s tones (MP3 through libsndfile), written into a temporary
// folder at start.
//
//   cmake --preset default -DSUNDERMOOR_BENCH=ON && cmake --build --preset default --target SoundBench
//   build/default/bench/SoundBench

#include "bench/BenchHeapCounter.h"
#include "engine/Core/SmartPtr.h"
#include "game/platform/MusicLayer.h"
#include "game/platform/MusicLayerGroup.h"
#include "game/platform/MusicLayerGroupManager.h"
#include "game/platform/SoundSystem.h"
#include "platform/sound/RecordingSoundLibrary.h"
#include "platform/sound/SoundLibrary.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int EFFECT_COUNT = 100;
constexpr int LAYER_COUNT = 20;
constexpr int32_t RATE = 44100;

void WriteLittleEndian(std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.put(char((value >> (8 * i)) & 0xFF));
    }
}

// A 16-bit mono PCM WAV of a sine at frequency for the given milliseconds.
void WriteToneWav(const std::string& path, double frequency, int milliseconds)
{
    const uint32_t frames = uint32_t(RATE) * uint32_t(milliseconds) / 1000u;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("RIFF", 4);
    WriteLittleEndian(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    WriteLittleEndian(out, 16, 4);
    WriteLittleEndian(out, 1, 2);   // PCM
    WriteLittleEndian(out, 1, 2);   // mono
    WriteLittleEndian(out, uint32_t(RATE), 4);
    WriteLittleEndian(out, uint32_t(RATE) * 2, 4);
    WriteLittleEndian(out, 2, 2);
    WriteLittleEndian(out, 16, 2);
    out.write("data", 4);
    WriteLittleEndian(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const double value = 0.25 * std::sin(2.0 * 3.14159265358979 * frequency * double(i) / RATE);
        WriteLittleEndian(out, uint32_t(int16_t(value * 32767.0)) & 0xFFFFu, 2);
    }
}

// A mono MP3 of one second of a sine at frequency; false when libsndfile
// cannot write it.
bool WriteToneMp3(const std::string& path, double frequency)
{
    SF_INFO info = {};
    info.samplerate = RATE;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    std::vector<float> samples(static_cast<size_t>(RATE));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = float(0.25 * std::sin(2.0 * 3.14159265358979 * frequency * double(i) / RATE));
    }
    const sf_count_t frames = sf_count_t(samples.size());
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

// The install folder of the bench: Sfx with the effects, Layered Music with
// the layer files; removed at the end.
class CBenchSounds
{
public:
    CBenchSounds()
    {
        char pattern[] = "/tmp/soundbench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return;
        }
        m_Folder = pattern;
        std::error_code error;
        std::filesystem::create_directories(m_Folder + "/Sfx", error);
        std::filesystem::create_directories(m_Folder + "/Layered Music", error);
        for (int i = 0; i < EFFECT_COUNT; ++i) {
            WriteToneWav(m_Folder + "/Sfx/bench_click_" + std::to_string(i) + ".wav", 1000.0, 100);
        }
        for (int i = 0; i < LAYER_COUNT; ++i) {
            if (!WriteToneMp3(m_Folder + "/Layered Music/bench_layer_" + std::to_string(i) + ".mp3",
                              200.0 + 40.0 * i)) {
                m_Folder.clear();
                return;
            }
        }
    }
    ~CBenchSounds()
    {
        std::error_code error;
        if (!m_Folder.empty()) {
            std::filesystem::remove_all(m_Folder, error);
        }
    }
    CBenchSounds(const CBenchSounds&) = delete;
    CBenchSounds& operator=(const CBenchSounds&) = delete;

    bool IsReady() const { return !m_Folder.empty(); }
    const std::string& Folder() const { return m_Folder; }

private:
    std::string m_Folder;
};

const CBenchSounds& GetBenchSounds()
{
    static const CBenchSounds sounds;
    return sounds;
}

void BM_EffectBurst(benchmark::State& state)
{
    const CBenchSounds& sounds = GetBenchSounds();
    if (!sounds.IsReady()) {
        state.SkipWithError("no temporary folder for the sounds");
        return;
    }
    auto system = std::make_unique<CSoundSystem>(platform::CreateOpenALSoundLibrary(platform::ESoundOutput::Loopback));
    system->Startup();
    if (system->GetDigitalDriver() == nullptr) {
        state.SkipWithError("the sound driver did not open");
        return;
    }
    system->RegisterSoundFolders(sounds.Folder().c_str());
    std::vector<std::string> names;
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        names.push_back("bench_click_" + std::to_string(i));
    }
    uint64_t plays = 0;
    uint64_t allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const uint64_t allocationsBefore = g_HeapAllocations.load();
        const auto start = std::chrono::steady_clock::now();
        int32_t started = 0;
        for (const std::string& name : names) {
            started += system->Play(name.c_str(), 1, 0);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += g_HeapAllocations.load() - allocationsBefore;
        plays += uint64_t(EFFECT_COUNT);
        if (started != EFFECT_COUNT) {
            state.SkipWithError("an effect of the burst did not start");
            break;
        }
        // The next tick: the de-duplication list empties; the effects of the
        // burst are ended before the next one so that each burst starts
        // from the same state.
        system->Update();
        system->StopSoundEffects();
        system->ReleaseFinishedEffects();
    }
    if (plays != 0) {
        state.counters["us_per_play"] = 1e6 * seconds / double(plays);
        state.counters["allocations_per_play"] = double(allocations) / double(plays);
    }
}
BENCHMARK(BM_EffectBurst)->Unit(benchmark::kMillisecond);

void BM_UpdateTwentyLayers(benchmark::State& state)
{
    const CBenchSounds& sounds = GetBenchSounds();
    if (!sounds.IsReady()) {
        state.SkipWithError("no temporary folder for the sounds");
        return;
    }
    platform::CRecordingSoundLibrary recording;
    InitializeMusicLayerGroupManager();
    {
        std::unique_ptr<CSoundSystem> owned;
        if (state.range(0) == 0) {
            owned = std::make_unique<CSoundSystem>(&recording);
        } else {
            owned = std::make_unique<CSoundSystem>(platform::CreateOpenALSoundLibrary(platform::ESoundOutput::Loopback));
        }
        CSoundSystem& system = *owned;
        system.Startup();
        system.RegisterSoundFolders(sounds.Folder().c_str());
        // Two groups over the same twenty files at different levels: the
        // bench switches between them so that every layer keeps fading.
        CMusicLayerGroupManager& manager = *GetMusicLayerGroupManager();
        for (const char* name : {"BenchLoud", "BenchSoft"}) {
            SmartPtr<CMusicLayerGroup> group;
            group.Attach(manager.CreateGroup(name));
            for (int i = 0; i < LAYER_COUNT; ++i) {
                const std::string file = "bench_layer_" + std::to_string(i);
                SmartPtr<CMusicLayer> layer;
                layer.Attach(manager.AddMainLayer(name, (std::string(name) + file).c_str()));
                layer->SetFileName(file.c_str());
                layer->SetVolume(name[5] == 'L' ? 1.0f : 0.3f);
            }
        }
        system.PlayLayeredMusicGroup("BenchLoud", 0);
        if (system.GetPlayingLayerCount() != size_t(LAYER_COUNT)) {
            state.SkipWithError("the layers did not all start");
        }
        int64_t tick = 0;
        for (auto _ : state) {
            system.Update();
            if (++tick % 50 == 0) {
                state.PauseTiming();
                system.PlayLayeredMusicGroup((tick / 50) % 2 != 0 ? "BenchSoft" : "BenchLoud", 0);
                recording.ClearCalls();
                state.ResumeTiming();
            }
        }
        state.counters["layers"] = double(system.GetPlayingLayerCount());
    }
    ShutDownMusicLayerGroupManager();
}
BENCHMARK(BM_UpdateTwentyLayers)->ArgName("openal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
