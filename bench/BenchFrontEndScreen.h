#pragma once

// What the front-end screens' benches share: their timing figures, and the
// recording null device they build a screen on before any game, started as
// the developer programs start it (the resource folders, the draw manager
// made global over a null adapter, no graphics thread, the game's fonts).
// Bench-only.

#include "BenchGameFonts.h"

#include "engine/DrawManager.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/ResourceManager.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "platform/os/Clock.h"
#include "tools/common/ToolGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace benchfrontend
{
// ---- Timing figures ----

inline double TicksToMs(int64_t ticks)
{
    return 1000.0 * double(ticks) / double(platform::GetPerformanceFrequency());
}

inline double MeanOf(const std::vector<double>& samples)
{
    double sum = 0.0;
    for (double sample : samples) {
        sum += sample;
    }
    return samples.empty() ? 0.0 : sum / double(samples.size());
}

// The 99th percentile: of 200 samples, the 2nd slowest.
inline double P99Of(std::vector<double> samples)
{
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, size_t(std::ceil(0.99 * double(samples.size()))) - 1);
    return samples[index];
}

// ---- The null device ----

inline platform::IGfxAdapter* MakeNullAdapter()
{
    return new platform::CNullGfxAdapter();
}

// Empty when the device started, else why not. drawManager is the one made
// (owned by the caller, global while it runs), set even when it did not
// start so that EndNullDevice lets it go.
inline std::string StartNullDevice(int32_t width, int32_t height, CDrawManager*& drawManager)
{
    CD3D9RendererDriver::SetAdapterFactory(&MakeNullAdapter);
    const std::string gfx = std::string(SUNDERMOOR_DATA_DIR) + "/Gfx";
    if (FAILED(CResourceManager::CreateGlobal()) || FAILED(SetResourceBaseDirectory(nullptr)) ||
        FAILED(AddGraphicsResourceFolder(gfx.c_str()))) {
        return "the resource folders could not be set";
    }
    drawManager = new CDrawManager();
    SetDrawManager(drawManager);
    bool windowed = true;
    uint32_t samples = 0;
    if (FAILED(drawManager->Initialize(nullptr, width, height, windowed, samples))) {
        return "the null device did not start";
    }
    drawManager->SetGraphicsThreadEnabled(false);
    SToolGraphics fonts;
    fonts.drawManager = drawManager;
    LoadGameFonts(fonts);
    return std::string();
}

// What StartNullDevice made let go, once the screen's windows and
// definitions are gone.
inline void EndNullDevice(CDrawManager*& drawManager)
{
    if (drawManager != nullptr) {
        drawManager->Uninitialize();
        SetDrawManager(nullptr);
        delete drawManager;
        drawManager = nullptr;
    }
    CD3D9RendererDriver::SetAdapterFactory(nullptr);
    // The program's shell makes its own.
    CResourceManager::ReleaseGlobal();
}
} // namespace benchfrontend
