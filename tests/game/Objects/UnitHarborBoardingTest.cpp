// A unit on foot sent onto the water past its owner's harbour walks to the
// harbour and boats there.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Player/Player.h"
#include "tests/game/Objects/ImprovementTestTypes.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/World/TerrainWorldFixture.h"

#include <gtest/gtest.h>


namespace
{
constexpr int32_t HARBOR_X = 7;   // the coast: columns 8 and 9 are water

// 16 x 16 land with water in columns 8 and 9; two major-faction players,
// a harbour type and the "Dory" boat type.
class UnitHarborBoardingTest : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Fill(8, 0, 9, MAP_TILES - 1, "Submerged");
        RegisterUnitFactories();
        RegisterImprovementFactories();
        for (int32_t index = 0; index < 2; ++index) {
            ASSERT_EQ(m_World->AddPlayer(new CPlayer()), index);
            SmartPtr<CFactionConfig> faction(new CFactionConfig());
            faction->SetKeepAlive(0);
            m_World->GetPlayer(index)->SetFaction(faction.Get(), 0);
        }
        m_Types.Add("Harbor", 15);
        CUnitType* dory = FindOrCreateUnitType("Dory");
        ASSERT_NE(dory, nullptr);
        dory->SetField("Class", "Boat");
        dory->SetField("MovementType", "water");
        m_Dory.Attach(dory);
    }

    void TearDown() override
    {
        if (m_Dory) {
            RemoveUnitType(m_Dory.Get());
        }
        m_Dory = nullptr;
        TerrainWorld::TearDown();
    }

    // A harbour of the owner on the coast at row y, facing east; the world's
    // mapper holds it, the caller too.
    SmartPtr<CImprovement> PlaceHarbor(int32_t owner, int32_t y)
    {
        SmartPtr<CImprovement> harbor(MakeImprovement(900 + y));
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName("Harbor"));
        harbor->SetImprovementType(type.Get());
        harbor->SetOwner(owner);
        harbor->SetSectorMapper(GetWorldSectorMapper());
        harbor->SetTilePosition(HARBOR_X, y, 0.0f, 0.0f, false);
        harbor->SetHarborDirection(m_World->GetHarborDirection(HARBOR_X, y));
        GetWorldSectorMapper()->AddObject(harbor.Get());
        harbor->SetRegistered(true);
        return harbor;
    }

    UnitPtr<CUnit> PlaceWalker(int32_t x, int32_t y)
    {
        UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetOwner(0);
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        unit->SetMovesLeft(100);
        return unit;
    }

    CTestImprovementTypes m_Types;
    SmartPtr<CUnitType> m_Dory;
};
} // namespace

// The walk ends on the harbour with the water tile after it kept; there the
// unit boards what waits on the water the harbour faces, or a new ownerless
// Dory, which heads for the kept tile. Another player's boat takes no one,
// and another player's harbour lets no one aboard.
TEST_F(UnitHarborBoardingTest, AWalkerSentOntoTheWaterBoardsAtItsOwnersHarbour)
{
    constexpr int32_t NO_BOAT = -2;
    struct SCase
    {
        const char* name;
        int32_t harborOwner;
        int32_t waitingOwner;   // owner of a boat already on the water, or NO_BOAT
        bool boards;
    };
    const SCase cases[] = {
        {"nothing waiting", 0, NO_BOAT, true},
        {"its owner's boat waiting", 0, 0, true},
        {"an ownerless boat waiting", 0, -1, true},
        {"another player's boat waiting", 0, 1, false},
        {"another player's harbour", 1, NO_BOAT, false},
    };
    int32_t row = 1;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        row += 3;
        SmartPtr<CImprovement> harbor = PlaceHarbor(c.harborOwner, row);
        const CGridPoint boarding(HARBOR_X + 1, row);
        const CGridPoint goal(HARBOR_X + 1, row + 1);
        SmartPtr<CMobileGameObject> waiting;
        if (c.waitingOwner != NO_BOAT) {
            waiting.Attach(m_World->CreateBoat(c.waitingOwner, "Waiting", boarding.m_X, boarding.m_Y, m_Dory.Get(),
                                               1, -1));
            ASSERT_TRUE(waiting);
        }
        UnitPtr<CUnit> walker = PlaceWalker(HARBOR_X - 2, row);

        const int ordered = walker->SetDestinationTile(goal.m_X, goal.m_Y);
        if (c.harborOwner != 0) {
            EXPECT_TRUE(ordered == 0 || walker->GetNextTargetTile().IsUnset());
            EXPECT_NE(walker->GetDestination(), CGridPoint(HARBOR_X, row));
            continue;
        }
        ASSERT_EQ(ordered, 1);
        EXPECT_EQ(walker->GetDestination(), CGridPoint(HARBOR_X, row));
        EXPECT_EQ(walker->GetNextTargetTile(), goal);
        const std::deque<CGridPoint> path = walker->GetPath();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back(), CGridPoint(HARBOR_X, row));
        for (const CGridPoint& step : path) {
            ASSERT_EQ(walker->MoveToTile(step.m_X, step.m_Y), 1);
        }
        EXPECT_EQ(walker->GetTileX(), HARBOR_X);
        EXPECT_TRUE(walker->GetNextTargetTile().IsUnset());

        SmartPtr<CMobileGameObject> boat;
        boat.Attach(m_World->GetBoatAtTile(boarding.m_X, boarding.m_Y));
        ASSERT_TRUE(boat);
        if (waiting) {
            EXPECT_EQ(boat.Get(), waiting.Get());
        } else {
            EXPECT_EQ(boat->GetMovementType(), CMobileGameObject::MOVEMENT_TYPE_WATER);
        }
        // A boat that was nobody's sails for its passenger's owner, among
        // that player's boats.
        const int32_t sailsFor = c.boards ? 0 : c.waitingOwner;
        EXPECT_EQ(boat->GetOwner(), sailsFor);
        EXPECT_TRUE(m_World->GetPlayer(sailsFor)->HoldsBoat(dynamic_cast<CUnit*>(boat.Get())));
        ASSERT_EQ(boat->GetGroupedObjectCount(), c.boards ? 1u : 0u);
        if (c.boards) {
            SmartPtr<CBasicGameObject> aboard;
            aboard.Attach(boat->GetGroupedObject(0));
            EXPECT_EQ(aboard.Get(), walker.get());
            EXPECT_EQ(boat->GetDestination(), goal);
            boat->DropObjectLinks();
        }
    }
}
