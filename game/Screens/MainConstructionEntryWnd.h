#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MainImageScrollProgressEntryWnd.h"

#include <cstdint>

class CImprovement;

// An improvement under construction in a city's production queue: its
// picture, the construction put in of its cost, the turns until it is done
// counting the entries ahead of it; the remove button (shown for the local
// player's improvements only) cancels it: a pioneer's through its owner
// (CPlayer::RequestDestroyPioneerImprovement), else through its city
// (CCity::RequestDestroyImprovement).
//
// Ownership: one reference to the improvement.
//
// Threads: main thread.
class CMainConstructionEntryWnd : public CMainImageScrollProgressEntryWnd
{
public:
    // Draggable from the start; SetImprovement when one is given.
    CMainConstructionEntryWnd(CCustomListBox* list, CImprovement* improvement, int32_t turnsAhead);
    ~CMainConstructionEntryWnd() override;

    // turnsAhead: the turns of the queue entries ahead of this one.
    void SetImprovement(CImprovement* improvement, int32_t turnsAhead);
    CImprovement* GetImprovement() const { return m_Improvement.Get(); }
    // The improvement let go (the panel's pool keeps the row past the game
    // that made it).
    void ReleaseEntry() { m_Improvement.Reset(); }

    // 0x8020 from the remove button: the cancellation (1 always); 0x8100:
    // the drag start as every row's; else the row's.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    SmartPtr<CImprovement> m_Improvement;
};
