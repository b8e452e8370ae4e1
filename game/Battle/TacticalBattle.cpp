/*
 * Runs one tactical battle at a time, from its setup to its outcome and the cleaning up
 * afterwards. UpdateData records the two sides and creates the results, StartBattle deploys the
 * units and builds the turn order, and CheckBattleOver writes the outcome once a side is gone and
 * nothing is still moving. CloseBattle and Reset both go through EndBattle, which releases the
 * units and the map. Units stay in m_Units until they flee, which moves them to m_Departed; both
 * lists own one reference per entry.
 */
#include "game/Battle/TacticalBattle.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/BattleResultsProcessing.h"
#include "game/Battle/PendingBattles.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "game/processes/ProcessTypes.h"

#include <algorithm>
#include <cstdlib>
#include <new>

CTacticalBattle::~CTacticalBattle()
{
    Reset();
}

// Returns 1 once the battle is set up and 0 if it is refused. Each refusal comes before the first
// change to the members, so a battle already running is not disturbed.
int32_t CTacticalBattle::UpdateData(const STacticalBattleEntry& entry)
{
    if (entry.attacker == nullptr || entry.defender == nullptr) {
        EchoDebugMessage("ERROR: CTacticalBattle::UpdateData: a battle needs an attacker and a defender");
        return 0;
    }
    if (m_SetUp != 0) {
        EchoDebugMessage("ERROR: CTacticalBattle::UpdateData: a battle is already being fought");
        return 0;
    }
    CUnit* defender = entry.defender;
    SmartPtr<CUnit> cityDefender;
    if (entry.city != nullptr) {
        // In a city the best defender, if there is one, replaces the unit named by the entry. The
        // smart pointer takes over the returned reference and keeps the unit alive until
        // m_Defender holds it.
        cityDefender.Attach(entry.city->GetBestDefender());
        if (cityDefender.Get() != nullptr) {
            defender = cityDefender.Get();
        }
    }
    // The results come first: a battle that cannot record its outcome is
    // not set up at all, and nothing of the previous state has changed.
    SmartPtr<CBattleResults> results(new (std::nothrow) CBattleResults(entry.attacker, defender, entry.attackerAlone));
    if (results.Get() == nullptr) {
        EchoDebugMessage("ERROR: CTacticalWnd::UpdateData: OUT OF MEMORY");
        return 0;
    }
    results->SetBattleId(entry.battleId);

    m_TurnOrder.Clear();
    // str() empties the text and clear() resets the stream's error flags; one does not do the
    // other's work.
    m_BattleLog.str(std::string());
    m_BattleLog.clear();
    m_AIDecisions.clear();
    m_StallHealth = -1;
    m_StallHarmSince = 0;
    m_BattleOver = 0;
    m_AutoPlay = 0;
    m_AttackingPlayer = entry.attacker->GetOwner();
    m_DefendingPlayer = defender->GetOwner();
    m_Attacker.Reset(entry.attacker);
    m_Defender.Reset(defender);
    m_AttackerAlone = entry.attackerAlone != 0 ? 1 : 0;
    m_Results = std::move(results);
    PrepareDeploymentAreas();
    // Entering the defender's tile costs the attacker its world-map moves.
    const int32_t cost = entry.attacker->GetWorldTileMovementCost(defender->GetTileX(), defender->GetTileY());
    // The moves stop at 0 and a negative cost counts as none: 5 moves at cost 3 leave 2, at cost 8
    // they leave 0.
    entry.attacker->SetMovesLeft(std::max(0, entry.attacker->GetMovesLeft() - std::max(0, cost)));
    m_SetUp = 1;
    m_SettleFirst = 1;
    // The screen starts the battle once it has its data; without one
    // (headless) the battle starts at once.
    if (GetGamePresentation().OpenTacticalBattleScreen(entry.attacker, defender) == 0) {
        StartBattle();
    }
    return 1;
}

// Does nothing before the setup or after the first start, so units cannot be deployed twice.
void CTacticalBattle::StartBattle()
{
    if (m_SetUp == 0 || m_Started != 0) {
        return;
    }
    DeployUnits();
    BuildTurnOrder();
    m_TurnOrder.SetEntryResolved(0);
    m_TurnOrder.SetEntryStarted(0);
    m_Started = 1;
}

// Called when the screen has its data. Returns 1 only for the call that really starts the battle.
int32_t CTacticalBattle::OnBattleScreenReady()
{
    if (m_SetUp == 0 || m_Started != 0) {
        return 0;
    }
    StartBattle();
    // The turn order was built before the battle counted as started: the
    // screen shows it now, then frames the armies.
    IGamePresentation& presentation = GetGamePresentation();
    presentation.RefreshTacticalScreen();
    presentation.FrameTacticalBattle();
    return 1;
}

bool CTacticalBattle::IsLive(const CTacticalUnit* unit)
{
    return unit != nullptr && unit->IsRegistered() && !unit->CBasicGameObject::IsDestroyed();
}

// Takes the unit out of the turn order and strips what the battle gave it, but leaves it in its
// list and keeps its reference. The caller decides where the unit goes.
void CTacticalBattle::LeavePlay(CTacticalUnit& unit)
{
    unit.SetRegistered(false);
    unit.RemoveBattleModifiers();
    unit.RemoveMeleePassedAbilities();
    m_TurnOrder.RemoveUnitEvents(&unit);
}

void CTacticalBattle::RemoveDeadAndFledUnits()
{
    size_t index = 0;
    while (index < m_Units.size()) {
        CTacticalUnit* unit = m_Units[index];
        // The list's reference moves to m_Departed along with the pointer, so none is added or
        // released. The index stays, because the next unit has slid into this place.
        if (unit != nullptr && unit->HasEscaped() != 0) {
            LeavePlay(*unit);
            m_Departed.push_back(unit);
            m_Units.erase(m_Units.begin() + std::ptrdiff_t(index));
            continue;
        }
        // A dead unit leaves play only after it is ready and its graphics have settled. It stays
        // in m_Units, where FindUnitByObjectID can still find it on request; being unregistered,
        // it is not handled again.
        if (unit != nullptr && unit->IsRegistered() && unit->CBasicGameObject::IsDestroyed() && unit->IsReady() != 0 &&
            unit->IsGraphicsDirty() == 0) {
            LeavePlay(*unit);
        }
        ++index;
    }
}

// Returns 0 while the fight goes on, including the time when one side is gone but some unit is
// still busy. The outcome is written in the call that finds everything at rest.
int32_t CTacticalBattle::CheckBattleOver()
{
    if (m_BattleOver != 0 || m_Started == 0 || m_Results.Get() == nullptr) {
        return m_BattleOver;
    }
    bool attackersLeft = false;
    bool defendersLeft = false;
    for (const CTacticalUnit* unit : m_Units) {
        if (unit == nullptr || unit->CBasicGameObject::IsDestroyed()) {
            continue;
        }
        attackersLeft = attackersLeft || unit->CBasicGameObject::GetOwner() == m_AttackingPlayer;
        defendersLeft = defendersLeft || unit->CBasicGameObject::GetOwner() == m_DefendingPlayer;
    }
    if ((attackersLeft && defendersLeft) || IsAnyUnitBusy() != 0) {
        return 0;
    }
    // Both sides gone counts as the attacker's victory.
    const char* line = !defendersLeft ? "AttackerVictoryLine" : "DefenderVictoryLine";
    m_BattleLog << '\n' << GetGameText("BattleReport", line);
    m_Results->SetOutcome(!defendersLeft ? CBattleResults::OUTCOME_ATTACKER_WON : CBattleResults::OUTCOME_DEFENDER_WON);
    m_Results->CaptureFinalState();
    // The log goes into the results before they are processed and shown, and after the victory
    // line was added to it.
    m_Results->SetDescription(m_BattleLog.str());
    ProcessBattleResults(m_Results.Get());
    m_Results->SetTacticalMark(1);
    GetGamePresentation().OpenBattleResolution(m_Results.Get(), 1);
    ClearPendingBattlePopupMark(m_Attacker.Get() != nullptr ? m_Attacker->GetObjectID() : -1);
    FireBattleEnded();
    return 1;
}

// The stats are refreshed while the units still exist, since EndBattle releases them. The results
// are dropped last: EndBattle reads the city from them.
void CTacticalBattle::CloseBattle()
{
    RemoveAllUnitsFromMap();
    RefreshUnitStats();
    EndBattle();
    GetGamePresentation().CloseTacticalBattleScreen();
    if (CWorld* world = GetWorld()) {
        if (world->CheckGameOver() != 0) {
            world->ShowGameOver();
        }
    }
    m_Results.Reset();
}

// Gives up the list's own reference to each unit. Marking the unit destroyed comes first, because
// the pointer may no longer be used after Release.
void CTacticalBattle::ReleaseUnits(std::vector<CTacticalUnit*>& units)
{
    for (CTacticalUnit* unit : units) {
        if (unit != nullptr) {
            unit->SetRegistered(false);
            unit->SetDestroyed(true, true);
            unit->Release();
        }
    }
    units.clear();
}

// Can be called again without harm: once m_SetUp is 0 it returns at once, as when Reset follows
// CloseBattle. The results and m_BattleOver are left as they are, and Reset or the next UpdateData
// clears them.
void CTacticalBattle::EndBattle()
{
    if (m_SetUp == 0) {
        return;
    }
    CWorld* world = GetWorld();
    // The city fought over takes its garrison back: the defending army it
    // gathered is disbanded and its strength counted anew. A razed city is
    // no longer listed.
    CCity* city = m_Results.Get() != nullptr ? m_Results->GetCity() : nullptr;
    if (city != nullptr && world != nullptr) {
        SmartPtr<CCity> listed;
        listed.Attach(world->GetCityByID(city->GetCityID()));
        // Only the very object the battle was fought over is touched, not another city found under
        // the same id.
        if (listed.Get() == city) {
            CUnit* army = m_Defender.Get() != nullptr && !m_Defender->IsDestroyed() ? m_Defender.Get() : nullptr;
            listed->DisbandDefenders(army);
            listed->UpdateDefenseStrength();
        }
    }
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        if (CProcessManager* manager = shell->GetProcessManager()) {
            for (uint32_t type : TACTICAL_BATTLE_PROCESS_TYPES) {
                std::vector<SmartPtr<CProcess>> found;
                manager->FindProcessesOfType(type, found, 1, 0);
                for (const SmartPtr<CProcess>& process : found) {
                    process->Kill();
                }
            }
        }
    }
    if (m_Attacker.Get() != nullptr) {
        // Needs the attacker's id, so it has to come before m_Attacker is reset below.
        MarkBattleOfAttackerFought(m_Attacker->GetObjectID());
    }
    m_TurnOrder.Clear();
    RemoveAllUnitsFromMap();
    // The units go after the processes were killed and the turn order emptied, so that neither is
    // left working with a released unit.
    ReleaseUnits(m_Units);
    ReleaseUnits(m_Departed);
    m_Attacker.Reset();
    m_Defender.Reset();
    ClearDeploymentAreas();
    if (world != nullptr) {
        world->ClearTacticalUnits();
        world->EndTacticalMapModifiers();
    }
    GetGamePresentation().ClearTacticalScreen();
    DeleteDestroyedTacticalUnits();
    // The battle map's objects and mapper go with the battle; the next one
    // makes its own.
    if (world != nullptr) {
        world->ClearTacticalMapObjects();
    }
    DestroyTacticalSectorMapper();
    // So does the map: an empty one stays for the next battle to read into.
    // After the world's clear there is none, and none is made.
    if (world != nullptr && world->TacticalMapData != nullptr) {
        world->CreateTacticalMapData();
    }
    m_Started = 0;
    m_SetUp = 0;
    m_AutoPlay = 0;
    m_CloseOnceIdle = 0;
}

// Brings the object back to a state without a battle, ending a running one first. The destructor
// relies on this to release the units.
void CTacticalBattle::Reset()
{
    EndBattle();
    m_Results.Reset();
    m_BattleOver = 0;
    m_AttackingPlayer = -1;
    m_DefendingPlayer = -1;
    m_BattleLog.str(std::string());
    m_BattleLog.clear();
    m_AIDecisions.clear();
    m_StallHealth = -1;
    m_StallHarmSince = 0;
}

// Returns the first live unit in list order, borrowed: no reference is added, unlike in
// FindUnitByObjectID.
CTacticalUnit* CTacticalBattle::FindUnitAtTile(int32_t x, int32_t y, int32_t useFootprint) const
{
    for (CTacticalUnit* unit : m_Units) {
        if (!IsLive(unit)) {
            continue;
        }
        // The footprint is a square around the unit's tile. A unit at (10, 10) with radius 1 is
        // found on tiles 9 to 11 both ways; without the footprint only on its own tile.
        const int32_t radius = useFootprint != 0 ? unit->GetFootprintRadius() : 0;
        if (std::abs(unit->CBasicGameObject::GetTileX() - x) <= radius &&
            std::abs(unit->CBasicGameObject::GetTileY() - y) <= radius) {
            return unit;
        }
    }
    return nullptr;
}

// The unit comes back with a reference added, which the caller must release. includeDead also
// finds units that have left play but are still in m_Units; those that fled are not searched, see
// HasUnitLeftBattle.
CTacticalUnit* CTacticalBattle::FindUnitByObjectID(int32_t objectID, int32_t includeDead) const
{
    for (CTacticalUnit* unit : m_Units) {
        if (unit != nullptr && unit->CBasicGameObject::GetObjectID() == objectID && (includeDead != 0 || IsLive(unit))) {
            unit->AddRef();
            return unit;
        }
    }
    return nullptr;
}

int32_t CTacticalBattle::IsUnitAtTile(int32_t x, int32_t y) const
{
    return FindUnitAtTile(x, y, 0) != nullptr ? 1 : 0;
}

int32_t CTacticalBattle::HasUnitLeftBattle(int32_t objectID) const
{
    for (const CTacticalUnit* unit : m_Departed) {
        if (unit != nullptr && unit->CBasicGameObject::GetObjectID() == objectID) {
            return 1;
        }
    }
    return 0;
}

// Destroyed units count as long as they are registered, so CheckBattleOver waits for a dying unit
// to become ready as well.
int32_t CTacticalBattle::IsAnyUnitBusy() const
{
    for (const CTacticalUnit* unit : m_Units) {
        if (unit == nullptr || !unit->IsRegistered()) {
            continue;
        }
        if (unit->IsMovingAlongPath() || unit->IsReady() == 0 || unit->GetAttackTarget() != nullptr ||
            unit->IsCasting() != 0) {
            return 1;
        }
    }
    return 0;
}

// Borrowed, like the result of GetNextUnit; null when no entry is current.
CTacticalUnit* CTacticalBattle::GetCurrentUnit() const
{
    const InitiativeEvent* current = m_TurnOrder.GetCurrentEntry();
    return current != nullptr ? current->GetUnit() : nullptr;
}

CTacticalUnit* CTacticalBattle::GetNextUnit() const
{
    const CTacticalTurnOrder::EntryList& waiting = m_TurnOrder.GetWaitingEntries();
    return waiting.empty() ? nullptr : waiting.front()->GetUnit();
}

void CTacticalBattle::AppendUnitCombatLog(CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    m_BattleLog << unit->GetCombatLogText();
    // Cleared so that the same lines do not enter the battle log again with the next call.
    unit->ClearCombatLog();
}

void CTacticalBattle::AppendUnitCombatLogAndDamage(CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    AppendUnitCombatLog(unit);
    if (CUnit* worldUnit = unit->GetWorldUnit()) {
        // Adds the last damage on every call and does not reset it, so this should run once per
        // strike.
        worldUnit->SetBattleDamageDealt(worldUnit->GetBattleDamageDealt() + unit->GetLastDamageDealt());
    }
}

namespace
{
void ReleaseTacticalUnitList(std::vector<CTacticalUnit*>& units)
{
    for (CTacticalUnit* unit : units) {
        if (unit != nullptr) {
            unit->Release();
        }
    }
    units.clear();
}
}

// Whatever out holds is released first, so it must be empty or hold only references its owner may
// give up. The new entries each carry a reference that the caller has to release.
void CTacticalBattle::GetUnitsOfPlayer(int32_t player, std::vector<CTacticalUnit*>& out) const
{
    ReleaseTacticalUnitList(out);
    for (CTacticalUnit* unit : m_Units) {
        if (IsLive(unit) && unit->CBasicGameObject::GetOwner() == player) {
            unit->AddRef();
            out.push_back(unit);
        }
    }
}

// Follows the same rules for references as GetUnitsOfPlayer. The distance is measured as a square
// from the unit's own tile, without regard to its footprint.
void CTacticalBattle::GetUnitsNear(std::vector<CTacticalUnit*>& out, int32_t x, int32_t y, int32_t radius) const
{
    ReleaseTacticalUnitList(out);
    for (CTacticalUnit* unit : m_Units) {
        if (!IsLive(unit)) {
            continue;
        }
        // A radius of -1 takes every live unit, wherever it stands.
        if (radius == -1 || (std::abs(unit->CBasicGameObject::GetTileX() - x) <= radius &&
                             std::abs(unit->CBasicGameObject::GetTileY() - y) <= radius)) {
            unit->AddRef();
            out.push_back(unit);
        }
    }
}

// A cast by a player on neither side, or one that comes after the results are gone, is not
// recorded.
void CTacticalBattle::RecordSpellCastForSide(const CSpellDef* spell, int32_t player)
{
    if (spell == nullptr || m_Results.Get() == nullptr) {
        return;
    }
    if (player == m_AttackingPlayer) {
        m_Results->RecordAttackerSpellCast(spell);
    } else if (player == m_DefendingPlayer) {
        m_Results->RecordDefenderSpellCast(spell);
    }
}
