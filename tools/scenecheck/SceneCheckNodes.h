#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"

#include <cstdint>

class CBillboardBatch;
class CQuadBatch;
class IScene;

// A quad standing upright: scaled, turned by yaw about y, its centre at
// (x, y, z); the unit quad lies in the local xy plane.
GFXMatrix MakeStandingQuad(float size, float yaw, float x, float y, float z);

// One thing standing on the ground of scenecheck's map: drawing it adds a
// billboard or a quad, placed by the world matrix its pre-render put on the
// render-state stack, to the batch it holds (one reference, which keeps the
// batch in its scene). Its own box is the instance's, so the quad tree's
// leaves are culled with what stands on them.
class CSceneCheckItem : public CSceneNode
{
public:
    // A billboard of width x height (world units), its centre at the
    // node's origin; shade scales its colour.
    CSceneCheckItem(CBillboardBatch* batch, float width, float height, float shade);
    // A quad: the unit quad carried by the node's local matrix (which the
    // caller sets), tinted and desaturated.
    CSceneCheckItem(CQuadBatch* batch, const float colour[4], float saturation);

    // The debug box when shown, then the instance. S_OK.
    HRESULT Render(IRenderContext* context) override;

private:
    SmartPtr<CBillboardBatch> m_Billboards;
    SmartPtr<CQuadBatch> m_Quads;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Shade = 1.0f;
    float m_Colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_Saturation = 0.0f;
};

// Draws the scene's batch pass 0 (the quads) where it stands in the tree,
// after the nodes that filled them, and leaves pass 1 (the billboards) for
// the end of the view's contents, after the deferred nodes have added
// theirs. The last child of the scene's root.
class CSceneCheckBatchPassNode : public CSceneNode
{
public:
    // Borrowed: the scene holds this node.
    explicit CSceneCheckBatchPassNode(IScene* scene);

    HRESULT Render(IRenderContext* context) override;

private:
    IScene* m_Scene;
};
