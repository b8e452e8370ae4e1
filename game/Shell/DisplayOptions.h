#pragma once

#include <cstdint>

// The display switches of the numbered option table that the graphics and
// the HUDs ask many times a frame. Each answers the option's value, and 1
// (shown) while no option table exists, so that everything shows before
// the preferences are read.
//
// Threads: any thread (the table's values are atomics).

constexpr int32_t OPTION_SHOW_FACTION_POWER_WND = 22;
constexpr int32_t OPTION_SHOW_TERRAIN_WND = 23;
constexpr int32_t OPTION_SHOW_MINI_MAP_WND = 24;
constexpr int32_t OPTION_DISPLAY_HUD = 30;
constexpr int32_t OPTION_SHOW_TILE_YIELDS = 31;
constexpr int32_t OPTION_SHOW_POINT_OF_INTEREST_HUDS_IN_CLOTH = 32;
constexpr int32_t OPTION_SHOW_QUEST_HUDS = 33;
constexpr int32_t OPTION_SHOW_GOODIE_HUT_HUDS = 34;
constexpr int32_t OPTION_SHOW_NPC_HUDS = 35;
constexpr int32_t OPTION_SHOW_MONSTER_LAIR_HUDS = 36;
constexpr int32_t OPTION_SHOW_RESOURCE_HUDS = 37;
constexpr int32_t OPTION_SHOW_RESEARCH_AND_TAX_INFO = 41;

// The main game screen's panels.
bool IsFactionPowerWindowShown();
bool IsTerrainWindowShown();
bool IsMiniMapWindowShown();
bool IsResearchAndTaxInfoShown();

bool IsHUDDisplayed();
bool AreTileYieldsShown();
bool ArePointOfInterestHUDsShownInCloth();
bool AreQuestHUDsShown();
bool AreGoodieHutHUDsShown();
bool AreNPCHUDsShown();
bool AreMonsterLairHUDsShown();
bool AreResourceHUDsShown();
