#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>
#include <string>

class CTileDesign;

// The draw task that renders a tile design's shadow from above into a
// square texture and saves it as "<design base name>_shadow.png" in the
// user's "Tiles/Shadows/" folder. It renders in an offscreen scene of its
// own, which this build cannot make: the task completes at once, writes no
// file and says so once in the log.
//
// Threads: made on the game thread, performed by the draw manager's task
// pass (the graphics thread, or at once without one). It holds a reference
// on the design.
class CGenerateShadowDecalTask : public CDrawManagerTask
{
public:
    // size in pixels (128 for designs); flags is kept for the renderer.
    CGenerateShadowDecalTask(CTileDesign* design, int32_t size, int32_t flags);
    ~CGenerateShadowDecalTask() override;

    const char* GetTaskName() const override { return "CGenerateShadowDecalTask"; }
    bool PerformTask() override;

    int32_t GetSize() const { return m_Size; }
    // "<base name>_shadow.png".
    const std::string& GetShadowFileName() const { return m_ShadowFileName; }
    // true once the texture was saved; never without a renderer.
    bool WroteFile() const { return m_WroteFile; }

private:
    CTileDesign* m_Design;   // one reference
    int32_t m_Size;
    int32_t m_Flags;
    std::string m_ShadowFileName;
    bool m_WroteFile = false;
};
