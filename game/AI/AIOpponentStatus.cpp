// The opponent's economic status and tax choice, once per turn.
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AITurnProfile.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

namespace
{
// Below this gold stock the purse gets GOLD_HELP.
constexpr float GOLD_HELP_BELOW = -500.0f;
constexpr float GOLD_HELP = 400.0f;
// Past this turn, a player holding more than this share of the military
// power has its stored mana raised (three times it is added).
constexpr int32_t MANA_HELP_AFTER_TURN = 500;
constexpr float MANA_HELP_SHARE = 0.6f;
constexpr float MANA_HELP_LEAST = 2.0f;
// The sovereign's city-site search: tiles from it, and at most this far
// from one of the player's cities.
constexpr int32_t SITE_INNER = 1;
constexpr int32_t SITE_OUTER = 30;
constexpr uint32_t SITE_OWN_CITY_REACH = 20;
constexpr float SITE_GRAIN_WEIGHT = 1.0f;
constexpr float SITE_OTHER_WEIGHT = 1.1f;

float RatioOr(float numerator, float divisor, float fallback)
{
    return divisor == 0.0f ? fallback : numerator / divisor;
}
} // namespace

CAIOpponent::SEconomyStatus CAIOpponent::ComputeEconomyStatus(uint32_t ownPower, uint32_t enemyPower,
                                                              uint32_t totalPower, int32_t founders, int32_t scouts,
                                                              uint32_t cities)
{
    SEconomyStatus status;
    status.militaryVersusEnemies = RatioOr(float(ownPower), float(enemyPower), 100.0f);
    status.militaryShare = RatioOr(float(ownPower), float(totalPower), 1.0f);
    status.settlersPerCity = RatioOr(float(founders), float(cities), 1.0f);
    status.scoutsPerCity = RatioOr(float(scouts), float(cities), 1.0f);
    return status;
}

void CAIOpponent::UpdateEconomyStatus()
{
    CAITurnPhaseTimer phaseTimer(EAITurnPhase::Economy);
    CWorld* world = GetWorld();
    // The cached powers: the turn steps recompute them, which the computer
    // players' turns never run beside.
    uint32_t total = 0;
    if (world != nullptr) {
        for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
            CPlayer* other = world->GetPlayer(index);
            if (IsLivingPlayer(other) && CWorld::IsMajorFactionPlayer(other)) {
                total += other->GetMilitaryPower(0);
            }
        }
    }
    m_EconomyStatus = ComputeEconomyStatus(GetMilitaryPower(0), GetEnemyMilitaryPower(), total,
                                           GetUnitRoleCount(ROLE_FOUNDER), GetUnitRoleCount(ROLE_SCOUT),
                                           GetNumCities());
    m_StoredMana = GetResourceAmount("Mana");
    if (GetGold() < GOLD_HELP_BELOW) {
        AddGold(GOLD_HELP);
    }
    if (world != nullptr && world->TurnNumber > MANA_HELP_AFTER_TURN &&
        m_EconomyStatus.militaryShare > MANA_HELP_SHARE) {
        const float mana = GetResourceAmount("Mana");
        if (mana > MANA_HELP_LEAST) {
            AdjustResource("Mana", 3.0f * mana, 0, 0.0f, 1);
        }
    }
    m_TalkTopics.fill(0);
    m_CurrentTalkTopic = 0;
    m_GoodCitySiteNearSovereign = 0;

    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    if (!sovereign) {
        return;
    }
    int32_t x = -1;
    int32_t y = -1;
    if (sovereign->FindBestCitySite(x, y, SITE_INNER, SITE_OUTER, SITE_GRAIN_WEIGHT, SITE_OTHER_WEIGHT,
                                    SITE_OWN_CITY_REACH) != 0 &&
        sovereign->CanEnterTile(x, y, 0)) {
        m_GoodCitySiteNearSovereign = 1;
    }
}

int32_t CAIOpponent::ScoreTaxRate(float gold, float income)
{
    int32_t score = 0;
    score += gold > 2000.0f ? 2 : 0;
    score += gold > 500.0f ? 1 : 0;
    score += income > 20.0f ? 1 : 0;
    score += income > 5.0f ? 1 : 0;
    score -= gold < 0.0f ? 2 : 0;
    score -= gold < 100.0f ? 1 : 0;
    score -= income < 5.0f ? 1 : 0;
    score -= income < 0.0f ? 1 : 0;
    return score;
}

const char* CAIOpponent::TaxRateForScore(int32_t score)
{
    if (score == -5) {
        return "TaxRate_Normal";
    }
    return score == 5 ? "TaxRate_None" : "TaxRate_Low";
}

void CAIOpponent::ChooseTaxRate()
{
    CAITurnPhaseTimer phaseTimer(EAITurnPhase::Economy);
    SetTaxRateByName(TaxRateForScore(ScoreTaxRate(GetGold(), GetGoldPerTurn())));
    ManageCities();
}
