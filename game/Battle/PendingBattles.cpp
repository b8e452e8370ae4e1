#include "game/Battle/PendingBattles.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/TacticalBattleView.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/processes/QuickBattleCleanupProcess.h"

#include <limits>
#include <set>
#include <vector>

namespace
{
struct SPendingBattles
{
    std::vector<SmartPtr<CBattleEntry>> entries;   // creation order
    std::set<int32_t> busyPlayers;                 // players of started entries, rebuilt each frame
    int32_t nextBattleId = 0;
    int32_t tacticalInterval = 0;                  // every n-th launch on the tactical map; 0 none
    int32_t launches = 0;                          // launches counted for the interval
    int32_t playingInterval = 0;                   // the running tactical battle was picked by it
};

SPendingBattles& GetPendingBattles();

SPendingBattles& GetPendingBattles()
{
    static SPendingBattles s_Battles;
    return s_Battles;
}

CBattleEntry* FindEntry(int32_t battleId)
{
    for (const SmartPtr<CBattleEntry>& entry : GetPendingBattles().entries) {
        if (entry->GetBattleId() == battleId) {
            return entry.Get();
        }
    }
    return nullptr;
}

bool IsComputerPlayer(const CWorld* world, int32_t player)
{
    return world != nullptr && world->IsPlayerAI(player) != 0;
}

// The local player lets the game play its turns: it fights as it is asked.
bool IsAutomaticLocalPlayer(const CWorld* world, int32_t player)
{
    return world != nullptr && player != -1 && player == world->LocalPlayerIndex && world->IsAutoTurnEnabled() != 0;
}

void ClaimPlayers(const CBattleEntry& entry, std::set<int32_t>& busy)
{
    for (const int32_t player : {entry.GetAttackerPlayer(), entry.GetDefenderPlayer()}) {
        if (player != -1) {
            busy.insert(player);
        }
    }
}

bool IsEitherPlayerBusy(const CBattleEntry& entry, const std::set<int32_t>& busy)
{
    return busy.count(entry.GetAttackerPlayer()) != 0 || busy.count(entry.GetDefenderPlayer()) != 0;
}

// The interval stands in for a player who picks the tactical map in the
// battle initiation window every n-th battle.
bool PickedByInterval()
{
    SPendingBattles& battles = GetPendingBattles();
    if (battles.tacticalInterval <= 0) {
        return false;
    }
    ++battles.launches;
    return battles.launches % battles.tacticalInterval == 0;
}

void LaunchEntry(CBattleEntry& entry)
{
    entry.SetRunning(1);
    // A game without a tactical map store (a headless one) has no map to
    // fight on: its tactical entries are decided as quick battles.
    const CWorld* world = GetWorld();
    const bool picked = PickedByInterval();
    if ((entry.IsTactical() != 0 || picked) && world != nullptr && world->TacticalMapData != nullptr) {
        // The interval's pick is fought as the player's choice of the map is.
        const int32_t chosen = entry.IsTactical();
        entry.SetTactical(1);
        // The battle's end marks the entry fought.
        if (StartTacticalBattleView(&entry) != 0) {
            CTacticalBattle* battle = GetTacticalBattle();
            // A battle no screen took has started at once: nobody watches,
            // so both sides are played by the tactical AI.
            if (battle != nullptr && (picked || battle->IsStarted() != 0)) {
                if (battle->IsAutoPlay() == 0) {
                    battle->ToggleAutoPlay();
                }
                GetPendingBattles().playingInterval = 1;
            }
            return;
        }
        entry.SetTactical(chosen);
    }
    // Without a tactical map to fight on, the battle is decided at once.
    // An attack that could not be posted is never fought: the battle ends
    // here rather than hold its players (and the turn) for good.
    if (entry.Launch() == 0) {
        EchoDebugMessage("WARNING: UpdatePendingBattles: battle %d could not be launched; it ends unfought",
                         entry.GetBattleId());
        entry.SetFinished(1);
    }
}

// An entry whose players are free: they are claimed and whoever agrees
// without asking is ready; the first one not yet ready is asked.
void StartEntry(CBattleEntry& entry, const CWorld* world, std::set<int32_t>& busy)
{
    entry.SetStarted(1);
    ClaimPlayers(entry, busy);
    const bool computerAttacker = IsComputerPlayer(world, entry.GetAttackerPlayer());
    const bool computerDefender = IsComputerPlayer(world, entry.GetDefenderPlayer());
    if (computerAttacker || IsAutomaticLocalPlayer(world, entry.GetAttackerPlayer())) {
        entry.SetAttackerReady(1);
    }
    if (computerDefender || IsAutomaticLocalPlayer(world, entry.GetDefenderPlayer())) {
        entry.SetDefenderReady(1);
    }
    if (entry.IsAttackerReady() == 0) {
        entry.PostUpdate(CBattleEntry::UPDATE_ASK_ATTACKER);
    } else if (entry.IsDefenderReady() != 0) {
        LaunchEntry(entry);
    } else {
        entry.PostUpdate(CBattleEntry::UPDATE_ATTACKER_READY_ASK_DEFENDER);
    }
}

void AdvanceStartedEntry(CBattleEntry& entry, float elapsedMs)
{
    if (entry.IsRunning() != 0) {
        entry.TickUnits(elapsedMs);
        return;
    }
    if (entry.IsAttackerReady() == 0) {
        return;
    }
    if (entry.IsDefenderReady() != 0) {
        LaunchEntry(entry);
    } else if (entry.IsDefenderAsked() == 0) {
        entry.PostUpdate(CBattleEntry::UPDATE_ATTACKER_READY_ASK_DEFENDER);
    }
}
} // namespace

int32_t CreatePendingBattle(CUnit* attacker, CUnit* defender, CCity* city, int32_t tileX, int32_t tileY,
                            int32_t* battleId, const char* tacticalMapName, int32_t tactical,
                            int32_t attackerAlone)
{
    SPendingBattles& battles = GetPendingBattles();
    const int32_t asked = battleId != nullptr ? *battleId : -1;
    if (asked >= 0 && FindEntry(asked) != nullptr) {
        EchoDebugMessage("WARNING: CreatePendingBattle: battle id %d is already pending; battle refused", asked);
        return 0;
    }
    int32_t id = asked;
    if (id < 0) {
        // Explicit ids may lie ahead of the counter after it wrapped.
        id = battles.nextBattleId;
        while (FindEntry(id) != nullptr) {
            id = id < std::numeric_limits<int32_t>::max() ? id + 1 : 0;
        }
    }
    SmartPtr<CBattleEntry> entry(new (std::nothrow) CBattleEntry(id, attacker, defender, city, tileX, tileY,
                                                                 tacticalMapName, tactical, attackerAlone));
    if (!entry || !entry->IsValid()) {
        EchoDebugMessage("WARNING: CreatePendingBattle: unit %d has no valid battle to fight; battle refused",
                         attacker != nullptr ? attacker->GetObjectID() : -1);
        return 0;
    }
    // A unit held up by its target asks again on later steps: the attack
    // already waiting is the one fought, never a second after it.
    for (const SmartPtr<CBattleEntry>& other : battles.entries) {
        if (other->IsFinished() == 0 && other->IsRunning() == 0 && other->GetAttacker() == attacker &&
            other->GetCity() == city && (city != nullptr || other->GetDefender() == entry->GetDefender())) {
            EchoDebugMessage("WARNING: CreatePendingBattle: unit %d already waits to attack that target (battle %d); "
                             "battle refused",
                             attacker->GetObjectID(), other->GetBattleId());
            return 0;
        }
    }
    // An explicit id moves the automatic ids past it, so that a later
    // automatic id never names two battles.
    if (id >= battles.nextBattleId) {
        battles.nextBattleId = id < std::numeric_limits<int32_t>::max() ? id + 1 : 0;
    }
    if (battleId != nullptr) {
        *battleId = id;
    }
    battles.entries.push_back(entry);
    return 1;
}

void UpdatePendingBattles(float elapsedMs)
{
    SPendingBattles& battles = GetPendingBattles();
    // A battle nobody watches (the interval's pick, or one no screen took)
    // has no resolution window to close it.
    if (battles.playingInterval != 0) {
        CTacticalBattle* battle = GetTacticalBattle();
        if (battle == nullptr || battle->IsSetUp() == 0) {
            battles.playingInterval = 0;
        } else if (battle->IsBattleOver() != 0 && battle->IsAnyUnitBusy() == 0) {
            battle->CloseBattle();
            battles.playingInterval = 0;
        } else if (battle->IsBattleOver() != 0 || battle->ResolveIfStalled() == 0) {
            // Nothing is drawn: each marked state counts as shown at once.
            for (CTacticalUnit* unit : battle->GetUnits()) {
                if (unit != nullptr) {
                    unit->MarkStateDrawn();
                }
            }
        }
    }
    battles.busyPlayers.clear();
    const CWorld* world = GetWorld();
    const IGameContext& context = GetGameContext();
    // While the map acts a decided battle out, its results are not applied:
    // a battle launched now would be fought against its units as they stood
    // before it, so the list waits for the clean-up.
    const bool advances = (!context.IsMultiplayer() || context.IsHost()) &&
                          CQuickBattleCleanupProcess::GetWaitingCount() == 0;
    // Every started battle claims its players before any waiting one is
    // looked at: a battle later in the list holds its players as firmly as
    // an earlier one, so no player is ever in two started battles.
    for (const SmartPtr<CBattleEntry>& entry : battles.entries) {
        if (advances && entry->IsStarted() != 0 && entry->IsFinished() == 0 &&
            (entry->IsRunning() != 0 || entry->IsValid())) {
            ClaimPlayers(*entry, battles.busyPlayers);
        }
    }
    // By index: the events an entry posts are delivered later, but an entry
    // may still be added while the list is walked.
    for (size_t i = 0; i < battles.entries.size();) {
        SmartPtr<CBattleEntry> entry = battles.entries[i];
        if (entry->IsFinished() == 0 && (entry->IsRunning() != 0 || entry->IsValid())) {
            if (advances) {
                if (entry->IsStarted() != 0) {
                    AdvanceStartedEntry(*entry, elapsedMs);
                } else if (!IsEitherPlayerBusy(*entry, battles.busyPlayers)) {
                    StartEntry(*entry, world, battles.busyPlayers);
                }
            }
            ++i;
            continue;
        }
        entry->SetPopupMark(0);
        battles.entries.erase(battles.entries.begin() + std::ptrdiff_t(i));
    }
}

void SetTacticalBattleInterval(int32_t every)
{
    SPendingBattles& battles = GetPendingBattles();
    battles.tacticalInterval = every > 0 ? every : 0;
    battles.launches = 0;
}

void ClearPendingBattles()
{
    SPendingBattles& battles = GetPendingBattles();
    for (const SmartPtr<CBattleEntry>& entry : battles.entries) {
        entry->SetPopupMark(0);
    }
    battles.entries.clear();
    battles.busyPlayers.clear();
    battles.nextBattleId = 0;
}

CBattleEntry* GetPendingBattle(int32_t battleId)
{
    CBattleEntry* entry = FindEntry(battleId);
    if (entry != nullptr) {
        entry->AddRef();
    }
    return entry;
}

int32_t GetPendingBattleCount()
{
    return int32_t(GetPendingBattles().entries.size());
}

CBattleEntry* GetPendingBattleAt(int32_t index)
{
    const auto& entries = GetPendingBattles().entries;
    if (index < 0 || size_t(index) >= entries.size() || !entries[size_t(index)]) {
        return nullptr;
    }
    CBattleEntry* entry = entries[size_t(index)].Get();
    entry->AddRef();
    return entry;
}

int32_t MarkBattleFought(int32_t battleId, int32_t player)
{
    CBattleEntry* entry = FindEntry(battleId);
    if (entry == nullptr || entry->GetAttackerPlayer() != player) {
        return 0;
    }
    entry->SetFinished(1);
    return 1;
}

int32_t GetRunningBattleIdOfAttacker(int32_t attackerId)
{
    for (const SmartPtr<CBattleEntry>& entry : GetPendingBattles().entries) {
        if (entry->IsFinished() == 0 && entry->IsRunning() != 0 && entry->GetAttackerId() == attackerId) {
            return entry->GetBattleId();
        }
    }
    return -1;
}

int32_t MarkBattleOfAttackerFought(int32_t attackerId)
{
    int32_t marked = 0;
    CBattleEntry* waiting = nullptr;
    for (const SmartPtr<CBattleEntry>& entry : GetPendingBattles().entries) {
        if (entry->IsFinished() != 0 || entry->GetAttackerId() != attackerId) {
            continue;
        }
        // Only a launched battle has been fought: the attacker's later
        // battles still wait their turn.
        if (entry->IsRunning() != 0) {
            entry->SetFinished(1);
            marked = 1;
        } else if (waiting == nullptr) {
            waiting = entry.Get();
        }
    }
    // A client launches nothing: the attack the host fought is the
    // attacker's first battle in its list.
    const IGameContext& context = GetGameContext();
    if (marked == 0 && waiting != nullptr && context.IsMultiplayer() && !context.IsHost()) {
        waiting->SetFinished(1);
        marked = 1;
    }
    return marked;
}

int32_t CancelBattlesInvolving(int32_t objectId, int32_t includeArmy)
{
    int32_t cancelled = 0;
    for (const SmartPtr<CBattleEntry>& entry : GetPendingBattles().entries) {
        if (entry->IsRunning() == 0 && entry->IsFinished() == 0 && entry->InvolvesObject(objectId, includeArmy)) {
            entry->SetFinished(1);
            cancelled = 1;
        }
    }
    return cancelled;
}

void ClearPendingBattlePopupMark(int32_t attackerId)
{
    for (const SmartPtr<CBattleEntry>& entry : GetPendingBattles().entries) {
        if (entry->GetAttackerId() == attackerId && entry->HasPopupMark() != 0) {
            entry->SetPopupMark(0);
        }
    }
}

int32_t IsPlayerInBattle(int32_t playerIndex)
{
    return GetPendingBattles().busyPlayers.count(playerIndex) != 0 ? 1 : 0;
}
