#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MainImageScrollProgressEntryWnd.h"

#include <cstdint>

class CCity;
class CUnitInTraining;

// A unit in training in a city's production queue: the unit's portrait,
// the production put in of its cost, the turns until it is trained; the
// remove button (shown for the local player's units only) asks the city
// to cancel the training (CCity::RequestCancelTraining).
//
// Ownership: one reference each to the training and the city.
//
// Threads: main thread.
class CMainTrainUnitEntryWnd : public CMainImageScrollProgressEntryWnd
{
public:
    // Draggable from the start.
    CMainTrainUnitEntryWnd(CCustomListBox* list, CUnitInTraining* training, CCity* city);
    ~CMainTrainUnitEntryWnd() override;

    // A pooled row re-pointed: into the list, then SetTraining, SetCity.
    void Setup(CCustomListBox* list, CUnitInTraining* training, CCity* city);
    // Nothing for null.
    void SetTraining(CUnitInTraining* training);
    // Nothing for null or without a training.
    void SetCity(CCity* city);

    // The training and the city let go (the panel's pool keeps the row
    // past the game that made them).
    void ReleaseEntry();

    CUnitInTraining* GetTraining() const { return m_Training.Get(); }
    CCity* GetCity() const { return m_City.Get(); }

    // 0x8020 from the remove button: the cancellation for the local
    // player's city (1 always); 0x8100: the drag start as every row's; else
    // the row's.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    SmartPtr<CUnitInTraining> m_Training;
    SmartPtr<CCity> m_City;
};
