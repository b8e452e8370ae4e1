#pragma once

#include "engine/DrawManagerTask.h"
#include "game/Tasks/MiniMapPixels.h"

#include <memory>

class CTextureWrapper;

// Copies the mini-map window's picture into the mini-map texture. The task
// stays queued until the texture and its device texture exist and
// the picture has a map; a task whose picture the window has replaced in the
// meantime completes without copying, so older data never overwrite newer.
// A texture that is not twice the map's size in both directions is left
// alone (made for an earlier map), and the task completes.
//
// Threads: made on the main thread (the window's update request); performed
// by the draw-task pass, which should be the graphics thread: elsewhere it
// logs the graphics-thread warning and goes on.
class CMiniMapTask : public CDrawManagerTask
{
public:
    // texture gets one reference; current is the window's slot of its
    // current picture (null: no window to ask).
    CMiniMapTask(MiniMapPixelsPtr pixels, CTextureWrapper* texture, std::shared_ptr<CMiniMapPixelSlot> current);
    ~CMiniMapTask() override;

    const char* GetTaskName() const override { return "CMiniMapTask"; }
    bool PerformTask() override;

    // Whether the last attempt wrote the texture.
    bool HasCopied() const { return m_Copied; }

private:
    MiniMapPixelsPtr m_Pixels;
    CTextureWrapper* m_Texture;   // one reference
    std::shared_ptr<CMiniMapPixelSlot> m_Current;
    bool m_Copied = false;
};
