/*
 * Decides whether a computer player goes to war with another player and posts the declaration.
 * ConsiderWar runs the fixed tests first, then two chance tests, then a last draw whose bound
 * comes from relative power, turn, intelligence and relation weights. It changes no relation
 * itself: a result of 1 is the caller's cue for PostDeclareWar, which tests again whether war may
 * be declared. The two share m_LastWarChoice, so the decision note is right only if the last
 * successful ConsiderWar was for the same player.
 */
#include "game/AI/AIOpponent.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Improvement.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace
{
// Below this military power a computer player starts no war.
constexpr float WAR_MILITARY_FLOOR = 300.0f;
// The kind of computer player that starts no war in a campaign.
constexpr int32_t CAMPAIGN_PEACEFUL_KIND = CPlayer::CONTROLLER_MINOR_FACTION;
// A weight sum below this makes a war worth starting.
constexpr float GRUDGE_SUM = -5.0f;
// A player this much more powerful may start a war without a grudge.
constexpr float DOMINANCE = 1.25f;
// Power alone counts only after this turn; up to and including turn 50 a grudge is needed too.
constexpr int32_t DOMINANT_WAR_TURN = 50;
} // namespace

// The threshold falls from 150 at g = 0 to 50 from g = 20 on. With g = 10 it is 100, so no war can
// pass before turn 101, and at turn 200 half of the possible draws pass.
bool CAIOpponent::PassesWarTurnRoll(int32_t turn, int32_t g)
{
    // A draw modulo turn 0 or less is 0 (Roll): no war then.
    return Roll(turn) >= 150 - std::min(5 * g, 100);
}

bool CAIOpponent::PassesWarIntelligenceRolls(int32_t e)
{
    // At e = 0 the draw is below 5 every time, so such a player never passes; at e = 5 half of the
    // draws do.
    if (Roll(e + 5) < 5) {
        return false;
    }
    if (e <= 10 && Roll(5) != 0) {
        return false;
    }
    // Below 10 this comes on top of the test above, so both draws must be 0; e = 10 faces only the
    // first of them.
    if (e < 10 && Roll(5) != 0) {
        return false;
    }
    return true;
}

// The war draw succeeds on one value out of result + 1, so a smaller result means a likelier war
// and 0 a certain one. Turn 100, e = 10, both powers 999 and u = -10 give 0.998 * 100 / 10, cut to
// 9: one chance in ten.
int32_t CAIOpponent::WarRollBound(float myPower, float theirPower, int32_t turn, int32_t e, float u)
{
    int32_t m = turn <= 200 ? 100 : 75;
    if (turn > 500) {
        m /= 2;
    }
    if (e > 10) {
        m = int32_t(float(m) * 0.75f);
    } else if (e > 0 && e <= 9) {
        // Integer division: e = 3 triples m, while 6 to 9 leave it unchanged.
        m = (10 / e) * m;
    }
    // The added 1 keeps the divisor above zero for a player without power.
    const double mine = double(std::max(myPower, 0.0f)) + 1.0;
    double t = double(theirPower) * double(theirPower) / (mine * mine) * double(m);
    // A sum between -1 and 0 raises the bound instead: -0.5 doubles it.
    if (u < 0.0f) {
        t = t / double(-u);
    }
    // Kept below the largest int so that t + 1 stays a bound.
    constexpr double LARGEST = double(std::numeric_limits<int32_t>::max() - 1);
    // Written as a negation so that a NaN also ends here and never reaches the integer conversion.
    if (!(t >= 0.0)) {
        return 0;
    }
    return int32_t(std::min(t, LARGEST));
}

int32_t CAIOpponent::ConsiderWar(int32_t other)
{
    CWorld* world = GetWorld();
    CPlayer* them = world != nullptr ? world->GetPlayer(other) : nullptr;
    if (world == nullptr || other == GetPlayerIndex()) {
        return 0;
    }
    // A relation this player has already posted counts before the one the game still reports.
    const auto posted = m_PostedRelations.find(other);
    const int32_t level = posted != m_PostedRelations.end() ? int32_t(posted->second) : GetRelationLevelTowards(other);
    if (GetGameContext().IsCampaign() && GetControllerKind() == CAMPAIGN_PEACEFUL_KIND) {
        return 0;
    }
    const float myMilitary = float(GetMilitaryPower(0));
    if (level != 3 || myMilitary < WAR_MILITARY_FLOOR || IsBoundNotToAttack(other)) {
        return 0;
    }
    const int32_t turn = world->TurnNumber;
    if (!PassesWarTurnRoll(turn, GetIntelligenceLevel())) {
        return 0;
    }
    if (!IsLivingPlayer(them)) {
        return 0;
    }
    const float factor = GetAIIntelligenceFactor();
    // The factor in whole tenths: 0.85 becomes 8. A factor that is not finite or not positive
    // becomes 0, which the next test turns down.
    const int32_t e = std::isfinite(factor) && factor > 0.0f ? int32_t(factor * 10.0f) : 0;
    if (!PassesWarIntelligenceRolls(e)) {
        return 0;
    }
    const float myPower = float(GetPowerRating());
    const float theirPower = float(them->GetPowerRating());
    const float u = SumRelationWeights(other);
    const int32_t t = WarRollBound(myPower, theirPower, turn, e, u);
    bool war = false;
    if (myPower > DOMINANCE * theirPower) {
        // A dominant player with a grudge gets a second draw after turn 50 if the first one fails.
        war = (turn > DOMINANT_WAR_TURN && Roll(t + 1) == 0) || (u < GRUDGE_SUM && Roll(t + 1) == 0);
    } else {
        war = u < GRUDGE_SUM && Roll(t + 1) == 0;
    }
    if (!war) {
        return 0;
    }
    m_LastWarChoice = {t, u};
    SmartPtr<CCity> capital;
    capital.Attach(them->GetCapitalCity());
    CImprovement* hub = capital ? capital->GetCityHub() : nullptr;
    if (hub != nullptr) {
        // GetGameObject's reference is given back below, once the object has been added to the
        // known ones.
        CBasicGameObject* object = hub->GetGameObject();
        AddKnownObject(object);
        object->Release();
    }
    return 1;
}

int32_t CAIOpponent::PostDeclareWar(int32_t other)
{
    CWorld* world = GetWorld();
    CGameEventCenter* centre = GetGameEventCenter();
    const CPlayer* them = world != nullptr ? world->GetPlayer(other) : nullptr;
    if (them == nullptr || centre == nullptr || GetListenerId() == 0 || !CanDeclareWarOn(other)) {
        return 0;
    }
    CEvent event(CEventData_OnDeclareWarOnPlayer::EVENT_NAME,
                 new (std::nothrow) CEventData_OnDeclareWarOnPlayer(GetPlayerIndex(), other, 0));
    centre->PostTo(GetListenerId(), event);
    NoteDecision("Declares war on %s (ConsiderWar: bound %d, weights %+g)", NotedPlayerName(them),
                 int(m_LastWarChoice.bound),
                 double(m_LastWarChoice.weightSum));
    return 1;
}
