#pragma once

#include "engine/Core/EventListener.h"

class CCity;

// The event listener of one city: requests made of the city by players,
// screens and computer players arrive here as game events and change the
// city on the game thread, on every machine of a multiplayer game alike.
// Its name is "<city name>_<city id>_", so posters can find it by name.
//
// Ownership: once registered, the game event centre owns the listener and
// deletes it when it is unregistered. The city is borrowed: the city
// unregisters its listener before it goes.
//
// Threads: OnEvent on the game thread.
class CCityListener : public CEventListener
{
public:
    CCityListener(const char* name, CCity* city);

    // Events of types the city does not handle are ignored.
    void OnEvent(CEvent& event) override;

    CCity* GetCity() const { return m_City; }

private:
    CCity* m_City;
};
