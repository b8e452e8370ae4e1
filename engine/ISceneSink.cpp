#include "engine/ISceneSink.h"

#include "engine/SceneNode.h"

#include <atomic>

namespace
{
// No scene: no node is made. Nodes that come from elsewhere are still
// handled as asked, so that ownership holds whoever made them.
class CNullSceneSink final : public ISceneSink
{
public:
    CSceneNode* CreateNode(const SSceneNodeRequest&) override { return nullptr; }

    void AttachNode(CSceneNode* parent, CSceneNode* child) override
    {
        if (parent != nullptr && child != nullptr) {
            parent->AddChild(child);
        }
    }

    void PlaceNode(CSceneNode* node, const float* worldMatrix) override
    {
        if (node != nullptr && worldMatrix != nullptr) {
            node->SetWorldMatrix(worldMatrix);
        }
    }

    void ShowNode(CSceneNode* node, bool shown) override
    {
        if (node != nullptr) {
            node->SetHidden(!shown);
        }
    }

    void ReleaseNode(CSceneNode* node) override
    {
        if (node == nullptr) {
            return;
        }
        if (CSceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node);
        }
        node->Release();
    }
};

CNullSceneSink g_NullSceneSink;
std::atomic<ISceneSink*> g_SceneSink{nullptr};
} // namespace

void SetSceneSink(ISceneSink* sink)
{
    g_SceneSink.store(sink);
}

ISceneSink& GetSceneSink()
{
    ISceneSink* sink = g_SceneSink.load();
    return sink != nullptr ? *sink : g_NullSceneSink;
}
