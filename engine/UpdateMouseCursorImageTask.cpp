/*
 * Copies one frame of a horizontal image strip to the cursor surface, then gives that surface to
 * the device as its cursor. The constructor takes references on both surfaces so that they outlive
 * the wait in the queue. PerformTask returns false while a later pass may still succeed and true
 * once it has finished or can never succeed.
 */
#include "engine/UpdateMouseCursorImageTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/SurfaceWrapper.h"
#include "engine/Renderer/IGFXSurface.h"

#include <algorithm>

CUpdateMouseCursorImageTask::CUpdateMouseCursorImageTask(CSurfaceWrapper* image, CSurfaceWrapper* cursorSurface,
                                                         int32_t frame, int32_t frameCount, int32_t hotSpotX,
                                                         int32_t hotSpotY)
    : m_Image(image), m_CursorSurface(cursorSurface), m_Frame(frame), m_FrameCount(frameCount),
      m_HotSpotX(hotSpotX), m_HotSpotY(hotSpotY)
{
    if (m_Image != nullptr) {
        m_Image->AddRef();
    }
    if (m_CursorSurface != nullptr) {
        m_CursorSurface->AddRef();
    }
}

CUpdateMouseCursorImageTask::~CUpdateMouseCursorImageTask()
{
    if (m_Image != nullptr) {
        m_Image->Release();
    }
    if (m_CursorSurface != nullptr) {
        m_CursorSurface->Release();
    }
}

bool CUpdateMouseCursorImageTask::PerformTask()
{
    if (m_Image == nullptr || m_CursorSurface == nullptr) {
        // Nothing can ever load: a cursor made without a resource manager.
        return true;
    }
    CDrawManager* drawManager = GetDrawManager();
    // The sizes and surfaces used below are read only after both wrappers report loaded.
    if (drawManager == nullptr || !m_Image->IsLoaded() || !m_CursorSurface->IsLoaded()) {
        return false;
    }
    // A count of 0 or less is taken as one frame, which also keeps the division below from
    // dividing by zero.
    const int32_t frameCount = std::max(m_FrameCount, 1);
    const int32_t frameWidth = int32_t(m_Image->GetWidth()) / frameCount;
    GFXRect source;
    // Frames count from 1: a strip 128 wide with 4 frames has frames of 32, and frame 3 spans
    // columns 64 to 96.
    source.left = (m_Frame - 1) * frameWidth;
    source.top = 0;
    source.right = source.left + frameWidth;
    // The cursor's height, but never below the image: a short image gives
    // its own rows rather than a copy that fails on every pass.
    source.bottom = std::min(int32_t(m_CursorSurface->GetHeight()), int32_t(m_Image->GetHeight()));
    // The width is 0 when there are more frames than pixel columns, as with 8 frames in an image 4
    // wide.
    if (frameWidth <= 0 || m_Frame < 1 || m_Frame > frameCount || source.bottom <= 0) {
        EchoDebugMessage("ERROR: mouse cursor frame %d of %d does not fit the %u x %u image %s", m_Frame,
                         frameCount, m_Image->GetWidth(), m_Image->GetHeight(), m_Image->GetName().c_str());
        return true;
    }

    // Both surfaces come with a reference that is released below, whether the copy worked or not.
    IGFXSurface* to = m_CursorSurface->GetSurface();
    IGFXSurface* from = m_Image->GetSurface();
    bool done = false;
    if (FAILED(drawManager->LoadSurfaceFromSurface(to, nullptr, from, &source, GFXFILTER_NONE))) {
        EchoDebugMessage("ERROR: FAILED to copy mouse cursor surface");
    } else {
        // A negative hot spot becomes 0 first, since converting -1 to unsigned would give a huge
        // coordinate.
        if (FAILED(drawManager->SetCursorProperties(uint32_t(std::max(m_HotSpotX, 0)),
                                                    uint32_t(std::max(m_HotSpotY, 0)), to))) {
            EchoDebugMessage("ERROR: FAILED to set cursor properties");
        }
        done = true;
    }
    if (to != nullptr) {
        to->Release();
    }
    if (from != nullptr) {
        from->Release();
    }
    return done;
}
