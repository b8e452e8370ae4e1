#pragma once

#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/MapGen/MapGenerator.h"
#include "tests/game/Map/MapTestTerrain.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// A map drawn as rows of letters over a small set of terrain types named by
// the test, with a sector mapper of the map's size (one path finder) and a
// generator set up on both. Row y is the y-th string, column x its x-th
// letter; '.' leaves the tile without terrain.
class CMapGenTestMap
{
public:
    CMapGenTestMap() : m_Map(new CMapData()) { m_Map->AddRef(); }
    ~CMapGenTestMap()
    {
        m_Generator.reset();
        m_Map->Release();
    }

    // Adds a type for a letter, in list order; the list keeps it.
    CTerrainType* AddType(char letter, const char* name, const std::vector<CScopedTerrainTypes::SField>& fields)
    {
        CTerrainType* type = m_Types.Add(name, fields);
        m_Letters[letter] = type;
        return type;
    }
    void FinishTypes() { m_Types.Finish(); }

    // Sizes the grid, the mapper (sectors of sectorTiles, or one sector for
    // the whole map when 0) and the generator, then paints the rows.
    void Build(const std::vector<std::string>& rows, int32_t sectorTiles = 0)
    {
        const int32_t width = rows.empty() ? 0 : int32_t(rows[0].size());
        const int32_t height = int32_t(rows.size());
        const int32_t sectorX = sectorTiles > 0 ? sectorTiles : width;
        const int32_t sectorY = sectorTiles > 0 ? sectorTiles : height;
        ASSERT_EQ(m_Map->Initialize(uint32_t(width), uint32_t(height), 3, 3, 100.0f, 100.0f, uint32_t(sectorX),
                                    uint32_t(sectorY), 100.0f * float(sectorX), 100.0f * float(sectorY)),
                  1);
        ASSERT_TRUE(SUCCEEDED(m_Mapper.Initialize(100, 100, sectorX, sectorY, width / sectorX, height / sectorY)));
        ASSERT_TRUE(SUCCEEDED(m_Mapper.CreatePathFinders(1)));
        m_Generator = std::make_unique<CMapGenerator>();
        m_Generator->SetMap(m_Map);
        m_Generator->SetSectorMapper(&m_Mapper);
        m_Generator->SetDimensions(width, height, 3, 3, 100.0f, 100.0f, sectorX, sectorY);
        m_Generator->ResizeRegionLists(GetTerrainTypeCount());
        Paint(rows);
    }

    void Paint(const std::vector<std::string>& rows)
    {
        for (uint32_t y = 0; y < rows.size(); ++y) {
            for (uint32_t x = 0; x < rows[y].size(); ++x) {
                const auto found = m_Letters.find(rows[y][x]);
                if (found != m_Letters.end()) {
                    m_Map->ApplyTerrainTypeToTile(x, y, found->second, 0, nullptr);
                }
            }
        }
    }

    // The map as rows of letters ('?' for a type without a letter).
    std::vector<std::string> Draw() const
    {
        std::vector<std::string> rows;
        for (uint32_t y = 0; y < m_Map->GetHeight(); ++y) {
            std::string row;
            for (uint32_t x = 0; x < m_Map->GetWidth(); ++x) {
                row += LetterOf(m_Map->GetTileTerrainTypeIndex(x, y));
            }
            rows.push_back(row);
        }
        return rows;
    }

    char LetterOf(int32_t terrainIndex) const
    {
        if (terrainIndex < 0) {
            return '.';
        }
        for (const auto& entry : m_Letters) {
            if (entry.second->GetTerrainIndex() == terrainIndex) {
                return entry.first;
            }
        }
        return '?';
    }

    CTerrainType* Type(char letter) const { return m_Letters.at(letter); }
    CMapData& Map() { return *m_Map; }
    CSectorMapper& Mapper() { return m_Mapper; }
    CMapGenerator& Generator() { return *m_Generator; }

private:
    CScopedTerrainTypes m_Types;
    std::map<char, CTerrainType*> m_Letters;
    CMapData* m_Map;
    CSectorMapper m_Mapper;
    std::unique_ptr<CMapGenerator> m_Generator;
};
