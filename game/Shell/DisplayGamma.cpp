/*
 * Turns the brightness and contrast preferences into a 256-level gamma ramp and passes it to the
 * renderer. ApplyDisplayGamma reads the preferences, builds the ramp and queues a draw task, whose
 * PerformTask sets it. The task keeps its own copy, so the ramp built on the caller's stack may go
 * away once the task is queued.
 */
#include "game/Shell/DisplayGamma.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
constexpr int32_t GAMMA_DEFAULT_BRIGHTNESS = 48;
constexpr int32_t GAMMA_DEFAULT_CONTRAST = 53;
constexpr uint32_t GAMMA_LEVELS = 256;
constexpr float GAMMA_RAMP_TOP = 65535.0f;

// Hands one ramp to the renderer on the thread that owns the device.
class CDisplayGammaTask : public CDrawManagerTask
{
public:
    explicit CDisplayGammaTask(const GFXGammaRamp& ramp) : m_Ramp(ramp) {}

    const char* GetTaskName() const override { return "DisplayGammaTask"; }
    bool PerformTask() override
    {
        CDrawManager* drawManager = GetDrawManager();
        IRenderer* renderer = drawManager != nullptr ? drawManager->GetRenderer() : nullptr;
        if (renderer != nullptr) {
            renderer->SetGammaRamp(0, 0, m_Ramp);
            // The renderer's reference is given back only after its last use.
            renderer->Release();
        }
        // The result is true even when there was no renderer; that ramp is then simply not set.
        return true;
    }

private:
    GFXGammaRamp m_Ramp;
};
} // namespace

void BuildDisplayGammaRamp(int32_t brightness, int32_t contrast, GFXGammaRamp& ramp)
{
    // The defaults 48 and 53 give an offset of -4 / 200 = -0.02 and a scale of 106 / 100 = 1.06.
    const float offset = float(2 * brightness - 100) / 200.0f;
    const float scale = float(2 * contrast) / 100.0f;
    for (uint32_t level = 0; level < GAMMA_LEVELS; ++level) {
        // Dividing by 255, not 256, makes the last level exactly 1.
        const float value = float(level) / float(GAMMA_LEVELS - 1);
        // With the default settings level 0 comes to -0.05 and level 255 to 1.01, so both ends
        // need the clamp. Without it the 16-bit conversion below would wrap, and the darkest level
        // would become a bright one.
        const float toned = std::clamp((value - 0.5f) * scale + 0.5f + offset, 0.0f, 1.0f);
        const auto entry = uint16_t(std::lround(toned * GAMMA_RAMP_TOP));
        ramp.red[level] = entry;
        ramp.green[level] = entry;
        ramp.blue[level] = entry;
    }
}

HRESULT ApplyDisplayGamma()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return E_FAIL;
    }
    CPrefs* prefs = GetPrefs();
    const int32_t brightness =
        prefs != nullptr ? prefs->GetInt("Video", "Brightness", GAMMA_DEFAULT_BRIGHTNESS) : GAMMA_DEFAULT_BRIGHTNESS;
    const int32_t contrast =
        prefs != nullptr ? prefs->GetInt("Video", "Contrast", GAMMA_DEFAULT_CONTRAST) : GAMMA_DEFAULT_CONTRAST;
    GFXGammaRamp ramp;
    BuildDisplayGammaRamp(brightness, contrast, ramp);
    SmartPtr<CDisplayGammaTask> task(new (std::nothrow) CDisplayGammaTask(ramp));
    if (!task) {
        return E_OUTOFMEMORY;
    }
    drawManager->AddTask(task.Get());
    return S_OK;
}
