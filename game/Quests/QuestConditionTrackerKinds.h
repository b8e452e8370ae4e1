#pragma once

#include "game/Quests/QuestConditionTracker.h"

#include <cstdint>
#include <string>

// The eleven tracker kinds, one per condition type (the number in each
// name's comment). "The player" is the quest's player; a unit or city of
// the player is one whose owner index is the player's. Target, second
// target and target count are the condition's fields of those names.
// Each kind's extra fields follow the shared ones in its saved block, in the
// order they are declared here.

// 0: a goodie hut among the quest's objects, named like the target, is
// cleared by the player (with the escort or group rules of the flags).
class CQuestConditionTracker_ClearGoodieHut : public CQuestConditionTracker
{
public:
    CQuestConditionTracker_ClearGoodieHut();
    void AttachConditionDef(CQuestConditionDef* condition, CQuestData* quest) override;
    int Initialize(CPlayer* player, CQuestData* quest) override;
    bool HandlesEvent(int32_t eventType) const override { return eventType == 0; }
    void UpdateQuestUnit(CQuestData* quest) override;
    CBasicGameObject* GetTargetObject() const override;
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;

protected:
    void LoadKind(CSaveArchive& archive, int32_t version) override;
    void SaveKind(CSaveArchive& archive) const override;

private:
    // The quest's huts named like the target get the quest marker.
    void MarkQuestHuts(CQuestData* quest, CPlayer* player);

    int32_t m_HomeX = -1;
    int32_t m_HomeY = -1;
    int32_t m_ClearingUnitID = -1;
    int32_t m_HutID = -1;
};

// 1: units of the target type (and name, with a second target) killed by
// the player, or lost by it when the faction is "Player"; target count.
class CQuestConditionTracker_UnitKilled : public CQuestConditionTracker
{
public:
    CQuestConditionTracker_UnitKilled();
    int Initialize(CPlayer* player, CQuestData* quest) override;
    bool HandlesEvent(int32_t eventType) const override { return eventType == 5; }
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;
    int32_t GetKillCount() const { return m_KillCount; }

protected:
    void LoadKind(CSaveArchive& archive, int32_t version) override;
    void SaveKind(CSaveArchive& archive) const override;

private:
    int32_t m_KillCount = 0;
    int32_t m_CountOwnLosses = 0;
    int32_t m_KillerUnitID = -1;
};

// 2: improvements of the target type built by the player; target count.
class CQuestConditionTracker_BuildImprovement : public CQuestConditionTracker
{
public:
    CQuestConditionTracker_BuildImprovement();
    int Initialize(CPlayer* player, CQuestData* quest) override;
    bool HandlesEvent(int32_t eventType) const override { return eventType == 7; }
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;

protected:
    void LoadKind(CSaveArchive& archive, int32_t /*version*/) override;
    void SaveKind(CSaveArchive& archive) const override;

private:
    int32_t m_BuildCount = 0;
};

// 3: a unit of the player receives an item and then carries the target
// count of items of the target type; they are handed over when met.
class CQuestConditionTracker_AcquireItem : public CQuestConditionTracker
{
public:
    CQuestConditionTracker_AcquireItem();
    int Initialize(CPlayer* player, CQuestData* quest) override;
    bool HandlesEvent(int32_t eventType) const override { return eventType == 3; }
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;

protected:
    CQuestConditionTracker_AcquireItem(int32_t kind);
    void LoadKind(CSaveArchive& archive, int32_t version) override;
    void SaveKind(CSaveArchive& archive) const override;
    // The unit carries the target count of the target's items.
    bool CarriesItems(CPlayer* player, int32_t unitId);
    // Hands the items over; the unit, with a reference, or null.
    CUnit* TakeItems(CPlayer* player, CQuestData* quest);

    int32_t m_UnitID = -1;
};

// 4: a unit of the player enters the player's first city.
class CQuestConditionTracker_UnitEntersCapital : public CQuestConditionTracker
{
public:
    CQuestConditionTracker_UnitEntersCapital();
    int Initialize(CPlayer* player, CQuestData* quest) override;
    bool HandlesEvent(int32_t eventType) const override { return eventType == 4; }
    void GetTargetTile(int32_t& x, int32_t& y) const override;
    // The hub of the kept player's capital, with a reference; null without one.
    CBasicGameObject* GetTargetObject() const override;
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;

protected:
    void LoadKind(CSaveArchive& archive, int32_t version) override;
    void SaveKind(CSaveArchive& archive) const override;

private:
    int32_t m_UnitID = -1;
    int32_t m_PlayerIndex = -1;
};

// 5: a unit of the player visits the quest location on the quest's tile.
class CQuestConditionTracker_UnitEntersCQuestLocation : public CQuestConditionTracker
{
public:
    CQuestConditionTracker_UnitEntersCQuestLocation();
    int Initialize(CPlayer* player, CQuestData* quest) override;
    bool HandlesEvent(int32_t eventType) const override { return eventType == 8; }
    void UpdateQuestUnit(CQuestData* quest) override;
    CBasicGameObject* GetTargetObject() const override;
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;

protected:
    void LoadKind(CSaveArchive& archive, int32_t version) override;
    void SaveKind(CSaveArchive& archive) const override;

private:
    int32_t m_LocationX = -1;
    int32_t m_LocationY = -1;
    int32_t m_UnitID = -1;
};

// 6: a unit of the player of the target type ("Sovereign": the sovereign)
// reaches the target count as its level.
class CQuestConditionTracker_UnitLevelUp : public CQuestConditionTracker
{
public:
    CQuestConditionTracker_UnitLevelUp();
    int Initialize(CPlayer* player, CQuestData* quest) override;
    bool HandlesEvent(int32_t eventType) const override { return eventType == 6; }
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;

protected:
    void LoadKind(CSaveArchive& archive, int32_t version) override;
    void SaveKind(CSaveArchive& archive) const override;

private:
    int32_t m_UnitID = -1;
};

// 7: a unit of the player brings an escorted unit of the target type into
// the city on the quest's tile (with "DestroyUnit" it is delivered there).
class CQuestConditionTracker_UnitEntersOriginCity : public CQuestConditionTracker
{
public:
    CQuestConditionTracker_UnitEntersOriginCity();
    int Initialize(CPlayer* player, CQuestData* quest) override;
    bool HandlesEvent(int32_t eventType) const override { return eventType == 4; }
    void UpdateQuestUnit(CQuestData* quest) override;
    // The hub of the tracker's city, with a reference; null without one.
    CBasicGameObject* GetTargetObject() const override;
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;

protected:
    void LoadKind(CSaveArchive& archive, int32_t /*version*/) override;
    void SaveKind(CSaveArchive& archive) const override;

private:
    int32_t m_CityID = -1;
    int32_t m_UnitID = -1;
};

// 8: as kind 3, tested when a unit clears a hut, enters a city or visits a
// quest location.
class CQuestConditionTracker_CheckForItem : public CQuestConditionTracker_AcquireItem
{
public:
    CQuestConditionTracker_CheckForItem();
    bool HandlesEvent(int32_t eventType) const override { return eventType == 0 || eventType == 4 || eventType == 8; }
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;
};

// 9: the player holds the target count of the resource named by the target;
// tested on every event, paid when met.
class CQuestConditionTracker_CheckForResource : public CQuestConditionTracker
{
public:
    CQuestConditionTracker_CheckForResource();
    int Initialize(CPlayer* player, CQuestData* quest) override;
    bool HandlesEvent(int32_t /*eventType*/) const override { return true; }
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;
};

// 10: the battle against the group spawned under the quest's key for the
// target ends with the second target ("Victory", "Defeat", "Draw") for the
// player; blocked when the player did not fight and the group is gone.
class CQuestConditionTracker_BattleFinished : public CQuestConditionTracker
{
public:
    CQuestConditionTracker_BattleFinished();
    int Initialize(CPlayer* player, CQuestData* quest) override;
    bool HandlesEvent(int32_t eventType) const override { return eventType == 10; }
    CBasicGameObject* GetTargetObject() const override;
    bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) override;
    void OnConditionMet(CPlayer* player, CQuestData* quest) override;
    const std::string& GetBattleKey() const { return m_BattleKey; }

protected:
    void LoadKind(CSaveArchive& archive, int32_t /*version*/) override;
    void SaveKind(CSaveArchive& archive) const override;

private:
    std::string m_BattleKey;
};
