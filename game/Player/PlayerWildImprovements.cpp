// Finding a player's improvement by object id and taking away an
// improvement that stands outside any city.
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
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
        // Its city's production queue lets it go, and the queues' panel
        // shows it no longer.
        SmartPtr<CCity> city;
        const int32_t cityId = improvement->GetQueuedInCityID();
        if (cityId != -1) {
            city.Attach(FindCityById(cityId));
        }
        if (city) {
            if (CCityBuildingManager* queue = city->GetBuildingManager()) {
                queue->RemoveQueuedImprovement(improvement);
            }
            improvement->SetQueuedInCityID(-1);
            if (CImprovement* hub = city->GetCityHub()) {
                CBasicGameObject* hubObject = hub->GetGameObject();
                GetGamePresentation().RequestObjectPanelRefresh(hubObject, CITY_QUEUE_PANEL_SECTION);
                hubObject->Release();
            }
        }
        // An outpost upgrade still being built leaves its outpost's list.
        SmartPtr<CImprovement> outpost;
        if (improvement->GetAttachedToOutpostID() != -1) {
            outpost.Attach(FindImprovementById(improvement->GetAttachedToOutpostID(), 0));
        }
        if (outpost && outpost->DetachUpgrade(improvement)) {
            improvement->Release();
        }
    }
    if (playSound != 0) {
        GetGamePresentation().PlaySound("Raze", 1, 1);
    }
}
