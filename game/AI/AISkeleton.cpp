#include "game/AI/AISkeleton.h"

#include "engine/Core/DebugLog.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AIPersonality.h"

CAISkeleton::CAISkeleton(const char* personalityName)
{
    SetControllerKind(CONTROLLER_AI);
    SetAIPersonality(personalityName);
}

CAISkeleton::~CAISkeleton()
{
    if (m_Personality != nullptr) {
        m_Personality->Release();
    }
    if (m_DifficultyLevel != nullptr) {
        m_DifficultyLevel->Release();
    }
}

CAIDifficultyLevel* CAISkeleton::GetDifficultyLevel() const
{
    if (m_DifficultyLevel != nullptr) {
        m_DifficultyLevel->AddRef();
    }
    return m_DifficultyLevel;
}

const char* CAISkeleton::GetDifficultyName() const
{
    return m_DifficultyLevel != nullptr ? m_DifficultyLevel->GetInternalName() : nullptr;
}

void CAISkeleton::SetDifficultyLevel(const char* difficultyName)
{
    CAIDifficultyLevel* level = FindAIDifficultyLevelByName(difficultyName);   // the look-up's reference
    if (m_DifficultyLevel != nullptr) {
        m_DifficultyLevel->Release();
    }
    m_DifficultyLevel = level;
}

void CAISkeleton::SetAIPersonality(const char* personalityName)
{
    if (personalityName == nullptr || personalityName[0] == '\0') {
        return;
    }
    if (m_Personality != nullptr) {
        m_Personality->Release();
    }
    m_PersonalityName = personalityName;
    m_Personality = FindAIPersonality(personalityName);
    if (m_Personality == nullptr) {
        EchoDebugMessage("Could not find AI Personality by string.  Using AI_General.");
        m_Personality = FindAIPersonality("AI_General");
        if (m_Personality == nullptr) {
            EchoDebugMessage("Could not find AI Personality with string = AI_General.");
        }
    }
    if (m_Personality != nullptr) {
        m_PersonalityName = m_Personality->GetInternalName();
    }
}
