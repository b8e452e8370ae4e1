#pragma once

#include "engine/DrawManagerTask.h"
#include "game/Tasks/MiniMapPixels.h"

class CTextureWrapper;

// Copies the mini-map window's view-frustum overlay (the outline of what the
// main view shows) into the overlay texture. It waits until the texture and
// its device texture exist; then it copies once and completes. The overlay
// has the mini-map window's size, not the map's: it writes only a texture of
// the overlay's own size, so a texture made for an earlier size is left
// alone.
//
// Threads: made on the main thread; performed by the draw-task pass, which
// should be the graphics thread: elsewhere it logs the warning and goes on.
class CDrawViewFrustumTask : public CDrawManagerTask
{
public:
    // texture gets one reference.
    CDrawViewFrustumTask(MiniMapPixelsPtr pixels, CTextureWrapper* texture);
    ~CDrawViewFrustumTask() override;

    const char* GetTaskName() const override { return "CDrawViewFrustumTask"; }
    bool PerformTask() override;

    bool HasCopied() const { return m_Copied; }

private:
    MiniMapPixelsPtr m_Pixels;
    CTextureWrapper* m_Texture;   // one reference
    bool m_Copied = false;
};
