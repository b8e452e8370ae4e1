/*
 * Gives stamp tests a small all-water map shared by the world, a sector mapper and a map
 * generator, with a way to load stamps from rows of text and to read the map back as such rows.
 * SetUp clears the stamp list and adds the terrain types before it builds the map, because
 * building needs both. A test then calls ReadStamps, finds its stamps with Stamp, runs the
 * generator and compares Draw or CountLand. TearDown empties the stamp list and lets go of the map
 * while the world and the terrain types still exist.
 */
#pragma once

#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapStampPlacement.h"
#include "game/MapGen/MapGenStampPlacer.h"
#include "tests/game/MapGen/MapGenTestSupport.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A sea of 24 x 24 tiles in sectors of 4 x 4 with a border of 2 tiles (16
// inner sectors, 1 .. 4 on each axis), held by the program's world so that
// stamps can be put on it, and a stamp list emptied around each test.
// Terrain: "Land" (L, passable land; named by LandTypeName) and "Sea" (W).
class MapGenStampTest : public WorldTest
{
protected:
    static constexpr int32_t MAP_TILES = 24;
    static constexpr int32_t SECTOR_TILES = 4;
    static constexpr int32_t BORDER_TILES = 2;
    // Masks for SStampSpec::rules. CMapStamp numbers its usages and the rules hold one bit for
    // each, so usage n becomes 1 << n and several are joined with |.
    static constexpr uint32_t USAGE_TINY = 1u << CMapStamp::USAGE_TINY;
    static constexpr uint32_t USAGE_SMALL = 1u << CMapStamp::USAGE_SMALL;
    static constexpr uint32_t USAGE_MEDIUM = 1u << CMapStamp::USAGE_MEDIUM;
    static constexpr uint32_t USAGE_LARGE = 1u << CMapStamp::USAGE_LARGE;

    void SetUp() override
    {
        WorldTest::SetUp();
        RegisterDataDefTypes();
        DeleteAllMapStamps();
        const CScopedTerrainTypes::SField base{"IsBaseTerrain", "1"};
        // LandTypeName is virtual and is called here, not in a constructor, so a derived fixture's
        // override takes effect.
        m_Land = m_Types.Add(LandTypeName(), {base, {"Category", "Land"}, {"PassableByLandUnits", "1"}});
        m_Sea = m_Types.Add("Sea", {base, {"Category", "Water"}});
        m_Types.Finish();
        // Comes last: it paints with m_Sea and sizes the region lists by the number of terrain
        // types. If an assertion inside it fails, gtest skips the test body.
        BuildMap();
    }
    // The land type's name; a fixture may name it otherwise.
    virtual const char* LandTypeName() const { return "Land"; }
    void TearDown() override
    {
        DeleteAllMapStamps();
        DropMap();
        WorldTest::TearDown();
    }

    // A fresh sea with its own mapper and generator, held by the world.
    void BuildMap()
    {
        // A test may call BuildMap again, so the earlier map and both references to it go first.
        DropMap();
        m_Map = new CMapData();
        // The fixture's own reference. The world gets a second one below, and DropMap gives back
        // both.
        m_Map->AddRef();
        ASSERT_EQ(m_Map->Initialize(MAP_TILES, MAP_TILES, 3, 3, 100.0f, 100.0f, SECTOR_TILES, SECTOR_TILES,
                                    100.0f * SECTOR_TILES, 100.0f * SECTOR_TILES),
                  1);
        m_Mapper = std::make_unique<CSectorMapper>();
        // 24 / 4 = 6 sectors on each axis, numbered 0 .. 5. The border tiles 0, 1, 22 and 23 fall
        // in sectors 0 and 5, which leaves 1 .. 4 as the inner ones.
        ASSERT_TRUE(SUCCEEDED(m_Mapper->Initialize(100, 100, SECTOR_TILES, SECTOR_TILES, MAP_TILES / SECTOR_TILES,
                                                   MAP_TILES / SECTOR_TILES)));
        ASSERT_TRUE(SUCCEEDED(m_Mapper->CreatePathFinders(1)));
        m_Generator = std::make_unique<CMapGenerator>();
        m_Generator->SetMap(m_Map);
        m_Generator->SetSectorMapper(m_Mapper.get());
        m_Generator->SetDimensions(MAP_TILES, MAP_TILES, 3, 3, 100.0f, 100.0f, SECTOR_TILES, SECTOR_TILES);
        m_Generator->ResizeRegionLists(GetTerrainTypeCount());
        m_Generator->SetBorder(BORDER_TILES, BORDER_TILES);
        // Painted through the map, not with the generator's PaintTile, so this fill adds nothing
        // to the generator's list of painted tiles.
        for (uint32_t y = 0; y < uint32_t(MAP_TILES); ++y) {
            for (uint32_t x = 0; x < uint32_t(MAP_TILES); ++x) {
                m_Map->ApplyTerrainTypeToTile(x, y, m_Sea, 0, nullptr);
            }
        }
        m_Generator->InitSectorQuotas(0.0f);
        m_Map->AddRef();
        m_World->MapData = m_Map;
    }
    // Also works on a half-built or already dropped map, as each pointer is tested and then
    // cleared.
    void DropMap()
    {
        // The generator was given plain pointers to the map and the mapper, so it goes before
        // both.
        m_Generator.reset();
        if (m_World != nullptr && m_World->MapData != nullptr) {
            m_World->MapData->Release();
            m_World->MapData = nullptr;
        }
        if (m_Map != nullptr) {
            m_Map->Release();
            m_Map = nullptr;
        }
        m_Mapper.reset();
    }

    // Stamps read as XML: name, Frequency, usage rules, styles and rows of
    // tiles ('L' land, 'W' sea, '.' none).
    struct SStampSpec
    {
        std::string name;
        int32_t frequency = 3;
        uint32_t rules = USAGE_TINY;
        // Row y is the y-th string. The first row gives the stamp's width, so there must be at
        // least one row, and the others should be as long.
        std::vector<std::string> rows = {"LLLLL", "LLLLL", "LLLLL", "LLLLL", "LLLLL"};
        std::string styles = "Generic";
        bool wildlands = false;
    };
    // Puts all specs into one XML document and loads it from memory. Names and styles are inserted
    // unescaped, so they must not contain characters such as & or <.
    void ReadStamps(const std::vector<SStampSpec>& specs)
    {
        const std::string landName = m_Land->GetInternalName();
        std::string xml = "<StampTypes>\n";
        for (const SStampSpec& spec : specs) {
            xml += "<StampType InternalName=\"" + spec.name + "\"><Frequency>" + std::to_string(spec.frequency) +
                   "</Frequency><Rules>" + std::to_string(spec.rules) + "</Rules>";
            // One element a style; the list is comma-separated.
            size_t start = 0;
            // For "A,B" the first pass ends at the comma (1), writes A and sets start to 2. The
            // second finds no comma, ends at the size (3), writes B and sets start to 4, which
            // stops the loop. An empty list writes no element.
            while (start < spec.styles.size()) {
                const size_t comma = spec.styles.find(',', start);
                const size_t end = comma == std::string::npos ? spec.styles.size() : comma;
                xml += "<Style>" + spec.styles.substr(start, end - start) + "</Style>";
                start = end + 1;
            }
            if (spec.wildlands) {
                xml += "<Wildlands>Barrow</Wildlands>";
            }
            xml += "<TileWidth>" + std::to_string(spec.rows[0].size()) + "</TileWidth><TileHeight>" +
                   std::to_string(spec.rows.size()) + "</TileHeight>";
            for (size_t y = 0; y < spec.rows.size(); ++y) {
                for (size_t x = 0; x < spec.rows[y].size(); ++x) {
                    const char letter = spec.rows[y][x];
                    // A gap gets no MapTile but still counts in the width and height.
                    if (letter == '.') {
                        continue;
                    }
                    // In a stamp named A, the tile in column 2 of row 1 is called A_2_1. A letter
                    // other than L or the dot gives sea.
                    xml += "<MapTile InternalName=\"" + spec.name + "_" + std::to_string(x) + "_" +
                           std::to_string(y) + "\"><LocalX>" + std::to_string(x) + "</LocalX><LocalY>" +
                           std::to_string(y) + "</LocalY><TerrainType>" +
                           (letter == 'L' ? landName : std::string("Sea")) + "</TerrainType></MapTile>";
                }
            }
            xml += "</StampType>\n";
        }
        xml += "</StampTypes>\n";
        GenericLoadXMLBuffer(xml.data(), xml.size(), "Stamps.xml", nullptr, nullptr, 0);
        CountMapStamps();
    }
    static SmartPtr<CMapStamp> Stamp(const char* name)
    {
        SmartPtr<CMapStamp> stamp;
        stamp.Attach(FindMapStampByName(name));
        return stamp;
    }

    // The references from these three hold until the next BuildMap or DropMap, which replaces or
    // drops the objects behind them.
    CMapGenerator& Generator() { return *m_Generator; }
    CMapData& Map() { return *m_Map; }
    CSectorMapper& Mapper() { return *m_Mapper; }
    // The map as rows: 'L' land, 'W' sea, '.' none.
    std::vector<std::string> Draw() const
    {
        std::vector<std::string> rows;
        for (uint32_t y = 0; y < m_Map->GetHeight(); ++y) {
            std::string row;
            for (uint32_t x = 0; x < m_Map->GetWidth(); ++x) {
                const int32_t index = m_Map->GetTileTerrainTypeIndex(x, y);
                // A tile of some third terrain type also shows as '.', not only one without
                // terrain.
                row += index == m_Land->GetTerrainIndex() ? 'L' : index == m_Sea->GetTerrainIndex() ? 'W' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }
    int32_t CountLand() const
    {
        int32_t land = 0;
        for (const std::string& row : Draw()) {
            for (char c : row) {
                land += c == 'L' ? 1 : 0;
            }
        }
        return land;
    }

    // Declared first and so destroyed last, after the mapper and the generator.
    CScopedTerrainTypes m_Types;
    CTerrainType* m_Land = nullptr;
    CTerrainType* m_Sea = nullptr;
    // A plain pointer to a counted object: its destruction with the fixture releases nothing, only
    // DropMap does.
    CMapData* m_Map = nullptr;
    std::unique_ptr<CSectorMapper> m_Mapper;
    std::unique_ptr<CMapGenerator> m_Generator;
};
