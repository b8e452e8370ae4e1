#include "game/Events/EventCityRef.h"

#include "game/City/City.h"
#include "game/Objects/IWorldQueries.h"

CEventCityRef::~CEventCityRef()
{
    Attach(nullptr);
}

void CEventCityRef::Set(CCity* city)
{
    if (city != nullptr) {
        city->AddRef();
    }
    Attach(city);
}

void CEventCityRef::ResolveByID(int32_t cityId)
{
    Attach(cityId != -1 ? GetWorldQueries()->GetCityByID(cityId) : nullptr);
}

int32_t CEventCityRef::GetCityID() const
{
    return m_City != nullptr ? m_City->GetCityID() : -1;
}

void CEventCityRef::Attach(CCity* city)
{
    CCity* old = m_City;
    m_City = city;
    // The world hands cities out, so it takes their references back.
    if (old != nullptr) {
        GetWorldQueries()->ReleaseCity(old);
    }
}
