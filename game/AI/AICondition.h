#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// One military situation that a computer player's military policy tells
// apart (XML element "AICondition", type id 158), held by the policy under
// its "MilitaryStrength" text, with what the player trains, researches and
// keeps in reserve in it.
//
// Threads: filled by one loading thread, then read only.
class CAICondition : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AICondition";
    static constexpr int32_t TYPE_ID = 158;

    // After the base: the two texts, then the seven numbers, in the order
    // of the members below. Load starts from the initial values; 1 when
    // read whole, 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Any letter case; the numbers take atof.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // Texts empty, numbers 0.
    void Reset();

    const std::string& GetMilitaryStrength() const { return m_MilitaryStrength; }
    const std::string& GetTrainingUnitFocus() const { return m_TrainingUnitFocus; }
    float GetComparativeCombatRating() const { return m_ComparativeCombatRating; }
    float GetWarfareResearchPriority() const { return m_WarfareResearchPriority; }
    float GetTrainingUnitsMultiplier() const { return m_TrainingUnitsMultiplier; }
    float GetBudgetSurplusMinimumPercent() const { return m_BudgetSurplusMinimumPercent; }
    float GetTrainPriorityFootSoldier() const { return m_TrainPriorityFootSoldier; }
    float GetTrainPriorityArcher() const { return m_TrainPriorityArcher; }
    float GetTrainPriorityKnight() const { return m_TrainPriorityKnight; }

private:
    std::string m_MilitaryStrength;
    std::string m_TrainingUnitFocus;
    float m_ComparativeCombatRating = 0.0f;
    float m_WarfareResearchPriority = 0.0f;
    float m_TrainingUnitsMultiplier = 0.0f;
    float m_BudgetSurplusMinimumPercent = 0.0f;
    float m_TrainPriorityFootSoldier = 0.0f;
    float m_TrainPriorityArcher = 0.0f;
    float m_TrainPriorityKnight = 0.0f;
};
