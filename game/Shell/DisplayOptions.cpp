/*
 * Answers whether parts of the display are switched on by reading numbered options from the shared
 * preferences table. The public queries each pass their own option number to one helper, so the
 * rule for a missing table is kept in a single place. No answer is cached here: each call asks the
 * table again.
 */
#include "game/Shell/DisplayOptions.h"

#include "engine/Core/PrefsOptionTable.h"

namespace
{
bool IsDisplayOptionShown(int32_t option)
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    // The null test must come first, as it keeps the table from being used when there is none. Any
    // nonzero value counts as shown.
    return options == nullptr || options->GetBoolOption(option) != 0;
}
} // namespace

bool IsHUDDisplayed()
{
    return IsDisplayOptionShown(OPTION_DISPLAY_HUD);
}

bool AreTileYieldsShown()
{
    return IsDisplayOptionShown(OPTION_SHOW_TILE_YIELDS);
}

bool ArePointOfInterestHUDsShownInCloth()
{
    return IsDisplayOptionShown(OPTION_SHOW_POINT_OF_INTEREST_HUDS_IN_CLOTH);
}

bool AreQuestHUDsShown()
{
    return IsDisplayOptionShown(OPTION_SHOW_QUEST_HUDS);
}

bool AreGoodieHutHUDsShown()
{
    return IsDisplayOptionShown(OPTION_SHOW_GOODIE_HUT_HUDS);
}

bool AreNPCHUDsShown()
{
    return IsDisplayOptionShown(OPTION_SHOW_NPC_HUDS);
}

bool AreMonsterLairHUDsShown()
{
    return IsDisplayOptionShown(OPTION_SHOW_MONSTER_LAIR_HUDS);
}

bool AreResourceHUDsShown()
{
    return IsDisplayOptionShown(OPTION_SHOW_RESOURCE_HUDS);
}

bool IsFactionPowerWindowShown()
{
    return IsDisplayOptionShown(OPTION_SHOW_FACTION_POWER_WND);
}

bool IsTerrainWindowShown()
{
    return IsDisplayOptionShown(OPTION_SHOW_TERRAIN_WND);
}

bool IsMiniMapWindowShown()
{
    return IsDisplayOptionShown(OPTION_SHOW_MINI_MAP_WND);
}

bool IsResearchAndTaxInfoShown()
{
    return IsDisplayOptionShown(OPTION_SHOW_RESEARCH_AND_TAX_INFO);
}
