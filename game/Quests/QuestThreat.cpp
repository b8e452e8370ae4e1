// The threat of a quest's current objective: how strong the encounters of
// its choices are, for the quest window and the computer players' choice.
#include "game/Quests/QuestChoiceDef.h"
#include "game/Quests/QuestData.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/EncounterDef.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestObjectiveDef.h"

// The plain mean of the encounters' power estimates. The empty case returns early, as the division
// needs at least one.
float CQuestChoiceDef::GetAverageEncounterRating() const
{
    if (m_Encounters.empty()) {
        return 0.0f;
    }
    float total = 0.0f;
    for (const CEncounterDef* encounter : m_Encounters) {
        total += float(encounter->EstimatePowerRating());
    }
    return total / float(m_Encounters.size());
}

// Averages the choices' own averages, so a choice with many encounters weighs no more than one
// with few. A missing def or objective gives 0.
float CQuestData::GetCurrentObjectiveThreat() const
{
    if (m_QuestDef == nullptr) {
        return 0.0f;
    }
    SmartPtr<CQuestObjectiveDef> objective;
    objective.Attach(m_QuestDef->GetObjective(m_CurrentObjective));
    if (!objective) {
        return 0.0f;
    }
    float total = 0.0f;
    int32_t rated = 0;
    for (int32_t i = 0; i < objective->GetNumChoices(); ++i) {
        SmartPtr<CQuestChoiceDef> choice;
        choice.Attach(objective->GetChoice(i));
        const float rating = choice ? choice->GetAverageEncounterRating() : 0.0f;
        // Choices rated 0, such as those without encounters, are left out of the divisor too:
        // ratings 4, 0 and 8 give 6, not 4.
        if (rating != 0.0f) {
            total += rating;
            ++rated;
        }
    }
    return rated != 0 ? total / float(rated) : 0.0f;
}
