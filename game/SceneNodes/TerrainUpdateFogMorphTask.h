#pragma once

#include "game/SceneNodes/TerrainGraphicTask.h"

#include <cstdint>
#include <vector>

// Refills a terrain sector's fog-morph weights after its fog-of-war
// picture changed. It carries a copy of the fog-of-war map's tile states
// taken where it was made, as the game thread rescans them while the
// graphics thread fills the stream.
class CTerrainUpdateFogMorphTask : public CTerrainGraphicTask
{
public:
    // Copies the states of the terrain's fog-of-war map, when it has one.
    explicit CTerrainUpdateFogMorphTask(CTerrainGraphic* terrain);
    ~CTerrainUpdateFogMorphTask() override;

    const char* GetTaskName() const override { return "TerrainUpdateFogMorphTask"; }

protected:
    int32_t PerformOnTerrain(CTerrainGraphic& terrain) override;

private:
    std::vector<uint8_t> m_TileStates;
    bool m_HasTileStates = false;
};
