#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CQuestChoiceDef;
class CQuestConditionDef;
class CTreasureDef;

// One stage of a quest (XML element "QuestObjectiveDef", type id 76): its
// conditions sorted by class into success, failure and choice-unlock lists
// at the end of loading, the choices offered when it succeeds, the texts and
// pictures of the choice popup, the messages of success and failure, the
// treasures given when it is set up, and what follows it.
//
// Threads: filled by one loading thread, then read only.
class CQuestObjectiveDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "QuestObjectiveDef";
    static constexpr int32_t TYPE_ID = 76;
    // From this image version on the auto-fulfil value and the choice-unlock
    // conditions are stored.
    static constexpr int32_t VERSION_AUTO_FULFIL = 9;

    CQuestObjectiveDef() = default;
    ~CQuestObjectiveDef() override;
    CQuestObjectiveDef(const CQuestObjectiveDef&) = delete;
    CQuestObjectiveDef& operator=(const CQuestObjectiveDef&) = delete;

    // The base form; seven texts; eight ints (auto-fulfil from version 9);
    // the condition lists as read, success, failure, choice-unlock (version
    // 9 on); the choices; the treasures. Load clears first; 1 when read
    // whole, 0 for a null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A condition (to the list as read), a choice or a treasure is
    // appended: 1; anything else 0.
    int AddChild(CDataDefObject* child) override;
    // "QuestConditionDef", "QuestChoiceDef", "Treasure" (any case), named
    // name, one reference for the caller; else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The objective's tags in any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    // Sorts the conditions as read into the three class lists (one of
    // another class is dropped) and empties the list as read. 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    void Clear();

    const std::string& GetDescription() const { return m_Description; }
    int32_t GetPopupObjectiveMsg() const { return m_PopupObjectiveMsg; }
    int32_t GetObjectiveID() const { return m_ObjectiveID; }
    int32_t HasNext() const { return m_HasNext; }
    int32_t GetNextObjectiveID() const { return m_NextObjectiveID; }
    int32_t AreAllSuccessConditionsRequired() const { return m_AllSuccessRequired; }
    int32_t AreAllFailureConditionsRequired() const { return m_AllFailureRequired; }
    const std::string& GetChoiceText() const { return m_ChoiceText; }
    const std::string& GetChoiceMedallion() const { return m_ChoiceMedallion; }
    const std::string& GetChoiceMedallionFrame() const { return m_ChoiceMedallionFrame; }
    const std::string& GetChoiceBackground() const { return m_ChoiceBackground; }
    int32_t IsQuestEnd() const { return m_QuestEnd; }
    const std::string& GetSuccessMessage() const { return m_SuccessMessage; }
    const std::string& GetFailureMessage() const { return m_FailureMessage; }
    int32_t IsAutoFulfill() const { return m_AutoFulfill; }

    // Each with a reference for the caller; null outside the list.
    CQuestConditionDef* GetSuccessCondition(int32_t index) const;
    CQuestConditionDef* GetFailureCondition(int32_t index) const;
    CQuestConditionDef* GetChoiceUnlockCondition(int32_t index) const;
    CQuestChoiceDef* GetChoice(int32_t index) const;
    CTreasureDef* GetTreasure(int32_t index) const;
    int32_t GetNumSuccessConditions() const { return int32_t(m_SuccessConditions.size()); }
    int32_t GetNumFailureConditions() const { return int32_t(m_FailureConditions.size()); }
    int32_t GetNumChoiceUnlockConditions() const { return int32_t(m_ChoiceUnlockConditions.size()); }
    int32_t GetNumConditionsRead() const { return int32_t(m_ConditionsRead.size()); }
    int32_t GetNumChoices() const { return int32_t(m_Choices.size()); }
    int32_t GetNumTreasures() const { return int32_t(m_Treasures.size()); }
    // The first condition of that internal name in any letter case, in the
    // success, failure, then choice-unlock list; a reference for the caller.
    CQuestConditionDef* FindCondition(const char* name) const;

private:
    void ReleaseChildren();

    std::string m_Description;
    int32_t m_PopupObjectiveMsg = 1;
    int32_t m_ObjectiveID = -1;
    int32_t m_HasNext = 0;
    int32_t m_NextObjectiveID = -1;
    // One reference on each entry of the five lists below.
    std::vector<CQuestConditionDef*> m_ConditionsRead;   // empty after the end of loading
    std::vector<CQuestConditionDef*> m_SuccessConditions;
    std::vector<CQuestConditionDef*> m_FailureConditions;
    std::vector<CQuestConditionDef*> m_ChoiceUnlockConditions;
    int32_t m_AllSuccessRequired = 1;
    int32_t m_AllFailureRequired = 0;
    std::vector<CQuestChoiceDef*> m_Choices;
    std::string m_ChoiceText;
    std::string m_ChoiceMedallion;
    std::string m_ChoiceMedallionFrame;
    std::string m_ChoiceBackground;
    int32_t m_QuestEnd = 0;
    std::string m_SuccessMessage;
    std::string m_FailureMessage;
    std::vector<CTreasureDef*> m_Treasures;   // one reference each
    int32_t m_AutoFulfill = 0;
};
