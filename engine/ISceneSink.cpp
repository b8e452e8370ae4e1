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
        // A null parent means the scene's root, which doesn't exist here, so the child stays
        // unattached.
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
        // Detach first: the caller's reference keeps the node alive while the parent lets go of
        // it. Release comes last because it may destroy the node, after which its parent couldn't
        // be read.
        if (CSceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node);
        }
        node->Release();
    }

    // Without a scene the looks of a node have nowhere to go.
    void SetNodeFog(CSceneNode*, ESceneFogState) override {}
    void SetNodeFade(CSceneNode*, float, ESceneFogState) override {}
    void SetNodeShadows(CSceneNode*, bool) override {}
    void SetNodeEffectsShown(CSceneNode*, bool) override {}
    void SetNodeTexture(CSceneNode*, const char*) override {}
    void SetNodeFrame(CSceneNode*, int32_t, int32_t) override {}
    void SetPathLine(CSceneNode*, const float*, int32_t, uint32_t, float) override {}
    void SetClothMapIcon(const SClothMapIcon&) override {}
    void RemoveClothMapIcon(const char*, int32_t, int32_t) override {}
    void SetNodeColours(CSceneNode*, const float*, int32_t) override {}
    void SetNodeSize(CSceneNode*, float, float) override {}
    void SetNodeLinkPoint(CSceneNode*, ESceneLinkEnd, float, float, float) override {}
    void RefreshNodeWindowTexture(CSceneNode*) override {}
    // Nothing plays, and the inherited IsNodeAnimationDone answers true, so code waiting for the
    // end goes straight on.
    void PlayNodeAnimation(CSceneNode*, int32_t, int32_t, float) override {}
    float GetNodeHeight(CSceneNode*) override { return 0.0f; }
    void SetGraphicScaleCurve(const float*) override {}
    // No scene builds design graphics, so none holds an object or a point.
    void AddTileDesignObject(CSceneNode*, CDataDefObject*) override {}
    void RemoveTileDesignObject(CSceneNode*, CDataDefObject*) override {}
    void ResetTileDesignGraphic(CSceneNode*) override {}
    void AddPathGraphicPoint(CSceneNode*, const float*, float) override {}
    int32_t GetTileDesignInstanceCount(const CDataDefObject*) override { return 0; }
};

CNullSceneSink g_NullSceneSink;
std::atomic<ISceneSink*> g_SceneSink{nullptr};
} // namespace

const char* GetSceneNodeKindName(ESceneNodeKind kind)
{
    // Entries follow the order of ESceneNodeKind, so a new kind needs its name at the same
    // position; a missing one at the end would leave a null pointer. Kind 4 gives "HUD_MARKER",
    // while 12, the count itself, gives "?".
    static const char* const NAMES[SCENE_NODE_KIND_COUNT] = {"GROUP",      "CHARACTER",      "PARTICLES", "TILE_DESIGN",
                                                             "HUD_MARKER", "TACTICAL_ICON", "PATH_LINE",
                                                             "GROUND_MARKER", "FAMILY_TREE",
                                                             "WINDOW_3D",     "DECAL",       "UNIT_MARKER"};
    return kind >= 0 && kind < SCENE_NODE_KIND_COUNT ? NAMES[kind] : "?";
}

void SetSceneSink(ISceneSink* sink)
{
    g_SceneSink.store(sink);
}

ISceneSink& GetSceneSink()
{
    // Loaded once, so the null test and the dereference see the same pointer even if another
    // thread installs a sink in between.
    ISceneSink* sink = g_SceneSink.load();
    return sink != nullptr ? *sink : g_NullSceneSink;
}
