/*
 * Checks that each display accessor reads its own entry of the global option table and answers
 * true when no table is set.
 */
#include "game/Shell/DisplayOptions.h"

#include "engine/Core/PrefsOptionTable.h"

#include <gtest/gtest.h>

#include <memory>

// Without a table everything shows; with one, each accessor reads its own
// option.
TEST(DisplayOptions, EachAccessorReadsItsOptionAndShowsWithoutATable)
{
    struct SCase
    {
        const char* key;
        int32_t option;
        bool (*shown)();
    };
    const SCase cases[] = {
        {"DisplayHUD", OPTION_DISPLAY_HUD, &IsHUDDisplayed},
        {"ShowTileYields", OPTION_SHOW_TILE_YIELDS, &AreTileYieldsShown},
        {"ShowPointOfInterestHUDsInCloth", OPTION_SHOW_POINT_OF_INTEREST_HUDS_IN_CLOTH,
         &ArePointOfInterestHUDsShownInCloth},
        {"ShowQuestHUDs", OPTION_SHOW_QUEST_HUDS, &AreQuestHUDsShown},
        {"ShowGoodieHutHUDs", OPTION_SHOW_GOODIE_HUT_HUDS, &AreGoodieHutHUDsShown},
        {"ShowNPCHUDs", OPTION_SHOW_NPC_HUDS, &AreNPCHUDsShown},
        {"ShowMonsterLairHUDs", OPTION_SHOW_MONSTER_LAIR_HUDS, &AreMonsterLairHUDsShown},
        {"ShowResourceHUDs", OPTION_SHOW_RESOURCE_HUDS, &AreResourceHUDsShown},
    };
    SetPrefsOptionTable(nullptr);
    for (const SCase& c : cases) {
        // No table means shown, so a missing table never hides part of the display.
        EXPECT_TRUE(c.shown()) << c.key;
    }
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Only this option is on: a neighbour's number would show it off.
        auto table = std::make_unique<CPrefsOptionTable>(OPTION_SHOW_RESOURCE_HUDS + 1);
        // All options are registered, one as 1 and the rest as 0. An accessor reading a
        // neighbour's number then fails twice: for its own option and for the neighbour's.
        for (const SCase& other : cases) {
            table->RegisterBoolOption("Display", other.key, other.option, &other == &c ? 1 : 0);
        }
        // The table's ownership passes to the global, replacing the one from the previous round.
        SetPrefsOptionTable(std::move(table));
        for (const SCase& other : cases) {
            EXPECT_EQ(other.shown(), &other == &c) << other.key;
        }
    }
    // Drops the global table so that later tests see the default again.
    SetPrefsOptionTable(nullptr);
}
