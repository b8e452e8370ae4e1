#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdint>
#include <string>

class CCity;
class CUnit;

// The boxes of popup 61 about one unit of the player, or a city it took or
// lost: the disband question, the notice of a unit's standing directive and
// the notice of a conquered city. Texts from "UnitDialogMessages" and
// "CancelDirective"; a table text that does not take its values is shown as
// it stands, with one "WARNING: " line.
//
// Threads: main thread.

// "Disband <unit>?" (a Yes/No box with the unit in the medallion; a unit
// leading army members adds a checkbox, "DisbandSubUnits", to send them
// away too). Yes asks the unit to disband ("Event_DisbandUnit", the
// checkbox as its first field) when the unit still stands and belongs to
// the local player; the record lets the unit go on any answer, so a second
// answer does nothing. Obsolete once the unit is destroyed.
//
// Ownership: the unit by a counted reference until answered.
class CDisbandUnitMsg : public CMessageBoxData
{
public:
    explicit CDisbandUnitMsg(CUnit* unit);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
    int32_t IsObsolete() const override;

    // Borrowed; null once answered.
    CUnit* GetDisbandedUnit() const { return m_Unit.Get(); }

private:
    SmartPtr<CUnit> m_Unit;
};

// The notice that a unit holds a standing order: the "CancelDirective"
// text under "StandbyMode<order state>" while an order stands, else
// "AutoMode<move mode>" while it moves on its own, else "DefaultMessage".
// An OK box; the unit in the medallion (the base's reference).
class CCancelDirectiveMsg : public CMessageBoxData
{
public:
    explicit CCancelDirectiveMsg(CUnit* unit);

    // The "CancelDirective" key the unit's mode picks.
    static std::string PickDirectiveKey(int32_t orderState, int32_t moveMode);
};

// The notice of a city taken ("ConqueredCityMsg", sound
// "Cue_YouCapturedCity_1") when the conqueror is the local player, else of
// a city lost ("ConqueredUserCityMsg", "Cue_LostACity_1"). An OK box with
// the hub's picture.
class CConqueredCityMsg : public CMessageBoxData
{
public:
    CConqueredCityMsg(CCity* city, int32_t conqueror);
};

// Each queues its box behind the popups waiting. AskDisbandUnit marks the
// box to open over the kingdom window while its ledger is shown (the
// ledger's disband button); the other two do nothing without their subject.
// The unit code's disband action (CUnit::PerformUnitAction) calls
// AskDisbandUnit; a city's capture calls ShowConqueredCity for the local
// conqueror or the local previous owner.
void AskDisbandUnit(CUnit* unit);
void ShowCancelDirective(CUnit* unit);
void ShowConqueredCity(CCity* city, int32_t conqueror);
