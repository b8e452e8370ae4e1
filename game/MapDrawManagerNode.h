#pragma once

#include "engine/DXSasEngine/DXSASDrawManagerNode.h"

#include <cstdint>

class IScene;

// The draw-manager node of a map view (the world map and its 3D windows,
// the tactical battle): a DXSAS node with a render mode, which the view's
// effect script sets before each of its passes so that the node draws only
// what the pass needs. The concrete classes keep the scene's items in lists
// by kind (filled by the view before each draw) and draw them in their own
// order of passes (RenderPasses).
//
// Nodes come from a pool per class (CObjectPool, chunks of 50) and go back
// to it when their last user lets go; the pool's reset lets go of the
// attached object, the engine, the children, the base list and the scene.
//
// Threads: taken and returned on any thread (the pools lock); filled and
// drawn on the thread that draws.
class CMapDrawManagerNode : public CDXSASDrawManagerNode
{
public:
    CMapDrawManagerNode() = default;

    void OnReleaseToPool() override;
    void OnTakeFromPool() override;

    // RENDER_MODE_UNCHANGED (-1) changes nothing. Otherwise the mode is
    // stored, passed on to every child node of the same class, and given
    // to the node's own scene (its render pass; its batches off in mode 2).
    virtual void SetRenderMode(int32_t mode) = 0;
    int32_t GetRenderMode() const { return m_RenderMode; }

    // The scene the node draws when it has one of its own (borrowed: the
    // view keeps it alive while the node is in its tree); else the one its
    // render is given. Null clears.
    void SetScene(IScene* scene) { m_Scene = scene; }
    IScene* GetScene() const { return m_Scene; }

    // The render step shared by the map family: see DrawNodePasses::RenderNode.
    HRESULT Render(IRenderContext* context) override;
    // The DXSAS engine's way into the passes: RenderPasses on the node's
    // own scene, else on the context when it is a scene.
    HRESULT RenderContents(IRenderContext* context) override;
    // The class's passes in its current mode; S_OK (E_FAIL without a scene).
    virtual HRESULT RenderPasses(IScene* scene) = 0;

protected:
    // The mode stored and handed to the own scene (children are the
    // concrete class's business).
    void StoreRenderMode(int32_t mode);

private:
    int32_t m_RenderMode = 0;
    IScene* m_Scene = nullptr;   // borrowed
};

// Deletes every chunk of the world map's and the tactical view's node
// pools, nodes included (one of the draw manager's shutdown steps); a later
// take starts a new chunk.
void ReleaseMapDrawManagerNodePools();
