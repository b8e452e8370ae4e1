#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <unordered_map>

namespace
{
using UnitList = std::vector<CUnit*>;

void ReleaseOrders(UnitList& list)
{
    for (CUnit* unit : list) {
        if (unit != nullptr) {
            unit->Release();
        }
    }
    list.clear();
}

bool IsListed(const UnitList& list, const CUnit* unit)
{
    return std::find(list.begin(), list.end(), unit) != list.end();
}

// Releases the entry and takes it out; the next entry's position.
UnitList::iterator DropEntry(UnitList& list, UnitList::iterator entry)
{
    if (*entry != nullptr) {
        (*entry)->Release();
    }
    return list.erase(entry);
}

bool GetGameOption(const char* key)
{
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr && prefs->GetInt("GameOptions", key, 0) != 0;
}

bool IsUnitInArmy(const CUnit* unit)
{
    return unit != nullptr && unit->IsInArmy();
}

// Caravans walk their routes on their own once sent.
bool MovesAutomatically(const CMobileGameObject& unit)
{
    return unit.IsCaravan();
}

// Executing a move order: walking a step, or on its way to a destination not
// reached yet with moves left this turn. A unit whose journey takes more
// turns has finished for this one once its moves are spent.
bool IsOnMoveOrder(const CMobileGameObject& unit)
{
    return unit.IsMovingAlongPath() ||
           (unit.HasDestination() && !unit.IsAtDestination() && unit.GetMovesLeft() > 0);
}

// Still in motion for the moving list: walking a step, or its move
// animation (status 2) still running.
bool IsStillInMotion(const CUnit& unit)
{
    return unit.IsMovingAlongPath() || unit.GetAnimationStatus() == 2;
}

// The reasons a listed unit has nothing left to do whatever its moves.
bool IsOffTheList(const CUnit& unit, int32_t owner)
{
    return unit.IsDestroyed() || unit.GetOwner() != owner || IsUnitInArmy(&unit) || !unit.IsRegistered() ||
           (unit.GetTileX() == -1 && unit.GetTileY() == -1);
}

// The unit's current order goes on for the frame: an automated order picks
// its next move when it has none, then the walk goes on.
void AdvanceOrder(CMobileGameObject& unit, float elapsedSeconds)
{
    if (!unit.HasDestination() && unit.HasOrderOrMove()) {
        unit.ContinueAutomatedOrder();
    }
    if (unit.HasDestination() || unit.IsMovingAlongPath()) {
        unit.UpdateMotion(elapsedSeconds);
    }
}

bool IsSortedBefore(const CUnit* first, const CUnit* second)
{
    if (first->GetSectorX() != second->GetSectorX()) {
        return first->GetSectorX() < second->GetSectorX();
    }
    return first->GetSectorY() < second->GetSectorY();
}
}

uint32_t CPlayer::GetAwaitingOrdersCount() const
{
    CRecursiveLockGuard hold(m_OrderLock);
    return uint32_t(m_AwaitingOrders.size());
}

uint32_t CPlayer::GetStandingOrdersCount() const
{
    CRecursiveLockGuard hold(m_OrderLock);
    return uint32_t(m_StandingOrders.size());
}

uint32_t CPlayer::GetMovingUnitsCount() const
{
    CRecursiveLockGuard hold(m_OrderLock);
    return uint32_t(m_MovingUnits.size());
}

uint32_t CPlayer::GetDeferredOrdersCount() const
{
    CRecursiveLockGuard hold(m_OrderLock);
    return uint32_t(m_DeferredAwaitingOrders.size());
}

void CPlayer::UpdateUnitAwaitingOrders(CUnit* unit)
{
    const IGameContext& context = GetGameContext();
    if (unit == nullptr || (context.IsMultiplayer() && !context.IsHost())) {
        return;
    }
    // Units reach here from the turn threads too (units placed in a group,
    // spawns): the lists are taken under their lock every time.
    CRecursiveLockGuard hold(m_OrderLock);
    if (m_TurnEnded != 0) {
        unit->AddRef();
        m_DeferredAwaitingOrders.push_back(unit);
        return;
    }
    if (m_UnitsAutoMoved != 0) {
        return;
    }
    if (MovesAutomatically(*unit)) {
        unit->AddRef();
        m_StandingOrders.push_back(unit);
    }
    if (IsUnitInArmy(unit)) {
        return;
    }
    // A unit that moves on its own stays on the standing list only when it
    // was there before: the first entry goes, the one appended above stays.
    const auto standing = std::find(m_StandingOrders.begin(), m_StandingOrders.end(), unit);
    if (standing != m_StandingOrders.end()) {
        DropEntry(m_StandingOrders, standing);
    }
    if (IsListed(m_AwaitingOrders, unit)) {
        return;
    }
    unit->AddRef();
    m_AwaitingOrders.push_back(unit);
    m_ReadyForAutoTurn = 0;
    m_RescanAwaitingOrders = 1;
    if (IsLocalPlayer() && !GetGameOption("AutoTurn")) {
        m_DoneMoving = 0;
    }
}

void CPlayer::FlushDeferredUnitOrders()
{
    if (m_TurnEnded != 0) {
        return;
    }
    UnitList deferred;
    {
        CRecursiveLockGuard hold(m_OrderLock);
        deferred.swap(m_DeferredAwaitingOrders);
    }
    for (CUnit* unit : deferred) {
        UpdateUnitAwaitingOrders(unit);
    }
    ReleaseOrders(deferred);
}

void CPlayer::AddMovingUnit(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_OrderLock);
    if (!IsListed(m_MovingUnits, unit)) {
        unit->AddRef();
        m_MovingUnits.push_back(unit);
    }
}

void CPlayer::ResetTurnOrders()
{
    m_UnitsAutoMoved = 0;
    m_UnitsMoving = 0;
    m_DoneMoving = 0;
    CRecursiveLockGuard hold(m_OrderLock);
    // The busy count belongs to the awaiting list it was counted on: kept
    // past the list, it would hold the standing-orders pass off for good.
    m_BusyCount = 0;
    if (!m_AwaitingOrders.empty()) {
        m_RescanAwaitingOrders = 1;
    }
    ReleaseOrders(m_AwaitingOrders);
    ReleaseOrders(m_StandingOrders);
    ReleaseOrders(m_MovingUnits);
    ReleaseOrders(m_DeferredAwaitingOrders);
}

void CPlayer::RebuildUnitOrderLists()
{
    CRecursiveLockGuard orders(m_OrderLock);
    CRecursiveLockGuard units(m_UnitLock);
    const bool computer = IsAI();
    for (CUnit* unit : m_Units) {
        if (unit == nullptr || unit->IsDestroyed() || !unit->CanMove() || IsUnitInArmy(unit)) {
            continue;
        }
        UnitList* list = &m_AwaitingOrders;
        if (!computer) {
            if (unit->IsMovingAlongPath()) {
                list = &m_MovingUnits;
            } else if (unit->HasDestination() || unit->HasOrderOrMove() || MovesAutomatically(*unit)) {
                list = &m_StandingOrders;
            }
        }
        unit->AddRef();
        list->push_back(unit);
    }
    if (!computer) {
        for (UnitList* list : {&m_AwaitingOrders, &m_MovingUnits, &m_StandingOrders}) {
            std::stable_sort(list->begin(), list->end(), IsSortedBefore);
        }
    }
}

void CPlayer::RecountBusyUnits()
{
    CRecursiveLockGuard hold(m_OrderLock);
    m_BusyCount = 0;
    for (CUnit* unit : m_AwaitingOrders) {
        const bool finished = unit == nullptr || !unit->IsRegistered() || IsOffTheList(*unit, m_PlayerIndex) ||
                              (!unit->CanMove() && !IsOnMoveOrder(*unit));
        if (finished) {
            continue;
        }
        if (unit->IsMovementPaused()) {
            ++m_BusyCount;
            break;
        }
        if (IsOnMoveOrder(*unit)) {
            ++m_BusyCount;
        }
    }
}

bool CPlayer::RunMovingPass(float elapsedSeconds)
{
    bool changed = false;
    CRecursiveLockGuard hold(m_OrderLock);
    // By index: a unit's movement may set another unit moving, which joins
    // the list meanwhile and is walked in this pass too.
    for (size_t index = 0; index < m_MovingUnits.size();) {
        // Held for the pass: the list's own reference may go meanwhile.
        SmartPtr<CUnit> unit(m_MovingUnits[index]);
        const bool live = unit && unit->IsRegistered() && !unit->IsDestroyed();
        // A unit that set out from the awaiting or standing orders is walked
        // by that list's pass: here it only counts as moving until it stops,
        // or it would walk twice in a frame.
        const bool walkedElsewhere =
            unit && (IsListed(m_AwaitingOrders, unit.Get()) || IsListed(m_StandingOrders, unit.Get()));
        if (live && IsStillInMotion(*unit)) {
            if (walkedElsewhere) {
                ++index;
                continue;
            }
            unit->UpdateMovement(elapsedSeconds);
            if (unit->IsMovementPaused()) {
                // Paused by a conversation or a battle window: the rest of
                // the list waits for the next frame.
                unit->SetMovementPaused(false);
                return changed;
            }
            ++index;
            continue;
        }
        if (live && !walkedElsewhere) {
            unit->UpdateMovement(elapsedSeconds);
        }
        if (unit && !walkedElsewhere && unit->HasDestination()) {
            UpdateUnitAwaitingOrders(unit.Get());
        }
        // The unit's entry is looked for afresh: the list may have changed
        // under the calls above.
        if (index >= m_MovingUnits.size() || m_MovingUnits[index] != unit.Get()) {
            const auto found = std::find(m_MovingUnits.begin(), m_MovingUnits.end(), unit.Get());
            if (found == m_MovingUnits.end()) {
                continue;
            }
            index = size_t(found - m_MovingUnits.begin());
        }
        DropEntry(m_MovingUnits, m_MovingUnits.begin() + std::ptrdiff_t(index));
        changed = true;
    }
    return changed;
}

bool CPlayer::RunStandingOrdersPass(float elapsedSeconds, bool& requestTurn)
{
    bool changed = false;
    CRecursiveLockGuard hold(m_OrderLock);
    ReleaseOrders(m_AwaitingOrders);
    for (auto entry = m_StandingOrders.begin(); entry != m_StandingOrders.end();) {
        CUnit* unit = *entry;
        bool finished = unit == nullptr || IsOffTheList(*unit, m_PlayerIndex);
        if (!finished && unit->IsMovementPaused()) {
            unit->SetMovementPaused(false);
            break;
        }
        if (!finished && !unit->CanMove() && !IsOnMoveOrder(*unit)) {
            finished = true;
        }
        if (!finished) {
            AdvanceOrder(*unit, elapsedSeconds);
            if (IsOffTheList(*unit, m_PlayerIndex)) {
                finished = true;
            } else if (IsOnMoveOrder(*unit)) {
                finished = false;
            } else if (unit->IsMovementPaused()) {
                unit->SetMovementPaused(false);
                break;
            } else {
                finished = !unit->CanMove() || !(unit->HasDestination() || unit->HasOrderOrMove());
            }
        }
        if (finished) {
            entry = DropEntry(m_StandingOrders, entry);
            changed = true;
        } else {
            ++entry;
        }
    }
    requestTurn = m_StandingOrders.empty() && m_MovingUnits.empty();
    return changed;
}

bool CPlayer::RunAwaitingOrdersPass(float elapsedSeconds, UnitList& selections)
{
    bool changed = false;
    const CWorld* world = GetWorld();
    const bool turnRunning = world != nullptr && world->WorldReady.load() != 0;
    const bool autoTurn = world != nullptr && world->AutoTurn != 0;
    const int32_t localIndex = world != nullptr ? world->LocalPlayerIndex : -1;
    const IGameContext& context = GetGameContext();
    const bool choosesNext = (context.IsMultiplayer() && context.IsHost()) ||
                             (m_PlayerIndex == localIndex && GetGameOption("AutoSelectNextUnit"));
    CRecursiveLockGuard hold(m_OrderLock);
    m_BusyCount = 0;
    m_RescanAwaitingOrders = 0;
    for (auto entry = m_AwaitingOrders.begin(); entry != m_AwaitingOrders.end();) {
        CUnit* unit = *entry;
        bool finished = unit == nullptr || !unit->IsRegistered() || IsOffTheList(*unit, m_PlayerIndex) ||
                        (!unit->CanMove() && !IsOnMoveOrder(*unit));
        if (!finished && turnRunning) {
            AdvanceOrder(*unit, elapsedSeconds);
            finished = IsOffTheList(*unit, m_PlayerIndex) || !(IsOnMoveOrder(*unit) || unit->CanMove());
            if (finished && unit->IsMovementPaused()) {
                finished = false;
            }
        }
        if (m_RescanAwaitingOrders != 0) {
            // A unit joined the list while this one was advanced: the walk
            // starts again from the head.
            m_RescanAwaitingOrders = 0;
            entry = m_AwaitingOrders.begin();
            continue;
        }
        if (!finished || m_PendingBattlePopups > 0) {
            if (unit != nullptr && unit->IsMovementPaused()) {
                unit->SetMovementPaused(false);
                ++m_BusyCount;
                break;
            }
            if (unit != nullptr && IsOnMoveOrder(*unit)) {
                ++m_BusyCount;
            }
            ++entry;
            continue;
        }
        // A computer player's unit still on its way stays listed: only the
        // local player's units leave once their order is done.
        const bool keeps = unit != nullptr && unit->HasDestination() && !unit->IsAtDestination() &&
                           IsOnMoveOrder(*unit) && unit->GetOwner() != localIndex;
        if (keeps) {
            ++entry;
        } else {
            entry = DropEntry(m_AwaitingOrders, entry);
            changed = true;
        }
        if (!choosesNext || m_AwaitingOrders.empty()) {
            continue;
        }
        // The entry after the finished unit, else the head; no other is tried.
        const bool wrapped = entry == m_AwaitingOrders.end();
        CUnit* candidate = wrapped ? m_AwaitingOrders.front() : *entry;
        if (candidate == nullptr || candidate->IsCaravan() ||
            (!wrapped && candidate->IsDestroyed()) || autoTurn) {
            continue;
        }
        candidate->AddRef();
        selections.push_back(candidate);
    }
    return changed;
}

void CPlayer::ProcessUnitOrders(float elapsedSeconds)
{
    CWorld* world = GetWorld();
    const bool autoTurn = world != nullptr && world->AutoTurn != 0;
    if (m_PendingBattlePopups > 0 && !autoTurn) {
        return;
    }
    if (m_IsDead != 0) {
        MarkTurnEnded();
    }
    bool changed = RunMovingPass(elapsedSeconds);
    if (m_UnitsAutoMoved != 0) {
        CheckDoneMoving();
        if (m_DoneMoving != 0) {
            if (!GetGameContext().IsMultiplayer() || IsAI()) {
                return;
            }
            RequestAutoTurn();
            return;
        }
    }
    if (m_UnitsAutoMoved == 0 && IsAI()) {
        // The lists are the order lock's: the world's unit lock is not
        // taken as well, the passes take it inside the order lock.
        bool idle = false;
        {
            CRecursiveLockGuard orders(m_OrderLock);
            idle = m_AwaitingOrders.empty() && m_MovingUnits.empty();
        }
        if (idle) {
            RequestReadyForAutoTurn(1);
        }
    }
    // The turn threads reset the lists (and the busy count with them) under
    // the order lock: it is read under it too.
    bool busy = false;
    {
        CRecursiveLockGuard hold(m_OrderLock);
        if (m_AwaitingOrders.empty()) {
            // No unit is left to be busy (the list was let go elsewhere).
            m_BusyCount = 0;
        }
        busy = m_BusyCount != 0;
    }
    // The requests and selections that follow a pass post events and call
    // the screens: they are made once the order lock is let go.
    if (m_UnitsAutoMoved != 0 && !busy) {
        bool requestTurn = false;
        changed = RunStandingOrdersPass(elapsedSeconds, requestTurn) || changed;
        if (requestTurn) {
            RequestNewTurn();
        }
    } else if (GetAwaitingOrdersCount() != 0) {
        UnitList selections;
        changed = RunAwaitingOrdersPass(elapsedSeconds, selections) || changed;
        for (CUnit* candidate : selections) {
            if (!GetGameContext().IsMultiplayer()) {
                SelectUnit(candidate, 1);
            } else {
                RequestSelectNextUnit(candidate->GetObjectID());
            }
        }
        ReleaseOrders(selections);
    }
    if (changed && m_ReadyForAutoTurn == 0 && GetAwaitingOrdersCount() == 0 && GetMovingUnitsCount() == 0) {
        RequestReadyForAutoTurn(1);
    }
}

int32_t CPlayer::SelectNextMovableUnit(CUnit* unit)
{
    if (m_Units.empty()) {
        return 0;
    }
    const auto given = std::find(m_Units.begin(), m_Units.end(), unit);
    const size_t start = given != m_Units.end() ? size_t(given - m_Units.begin()) + 1 : 0;
    const size_t count = m_Units.size();
    for (size_t step = 0; step < count; ++step) {
        CUnit* candidate = m_Units[(start + step) % count];
        if (candidate == nullptr || candidate == unit || !candidate->CanMove() || MovesAutomatically(*candidate) ||
            candidate->GetMoveModeCode() != CMobileGameObject::MOVE_MODE_NONE || candidate->HasDestination()) {
            continue;
        }
        SelectUnit(candidate, 1);
        return 1;
    }
    return 0;
}

void CPlayer::RunComputerPlayerFrame()
{
    if (m_IsDead != 0 || !IsAI()) {
        return;
    }
    UpdateAI();
    // A player still waiting for its units' moves ends its turn itself.
    if (CheckEndOfTurnMoves() != 0) {
        return;
    }
    // Otherwise whatever turn it is in is over at once, whether or not it is
    // the local player: the units' orders end it through the requests.
    if (m_TurnEnded == 0) {
        SetWantsToEndTurn(1);
        RequestNewTurn();
    }
}

void CPlayer::SaveUnitOrderLists(CSaveArchive* archive) const
{
    CRecursiveLockGuard hold(m_OrderLock);
    for (const UnitList* list : {&m_AwaitingOrders, &m_StandingOrders, &m_MovingUnits, &m_DeferredAwaitingOrders}) {
        archive->WriteInt32(int32_t(list->size()));
        for (const CUnit* unit : *list) {
            archive->WriteInt32(unit != nullptr ? unit->GetObjectID() : -1);
        }
    }
}

int CPlayer::ReadUnitOrderLists(CSaveArchive* archive, std::vector<std::vector<int32_t>>& lists)
{
    constexpr size_t ORDER_LIST_COUNT = 4;
    constexpr size_t ID_BYTES = 4;
    lists.assign(ORDER_LIST_COUNT, {});
    for (std::vector<int32_t>& ids : lists) {
        const uint32_t count = archive->ReadCount(ID_BYTES);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            ids.push_back(archive->ReadInt32());
        }
    }
    return archive->HasError() ? 0 : 1;
}

void CPlayer::RestoreUnitOrderLists(const std::vector<std::vector<int32_t>>& lists)
{
    CRecursiveLockGuard orders(m_OrderLock);
    std::unordered_map<int32_t, CUnit*> byId;
    {
        CRecursiveLockGuard units(m_UnitLock);
        CRecursiveLockGuard champions(m_ChampionLock);
        for (const UnitList* owned : {&m_Units, &m_Champions}) {
            for (CUnit* unit : *owned) {
                if (unit != nullptr && !unit->IsDestroyed()) {
                    byId.emplace(unit->GetObjectID(), unit);
                }
            }
        }
    }
    UnitList* const targets[] = {&m_AwaitingOrders, &m_StandingOrders, &m_MovingUnits, &m_DeferredAwaitingOrders};
    for (size_t i = 0; i < std::size(targets); ++i) {
        ReleaseOrders(*targets[i]);
        if (i >= lists.size()) {
            continue;
        }
        for (int32_t id : lists[i]) {
            const auto found = byId.find(id);
            if (found != byId.end()) {
                found->second->AddRef();
                targets[i]->push_back(found->second);
            }
        }
    }
}
