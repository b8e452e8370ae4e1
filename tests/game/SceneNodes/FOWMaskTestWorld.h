#pragma once

#include "engine/TileVisibilityGrid.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <cstdint>

// A world map of 16 x 16 tiles of 100 units (sectors of 4 x 4) whose local
// player 0 has explored the square of tiles 6 .. 10 round tile (8, 8), and
// the mask cells taken from it as the world map view takes them once a
// frame: tile (8, 10) lies on the explored land's north edge, (2, 2) is
// unexplored. Holds the world object and the world sector mapper.
class CFOWMaskTestWorld
{
public:
    static constexpr float TILE = 100.0f;

    CFOWMaskTestWorld()
    {
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        mapper = CreateWorldSectorMapper(100, 4, 4, 4);
        EXPECT_NE(mapper, nullptr);
        grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
        EXPECT_NE(grid, nullptr);
        Explore(8, 8, 2.0f, 1);
        Refresh();
    }
    ~CFOWMaskTestWorld()
    {
        ResetFOWMaskCells();
        DestroyWorldSectorMapper();
        DestroyWorldObject();
    }

    void Explore(int32_t x, int32_t y, float radius, int32_t id)
    {
        if (grid != nullptr) {
            grid->AddSightSource(x, y, radius, 0, id);
        }
    }
    // As the terrain marks the sectors whose fog it redrew, then the view's
    // frame.
    void Refresh(bool worldMapShown = true)
    {
        if (grid == nullptr) {
            return;
        }
        for (int32_t sy = 0; sy < grid->GetSectorsDown(); ++sy) {
            for (int32_t sx = 0; sx < grid->GetSectorsAcross(); ++sx) {
                grid->MarkSectorsViewDirtyAround(sx, sy);
            }
        }
        UpdateFOWMaskCells(worldMapShown);
    }
    // The centre of tile (x, y) as a world position (x, height, z).
    static void TileCentre(int32_t x, int32_t y, float out[3])
    {
        out[0] = (float(x) + 0.5f) * TILE;
        out[1] = 0.0f;
        out[2] = (float(y) + 0.5f) * TILE;
    }
    static float CellAt(int32_t x, int32_t y, int32_t filter = 0)
    {
        float at[3];
        TileCentre(x, y, at);
        return GetFOWMaskIndexAt(at, filter);
    }

    COrvaneSectorMapper* mapper = nullptr;
    CTileVisibilityGrid* grid = nullptr;
};
