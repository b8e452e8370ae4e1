#include "game/World/World.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventCenter.h"
#include "game/Events/GameEventCenter.h"

#include <gtest/gtest.h>

namespace
{
class WorldFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateWorldObject();
        CreateGameEventCenter();
        SetEventDispatchLimit(1);
    }
    void TearDown() override
    {
        SetEventDispatchLimit(0);
        DestroyGameEventCenter();
        DestroyWorldObject();
    }
};
} // namespace

// Inline games keep ten events a frame, so they play the same frames every
// run; threaded games deliver a whole turn's queue, follow-ups of the pass
// included, in one frame's time bound.
TEST_F(WorldFrameTest, ThreadedGamesDeliverTheQueueInOneFrameInlineGamesTenAFrame)
{
    struct SCase
    {
        const char* name;
        bool inlineTurns;
        size_t leftAfterOneFrame;
    };
    const SCase cases[] = {
        {"inline", true, 15},
        {"threaded", false, 0},
    };
    CWorld* world = GetWorld();
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(centre, nullptr);
    centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        world->InlineTurnProcessing = c.inlineTurns;
        for (int i = 0; i < 25; ++i) {
            centre->PostTo(12345, CEvent("Event_PlayerRequestAutoMoveUnits", nullptr));
        }
        world->ProcessGameEvents();
        EXPECT_EQ(centre->GetQueuedCount(), c.leftAfterOneFrame);
        for (int frame = 0; frame < 5 && centre->GetQueuedCount() != 0; ++frame) {
            world->ProcessGameEvents();
        }
        EXPECT_EQ(centre->GetQueuedCount(), 0u);
    }
}
