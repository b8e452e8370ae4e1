/*
 * Turns pointer movement over a strip into a velocity that its owner reads. Initialize fixes the
 * direction from the strip's shape and position, and the callback scales it by the shared speed or
 * zeroes it. The delay is only stored here.
 */
#include "engine/GUI/EdgeScroll.h"

#include "engine/GUI/MWinMessages.h"

namespace
{
constexpr uint32_t EDGE_SCROLL_MOUSE_AWAY = 0x8005;

float g_EdgeScrollSpeed = 100.0f;
int32_t g_EdgeScrollDelay = 100;
} // namespace

float GetEdgeScrollSpeed()
{
    return g_EdgeScrollSpeed;
}

void SetEdgeScrollSpeed(float speed)
{
    g_EdgeScrollSpeed = speed;
}

int32_t GetEdgeScrollDelay()
{
    return g_EdgeScrollDelay;
}

void SetEdgeScrollDelay(int32_t milliseconds)
{
    g_EdgeScrollDelay = milliseconds;
}

CEdgeScroll::CEdgeScroll(MWin* parent, uint16_t controlId) : MWin(parent)
{
    SetName("EdgeScroll");
    SetMessageCallback(&CEdgeScroll::EdgeScrollCallback);
    SetId(controlId);
}

CEdgeScroll::~CEdgeScroll() = default;

void CEdgeScroll::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    m_Velocity = SVector3{};
    // A strip 10 wide and 600 high with its left at 1014 gets x 1; at left 0 it gets x -1. A
    // square passes both tests and gets both axes.
    const platform::RECT& screen = GetLayoutRect();
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    if (height >= width) {
        m_Direction.x = screen.left > 0 ? 1.0f : -1.0f;
    }
    if (width >= height) {
        m_Direction.y = screen.top > 0 ? -1.0f : 1.0f;
    }
    MWin::Initialize();
}

intptr_t CEdgeScroll::EdgeScrollCallback(MWin* window, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    CEdgeScroll* strip = static_cast<CEdgeScroll*>(window);
    if (strip == nullptr) {
        return 0;
    }
    // A strip hovered before it was ever drawn still knows its edge.
    if (!strip->IsInitialized()) {
        strip->Initialize();
    }
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_MOUSE_MOVE) {
        // The speed is read on each move, so a changed setting applies from the next one; 100
        // gives a velocity of 1000 along an axis.
        const float scale = GetEdgeScrollSpeed() * SPEED_SCALE;
        strip->m_Velocity = SVector3{strip->m_Direction.x * scale, strip->m_Direction.y * scale,
                                     strip->m_Direction.z * scale};
        return 1;
    }
    // The velocity is cleared even for messages answered with 0.
    strip->m_Velocity = SVector3{};
    return code == MWIN_MOUSE_LEAVE || code == EDGE_SCROLL_MOUSE_AWAY ? 1 : 0;
}

MWin* CreateEdgeScroll(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    return new CEdgeScroll(parent, id);
}
