// The draw manager's mouse cursor: the animated cursor it owns, the device's
// cursor position and the device hooks around a loss.

#include "engine/DrawManager.h"

#include "engine/AnimatedMouseCursor.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/FontManager.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Shell/BasicGameShell.h"

#include <atomic>
#include <new>

namespace
{
// The first cursor of the process is made whatever the shell chose, so a
// start with the system cursor still has one to switch to.
std::atomic<bool> g_FirstCursorCreation{true};

bool IsDrawnCursorInUse()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    return shell == nullptr || shell->IsHardwareCursorEnabled() != 0;
}
} // namespace

void CDrawManager::CreateMouseCursor(platform::SWindow* window, bool fullScreen, const char* folder,
                                     const char* imageFile)
{
    std::lock_guard<std::mutex> hold(m_CursorLock);
    m_Cursor.reset();
    const bool first = g_FirstCursorCreation.exchange(false);
    if (!first && !IsDrawnCursorInUse()) {
        return;
    }
    m_Cursor.reset(new (std::nothrow) CAnimatedMouseCursor(folder, imageFile));
    if (!m_Cursor) {
        EchoDebugMessage("Could not create mouse cursor - OUT OF MEMORY");
        return;
    }
    m_Cursor->SetWindow(window, fullScreen);
}

void CDrawManager::DestroyMouseCursor()
{
    std::lock_guard<std::mutex> hold(m_CursorLock);
    m_Cursor.reset();
}

std::string CDrawManager::GetMouseCursorImage()
{
    std::lock_guard<std::mutex> hold(m_CursorLock);
    return m_Cursor ? m_Cursor->GetImageFile() : std::string();
}

void CDrawManager::UpdateMouseCursor(float seconds)
{
    std::lock_guard<std::mutex> hold(m_CursorLock);
    if (m_Cursor) {
        m_Cursor->Update(seconds);
    }
}

void CDrawManager::HandleCursorMessage(uint32_t code, uintptr_t value)
{
    std::lock_guard<std::mutex> hold(m_CursorLock);
    if (m_Cursor) {
        m_Cursor->HandleMessage(code, value, 0);
    }
}

void CDrawManager::UpdateCursorPosition()
{
    // The shell's input handling calls in on its own thread: while another
    // thread draws, the device is not this thread's to move the cursor on.
    if (!IsGraphicsThread()) {
        return;
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    if (m_Renderer == nullptr || !m_DeviceReady || shell == nullptr || shell->IsHardwareCursorEnabled() == 0) {
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    shell->GetMousePosition(x, y);
    if (x < 0 || y < 0 || x > shell->GetDisplayWidth() || y > shell->GetDisplayHeight()) {
        return;
    }
    // The window system's cursor positions are the window's own: no
    // conversion to screen coordinates in windowed mode.
    m_Renderer->ShowCursor(m_CursorShown.load());
    m_Renderer->SetCursorPosition(x, y, 0);
}

void CDrawManager::OnDeviceLost()
{
    // The cursor keeps its surfaces' handles; the restore makes them again.
    if (m_FontManager) {
        m_FontManager->OnLostDevice();
    }
}

int CDrawManager::OnDeviceRestored()
{
    {
        std::lock_guard<std::mutex> hold(m_CursorLock);
        if (m_Cursor) {
            m_Cursor->ReapplyImage();
        }
    }
    if (m_FontManager) {
        m_FontManager->OnResetDevice();
    }
    return 0;
}

HRESULT CDrawManager::LoadSurfaceFromSurface(IGFXSurface* destination, const GFXRect* destinationRect,
                                             IGFXSurface* source, const GFXRect* sourceRect, uint32_t filter)
{
    return m_Renderer != nullptr
               ? m_Renderer->LoadSurfaceFromSurface(destination, destinationRect, source, sourceRect, filter)
               : E_FAIL;
}

HRESULT CDrawManager::SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, IGFXSurface* surface)
{
    return m_Renderer != nullptr ? m_Renderer->SetCursorProperties(surface, hotSpotX, hotSpotY) : E_FAIL;
}
