/*
 * Routes treasure gifts through a replaceable object whose default logs what it cannot give and
 * passes on what it can. Trophies go straight to computer players, and rewards go to the quest
 * that gave them.
 */
#include "game/Defs/ITreasureRecipients.h"

#include "engine/Core/DebugLog.h"
#include "game/AI/AISkeleton.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Quests/QuestData.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

namespace
{
ITreasureRecipients g_DefaultTreasureRecipients;
// Null means the default, which GetTreasureRecipients puts in at each call.
ITreasureRecipients* g_TreasureRecipients = nullptr;
} // namespace

CGameItemType* ITreasureRecipients::GiveItem(COrvaneGameModifierInstance& instance, CUnit&)
{
    EchoDebugMessage("WARNING: ITreasureRecipients: items in play do not exist yet; item gift %s not given",
                     instance.GetName().c_str());
    return nullptr;
}

void ITreasureRecipients::OfferTrophyOption(CPlayer& player, CAbilityBonusOption& option, const char*, bool)
{
    // A computer player needs no window: it takes the trophy itself.
    if (auto* computer = dynamic_cast<CAISkeleton*>(&player)) {
        computer->GrantTrophy(&option);
        // Returns here so that the warning below is logged only for players who are not computer
        // players.
        return;
    }
    EchoDebugMessage("WARNING: ITreasureRecipients: trophy choices do not exist yet; trophy %s not offered",
                     option.GetInternalName());
}

void ITreasureRecipients::RecordQuestReward(CCoreRefCount& quest, COrvaneGameModifierInstance& instance)
{
    // The quest comes as its reference-counted base; an object that is not a CQuestData is passed
    // over without a log line.
    if (auto* running = dynamic_cast<CQuestData*>(&quest)) {
        running->RegisterSpawnedObject(instance);
    }
}

void SetTreasureRecipients(ITreasureRecipients* recipients)
{
    g_TreasureRecipients = recipients;
}

ITreasureRecipients& GetTreasureRecipients()
{
    return g_TreasureRecipients != nullptr ? *g_TreasureRecipients : g_DefaultTreasureRecipients;
}
