/*
 * Measures a panel's distance from the main window's right edge and updates the caller's docked
 * flag from it.
 */
#include "game/Screens/SidePanelDocking.h"

#include "engine/GUI/MWin.h"
#include "game/Screens/MainGameWnd.h"

#include <cstdlib>

bool IsPanelAtRightEdge(const MWin& panel)
{
    const CMainGameWnd* main = GetMainGameWnd();
    if (main == nullptr) {
        return true;
    }
    // Signed, as the panel may end short of the edge: x 1700 plus width 200 against 1920 gives
    // -20, still docked; -21 is not.
    const int32_t gap = int32_t(panel.GetX()) + int32_t(panel.GetWidth()) - int32_t(main->GetWidth());
    return std::abs(gap) <= SIDE_PANEL_DOCK_DISTANCE;
}

int32_t UpdatePanelDocking(const MWin& panel, int32_t& docked)
{
    const bool atEdge = IsPanelAtRightEdge(panel);
    // A panel that was undocked and stays away from the edge passes through here without a new
    // layout.
    if (docked == 0 || atEdge) {
        if (atEdge) {
            docked = 1;
            if (CMainGameWnd* main = GetMainGameWnd()) {
                main->LayoutRightColumn();
            }
        }
    } else {
        docked = 0;
        if (CMainGameWnd* main = GetMainGameWnd()) {
            main->LayoutRightColumn();
        }
    }
    return docked;
}
