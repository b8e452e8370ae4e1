#pragma once

#include "engine/Core/Vector3.h"
#include "engine/GUI/MWin.h"

#include <cstdint>

class MemManager;

// The player's edge-scrolling settings, shared by the edge strips, the map
// views (which also scroll from the pointer near the border themselves) and
// the options screen: the speed (100 at start) and the delay before
// scrolling starts, in milliseconds (100 at start). The shell reads them
// from the preferences' "Display" section at start-up. Main thread.
float GetEdgeScrollSpeed();
void SetEdgeScrollSpeed(float speed);
int32_t GetEdgeScrollDelay();
void SetEdgeScrollDelay(int32_t milliseconds);

// An invisible strip along an edge of the screen: while the pointer moves
// over it, its velocity points out across that edge, scaled by ten times
// the edge-scroll speed; any other message sets it back to zero. The window
// that owns the strips reads the velocity. A vertical strip (or a square)
// scrolls right when it lies right of x 0, else left; a horizontal one (or a
// square) down (y -1) when it lies below y 0, else up (+1): a corner square
// scrolls diagonally.
//
// Threads: main thread.
class CEdgeScroll : public MWin
{
public:
    static constexpr float SPEED_SCALE = 10.0f;

    // Name "EdgeScroll", its callback, direction and velocity zero.
    CEdgeScroll(MWin* parent, uint16_t controlId);
    ~CEdgeScroll() override;

    // Once: the direction from the strip's shape and screen position.
    void Initialize() override;

    const SVector3& GetDirection() const { return m_Direction; }
    const SVector3& GetVelocity() const { return m_Velocity; }

    static intptr_t EdgeScrollCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

private:
    SVector3 m_Direction;
    SVector3 m_Velocity;
};

// The creation function of the user control type "EdgeScroll" (an
// EFUserCreateFn for RegisterEFUserType); the pool is not needed.
MWin* CreateEdgeScroll(MWin* parent, MemManager* pool, uint16_t id);
