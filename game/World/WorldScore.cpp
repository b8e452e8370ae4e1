#include "game/World/World.h"

#include "game/Player/Player.h"
#include "game/Player/TechManager.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
struct SResultMultiplier
{
    int32_t code;
    int32_t multiplier;
};

const SResultMultiplier RESULT_MULTIPLIERS[] = {
    {0, 1}, {1, 1000}, {2, 10}, {3, 800}, {4, 700}, {5, 500},
};

// The difficulty weight of an opponent: 1.0 for humans.
float GetDifficultyFactor(const CPlayer& player)
{
    return player.IsAI() ? player.GetAIIntelligenceFactor() : 1.0f;
}

// The technologies the player's manager has unlocked (0 without one).
uint64_t CountTechnologiesAcquired(const CPlayer& player)
{
    const CTechManager* manager = player.GetTechManager();
    return manager != nullptr && manager->GetUnlockedCount() > 0 ? uint64_t(manager->GetUnlockedCount()) : 0u;
}
}

int32_t CWorld::GetResultMultiplier(int32_t resultCode)
{
    for (const SResultMultiplier& entry : RESULT_MULTIPLIERS) {
        if (entry.code == resultCode) {
            return entry.multiplier;
        }
    }
    return 0;
}

void CWorld::ComputeFinalScore(CPlayer* player, int32_t resultCode)
{
    if (player == nullptr) {
        return;
    }
    player->SetVictoryType(resultCode);

    const uint64_t multiplier = uint64_t(GetResultMultiplier(resultCode));
    // A long game with many technologies overflows 32 bits in B x M: the
    // whole product is kept in 64 bits and the score clamped at the end.
    uint64_t base = 10ull * CountTechnologiesAcquired(*player) +
                    player->GetMaxPopulation() / 100u;
    if (base <= 1) {
        base = 1;
    }
    uint64_t divisor = uint64_t(float(std::pow(double(uint32_t(TurnNumber)), 0.75)));
    if (divisor == 0) {
        divisor = 1;
    }
    float strength = 0.0f;
    for (const CPlayer* other : Players) {
        if (other != nullptr && other != player && IsMajorFactionPlayer(other)) {
            strength += 10.0f * GetDifficultyFactor(*other);
        }
    }
    const double score = double(base * multiplier / divisor) * (double(strength) / 100.0 + 1.0);
    const double maxScore = double(std::numeric_limits<int32_t>::max());
    player->SetScore(score >= maxScore ? std::numeric_limits<int32_t>::max() : int32_t(score));
}
