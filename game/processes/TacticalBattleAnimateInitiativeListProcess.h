#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>

class CTacticalUnit;
class InitiativeEvent;
class MWin;

// Slides the battle screen's turn-order list into place when a new order is
// shown: it starts one entry height above where it stands and falls with growing
// speed (180 pixels a second at first, 20 more each second), then bounces up
// about 5 pixels and settles within 0.42 s. When it arrives the screen
// shows the unit whose turn starts and acts on the order's first entry.
// Without a list window it does nothing and waits to be replaced or killed
// (type 209: the battle's end kills it, a new order replaces it).
//
// The window is held by handle, so a list deleted meanwhile is simply gone;
// the unit with a reference. The first entry belongs to the battle's turn
// order: it is handed on only while the running battle's order still holds
// it, null otherwise.
//
// Threads: the game thread.
class CTacticalBattleAnimateInitiativeListProcess : public CProcess
{
public:
    static constexpr uint8_t PHASE_SLIDE = 0;
    static constexpr uint8_t PHASE_BOUNCE = 1;

    CTacticalBattleAnimateInitiativeListProcess(MWin* list, int32_t slideHeight, CTacticalUnit* turnUnit,
                                                InitiativeEvent* firstEvent);
    ~CTacticalBattleAnimateInitiativeListProcess() override;

    // Places the list one slide height above its place.
    void OnInitialize() override;
    // Sets the dead flag and lets the unit go at once; a slide under way
    // puts its list back at its place.
    void Kill() override;
    void OnUpdate(uint32_t elapsedMs) override;

    uint8_t GetPhase() const { return m_Phase; }

private:
    void PlaceList(MWin& list, int32_t y) const;
    // The entry when the running battle's turn order still holds it.
    InitiativeEvent* FindFirstEvent() const;

    int32_t m_SlideHeight;
    // Where the list stood when the slide began: every offset is from there.
    int32_t m_RestY = 0;
    int32_t m_Placed = 0;
    uint8_t m_Phase = PHASE_SLIDE;
    float m_ClockSeconds = 0.0f;
    CMWinHandle m_List;
    SmartPtr<CTacticalUnit> m_TurnUnit;
    InitiativeEvent* m_FirstEvent;   // only compared with the battle's entries until checked there
};
