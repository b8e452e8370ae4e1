/*
 * Checks that a player keeps finished and unfinished improvements on separate lists, finds them
 * there by id and gives up its references on removal.
 */
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "game/Objects/Improvement.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include <gtest/gtest.h>

namespace
{
SmartPtr<CImprovement> MakeImprovement(int32_t id)
{
    CImprovement* improvement = new CImprovement(nullptr);
    improvement->SetKeepAlive(0);
    improvement->SetObjectID(id);
    return SmartPtr<CImprovement>(improvement);
}

// The lookup reads only the list the flag names; a removal takes the
// improvement off its list and razes with a sound even when it was listed
// nowhere.
TEST(PlayerWildImprovements, FindByIdPerListAndRemoveWithSound)
{
    CPlayerTestWorld world;
    SmartPtr<CImprovement> finished = MakeImprovement(7);
    SmartPtr<CImprovement> building = MakeImprovement(8);
    SmartPtr<CImprovement> elsewhere = MakeImprovement(9);
    {
        // The inner scope destroys the player before the final checks, while the world and the
        // test's own pointers live on.
        CPlayer player;
        ASSERT_EQ(player.AddImprovement(finished.Get(), 1), 1);
        // The flag runs opposite to the lookup's: 0 here lists improvement 8 as unfinished, and
        // FindImprovementById finds it with 1.
        ASSERT_EQ(player.AddImprovement(building.Get(), 0), 1);

        const struct
        {
            int32_t id;
            int32_t underConstruction;
            CImprovement* expected;
        } cases[] = {{7, 0, finished.Get()}, {7, 1, nullptr}, {8, 1, building.Get()}, {8, 0, nullptr}};
        for (const auto& c : cases) {
            SmartPtr<CImprovement> found;
            // Attach takes over the reference the lookup hands back; a leftover one would break
            // the counts of 1 checked below.
            found.Attach(player.FindImprovementById(c.id, c.underConstruction));
            EXPECT_EQ(found.Get(), c.expected) << c.id << " " << c.underConstruction;
        }

        player.RemoveWildImprovement(building.Get(), 1);
        EXPECT_EQ(player.GetNumSecondaryImprovements(), 0u);
        EXPECT_EQ(building->GetRefCount(), 1);
        player.RemoveWildImprovement(elsewhere.Get(), 1);
        player.RemoveWildImprovement(finished.Get(), 0);
        EXPECT_EQ(player.GetNumImprovements(), 0u);
        player.RemoveWildImprovement(nullptr, 1);
    }
    // The removals of 8 and 9 pass 1 and sound; 7 passes 0, and the null call adds nothing.
    EXPECT_EQ(world.m_Presentation.m_Presentation.Count("PlaySound"), 2u);
    EXPECT_EQ(finished->GetRefCount(), 1);
}
} // namespace
