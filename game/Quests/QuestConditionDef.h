#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CObjectiveDef;
class CTreasureDef;

// One condition of a quest objective (XML element "QuestConditionDef", type
// id 77): what has to happen (the type and its targets), whether it makes
// the objective succeed, fail or unlock a choice (the class), which other
// conditions must pass with it, the rewards for completing it, its flags and
// the objective line the condition popup shows. The running quest builds a
// tracker from it.
//
// Threads: filled by one loading thread, then read only.
class CQuestConditionDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "QuestConditionDef";
    static constexpr int32_t TYPE_ID = 77;
    // From this image version on the objective line is stored.
    static constexpr int32_t VERSION_OBJECTIVE = 142;

    enum EClass : int32_t
    {
        CLASS_SUCCESS = 0,
        CLASS_FAILURE = 1,
        CLASS_CHOICE_UNLOCK = 2,
    };

    enum EType : int32_t
    {
        TYPE_CLEAR_GOODIE_HUT = 0,
        TYPE_UNIT_KILLED = 1,
        TYPE_BUILD_IMPROVEMENT = 2,
        TYPE_ACQUIRE_ITEM = 3,
        TYPE_UNIT_ENTERS_CAPITAL = 4,
        TYPE_UNIT_ENTERS_QUEST_LOCATION = 5,
        TYPE_UNIT_LEVEL_UP = 6,
        TYPE_UNIT_ENTERS_ORIGIN_CITY = 7,
        TYPE_CHECK_FOR_ITEM = 8,
        TYPE_CHECK_FOR_RESOURCE = 9,
        TYPE_BATTLE_FINISHED = 10,
        TYPE_COUNT = 11,
    };

    enum EFlag : int32_t
    {
        FLAG_DESTROY_UNIT = 0,
        FLAG_UNIT_MUST_BE_ESCORTED = 1,
        FLAG_UNIT_UNESCORTED = 2,
        FLAG_QUEST_UNIT = 3,
        FLAG_REVEAL_TARGET = 4,
        FLAG_ALL_CONDITIONS_MET = 5,
        FLAG_SET_QUEST_VICTORY = 6,
    };

    CQuestConditionDef() = default;
    ~CQuestConditionDef() override;
    CQuestConditionDef(const CQuestConditionDef&) = delete;
    CQuestConditionDef& operator=(const CQuestConditionDef&) = delete;

    // The base form; the six texts; class, type, id, target count, count;
    // the dependent ids and the flags (int32 count and values); the
    // treasures; from version 142 a present flag and the objective line.
    // Load clears first; 1 when read whole, 0 for a null archive or a short
    // or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // An objective line replaces the one held, a treasure is appended: 1;
    // anything else 0.
    int AddChild(CDataDefObject* child) override;
    // A new objective line for a tag of the "Objective" type, a treasure
    // named name for one of the "Treasure" type; one reference for the
    // caller; else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The condition's tags in any letter case; 0 for any other tag. An
    // unknown "Type" logs "WARNING: " and makes a kill condition.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    // Back to the constructed values; children released.
    void Clear();

    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetFaction() const { return m_Faction; }
    const std::string& GetTarget() const { return m_Target; }
    const std::string& GetSecondTarget() const { return m_SecondTarget; }
    int32_t GetTargetCount() const { return m_TargetCount; }
    const std::string& GetCompletionText() const { return m_CompletionText; }
    const std::string& GetCannotCompleteText() const { return m_CannotCompleteText; }
    int32_t GetClass() const { return m_Class; }
    int32_t GetType() const { return m_Type; }
    int32_t GetCount() const { return m_Count; }
    int32_t GetID() const { return m_ID; }

    // -1 outside the list.
    int32_t GetDependentConditionID(int32_t index) const;
    int32_t GetNumDependentConditions() const { return int32_t(m_DependentConditions.size()); }
    // false for -1.
    bool HasDependentCondition(int32_t id) const;
    // With a reference for the caller; null outside the list.
    CTreasureDef* GetTreasure(int32_t index) const;
    int32_t GetNumTreasures() const { return int32_t(m_Treasures.size()); }
    bool HasFlag(int32_t flag) const;
    const std::vector<int32_t>& GetFlags() const { return m_Flags; }
    // Borrowed; null without an objective line.
    const CObjectiveDef* GetObjective() const { return m_Objective; }
    // Null without an objective line.
    const char* GetObjectiveText() const;
    // 0 without an objective line.
    int32_t GetObjectiveIsOptional() const;

private:
    void ReleaseChildren();

    std::string m_Description;
    std::string m_Faction;
    std::string m_Target;
    std::string m_SecondTarget;
    int32_t m_TargetCount = 0;
    std::string m_CompletionText;
    std::string m_CannotCompleteText;
    int32_t m_Class = CLASS_SUCCESS;
    int32_t m_Type = TYPE_CLEAR_GOODIE_HUT;
    int32_t m_Count = 0;   // stored and saved; no rule reads it
    int32_t m_ID = -1;
    std::vector<int32_t> m_DependentConditions;
    std::vector<CTreasureDef*> m_Treasures;   // one reference each
    std::vector<int32_t> m_Flags;
    CObjectiveDef* m_Objective = nullptr;     // one reference
};
