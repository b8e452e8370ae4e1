/*
 * Fetches the draw manager's renderer when the task runs, not when it is built, then sets the
 * stored view and projection as its two transforms.
 */
#include "engine/CameraSetViewTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IRenderer.h"

bool CCameraSetViewTask::PerformTask()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    if (renderer) {
        renderer->SetTransform(GFXTS_VIEW, m_View);
        renderer->SetTransform(GFXTS_PROJECTION, m_Projection);
    }
    return true;
}
