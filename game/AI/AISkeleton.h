#pragma once

#include "game/Player/Player.h"

#include <cstdint>
#include <string>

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

protected:
    explicit CAISkeleton(const char* personalityName);

private:
    std::string m_PersonalityName;
    std::string m_DifficultyName;
};
