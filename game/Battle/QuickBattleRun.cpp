// Running quick battles: resolved at once or through the presentation's
// animation, then applied and announced.
#include "game/Battle/QuickBattle.h"
#include "game/Battle/QuickBattleState.h"
#include "game/Objects/BattleRatingSpan.h"

#include "engine/Core/DebugLog.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/BattleEndFireEventProcess.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/BattleResultsProcessing.h"
#include "game/Battle/PendingBattles.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <new>

namespace
{
// Resolves a battle in full before anything is shown or applied, then carries it to its end by one
// of two ways. RunQuickBattle opens the resolution window, applies the results and announces them
// in one call. RunAnimatedQuickBattle hands the resolved results to the presentation, and
// CompleteQuickBattle does the applying and announcing when the animation ends. Both share
// CreateResolvedQuickBattle, and the outcome is already fixed when it returns.
bool IsLocalQuickBattle(const CUnit* attacker, const CUnit* defender)
{
    const CWorld* world = GetWorld();
    if (world == nullptr || world->LocalPlayerIndex < 0) {
        return false;
    }
    return (attacker != nullptr && attacker->GetOwner() == world->LocalPlayerIndex) ||
           (defender != nullptr && defender->GetOwner() == world->LocalPlayerIndex);
}

// Null when no results could be made. The attacker must not be null, as its id is read; the battle
// id is -1 when it has no running battle in the pending list.
SmartPtr<CBattleResults> CreateResolvedQuickBattle(CUnit* attacker, CUnit* defender)
{
    CBattleResults* made = nullptr;
    CBattleResults::Create(&made, attacker, defender);
    SmartPtr<CBattleResults> results;
    results.Attach(made);
    if (results) {
        // An attack launched from the pending list fights that battle.
        results->SetBattleId(GetRunningBattleIdOfAttacker(attacker->GetObjectID()));
        ResolveQuickBattle(results.Get(), 0);
    }
    return results;
}

void ReleaseQuickBattleMovement(CUnit* attacker, CUnit* defender)
{
    if (attacker != nullptr) {
        attacker->SetMovementPaused(false);
    }
    if (defender != nullptr) {
        defender->SetMovementPaused(false);
    }
}
} // namespace

void CQuickBattle::Resolve()
{
    {
        // The rounds read each fighter's combat rating at every turn and
        // target pick; a fighter that has not changed since keeps its own.
        const CBattleRatingSpan ratings;
        SetUp();
        int32_t rounds = 0;
        // The living counts alone tell whether a side is beaten, so RunRound's return value is not
        // needed. A battle that starts with an empty side plays no round.
        while (m_Attackers.living > 0 && m_Defenders.living > 0 && rounds < MAX_ROUNDS) {
            ++rounds;
            RunRound();
        }
    }
    if (m_Attackers.living > 0 && m_Defenders.living > 0) {
        // Nobody gave way: the attack stops where it stands.
        if (CUnit* first = m_Attackers.UnitAt(0)) {
            // A unit in an army does not move by itself, so the army's move is the one to cancel.
            CUnit* mover = first->GetArmy() != nullptr ? first->GetArmy() : first;
            mover->CancelMove();
        }
        // Both counts at 0 make Finish report a draw, with the defenders holding and no award,
        // though the units keep the hit points they have.
        m_Attackers.living = 0;
        m_Defenders.living = 0;
    }
    Finish();
}

int32_t ResolveQuickBattle(CBattleResults* results, int32_t attackerAlone)
{
    if (results == nullptr) {
        EchoDebugMessage("(ERROR)ResolveQuickBattle FAILED: Results is NULL");
        return 0;
    }
    // Keeps the results alive for the whole fight, which holds them by reference.
    SmartPtr<CBattleResults> keep(results);
    CQuickBattle battle(*results, attackerAlone);
    battle.Resolve();
    return 1;
}

// The event goes out once: later through the process when the shell takes it, otherwise at once. A
// missing shell, a failed allocation and a refused process all fall through to the direct post.
void PostQuickBattleFinished(CBattleResults* results)
{
    if (results == nullptr) {
        return;
    }
    if (results->InvolvesLocalPlayer() != 0) {
        CBasicGameShell* shell = GetBasicGameShell();
        auto* process = shell != nullptr ? new (std::nothrow) CBattleEndFireEventProcess(results) : nullptr;
        if (process != nullptr) {
            // Holds the process across AddProcess, so that a refused one is released here.
            SmartPtr<CProcess> held(process);
            if (shell->AddProcess(process) != 0) {
                return;
            }
        }
    }
    if (CWorld* world = GetWorld()) {
        world->PostBattleFinished(results);
    }
}

int32_t RunQuickBattle(CUnit* attacker, CUnit* defender, int32_t* outcomeOut)
{
    if (attacker == nullptr || defender == nullptr) {
        EchoDebugMessage("(ERROR)RunQuickBattle FAILED: %s is NULL", attacker == nullptr ? "Attacker" : "Defender");
        return 0;
    }
    // Applying the results can take a fallen unit from its owner; these references keep both units
    // alive until the end of the call.
    SmartPtr<CUnit> heldAttacker(attacker);
    SmartPtr<CUnit> heldDefender(defender);
    SmartPtr<CBattleResults> results = CreateResolvedQuickBattle(attacker, defender);
    if (!results) {
        return 0;
    }
    if (outcomeOut != nullptr) {
        *outcomeOut = results->GetOutcome();
    }
    if (IsLocalQuickBattle(attacker, defender)) {
        GetGamePresentation().OpenBattleResolution(results.Get(), 0);
        ClearPendingBattlePopupMark(attacker->GetObjectID());
    }
    ProcessBattleResults(results.Get());
    PostQuickBattleFinished(results.Get());
    return 1;
}

int32_t RunAnimatedQuickBattle(CUnit* attacker, CUnit* defender, int32_t* outcomeOut)
{
    if (defender != nullptr && defender->IsCaravan()) {
        EchoDebugMessage("Caravan in a quick battle");
    }
    // No animation will follow on these ways out, so the movement that CompleteQuickBattle would
    // release is released here. One fighter may be null.
    if (attacker == nullptr || defender == nullptr || attacker->GetArmyHitPoints() == 0 ||
        defender->GetArmyHitPoints() == 0) {
        ReleaseQuickBattleMovement(attacker, defender);
        return 0;
    }
    SmartPtr<CUnit> heldAttacker(attacker);
    SmartPtr<CUnit> heldDefender(defender);
    SmartPtr<CBattleResults> results = CreateResolvedQuickBattle(attacker, defender);
    if (!results) {
        ReleaseQuickBattleMovement(attacker, defender);
        return 0;
    }
    if (outcomeOut != nullptr) {
        *outcomeOut = results->GetOutcome();
    }
    // The outcome is handed out before this call because the headless presentation applies the
    // results within it. Until CompleteQuickBattle runs, the movement is left as it is.
    GetGamePresentation().StartQuickBattleAnimation(attacker, defender, results.Get());
    return 1;
}

// Either unit may be null; the results are still applied and announced.
void CompleteQuickBattle(CUnit* attacker, CUnit* defender, CBattleResults* results)
{
    if (results == nullptr) {
        return;
    }
    SmartPtr<CBattleResults> keep(results);
    ReleaseQuickBattleMovement(attacker, defender);
    // The report is asked for before the results are applied, as the acted
    // out battle's clean-up asks: a fallen unit leaves its owner, and the
    // local player's report would be lost with it.
    if (IsLocalQuickBattle(attacker, defender)) {
        GetGamePresentation().OpenBattleResolution(results, 0);
        if (attacker != nullptr) {
            ClearPendingBattlePopupMark(attacker->GetObjectID());
        }
    }
    ProcessBattleResults(results);
    PostQuickBattleFinished(results);
}
