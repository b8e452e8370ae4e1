#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIDifficultyLevel.h"
#include "tests/game/AI/AITestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
using SYields = std::map<std::string, float>;

class WorldAIFoundingFloorTest : public AITestWorld
{
protected:
    void TearDown() override
    {
        m_World->Clear();
        m_Level = SmartPtr<CAIDifficultyLevel>();
        AITestWorld::TearDown();
    }

    // Player 0 plays at a level of this intelligence factor.
    void SetIntelligenceFactor(const char* factor)
    {
        m_Level = SmartPtr<CAIDifficultyLevel>(new CAIDifficultyLevel());
        m_Level->SetKeepAlive(0);
        ASSERT_EQ(m_Level->SetField("AIIntelligenceFactor", factor), 1);
        Self().SetDifficultyLevel(m_Level.Get());
    }

    SmartPtr<CAIDifficultyLevel> m_Level;
};
} // namespace

// Each step of the floor starts above its level; a yield above the floor
// keeps its value, and grain of exactly 4 is raised.
TEST(WorldAIFoundingFloor, RaisesTheYieldsByLevel)
{
    const SYields poor = {{"TileYieldGrain", 4.0f}, {"TileYieldMaterials", 1.0f}};
    const SYields rich = {{"TileYieldGrain", 4.5f}, {"TileYieldMaterials", 6.0f}, {"TileYieldEssence", 3.0f}};
    struct SCase { const char* name; int32_t d; SYields start; SYields expected; };
    const SCase cases[] = {
        {"5: nothing", 5, poor, poor},
        {"6: grain, materials 3", 6, poor, {{"TileYieldGrain", 5.0f}, {"TileYieldMaterials", 3.0f}}},
        {"11: and essence", 11, poor,
         {{"TileYieldGrain", 5.0f}, {"TileYieldMaterials", 3.0f}, {"TileYieldEssence", 2.0f}}},
        {"25: materials 4", 25, {},
         {{"TileYieldGrain", 5.0f}, {"TileYieldMaterials", 4.0f}, {"TileYieldEssence", 2.0f}}},
        {"25: a rich site keeps its yields", 25, rich, rich},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SYields yields = c.start;
        CWorld::RaiseFoundingYieldsToFloor(c.d, yields);
        EXPECT_EQ(yields, c.expected);
    }
}

// Only a computer player with a difficulty level, up to turn 32, on a tile
// the local player has not explored (no visibility grid here: none is).
TEST_F(WorldAIFoundingFloorTest, OnlyAnEarlyComputerFoundingIsRaised)
{
    const SYields raised = {{"TileYieldGrain", 5.0f}, {"TileYieldMaterials", 4.0f}, {"TileYieldEssence", 2.0f}};
    const SYields summed = {{"TileYieldGrain", 2.0f}};
    ASSERT_NE(m_World->AddPlayer(new CPlayer()), -1);
    const CPlayer* human = m_World->GetPlayer(3);
    const CPlayer* noLevel = m_World->GetPlayer(1);
    SetIntelligenceFactor("2.5");
    struct SCase { const char* name; const CPlayer* owner; int32_t turn; SYields expected; };
    const SCase cases[] = {
        {"turn 32, factor 2.5", &Self(), 32, raised},
        {"turn 33", &Self(), 33, summed},
        {"no difficulty level", noLevel, 2, summed},
        {"a human player", human, 2, summed},
        {"no owner", nullptr, 2, summed},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->TurnNumber = c.turn;
        SYields yields = summed;
        m_World->ApplyComputerFoundingFloor(c.owner, 4, 4, yields);
        EXPECT_EQ(yields, c.expected);
    }
}
