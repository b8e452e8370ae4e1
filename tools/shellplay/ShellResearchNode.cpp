/*
 * Turns a technology's name, and optionally one of its unlock cells, into a screen pixel.
 * AimAtResearchNode takes the node's point from the shown research tab; for a cell it adds an
 * offset that GetUnlockCellOffset measures from the node's window. A failure returns false with a
 * reason, before the output pixel is written.
 */
#include "ShellResearchNode.h"

#include "ShellWindowPath.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/Research/ResearchSubWnd.h"
#include "game/Screens/Research/ResearchTreeEntryNode.h"
#include "game/Screens/Research/ResearchTreeEntryWnd.h"

#include <cmath>

namespace
{
// The cell's centre less the node window's, in the window's pixels scaled
// to the node's width on the ground plane (one world unit a pixel on the
// screen); false when the node or its cell is not there.
bool GetUnlockCellOffset(const std::string& techName, int32_t unlockCell, int32_t& dx, int32_t& dy,
                         std::string& errorOut)
{
    SmartPtr<CResearchTreeEntryNode> node;
    node.Attach(FindResearchTreeNodeByName(techName.c_str()));
    CResearchTreeEntryWnd* window = node ? node->GetWindow() : nullptr;
    // The width is the divisor of the scale below, so a window of width 0 counts as missing.
    if (window == nullptr || window->GetWidth() == 0) {
        errorOut = "the research tree has no node window of " + techName;
        return false;
    }
    const auto* grid = dynamic_cast<const CCustomListBox*>(window->GetControl(CResearchTreeEntryWnd::CONTROL_UNLOCK_GRID));
    // Cells count from 1 and entries from 0. The caller passes only numbers above 0, so the
    // subtraction cannot wrap.
    const MWin* cell = grid != nullptr && unlockCell <= int32_t(grid->GetShownEntryCount())
                           ? grid->GetShownEntry(uint32_t(unlockCell - 1))
                           : nullptr;
    if (cell == nullptr) {
        errorOut = "the node of " + techName + " shows no unlock cell " + std::to_string(unlockCell);
        return false;
    }
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t windowX = 0;
    int32_t windowY = 0;
    GetWindowScreenCentre(cell, cellX, cellY);
    GetWindowScreenCentre(window, windowX, windowY);
    // With a node 50 units wide and a window 200 pixels wide the scale is 0.25, so a cell 80
    // pixels right of the window's centre gives a dx of 20.
    const float scale = node->GetWidth() / float(window->GetWidth());
    dx = int32_t(std::lround(float(cellX - windowX) * scale));
    dy = int32_t(std::lround(float(cellY - windowY) * scale));
    return true;
}
} // namespace

bool AimAtResearchNode(const std::string& techName, int32_t unlockCell, int32_t& xOut, int32_t& yOut,
                       std::string& errorOut)
{
    const CResearchSubWnd* tab = GetResearchSubWnd();
    if (tab == nullptr || tab->IsHidden(true)) {
        errorOut = "the research tab is not shown";
        return false;
    }
    int32_t x = 0;
    int32_t y = 0;
    if (tab->GetTechNodeScreenPoint(techName.c_str(), x, y) == 0) {
        errorOut = "no node of " + techName + " shows in the research tab's tree";
        return false;
    }
    // 0 or less asks for the node's own point.
    if (unlockCell > 0) {
        int32_t dx = 0;
        int32_t dy = 0;
        if (!GetUnlockCellOffset(techName, unlockCell, dx, dy, errorOut)) {
            return false;
        }
        x += dx;
        y += dy;
    }
    xOut = x;
    yOut = y;
    return true;
}
