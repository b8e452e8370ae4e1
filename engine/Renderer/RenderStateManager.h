#pragma once

#include "engine/Renderer/GFXMath.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class IRenderer;

// The transforms of the current draw and the saved render states. It keeps a
// stack of world matrices, the view and projection, and every matrix derived
// from them that effects ask for (world-view-projection, inverses,
// transposes). The view and projection family is computed when they are set;
// the world-dependent matrices are computed on request and kept until the
// world, view or projection changes, one dirty bit each, so an effect asking
// for the same matrix for many parameters pays once. Per render state it
// keeps a stack of saved values, so a draw can change a state and put it
// back.
//
// Device work goes through the renderer (borrowed: the draw manager binds it
// with SetRenderer when it makes the renderer and clears it before releasing
// it). Without a renderer, every operation that would reach the device gives
// E_FAIL and changes nothing.
//
// Every getter returns the address of the manager's own matrix, valid until
// the manager next changes it.
//
// Threads: graphics thread only.
class CRenderStateManager
{
public:
    // The lazily computed matrices' dirty bits.
    static constexpr uint32_t DIRTY_WORLD_VIEW_PROJECTION = 0x1;
    static constexpr uint32_t DIRTY_WORLD_VIEW = 0x2;
    static constexpr uint32_t DIRTY_WORLD_INVERSE = 0x4;
    static constexpr uint32_t DIRTY_WORLD_INVERSE_TRANSPOSE = 0x8;
    static constexpr uint32_t DIRTY_WORLD_TRANSPOSE = 0x10;
    static constexpr uint32_t DIRTY_WORLD_VIEW_INVERSE = 0x20;
    static constexpr uint32_t DIRTY_WORLD_VIEW_INVERSE_TRANSPOSE = 0x40;
    static constexpr uint32_t DIRTY_WORLD_VIEW_PROJECTION_INVERSE = 0x80;
    static constexpr uint32_t DIRTY_WORLD_VIEW_PROJECTION_INVERSE_TRANSPOSE = 0x100;
    static constexpr uint32_t DIRTY_WORLD_VIEW_PROJECTION_TRANSPOSE = 0x200;
    static constexpr uint32_t DIRTY_WORLD_VIEW_TRANSPOSE = 0x400;
    static constexpr uint32_t DIRTY_ALL = 0x7FF;
    // What a new view or projection makes stale: everything that reads them.
    static constexpr uint32_t DIRTY_VIEW_DEPENDENT = 0x7E3;

    // An identity world, view and projection; every lazy matrix stale.
    explicit CRenderStateManager(IRenderer* renderer = nullptr);
    virtual ~CRenderStateManager();
    CRenderStateManager(const CRenderStateManager&) = delete;
    CRenderStateManager& operator=(const CRenderStateManager&) = delete;

    // Borrowed; the caller keeps it alive while it is set.
    void SetRenderer(IRenderer* renderer) { m_Renderer = renderer; }
    IRenderer* GetRenderer() const { return m_Renderer; }

    // The top of the world stack.
    virtual const GFXMatrix* GetWorld();
    virtual const GFXMatrix* GetProjectionInverse();
    virtual const GFXMatrix* GetProjectionInverseTranspose();
    virtual const GFXMatrix* GetProjectionTranspose();
    virtual const GFXMatrix* GetViewInverseTranspose();
    virtual const GFXMatrix* GetViewProjectionInverse();
    virtual const GFXMatrix* GetViewProjectionInverseTranspose();
    virtual const GFXMatrix* GetViewProjectionTranspose();
    virtual const GFXMatrix* GetViewTranspose();
    // The lazily computed ones, from here to GetWorldInverse (except the view
    // and projection getters among them).
    virtual const GFXMatrix* GetWorldInverseTranspose();
    virtual const GFXMatrix* GetWorldTranspose();
    virtual const GFXMatrix* GetWorldViewInverse();
    virtual const GFXMatrix* GetWorldViewInverseTranspose();
    virtual const GFXMatrix* GetWorldViewProjectionInverse();
    virtual const GFXMatrix* GetWorldViewProjectionInverseTranspose();
    virtual const GFXMatrix* GetWorldViewProjectionTranspose();
    virtual const GFXMatrix* GetWorldViewTranspose();
    virtual const GFXMatrix* GetWorldViewProjection();
    virtual const GFXMatrix* GetView();
    virtual const GFXMatrix* GetProjection();
    virtual const GFXMatrix* GetWorldView();
    virtual const GFXMatrix* GetViewInverse();
    virtual const GFXMatrix* GetWorldInverse();
    virtual const GFXMatrix* GetViewProjection();

    // Stores both with their transposes, inverses and inverse transposes and
    // the view-projection family; marks DIRTY_VIEW_DEPENDENT. Nothing reaches
    // the device. S_OK.
    virtual HRESULT SetViewProjection(const GFXMatrix& view, const GFXMatrix& projection);
    // The new top is matrix x old top (identity for a null matrix); with
    // apply, the renderer's world transform becomes the new top and its result
    // is returned. Marks every lazy matrix stale.
    virtual HRESULT PushWorldMatrix(const GFXMatrix* matrix, bool apply);
    // The bottom entry is never popped: E_FAIL and an error line, nothing
    // changes.
    virtual HRESULT PopWorldMatrix(bool apply);
    // Saves the state's current value, then sets the new one when it differs.
    // A failed read pushes nothing and is returned.
    virtual HRESULT PushRenderState(uint32_t state, uint32_t value);
    // Sets the last saved value again (even when it equals the current one).
    // E_INVALIDARG when nothing was saved for the state.
    virtual HRESULT PopRenderState(uint32_t state);
    // The stage's COLOROP, COLORARG1 and COLORARG2 (engine values,
    // GFXTextureStages.h), in that order; the first failure stops and is
    // returned.
    virtual HRESULT SetColorOperation(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2);
    // The same with ALPHAOP, ALPHAARG1 and ALPHAARG2.
    virtual HRESULT SetAlphaOperation(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2);

    uint32_t GetDirtyFlags() const { return m_DirtyFlags; }
    // 1 with nothing pushed.
    size_t GetWorldStackDepth() const { return m_WorldStack.size(); }
    // Values saved for the state and not yet popped.
    size_t GetRenderStateDepth(uint32_t state) const;

private:
    // Runs compute when the bit is set, then clears it.
    template <class TCompute>
    const GFXMatrix* GetLazy(GFXMatrix& matrix, uint32_t bit, TCompute compute);
    HRESULT SetStageOperation(uint32_t stage, const uint32_t types[3], uint32_t operation, uint32_t argument1,
                              uint32_t argument2);

    IRenderer* m_Renderer = nullptr;   // borrowed, see SetRenderer
    std::map<uint32_t, std::deque<uint32_t>> m_RenderStateStacks;
    std::vector<GFXMatrix> m_WorldStack;   // never empty; the back is the world

    GFXMatrix m_View;
    GFXMatrix m_ViewInverse;
    GFXMatrix m_ViewTranspose;
    GFXMatrix m_ViewInverseTranspose;
    GFXMatrix m_Projection;
    GFXMatrix m_ProjectionInverse;
    GFXMatrix m_ProjectionTranspose;
    GFXMatrix m_ProjectionInverseTranspose;
    GFXMatrix m_ViewProjection;
    GFXMatrix m_ViewProjectionInverse;
    GFXMatrix m_ViewProjectionTranspose;
    GFXMatrix m_ViewProjectionInverseTranspose;
    GFXMatrix m_WorldViewProjection;
    GFXMatrix m_WorldView;
    GFXMatrix m_WorldInverse;
    GFXMatrix m_WorldInverseTranspose;
    GFXMatrix m_WorldTranspose;
    GFXMatrix m_WorldViewInverse;
    GFXMatrix m_WorldViewInverseTranspose;
    GFXMatrix m_WorldViewProjectionInverse;
    GFXMatrix m_WorldViewProjectionInverseTranspose;
    GFXMatrix m_WorldViewProjectionTranspose;
    GFXMatrix m_WorldViewTranspose;
    uint32_t m_DirtyFlags = DIRTY_ALL;
};

// The one manager, made on first use (null only when it cannot be made).
CRenderStateManager* GetRenderStateManager();
// Makes the manager when there is none; the renderer is given to the one
// there is either way (null leaves it as it was).
CRenderStateManager* CreateRenderStateManager(IRenderer* renderer = nullptr);
// The global takes ownership; any previous manager is deleted.
void SetRenderStateManager(CRenderStateManager* manager);
// Deletes the one render-state manager and clears the global; nothing when
// there is none.
void DestroyRenderStateManager();
