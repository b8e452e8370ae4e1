#pragma once

#include <cstdint>
#include <vector>

class CCustomToolTipWin;
class CToolTipData;
namespace platform
{
struct RECT;
}

// Chooses the tooltip window for a tooltip and shows it, at once or after
// the hover delay (a CToolTipDelayProcess in the shell's process manager).
// One global instance, made by the game shell's tip loading; the windows
// registered are borrowed: a window that goes away unregisters itself.
//
// Offsets: unless the tooltip asks for exact placement it is shown 32
// pixels below a point in the upper half of the screen, 32 above one in
// the lower half, and 32 to the left (never left of 0).
//
// Threads: main thread only.
class CToolTipManager
{
public:
    static constexpr int32_t CURSOR_OFFSET = 32;

    CToolTipManager() = default;
    ~CToolTipManager() = default;
    CToolTipManager(const CToolTipManager&) = delete;
    CToolTipManager& operator=(const CToolTipManager&) = delete;

    // Appended unless kind is -1 or the window null; the kind only filters,
    // the match uses the window's own kind.
    void RegisterToolTipWindow(int32_t kind, CCustomToolTipWin* window);
    // Forgets the window (shown or registered).
    void UnregisterToolTipWindow(CCustomToolTipWin* window);
    // The registered window of the tooltip's kind, else the first one; then
    // at once (delay 0 or a window without delay) or through the delay. The
    // immediate show's result; 0 for a delayed show and for nothing to show.
    int ShowToolTip(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY,
                    const platform::RECT* ownerRect, CToolTipData* tip);
    // 0 for a null window or tooltip; else the window's ShowToolTipWindow.
    int ShowToolTipNow(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY, int32_t mouseX,
                       int32_t mouseY, const platform::RECT* ownerRect, CToolTipData* tip,
                       CCustomToolTipWin* window);
    // Hides the shown window, forgets it and cancels pending delays.
    void HideToolTip();

    // Borrowed; null when none is shown.
    CCustomToolTipWin* GetShownWindow() const { return m_Shown; }
    const std::vector<CCustomToolTipWin*>& GetWindows() const { return m_Windows; }

private:
    CCustomToolTipWin* m_Shown = nullptr;        // borrowed
    std::vector<CCustomToolTipWin*> m_Windows;   // borrowed, registration order
};

// The global manager; null until made.
CToolTipManager* GetToolTipManager();
// Makes it when missing; returns it.
CToolTipManager* CreateToolTipManager();
void ReleaseToolTipManager();

// "ToolTipsDelay": the hover delay in milliseconds (100 at start). The
// "EnableToolTips" switch is the GUI's (SetGuiToolTipsEnabled).
void SetToolTipsDelay(uint32_t delayMs);
uint32_t GetToolTipsDelay();

// The screen size tooltips place themselves in: the shell's display, else
// 1024 x 768.
void GetToolTipScreenSize(int32_t& width, int32_t& height);

// Finds the delay process among the shell's processes of type 8 (the last
// listed), or makes one and adds it, then arms it.
void StartToolTipDelay(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY, int32_t mouseX,
                       int32_t mouseY, const platform::RECT* ownerRect, CToolTipData* tip,
                       CCustomToolTipWin* window);
// Disarms every delay process that is not showing now.
void CancelToolTipDelays();
