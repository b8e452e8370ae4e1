/*
 * Reads, writes and fills a record of two texts and seven numbers. The values arrive either from
 * an archive through Load or one at a time through SetField, and Reset brings them back to their
 * initial state. Load and Save rely on the same fixed order, with no field names in between, so a
 * field added to one must be added to the other at the same place.
 */
#include "game/AI/AICondition.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <initializer_list>

int CAICondition::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // A null archive has left the record untouched; from here on a failure leaves it emptied or
    // partly read.
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_MilitaryStrength);
    archive->ReadString(m_TrainingUnitFocus);
    for (float* number : {&m_ComparativeCombatRating, &m_WarfareResearchPriority, &m_TrainingUnitsMultiplier,
                          &m_BudgetSurplusMinimumPercent, &m_TrainPriorityFootSoldier, &m_TrainPriorityArcher,
                          &m_TrainPriorityKnight}) {
        *number = archive->ReadFloat();
    }
    // Errors are checked once, after the last read, so a result of 0 can come with some fields
    // already set.
    return archive->HasError() ? 0 : 1;
}

int CAICondition::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_MilitaryStrength);
    archive->WriteString(m_TrainingUnitFocus);
    for (float number : {m_ComparativeCombatRating, m_WarfareResearchPriority, m_TrainingUnitsMultiplier,
                         m_BudgetSurplusMinimumPercent, m_TrainPriorityFootSoldier, m_TrainPriorityArcher,
                         m_TrainPriorityKnight}) {
        archive->WriteFloat(number);
    }
    return 1;
}

int CAICondition::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    struct SNumber
    {
        const char* element;
        float CAICondition::*field;
    };
    // Pointers to members let one loop set whichever number matches. A new number needs a row here
    // and a place in Load, Save and Reset.
    static const SNumber numbers[] = {
        {"AIComparativeCombatRating", &CAICondition::m_ComparativeCombatRating},
        {"AIWarfareResearchPriority", &CAICondition::m_WarfareResearchPriority},
        {"AITrainingUnitsMultiplier", &CAICondition::m_TrainingUnitsMultiplier},
        {"AIBudgetSurplusMinimumPercent", &CAICondition::m_BudgetSurplusMinimumPercent},
        {"AITrainPriority_FootSoldier", &CAICondition::m_TrainPriorityFootSoldier},
        {"AITrainPriority_Archer", &CAICondition::m_TrainPriorityArcher},
        {"AITrainPriority_Knight", &CAICondition::m_TrainPriorityKnight},
    };
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
        return 1;
    }
    if (platform::EqualsNoCase(name, "MilitaryStrength")) {
        m_MilitaryStrength = DefText(value);
        return 1;
    }
    if (platform::EqualsNoCase(name, "AITrainingUnitFocus")) {
        m_TrainingUnitFocus = DefText(value);
        return 1;
    }
    for (const SNumber& number : numbers) {
        if (platform::EqualsNoCase(name, number.element)) {
            // A repeated element overwrites the earlier value, so the last one stands.
            this->*number.field = ParseDefFloat(value);
            return 1;
        }
    }
    return 0;
}

void CAICondition::Reset()
{
    // The internal name belongs to the base and is not cleared here.
    m_MilitaryStrength.clear();
    m_TrainingUnitFocus.clear();
    m_ComparativeCombatRating = 0.0f;
    m_WarfareResearchPriority = 0.0f;
    m_TrainingUnitsMultiplier = 0.0f;
    m_BudgetSurplusMinimumPercent = 0.0f;
    m_TrainPriorityFootSoldier = 0.0f;
    m_TrainPriorityArcher = 0.0f;
    m_TrainPriorityKnight = 0.0f;
}
