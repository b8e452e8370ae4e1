#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdint>

class CCity;
class CSpellDef;
class CUnit;

// The boxes of popup 61 the shell raises for the city screen's raze
// action, a caravan sent along a route its city already trades on, and a
// spell of the main screen's list cast only after a question. Texts from
// the tables "RazeCityMessageBox", "CaravanExistingRouteMessageBox" and
// "CastOneTimeSpellMessageBox"; a table text that does not take its values
// is shown as it stands, with one "WARNING: " line.
//
// Threads: main thread.

// "Raze <city>?" (Yes/No, "BurningFarm.png"). Yes asks the city to raze
// itself (CCity::RequestRazeCity, the generic city command 3) when it still
// stands in the world and belongs to the local player; the record lets the
// city go on any answer, so a second answer does nothing.
//
// Ownership: the city by a counted reference until answered.
class CRazeCityMessageData : public CMessageBoxData
{
public:
    explicit CRazeCityMessageData(CCity* city);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

    // Borrowed; null once answered.
    CCity* GetCity() const { return m_City.Get(); }

private:
    SmartPtr<CCity> m_City;
};

// The notice that the caravan's home city trades with the destination
// already: "Message" (home, destination) or, while the route waits for a
// new caravan, "MessageRespawn" (home, destination, turns). An OK box,
// "Highway.png", the map centred on the caravan; plays "Click_Button1_1".
class CCaravanExistingRouteMessageData : public CMessageBoxData
{
public:
    CCaravanExistingRouteMessageData(CUnit* caravan, CCity* destination);
};

// "Cast <spell>?" for a spell whose definition asks first; Yes starts the
// world map's spell targeting (no caster) when the view exists.
//
// Ownership: the spell by a counted reference.
class CCastOneTimeSpellMessageData : public CMessageBoxData
{
public:
    explicit CCastOneTimeSpellMessageData(CSpellDef* spell);
    ~CCastOneTimeSpellMessageData() override;

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

private:
    SmartPtr<CSpellDef> m_Spell;
};

// Each queues its box behind the popups waiting; nothing without the city
// (raze) or the caravan (route). AskCastOneTimeSpell sets the Yes/No style.
void AskRazeCity(CCity* city);
void ShowCaravanExistingRoute(CUnit* caravan, CCity* destination);
void AskCastOneTimeSpell(CSpellDef* spell);
