/*
 * Gives a computer player its personality and difficulty level and keeps both across saved games.
 * Each is held as one counted reference, replaced through its setter and released in the
 * destructor. The tuning getters read the level and fall back to neutral values without one. In an
 * archive the two names come before the player record, so Save and Load must test the same version
 * before handing over to CPlayer.
 */
#include "game/AI/AISkeleton.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AIPersonality.h"
#include "platform/os/CrtRandom.h"

CAISkeleton::CAISkeleton(const char* personalityName)
{
    SetControllerKind(CONTROLLER_AI);
    SetAIPersonality(personalityName);
    // The reference that comes with the look-up is kept as the member's own, so there is no AddRef
    // here.
    m_DifficultyLevel = GetAIDifficultyLevelByIndex(0);   // the look-up's reference
    if (m_DifficultyLevel == nullptr) {
        EchoDebugMessage("WARNING: AI Player couldn't find a default difficulty level.");
    }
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
    SetDifficultyLevel(level);
    // The overload takes its own reference, so the one from the look-up has to be given back here.
    if (level != nullptr) {
        level->Release();
    }
}

void CAISkeleton::SetDifficultyLevel(CAIDifficultyLevel* level)
{
    if (level == nullptr) {
        return;
    }
    // Adding the new reference before releasing the old one keeps the level alive when the same
    // level is set again.
    level->AddRef();
    if (m_DifficultyLevel != nullptr) {
        m_DifficultyLevel->Release();
    }
    m_DifficultyLevel = level;
}

float CAISkeleton::GetAIEconomicRatio() const
{
    return m_DifficultyLevel != nullptr ? m_DifficultyLevel->GetEconomicRatio() : 1.0f;
}

float CAISkeleton::GetAIIntelligenceFactor() const
{
    return m_DifficultyLevel != nullptr ? m_DifficultyLevel->GetIntelligenceFactor() : 1.0f;
}

int32_t CAISkeleton::UsesCombatMagic() const
{
    return m_DifficultyLevel != nullptr ? m_DifficultyLevel->GetUsesCombatMagic() : 1;
}

int32_t CAISkeleton::Roll(int32_t bound)
{
    // Also keeps the remainder below from dividing by 0.
    if (bound <= 0) {
        return 0;
    }
    return platform::CrtRand() % bound;
}

int CAISkeleton::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (archive->GetVersion() >= VERSION_AI_RECORD) {
        archive->WriteString(m_PersonalityName);
        const char* difficulty = GetDifficultyName();
        archive->WriteString(difficulty != nullptr ? difficulty : "");
    }
    return CPlayer::Save(archive);
}

int CAISkeleton::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (archive->GetVersion() >= VERSION_AI_RECORD) {
        // Both names are read into locals first, so a record that is cut short leaves the present
        // personality and difficulty as they were.
        std::string personalityName;
        std::string difficultyName;
        archive->ReadString(personalityName);
        archive->ReadString(difficultyName);
        if (archive->HasError()) {
            EchoDebugMessage("ERROR: CAISkeleton::Load: the computer player's record is cut short");
            return 0;
        }
        SetAIPersonality(personalityName.c_str());
        // An unknown difficulty keeps the current one without a message: the
        // list may have changed since the game was saved.
        CAIDifficultyLevel* level = FindAIDifficultyLevelByName(difficultyName.c_str());
        if (level != nullptr) {
            // Compares pointers, so the message appears only when the saved level is a different
            // object from the current one.
            if (level != m_DifficultyLevel) {
                EchoDebugMessage("CAISkeleton::Load difficulty was changed during load from %s to %s",
                                 m_DifficultyLevel != nullptr ? m_DifficultyLevel->GetDisplayName().c_str() : "",
                                 level->GetDisplayName().c_str());
            }
            SetDifficultyLevel(level);
            // SetDifficultyLevel has added the member's reference; this releases the look-up's.
            level->Release();
        }
    }
    return CPlayer::Load(archive);
}

void CAISkeleton::SetAIPersonality(const char* personalityName)
{
    if (personalityName == nullptr || personalityName[0] == '\0') {
        return;
    }
    if (m_Personality != nullptr) {
        m_Personality->Release();
    }
    // Stored before the look-up, so the requested name remains if neither it nor "AI_General" is
    // found.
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
        // Takes the name from the definition actually loaded: after a fallback this is the
        // internal name of the "AI_General" personality, not the requested one, and Save writes
        // it.
        m_PersonalityName = m_Personality->GetInternalName();
    }
}
