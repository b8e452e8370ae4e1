/*
 * Passes the node's scene to the effect renderer on each render and reports success even without
 * one.
 */
#include "engine/GUI/ViewEffectsNode.h"

#include "engine/IEffectRenderer.h"

CViewEffectsNode::CViewEffectsNode(IScene* scene) : m_Scene(scene)
{
    SetName("ViewEffects");
}

HRESULT CViewEffectsNode::Render(IRenderContext* /*context*/)
{
    if (IEffectRenderer* renderer = GetEffectRenderer()) {
        renderer->Render(m_Scene, 0);
    }
    return S_OK;
}
