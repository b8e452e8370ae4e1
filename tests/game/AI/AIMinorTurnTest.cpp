/*
 * Runs a minor faction through its first turns and checks that its gold stays at zero when it has
 * no city on turn one, or gets its first city only on turn two. The fixture sets up the event
 * center before adding the player; each test then gives a faction, sets the turn number and calls
 * TakeTurn.
 */
#include "game/AI/AIMinor.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "tests/game/AI/AITestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A minor faction as player 3 of the test world, with a faction whose
// guardian list the test gives.
class AIMinorTurn : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // The index is asserted because GetPlayer(3) and its unchecked static_cast below rely on
        // it.
        ASSERT_EQ(m_World->AddPlayer(new CAIMinor()), 3);
        m_Minor = static_cast<CAIMinor*>(m_World->GetPlayer(3));
        SmartPtr<CUnitType> type;
        type.Attach(FindOrCreateUnitType("Guard_Spear"));
        ASSERT_TRUE(type);
    }

    void TearDown() override
    {
        // The world is emptied while the event center and the unit types still exist; the base
        // fixture goes last.
        m_World->Clear();
        DestroyGameEventCenter();
        ReleaseAllUnitTypes();
        AITestWorld::TearDown();
    }

    void GiveFaction(const std::vector<const char*>& guardians)
    {
        SmartPtr<CFactionConfig> faction(new CFactionConfig());
        faction->SetKeepAlive(0);
        for (const char* name : guardians) {
            ASSERT_EQ(faction->SetField("GuardianUnitType", name), 1);
        }
        m_Minor->SetFaction(faction.Get(), 0);
    }

    void GiveCity()
    {
        auto* city = new CCity(9);
        m_World->AddCity(city);
        ASSERT_EQ(m_Minor->AddCity(city, 1), 1);
    }

    CAIMinor* m_Minor = nullptr;
};
} // namespace

TEST_F(AIMinorTurn, WithoutACityTheFirstTurnPostsNothing)
{
    GiveFaction({"Guard_Spear"});
    m_Minor->SetResourceAmount("Gold", 0.0f, 1);
    // Counted after the setup, so events queued by it do not matter.
    const size_t before = GetGameEventCenter()->GetQueuedCount();
    m_World->TurnNumber = 1;
    m_Minor->TakeTurn();
    EXPECT_FLOAT_EQ(m_Minor->GetResourceAmount("Gold"), 0.0f);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), before);
}

TEST_F(AIMinorTurn, TheStartComesOnTurnOneOnly)
{
    GiveFaction({"Guard_Spear"});
    m_World->TurnNumber = 1;
    // Uses up turn one, so the city given next comes too late.
    m_Minor->TakeTurn();   // no city yet
    GiveCity();
    m_World->TurnNumber = 2;
    m_Minor->TakeTurn();
    EXPECT_FLOAT_EQ(m_Minor->GetResourceAmount("Gold"), 0.0f);
}
