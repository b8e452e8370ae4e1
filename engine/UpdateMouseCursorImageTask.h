#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>

class CSurfaceWrapper;

// Cuts one frame out of a cursor image strip onto the 32 x 32 cursor
// surface and hands that surface to the device as the cursor, with the hot
// spot. The frame is the image's width divided by the frame count (integer
// division: leftover columns on the right are never shown).
//
// Threads: built on any thread; performed where the draw tasks run.
class CUpdateMouseCursorImageTask : public CDrawManagerTask
{
public:
    // Both surfaces get one reference; frame is 1-based.
    CUpdateMouseCursorImageTask(CSurfaceWrapper* image, CSurfaceWrapper* cursorSurface, int32_t frame,
                                int32_t frameCount, int32_t hotSpotX, int32_t hotSpotY);
    ~CUpdateMouseCursorImageTask() override;

    // Not done while either surface is not loaded, or when the copy fails
    // (both are tried again next pass). Done once the device was asked to
    // show the cursor, whether or not it took it, and for a frame that does
    // not lie inside the image (logged), which no retry can mend.
    bool PerformTask() override;

    int32_t GetFrame() const { return m_Frame; }

private:
    CSurfaceWrapper* m_Image;           // one reference
    CSurfaceWrapper* m_CursorSurface;   // one reference
    int32_t m_Frame;
    int32_t m_FrameCount;
    int32_t m_HotSpotX;
    int32_t m_HotSpotY;
};
