#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IRenderContext;

// The interface id of an effect render node's face, which has only the
// reference-counting operations.
constexpr uint32_t IID_EFFECT_RENDER_NODE = 13;

class IEffectRenderNode : public ICoreUnknown
{
};

// The place of the particle and beam effects in a scene: the effect renderer
// batches and draws every running effect itself, and draws them when the
// scene draws this node, from its deferred list after the other nodes.
//
// Threads: drawn where drawing runs, as the effect renderer's Render.
class CEffectRenderNode : public CSceneNode, public IEffectRenderNode
{
public:
    // Deferred.
    CEffectRenderNode();

    // 13 gives the IEffectRenderNode face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The effect renderer's result for the scene drawing the node; S_OK
    // without a renderer or outside a scene.
    HRESULT Render(IRenderContext* context) override;
};

// The particle editor's: each update also refreshes the editor's time
// display.
class CEffectEditorRenderNode : public CEffectRenderNode
{
public:
    // Without an open particle editor window nothing happens. 0.
    HRESULT Update(float seconds) override;
};
