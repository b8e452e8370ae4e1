#include "game/City/CityListener.h"

CCityListener::CCityListener(const char* name, CCity* city) : CEventListener(name), m_City(city)
{
}

void CCityListener::OnEvent(CEvent& event)
{
    // The city's event types are handled as the city's actions are added;
    // an event of any other type is not for a city and is ignored.
    (void)event;
}
