#pragma once

#include "engine/DrawManagerTask.h"

#include <string>

class CTextureWrapper;

// Hands a snapshot, once its texture is drawn, to the process that offers
// it for posting. Queued right behind the render task that draws the
// texture, so it runs once the picture is there; it always completes. A
// snapshot whose file was not saved is not offered (a "WARNING: " line).
//
// Threads: made on the main thread; performed by the draw-task pass.
class FacebookSnapshotPopupTask : public CDrawManagerTask
{
public:
    // texture gets one reference; the file name is copied.
    FacebookSnapshotPopupTask(CTextureWrapper* texture, const char* fileName);
    ~FacebookSnapshotPopupTask() override;

    bool PerformTask() override;

    const std::string& GetFileName() const { return m_FileName; }

private:
    CTextureWrapper* m_Texture;   // one reference
    std::string m_FileName;
};
