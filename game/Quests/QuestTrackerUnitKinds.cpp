// The tracker kinds about units: kills, items and levels.
#include "game/Quests/QuestConditionTrackerKinds.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/DebugLog.h"
#include "game/Defs/UnitType.h"
#include "game/Events/UnitBattleEventRecords.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestConditionDef.h"
#include "game/Quests/QuestData.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

// ---- 1: units killed --------------------------------------------------------

CQuestConditionTracker_UnitKilled::CQuestConditionTracker_UnitKilled()
    : CQuestConditionTracker(CQuestConditionDef::TYPE_UNIT_KILLED)
{
}

int CQuestConditionTracker_UnitKilled::Initialize(CPlayer* /*player*/, CQuestData* /*quest*/)
{
    const CQuestConditionDef* condition = PeekCondition();
    // A faction of "Player" in the condition makes the player's own losses count as well. The
    // choice is stored and saved, so TestEvent does not read the faction again.
    m_CountOwnLosses = condition != nullptr && platform::EqualsNoCase(condition->GetFaction(), "Player") ? 1 : 0;
    return 1;
}

// Counts kills that match the condition and returns true when the target count is reached. With a
// target count of 5, four matching kills return false and the fifth returns true. The type name
// must match; the victim's own name is compared only if a second target is set.
bool CQuestConditionTracker_UnitKilled::TestEvent(CPlayer* player, CQuestData* /*quest*/, int32_t /*eventType*/,
                                                  const CEventData* record)
{
    const auto* killed = dynamic_cast<const CEventData_UnitKilled*>(record);
    const CQuestConditionDef* condition = PeekCondition();
    if (killed == nullptr || player == nullptr || condition == nullptr) {
        return false;
    }
    // The record: victim's player, victim's type, victim's name, killer
    // unit id, killer's player.
    const int32_t index = player->GetPlayerIndex();
    // A kill by this player always passes this check. With m_CountOwnLosses set, a victim of this
    // player's passes too, whoever killed it; the setting widens the check and does not replace
    // it.
    if (killed->GetFourthValue() != index && !(m_CountOwnLosses != 0 && killed->GetFirstValue() == index)) {
        return false;
    }
    if (!platform::EqualsNoCase(killed->GetFirstName(), condition->GetTarget())) {
        return false;
    }
    if (!condition->GetSecondTarget().empty() &&
        !platform::EqualsNoCase(killed->GetSecondName(), condition->GetSecondTarget())) {
        return false;
    }
    ++m_KillCount;
    // Each counted kill overwrites the killer, so the unit that made the last one is passed on
    // with the rewards.
    m_KillerUnitID = killed->GetThirdValue();
    return m_KillCount >= condition->GetTargetCount();
}

void CQuestConditionTracker_UnitKilled::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    ShowCompletionText(player, quest);
    MarkVictory(quest);
    SmartPtr<CUnit> killer;
    killer.Attach(FindWorldUnit(m_KillerUnitID));
    GrantConditionRewards(quest, -1, -1, player, killer.Get(), nullptr);
}

void CQuestConditionTracker_UnitKilled::LoadKind(CSaveArchive& archive, int32_t version)
{
    m_KillCount = archive.ReadInt32();
    m_CountOwnLosses = archive.ReadInt32();
    // Older saves end after the two counters, so the killer's id is read only from the version
    // that added it.
    if (version >= VERSION_TRACKER_UNIT) {
        m_KillerUnitID = archive.ReadInt32();
    }
}

void CQuestConditionTracker_UnitKilled::SaveKind(CSaveArchive& archive) const
{
    archive.WriteInt32(m_KillCount);
    archive.WriteInt32(m_CountOwnLosses);
    archive.WriteInt32(m_KillerUnitID);
}

// ---- 3: items acquired ------------------------------------------------------

CQuestConditionTracker_AcquireItem::CQuestConditionTracker_AcquireItem()
    : CQuestConditionTracker(CQuestConditionDef::TYPE_ACQUIRE_ITEM)
{
}

// Lets a derived kind pass its own type to the base while sharing the item checks; CheckForItem is
// built this way.
CQuestConditionTracker_AcquireItem::CQuestConditionTracker_AcquireItem(int32_t kind) : CQuestConditionTracker(kind) {}

int CQuestConditionTracker_AcquireItem::Initialize(CPlayer* /*player*/, CQuestData* /*quest*/)
{
    return PeekCondition() != nullptr ? 1 : 0;
}

// Tells whether one unit of the player's carries enough items of the target type, and remembers
// that unit if so. Items are not added up across units: with a target count of 3, two on one unit
// and one on another do not pass.
bool CQuestConditionTracker_AcquireItem::CarriesItems(CPlayer* player, int32_t unitId)
{
    const CQuestConditionDef* condition = PeekCondition();
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(unitId));
    if (condition == nullptr || !IsPlayersUnit(unit.Get(), player)) {
        return false;
    }
    int32_t carried = 0;
    for (uint32_t i = 0; i < unit->GetPersonalItemCount(); ++i) {
        const CGameItem* item = unit->PeekPersonalItem(i);
        if (item != nullptr && platform::EqualsNoCase(item->GetTypeName(), condition->GetTarget())) {
            ++carried;
        }
    }
    // A unit that falls short leaves m_UnitID as it was, so the field names only a unit that
    // passed this test.
    if (carried < condition->GetTargetCount()) {
        return false;
    }
    m_UnitID = unitId;
    return true;
}

// Removes the required number of items from the remembered unit and returns that unit with its
// reference, which the caller must take over with Attach. The unit is returned even when nothing
// was removed, for instance because it no longer belongs to the player; the result is null only if
// the lookup finds none.
CUnit* CQuestConditionTracker_AcquireItem::TakeItems(CPlayer* player, CQuestData* /*quest*/)
{
    CUnit* unit = FindWorldUnit(m_UnitID);
    if (unit != nullptr && IsPlayersUnit(unit, player) && PeekCondition() != nullptr) {
        unit->RemovePersonalItemsOfType(PeekCondition()->GetTarget().c_str(), PeekCondition()->GetTargetCount());
    }
    return unit;
}

bool CQuestConditionTracker_AcquireItem::TestEvent(CPlayer* player, CQuestData* /*quest*/, int32_t /*eventType*/,
                                                   const CEventData* record)
{
    const auto* added = dynamic_cast<const CEventData_UnitAddPersonalItem*>(record);
    // The added item itself is not examined. The event only says which unit to look at, and the
    // unit's whole inventory is then counted, so items it held earlier count too.
    return added != nullptr && CarriesItems(player, added->GetUnitID());
}

void CQuestConditionTracker_AcquireItem::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    ShowCompletionText(player, quest);
    SmartPtr<CUnit> unit;
    unit.Attach(TakeItems(player, quest));
    MarkVictory(quest);
    if (quest != nullptr && unit) {
        // The unit that gave up the items becomes the quest's unit before the rewards are granted.
        quest->SetQuestUnit(unit->GetObjectID());
    }
    GrantConditionRewards(quest, -1, -1, player, unit.Get(), nullptr);
}

void CQuestConditionTracker_AcquireItem::LoadKind(CSaveArchive& archive, int32_t version)
{
    if (version >= VERSION_TRACKER_UNIT) {
        m_UnitID = archive.ReadInt32();
    }
}

void CQuestConditionTracker_AcquireItem::SaveKind(CSaveArchive& archive) const
{
    archive.WriteInt32(m_UnitID);
}

// ---- 8: items checked on visits ---------------------------------------------

CQuestConditionTracker_CheckForItem::CQuestConditionTracker_CheckForItem()
    : CQuestConditionTracker_AcquireItem(CQuestConditionDef::TYPE_CHECK_FOR_ITEM)
{
}

// Checks a unit's items when it clears a hut (0), enters a city (4) or visits a quest location
// (8), instead of when it picks them up. Each record type keeps the unit id in a different place,
// so this part only extracts the id and leaves the counting to CarriesItems.
bool CQuestConditionTracker_CheckForItem::TestEvent(CPlayer* player, CQuestData* /*quest*/, int32_t eventType,
                                                    const CEventData* record)
{
    int32_t unitId = -1;
    if (eventType == 0) {
        const auto* hut = dynamic_cast<const CEventData_GoodieHutCleared*>(record);
        // A record that does not fit the event type gives -1, which is then passed to CarriesItems
        // as the id of no unit.
        unitId = hut != nullptr ? hut->GetUnitID() : -1;
    } else if (eventType == 4) {
        const auto* entered = dynamic_cast<const CEventData_UnitEnterCity*>(record);
        unitId = entered != nullptr ? entered->GetUnitID() : -1;
    } else if (eventType == 8) {
        const auto* visit = dynamic_cast<const CEventData_QuestLocationVisited*>(record);
        unitId = visit != nullptr ? visit->GetValueAt(3) : -1;
    } else {
        EchoDebugMessage("WARNING: Check for Item quest condition type being evaluated with an unsupported event type");
        return false;
    }
    return CarriesItems(player, unitId);
}

void CQuestConditionTracker_CheckForItem::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(m_UnitID));
    // If the unit is gone or has changed hands since the test, the method stops here: no items are
    // taken, no victory is marked and no rewards are granted.
    if (!IsPlayersUnit(unit.Get(), player)) {
        return;
    }
    unit.Attach(TakeItems(player, quest));
    // This kind sets the met state directly, where AcquireItem calls ShowCompletionText.
    SetMet(1);
    MarkVictory(quest);
    GrantConditionRewards(quest, -1, -1, player, unit.Get(), nullptr);
}

// ---- 6: levels --------------------------------------------------------------

CQuestConditionTracker_UnitLevelUp::CQuestConditionTracker_UnitLevelUp()
    : CQuestConditionTracker(CQuestConditionDef::TYPE_UNIT_LEVEL_UP)
{
}

int CQuestConditionTracker_UnitLevelUp::Initialize(CPlayer* /*player*/, CQuestData* /*quest*/)
{
    return PeekCondition() != nullptr ? 1 : 0;
}

// Accepts a level-up of one of the player's units if it is of the wanted kind and has reached the
// wanted level. The level is read from the unit itself, not from the event record.
bool CQuestConditionTracker_UnitLevelUp::TestEvent(CPlayer* player, CQuestData* /*quest*/, int32_t /*eventType*/,
                                                   const CEventData* record)
{
    const auto* levelled = dynamic_cast<const CEventData_UnitLeveledUp*>(record);
    const CQuestConditionDef* condition = PeekCondition();
    if (levelled == nullptr || player == nullptr || condition == nullptr ||
        levelled->GetOwner() != player->GetPlayerIndex()) {
        return false;
    }
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(levelled->GetUnitID()));
    if (!unit) {
        return false;
    }
    // "Sovereign" is a special target that is matched by the unit's role; any other text is
    // compared with the internal name of its type.
    if (platform::EqualsNoCase(condition->GetTarget(), "Sovereign")) {
        if (!unit->IsSovereign()) {
            return false;
        }
    } else if (unit->GetUnitType() == nullptr || unit->GetUnitType()->GetInternalName() == nullptr ||
               !platform::EqualsNoCase(unit->GetUnitType()->GetInternalName(), condition->GetTarget())) {
        return false;
    }
    // The target count serves as a minimum level here, not as a number of events. With a value of
    // 5, a unit reaching level 4 fails, while one that goes straight to 6 passes.
    if (unit->GetLevel() < condition->GetTargetCount()) {
        return false;
    }
    m_UnitID = unit->GetObjectID();
    return true;
}

void CQuestConditionTracker_UnitLevelUp::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    ShowCompletionText(player, quest);
    MarkVictory(quest);
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(m_UnitID));
    GrantConditionRewards(quest, -1, -1, player, unit.Get(), nullptr);
}

void CQuestConditionTracker_UnitLevelUp::LoadKind(CSaveArchive& archive, int32_t version)
{
    // A save from before this version has no unit id for this kind, so nothing is read and
    // m_UnitID keeps its earlier value.
    if (version >= VERSION_TRACKER_UNIT) {
        m_UnitID = archive.ReadInt32();
    }
}

void CQuestConditionTracker_UnitLevelUp::SaveKind(CSaveArchive& archive) const
{
    archive.WriteInt32(m_UnitID);
}
