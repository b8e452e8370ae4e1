/*
 * Keeps the live fog settings and a separate copy for drawing. The setters and the colour blend
 * change g_Fog without a lock, and PublishDistanceFogFrame copies it into g_Frame under
 * g_FrameLock, where readers fetch it by value. A change therefore reaches drawing only with the
 * next publish, except for a reset, which writes both.
 */
#include "game/Shell/DistanceFog.h"

#include "engine/Core/DebugLog.h"

#include <mutex>

namespace
{
constexpr SDefColor FOG_DEFAULT_COLOR = {0.684f, 0.816f, 1.0f, 1.0f};
constexpr float FOG_DEFAULT_NEAR_PLANE = 1.5f;
constexpr float FOG_DEFAULT_FAR_PLANE = 5.0f;
constexpr float FOG_DEFAULT_MAX_INTERPOLATION = 0.8f;
// Shorter blends are jumps: a division by so small a time would overshoot.
constexpr float FOG_SHORTEST_FADE_SECONDS = 0.0001f;
constexpr float FOG_FADE_DONE = 0.9999f;

struct SDistanceFog
{
    SDefColor color = FOG_DEFAULT_COLOR;
    SDefColor fadeStart = FOG_DEFAULT_COLOR;
    SDefColor fadeTarget = FOG_DEFAULT_COLOR;
    float fadeProgress = 0.0f;
    float fadeSeconds = 0.0f;
    bool fading = false;
    float nearPlane = FOG_DEFAULT_NEAR_PLANE;
    float farPlane = FOG_DEFAULT_FAR_PLANE;
    float maxInterpolation = FOG_DEFAULT_MAX_INTERPOLATION;
};

SDistanceFog g_Fog;

SDistanceFogFrame MakeFrame(const SDistanceFog& fog)
{
    return SDistanceFogFrame{fog.color, fog.nearPlane, fog.farPlane, fog.maxInterpolation};
}

std::mutex g_FrameLock;
// Starting from the defaults gives a reader that comes before the first publish the default fog,
// not the zero planes of an empty frame.
SDistanceFogFrame g_Frame = MakeFrame(SDistanceFog());

float BlendFogChannel(float start, float target, float progress)
{
    return start + progress * (target - start);
}
} // namespace

void SetDistanceFogColor(const SDefColor& color, float seconds)
{
    // Zero and negative times also end here, which keeps them out of the division in
    // UpdateDistanceFogColor.
    if (seconds < FOG_SHORTEST_FADE_SECONDS) {
        g_Fog.color = color;
        g_Fog.fading = false;
        return;
    }
    g_Fog.fadeTarget = color;
    // The blend starts from the colour as it is now, even midway through an earlier blend, so a
    // new target causes no jump.
    g_Fog.fadeStart = g_Fog.color;
    g_Fog.fadeProgress = 0.0f;
    g_Fog.fadeSeconds = seconds;
    g_Fog.fading = true;
}

void UpdateDistanceFogColor(float seconds)
{
    if (!g_Fog.fading) {
        return;
    }
    // The blend takes the time it was given: a colour asked for over two
    // seconds gets there in two.
    g_Fog.fadeProgress += seconds / g_Fog.fadeSeconds;
    // In a two-second blend, a step of 0.5 seconds adds 0.25, and a channel going from 0.2 to 0.6
    // then stands at 0.3. The same step at progress 0.95 would reach 1.2 and carry the colour past
    // its target, hence the cap.
    if (g_Fog.fadeProgress > 1.0f) {
        g_Fog.fadeProgress = 1.0f;
    }
    const float progress = g_Fog.fadeProgress;
    g_Fog.color.r = BlendFogChannel(g_Fog.fadeStart.r, g_Fog.fadeTarget.r, progress);
    g_Fog.color.g = BlendFogChannel(g_Fog.fadeStart.g, g_Fog.fadeTarget.g, progress);
    g_Fog.color.b = BlendFogChannel(g_Fog.fadeStart.b, g_Fog.fadeTarget.b, progress);
    g_Fog.color.a = BlendFogChannel(g_Fog.fadeStart.a, g_Fog.fadeTarget.a, progress);
    // The limit just under 1 ends a blend whose summed steps fall slightly short through rounding.
    // The colour is then within a ten-thousandth of the whole change from its target.
    if (progress > FOG_FADE_DONE) {
        g_Fog.fading = false;
    }
}

bool IsFogFadeRunning()
{
    return g_Fog.fading;
}

SDefColor GetFogColor()
{
    return g_Fog.color;
}

void AdjustDistanceFogNearPlane(float amount)
{
    g_Fog.nearPlane += amount;
    DebugMessage("Adjusted Distance Fog Near Plane to %f.", double(g_Fog.nearPlane));
}

void AdjustDistanceFogFarPlane(float amount)
{
    g_Fog.farPlane += amount;
    DebugMessage("Adjusted Distance Fog Far Plane to %f.", double(g_Fog.farPlane));
}

void SetDistanceFogPlanes(float nearPlane, float farPlane)
{
    g_Fog.nearPlane = nearPlane;
    g_Fog.farPlane = farPlane;
}

float GetFogNearPlane()
{
    return g_Fog.nearPlane;
}

float GetFogFarPlane()
{
    return g_Fog.farPlane;
}

float GetFogMaxInterpolation()
{
    return g_Fog.maxInterpolation;
}

void PublishDistanceFogFrame()
{
    // The copy is made before the lock is taken, because the lock guards g_Frame alone; readers
    // wait only for the assignment.
    const SDistanceFogFrame frame = MakeFrame(g_Fog);
    std::lock_guard<std::mutex> hold(g_FrameLock);
    g_Frame = frame;
}

SDistanceFogFrame GetDistanceFogFrame()
{
    std::lock_guard<std::mutex> hold(g_FrameLock);
    return g_Frame;
}

void ResetDistanceFog()
{
    g_Fog = SDistanceFog();
    std::lock_guard<std::mutex> hold(g_FrameLock);
    g_Frame = MakeFrame(g_Fog);
}
