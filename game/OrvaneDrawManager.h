#pragma once

#include "engine/DrawManager.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class CEffectWrapper;
class COrvaneFrameLimiter;
class IGFXEffectParameter;
class TickCounter;

namespace platform
{
struct SWindow;
} // namespace platform

// One point-lit effect's light parameters, looked up once by name. A handle
// is null where the effect lacks that parameter; every handle is null while
// the effect is not bound.
struct SPointLightEffect
{
    static constexpr uint32_t LIGHTS = 4;

    CEffectWrapper* effect = nullptr;               // one reference
    IGFXEffectParameter* lightCount = nullptr;      // "iNumPointLights"; one reference each below
    IGFXEffectParameter* position[LIGHTS] = {};     // "vPointLightPosition0".."3"
    IGFXEffectParameter* colour[LIGHTS] = {};       // "colPointLightDiffuse0".."3"
    IGFXEffectParameter* range[LIGHTS] = {};        // "fPointLightRange0".."3"
    bool bound = false;                             // the look-up has run

    // Releases the effect and every handle and clears them.
    void Release();
};

// The game's one draw manager: the engine's with the game's frame pacing
// (COrvaneFrameLimiter and a 1/60 s tick counter), the frame's render and
// light states, up to four point lights written into three effects, and a
// hardware cursor that is safe while the graphics thread runs. Made by
// InitializeOrvaneDrawManager and held in the engine's global draw-manager
// pointer.
//
// Threads: Render, the light writes and the cursor's device calls on the
// graphics thread (the main thread without one). ApplyPointLights and
// ShowCursorAtMouse may be called on the main thread while the graphics
// thread runs: they hand their work to the next Render (the lights as a
// copy under m_LightLock, the cursor position as an atomic), so no other
// thread touches the device or the effects. Load and ReleasePointLightEffects
// on the main thread while no graphics thread runs (start-up, shutdown); the
// binding itself is a draw task.
class COrvaneDrawManager : public CDrawManager
{
public:
    static constexpr uint32_t POINT_LIGHT_EFFECT_COUNT = 3;
    // In the order the records are kept.
    static const char* const POINT_LIGHT_EFFECT_FILES[POINT_LIGHT_EFFECT_COUNT];

    COrvaneDrawManager();
    // Stops the graphics thread, takes the drawing over on this thread and
    // shuts down.
    ~COrvaneDrawManager() override;

    // One frame; toTexture is set by a task that has bound a texture as
    // the target and draws the tree into it: that frame neither waits for
    // the frame limiter nor begins, ends or presents a scene. 0 also for a
    // frame the limiter skipped; E_FAIL without a device or without a tree
    // to draw (no new root, and none at all or only the one already drawn
    // into a texture while toTexture is clear); D3DERR_DEVICELOST when the
    // device was lost (the shell's frame reset has run, the flag is set).
    // Any other failure is logged and the frame counts as drawn.
    HRESULT Render(bool toTexture = false) override;

    // The shared medallion-box input layout goes, then the engine's
    // shutdown (the shutdown callbacks in their order). Once.
    void Shutdown();
    void Uninitialize() override;

    // Shows the hardware cursor at the shell's mouse position: nothing
    // without a device or while the shell does not use the hardware cursor.
    // On the graphics thread at once; from another thread the position is
    // posted and the graphics thread shows it before its next frame, so the
    // drawing thread is never stopped for it. Any thread.
    void ShowCursorAtMouse();
    void UpdateCursorPosition() override;

    // Binds the three records (a draw task looks the parameters up once the
    // effect has loaded); an effect that cannot be had leaves its record
    // empty. Main thread, before the graphics thread draws with them.
    void LoadPointLightEffects() override;
    void ReleasePointLightEffects() override;
    // This frame's lights (at most four) into every bound record: the light
    // count, then per light colour (red, green, blue), position and range.
    // Lights beyond the count keep their last values in the effects.
    void ApplyPointLights() override;

    // The tree-into-texture flag is set by a task: the next Render without
    // toTexture returns E_FAIL until a new root is handed in.
    //
    // The limiter the first frame would make, replaced (tests step their
    // own). Before the first Render.
    void SetFrameLimiter(std::unique_ptr<COrvaneFrameLimiter> limiter);
    // Borrowed; null when it could not be made.
    TickCounter* GetFrameTickCounter() const { return m_FrameTicks.get(); }
    // Borrowed; index below POINT_LIGHT_EFFECT_COUNT. Graphics thread.
    const SPointLightEffect& GetPointLightEffect(uint32_t index) const { return m_PointLightEffects[index]; }
    // Lights the last write gave the effects. Any thread.
    uint32_t GetLightsPassed() const { return m_LightsPassed.load(); }

private:
    friend class CBindPointLightEffectsTask;

    // The binding task's step: true once every record with an effect has
    // its handles (or gave up on an effect that never loads).
    bool BindPointLightEffects(bool giveUp);
    // The lights handed over by ApplyPointLights into the effects.
    void WritePendingPointLights();
    // A cursor position posted from another thread, shown now.
    void ShowPendingCursor();

    std::unique_ptr<TickCounter> m_FrameTicks;
    std::unique_ptr<COrvaneFrameLimiter> m_FrameLimiter;   // made by the first frame
    SPointLightEffect m_PointLightEffects[POINT_LIGHT_EFFECT_COUNT];
    bool m_ShutDown = false;

    std::mutex m_LightLock;
    SPointLight m_HandedLights[MAX_POINT_LIGHTS];   // guarded by m_LightLock
    uint32_t m_HandedLightCount = 0;                // guarded by m_LightLock
    bool m_LightsHanded = false;                    // guarded by m_LightLock
    std::atomic<uint32_t> m_LightsPassed{0};

    // The position packed as (y << 32) | x, and whether one waits.
    std::atomic<uint64_t> m_CursorPosition{0};
    std::atomic<bool> m_CursorPending{false};
};

// Creates the game's draw manager (or makes a new one when one with a
// device exists; one without a device is kept), initialises its device
// with the display arguments (passed through as the engine's Initialize
// takes them) and, when asked, starts the graphics thread. The last three
// are the shell's "GFXTHREAD", "SOFTWAREVP" and "R_ADAPTER". Logs
// "GFX-THREAD: ENABLED", "GFX-THREAD: DISABLED", or, when the thread cannot
// be made, the disabling line (the flag is then cleared and the frames run
// on the calling thread). The device initialisation's result, negative on
// failure (logged; no thread is made).
HRESULT InitializeOrvaneDrawManager(platform::SWindow* window, int32_t width, int32_t height, bool& windowed,
                                    uint32_t& multisampleCount, bool useGraphicsThread,
                                    bool softwareVertexProcessing, int32_t adapter);
