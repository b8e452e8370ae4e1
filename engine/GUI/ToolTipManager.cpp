/*
 * Routes a tooltip request to a registered window and keeps track of the one on screen.
 * ShowToolTip picks the window and either hands the request to the delay process, which later
 * comes back through ShowToolTipNow, or cancels pending delays and calls ShowToolTipNow itself. A
 * show first hides the window recorded in m_Shown, so the manager tracks one shown window at a
 * time. The free functions reach the manager, the delay setting and the delay process through
 * globals and the game shell, and cope with a shell that does not exist.
 */
#include "engine/GUI/ToolTipManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ProcessManager.h"
#include "engine/GUI/CustomToolTipWin.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipDelayProcess.h"
#include "engine/Shell/BasicGameShell.h"

#include <algorithm>
#include <memory>

namespace
{
std::unique_ptr<CToolTipManager> g_ToolTipManager;
uint32_t g_ToolTipsDelayMs = 100;

CProcessManager* GetShellProcesses()
{
    CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr ? shell->GetProcessManager() : nullptr;
}
} // namespace

void CToolTipManager::RegisterToolTipWindow(int32_t kind, CCustomToolTipWin* window)
{
    if (kind == -1 || window == nullptr) {
        return;
    }
    m_Windows.push_back(window);
}

void CToolTipManager::UnregisterToolTipWindow(CCustomToolTipWin* window)
{
    // The shown pointer and the list are both borrowed, so each must let go of a window before it
    // is destroyed; a window registered twice loses both entries.
    if (m_Shown == window) {
        m_Shown = nullptr;
    }
    m_Windows.erase(std::remove(m_Windows.begin(), m_Windows.end(), window), m_Windows.end());
}

int CToolTipManager::ShowToolTip(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY,
                                 const platform::RECT* ownerRect, CToolTipData* tip)
{
    if (tip == nullptr) {
        return 0;
    }
    CCustomToolTipWin* window = nullptr;
    if (tip->GetWindowKind() != -1 && !m_Windows.empty()) {
        const auto match = std::find_if(m_Windows.begin(), m_Windows.end(), [&](CCustomToolTipWin* candidate) {
            return candidate->GetWindowKind() == tip->GetWindowKind();
        });
        // An unmatched kind falls back to the window registered first, so registration order
        // matters.
        window = match != m_Windows.end() ? *match : m_Windows.front();
    }
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        shell->GetMousePosition(mouseX, mouseY);
    }
    if (window == nullptr) {
        return 0;
    }
    // A delayed request does not hide the tooltip now on screen; that happens in ShowToolTipNow
    // once the delay has run out.
    if (GetToolTipsDelay() != 0 && window->UsesDelay()) {
        StartToolTipDelay(localX, localY, screenX, screenY, mouseX, mouseY, ownerRect, tip, window);
        return 0;
    }
    CancelToolTipDelays();
    return ShowToolTipNow(localX, localY, screenX, screenY, mouseX, mouseY, ownerRect, tip, window);
}

int CToolTipManager::ShowToolTipNow(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY,
                                    int32_t mouseX, int32_t mouseY, const platform::RECT* ownerRect,
                                    CToolTipData* tip, CCustomToolTipWin* window)
{
    if (window == nullptr || tip == nullptr) {
        return 0;
    }
    // Held for the show: hiding the old window may drop the last other
    // reference to the tooltip.
    tip->AddRef();
    if (m_Shown != nullptr) {
        HideToolTip();
    }
    if (!tip->HasExactPlacement()) {
        int32_t screenWidth = 0;
        int32_t screenHeight = 0;
        GetToolTipScreenSize(screenWidth, screenHeight);
        // On a 768-pixel-high screen y 300 becomes 332, while 384 already counts as the lower half
        // and becomes 352. An x of 20 would give -12 and is held at 0.
        screenY = screenY < screenHeight / 2 ? screenY + CURSOR_OFFSET : screenY - CURSOR_OFFSET;
        screenX = std::max(0, screenX - CURSOR_OFFSET);
    }
    // SetToolTip sizes and places the window, and AvoidCursor then corrects the position it finds,
    // so the order matters.
    window->SetToolTip(localX, localY, screenX, screenY, ownerRect, tip);
    window->AvoidCursor(mouseX, mouseY);
    const int shown = window->ShowToolTipWindow(true);
    m_Shown = window;
    tip->Release();
    return shown;
}

void CToolTipManager::HideToolTip()
{
    if (m_Shown != nullptr) {
        CCustomToolTipWin* shown = m_Shown;
        // Cleared before the window is told to hide, so code reached from that call already finds
        // no shown window.
        m_Shown = nullptr;
        shown->ShowToolTipWindow(false);
    }
    CancelToolTipDelays();
}

CToolTipManager* GetToolTipManager()
{
    return g_ToolTipManager.get();
}

CToolTipManager* CreateToolTipManager()
{
    if (!g_ToolTipManager) {
        g_ToolTipManager = std::make_unique<CToolTipManager>();
    }
    return g_ToolTipManager.get();
}

void ReleaseToolTipManager()
{
    g_ToolTipManager.reset();
}

void SetToolTipsDelay(uint32_t delayMs)
{
    g_ToolTipsDelayMs = delayMs;
}

uint32_t GetToolTipsDelay()
{
    return g_ToolTipsDelayMs;
}

void GetToolTipScreenSize(int32_t& width, int32_t& height)
{
    width = 1024;
    height = 768;
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        width = shell->GetDisplayWidth();
        height = shell->GetDisplayHeight();
    }
}

void StartToolTipDelay(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY, int32_t mouseX,
                       int32_t mouseY, const platform::RECT* ownerRect, CToolTipData* tip,
                       CCustomToolTipWin* window)
{
    CProcessManager* processes = GetShellProcesses();
    if (processes == nullptr) {
        // Nothing would ever count the delay down: the tooltip would never show.
        EchoDebugMessage("WARNING: StartToolTipDelay: no process manager, tooltip not shown");
        return;
    }
    std::vector<SmartPtr<CProcess>> found;
    processes->FindProcessesOfType(CToolTipDelayProcess::PROCESS_TYPE, found, 0, 0);
    CToolTipDelayProcess* delay = nullptr;
    // Searched from the end for a live process: one killed while tooltips were off may still be
    // listed, and it must not be armed again.
    for (auto it = found.rbegin(); it != found.rend() && delay == nullptr; ++it) {
        if (!(*it)->IsDead()) {
            delay = dynamic_cast<CToolTipDelayProcess*>(it->Get());
        }
    }
    if (delay == nullptr) {
        delay = new CToolTipDelayProcess();
        processes->AddProcess(SmartPtr<CProcess>(delay));
    }
    delay->Arm(localX, localY, screenX, screenY, mouseX, mouseY, ownerRect, tip, window);
}

void CancelToolTipDelays()
{
    CProcessManager* processes = GetShellProcesses();
    if (processes == nullptr) {
        return;
    }
    std::vector<SmartPtr<CProcess>> found;
    processes->FindProcessesOfType(CToolTipDelayProcess::PROCESS_TYPE, found, 0, 0);
    for (const SmartPtr<CProcess>& process : found) {
        auto* delay = dynamic_cast<CToolTipDelayProcess*>(process.Get());
        // A delay in the middle of its show is left alone, because ShowToolTipNow hides the old
        // window and so ends up here while that process still uses its request.
        if (delay != nullptr && !delay->IsShowingNow()) {
            delay->Disarm();
        }
    }
}
