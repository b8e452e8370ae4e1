/*
 * Looks up the title and pictures of a kingdom action by its number in a fixed table. The title
 * and picture getters go through FindKingdomAction and pass its null on for an unknown number.
 */
#include "game/Defs/KingdomActions.h"

#include "game/World/GameText.h"

#include <iterator>

namespace
{
// The texts are literals, so the pointers handed out stay valid and are not the caller's to free.
struct SKingdomAction
{
    const char* titleKey;
    const char* image;
    const char* invalidImage;
};

// Kinds 1 to 7 in order.
const SKingdomAction KINGDOM_ACTIONS[] = {
    {"ResearchTitle", "Action_ResearchTechnology.png", "Action_ResearchTechnology_Invalid.png"},
    {"UnitDesignTitle", "Action_DesignUnits.png", "Action_DesignUnits_Invalid.png"},
    {"SpellsTitle", "Action_StudySpells.png", "Action_StudySpells_Disabled.png"},
    {"RelationsTitle", "Action_Negotiations.png", "Action_Negotiations_Invalid.png"},
    {"ReportTitle", "Action_KingdomReport.png", "Action_KingdomReport_Invalid.png"},
    {"FamilyTreeTitle", "Action_Dynasty.png", "Action_Dynasty_Invalid.png"},
    // The ledger has no picture of its own for the unavailable state.
    {"LedgerTitle", "Action_Treaty.png", "Action_Treaty.png"},
};

const SKingdomAction* FindKingdomAction(uint32_t kind)
{
    // Kinds count from 1 and the table from 0: kind 3 gives index 2, the spells. Kinds 0 and 8
    // give null; 0 must be refused before the subtraction, which would wrap around.
    if (kind < 1 || kind > std::size(KINGDOM_ACTIONS)) {
        return nullptr;
    }
    return &KINGDOM_ACTIONS[kind - 1];
}
} // namespace

const char* GetKingdomActionTitleKey(uint32_t kind)
{
    const SKingdomAction* action = FindKingdomAction(kind);
    return action != nullptr ? action->titleKey : nullptr;
}

const char* GetKingdomActionTitle(uint32_t kind)
{
    const char* key = GetKingdomActionTitleKey(kind);
    return key != nullptr ? FindGameText("KingdomActions", key) : nullptr;
}

const char* GetKingdomActionImage(uint32_t kind)
{
    const SKingdomAction* action = FindKingdomAction(kind);
    return action != nullptr ? action->image : nullptr;
}

const char* GetKingdomActionInvalidImage(uint32_t kind)
{
    const SKingdomAction* action = FindKingdomAction(kind);
    return action != nullptr ? action->invalidImage : nullptr;
}

bool IsKingdomActionAvailable(uint32_t kind)
{
    // Does not consult the table: kind 8 gives true here although its title and pictures are null.
    return kind != 0;
}
