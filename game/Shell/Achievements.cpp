/*
 * Turns a game's outcome and the player's population into achievement ids and unlocks them through
 * the multiplayer client. AwardAchievement checks eligibility for each id, so for a player who may
 * not earn them the list is still worked out, but nothing is unlocked.
 */
#include "game/Shell/Achievements.h"

#include "game/Player/Player.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

namespace
{
struct SOutcomeAchievement
{
    int32_t outcome;
    int32_t achievement;
};

constexpr SOutcomeAchievement OUTCOME_ACHIEVEMENTS[] = {
    {1, 14}, {3, 15}, {4, 16}, {5, 17}, {8, 18},
};
constexpr uint32_t ACHIEVEMENT_POPULATION = 10000;
constexpr int32_t ACHIEVEMENT_FOR_POPULATION = 19;
} // namespace

std::vector<int32_t> GetGameEndAchievements(int32_t outcome, uint32_t population)
{
    std::vector<int32_t> achievements;
    for (const SOutcomeAchievement& entry : OUTCOME_ACHIEVEMENTS) {
        if (entry.outcome == outcome) {
            achievements.push_back(entry.achievement);
        }
    }
    // Independent of the outcome: code 4 with a population of 10000 gives 16 and 19, while code 2
    // with 9999 gives an empty list.
    if (population >= ACHIEVEMENT_POPULATION) {
        achievements.push_back(ACHIEVEMENT_FOR_POPULATION);
    }
    return achievements;
}

void AwardGameEndAchievements(CPlayer* player, int32_t outcome)
{
    if (player == nullptr) {
        return;
    }
    for (const int32_t achievement : GetGameEndAchievements(outcome, player->GetTotalPopulation())) {
        AwardAchievement(player, achievement);
    }
}

bool CanAwardAchievementTo(const CPlayer* player)
{
    const CWorld* world = GetWorld();
    // The null tests come first: the world is needed for the last comparison, and a null player
    // would otherwise match a world without a local player.
    return player != nullptr && world != nullptr && !GetGameContext().IsMultiplayer() &&
           world->GetLocalPlayer() == player;
}

void AwardAchievement(const CPlayer* player, int32_t achievementId)
{
    if (!CanAwardAchievementTo(player)) {
        return;
    }
    // The service records it; the client answers 0 while it keeps no
    // achievements of its own.
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->UnlockAchievement(uint32_t(achievementId));
    }
}
