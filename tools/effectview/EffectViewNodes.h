#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"

class CQuadBatch;
class IScene;

// The ground: one quad of the batch laid flat, then the batch pass that
// draws it, so everything the effects blend over is on the target first.
class CEffectViewGroundNode : public CSceneNode
{
public:
    // Borrowed scene (it holds this node); the batch with a reference.
    CEffectViewGroundNode(IScene* scene, CQuadBatch* batch, float extent);

    HRESULT Render(IRenderContext* context) override;

private:
    IScene* m_Scene;
    SmartPtr<CQuadBatch> m_Batch;
    float m_Extent;
};

// The effects of the scene: the effect renderer's Render for it, as a map
// view's node calls it after the map (nothing without a renderer).
class CEffectViewEffectsNode : public CSceneNode
{
public:
    // Borrowed: the scene holds this node.
    explicit CEffectViewEffectsNode(IScene* scene);

    HRESULT Render(IRenderContext* context) override;

private:
    IScene* m_Scene;
};
