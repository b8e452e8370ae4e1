// The map editor window's part of the key commands: each hands its key's
// work to the view the layout made and does nothing while there is none.

#include "game/Editors/MapEditor/MapEditorWnd.h"

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

int32_t CMapEditorWnd::SetActiveDirection(int32_t direction)
{
    if (m_View == nullptr) {
        return 0;
    }
    m_View->SetActiveDirection(direction);
    return direction;
}

int32_t CMapEditorWnd::ToggleToolInfo()
{
    if (m_View == nullptr) {
        return 0;
    }
    m_View->ToggleToolInfo();
    return m_View->IsToolInfoShown();
}

void CMapEditorWnd::RotateStampPlacement(float radians)
{
    if (m_View != nullptr) {
        m_View->RotateStampPlacement(radians);
    }
}

void CMapEditorWnd::ChangeBrushSize(int32_t larger)
{
    if (m_View != nullptr) {
        m_View->ChangeBrushSize(larger != 0);
    }
}

void CMapEditorWnd::PlaceForestOnBrushedTiles()
{
    if (m_View != nullptr) {
        m_View->PlaceForestOnBrushedTiles();
    }
}

void CMapEditorWnd::CaptureStampFromSelection()
{
    if (m_View != nullptr) {
        m_View->CaptureStampFromSelection();
    }
}

void CMapEditorWnd::SaveStampFromSelection()
{
    if (m_View != nullptr) {
        m_View->SaveStampFromSelection();
    }
}

void CMapEditorWnd::SetScrollKeyHeld(int32_t index, int32_t held)
{
    if (m_View != nullptr) {
        m_View->SetScrollKeyHeld(index, held);
    }
}
