#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "game/Editors/MapEditor/PlacedObjectRecord.h"
#include "game/Map/MapStamp.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/Objects/SelectableObject.h"

// Skeleton: filled by its slice.

void CMapEditorViewWindow::SetPlayerStart(int32_t /*slot*/, int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::AddRandomStart(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::AddTacticalStart(int32_t /*column*/, int32_t /*row*/, bool /*attacker*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::AddRandomResource(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::AddBlockedTile(int32_t /*column*/, int32_t /*row*/, int32_t /*value*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::AddEscapeTile(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::AddNPCSpawn(int32_t /*column*/, int32_t /*row*/, const char* /*name*/, bool /*redraw*/, int32_t /*spawnTime*/, int32_t /*rating*/, int32_t /*wander*/, int32_t /*owner*/, int32_t /*level*/)
{
}

void CMapEditorViewWindow::AddQuestSpawn(int32_t /*column*/, int32_t /*row*/, const char* /*name*/, bool /*redraw*/, int32_t /*spawnTime*/, int32_t /*rating*/)
{
}

void CMapEditorViewWindow::AddCreatureSpawn(int32_t /*column*/, int32_t /*row*/, const char* /*name*/, bool /*redraw*/, int32_t /*spawnTime*/, int32_t /*rating*/, int32_t /*wander*/, int32_t /*owner*/, int32_t /*count*/, int32_t /*level*/, const char* /*extraText*/)
{
}

void CMapEditorViewWindow::AddRandomGoodieHut(int32_t /*column*/, int32_t /*row*/, int32_t /*spawnTime*/, int32_t /*rating*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::AddWildlands(int32_t /*column*/, int32_t /*row*/, const char* /*name*/, int32_t /*rotation*/)
{
}

void CMapEditorViewWindow::AddMinorFaction(int32_t /*column*/, int32_t /*row*/, const char* /*name*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::AddTileModifier(int32_t /*column*/, int32_t /*row*/, int32_t /*modifier*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemovePlayerStartAt(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveRandomStart(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveTacticalStart(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveRandomResource(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveBlockedTile(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveEscapeTile(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveNPCSpawn(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveQuestSpawn(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveCreatureSpawn(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveRandomGoodieHut(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveWildlands(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveMinorFaction(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::RemoveTileModifier(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::ClearRandomResources()
{
}

void CMapEditorViewWindow::ClearBlockedTiles()
{
}

void CMapEditorViewWindow::ClearEscapeTiles()
{
}

void CMapEditorViewWindow::ClearNPCSpawns()
{
}

void CMapEditorViewWindow::ClearQuestSpawns()
{
}

void CMapEditorViewWindow::ClearCreatureSpawns()
{
}

void CMapEditorViewWindow::ClearRandomGoodieHuts()
{
}

void CMapEditorViewWindow::ClearMinorFactions()
{
}

void CMapEditorViewWindow::ClearTileModifiers()
{
}

void CMapEditorViewWindow::ClearAllPlacedItems()
{
}

void CMapEditorViewWindow::DeleteOnBrushedTiles()
{
}

void CMapEditorViewWindow::PlaceObjectAtTile(int32_t /*column*/, int32_t /*row*/, bool /*redraw*/)
{
}

void CMapEditorViewWindow::PlaceStampObject(const CGameObjectCreationParams* /*params*/, const float /*point*/[3])
{
}

void CMapEditorViewWindow::RedrawTriggerTiles()
{
}

void CMapEditorViewWindow::RedrawRestrictionTiles()
{
}
