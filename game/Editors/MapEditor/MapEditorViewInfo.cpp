#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapStamp.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Objects/SelectableObject.h"

// Skeleton: filled by its slice.

void CMapEditorViewWindow::UpdateToolInfo()
{
}

void CMapEditorViewWindow::UpdateSelectionInfo()
{
}

void CMapEditorViewWindow::SelectObject(CSelectableObject* /*object*/)
{
}

void CMapEditorViewWindow::DeselectObject(CSelectableObject* /*object*/)
{
}

void CMapEditorViewWindow::ClearObjectSelection(int32_t /*sw*/)
{
}

bool CMapEditorViewWindow::IsObjectSelected(const CSelectableObject* /*object*/) const
{
    return false;
}
