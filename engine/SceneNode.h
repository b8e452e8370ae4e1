#pragma once

#include "engine/BoundingBox.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXMath.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class IRenderContext;

// The interface ids a scene node answers.
constexpr uint32_t IID_CORE_UNKNOWN = 58;   // ':'
constexpr uint32_t IID_SCENE_NODE = 71;     // 'G'

// The base of everything drawn in 3D: terrain, units, decals, effects,
// windows shown in the scene. A node has a name, a local transform relative
// to its parent, ordered children it holds one reference on each, its own
// box and the box around its whole subtree, and the flags the scene's walks
// and the draw-tree builder read. Subclasses draw through the hooks
// (Initialize, Update, PreRender, Render, PostRender, Invalidate, Restore,
// ReleaseResources); the hierarchy, transforms, bounds and visibility are
// kept here.
//
// Reference counted from 0 like every engine object; the parent's pointer
// back holds no reference. Matrices are row-major for row vectors: a
// child's world matrix is its local matrix times its parent's world matrix.
//
// Threads: no lock. The tree is changed and updated by the thread that owns
// the scene and walked for drawing by the graphics thread; the draw tasks
// keep the two apart.
class CSceneNode : public CCoreUnknownImpl<ICoreUnknown>
{
public:
    CSceneNode();
    // Releases the cached object and every child.
    ~CSceneNode() override;
    CSceneNode(const CSceneNode&) = delete;
    CSceneNode& operator=(const CSceneNode&) = delete;

    // ':' (the unknown) and 'G' (the scene node) give this node with a
    // reference added.
    bool QueryInterface(uint32_t interfaceId, void** out) override;

    virtual const char* GetName() const;
    // Null is taken as empty.
    virtual void SetName(const char* name);
    // Names compare byte-wise, case-sensitively.
    virtual bool HasSameName(const CSceneNode* other) const;

    // Per-frame work (animation); S_OK in the base.
    virtual HRESULT Update(float seconds);
    // False while hidden; true when this node (or, recursive, a node below)
    // has its needs-update flag set.
    virtual bool NeedsUpdate(bool recursive) const;
    // Sets the needs-update flag; releases the cached object.
    virtual void SetDirty(bool dirty);
    bool IsDirty() const { return m_NeedsUpdate; }
    virtual void SetUpdateWhenHidden(int32_t update) { m_UpdateWhenHidden = update; }
    virtual int32_t GetUpdateWhenHidden() const { return m_UpdateWhenHidden; }

    // Around a device loss: drop and make again what lives on the device.
    virtual HRESULT Invalidate();
    virtual HRESULT Restore();

    // The base pushes the local matrix onto the world stack (and the
    // device) and pops it again; Render draws the combined box when it is
    // shown. Each S_OK in the base.
    virtual HRESULT PreRender(IRenderContext* context);
    virtual HRESULT Render(IRenderContext* context);
    virtual HRESULT PostRender(IRenderContext* context);
    // The combined box's lines whatever the flag; the box's result.
    HRESULT RenderBoundingBox(IRenderContext* context);

    // A child of another node moves here. Null: nothing. S_OK.
    virtual HRESULT AddChild(CSceneNode* node);
    // E_FAIL for a node that is not a child (its count untouched).
    virtual HRESULT RemoveChild(CSceneNode* node);
    // A child, else the first child's child found; E_FAIL beyond that.
    virtual HRESULT RemoveChildOrGrandchild(CSceneNode* node);
    // Empties the whole subtree from the leaves up. S_OK.
    virtual HRESULT RemoveAllChildren();
    virtual void ReleaseResources();
    // Depth first, this node first; borrowed, or null.
    virtual CSceneNode* FindNodeByName(const char* name);
    // Only the direct children; borrowed, or null.
    virtual CSceneNode* FindChildByName(const char* name);
    // Borrowed: the caller adds a reference while it keeps the parent.
    virtual CSceneNode* GetParent() const { return m_Parent; }
    // Stores the pointer, no reference.
    virtual void SetParent(CSceneNode* parent) { m_Parent = parent; }
    virtual int32_t GetChildCount() const { return int32_t(m_Children.size()); }
    // Borrowed; null outside 0 .. count - 1.
    virtual CSceneNode* GetChild(int32_t index) const;

    // Copies the local matrix to out when given; returns the node's own.
    virtual const GFXMatrix* GetLocalMatrix(GFXMatrix* out) const;
    // Local times every ancestor's local matrix; null out gives null.
    virtual GFXMatrix* GetWorldMatrix(GFXMatrix* out) const;
    // Null gives identity; marks the node dirty.
    virtual void SetLocalMatrix(const GFXMatrix* matrix);
    // 16 floats: the local matrix that puts the node at this world place
    // under its current parent (the parent's world matrix taken out; a
    // singular one is ignored and the matrix used as the local one).
    virtual void SetWorldMatrix(const float* matrix);

    // The combined box, brought up to date first; copied to out when given.
    virtual const CBoundingBox* GetBoundingBox(CBoundingBox* out);
    // Null empties the own box; the combined box is then recomputed on demand.
    virtual void SetLocalBoundingBox(const CBoundingBox* box);
    virtual const CBoundingBox* GetLocalBoundingBox(CBoundingBox* out) const;
    // The own box grown by every child's combined box in this node's space.
    virtual HRESULT RecalculateBoundingBox();
    virtual void SetBoundsDirty() { m_BoundsDirty = true; }
    virtual bool IsBoundsDirty() const { return m_BoundsDirty; }
    virtual void SetShowBoundingBox(bool show) { m_ShowBoundingBox = show; }
    virtual bool GetShowBoundingBox() const { return m_ShowBoundingBox; }
    virtual void SetBoundingBoxColor(float red, float green, float blue, float alpha);
    virtual void SetCenterOnOrigin(bool center) { m_CenterOnOrigin = center; }
    virtual bool GetCenterOnOrigin() const { return m_CenterOnOrigin; }
    // With the flag set, a local translation that puts the box's centre at
    // the origin; S_OK without it, nothing changed.
    virtual HRESULT CenterOnOrigin();

    virtual void SetRenderPass(int32_t pass) { m_RenderPass = pass; }
    virtual int32_t GetRenderPass() const { return m_RenderPass; }
    // A change marks the node dirty.
    virtual void SetHidden(bool hidden);
    virtual bool IsHidden() const { return !m_Visible; }
    virtual bool GetUserFlag() const { return m_UserFlag; }
    virtual void SetUserFlag(bool flag);
    virtual void SetDeferredRender(bool deferred);
    virtual bool IsDeferredRender() const { return m_DeferredRender; }
    virtual void SetUserFlag2(bool flag) { m_UserFlag2 = flag; }
    virtual bool GetUserFlag2() const { return m_UserFlag2; }
    // The scene creates its resources here; the base marks it initialised.
    // The scene is borrowed.
    virtual HRESULT Initialize(IRenderContext* scene);
    virtual bool IsInitialized() const { return m_Initialized; }
    virtual void SetUserValue(int32_t value) { m_UserValue = value; }
    virtual int32_t GetUserValue() const { return m_UserValue; }

    // A draw tree holding the node is handed to the draw manager (on the
    // thread that built it), or becomes the tree drawn (on the drawing
    // thread): a node its owner changes while an older tree still draws it
    // hands its state across here instead of sharing fields between the
    // threads. Nothing in the base.
    virtual void OnDrawTreeHandedOver() {}
    virtual void OnDrawTreeSwappedIn() {}

    // An object derived from the node's state, kept until the next SetDirty
    // (one reference held; null clears).
    void SetCachedObject(ICoreUnknown* object);
    ICoreUnknown* GetCachedObject() const { return m_CachedObject; }

protected:
    // The base drawing pair's stack step without the device: the local
    // matrix goes onto the world stack (and off again), the device's world
    // transform is left alone. For subclasses whose drawing reads the world
    // matrix from the render-state manager and sets it itself, from their
    // own PreRender and PostRender. Each S_OK.
    HRESULT PushLocalMatrixOnStackOnly();
    HRESULT PopLocalMatrixOnStackOnly();

private:
    std::string m_Name;
    GFXMatrix m_LocalMatrix;
    CBoundingBox m_OwnBox;
    CBoundingBox m_CombinedBox;
    float m_BoxColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<CSceneNode*> m_Children;   // one reference each, never null
    CSceneNode* m_Parent = nullptr;        // no reference
    ICoreUnknown* m_CachedObject = nullptr;
    bool m_BoundsDirty = true;
    bool m_Visible = true;
    bool m_UserFlag = false;
    bool m_DeferredRender = false;
    bool m_ShowBoundingBox = false;
    bool m_UserFlag2 = false;
    bool m_Initialized = false;
    bool m_CenterOnOrigin = false;
    // Set from the start: a node nobody has touched yet has never been
    // updated, and a walk that skips clean nodes must not skip it.
    bool m_NeedsUpdate = true;
    int32_t m_UserValue = 1;
    int32_t m_UpdateWhenHidden = 0;
    int32_t m_RenderPass = 0;
};
