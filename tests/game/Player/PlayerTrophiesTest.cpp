#include "game/Player/Player.h"

#include "game/Shell/GameGlobals.h"
#include "tests/engine/Core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Trophies wait in the order won, a trophy won twice twice; placing one
// lets exactly one of that name go, whatever its letter case.
TEST(PlayerTrophies, OnePlacedTrophyLeavesThePendingList)
{
    CPlayer player;
    player.AddPendingTrophy("T_Skull");
    player.AddPendingTrophy("T_Pelt");
    player.AddPendingTrophy("T_Skull");
    player.AddPendingTrophy("");
    player.AddPendingTrophy(nullptr);
    EXPECT_EQ(player.GetPendingTrophies(), (std::vector<std::string>{"T_Skull", "T_Pelt", "T_Skull"}));
    EXPECT_EQ(player.IsTrophyPending("t_pelt"), 1);
    EXPECT_EQ(player.ConsumePendingTrophy("T_SKULL"), 1);
    EXPECT_EQ(player.GetPendingTrophies(), (std::vector<std::string>{"T_Pelt", "T_Skull"}));
    EXPECT_EQ(player.ConsumePendingTrophy("T_Crown"), 0);
    EXPECT_EQ(player.ConsumePendingTrophy(nullptr), 0);
    EXPECT_EQ(player.GetPendingTrophies().size(), 2u);
}

// The pending trophies are saved with the player; a game saved before they
// were kept loads with none.
TEST(PlayerTrophies, PendingTrophiesTravelWithTheRecord)
{
    CPlayer source;
    source.Initialize();
    source.AddPendingTrophy("T_Skull");
    source.AddPendingTrophy("T_Pelt");
    // The last archive version whose player record has no trophies.
    constexpr int32_t VERSION_WITHOUT_TROPHIES = 249;
    struct SCase { int32_t version; std::vector<std::string> pending; };
    const SCase cases[] = {
        {GAME_SAVE_VERSION, {"T_Skull", "T_Pelt"}},
        {VERSION_WITHOUT_TROPHIES, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CPlayer loaded;
        loaded.Initialize();
        loaded.AddPendingTrophy("T_Stale");
        ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(source, c.version)), 1);
        EXPECT_EQ(loaded.GetPendingTrophies(), c.pending);
    }
}
