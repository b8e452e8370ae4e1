/*
 * Checks how the world creates, reuses and counts props on a battle map. A call that names a
 * design gives a live prop already on the tile the new look, and otherwise makes an object through
 * the registered factory. The tests follow the out pointer, the reference it carries and the
 * counter behind the default names.
 */
#include "game/World/World.h"

#include "WorldTestSupport.h"
#include "engine/SectorMapper.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/WorldProp.h"

#include <gtest/gtest.h>

namespace
{
// World props on a small battle map with a sector mapper of its own, so that
// a prop is found on its tile.
class WorldProps : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(m_Mapper.Initialize(100, 100, 4, 4, 2, 2)));
        SetTacticalSectorMapper(&m_Mapper);
        RegisterWorldPropFactory();
    }
    void TearDown() override
    {
        // The world and its objects go while the mapper is still set; the global pointer is
        // cleared before m_Mapper ends with the fixture.
        m_World->Clear();
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        SetTacticalSectorMapper(nullptr);
        WorldTest::TearDown();
    }

    CSectorMapper m_Mapper;
};
} // namespace

TEST_F(WorldProps, APropOnATileTakesTheNewDesignRatherThanStacking)
{
    CWorldProp* first = nullptr;
    m_World->CreateWorldProp(nullptr, 3, 2, "Prop_Stump", 0, 1, 1, &first, 6, 4, 2.0f, 0);
    ASSERT_NE(first, nullptr);
    // With no name passed, the prop gets one from the counter, 0 here, and the tactical flag.
    EXPECT_EQ(first->GetName(), "WorldProp 0 TacticalWorldProp");
    EXPECT_EQ(first->GetKind(), 15);
    EXPECT_EQ(first->GetFacing(), 6);
    EXPECT_EQ(first->IsOnTacticalMap(), 1);
    EXPECT_EQ(first->GetReserved(), 4);
    EXPECT_EQ(first->IsCentred(), 0);
    EXPECT_EQ(m_World->HasWorldPropAt(3, 2, true), 1);
    EXPECT_EQ(m_World->HasWorldPropAt(3, 2, false), 0);

    CWorldProp* second = nullptr;
    m_World->CreateWorldProp("Shrub", 3, 2, "Prop_Shrub", 0, 0, 1, &second, 2, 0, 1.0f, 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetTileDesignName(), "Prop_Shrub");
    EXPECT_EQ(first->GetFacing(), 2);
    EXPECT_EQ(m_World->GetNumWorldProps(true), 1);
    // The counter rises with every call that names a design.
    EXPECT_EQ(m_World->NextWorldPropID, 2);
    // Both pointers name the same prop, but each call handed over a reference, so it is released
    // twice. The world's list keeps it alive for the lines below.
    first->Release();
    second->Release();

    // A destroyed prop is no longer on its tile: a new one takes its place.
    first->SetDestroyed(true, true);
    EXPECT_EQ(m_World->HasWorldPropAt(3, 2, true), 0);
    m_World->CreateWorldProp(nullptr, 3, 2, "Prop_Stump", 0, 0, 1, nullptr, 0, 0, 1.0f, 1);
    EXPECT_EQ(m_World->HasWorldPropAt(3, 2, true), 1);
    // The destroyed prop still counts, as it stays in the world's list.
    EXPECT_EQ(m_World->GetNumWorldProps(true), 2);
}

TEST_F(WorldProps, NothingWithoutADesignAndNoPropWithoutAFactory)
{
    CWorldProp stale;
    CWorldProp* prop = &stale;   // the out pointer is cleared in every case
    m_World->CreateWorldProp(nullptr, 1, 1, nullptr, 1, 0, 1, &prop, -1, 0, 1.0f, 1);
    EXPECT_EQ(prop, nullptr);
    EXPECT_EQ(m_World->NextWorldPropID, 0);

    ResetGameObjectFactories();
    m_World->CreateWorldProp(nullptr, 1, 1, "Prop_Stump", 1, 0, 1, &prop, -1, 0, 1.0f, 1);
    EXPECT_EQ(prop, nullptr);
    EXPECT_EQ(m_World->GetNumWorldProps(true), 0);
    // The counter moved although no object could be made, because a design was named.
    EXPECT_EQ(m_World->NextWorldPropID, 1);
}

// A prop is neither forest nor swamp, so both calls leave it standing.
TEST_F(WorldProps, WithoutForestsOrSwampsNothingIsDestroyed)
{
    m_World->CreateWorldProp(nullptr, 1, 1, "Prop_Stump", 0, 0, 1, nullptr, 0, 0, 1.0f, 1);
    m_World->DestroyForestAtTile(1, 1, -1, 1);
    m_World->DestroySwampAtTile(1, 1, -1, 1);
    EXPECT_EQ(m_World->HasWorldPropAt(1, 1, true), 1);
}
