#pragma once

#include "engine/Core/Process.h"
#include "platform/gfx/GfxRecords.h"

#include <cstdint>

class CCustomToolTipWin;
class CToolTipData;

// The hover delay: armed with what a tooltip show needs, it counts the
// frames' milliseconds and shows the tooltip once "ToolTipsDelay" has
// passed. One instance stays in the shell's process manager and is armed
// again for every hover; it dies at its next update once tooltips are
// switched off. Re-arming for the same control point, tooltip and window
// keeps the running count.
//
// Threads: main thread (the process manager's frame update).
class CToolTipDelayProcess : public CProcess
{
public:
    static constexpr uint32_t PROCESS_TYPE = 8;

    CToolTipDelayProcess();
    ~CToolTipDelayProcess() override;

    // ownerRect may be null. The tooltip is referenced until shown or disarmed.
    void Arm(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY, int32_t mouseX, int32_t mouseY,
             const platform::RECT* ownerRect, CToolTipData* tip, CCustomToolTipWin* window);
    // Disarmed, elapsed 0, the tooltip released and the window forgotten.
    void Disarm();
    void OnUpdate(uint32_t elapsedMs) override;

    bool IsArmed() const { return m_Armed; }
    bool IsShowingNow() const { return m_ShowingNow; }
    uint32_t GetElapsedMs() const { return m_ElapsedMs; }
    CToolTipData* GetToolTip() const { return m_ToolTip; }
    CCustomToolTipWin* GetWindow() const { return m_Window; }

private:
    int16_t m_LocalX = 0;
    int16_t m_LocalY = 0;
    int16_t m_ScreenX = 0;
    int16_t m_ScreenY = 0;
    int16_t m_MouseX = 0;
    int16_t m_MouseY = 0;
    platform::RECT m_OwnerRect;
    bool m_HasOwnerRect = false;
    CToolTipData* m_ToolTip = nullptr;        // one reference while armed
    CCustomToolTipWin* m_Window = nullptr;    // borrowed
    uint32_t m_ElapsedMs = 0;
    bool m_Armed = false;
    bool m_ShowingNow = false;
};
