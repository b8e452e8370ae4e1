/*
 * Counts down by the time of the updates in which the battle screen and its map view are there,
 * and asks the presentation for the hover refresh when the count reaches zero.
 */
#include "game/processes/TacticalGUIUpdater.h"

#include "engine/GUI/MWin.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/ProcessTypes.h"

#include <algorithm>

CTacticalGUIUpdater::CTacticalGUIUpdater() : CProcess(ProcessType::TACTICAL_BATTLE)
{
    SetName("CTacticalGUIUpdater");
}

void CTacticalGUIUpdater::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    IGamePresentation& presentation = GetGamePresentation();
    MWin* view = presentation.GetTacticalMapView();
    if (!presentation.IsTacticalScreenShown() || view == nullptr) {
        return;
    }
    // The step never exceeds what is left, so the countdown stops exactly at zero: with 120 ms
    // left, a 700 ms update takes 120 and gives one refresh.
    const int32_t step = std::min(m_CountdownMs, int32_t(std::min<uint32_t>(elapsedMs, REFRESH_PERIOD_MS)));
    m_CountdownMs -= step;
    if (m_CountdownMs == 0) {
        if (!MWin::IsHidden(view, true)) {
            presentation.RefreshTacticalHoverInfo();
        }
        // Restarts for a hidden view too, so one shown again may wait up to a full period.
        m_CountdownMs = REFRESH_PERIOD_MS;
    }
}
