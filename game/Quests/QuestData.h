#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCity;
class CEventData;
class CPlayer;
class CQuestChoiceDef;
class CQuestConditionDef;
class CQuestConditionTracker;
class CQuestDef;
class CQuestObjectiveDef;
class CSaveArchive;
class CTreasureDef;
class CUnit;
class COrvaneGameModifierInstance;

// One quest as one player lives it: offered, started when accepted, then
// driven from objective to objective by game events until it is completed
// or failed. It holds its def, its tile, the unit and city it is tied to,
// the units and map objects its rewards created, the current objective and
// one condition tracker per condition of that objective. The player's quest
// manager (QuestManager.h) creates, lists, saves and drives the instances.
//
// States: 0 offered, 1 active, 2 completed, 3 failed (final).
//
// Threads: the game thread.
class CQuestData : public CCoreRefCount
{
public:
    static constexpr int32_t STATE_OFFERED = 0;
    static constexpr int32_t STATE_ACTIVE = 1;
    static constexpr int32_t STATE_COMPLETED = 2;
    static constexpr int32_t STATE_FAILED = 3;
    static constexpr int32_t NO_EVENT = -1;
    // Offered by a visit to a quest location.
    static constexpr int32_t TRIGGER_QUEST_LOCATION = 7;
    // Messages longer than this always take the long form.
    static constexpr size_t SHORT_MESSAGE_LIMIT = 80;
    // From this saved version on the blocked count is stored; the children
    // of a saved tracker from version 7 on.
    static constexpr int32_t VERSION_SUCCESS_BLOCKED = 222;
    static constexpr int32_t VERSION_TRACKER_CHILDREN = 7;
    // More ids or trackers than this in a saved block marks it as hostile.
    static constexpr uint32_t MAX_SAVED_IDS = 4096;
    static constexpr uint32_t MAX_SAVED_TRACKERS = 256;

    CQuestData();
    ~CQuestData() override;
    CQuestData(const CQuestData&) = delete;
    CQuestData& operator=(const CQuestData&) = delete;

    // The def (with a reference) and the instance number; the tile from the
    // def's origin (capital city, faction leader), else as set. 0.
    int32_t Init(CQuestDef* def, CPlayer* player, int32_t instance);
    void SetQuestUnit(int32_t unitId);
    void SetQuestCity(int32_t cityId);
    void SetTile(int32_t x, int32_t y)
    {
        m_TileX = x;
        m_TileY = y;
    }
    void SetTriggerType(int32_t type) { m_TriggerType = type; }

    // Active; a computer player's quest completes at once. 1 when the first
    // objective was set up (or there is none).
    int32_t Start(CPlayer* player);
    // eventType NO_EVENT: evaluate without an event.
    void Evaluate(CPlayer* player, int32_t eventType, const CEventData* record);
    void MakeChoice(CPlayer* player, int32_t choiceIndex);
    void EndQuest(CPlayer* player);
    void Save(CSaveArchive& archive) const;
    // 1 when read whole; 0 after an "ERROR: " line for a short block, a
    // hostile count or a tracker that cannot be read.
    int Load(CSaveArchive& archive);

    // "<name>_<player index>_<instance>".
    std::string FormatQuestKey(const char* name, const CPlayer* player) const;
    // The local player only: the quest popup (long form, also forced for
    // texts over 80 characters) or the quest notice.
    void ShowQuestMessage(CPlayer* player, const char* text, int32_t valueA, int32_t valueB, bool longForm) const;
    // A game modifier given on the quest's behalf: a unit target is escorted,
    // a map target becomes a quest object.
    void RegisterSpawnedObject(COrvaneGameModifierInstance& instance);

    // Treasures with a fresh record each (tile -1, -1 for none).
    void GrantTreasures(const std::vector<CTreasureDef*>& treasures, int32_t x, int32_t y, CPlayer* player,
                        CUnit* unit, CCity* city);

    int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }
    // With a reference for the caller.
    CQuestDef* GetQuestDef() const;
    CQuestDef* PeekQuestDef() const { return m_QuestDef; }
    bool IsQuestDef(const char* name) const;
    const char* GetQuestDisplayName() const;
    const char* GetQuestDescription() const;
    const char* GetQuestImage() const;
    int32_t IsRepeatable() const;
    // Null without that objective.
    const char* GetCurrentObjectiveDescription() const;
    int32_t GetNumUnmetSuccessConditions() const;
    void CollectSuccessTrackers(std::vector<CQuestConditionTracker*>& out) const;
    // How dangerous the current objective's choices are: the mean of the
    // choices' average encounter ratings that are not 0; 0 without a def,
    // the objective, choices or encounters.
    float GetCurrentObjectiveThreat() const;
    int32_t GetCurrentObjective() const { return m_CurrentObjective; }
    int32_t GetInstance() const { return m_Instance; }
    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }
    int32_t GetTriggerType() const { return m_TriggerType; }
    int32_t IsWaitingForChoice() const { return m_WaitingForChoice; }
    void SetVictory() { m_Victory = 1; }
    int32_t IsVictory() const { return m_Victory; }
    // Borrowed.
    CUnit* PeekQuestUnit() const { return m_QuestUnit; }
    CCity* PeekQuestCity() const { return m_QuestCity; }
    const std::vector<int32_t>& GetEscortedUnits() const { return m_EscortedUnits; }
    const std::vector<int32_t>& GetQuestObjects() const { return m_QuestObjects; }
    bool HasEscortedUnit(int32_t id) const;
    void RemoveEscortedUnit(int32_t id);
    void AddEscortedUnit(int32_t id) { m_EscortedUnits.push_back(id); }
    bool HasQuestObject(int32_t id) const;
    void RemoveQuestObject(int32_t id);
    void AddQuestObject(int32_t id) { m_QuestObjects.push_back(id); }
    // The trackers of the current objective, by condition class.
    const std::vector<std::unique_ptr<CQuestConditionTracker>>& GetSuccessTrackers() const { return m_Success; }
    const std::vector<std::unique_ptr<CQuestConditionTracker>>& GetFailureTrackers() const { return m_Failure; }
    const std::vector<std::unique_ptr<CQuestConditionTracker>>& GetChoiceTrackers() const { return m_ChoiceUnlock; }

private:
    using TrackerList = std::vector<std::unique_ptr<CQuestConditionTracker>>;

    // QuestData.cpp: objectives and evaluation.
    std::unique_ptr<CQuestConditionTracker> CreateConditionTracker(int32_t type) const;
    int32_t AddConditionTracker(CPlayer* player, CQuestConditionDef* condition);
    // Sets the objective up, then each objective the set-up passes on to
    // at once, in a loop; an objective reached twice in one chain is a
    // cycle: logged, and the quest fails.
    int32_t SetupObjective(CPlayer* player, int32_t index);
    int32_t SetupOneObjective(CPlayer* player, int32_t index);
    void FinishObjective(CPlayer* player, CQuestObjectiveDef* objective, int32_t discard);
    void ClearTrackers();
    // The objective the current one passes on to when it succeeds.
    int32_t NextObjectiveOf(const CQuestObjectiveDef& objective) const;
    void ShowFailureMessage(CPlayer* player, const CQuestObjectiveDef& objective) const;
    // QuestDataChoices.cpp.
    int32_t PresentChoices(CQuestObjectiveDef* objective, CPlayer* player);
    void SpawnChoiceEncounter(CQuestChoiceDef* choice, CPlayer* player, CUnit* unit);
    // QuestDataSave.cpp.
    void SaveTrackers(CSaveArchive& archive, const TrackerList& list) const;
    int LoadTrackers(CSaveArchive& archive, TrackerList& list, int32_t depth);

    int32_t m_State = STATE_OFFERED;
    CQuestDef* m_QuestDef = nullptr;   // one reference
    CUnit* m_QuestUnit = nullptr;      // one reference
    CCity* m_QuestCity = nullptr;      // one reference; not saved
    std::vector<int32_t> m_EscortedUnits;
    std::vector<int32_t> m_QuestObjects;
    int32_t m_TileX = 0;
    int32_t m_TileY = 0;
    int32_t m_WaitingForChoice = 0;
    int32_t m_CurrentObjective = 0;
    TrackerList m_Success;
    TrackerList m_Failure;
    TrackerList m_ChoiceUnlock;
    int32_t m_SuccessMet = 0;
    int32_t m_FailureMet = 0;
    int32_t m_SuccessBlocked = 0;
    int32_t m_Instance = -1;
    int32_t m_TriggerType = 0;
    int32_t m_Victory = 0;
    // While objectives are set up one after another (an objective that
    // passes on at once asks for the next one): the set-up running, and the
    // objective asked for next (-1 none). See SetupObjective.
    int32_t m_SettingUp = 0;
    int32_t m_NextSetup = -1;
};

// The player is the world's local player (false without a world).
bool IsQuestLocalPlayer(const CPlayer* player);
