/*
 * Times a camera shake from a request to its end. StartCameraShake puts a process into the shell's
 * list on the game thread, and that process counts first the delay and then the duration down in
 * seconds. The world map flag given at the start goes into both switches, so the view that was
 * shaken is the one put back to rest.
 */
#include "game/processes/MainMapCameraShakeProcess.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/ProcessTypes.h"

namespace
{
// Float durations count as run out below this.
constexpr float SHAKE_DONE_SECONDS = 0.0001f;
} // namespace

CMainMapCameraShakeProcess::CMainMapCameraShakeProcess(float durationSeconds, float strength, float delaySeconds,
                                                       int32_t worldMap)
    : CProcess(ProcessType::START_UP), m_Duration(durationSeconds), m_Strength(strength), m_Delay(delaySeconds),
      m_WorldMap(worldMap)
{
    SetName("CMainMapCameraShakeProcess");
}

void CMainMapCameraShakeProcess::OnUpdate(uint32_t elapsedMs)
{
    const float seconds = float(elapsedMs) / 1000.0f;
    // Time left over when the delay runs out is not taken off the duration. With a delay of 0.05 s
    // and updates of 30 ms the delay goes to 0.02 and then to -0.01, and the third update starts
    // the shake.
    if (m_Delay > 0.0f) {
        m_Delay -= seconds;
    } else {
        IGamePresentation& presentation = GetGamePresentation();
        if (m_Started == 0) {
            m_Started = 1;
            presentation.SetMapViewCameraShake(m_WorldMap, 1, m_Strength);
        }
        m_Duration -= seconds;
        if (m_Duration < SHAKE_DONE_SECONDS) {
            // The world map view's rest strength is 1, the tactical view's 0.
            presentation.SetMapViewCameraShake(m_WorldMap, 0, m_WorldMap != 0 ? 1.0f : 0.0f);
            Kill();
        }
    }
    // The first-update hook comes last for this class.
    CProcess::OnUpdate(elapsedMs);
}

void StartCameraShake(float durationSeconds, float strength, float delaySeconds, int32_t worldMap)
{
    // The values are captured by copy, since the request may run after the caller has returned.
    RunOnGameThread([=]() {
        CBasicGameShell* shell = GetBasicGameShell();
        if (shell == nullptr || !GetGamePresentation().HasWorldMapView()) {
            return;
        }
        SmartPtr<CProcess> shake(new CMainMapCameraShakeProcess(durationSeconds, strength, delaySeconds, worldMap));
        shell->AddProcess(shake.Get());
    });
}
