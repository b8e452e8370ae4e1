// The particle effects the city's modifier instances show on its hub.
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Improvement.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

void CCity::SetEnchantmentEffectsDirty(int32_t dirty)
{
    m_EnchantmentEffectsDirty = dirty != 0 ? 1 : 0;
    if (m_EnchantmentEffectsDirty != 0 && m_Hub != nullptr) {
        // The hub's graphic is made again, the effects with it.
        m_Hub->RequestRebuild(true);
    }
}

void CCity::CreateEnchantmentEffects(CSceneNode* scene)
{
    m_EnchantmentEffectsDirty = 0;
    // The hub hands its graphic out with a reference: held for the visit.
    SmartPtr<CSceneNode> hubGraphic;
    if (m_Hub != nullptr) {
        hubGraphic.Attach(m_Hub->GetGraphic());
    }
    if (scene == nullptr || !hubGraphic) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier == nullptr || !modifier->HasEffect()) {
            continue;
        }
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_PARTICLES;
        request.name = modifier->Effect.c_str();
        request.resource = modifier->Effect.c_str();
        CSceneNode* effect = sink.CreateNode(request);
        if (effect == nullptr) {
            continue;
        }
        // The hub's graphic holds it from here.
        sink.AttachNode(hubGraphic.Get(), effect);
        effect->Release();
    }
}
