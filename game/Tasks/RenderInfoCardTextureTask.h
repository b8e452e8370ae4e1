#pragma once

#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/Renderer/GFXTypes.h"

// Renders a window that shows a 3D scene (a unit's info card, a portrait)
// into a texture. The window's scene is drawn with a viewport of the
// window's own size at the origin instead of the screen's, and everything
// the drawing changes on the way (the device viewport, the views' state) is
// put back afterwards, so the frame that follows draws as before.
//
// Threads: as the base: made on the main thread, performed by the
// draw-task pass.
class CRenderInfoCardTextureTask : public CRenderMWinTextureTask
{
public:
    CRenderInfoCardTextureTask(MWin* window, const char* saveFileName, uint32_t screenOffset);
    CRenderInfoCardTextureTask(MWin* window, const char* textureName, const char* saveFileName,
                               uint32_t screenOffset);

    // Completes at once without a draw manager or a window; otherwise the
    // base's drawing inside the window's viewport.
    bool PerformTask() override;

protected:
    HRESULT RestoreRenderTarget(uint32_t index, IGFXSurface* surface) override;
    HRESULT SetRenderTarget(uint32_t index, CRenderTargetSurfaceWrapper* surface) override;

private:
    // The window's viewport while PerformTask runs; on the thread that performs it.
    GFXViewport m_CardViewport;
    bool m_HaveCardViewport = false;
};
