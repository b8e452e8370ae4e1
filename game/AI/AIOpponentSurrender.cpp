// A beaten computer opponent gives up: its elimination is posted for the
// game thread, and the local player is told.
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

namespace
{
constexpr int32_t DEFAULT_SURRENDER_SETTING = 2;
constexpr int32_t SOVEREIGN_SURRENDER_TURN = 150;
constexpr int32_t LATE_SURRENDER_TURN = 400;
constexpr float SURRENDER_MILITARY_RATIO = 0.25f;
constexpr const char* TALK_SURRENDER = "TALK_WE_SURRENDER";

int32_t SurrenderDraw(int32_t bound)
{
    return CAISkeleton::Roll(bound);
}
} // namespace

int32_t CAIOpponent::GetSurrenderSetting() const
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->MapSettings != nullptr ? world->MapSettings->GetOpponentSurrenderThreshold()
                                                             : DEFAULT_SURRENDER_SETTING;
}

int32_t CAIOpponent::SurrenderFactor(int32_t setting)
{
    if (setting <= 0) {
        return 0;   // never surrenders (a negative setting counts as none)
    }
    return int32_t(10.0 / (double(setting) + 0.1));
}

bool CAIOpponent::DecideSurrender(int32_t k, bool sovereignWouldSurrender, int32_t turn, float militaryRatio,
                                  const RollFunction& roll)
{
    if (k <= 0 || !(militaryRatio < SURRENDER_MILITARY_RATIO)) {
        return false;
    }
    if (sovereignWouldSurrender && turn > SOVEREIGN_SURRENDER_TURN && roll(5) * k == 1) {
        return true;
    }
    return turn > LATE_SURRENDER_TURN && roll(10 * k) == 1;
}

int32_t CAIOpponent::ConsiderSurrender()
{
    CWorld* world = GetWorld();
    const int32_t k = SurrenderFactor(GetSurrenderSetting());
    if (world == nullptr || k == 0) {
        return 0;
    }
    // The sovereign would surrender while it lies beaten (immobilised after
    // a defeat); without a sovereign that test does not pass.
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    const bool beaten = sovereign && !sovereign->IsDestroyed() && sovereign->IsImmobilized() != 0;
    const float ratio = GetEconomyStatus().militaryVersusEnemies;
    if (!DecideSurrender(k, beaten, world->TurnNumber, ratio, &SurrenderDraw)) {
        return 0;
    }
    if (world->LocalPlayerIndex >= 0 && world->LocalPlayerIndex != GetPlayerIndex()) {
        QueueConversation(TALK_SURRENDER, world->LocalPlayerIndex, -1, 0);
    }
    world->PostKillPlayer(GetPlayerIndex());
    NoteDecision("Surrenders (military ratio %.2f, turn %d)", double(ratio), int(world->TurnNumber));
    return 1;
}
