// The world's answers about the objects and terrain of a tile on a live game
// of the sample map: which shards count as regular, where a tile's centre
// stands, which terrains an improvement type may stand on, and what a
// creation record copied from an object names.
#include "LiveWorldTest.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldProp.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class WorldObjectLookupsLiveTest : public CLiveWorldTest
{
protected:
    // The first tile of the terrain category; false when the map has none.
    bool FindTileOfCategory(int32_t category, int32_t& x, int32_t& y) const
    {
        for (y = 0; y < m_World->GetMapHeight(); ++y) {
            for (x = 0; x < m_World->GetMapWidth(); ++x) {
                if (m_World->MapData->GetTileTerrainCategory(x, y) == category) {
                    return true;
                }
            }
        }
        return false;
    }

    // A shard of the named type on a fresh open tile; null when the sample
    // has no such type or no open tile is left.
    SmartPtr<CResourceHoard> PlaceShard(const char* typeName, int32_t& x, int32_t& y)
    {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceShardType(typeName));
        SmartPtr<CResourceHoard> shard;
        if (type && FindOpenRow(x, y)) {
            shard.Attach(m_World->CreateShard(nullptr, x, y, type.Get(), 0, -1));
        }
        return shard;
    }
};
} // namespace

// Life and death shards feed their own mana: a spell that asks for a
// regular shard refuses them, as it does a tile without a shard.
TEST_F(WorldObjectLookupsLiveTest, OnlyAnElementShardIsARegularShard)
{
    struct SCase { const char* type; bool regular; };
    const SCase cases[] = {{"ShardType_Fire", true}, {"Shard_Earth", true}, {"Shard_Life", false}, {"Shard_Death", false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        int32_t x = 0;
        int32_t y = 0;
        SmartPtr<CResourceHoard> shard = PlaceShard(c.type, x, y);
        ASSERT_TRUE(shard) << "the sample holds the type and an open tile";
        EXPECT_EQ(m_World->HasRegularShardAt(x, y), c.regular);
        EXPECT_FALSE(m_World->HasRegularShardAt(x + 1, y)) << "the tile beside holds none";
    }
}

// A tile's centre stands on the terrain: effects played there start on the
// ground, not at height 0 under the hills.
TEST_F(WorldObjectLookupsLiveTest, ATilesCentreStandsOnTheTerrain)
{
    bool raised = false;
    for (int32_t y = 0; y < m_World->GetMapHeight(); ++y) {
        for (int32_t x = 0; x < m_World->GetMapWidth(); ++x) {
            float centre[3];
            m_World->GetTileCentre(x, y, centre);
            const float ground = m_World->GetTerrainHeight(centre[0], centre[2]);
            ASSERT_FLOAT_EQ(centre[1], ground) << x << "," << y;
            raised = raised || std::fabs(ground) > 0.5f;
        }
    }
    EXPECT_TRUE(raised) << "the sample map has hills, so the height is seen";
}

// The improvement type's own terrains decide: the shipped hubs stand on
// land only, a type that names no terrains stands on any tile, and a null
// type or a tile off the map is refused.
TEST_F(WorldObjectLookupsLiveTest, AnImprovementTypesTerrainsDecideWhereItStands)
{
    SmartPtr<CImprovementType> hub;
    hub.Attach(FindImprovementTypeByName("CityHub1"));
    SmartPtr<CImprovementType> farm;
    farm.Attach(FindImprovementTypeByName("Farm"));
    ASSERT_TRUE(hub);
    ASSERT_TRUE(farm);
    ASSERT_TRUE(farm->HasNoTerrainRestriction()) << "the sample's farm names no terrains";
    struct SCase { const char* what; int32_t category; bool hubStands; };
    const SCase cases[] = {
        {"land", TERRAIN_CATEGORY_LAND, true},
        {"forest", TERRAIN_CATEGORY_FOREST, false},
        {"water", TERRAIN_CATEGORY_WATER, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindTileOfCategory(c.category, x, y));
        EXPECT_EQ(m_World->CanPlaceImprovementOnTerrain(hub.Get(), x, y), c.hubStands);
        EXPECT_TRUE(m_World->CanPlaceImprovementOnTerrain(farm.Get(), x, y));
    }
    EXPECT_FALSE(m_World->CanPlaceImprovementOnTerrain(nullptr, 1, 1));
    EXPECT_FALSE(m_World->CanPlaceImprovementOnTerrain(farm.Get(), -1, 1));
    EXPECT_FALSE(m_World->CanPlaceImprovementOnTerrain(farm.Get(), m_World->GetMapWidth(), 1));
}

// A record copied from an object names the definition it is made from: a
// shard's resource type, a prop's tile design, a battle unit's world unit
// type (with that unit's roam radius); a unit never given a roam area keeps
// the record's default radius.
TEST_F(WorldObjectLookupsLiveTest, ACopiedRecordNamesTheObjectsDefinition)
{
    SmartPtr<CGameObjectCreationParams> params(new CGameObjectCreationParams());
    int32_t x = 0;
    int32_t y = 0;
    SmartPtr<CResourceHoard> shard = PlaceShard("Shard_Life", x, y);
    ASSERT_TRUE(shard);
    m_World->FillCreationParamsFromObject(shard.Get(), *params.Get());
    EXPECT_STREQ(params->GetDataTypeName(), "Shard_Life");

    ASSERT_TRUE(FindOpenRow(x, y));
    CWorldProp* made = nullptr;
    m_World->CreateWorldProp(nullptr, x, y, "Prop_Standing_Stone", 0, 0, 0, &made, 0, 0, 1.0f, 1);
    SmartPtr<CWorldProp> prop;
    prop.Attach(made);
    ASSERT_TRUE(prop);
    m_World->FillCreationParamsFromObject(prop.Get(), *params.Get());
    EXPECT_STREQ(params->GetDataTypeName(), "Prop_Standing_Stone");

    std::vector<CUnit*> units = m_World->HoldUnits();
    ASSERT_FALSE(units.empty());
    SmartPtr<CUnit> unit(units.front());
    ReleaseAllAndClear(units);
    ASSERT_NE(unit->GetUnitTypeName(), nullptr);
    const std::string typeName = unit->GetUnitTypeName();
    SmartPtr<CGameObjectCreationParams> plain(new CGameObjectCreationParams());
    if (unit->GetRoamCentre().IsUnset()) {
        m_World->FillCreationParamsFromObject(unit.Get(), *plain.Get());
        EXPECT_EQ(plain->GetWanderRadius(), -1) << "no roam area: no wander radius";
    }
    unit->SetRoamAreaFields(unit->GetTileX(), unit->GetTileY(), 3);
    TacticalUnitPtr battleUnit(new CTacticalUnit());
    battleUnit->SetWorldUnit(unit.Get());
    SmartPtr<CGameObjectCreationParams> copied(new CGameObjectCreationParams());
    m_World->FillCreationParamsFromObject(battleUnit.get(), *copied.Get());
    EXPECT_STREQ(copied->GetObjectType(), "TacticalUnit");
    EXPECT_EQ(copied->GetDataTypeName(), typeName);
    EXPECT_EQ(copied->GetWanderRadius(), 3);
}
