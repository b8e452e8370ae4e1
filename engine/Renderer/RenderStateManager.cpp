/*
 * Keeps the world, view and projection matrices with their products, inverses and transposes, and
 * saves render states so they can be put back. SetViewProjection computes everything that depends
 * on view and projection alone at once. Whatever involves the world matrix is only marked stale,
 * by a push, a pop or a new view, and is computed when a getter next asks for it. Render states go
 * through a separate stack for each state, filled from the renderer's current value. The functions
 * at the end manage the one global manager, which is created on first request.
 */
#include "engine/Renderer/RenderStateManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/GFXTextureStages.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IRenderer.h"

#include <new>

namespace
{
// Owned here: SetRenderStateManager and DestroyRenderStateManager delete what it points at.
CRenderStateManager* g_RenderStateManager = nullptr;

// A singular matrix has no inverse: the previous inverse stays, as the
// device math leaves its output alone then.
void InvertInto(GFXMatrix& inverse, const GFXMatrix& m)
{
    GFXMatrixInverse(&inverse, m);
}

// Operation, first argument, second argument: SetStageOperation pairs these with its values by
// position, so the order must match there.
constexpr uint32_t COLOR_STAGE_TYPES[3] = {GFXTSS_COLOROP, GFXTSS_COLORARG1, GFXTSS_COLORARG2};
constexpr uint32_t ALPHA_STAGE_TYPES[3] = {GFXTSS_ALPHAOP, GFXTSS_ALPHAARG1, GFXTSS_ALPHAARG2};
} // namespace

// The stack starts with one matrix that PopWorldMatrix refuses to remove, so reading its top is
// always valid.
CRenderStateManager::CRenderStateManager(IRenderer* renderer) : m_Renderer(renderer), m_WorldStack(1)
{
}

CRenderStateManager::~CRenderStateManager() = default;

// Returns a cached matrix, running compute first only when its dirty bit is set. After a push,
// GetWorldViewInverseTranspose asks for the inverse, which asks for the world-view product; all
// three are then current, and a second call computes nothing.
template <class TCompute>
const GFXMatrix* CRenderStateManager::GetLazy(GFXMatrix& matrix, uint32_t bit, TCompute compute)
{
    if ((m_DirtyFlags & bit) != 0) {
        // Cleared after computing: compute reads its sources through their
        // getters, which refresh every stale link of the chain first.
        compute(matrix);
        m_DirtyFlags &= ~bit;
    }
    return &matrix;
}

// Points at the top element of the stack itself, so the pointer must not be kept across a push or
// pop.
const GFXMatrix* CRenderStateManager::GetWorld()
{
    return &m_WorldStack.back();
}

// No dirty test is needed for this matrix or the others free of the world matrix, as
// SetViewProjection refreshes them together.
const GFXMatrix* CRenderStateManager::GetProjectionInverse()
{
    return &m_ProjectionInverse;
}

const GFXMatrix* CRenderStateManager::GetProjectionInverseTranspose()
{
    return &m_ProjectionInverseTranspose;
}

const GFXMatrix* CRenderStateManager::GetProjectionTranspose()
{
    return &m_ProjectionTranspose;
}

const GFXMatrix* CRenderStateManager::GetViewInverseTranspose()
{
    return &m_ViewInverseTranspose;
}

const GFXMatrix* CRenderStateManager::GetViewProjectionInverse()
{
    return &m_ViewProjectionInverse;
}

const GFXMatrix* CRenderStateManager::GetViewProjectionInverseTranspose()
{
    return &m_ViewProjectionInverseTranspose;
}

const GFXMatrix* CRenderStateManager::GetViewProjectionTranspose()
{
    return &m_ViewProjectionTranspose;
}

const GFXMatrix* CRenderStateManager::GetViewTranspose()
{
    return &m_ViewTranspose;
}

// Transposes the cached inverse instead of inverting again, so both getters share one inversion
// until the world changes.
const GFXMatrix* CRenderStateManager::GetWorldInverseTranspose()
{
    return GetLazy(m_WorldInverseTranspose, DIRTY_WORLD_INVERSE_TRANSPOSE,
                   [this](GFXMatrix& out) { out = GFXMatrixTranspose(*GetWorldInverse()); });
}

const GFXMatrix* CRenderStateManager::GetWorldTranspose()
{
    return GetLazy(m_WorldTranspose, DIRTY_WORLD_TRANSPOSE,
                   [this](GFXMatrix& out) { out = GFXMatrixTranspose(*GetWorld()); });
}

const GFXMatrix* CRenderStateManager::GetWorldViewInverse()
{
    return GetLazy(m_WorldViewInverse, DIRTY_WORLD_VIEW_INVERSE,
                   [this](GFXMatrix& out) { InvertInto(out, *GetWorldView()); });
}

const GFXMatrix* CRenderStateManager::GetWorldViewInverseTranspose()
{
    return GetLazy(m_WorldViewInverseTranspose, DIRTY_WORLD_VIEW_INVERSE_TRANSPOSE,
                   [this](GFXMatrix& out) { out = GFXMatrixTranspose(*GetWorldViewInverse()); });
}

const GFXMatrix* CRenderStateManager::GetWorldViewProjectionInverse()
{
    return GetLazy(m_WorldViewProjectionInverse, DIRTY_WORLD_VIEW_PROJECTION_INVERSE,
                   [this](GFXMatrix& out) { InvertInto(out, *GetWorldViewProjection()); });
}

const GFXMatrix* CRenderStateManager::GetWorldViewProjectionInverseTranspose()
{
    return GetLazy(m_WorldViewProjectionInverseTranspose, DIRTY_WORLD_VIEW_PROJECTION_INVERSE_TRANSPOSE,
                   [this](GFXMatrix& out) { out = GFXMatrixTranspose(*GetWorldViewProjectionInverse()); });
}

const GFXMatrix* CRenderStateManager::GetWorldViewProjectionTranspose()
{
    return GetLazy(m_WorldViewProjectionTranspose, DIRTY_WORLD_VIEW_PROJECTION_TRANSPOSE,
                   [this](GFXMatrix& out) { out = GFXMatrixTranspose(*GetWorldViewProjection()); });
}

const GFXMatrix* CRenderStateManager::GetWorldViewTranspose()
{
    return GetLazy(m_WorldViewTranspose, DIRTY_WORLD_VIEW_TRANSPOSE,
                   [this](GFXMatrix& out) { out = GFXMatrixTranspose(*GetWorldView()); });
}

// Multiplies the world by the ready view-projection product, which saves a second multiplication
// and does not touch the world-view cache.
const GFXMatrix* CRenderStateManager::GetWorldViewProjection()
{
    return GetLazy(m_WorldViewProjection, DIRTY_WORLD_VIEW_PROJECTION,
                   [this](GFXMatrix& out) { out = GFXMatrixMultiply(*GetWorld(), m_ViewProjection); });
}

const GFXMatrix* CRenderStateManager::GetView()
{
    return &m_View;
}

const GFXMatrix* CRenderStateManager::GetProjection()
{
    return &m_Projection;
}

const GFXMatrix* CRenderStateManager::GetWorldView()
{
    return GetLazy(m_WorldView, DIRTY_WORLD_VIEW,
                   [this](GFXMatrix& out) { out = GFXMatrixMultiply(*GetWorld(), m_View); });
}

const GFXMatrix* CRenderStateManager::GetViewInverse()
{
    return &m_ViewInverse;
}

const GFXMatrix* CRenderStateManager::GetWorldInverse()
{
    return GetLazy(m_WorldInverse, DIRTY_WORLD_INVERSE, [this](GFXMatrix& out) { InvertInto(out, *GetWorld()); });
}

const GFXMatrix* CRenderStateManager::GetViewProjection()
{
    return &m_ViewProjection;
}

// Order matters: each transpose and inverse reads the matrix stored just above it, and the
// combined product needs both new inputs in place.
HRESULT CRenderStateManager::SetViewProjection(const GFXMatrix& view, const GFXMatrix& projection)
{
    m_View = view;
    m_ViewTranspose = GFXMatrixTranspose(m_View);
    InvertInto(m_ViewInverse, m_View);
    m_ViewInverseTranspose = GFXMatrixTranspose(m_ViewInverse);

    m_Projection = projection;
    m_ProjectionTranspose = GFXMatrixTranspose(m_Projection);
    InvertInto(m_ProjectionInverse, m_Projection);
    m_ProjectionInverseTranspose = GFXMatrixTranspose(m_ProjectionInverse);

    m_ViewProjection = GFXMatrixMultiply(m_View, m_Projection);
    m_ViewProjectionTranspose = GFXMatrixTranspose(m_ViewProjection);
    InvertInto(m_ViewProjectionInverse, m_ViewProjection);
    m_ViewProjectionInverseTranspose = GFXMatrixTranspose(m_ViewProjectionInverse);

    // The world-dependent ones are left to their next request: computing
    // them here would only be repeated then.
    m_DirtyFlags |= DIRTY_VIEW_DEPENDENT;
    return S_OK;
}

HRESULT CRenderStateManager::PushWorldMatrix(const GFXMatrix* matrix, bool apply)
{
    // Tested before the stack changes, so this failure needs no matching pop.
    if (apply && m_Renderer == nullptr) {
        EchoDebugMessage("ERROR: (CRenderStateManager) No renderer to apply a pushed world matrix to.");
        return E_FAIL;
    }
    // The new matrix goes on the left of the current top: pushing A and then B over W gives B * A
    // * W. A null matrix starts from a default GFXMatrix and ignores the top.
    const GFXMatrix top = matrix != nullptr ? GFXMatrixMultiply(*matrix, m_WorldStack.back()) : GFXMatrix{};
    m_WorldStack.push_back(top);
    // Every lazily kept matrix has the world in it, so all of them become stale.
    m_DirtyFlags = DIRTY_ALL;
    // The push is already done here; when SetTransform fails, its result is returned and the
    // matrix stays on the stack.
    return apply ? m_Renderer->SetTransform(GFXTS_WORLD, m_WorldStack.back()) : S_OK;
}

HRESULT CRenderStateManager::PopWorldMatrix(bool apply)
{
    // The bottom matrix was never pushed, so a stack of one counts as empty.
    if (m_WorldStack.size() <= 1) {
        EchoDebugMessage("ERROR: (CRenderStateManager) World matrix popped without a matching push.");
        return E_FAIL;
    }
    if (apply && m_Renderer == nullptr) {
        EchoDebugMessage("ERROR: (CRenderStateManager) No renderer to apply a popped world matrix to.");
        return E_FAIL;
    }
    m_WorldStack.pop_back();
    m_DirtyFlags = DIRTY_ALL;
    // Sends the matrix that was on top before the push. Without apply the renderer keeps whatever
    // transform it last received.
    return apply ? m_Renderer->SetTransform(GFXTS_WORLD, m_WorldStack.back()) : S_OK;
}

// Saves the renderer's current value of the state, then sets the new one. Nested pushes unwind in
// reverse: from 2, pushing 5 and 7 saves 2 and 5, and two pops set 5 and then 2.
HRESULT CRenderStateManager::PushRenderState(uint32_t state, uint32_t value)
{
    if (m_Renderer == nullptr) {
        return E_FAIL;
    }
    uint32_t current = 0;
    const HRESULT read = m_Renderer->GetRenderState(state, &current);
    if (FAILED(read)) {
        return read;
    }
    // Saved even when the new value is the same, so that each push that gets this far has a value
    // for its pop; only the call to the renderer is skipped.
    m_RenderStateStacks[state].push_back(current);
    return value != current ? m_Renderer->SetRenderState(state, value) : S_OK;
}

HRESULT CRenderStateManager::PopRenderState(uint32_t state)
{
    auto found = m_RenderStateStacks.find(state);
    if (found == m_RenderStateStacks.end() || found->second.empty()) {
        return E_INVALIDARG;
    }
    // Tested before the value is taken off, so it is still there for a later pop once a renderer
    // is set.
    if (m_Renderer == nullptr) {
        return E_FAIL;
    }
    const uint32_t saved = found->second.back();
    found->second.pop_back();
    return m_Renderer->SetRenderState(state, saved);
}

HRESULT CRenderStateManager::SetStageOperation(uint32_t stage, const uint32_t types[3], uint32_t operation,
                                               uint32_t argument1, uint32_t argument2)
{
    if (m_Renderer == nullptr) {
        return E_FAIL;
    }
    const uint32_t values[3] = {operation, argument1, argument2};
    for (int i = 0; i < 3; ++i) {
        const HRESULT hr = m_Renderer->SetTextureStageState(stage, types[i], values[i]);
        // Stops at the first failure; the values set before it stay in the renderer.
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

HRESULT CRenderStateManager::SetColorOperation(uint32_t stage, uint32_t operation, uint32_t argument1,
                                               uint32_t argument2)
{
    return SetStageOperation(stage, COLOR_STAGE_TYPES, operation, argument1, argument2);
}

HRESULT CRenderStateManager::SetAlphaOperation(uint32_t stage, uint32_t operation, uint32_t argument1,
                                               uint32_t argument2)
{
    return SetStageOperation(stage, ALPHA_STAGE_TYPES, operation, argument1, argument2);
}

size_t CRenderStateManager::GetRenderStateDepth(uint32_t state) const
{
    // Looks the state up with find, as operator[] would add an empty stack for every state asked
    // about.
    auto found = m_RenderStateStacks.find(state);
    return found != m_RenderStateStacks.end() ? found->second.size() : 0;
}

CRenderStateManager* GetRenderStateManager()
{
    // Null means no renderer to offer: a first call creates a manager without one, and later calls
    // leave the present renderer alone.
    return CreateRenderStateManager(nullptr);
}

CRenderStateManager* CreateRenderStateManager(IRenderer* renderer)
{
    if (g_RenderStateManager == nullptr) {
        g_RenderStateManager = new (std::nothrow) CRenderStateManager(renderer);
        if (g_RenderStateManager == nullptr) {
            EchoDebugMessage("ERROR: (CRenderStateManager) Unable to allocate the render-state manager.");
        }
    } else if (renderer != nullptr) {
        g_RenderStateManager->SetRenderer(renderer);
    }
    return g_RenderStateManager;
}

void SetRenderStateManager(CRenderStateManager* manager)
{
    // Without this test, setting the current manager again would delete it and leave the global
    // pointing at freed memory.
    if (manager == g_RenderStateManager) {
        return;
    }
    delete g_RenderStateManager;
    // The manager is now owned here and will be deleted, so it must come from new; null leaves
    // none until the next request creates one.
    g_RenderStateManager = manager;
}

void DestroyRenderStateManager()
{
    CRenderStateManager* manager = g_RenderStateManager;
    // Cleared before the delete, so the global never points at a manager that is being destroyed.
    g_RenderStateManager = nullptr;
    delete manager;
}
