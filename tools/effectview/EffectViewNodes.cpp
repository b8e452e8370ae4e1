#include "tools/effectview/EffectViewNodes.h"

#include "engine/Batching/QuadBatch.h"
#include "engine/BoundingBox.h"
#include "engine/IEffectRenderer.h"
#include "engine/IScene.h"

namespace
{
// A dark turf, so the glows show over it.
constexpr float GROUND_COLOUR[4] = {0.32f, 0.38f, 0.28f, 1.0f};
// The effects rise well above the ground: their node is never culled by
// the box of a low stage.
constexpr float EFFECTS_HEIGHT = 400.0f;
} // namespace

CEffectViewGroundNode::CEffectViewGroundNode(IScene* scene, CQuadBatch* batch, float extent)
    : m_Scene(scene), m_Batch(batch), m_Extent(extent)
{
    SetName("EffectViewGround");
    CBoundingBox box;
    box.InitFromMinMax({-0.5f * extent, -0.01f, -0.5f * extent}, {0.5f * extent, 0.01f, 0.5f * extent});
    SetLocalBoundingBox(&box);
}

HRESULT CEffectViewGroundNode::Render(IRenderContext* context)
{
    CSceneNode::Render(context);
    // The unit quad lies in its local x-y plane: local y goes to world z,
    // its normal to world up.
    float matrix[16] = {};
    matrix[0] = m_Extent;
    matrix[6] = m_Extent;
    matrix[9] = -1.0f;
    matrix[15] = 1.0f;
    m_Batch->AddQuad(matrix, GROUND_COLOUR, 1.0f);
    m_Scene->SetBatchPass(0);
    m_Scene->RenderModelBatches();
    m_Scene->SetBatchPass(1);
    return S_OK;
}

CEffectViewEffectsNode::CEffectViewEffectsNode(IScene* scene) : m_Scene(scene)
{
    SetName("EffectViewEffects");
    CBoundingBox box;
    box.InitFromMinMax({-EFFECTS_HEIGHT, -EFFECTS_HEIGHT, -EFFECTS_HEIGHT},
                       {EFFECTS_HEIGHT, EFFECTS_HEIGHT, EFFECTS_HEIGHT});
    SetLocalBoundingBox(&box);
}

HRESULT CEffectViewEffectsNode::Render(IRenderContext* context)
{
    CSceneNode::Render(context);
    if (IEffectRenderer* renderer = GetEffectRenderer()) {
        renderer->Render(m_Scene, 0);
    }
    return S_OK;
}
