/*
 * Builds the world that terrain tests run on and takes it down again. The first fixture loads the
 * definition files, then creates the sector mapper and the map and registers the object factories;
 * the second adds the world's named terrain types and covers the map with land. Both share the
 * world through m_World, and the derived set-up depends on the base one having finished without a
 * fatal failure.
 */
#pragma once

#include "WorldTestSupport.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/Forest.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/WorldSectorMapper.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// A world of 16 x 16 tiles of 100 units with its sector mapper and grid,
// the sample terrain, forest and art definitions and the terrain objects'
// factories.
class TerrainDefinitionsWorld : public WorldTest
{
protected:
    static constexpr int32_t MAP_TILES = 16;

    void SetUp() override
    {
        WorldTest::SetUp();
        // Read before RegisterDataDefTypes, so that TearDown can put back the factory that was set
        // before the test.
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        for (const char* file :
             {"ForestsAndMountains.xml", "EnvironmentTypes.xml", "TerrainTypes.xml", "WorldArt.xml"}) {
            const std::string text = ReadDataFile(file);
            ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), file, nullptr, nullptr, 0), S_OK) << file;
        }
        FinishLoadingAllDefinitions();
        // 4 sectors of 4 tiles each way cover the 16 tiles of the map, so MAP_TILES has to stay a
        // multiple of 4.
        ASSERT_NE(CreateWorldSectorMapper(100, 4, MAP_TILES / 4, MAP_TILES / 4), nullptr);
        auto* map = new CMapData();
        ASSERT_EQ(map->Initialize(MAP_TILES, MAP_TILES, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        map->AddRef();
        m_World->MapData = map;
        RegisterForestFactory();
        RegisterMountainFactory();
        RegisterRiverObjectFactory();
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp failed fatally. The world lets go of its
        // contents first, while the factories, the mapper and the definitions still exist; the
        // definitions are unloaded last of these.
        m_World->Clear();
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        DestroyWorldSectorMapper();
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
        WorldTest::TearDown();
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;
};

// The same world, every tile "Land", with the eight terrain types the world
// keeps by name.
class TerrainWorld : public TerrainDefinitionsWorld
{
protected:
    void SetUp() override
    {
        TerrainDefinitionsWorld::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a half-built world.
        if (HasFatalFailure()) {
            return;
        }
        m_World->LandTerrain = FindTerrainType("Land");
        m_World->SubmergedTerrain = FindTerrainType("Submerged");
        m_World->MountainRangeTerrain = FindTerrainType("MountainRange");
        m_World->ForestTerrain = FindTerrainType("Forest");
        m_World->HillsTerrain = FindTerrainType("HillsTerrain");
        m_World->BeachTerrain = FindTerrainType("Beach");
        m_World->RiverTerrain = FindTerrainType("River");
        m_World->SwampTerrainType = FindTerrainType("SwampTerrain");
        for (CWorldRecord* cached : {m_World->LandTerrain, m_World->SubmergedTerrain, m_World->MountainRangeTerrain,
                                     m_World->ForestTerrain, m_World->HillsTerrain, m_World->BeachTerrain,
                                     m_World->RiverTerrain, m_World->SwampTerrainType}) {
            // A name missing from the sample definitions stops the test here and not later at a
            // null terrain.
            ASSERT_NE(cached, nullptr);
        }
        Fill(0, 0, MAP_TILES - 1, MAP_TILES - 1, "Land");
    }

    // The inclusive rectangle takes the terrain type of that name.
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const char* terrain)
    {
        // FindTerrainType hands out a reference, which the Release after the loops gives back.
        // Corners must not be negative, as they are cast to unsigned; a rectangle with x1 < x0 or
        // y1 < y0 changes nothing.
        CTerrainType* type = FindTerrainType(terrain);
        ASSERT_NE(type, nullptr) << terrain;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                m_World->MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type, 0, nullptr);
            }
        }
        type->Release();
    }

    std::string TerrainAt(int32_t x, int32_t y) const
    {
        const char* name = m_World->MapData->GetTileTerrainTypeName(uint32_t(x), uint32_t(y));
        // A std::string must not be built from a null pointer, so a tile without a name answers
        // with an empty string.
        return name != nullptr ? name : "";
    }
};
