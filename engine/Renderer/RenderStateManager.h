#pragma once

// The render-state manager keeps the transform stack and the render-state
// stacks of the renderer. There is one at most, reached through
// GetRenderStateManager(); until the renderer builds its states on it, it
// holds nothing and exists so that shutdown can delete it unconditionally.
//
// Threads: graphics thread only.
class CRenderStateManager
{
public:
    CRenderStateManager() = default;
    virtual ~CRenderStateManager() = default;
    CRenderStateManager(const CRenderStateManager&) = delete;
    CRenderStateManager& operator=(const CRenderStateManager&) = delete;
};

// Null when there is none.
CRenderStateManager* GetRenderStateManager();
// The global takes ownership; any previous manager is deleted.
void SetRenderStateManager(CRenderStateManager* manager);
// Deletes the one render-state manager and clears the global; nothing when
// there is none.
void DestroyRenderStateManager();
