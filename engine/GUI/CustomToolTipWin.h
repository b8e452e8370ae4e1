#pragma once

#include <cstdint>

class CToolTipData;
namespace platform
{
struct RECT;
}

// The interface of a tooltip window, a second base of every tooltip window
// class (the engine's generic one and the game's plain tooltips and info
// cards). The tooltip manager matches a tooltip's window kind against the
// window's own kind and drives the window through these operations.
//
// The sizes are for the game's windows to lay out their content; the
// engine only stores them. Main thread only.
class CCustomToolTipWin
{
public:
    explicit CCustomToolTipWin(int32_t windowKind) : m_WindowKind(windowKind) {}
    virtual ~CCustomToolTipWin() = default;

    // Fills and places the window for the tooltip. ownerRect (screen) may
    // be null. Non-zero when it has something to show.
    virtual int SetToolTip(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY,
                           const platform::RECT* ownerRect, CToolTipData* tip) = 0;
    // Moves the window off the mouse (client pixels).
    virtual void AvoidCursor(int32_t mouseX, int32_t mouseY) = 0;
    // Non-zero when the window is shown after the call.
    virtual int ShowToolTipWindow(bool show) = 0;
    // False for windows shown at once, without the hover delay.
    virtual bool UsesDelay() const { return true; }

    int32_t GetWindowKind() const { return m_WindowKind; }
    void SetBaseSize(uint16_t width, uint16_t height)
    {
        m_BaseWidth = width;
        m_BaseHeight = height;
    }
    // The capacity becomes (base width / cw) x (base height / ch), 0 when
    // either cell side is 0.
    void SetCellSize(uint16_t cellWidth, uint16_t cellHeight)
    {
        m_CellWidth = cellWidth;
        m_CellHeight = cellHeight;
        m_Capacity = cellWidth == 0 || cellHeight == 0
                         ? 0
                         : uint32_t(m_BaseWidth / cellWidth) * uint32_t(m_BaseHeight / cellHeight);
    }
    void SetMaxSize(uint16_t width, uint16_t height)
    {
        m_MaxWidth = width;
        m_MaxHeight = height;
    }
    uint16_t GetBaseWidth() const { return m_BaseWidth; }
    uint16_t GetBaseHeight() const { return m_BaseHeight; }
    uint16_t GetCellWidth() const { return m_CellWidth; }
    uint16_t GetCellHeight() const { return m_CellHeight; }
    uint16_t GetMaxWidth() const { return m_MaxWidth; }
    uint16_t GetMaxHeight() const { return m_MaxHeight; }
    uint32_t GetCapacity() const { return m_Capacity; }

private:
    int32_t m_WindowKind;
    uint16_t m_BaseWidth = 0;
    uint16_t m_BaseHeight = 0;
    uint16_t m_CellWidth = 0;
    uint16_t m_CellHeight = 0;
    uint16_t m_MaxWidth = 0;
    uint16_t m_MaxHeight = 0;
    uint32_t m_Capacity = 0;
};
