#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapStamp.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Objects/SelectableObject.h"

// Skeleton: filled by its slice.

void CMapEditorViewWindow::PickMapPoint(int32_t /*x*/, int32_t /*y*/, float /*out*/[3])
{
}

bool CMapEditorViewWindow::PickTile(int32_t /*x*/, int32_t /*y*/, int32_t* /*column*/, int32_t* /*row*/)
{
    return false;
}

void CMapEditorViewWindow::SetRectangleCorner(float /*x*/, float /*y*/)
{
}

void CMapEditorViewWindow::ChangeTileHeight(int32_t /*column*/, int32_t /*row*/, float /*delta*/, int32_t /*mode*/)
{
}

void CMapEditorViewWindow::RepairCoast(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/)
{
}

void CMapEditorViewWindow::CleanUpCliffs()
{
}

void CMapEditorViewWindow::PlaceForest(int32_t /*column*/, int32_t /*row*/)
{
}

void CMapEditorViewWindow::ToggleRiverAt(int32_t /*x*/, int32_t /*y*/)
{
}

void CMapEditorViewWindow::ToggleRoadAt(int32_t /*x*/, int32_t /*y*/)
{
}

void CMapEditorViewWindow::SetEnvironmentOnBrushedTiles(int32_t /*environment*/)
{
}

void CMapEditorViewWindow::ApplyPendingTerrainUpdates()
{
}

CPlacedObjectRecord*CMapEditorViewWindow::FindBrushedTile(int32_t /*column*/, int32_t /*row*/) const
{
    return nullptr;
}

bool CMapEditorViewWindow::IsTileBrushed(int32_t /*column*/, int32_t /*row*/) const
{
    return false;
}

void CMapEditorViewWindow::UnbrushTile(int32_t /*column*/, int32_t /*row*/, bool /*removeHighlight*/)
{
}

void CMapEditorViewWindow::RemovePlacedObjectOnCategoryChange(int32_t /*column*/, int32_t /*row*/, int32_t /*category*/)
{
}

void CMapEditorViewWindow::ClearPlacedObjects()
{
}

void CMapEditorViewWindow::ReleasePlacedObjects()
{
}

void CMapEditorViewWindow::ClearBrushedTiles()
{
}

void CMapEditorViewWindow::ClearMap(bool /*withTerrain*/)
{
}

float CMapEditorViewWindow::GetSelectionAverageHeight() const
{
    return 0.0f;
}

float CMapEditorViewWindow::GetTileDistance(int32_t /*column1*/, int32_t /*row1*/, int32_t /*column2*/, int32_t /*row2*/) const
{
    return 0.0f;
}

CSceneNode*CMapEditorViewWindow::GetSectorNode(int32_t /*sectorColumn*/, int32_t /*sectorRow*/) const
{
    return nullptr;
}

CMapStamp*CMapEditorViewWindow::GetWorkingStamp() const
{
    return nullptr;
}

void CMapEditorViewWindow::ReleaseWorkingStamp()
{
}

CPlacedObjectRecord*CMapEditorViewWindow::GetBrushedTile(size_t /*index*/) const
{
    return nullptr;
}

void CMapEditorViewWindow::RebuildBrushedIndex()
{
}
