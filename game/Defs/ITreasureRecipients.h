#pragma once

class CAbilityBonusOption;
class CCoreRefCount;
class CGameItemType;
class COrvaneGameModifierInstance;
class CPlayer;
class CUnit;

// What giving a treasure needs of classes that are not built yet: items in
// the world (a "giveitem" modifier hands the unit an item), the trophy
// windows and the computer players' trophy choice; the quests' record of
// the rewards they gave goes to the quest itself. The world's modifier dispatch gives everything
// else (stat changes, experience, resources, city and map effects).
//
// The default gives no item and offers no trophy, each with a "WARNING: "
// line naming what was not given, and hands a quest's reward to the quest
// instance (CQuestData::RegisterSpawnedObject).
//
// Threads: the game thread; install before and uninstall after the treasures
// that are given.
class ITreasureRecipients
{
public:
    virtual ~ITreasureRecipients() = default;

    // Gives the item the instance names (its "Attribute", or a random item
    // when that is empty) to the unit. The item type given, with a reference
    // for the caller; null when nothing was given.
    virtual CGameItemType* GiveItem(COrvaneGameModifierInstance& instance, CUnit& unit);
    // A "City_Trophy" option for the player: the local player chooses in the
    // trophy window (the quest's window when forQuest), a computer player
    // takes it itself.
    virtual void OfferTrophyOption(CPlayer& player, CAbilityBonusOption& option, const char* sourceName,
                                   bool forQuest);
    // The quest keeps the object the instance made on its behalf.
    virtual void RecordQuestReward(CCoreRefCount& quest, COrvaneGameModifierInstance& instance);
};

// Borrowed; null puts the default back.
void SetTreasureRecipients(ITreasureRecipients* recipients);
// The installed recipients or the default: never null.
ITreasureRecipients& GetTreasureRecipients();
