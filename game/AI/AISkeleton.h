#pragma once

#include "game/Player/Player.h"

#include <cstdint>
#include <string>
#include <vector>

class CAIDifficultyLevel;
class CAIPersonality;

// The base of every computer player: a player that the computer runs, with
// the personality and the difficulty level that tune it, each held as a
// counted reference to its definition. Its own turn (targets, orders,
// spells) comes with the computer players' behaviours; until then it plays
// the player's default turn. Never created on its own.
//
// Threads: as CPlayer; the personality and the difficulty are set on the
// game thread before the computer players' threads run.
class CAISkeleton : public CPlayer
{
public:
    // Releases the personality and the difficulty level.
    ~CAISkeleton() override;
    CAISkeleton(const CAISkeleton&) = delete;
    CAISkeleton& operator=(const CAISkeleton&) = delete;

    bool IsAI() const override { return true; }
    int32_t IsHuman() const override { return 0; }
    // With a reference for the caller; null without a level.
    CAIDifficultyLevel* GetDifficultyLevel() const override;
    // The level's internal name (the key saved games and settings use);
    // null without a level.
    const char* GetDifficultyName() const override;
    // The loaded level of that name (any letter case). Null, empty or a name
    // no level has removes the level.
    void SetDifficultyLevel(const char* difficultyName);
    // The internal name of the personality, or the name asked for while
    // none of that name (nor "AI_General") is loaded; the AI hints are
    // keyed on it.
    const char* GetPersonalityName() const { return m_PersonalityName.c_str(); }
    // Borrowed; null while no personality is loaded.
    CAIPersonality* GetPersonality() const { return m_Personality; }
    // The loaded personality of that name; one that is not loaded falls
    // back to "AI_General" (logged), then to none. Null or empty keeps the
    // present one.
    void SetAIPersonality(const char* personalityName) override;
    // Quests (AIQuestDecisions.cpp): an offer is accepted at once when the
    // def allows no rejection, else with the def's "AIAcceptChance" percent
    // (a draw of 0-99 from platform::CrtRand below it); the answer goes through
    // CWorld::RespondToQuestOffer. A choice is drawn among the available
    // ones weighted by their "AIChoiceChance" (none weighing: the first
    // available); -1 when none is available.
    void DecideQuestOffer(CQuestDef* def, int32_t instance) override;
    int32_t ChooseQuestChoice(const std::vector<CQuestChoiceDef*>& choices, int32_t instance,
                              const std::vector<int32_t>& available) override;

protected:
    explicit CAISkeleton(const char* personalityName);

private:
    std::string m_PersonalityName;
    CAIPersonality* m_Personality = nullptr;         // one reference
    CAIDifficultyLevel* m_DifficultyLevel = nullptr;   // one reference
};
