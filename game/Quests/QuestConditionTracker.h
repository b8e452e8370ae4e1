#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CBasicGameObject;
class CCity;
class CEventData;
class CPlayer;
class CQuestConditionDef;
class CQuestData;
class CQuestObjectiveDef;
class CSaveArchive;
class CUnit;

// Watches one condition of the current objective of one running quest: the
// quest hands it the game events it handles, it decides when its condition
// is fulfilled (met) or can no longer be (blocked), and once the objective
// ends the met ones apply their completion effects. A tracker owns the
// trackers of the conditions its condition depends on (its children): it is
// met only when its own test and every child's pass on the same event.
// One subclass per condition type (QuestConditionTrackerKinds.h).
//
// Quest event types: 0 goodie hut cleared, 1 faction population change,
// 2 city population change, 3 personal item added, 4 unit entered a city,
// 5 unit killed, 6 unit levelled up, 7 improvement built, 8 quest location
// visited, 9 technology unlocked, 10 battle finished, 11 end of turn.
//
// Threads: the game thread.
class CQuestConditionTracker
{
public:
    // Saved trackers older than this hold only the met value.
    static constexpr int32_t VERSION_TRACKER_TILE = 228;
    // Kind fields added later; older trackers leave them at their defaults.
    static constexpr int32_t VERSION_TRACKER_UNIT = 9;
    static constexpr int32_t VERSION_TRACKER_PLAYER = 12;
    // A tracker nested deeper than this in a saved block marks it as hostile.
    static constexpr int32_t MAX_SAVED_DEPTH = 16;

    explicit CQuestConditionTracker(int32_t kind);
    virtual ~CQuestConditionTracker();
    CQuestConditionTracker(const CQuestConditionTracker&) = delete;
    CQuestConditionTracker& operator=(const CQuestConditionTracker&) = delete;

    // The shared fields (met, blocked, target x and y; only met before
    // version 228), then the kind's own. 1 unless the archive ran short.
    int Load(CSaveArchive& archive);
    void Save(CSaveArchive& archive) const;

    // Keeps the condition with a reference; null changes nothing.
    virtual void AttachConditionDef(CQuestConditionDef* condition, CQuestData* quest);
    virtual int Initialize(CPlayer* player, CQuestData* quest) = 0;
    virtual bool HandlesEvent(int32_t eventType) const = 0;
    // Hands the unit that fulfilled the condition to the quest.
    virtual void UpdateQuestUnit(CQuestData* /*quest*/) {}
    // The condition's description; null without a condition.
    virtual const char* GetDescription() const;
    virtual void GetTargetTile(int32_t& x, int32_t& y) const;
    // With a reference for the caller; null when the kind points at nothing.
    virtual CBasicGameObject* GetTargetObject() const { return nullptr; }
    virtual bool TestEvent(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record) = 0;
    virtual void OnConditionMet(CPlayer* player, CQuestData* quest) = 0;
    void SetTargetTile(int32_t x, int32_t y);
    // Each treasure of the condition, in order, for the quest.
    void GrantConditionRewards(CQuestData* quest, int32_t x, int32_t y, CPlayer* player, CUnit* unit, CCity* city);

    // Nothing once met or blocked, or when the own test fails. Otherwise the
    // children are tested with the same event: all pass, the tracker is met;
    // one fails, the condition's cannot-complete text is shown.
    void Update(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record);
    // Sets met on this tracker and every child below it. (Re-arming a
    // choice passes 0: the children are re-armed with it.)
    void SetMet(int32_t value);
    // OnConditionMet of this tracker, then of every met child.
    void ApplyCompletion(CPlayer* player, CQuestData* quest);

    // The unit is of the type and escorted by the quest, or a member of its
    // group is.
    static bool IsQuestUnitInGroup(const CQuestData* quest, CUnit* unit, const char* typeName);
    // Takes an escorted unit of the type delivered with the unit out of the
    // game; outUnitId receives the unit that stays (-1 when none). 1 when
    // one was delivered.
    static bool DeliverQuestUnit(CQuestData* quest, CUnit* unit, const char* typeName, int32_t& outUnitId,
                                 CCity* city);

    bool HasConditionID(int32_t id) const;
    bool DependsOnCondition(int32_t id) const;
    // Null without a condition.
    const char* GetConditionName() const;
    const char* GetObjectiveText() const;
    int32_t GetObjectiveIsOptional() const;
    // Null is ignored.
    void AddChildTracker(std::unique_ptr<CQuestConditionTracker> tracker);
    const std::vector<std::unique_ptr<CQuestConditionTracker>>& GetChildren() const { return m_Children; }
    std::vector<std::unique_ptr<CQuestConditionTracker>>& Children() { return m_Children; }

    int32_t GetKind() const { return m_Kind; }
    int32_t IsMet() const { return m_Met; }
    int32_t IsBlocked() const { return m_Blocked; }
    void SetBlocked() { m_Blocked = 1; }
    // Borrowed; null before AttachConditionDef.
    CQuestConditionDef* PeekCondition() const { return m_Condition; }

protected:
    // The world's unit of the id, with a reference; null for -1 or none.
    static CUnit* FindWorldUnit(int32_t id);
    static bool IsPlayersUnit(const CUnit* unit, const CPlayer* player);
    // The kind's own fields after the shared ones.
    virtual void LoadKind(CSaveArchive& /*archive*/, int32_t /*version*/) {}
    virtual void SaveKind(CSaveArchive& /*archive*/) const {}
    // The completion text (short form) when the condition has one.
    void ShowCompletionText(CPlayer* player, CQuestData* quest) const;
    // Sets the quest's victory flag when the condition asks for it.
    void MarkVictory(CQuestData* quest) const;

private:
    CQuestConditionDef* m_Condition = nullptr;   // one reference
    int32_t m_Kind;
    int32_t m_Met = 0;
    int32_t m_TargetX = -1;
    int32_t m_TargetY = -1;
    std::vector<std::unique_ptr<CQuestConditionTracker>> m_Children;
    int32_t m_Blocked = 0;
};

// The tracker kind of the condition type (0 to 10); null for any other.
std::unique_ptr<CQuestConditionTracker> CreateQuestConditionTrackerOfType(int32_t type);
