#include "game/SceneNodes/EffectRenderNode.h"

#include "engine/IEffectRenderer.h"
#include "engine/IScene.h"
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"

CEffectRenderNode::CEffectRenderNode()
{
    SetDeferredRender(true);
}

bool CEffectRenderNode::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_EFFECT_RENDER_NODE && out != nullptr) {
        AddRef();
        *out = static_cast<IEffectRenderNode*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CEffectRenderNode::Render(IRenderContext* context)
{
    IEffectRenderer* renderer = GetEffectRenderer();
    // The renderer keeps its effects by the scene they run in.
    IScene* scene = dynamic_cast<IScene*>(context);
    if (renderer == nullptr || scene == nullptr) {
        return S_OK;
    }
    return renderer->Render(scene, 0);
}

HRESULT CEffectEditorRenderNode::Update(float /*seconds*/)
{
    // The editor's progress bar and time text follow the preview.
    CParticleEditorWnd* editor = g_pParticleEditorWnd;
    if (editor != nullptr && !editor->IsHidden(false)) {
        editor->UpdateTimeDisplay();
    }
    return S_OK;
}
