#pragma once

#include "engine/Core/Process.h"

#include <cstdint>

// Shakes the camera of the world map view (worldMap nonzero) or of the
// tactical map view for a time, after an optional delay: the delay runs
// down first; the update after it switches the view's shake on, and the
// one in which the duration falls below 0.0001 s switches it off (strength
// 1.0 written back to the world map view, 0.0 to the tactical one) and ends
// the process. A delay of 0 starts in the first update; a duration of 0
// starts and stops in the same update. Killed early (the start-up type's
// removal), the view's shake stays on: its view turns it off with the view.
//
// The views are reached through the presentation
// (IGamePresentation::SetMapViewCameraShake); without them the switch does
// nothing and the process still runs its time out.
//
// Threads: the game thread (the shell's process manager).
class CMainMapCameraShakeProcess : public CProcess
{
public:
    CMainMapCameraShakeProcess(float durationSeconds, float strength, float delaySeconds, int32_t worldMap);

    // Runs the first-update hook at the end of the first update, not at its start.
    void OnUpdate(uint32_t elapsedMs) override;

    float GetRemainingDuration() const { return m_Duration; }
    float GetRemainingDelay() const { return m_Delay; }
    bool IsStarted() const { return m_Started != 0; }

private:
    float m_Duration;
    float m_Strength;
    float m_Delay;
    int32_t m_Started = 0;
    int32_t m_WorldMap;
};

// Adds a camera shake to the shell's processes. Nothing without the shell or
// while no world map view exists (the presentation's HasWorldMapView), for a
// tactical shake too. Any thread: from another thread the shake is added by
// the shell's next frame.
void StartCameraShake(float durationSeconds, float strength, float delaySeconds, int32_t worldMap);
