#include "engine/Renderer/RenderStateManager.h"

namespace
{
CRenderStateManager* g_RenderStateManager = nullptr;
} // namespace

CRenderStateManager* GetRenderStateManager()
{
    return g_RenderStateManager;
}

void SetRenderStateManager(CRenderStateManager* manager)
{
    if (manager == g_RenderStateManager) {
        return;
    }
    delete g_RenderStateManager;
    g_RenderStateManager = manager;
}

void DestroyRenderStateManager()
{
    CRenderStateManager* manager = g_RenderStateManager;
    g_RenderStateManager = nullptr;
    delete manager;
}
