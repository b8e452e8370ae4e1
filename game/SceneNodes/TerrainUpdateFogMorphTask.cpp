/*
 * Copies the tile states when constructed and hands that copy to the terrain when performed.
 */
#include "game/SceneNodes/TerrainUpdateFogMorphTask.h"

#include "game/SceneNodes/FogOfWarMap.h"
#include "game/SceneNodes/TerrainGraphic.h"

CTerrainUpdateFogMorphTask::CTerrainUpdateFogMorphTask(CTerrainGraphic* terrain) : CTerrainGraphicTask(terrain)
{
    if (terrain != nullptr && terrain->GetFogOfWarMap() != nullptr) {
        m_TileStates = terrain->GetFogOfWarMap()->GetTileStates();
        m_HasTileStates = true;
    }
}

CTerrainUpdateFogMorphTask::~CTerrainUpdateFogMorphTask() = default;

int32_t CTerrainUpdateFogMorphTask::PerformOnTerrain(CTerrainGraphic& terrain)
{
    // The flag decides, not the vector's size, so a map with no states still uses the copied list.
    return m_HasTileStates ? terrain.UpdateFogMorph(m_TileStates) : terrain.UpdateFogMorph();
}
