// A computer owner's requests to its city, applied on the game thread.
#include "game/City/CityListener.h"

#include "engine/Core/Event.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"

#include <vector>

void CCityListener::OnClearProductionQueue(CEvent& event)
{
    std::vector<CImprovement*> queued;
    m_City->GetQueuedImprovements(queued, 0);
    std::vector<int32_t> ids;
    for (CImprovement* improvement : queued) {
        ids.push_back(improvement->GetObjectID());
        improvement->Release();
    }
    // An empty queue is cleared already; the owner's build list is asked
    // for again, and a cancelled build costs no fee.
    if (!ids.empty() && m_City->DestroyImprovements({}, ids, 1, 0) == 0) {
        RefuseUnchanged(event, EVENT_GENERIC_CITY_MSG);
    }
}

void CCityListener::OnHurryFirstTraining(CEvent& event, int32_t gold)
{
    if (m_City->GetTrainingQueueLength() == 0) {
        RefuseUnchanged(event, EVENT_GENERIC_CITY_MSG);
        return;
    }
    m_City->CompleteFirstTraining();
    CPlayer* owner = m_City->GetOwnerPlayer();
    if (owner != nullptr && gold > 0) {
        owner->AddGold(-float(gold));
    }
}

void CCityListener::OnGrowPopulation(CEvent& event, int32_t amount)
{
    // The bound is the request's: a record that names more is damaged.
    if (amount < 1 || amount > CCity::MAX_REQUESTED_GROWTH) {
        RefuseUnchanged(event, EVENT_GENERIC_CITY_MSG);
        return;
    }
    // The bonus grows the city only as far as its food feeds: beyond that
    // the city would starve and its own growth would take the people back
    // the next turn. A city already there, or above, keeps its people.
    const int32_t fed = m_City->GetFoodSupportedPopulation();
    if (fed != -1 && int32_t(m_City->GetPopulation()) >= fed) {
        return;
    }
    m_City->AdjustPopulation(amount, 1, fed);
}
