// The unit's step at the start of its owner's turn.
#include "game/Objects/Unit.h"

#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// The owner that pays the unit's wages: a living player of the world that
// is neither the wild creatures nor a champion-NPC player.
CPlayer* FindWagePayer(int32_t owner)
{
    const CWorld* world = GetWorld();
    if (world == nullptr || world->IsWildCreaturesPlayer(owner) != 0 || world->IsChampNPCPlayer(owner) != 0) {
        return nullptr;
    }
    return world->GetPlayer(owner);
}
} // namespace

void CUnit::UpdateTurn()
{
    ApplyPerTurnModifierEffects();
    ApplyTileModifiers();
    // A per-turn effect may have killed it: the dead neither pay nor heal.
    if (IsDestroyed()) {
        return;
    }
    // A timed cast ends (or is called off) before the turn's cooldowns
    // count down.
    UpdateChanneling();
    DoTileWork();
    // Service under a player: how well a character knows whom it serves.
    if (const CWorld* world = GetWorld(); world != nullptr && world->IsChampNPCPlayer(GetOwner()) == 0) {
        ++m_ServiceTurns;
    }
    RefreshHitPointsFromStats();
    CalculateMaxMoves();

    if (CPlayer* owner = FindWagePayer(GetOwner())) {
        const float wages = GetWages();
        if (wages > 0.0f) {
            const float gold = owner->GetResourceAmount("Gold");
            // Unreported, as the production paid below: the economy step's
            // end report carries the turn's change of gold.
            owner->AdjustResource("Gold", -wages, 0, 0.0f, 0);
            // A champion pays but never counts unpaid turns. Gold equal to
            // the wage pays it and still counts as unpaid.
            if (!IsChampion()) {
                m_UnpaidTurns = wages < gold ? 0 : m_UnpaidTurns + 1;
                // Only the deciding machine draws desertion; the others
                // learn it from the disband event.
                const IGameContext& context = GetGameContext();
                if (m_UnpaidTurns > 0 && (!context.IsMultiplayer() || context.IsHost())) {
                    CheckDesertion(m_UnpaidTurns);
                }
            }
        }
    }

    CountDownSpellCooldowns();

    int32_t heal = int32_t(std::min<uint32_t>(GetHealAmountPerTurn(), uint32_t(INT32_MAX)));
    if (IsCasting() != 0) {
        heal = std::max(heal / 10, 1);
    }
    if (heal > 0) {
        ChangeHitPoints(heal);
    }

    RecalculateResourceProduction();
    PayProducedResources(0);
    UpdateTemporaryModifiers();
    ResetMovesForTurn();
    // A unit out of the local player's sight falls silent, and a drawn one
    // takes the hidden look.
    if (IsHiddenFromLocalPlayer()) {
        StopSound();
        if (IsGraphicBuilt()) {
            SetGraphicStateFlagC(true);
        }
    }
}
