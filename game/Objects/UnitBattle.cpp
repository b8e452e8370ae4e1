// A unit starting a battle on the world map. The quick battle decides it
// at once; its results are applied at once or when the map has acted it
// out; the world's battle count tells other code that a battle is being set
// up meanwhile.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Thread.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/QuickBattle.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/Shell/WorldMapViewServices.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// Raises the world's battle count for as long as it lives, on every way out.
class CBattleCountHold
{
public:
    explicit CBattleCountHold(CWorld* world) : m_World(world)
    {
        if (m_World != nullptr) {
            ++m_World->BattlesInProgress;
        }
    }
    ~CBattleCountHold()
    {
        if (m_World != nullptr) {
            --m_World->BattlesInProgress;
            // The computer-player thread sleeps until no battle is left.
            if (m_World->AIThread != nullptr) {
                m_World->AIThread->Wake();
            }
        }
    }
    CBattleCountHold(const CBattleCountHold&) = delete;
    CBattleCountHold& operator=(const CBattleCountHold&) = delete;

private:
    CWorld* m_World;
};
} // namespace

int32_t CUnit::InitiateBattle(CUnit* defender, CCity* city, int32_t moveCost, int32_t* startedOut)
{
    if (startedOut != nullptr) {
        *startedOut = 0;
    }
    if (defender == nullptr || defender == this) {
        return 0;
    }
    CWorld* world = GetWorld();
    CBattleCountHold counting(world);

    // A member is fought through its army.
    SmartPtr<CUnit> target(defender->m_Army != nullptr ? defender->m_Army : defender);
    SmartPtr<CUnit> attacker(this);

    if (target->IsInCity() && target->IsChampion()) {
        EchoDebugMessage("City Battle: %s (ID:%ld) is attacking Champion %s (ID:%ld)", GetName().c_str(),
                         long(GetObjectID()), target->GetName().c_str(), long(target->GetObjectID()));
    } else if (target->IsChampion()) {
        EchoDebugMessage("Battle: %s (ID:%ld) is attacking Champion %s (ID:%ld)", GetName().c_str(),
                         long(GetObjectID()), target->GetName().c_str(), long(target->GetObjectID()));
    } else {
        EchoDebugMessage("Battle: %s (ID:%ld) is attacking %s (ID:%ld)", GetName().c_str(), long(GetObjectID()),
                         target->GetName().c_str(), long(target->GetObjectID()));
    }

    const int32_t defenderOwner = target->GetOwner();
    CPlayer* attackerPlayer = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    if (attackerPlayer != nullptr && defenderOwner != GetOwner() && world->GetPlayer(defenderOwner) != nullptr &&
        !attackerPlayer->IsAtWarWith(defenderOwner)) {
        attackerPlayer->RequestDeclareWarOn(defenderOwner, 1);
    }

    // An unescorted caravan is caught, not fought.
    if (target->IsCaravan() && !target->IsInArmy() && !target->IsArmy()) {
        if (startedOut != nullptr) {
            *startedOut = 1;
        }
        KillCaravan(target.Get());
        return 1;
    }

    const IGameContext& context = GetGameContext();
    int32_t result = 0;
    if (context.IsMultiplayer() && !context.IsHost()) {
        // The host decides; its outcome comes back through the game events.
        result = 0;
    } else {
        if (startedOut != nullptr) {
            *startedOut = 1;
        }
        // The defended city is the defender's own: the results find it
        // through the defender. On a single machine the map acts the battle
        // out for the local player outside a city, and for others when
        // either unit is on screen; the animation applies the results when
        // it ends, their outcome is known now.
        // The cloth map and the basic mode show no figures to act it out: the
        // battle resolves at once there.
        const bool plain = IsClothMapActive() || IsBasicMode();
        const bool local = world != nullptr &&
                           (world->LocalPlayerIndex == GetOwner() || world->LocalPlayerIndex == defenderOwner);
        const bool attackerShown = UpdateOnScreenFlag();
        const bool defenderShown = target->UpdateOnScreenFlag();
        const bool actedOut =
            !plain && !context.IsMultiplayer() && (local ? city == nullptr : attackerShown || defenderShown);
        int32_t outcome = CBattleResults::OUTCOME_UNDECIDED;
        if (actedOut) {
            SetMovementPaused(true);
            RunAnimatedQuickBattle(this, target.Get(), &outcome);
        } else {
            RunQuickBattle(this, target.Get(), &outcome);
        }
        result = outcome == CBattleResults::OUTCOME_ATTACKER_WON ? 1 : 0;
        if (world != nullptr && (world->LocalPlayerIndex == GetOwner() || world->LocalPlayerIndex == defenderOwner)) {
            // The local player's attacker stops where it fought.
            CancelMove();
        }
    }
    SetMovesLeft(std::max(0, GetMovesLeft() - std::max(0, moveCost)));
    return result;
}
