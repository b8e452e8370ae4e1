/*
 * Delays a unit's sight update by a countdown and then applies it once. Before counting, each
 * update checks whether the unit is still there and, if asked, whether its sight already stands at
 * its tile; either can end the process early.
 */
#include "game/processes/UpdateFOWProcess.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"

CUpdateFOWProcess::CUpdateFOWProcess(CBasicGameObject* unit, int32_t countdownMs, int32_t vision,
                                     int32_t stopWhenInPlace)
    : CProcess(TYPE), m_Unit(unit), m_Countdown(countdownMs), m_Vision(vision), m_StopWhenInPlace(stopWhenInPlace)
{
    SetName("CUpdateFOWProcess");
}

CUpdateFOWProcess::~CUpdateFOWProcess() = default;

void CUpdateFOWProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    if (!m_Unit || m_Unit->IsDestroyed()) {
        // A unit gone before its sight came due has no sight to apply.
        if (m_Unit) {
            EchoDebugMessage("WARNING: CUpdateFOWProcess: unit %d destroyed before its sight update",
                             m_Unit->GetObjectID());
        }
        Kill();
        return;
    }
    if (m_StopWhenInPlace != 0 && m_Unit->GetSightTileX() == m_Unit->GetTileX() &&
        m_Unit->GetSightTileY() == m_Unit->GetTileY()) {
        Kill();
        return;
    }
    // A countdown of zero or less applies the sight in the first update. From 350 with updates of
    // 100 ms it goes 250, 150, 50, -50, so the fourth update applies it.
    if (m_Countdown > 0) {
        m_Countdown -= int32_t(elapsedMs);
        if (m_Countdown > 0) {
            return;
        }
    }
    m_Unit->UpdateSightSource(m_Vision != 0);
    Kill();
}
