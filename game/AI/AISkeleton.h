#pragma once

#include "game/Player/Player.h"

#include <cstdint>
#include <string>
#include <vector>

// The base of every computer player: a player that the computer runs, with
// the personality and the difficulty level that tune it. Its own turn
// (targets, orders, spells) comes with the computer players' behaviours;
// until then it plays the player's default turn. Never created on its own.
//
// Threads: as CPlayer; the difficulty is set on the game thread before the
// computer players' threads run.
class CAISkeleton : public CPlayer
{
public:
    bool IsAI() const override { return true; }
    int32_t IsHuman() const override { return 0; }
    // The level's internal name; null without a level.
    const char* GetDifficultyName() const override;
    // Null or empty removes the level.
    void SetDifficultyLevel(const char* difficultyName);
    const std::string& GetPersonalityName() const { return m_PersonalityName; }
    // The faction's personality; null or empty keeps the present one.
    void SetAIPersonality(const char* personalityName) override;
    // Quests (AIQuestDecisions.cpp): an offer is accepted at once when the
    // def allows no rejection, else with the def's "AIAcceptChance" percent
    // (rand() % 100 below it); the answer goes through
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
    std::string m_DifficultyName;
};
