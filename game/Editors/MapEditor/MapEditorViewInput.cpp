#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapStamp.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Objects/SelectableObject.h"

// Skeleton: filled by its slice.

int CMapEditorViewWindow::OnLeftClick(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/)
{
    return 0;
}

int CMapEditorViewWindow::OnRightClick(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/)
{
    return 0;
}

int CMapEditorViewWindow::OnLeftDoubleClick(int32_t /*x*/, int32_t /*y*/)
{
    return 0;
}

int CMapEditorViewWindow::OnLeftPress(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/)
{
    return 0;
}

int CMapEditorViewWindow::OnRightPress(int32_t /*x*/, int32_t /*y*/, uint32_t /*modifiers*/)
{
    return 0;
}

void CMapEditorViewWindow::FinishHeightDrag()
{
}

bool CMapEditorViewWindow::IsHeightDragActive() const
{
    return false;
}

void CMapEditorViewWindow::UpdateHoverTile(int32_t /*x*/, int32_t /*y*/)
{
}

void CMapEditorViewWindow::SelectTilesInRectangle()
{
}

void CMapEditorViewWindow::SetToolKind(int32_t /*kind*/)
{
}

int32_t CMapEditorViewWindow::GetToolKind() const
{
    return 0;
}

void CMapEditorViewWindow::ChangeBrushSize(bool /*larger*/)
{
}

void CMapEditorViewWindow::ApplyBrushSettings()
{
}

void CMapEditorViewWindow::PlaceForestOnBrushedTiles()
{
}

void CMapEditorViewWindow::ToggleShowAllTriggers()
{
}

void CMapEditorViewWindow::ToggleShowAllRestrictions()
{
}

void CMapEditorViewWindow::SetToolDefinition(CDataDefObject* /*definition*/)
{
}

void CMapEditorViewWindow::ClearToolDefinition()
{
}

uint32_t CMapEditorViewWindow::GetModifierState()
{
    return 0;
}

bool CMapEditorViewWindow::IsShiftHeld()
{
    return false;
}

bool CMapEditorViewWindow::IsCtrlHeld()
{
    return false;
}
