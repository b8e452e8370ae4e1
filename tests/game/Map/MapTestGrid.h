#pragma once

#include "MapTestTerrain.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A grid for one test over the one-per-category terrain types, with the
// terrain drawn as rows of letters: row y is the y-th string, column x its
// x-th letter. Letters: L Land, W Water, M Mountain, F Forest, B Beach,
// C Cliff, T City (town), K Coastal, H Chasm, E ChasmEdge, '.' no terrain.
class CTestGrid
{
public:
    CTestGrid() : m_Map(new CMapData())
    {
        m_Map->AddRef();
        m_Types.AddOnePerCategory();
        m_Types.Finish();
    }

    ~CTestGrid() { m_Map->Release(); }

    // Sections of tilesPerSection tiles, 3 x 3 vertices a tile, tiles of
    // 100 x 100 world units.
    void Build(const std::vector<std::string>& rows, uint32_t tilesPerSection = 1, uint32_t vertices = 3)
    {
        const uint32_t width = rows.empty() ? 0 : uint32_t(rows[0].size());
        const uint32_t height = uint32_t(rows.size());
        ASSERT_EQ(m_Map->Initialize(width, height, vertices, vertices, 100.0f, 100.0f, tilesPerSection,
                                    tilesPerSection, 100.0f * float(tilesPerSection),
                                    100.0f * float(tilesPerSection)),
                  1);
        Paint(rows);
    }

    void Paint(const std::vector<std::string>& rows)
    {
        m_Map->SetBulkEdit(1);
        for (uint32_t y = 0; y < rows.size(); ++y) {
            for (uint32_t x = 0; x < rows[y].size(); ++x) {
                CTerrainType* type = TypeOfLetter(rows[y][x]);
                if (type != nullptr) {
                    m_Map->ApplyTerrainTypeToTile(x, y, type, 0, nullptr);
                }
            }
        }
        m_Map->SetBulkEdit(0);
    }

    static CTerrainType* TypeOfLetter(char letter)
    {
        switch (letter) {
        case 'L': return CScopedTerrainTypes::Get("Land");
        case 'W': return CScopedTerrainTypes::Get("Water");
        case 'M': return CScopedTerrainTypes::Get("Mountain");
        case 'F': return CScopedTerrainTypes::Get("Forest");
        case 'B': return CScopedTerrainTypes::Get("Beach");
        case 'C': return CScopedTerrainTypes::Get("Cliff");
        case 'T': return CScopedTerrainTypes::Get("City");
        case 'K': return CScopedTerrainTypes::Get("Coastal");
        case 'H': return CScopedTerrainTypes::Get("Chasm");
        case 'E': return CScopedTerrainTypes::Get("ChasmEdge");
        default: return nullptr;
        }
    }

    CMapData& Map() { return *m_Map; }
    CMapTileInfo& Tile(uint32_t x, uint32_t y) { return *m_Map->PeekTile(x, y); }
    CScopedTerrainTypes& Types() { return m_Types; }

private:
    CScopedTerrainTypes m_Types;
    CMapData* m_Map;
};
