#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class PlayerExplorationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Player.SetPlayerIndex(0);
        for (int i = 0; i < 4; ++i) {
            m_Objects.emplace_back(new CBasicGameObject());
            m_Objects.back()->SetOwner(1);
        }
    }

    std::vector<CBasicGameObject*> Found(std::initializer_list<size_t> indices) const
    {
        std::vector<CBasicGameObject*> found;
        for (size_t index : indices) {
            found.push_back(m_Objects[index].Get());
        }
        return found;
    }

    CPlayerTestWorld m_World;
    std::vector<SmartPtr<CBasicGameObject>> m_Objects;
    CPlayer m_Player;
};

// The first discoveries are taken whole; later ones lose what is destroyed
// or known already. Either way each kept entry holds one reference.
TEST_F(PlayerExplorationTest, MergeIntoEmptyKeepsEverythingIntoKnownFiltersTheRest)
{
    m_Objects[1]->SetDestroyed(true, false);
    m_Player.MergeDiscoveredObjects(Found({0, 1, 0}));
    EXPECT_EQ(m_Player.GetNumKnownObjects(), 3u) << "an empty list takes duplicates and the destroyed";
    EXPECT_EQ(m_Objects[0]->GetRefCount(), 3);

    m_Player.MergeDiscoveredObjects(Found({0, 1, 2, 3}));
    EXPECT_EQ(m_Player.GetNumKnownObjects(), 5u) << "only 2 and 3 are new and alive";
    EXPECT_TRUE(m_Player.IsObjectKnown(m_Objects[3].Get()));
    EXPECT_EQ(m_Objects[0]->GetRefCount(), 3);
    EXPECT_EQ(m_Objects[1]->GetRefCount(), 2);

    m_Player.MergeDiscoveredObjects({});
    EXPECT_EQ(m_Player.GetNumKnownObjects(), 5u);
}

// An object that became the player's own, or was destroyed, leaves at the
// next purge; the rest keep their order.
TEST_F(PlayerExplorationTest, PurgeDropsOwnAndDestroyedObjects)
{
    m_Player.MergeDiscoveredObjects(Found({0, 1, 2, 3}));
    m_Objects[1]->SetOwner(0);
    m_Objects[2]->SetDestroyed(true, false);
    m_Player.PurgeKnownObjects();
    EXPECT_EQ(m_Player.GetNumKnownObjects(), 2u);
    EXPECT_TRUE(m_Player.IsObjectKnown(m_Objects[0].Get()));
    EXPECT_FALSE(m_Player.IsObjectKnown(m_Objects[1].Get()));
    EXPECT_TRUE(m_Player.IsObjectKnown(m_Objects[3].Get()));
    for (const auto& object : m_Objects) {
        EXPECT_EQ(object->GetRefCount(), object.Get() == m_Objects[0].Get() || object.Get() == m_Objects[3].Get() ? 2 : 1);
    }
}
} // namespace

// The explorers' sectors are the player's claimed exploration targets: a
// sector is claimed once whoever else heads for it, one release frees it,
// and an explorer that leaves the player gives its sector back.
TEST_F(PlayerExplorationTest, ExplorersClaimASectorOnceAndALeavingUnitGivesItBack)
{
    m_Player.ReserveExplorationSector(5);
    m_Player.ReserveExplorationSector(5);
    m_Player.ReserveExplorationSector(-1);
    EXPECT_EQ(m_Player.GetClaimedKeys(), std::vector<int32_t>{5}) << "saved with the player";
    EXPECT_EQ(m_Player.ClaimExplorationTarget(5), 0);
    m_Player.ReleaseExplorationSector(5);
    EXPECT_FALSE(m_Player.IsExplorationSectorReserved(5));

    UnitPtr<CUnit> explorer(new CUnit(nullptr, nullptr, nullptr));
    explorer->SetOwner(0);
    explorer->SetReservedSector(7);
    m_Player.ReserveExplorationSector(7);
    m_Player.ReserveExplorationSector(8);
    ASSERT_EQ(m_Player.AddUnit(explorer.get()), 1);
    ASSERT_EQ(m_Player.RemoveUnitOfAnyKind(explorer.get()), 1);
    EXPECT_FALSE(m_Player.IsExplorationSectorReserved(7));
    EXPECT_TRUE(m_Player.IsExplorationSectorReserved(8));
    // A unit the player does not hold releases nothing.
    explorer->SetReservedSector(8);
    EXPECT_EQ(m_Player.RemoveUnitOfAnyKind(explorer.get()), 0);
    EXPECT_TRUE(m_Player.IsExplorationSectorReserved(8));
}
