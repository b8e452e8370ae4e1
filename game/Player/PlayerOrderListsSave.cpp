// The player's order lists in a saved game. The lists are filled for the
// coming turn before the turn ends; a unit that joins the player after that
// (a caravan its city sends out, a spawn) waits for the next fill. A loaded
// game refilled from every unit would move such a unit one turn early, so
// the lists travel with the game as the ids of the units on them.
#include "game/Player/Player.h"

#include "engine/Core/SaveArchive.h"
#include "game/Objects/Unit.h"

#include <algorithm>

namespace
{
constexpr size_t ORDER_LIST_ID_BYTES = 4;

void WriteUnitIds(CSaveArchive* archive, const std::vector<CUnit*>& units)
{
    int32_t count = 0;
    for (const CUnit* unit : units) {
        count += unit != nullptr ? 1 : 0;
    }
    archive->WriteInt32(count);
    for (const CUnit* unit : units) {
        if (unit != nullptr) {
            archive->WriteInt32(unit->GetObjectID());
        }
    }
}
} // namespace

void CPlayer::SaveUnitOrderLists(CSaveArchive* archive) const
{
    CRecursiveLockGuard hold(m_OrderLock);
    WriteUnitIds(archive, m_AwaitingOrders);
    WriteUnitIds(archive, m_MovingUnits);
    WriteUnitIds(archive, m_StandingOrders);
    WriteUnitIds(archive, m_DeferredAwaitingOrders);
}

void CPlayer::LoadUnitOrderLists(CSaveArchive* archive)
{
    for (std::vector<int32_t>& ids : m_LoadedOrderLists) {
        ids.clear();
        const uint32_t count = archive->ReadCount(ORDER_LIST_ID_BYTES);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            ids.push_back(archive->ReadInt32());
        }
    }
    m_HasLoadedOrderLists = !archive->HasError();
}

void CPlayer::RestoreUnitOrderLists()
{
    m_HasLoadedOrderLists = false;
    CRecursiveLockGuard orders(m_OrderLock);
    CRecursiveLockGuard units(m_UnitLock);
    CRecursiveLockGuard champions(m_ChampionLock);
    const auto findUnit = [this](int32_t id) -> CUnit* {
        for (const std::vector<CUnit*>* list : {&m_Units, &m_Champions}) {
            const auto found = std::find_if(list->begin(), list->end(), [id](const CUnit* unit) {
                return unit != nullptr && !unit->IsDestroyed() && unit->GetObjectID() == id;
            });
            if (found != list->end()) {
                return *found;
            }
        }
        return nullptr;
    };
    std::vector<CUnit*>* lists[] = {&m_AwaitingOrders, &m_MovingUnits, &m_StandingOrders, &m_DeferredAwaitingOrders};
    for (size_t index = 0; index < m_LoadedOrderLists.size(); ++index) {
        std::vector<CUnit*>& list = *lists[index];
        for (CUnit* unit : list) {
            if (unit != nullptr) {
                unit->Release();
            }
        }
        list.clear();
        // An id no unit of the player has any more is left out.
        for (int32_t id : m_LoadedOrderLists[index]) {
            if (CUnit* unit = findUnit(id)) {
                unit->AddRef();
                list.push_back(unit);
            }
        }
        m_LoadedOrderLists[index].clear();
    }
}
