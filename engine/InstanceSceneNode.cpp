/*
 * Draws a referenced subtree by recursion: a node's PreRender and Render run before its children
 * and its PostRender after them, all inside the instance node's own matrix.
 */
#include "engine/InstanceSceneNode.h"

CInstanceSceneNode::CInstanceSceneNode(CSceneNode* instance) : m_Instance(instance)
{
    if (m_Instance != nullptr) {
        m_Instance->AddRef();
    }
}

CInstanceSceneNode::~CInstanceSceneNode()
{
    CInstanceSceneNode::ReleaseResources();
}

bool CInstanceSceneNode::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out != nullptr && interfaceId == IID_INSTANCE_SCENE_NODE) {
        AddRef();
        *out = this;
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CInstanceSceneNode::Render(IRenderContext* context)
{
    // This node's PreRender has pushed its matrix: the subtree lands here.
    RenderSubtree(m_Instance, context);
    return CSceneNode::Render(context);
}

void CInstanceSceneNode::ReleaseResources()
{
    if (m_Instance != nullptr) {
        // The member is cleared before Release, so the destructor's call after an explicit one
        // finds null and the single reference is not given back twice.
        CSceneNode* instance = m_Instance;
        m_Instance = nullptr;
        instance->Release();
    }
}

void CInstanceSceneNode::RenderSubtree(CSceneNode* node, IRenderContext* context)
{
    // Returning before PreRender skips a hidden node's children too and leaves no PreRender
    // without its PostRender.
    if (node == nullptr || node->IsHidden()) {
        return;
    }
    node->PreRender(context);
    node->Render(context);
    const int32_t count = node->GetChildCount();
    for (int32_t index = 0; index < count; ++index) {
        RenderSubtree(node->GetChild(index), context);
    }
    node->PostRender(context);
}
