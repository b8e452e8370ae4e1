#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapStamp.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Objects/SelectableObject.h"

// Skeleton: filled by its slice.

int32_t CMapEditorViewWindow::SaveEditedMap()
{
    return 0;
}

void CMapEditorViewWindow::CaptureStampFromSelection()
{
}

void CMapEditorViewWindow::SaveStampFromSelection()
{
}

void CMapEditorViewWindow::PlaceStampAtHoveredTile(CMapStamp* /*stamp*/)
{
}

int32_t CMapEditorViewWindow::CaptureTileObjects(int32_t /*column*/, int32_t /*row*/, std::vector<SmartPtr<CGameObjectCreationParams>>& /*out*/)
{
    return 0;
}

int32_t CMapEditorViewWindow::GetMarkerRecordAtTile(int32_t /*column*/, int32_t /*row*/, const std::vector<SMapEditorMarkerRecord>& /*list*/, SMapEditorMarkerRecord* /*copy*/)
{
    return 0;
}
