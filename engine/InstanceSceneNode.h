#pragma once

#include "engine/SceneNode.h"

// The interface id an instance node answers besides the scene node's.
constexpr uint32_t IID_INSTANCE_SCENE_NODE = 72;   // 'H'

// Draws a shared subtree at its own place: many instance nodes may point at
// one subtree (a forest's trees, a city's houses). The subtree is drawn
// whole under the instance node's matrix: its deferred flags and culling are
// not looked at, hidden nodes are skipped.
//
// Threads: as every scene node.
class CInstanceSceneNode : public CSceneNode
{
public:
    // The instance gets one reference; null draws nothing.
    explicit CInstanceSceneNode(CSceneNode* instance);
    ~CInstanceSceneNode() override;

    // Also 'H', with this node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    HRESULT Render(IRenderContext* context) override;
    // Releases the instance.
    void ReleaseResources() override;

    // Borrowed.
    CSceneNode* GetInstance() const { return m_Instance; }

private:
    static void RenderSubtree(CSceneNode* node, IRenderContext* context);

    CSceneNode* m_Instance;   // one reference
};
