#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/Event.h"
#include "engine/Core/StringUtils.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Events/PlayerListener.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"

#include <new>
#include <string>

namespace
{
// A copy of the list with a reference on each entry, so the caller may
// change the list (destroy, remove) while it walks the copy.
template <class T>
std::vector<T*> HeldCopy(const std::vector<T*>& list)
{
    std::vector<T*> copy;
    copy.reserve(list.size());
    for (T* object : list) {
        if (object != nullptr) {
            object->AddRef();
            copy.push_back(object);
        }
    }
    return copy;
}

template <class T>
void VisitAndRelease(std::vector<T*>& copy, const std::function<void(T*)>& visit)
{
    for (T* object : copy) {
        visit(object);
        object->Release();
    }
}

// Takes the destroyed entries out, releasing each; null entries stay.
template <class T>
int32_t DropDestroyed(std::vector<T*>& list)
{
    int32_t dropped = 0;
    auto kept = list.begin();
    for (T* object : list) {
        if (object != nullptr && object->IsDestroyed()) {
            object->Release();
            ++dropped;
        } else {
            *kept++ = object;
        }
    }
    list.erase(kept, list.end());
    return dropped;
}
}

// The visits run outside the list lock: a visit reaches the player's other
// locks (its relations under m_PlayerLock, its cities), which come before
// m_UnitLock in the lock order, and the copy's references keep every object
// alive without it.
void CPlayer::ForEachUnit(const std::function<void(CUnit*)>& visit) const
{
    std::vector<CUnit*> copy;
    {
        CRecursiveLockGuard hold(m_UnitLock);
        copy = HeldCopy(m_Units);
    }
    VisitAndRelease(copy, visit);
}

void CPlayer::ForEachImprovement(const std::function<void(CImprovement*)>& visit) const
{
    std::vector<CImprovement*> copy;
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        copy = HeldCopy(m_Improvements);
        std::vector<CImprovement*> secondary = HeldCopy(m_SecondaryImprovements);
        copy.insert(copy.end(), secondary.begin(), secondary.end());
    }
    VisitAndRelease(copy, visit);
}

int32_t CPlayer::PurgeDestroyedObjects()
{
    int32_t dropped = 0;
    {
        CRecursiveLockGuard player(m_PlayerLock);
        CRecursiveLockGuard units(m_UnitLock);
        CRecursiveLockGuard known(m_KnownObjectsLock);
        {
            CRecursiveLockGuard champions(m_ChampionLock);
            dropped += DropDestroyed(m_Champions);
        }
        dropped += DropDestroyed(m_Units);
        dropped += DropDestroyed(m_Boats);
        dropped += DropDestroyed(m_KnownObjects);
        for (ObjectList& list : m_ObjectLists) {
            dropped += DropDestroyed(list);
        }
    }
    // The casters are found through the world's unit list, whose lock the
    // world may hold while it reaches the player's locks: the drop runs
    // after the player's locks are let go (it takes m_PlayerLock itself
    // only to change the list).
    DropEnchantmentsOfDestroyedUnits();
    return dropped;
}

int CPlayer::CreateListener()
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return 0;
    }
    DropListener();
    std::string name;
    FormatString(name, "%lu", static_cast<unsigned long>(static_cast<uint32_t>(m_PlayerIndex)));
    auto* listener = new (std::nothrow) CPlayerListener(name.c_str(), this);
    if (listener == nullptr) {
        return 0;
    }
    m_ListenerId = centre->RegisterListener(listener);
    centre->Subscribe(0, m_ListenerId);
    m_Listener = listener;
    return 1;
}

void CPlayer::DropListener()
{
    if (m_Listener == nullptr) {
        return;
    }
    // The centre owns the listener and may have deleted it with itself: it
    // is unregistered only while the centre still files this very one.
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre != nullptr && centre->FindListener(m_ListenerId) == m_Listener) {
        centre->UnregisterListener(m_ListenerId);
    }
    m_Listener = nullptr;
    m_ListenerId = 0;
}

int CPlayer::PostPlayerKilled()
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return 0;
    }
    CEvent event(CEventData_PlayerKilled::EVENT_NAME, new (std::nothrow) CEventData_PlayerKilled(m_PlayerIndex));
    centre->PostTo(m_Listener != nullptr ? m_ListenerId : INVALID_LISTENER_ID, event);
    return 1;
}
