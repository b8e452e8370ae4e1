#pragma once

#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/TileFootprint.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"

#include "tests/game/Objects/ImprovementTestTypes.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// A 16 x 16 land world with one player and the city "Town" whose hub (a
// whole tile, 12 buildable tiles) stands on (5, 5). Types: "Farm" (one
// quarter), "Hall" (a whole tile), "Shrine" (no design), "SmallEmptyLot"
// and "LargeEmptyLot". "MinDistancesBetweenImprovements" is 3.
class CityImprovementWorld : public TerrainWorld
{
protected:
    static constexpr int32_t HUB_X = 5;
    static constexpr int32_t HUB_Y = 5;

    void SetUp() override
    {
        TerrainWorld::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        RegisterImprovementFactories();
        RegisterCityTileObjectFactory();
        m_Types.Add("Hub", 15, {{"IsCityHub", 1.0}, {"BuildableTiles", 12.0}});
        m_Types.Add("Farm", 1);
        m_Types.Add("Hall", 15);
        m_Types.Add("Shrine", 0);
        m_Types.Add("SmallEmptyLot", 1);
        m_Types.Add("LargeEmptyLot", 15);
        // As the end of a definition load does, the lot types learn from
        // their names that they are empty lots.
        for (const char* lot : {"SmallEmptyLot", "LargeEmptyLot"}) {
            ASSERT_EQ(Type(lot)->OnEndLoadData(), 1);
        }
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_Defs->MinDistancesBetweenImprovements = 3;
        m_Defs->MinDistancesBetweenCities_TinyMap = 2;
        m_Owner = new CPlayer();
        ASSERT_EQ(m_World->AddPlayer(m_Owner), 0);
        m_City = Found(HUB_X, HUB_Y, "Town");
        ASSERT_NE(m_City, nullptr);
    }

    void TearDown() override
    {
        TerrainWorld::TearDown();
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        ReleaseGlobalDefs();
    }

    // The world keeps the city.
    CCity* Found(int32_t x, int32_t y, const char* name)
    {
        CCity* city = m_World->CreateCity(0, name, -1, x, y, "Hub", 0, 0, 0, -1, 1, 1);
        if (city != nullptr) {
            city->Release();
        }
        return city;
    }

    // The type of that name; the registry keeps it.
    static CImprovementType* Type(const char* name)
    {
        CImprovementType* type = FindImprovementTypeByName(name);
        if (type != nullptr) {
            type->Release();
        }
        return type;
    }

    // Builds a finished improvement of the type at the tile's quarters
    // through the city, checks skipped as for a saved game; its object id,
    // or -1.
    int32_t BuildFinished(const char* typeName, int32_t x, int32_t y, uint32_t mask)
    {
        CImprovementBuildInfo request(0, typeName);
        request.SetTile(x, y, SubTileData(mask), 0);
        request.Founding = 1;
        request.CostsPaid = 1;
        request.Built = 1;
        if (m_City->BuildImprovement(&request, 0, 0) == 0) {
            return -1;
        }
        CImprovement* last = m_City->GetImprovementAt(m_City->GetImprovementCount() - 1);
        const int32_t id = last != nullptr ? last->GetObjectID() : -1;
        if (last != nullptr) {
            last->Release();
        }
        return id;
    }

    static CTileFootprint Footprint(std::initializer_list<SCityLot> entries)
    {
        CTileFootprint footprint;
        footprint.Clear();
        for (const SCityLot& entry : entries) {
            footprint.AddTile(uint16_t(entry.x), uint16_t(entry.y), SubTileData(entry.subTileMask));
        }
        footprint.SetValid(true);
        return footprint;
    }

    CTestImprovementTypes m_Types;
    COrvaneDefs* m_Defs = nullptr;
    CPlayer* m_Owner = nullptr;
    CCity* m_City = nullptr;
};
