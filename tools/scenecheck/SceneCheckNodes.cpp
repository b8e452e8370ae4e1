/*
 * Turns drawn scene nodes into batch instances instead of separate draws. An item is built for one
 * batch, a billboard's or a quad's, and that choice alone decides what its Render adds. The
 * instance is placed by the world matrix current at that moment, so Render relies on the
 * render-state stack still holding this node's matrix. The pass node then draws the model batches
 * under pass 0 and leaves pass 1 selected for whatever draws them next.
 */
#include "tools/scenecheck/SceneCheckNodes.h"

#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/QuadBatch.h"
#include "engine/BoundingBox.h"
#include "engine/IScene.h"
#include "engine/Renderer/RenderStateManager.h"

#include <algorithm>
#include <cmath>

CSceneCheckItem::CSceneCheckItem(CBillboardBatch* batch, float width, float height, float shade)
    : m_Billboards(batch), m_Width(width), m_Height(height), m_Shade(shade)
{
    CBoundingBox box;
    // Width serves as depth too, so a card turned about y by any angle stays inside: 4 by 6 gives
    // (-2, -3, -2) to (2, 3, 2).
    box.InitFromMinMax({-0.5f * width, -0.5f * height, -0.5f * width}, {0.5f * width, 0.5f * height, 0.5f * width});
    SetLocalBoundingBox(&box);
}

CSceneCheckItem::CSceneCheckItem(CQuadBatch* batch, const float colour[4], float saturation)
    : m_Quads(batch), m_Saturation(saturation)
{
    std::copy(colour, colour + 4, m_Colour);
    // The unit quad in its plane, a sliver thick.
    CBoundingBox box;
    box.InitFromMinMax({-0.5f, -0.5f, -0.01f}, {0.5f, 0.5f, 0.01f});
    SetLocalBoundingBox(&box);
}

HRESULT CSceneCheckItem::Render(IRenderContext* context)
{
    CSceneNode::Render(context);
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        return S_OK;
    }
    const GFXMatrix* world = states->GetWorld();
    if (m_Billboards) {
        // Only the translation is taken, so a node's turn or scale does not reach its billboard; a
        // quad gets the whole matrix.
        const float position[3] = {world->m[12], world->m[13], world->m[14]};
        m_Billboards->AddBillboard(&m_Width, &m_Height, &m_Shade, nullptr, position);
    } else if (m_Quads) {
        m_Quads->AddQuad(world->m, m_Colour, m_Saturation);
    }
    return S_OK;
}

CSceneCheckBatchPassNode::CSceneCheckBatchPassNode(IScene* scene) : m_Scene(scene)
{
    SetName("BatchPass0");
}

HRESULT CSceneCheckBatchPassNode::Render(IRenderContext* /*context*/)
{
    m_Scene->SetBatchPass(0);
    m_Scene->RenderModelBatches();
    m_Scene->SetBatchPass(1);
    return S_OK;
}

GFXMatrix MakeStandingQuad(float size, float yaw, float x, float y, float z)
{
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    GFXMatrix matrix;
    matrix.m[0] = size * c;
    matrix.m[2] = -size * s;
    matrix.m[5] = size;
    // The local z axis stays unscaled because the quad is flat. With size 2 and a yaw of a quarter
    // turn, m[0] is 0 and m[2] is -2, so the local point (0.5, 0, 0) lands 1 below the centre's z.
    matrix.m[8] = s;
    matrix.m[10] = c;
    matrix.m[12] = x;
    matrix.m[13] = y;
    matrix.m[14] = z;
    return matrix;
}
