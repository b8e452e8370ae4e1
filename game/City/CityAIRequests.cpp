// What a computer owner asks of its city: each request posts one generic
// city command to the city's listener, applied on the game thread.
#include "game/City/City.h"

#include "game/Events/CityEventRecords.h"

int32_t CCity::RequestClearProductionQueue()
{
    return PostGenericCityCommand(CEventData_GenericCityMsg::CLEAR_PRODUCTION_QUEUE, -1);
}

int32_t CCity::RequestHurryFirstTraining(int32_t gold)
{
    return PostGenericCityCommand(CEventData_GenericCityMsg::HURRY_FIRST_TRAINING, gold);
}

std::string CCity::GetAILastImprovement() const
{
    std::lock_guard<std::mutex> hold(m_AILastImprovementLock);
    return m_AILastImprovement;
}

void CCity::SetAILastImprovement(const std::string& name)
{
    std::lock_guard<std::mutex> hold(m_AILastImprovementLock);
    m_AILastImprovement = name;
}

int32_t CCity::RequestGrowPopulation(int32_t amount)
{
    if (amount < 1 || amount > MAX_REQUESTED_GROWTH) {
        return 0;
    }
    return PostGenericCityCommand(CEventData_GenericCityMsg::GROW_POPULATION, amount);
}
