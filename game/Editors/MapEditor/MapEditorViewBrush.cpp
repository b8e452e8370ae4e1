#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapStamp.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Objects/SelectableObject.h"

// Skeleton: filled by its slice.

void CMapEditorViewWindow::BrushAt(int32_t /*column*/, int32_t /*row*/, bool /*add*/, bool /*highlight*/, bool /*reserved*/, bool /*remove*/, bool /*selectObjects*/, bool /*quarter*/)
{
}

void CMapEditorViewWindow::BrushTile(int32_t /*column*/, int32_t /*row*/, bool /*add*/, bool /*highlight*/, bool /*reserved*/, bool /*remove*/, bool /*selectObjects*/, int32_t /*ring*/)
{
}

void CMapEditorViewWindow::AddBrushedTile(int32_t /*column*/, int32_t /*row*/, const float /*point*/[3], bool /*highlight*/, float /*weight*/, bool /*selectObjects*/, int32_t /*ring*/)
{
}

void CMapEditorViewWindow::PaintTerrain(int32_t /*category*/, float /*heightScale*/)
{
}

void CMapEditorViewWindow::PaintMountainSides()
{
}

void CMapEditorViewWindow::PaintMountainRange()
{
}

void CMapEditorViewWindow::RaiseBrushedTiles(int32_t /*column*/, int32_t /*row*/, float /*amount*/)
{
}

void CMapEditorViewWindow::QueueTerrainUpdate(int32_t /*column*/, int32_t /*row*/)
{
}
