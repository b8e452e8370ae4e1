// The tracker kinds about places: goodie huts, the capital, quest locations
// and the city the quest came from.
#include "game/Quests/QuestConditionTrackerKinds.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestConditionDef.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestManager.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

// ---- 0: goodie huts ---------------------------------------------------------

CQuestConditionTracker_ClearGoodieHut::CQuestConditionTracker_ClearGoodieHut()
    : CQuestConditionTracker(CQuestConditionDef::TYPE_CLEAR_GOODIE_HUT)
{
}

// Ties the quest's goodie huts to it, taking only those whose name matches the condition's target.
// It runs in two ways: AttachConditionDef passes no player, so the huts are just linked to the
// quest, while Initialize passes one and the huts also get an owner and may be revealed.
void CQuestConditionTracker_ClearGoodieHut::MarkQuestHuts(CQuestData* quest, CPlayer* player)
{
    CWorld* world = GetWorld();
    const CQuestConditionDef* condition = PeekCondition();
    if (world == nullptr || quest == nullptr || condition == nullptr) {
        return;
    }
    for (int32_t id : quest->GetQuestObjects()) {
        SmartPtr<CGoodieHut> hut;
        hut.Attach(world->GetGoodieHutByID(id, false));
        // Ids in the quest's list that yield no hut, or a hut with another name, are skipped, so a
        // quest may list objects that do not belong to this condition.
        if (!hut || !platform::EqualsNoCase(hut->GetName(), condition->GetTarget())) {
            continue;
        }
        hut->SetQuestAttached(true);
        hut->SetQuest(quest);
        if (player == nullptr) {
            continue;
        }
        hut->SetOwner(player->GetPlayerIndex());
        if (condition->HasFlag(CQuestConditionDef::FLAG_REVEAL_TARGET)) {
            player->RevealArea(hut->GetTileX(), hut->GetTileY(), 1);
            // GetTargetObject looks up the hut by this tile. If several huts match, each call
            // replaces the tile before it, so the last one in the quest's list becomes the target.
            SetTargetTile(hut->GetTileX(), hut->GetTileY());
            hut->RefreshLookIfShown();
        }
    }
}

void CQuestConditionTracker_ClearGoodieHut::AttachConditionDef(CQuestConditionDef* condition, CQuestData* quest)
{
    // The base call comes first because MarkQuestHuts reads the condition through PeekCondition
    // and returns early when there is none.
    CQuestConditionTracker::AttachConditionDef(condition, quest);
    MarkQuestHuts(quest, nullptr);
}

int CQuestConditionTracker_ClearGoodieHut::Initialize(CPlayer* player, CQuestData* quest)
{
    if (PeekCondition() == nullptr || player == nullptr || quest == nullptr) {
        return 0;
    }
    // The quest's own tile is kept so that OnConditionMet can pass it to GrantConditionRewards;
    // the other kinds here pass -1, -1 in that place.
    m_HomeX = quest->GetTileX();
    m_HomeY = quest->GetTileY();
    MarkQuestHuts(quest, player);
    return 1;
}

void CQuestConditionTracker_ClearGoodieHut::UpdateQuestUnit(CQuestData* quest)
{
    // An id of -1 means no clearing unit is recorded, and the quest's current unit is then left
    // alone.
    if (quest != nullptr && m_ClearingUnitID != -1) {
        quest->SetQuestUnit(m_ClearingUnitID);
    }
}

CBasicGameObject* CQuestConditionTracker_ClearGoodieHut::GetTargetObject() const
{
    CWorld* world = GetWorld();
    int32_t x = -1;
    int32_t y = -1;
    GetTargetTile(x, y);
    return world != nullptr ? world->FindGoodieHutAtTile(x, y, false) : nullptr;
}

// Accepts a hut cleared by this player if the hut belongs to the quest and has the target name,
// then applies the condition's optional limits in turn: escort, last open condition, and a
// required unit in the group. The unit id and hut id are stored for OnConditionMet, which gets no
// event record.
bool CQuestConditionTracker_ClearGoodieHut::TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType,
                                                      const CEventData* record)
{
    const auto* cleared = dynamic_cast<const CEventData_GoodieHutCleared*>(record);
    const CQuestConditionDef* condition = PeekCondition();
    CWorld* world = GetWorld();
    if (eventType != 0 || cleared == nullptr || quest == nullptr || condition == nullptr || player == nullptr ||
        world == nullptr || cleared->GetPlayer() != player->GetPlayerIndex()) {
        return false;
    }
    SmartPtr<CGoodieHut> hut;
    hut.Attach(world->GetGoodieHutByID(cleared->GetHutID(), false));
    if (!hut || !quest->HasQuestObject(hut->GetObjectID()) ||
        !platform::EqualsNoCase(hut->GetName(), condition->GetTarget())) {
        return false;
    }
    m_ClearingUnitID = cleared->GetUnitID();
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(m_ClearingUnitID));
    // A unit with army members counts as leading a group. A unit that can't be found counts as not
    // leading one, so it fails the escorted flag but passes the unescorted one.
    const bool leadsGroup = unit && unit->GetArmyMemberCount() != 0;
    if ((condition->HasFlag(CQuestConditionDef::FLAG_UNIT_MUST_BE_ESCORTED) && !leadsGroup) ||
        (condition->HasFlag(CQuestConditionDef::FLAG_UNIT_UNESCORTED) && leadsGroup)) {
        return false;
    }
    // This condition is itself still unmet while it is being tested, so a count of 1 means that it
    // is the last one open. In a quest with three success conditions, clearing the hut counts only
    // after the other two are met.
    if (condition->HasFlag(CQuestConditionDef::FLAG_ALL_CONDITIONS_MET) && quest->GetNumUnmetSuccessConditions() != 1) {
        return false;
    }
    // The second target is optional; when it is set, the named quest unit must be in the clearing
    // unit's group.
    if (!condition->GetSecondTarget().empty() &&
        !IsQuestUnitInGroup(quest, unit.Get(), condition->GetSecondTarget().c_str())) {
        return false;
    }
    // The hut id is stored only after every check has passed, so OnConditionMet removes the hut
    // that met the condition.
    m_HutID = hut->GetObjectID();
    return true;
}

// Hands over the quest unit if the condition asks for it, grants the rewards, and only then
// detaches the hut from the quest. The hut and unit are looked up again by their stored ids, and
// either may be missing by now.
void CQuestConditionTracker_ClearGoodieHut::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    const CQuestConditionDef* condition = PeekCondition();
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(m_ClearingUnitID));
    if (condition != nullptr && !condition->GetSecondTarget().empty() && unit &&
        condition->HasFlag(CQuestConditionDef::FLAG_DESTROY_UNIT)) {
        int32_t remaining = -1;
        DeliverQuestUnit(quest, unit.Get(), condition->GetSecondTarget().c_str(), remaining, nullptr);
        // Delivery can change which unit is left to receive the rewards, so the unit is looked up
        // again from the id in remaining. That id starts at -1, which stands for no unit.
        unit.Attach(FindWorldUnit(remaining));
    }
    ShowCompletionText(player, quest);
    MarkVictory(quest);
    GrantConditionRewards(quest, m_HomeX, m_HomeY, player, unit.Get(), nullptr);
    CWorld* world = GetWorld();
    SmartPtr<CGoodieHut> hut;
    if (world != nullptr) {
        hut.Attach(world->GetGoodieHutByID(m_HutID, false));
    }
    if (hut) {
        if (player != nullptr && player->GetQuestManager() != nullptr) {
            // The hut is queued for removal with the player's quest manager instead of being
            // destroyed here. Its quest mark is cleared whether or not there is a manager.
            player->GetQuestManager()->QueueObjectRemoval(hut.Get());
        }
        hut->SetQuestAttached(false);
    }
    if (quest != nullptr) {
        quest->RemoveQuestObject(m_HutID);
    }
}

void CQuestConditionTracker_ClearGoodieHut::LoadKind(CSaveArchive& archive, int32_t version)
{
    m_HomeX = archive.ReadInt32();
    m_HomeY = archive.ReadInt32();
    // Saves from before VERSION_TRACKER_PLAYER hold two more integers here. They are read and
    // dropped so that the unit id after them is read from the right position.
    if (version < VERSION_TRACKER_PLAYER) {
        archive.ReadInt32();
        archive.ReadInt32();
    }
    m_ClearingUnitID = archive.ReadInt32();
    if (version >= VERSION_TRACKER_UNIT) {
        m_HutID = archive.ReadInt32();
    }
}

// The order must match LoadKind, since the values are stored without names: home x, home y, unit
// id, hut id.
void CQuestConditionTracker_ClearGoodieHut::SaveKind(CSaveArchive& archive) const
{
    archive.WriteInt32(m_HomeX);
    archive.WriteInt32(m_HomeY);
    archive.WriteInt32(m_ClearingUnitID);
    archive.WriteInt32(m_HutID);
}

// ---- 4: the capital ---------------------------------------------------------

CQuestConditionTracker_UnitEntersCapital::CQuestConditionTracker_UnitEntersCapital()
    : CQuestConditionTracker(CQuestConditionDef::TYPE_UNIT_ENTERS_CAPITAL)
{
}

int CQuestConditionTracker_UnitEntersCapital::Initialize(CPlayer* player, CQuestData* /*quest*/)
{
    // The player is remembered by index because the target lookups take no player argument. With
    // -1 stored, the index is still passed to GetPlayer, and a null result leaves the target tile
    // at -1, -1.
    m_PlayerIndex = player != nullptr ? player->GetPlayerIndex() : -1;
    return 1;
}

// Works out the tile from the player's present capital on each call instead of storing it, so the
// target follows the capital if it changes. Both coordinates stay -1 when there is no world,
// player or capital.
void CQuestConditionTracker_UnitEntersCapital::GetTargetTile(int32_t& x, int32_t& y) const
{
    x = -1;
    y = -1;
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(m_PlayerIndex) : nullptr;
    SmartPtr<CCity> capital;
    if (player != nullptr) {
        capital.Attach(player->GetCapitalCity());
    }
    if (capital) {
        x = capital->GetHubTileX();
        y = capital->GetHubTileY();
    }
}

bool CQuestConditionTracker_UnitEntersCapital::TestEvent(CPlayer* player, CQuestData* /*quest*/,
                                                         int32_t /*eventType*/, const CEventData* record)
{
    const auto* entered = dynamic_cast<const CEventData_UnitEnterCity*>(record);
    if (entered == nullptr || player == nullptr) {
        return false;
    }
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(entered->GetUnitID()));
    SmartPtr<CCity> first;
    first.Attach(player->GetCityByIndex(0));
    // The city entered must be the player's city at index 0, the same one that OnConditionMet
    // passes on with the rewards. The unit is used below only once IsPlayersUnit has accepted it.
    if (!IsPlayersUnit(unit.Get(), player) || !first || first->GetCityID() != entered->GetCityID()) {
        return false;
    }
    m_UnitID = unit->GetObjectID();
    return true;
}

void CQuestConditionTracker_UnitEntersCapital::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    ShowCompletionText(player, quest);
    MarkVictory(quest);
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(m_UnitID));
    SmartPtr<CCity> city;
    if (player != nullptr) {
        city.Attach(player->GetCityByIndex(0));
    }
    GrantConditionRewards(quest, -1, -1, player, unit.Get(), city.Get());
}

void CQuestConditionTracker_UnitEntersCapital::LoadKind(CSaveArchive& archive, int32_t version)
{
    // The two fields joined the save format at separate versions, so each has its own check. A
    // field absent from an older save keeps the value it had before loading.
    if (version >= VERSION_TRACKER_UNIT) {
        m_UnitID = archive.ReadInt32();
    }
    if (version >= VERSION_TRACKER_PLAYER) {
        m_PlayerIndex = archive.ReadInt32();
    }
}

void CQuestConditionTracker_UnitEntersCapital::SaveKind(CSaveArchive& archive) const
{
    archive.WriteInt32(m_UnitID);
    archive.WriteInt32(m_PlayerIndex);
}

// ---- 5: quest locations -----------------------------------------------------

CQuestConditionTracker_UnitEntersCQuestLocation::CQuestConditionTracker_UnitEntersCQuestLocation()
    : CQuestConditionTracker(CQuestConditionDef::TYPE_UNIT_ENTERS_QUEST_LOCATION)
{
}

// The quest's tile must be stored before GetTargetObject is called, because that lookup uses
// m_LocationX and m_LocationY. If a quest location stands there, it gets its target look and its
// tile becomes the tracker's target. The result is 1 even when none is found.
int CQuestConditionTracker_UnitEntersCQuestLocation::Initialize(CPlayer* /*player*/, CQuestData* quest)
{
    if (quest != nullptr) {
        m_LocationX = quest->GetTileX();
        m_LocationY = quest->GetTileY();
    }
    SmartPtr<CBasicGameObject> location;
    location.Attach(GetTargetObject());
    if (auto* questLocation = dynamic_cast<CQuestLocation*>(location.Get())) {
        questLocation->SetQuestTargetLook();
        SetTargetTile(questLocation->GetTileX(), questLocation->GetTileY());
    }
    return 1;
}

void CQuestConditionTracker_UnitEntersCQuestLocation::UpdateQuestUnit(CQuestData* quest)
{
    if (quest != nullptr && m_UnitID != -1) {
        quest->SetQuestUnit(m_UnitID);
    }
}

CBasicGameObject* CQuestConditionTracker_UnitEntersCQuestLocation::GetTargetObject() const
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->FindQuestLocationAtTile(m_LocationX, m_LocationY) : nullptr;
}

bool CQuestConditionTracker_UnitEntersCQuestLocation::TestEvent(CPlayer* player, CQuestData* /*quest*/,
                                                                int32_t /*eventType*/, const CEventData* record)
{
    const auto* visit = dynamic_cast<const CEventData_QuestLocationVisited*>(record);
    if (visit == nullptr || player == nullptr) {
        return false;
    }
    // The record: tile x, tile y, player, unit id.
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(visit->GetValueAt(3)));
    // Besides belonging to the player, the unit must have visited this very tile, so a visit to
    // another quest's location does not count.
    if (!IsPlayersUnit(unit.Get(), player) || visit->GetValueAt(0) != m_LocationX ||
        visit->GetValueAt(1) != m_LocationY) {
        return false;
    }
    m_UnitID = unit->GetObjectID();
    return true;
}

void CQuestConditionTracker_UnitEntersCQuestLocation::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    SmartPtr<CBasicGameObject> location;
    location.Attach(GetTargetObject());
    // The location gets its visited look and is queued for removal before the rewards are granted.
    // If nothing is found at the tile, this part is skipped and the condition still completes.
    if (auto* questLocation = dynamic_cast<CQuestLocation*>(location.Get())) {
        questLocation->SetVisitedLook();
        if (player != nullptr && player->GetQuestManager() != nullptr) {
            player->GetQuestManager()->QueueObjectRemoval(questLocation);
        }
    }
    ShowCompletionText(player, quest);
    MarkVictory(quest);
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(m_UnitID));
    GrantConditionRewards(quest, -1, -1, player, unit.Get(), nullptr);
}

void CQuestConditionTracker_UnitEntersCQuestLocation::LoadKind(CSaveArchive& archive, int32_t version)
{
    m_LocationX = archive.ReadInt32();
    m_LocationY = archive.ReadInt32();
    // The tile is present in saves of every version, but the unit id only from
    // VERSION_TRACKER_UNIT on.
    if (version >= VERSION_TRACKER_UNIT) {
        m_UnitID = archive.ReadInt32();
    }
}

void CQuestConditionTracker_UnitEntersCQuestLocation::SaveKind(CSaveArchive& archive) const
{
    archive.WriteInt32(m_LocationX);
    archive.WriteInt32(m_LocationY);
    archive.WriteInt32(m_UnitID);
}

// ---- 7: the city the quest came from ----------------------------------------

CQuestConditionTracker_UnitEntersOriginCity::CQuestConditionTracker_UnitEntersOriginCity()
    : CQuestConditionTracker(CQuestConditionDef::TYPE_UNIT_ENTERS_ORIGIN_CITY)
{
}

// The origin city is the one found at the quest's tile. Its id is stored instead of a pointer, so
// later steps look the city up again and cope with it being gone. Without a city there, the id and
// target tile are not set.
int CQuestConditionTracker_UnitEntersOriginCity::Initialize(CPlayer* /*player*/, CQuestData* quest)
{
    CWorld* world = GetWorld();
    SmartPtr<CCity> city;
    if (world != nullptr && quest != nullptr) {
        city.Attach(world->GetCityAtTile(quest->GetTileX(), quest->GetTileY()));
    }
    if (city) {
        m_CityID = city->GetCityID();
        SetTargetTile(city->GetHubTileX(), city->GetHubTileY());
    }
    return 1;
}

void CQuestConditionTracker_UnitEntersOriginCity::UpdateQuestUnit(CQuestData* quest)
{
    if (quest != nullptr && m_UnitID != -1) {
        quest->SetQuestUnit(m_UnitID);
    }
}

bool CQuestConditionTracker_UnitEntersOriginCity::TestEvent(CPlayer* player, CQuestData* quest,
                                                            int32_t /*eventType*/, const CEventData* record)
{
    const auto* entered = dynamic_cast<const CEventData_UnitEnterCity*>(record);
    CWorld* world = GetWorld();
    const CQuestConditionDef* condition = PeekCondition();
    if (entered == nullptr || player == nullptr || world == nullptr || condition == nullptr ||
        entered->GetCityID() != m_CityID) {
        return false;
    }
    SmartPtr<CCity> city;
    city.Attach(world->GetCityByID(m_CityID));
    SmartPtr<CUnit> unit;
    unit.Attach(FindWorldUnit(entered->GetUnitID()));
    // The city must still belong to the player when the unit arrives, so losing it stops the
    // condition from being met. The group must also include the quest unit named by the
    // condition's target.
    if (!city || city->GetOwnerPlayerId() != player->GetPlayerIndex() || !IsPlayersUnit(unit.Get(), player) ||
        !IsQuestUnitInGroup(quest, unit.Get(), condition->GetTarget().c_str())) {
        return false;
    }
    m_UnitID = unit->GetObjectID();
    return true;
}

// Delivers the quest unit when the condition has the destroy flag, then picks a unit to receive
// the rewards. Without the flag, the unit that entered the city is used unchanged.
void CQuestConditionTracker_UnitEntersOriginCity::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    CWorld* world = GetWorld();
    const CQuestConditionDef* condition = PeekCondition();
    SmartPtr<CCity> city;
    if (world != nullptr) {
        city.Attach(world->GetCityByID(m_CityID));
    }
    if (condition != nullptr && condition->HasFlag(CQuestConditionDef::FLAG_DESTROY_UNIT)) {
        SmartPtr<CUnit> unit;
        unit.Attach(FindWorldUnit(m_UnitID));
        int32_t remaining = -1;
        DeliverQuestUnit(quest, unit.Get(), condition->GetTarget().c_str(), remaining, city.Get());
        m_UnitID = remaining;
        SmartPtr<CUnit> left;
        left.Attach(FindWorldUnit(m_UnitID));
        // If delivery leaves no living unit, the player's sovereign takes its place for the
        // rewards. For example, when remaining stays at -1 and the sovereign's id is 7, m_UnitID
        // becomes 7; with no sovereign it becomes -1.
        if ((!left || left->IsDestroyed()) && player != nullptr) {
            SmartPtr<CUnit> sovereign;
            sovereign.Attach(player->GetSovereign());
            m_UnitID = sovereign ? sovereign->GetObjectID() : -1;
        }
    }
    ShowCompletionText(player, quest);
    MarkVictory(quest);
    SmartPtr<CUnit> unit;
    // The unit is looked up again because the delivery step above may have changed m_UnitID.
    unit.Attach(FindWorldUnit(m_UnitID));
    GrantConditionRewards(quest, -1, -1, player, unit.Get(), city.Get());
}

void CQuestConditionTracker_UnitEntersOriginCity::LoadKind(CSaveArchive& archive, int32_t /*version*/)
{
    m_CityID = archive.ReadInt32();
    m_UnitID = archive.ReadInt32();
}

void CQuestConditionTracker_UnitEntersOriginCity::SaveKind(CSaveArchive& archive) const
{
    archive.WriteInt32(m_CityID);
    archive.WriteInt32(m_UnitID);
}
