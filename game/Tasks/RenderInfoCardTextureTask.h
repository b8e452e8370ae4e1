#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/Renderer/GFXTypes.h"

#include <mutex>

class CDXSASEngine;

// Renders a window that shows a 3D scene (a unit's info card, a portrait)
// into a texture. The window's scene is drawn with a viewport of the
// window's own size at the origin instead of the screen's, and everything
// the drawing changes on the way (the device viewport, the views' state) is
// put back afterwards, so the frame that follows draws as before. A
// cut-scene view's post effects draw with it: its effect engine takes the
// texture's viewport and surfaces while the window draws, and its own back.
//
// Threads: as the base: made on the main thread, performed by the
// draw-task pass. The view's engine is taken on the main thread (at
// construction and in PrepareWindow, once the view has one) and used where
// the task is performed; m_EngineLock guards the handle.
class CRenderInfoCardTextureTask : public CRenderMWinTextureTask
{
public:
    CRenderInfoCardTextureTask(MWin* window, const char* saveFileName, uint32_t screenOffset);
    CRenderInfoCardTextureTask(MWin* window, const char* textureName, const char* saveFileName,
                               uint32_t screenOffset);
    ~CRenderInfoCardTextureTask() override;

    // Completes at once without a draw manager or a window; otherwise the
    // base's drawing inside the window's viewport.
    bool PerformTask() override;

protected:
    // A derived task that has its own step calls this one too.
    bool PrepareWindow() override;
    HRESULT RestoreRenderTarget(uint32_t index, IGFXSurface* surface) override;
    HRESULT SetRenderTarget(uint32_t index, CRenderTargetSurfaceWrapper* surface) override;
    HRESULT RestoreDepthStencil(IGFXSurface* surface) override;
    HRESULT SetDepthStencil(CDepthStencilSurfaceWrapper* surface) override;
    // The view's engine is let go of, by a task that will not draw again (done
    // or dropped): a finished task may wait in the window-preparation list
    // past the shell's last frame, and must not keep the engine past the
    // effect-script manager's shutdown. Any thread.
    void ReleaseViewEngine();

private:
    // The view's engine, when the window is a cut-scene view that has one.
    // Main thread.
    void TakeViewEngine();
    // With a reference for the caller; null when none.
    CDXSASEngine* GetViewEngine() const;

    CMWinHandle m_View;                  // main thread
    mutable std::mutex m_EngineLock;
    SmartPtr<CDXSASEngine> m_ViewEngine;   // guarded by m_EngineLock

    // The window's viewport while PerformTask runs; on the thread that performs it.
    GFXViewport m_CardViewport;
    bool m_HaveCardViewport = false;
};
