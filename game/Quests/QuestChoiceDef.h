#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CEncounterDef;
class CTreasureDef;

// One choice offered when a quest objective succeeds (XML element
// "QuestChoiceDef", type id 78): its text, the objective that follows, the
// rewards, the encounters one of which is fought when it is taken, and the
// choice-unlock conditions that must be met for it to be available.
//
// Threads: filled by one loading thread, then read only.
class CQuestChoiceDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "QuestChoiceDef";
    static constexpr int32_t TYPE_ID = 78;
    // From this image version on the required condition ids are stored.
    static constexpr int32_t VERSION_REQUIRED_CONDITIONS = 9;
    // From this image version on the quest failure value is stored.
    static constexpr int32_t VERSION_QUEST_FAILURE = 12;

    CQuestChoiceDef() = default;
    ~CQuestChoiceDef() override;
    CQuestChoiceDef(const CQuestChoiceDef&) = delete;
    CQuestChoiceDef& operator=(const CQuestChoiceDef&) = delete;

    // The base form; description, popup message; next objective id, auto
    // select, AI choice weight, quest failure (version 12 on); the treasures;
    // the encounters; the required condition ids (version 9 on). Load clears
    // first; 1 when read whole, 0 for a null archive or a short or hostile
    // stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A treasure or an encounter is appended: 1; anything else 0.
    int AddChild(CDataDefObject* child) override;
    // "Treasure", "Encounter" (any case), one reference for the caller.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The choice's tags in any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    void Clear();

    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetPopupMessage() const { return m_PopupMessage; }
    int32_t GetNextObjectiveID() const { return m_NextObjectiveID; }
    int32_t IsQuestFailure() const { return m_QuestFailure; }
    int32_t IsAutoSelect() const { return m_AutoSelect; }
    int32_t GetAIChoiceWeight() const { return m_AIChoiceWeight; }

    // With a reference for the caller; null outside the list.
    CTreasureDef* GetTreasure(int32_t index) const;
    int32_t GetNumTreasures() const { return int32_t(m_Treasures.size()); }
    CEncounterDef* GetEncounter(int32_t index) const;
    int32_t GetNumEncounters() const { return int32_t(m_Encounters.size()); }
    // -1 outside the list.
    int32_t GetRequiredConditionID(int32_t index) const;
    int32_t GetNumRequiredConditions() const { return int32_t(m_RequiredConditions.size()); }
    // A number already listed is not added again.
    void AddRequiredConditionID(int32_t id);

    // The mean strength of the choice's encounters (each estimated as
    // CEncounterDef::EstimatePowerRating makes it); 0 without encounters.
    float GetAverageEncounterRating() const;

private:
    void ReleaseChildren();

    std::string m_Description;
    std::string m_PopupMessage;
    int32_t m_NextObjectiveID = -1;
    int32_t m_QuestFailure = 0;
    int32_t m_AutoSelect = 0;
    int32_t m_AIChoiceWeight = 1;
    std::vector<CTreasureDef*> m_Treasures;     // one reference each
    std::vector<CEncounterDef*> m_Encounters;   // one reference each
    std::vector<int32_t> m_RequiredConditions;
};
