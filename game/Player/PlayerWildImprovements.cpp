// Finding a player's improvement by object id and taking away an
// improvement that stands outside any city.
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Shell/IGamePresentation.h"

#include <algorithm>

namespace
{
// The panel section that a city's building and training queues refresh.
constexpr int32_t CITY_QUEUE_PANEL_SECTION = 7;

void EraseFirst(std::vector<CImprovement*>& list, CImprovement* object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end()) {
        list.erase(found);
        object->Release();
    }
}
}

CImprovement* CPlayer::FindImprovementById(int32_t objectId, int32_t underConstruction) const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    const std::vector<CImprovement*>& list = underConstruction != 0 ? m_SecondaryImprovements : m_Improvements;
    for (CImprovement* improvement : list) {
        if (improvement != nullptr && improvement->GetObjectID() == objectId) {
            improvement->AddRef();
            return improvement;
        }
    }
    return nullptr;
}

void CPlayer::RemoveWildImprovement(CImprovement* improvement, int32_t playSound)
{
    if (improvement == nullptr) {
        return;
    }
    SmartPtr<CImprovement> held(improvement);
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        EraseFirst(m_Improvements, improvement);
        EraseFirst(m_SecondaryImprovements, improvement);
    }
    if (!improvement->IsConstructionComplete()) {
        // Its city's queues show it no longer. The city's production queue
        // and the improvements' dependent lists have no entries of their
        // own yet, so there is nothing further to take it out of.
        const int32_t cityId = improvement->GetQueuedInCityID();
        CCity* city = nullptr;
        {
            CRecursiveLockGuard hold(m_CityLock);
            for (CCity* candidate : m_Cities) {
                if (candidate != nullptr && cityId != -1 && candidate->GetCityID() == cityId) {
                    city = candidate;
                    break;
                }
            }
        }
        if (city != nullptr) {
            if (CImprovement* hub = city->GetCityHub()) {
                CBasicGameObject* hubObject = hub->GetGameObject();
                GetGamePresentation().RequestObjectPanelRefresh(hubObject, CITY_QUEUE_PANEL_SECTION);
                hubObject->Release();
            }
        }
    }
    if (playSound != 0) {
        GetGamePresentation().PlaySound("Raze", 1, 1);
    }
}
