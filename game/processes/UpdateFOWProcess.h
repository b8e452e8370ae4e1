#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/SmartPtr.h"
#include "game/processes/ProcessTypes.h"

#include <cstdint>

class CBasicGameObject;

// Applies a unit's sight to the fog of war shortly after the unit changed
// tile, so a walking unit does not recompute its sight on every step. With
// the stop flag set it ends without touching the fog once the unit's sight
// already stands at its current tile.
//
// Threads: game thread only, as the process manager runs it.
class CUpdateFOWProcess : public CProcess
{
public:
    static constexpr uint32_t TYPE = ProcessType::START_UP;
    static constexpr int32_t DEFAULT_COUNTDOWN_MS = 350;

    // The unit is referenced until the process goes. vision: the sight
    // update's argument (0 applies the sight at the current tile).
    CUpdateFOWProcess(CBasicGameObject* unit, int32_t countdownMs, int32_t vision, int32_t stopWhenInPlace);
    ~CUpdateFOWProcess() override;

    void OnUpdate(uint32_t elapsedMs) override;

    int32_t GetCountdown() const { return m_Countdown; }

private:
    SmartPtr<CBasicGameObject> m_Unit;
    int32_t m_Countdown;
    int32_t m_Vision;
    int32_t m_StopWhenInPlace;
};
