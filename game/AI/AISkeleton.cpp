#include "game/AI/AISkeleton.h"

CAISkeleton::CAISkeleton(const char* personalityName)
    : m_PersonalityName(personalityName != nullptr ? personalityName : "")
{
    SetControllerKind(CONTROLLER_AI);
}

const char* CAISkeleton::GetDifficultyName() const
{
    return m_DifficultyName.empty() ? nullptr : m_DifficultyName.c_str();
}

void CAISkeleton::SetDifficultyLevel(const char* difficultyName)
{
    m_DifficultyName = difficultyName != nullptr ? difficultyName : "";
}

void CAISkeleton::SetAIPersonality(const char* personalityName)
{
    if (personalityName != nullptr && personalityName[0] != '\0') {
        m_PersonalityName = personalityName;
    }
}
