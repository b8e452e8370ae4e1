// The map editor view's own work for two key commands: the tool's rotation
// from the numeric keypad and a player's start under the mouse (Ctrl+1..8).

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Editors/MapEditor/MapEditorTool.h"

void CMapEditorViewWindow::SetToolRotation(int32_t index)
{
    if ((index < 0 || index > 7) && index != CMapEditorTool::RANDOM_ROTATION) {
        return;
    }
    // Kept whole: placing hands it to the tool again, and the random one
    // then turns every object afresh.
    m_PlacementDirection = index;
    if (m_Tool == nullptr) {
        return;
    }
    m_Tool->SetRotation(index);
    float point[3] = {0.0f, 0.0f, 0.0f};
    PickMapPoint(m_LastCursorX, m_LastCursorY, point);
    // The scene has the height second.
    const float scenePoint[3] = {point[0], point[2], point[1]};
    m_Tool->UpdatePreview(scenePoint);
}

void CMapEditorViewWindow::SetStartLocationAtCursor(int32_t slot)
{
    if (slot < 0 || slot >= START_SLOTS) {
        return;
    }
    int32_t column = 0;
    int32_t row = 0;
    if (!PickTile(m_LastCursorX, m_LastCursorY, &column, &row)) {
        return;
    }
    // The list refuses a tile off the map and keeps one start a tile.
    SetPlayerStart(slot, column, row, true);
}
