/*
 * Holds a city for an event record; Set, ResolveByID and the destructor all swap the pointer
 * through Attach.
 */
#include "game/Events/EventCityRef.h"

#include "game/City/City.h"
#include "game/World/World.h"

CEventCityRef::~CEventCityRef()
{
    Attach(nullptr);
}

void CEventCityRef::Set(CCity* city)
{
    if (city != nullptr) {
        // Taken before Attach releases the old reference, so setting the city already held never
        // drops its last one.
        city->AddRef();
    }
    Attach(city);
}

void CEventCityRef::ResolveByID(int32_t cityId)
{
    const CWorld* world = GetWorld();
    Attach(world != nullptr ? world->GetCityByID(cityId) : nullptr);
}

int32_t CEventCityRef::GetCityID() const
{
    return m_City != nullptr ? m_City->GetCityID() : -1;
}

void CEventCityRef::Attach(CCity* city)
{
    CCity* old = m_City;
    m_City = city;
    if (old != nullptr) {
        old->Release();
    }
}
