#pragma once

#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/ObjectPool.h"
#include "game/DrawNodePasses.h"

#include <cstdint>

class CDXSASEngine;
class CSceneNode;
class IScene;
struct CFrustum;

// The draw-manager node of the cut-scene view window: the background
// pictures behind and before the scene (by their background value: 0
// behind, anything else in front), its characters, and whatever else the
// scene holds. Its view maps only the "scene", "terrain_edgedetect" and
// "render_outline" passes.
//
// Threads: taken and returned on any thread (the pool locks); filled and
// drawn on the thread that draws.
class CCutSceneDrawManagerNode : public CDXSASDrawManagerNode
{
public:
    // Borrowed; cleared and refilled before each draw.
    struct SLists
    {
        DrawNodeItemList characters;         // character and multi-character graphics
        DrawNodeItemList backBackgrounds;    // background value 0
        DrawNodeItemList frontBackgrounds;   // any other background value
        DrawNodeItemList otherItems;
    };

    CCutSceneDrawManagerNode() = default;

    void OnReleaseToPool() override;
    void OnTakeFromPool() override;

    // As CMapDrawManagerNode::SetRenderMode, for this class.
    void SetRenderMode(int32_t mode);
    int32_t GetRenderMode() const { return m_RenderMode; }
    void SetScene(IScene* scene) { m_Scene = scene; }
    IScene* GetScene() const { return m_Scene; }

    // E_FAIL without a draw manager; else as the map family's render.
    HRESULT Render(IRenderContext* context) override;
    HRESULT RenderContents(IRenderContext* context) override;
    HRESULT RenderPasses(IScene* scene);

    SLists& GetLists() { return m_Lists; }
    void ClearLists();

private:
    SLists m_Lists;
    int32_t m_RenderMode = 0;
    IScene* m_Scene = nullptr;   // borrowed
};

CObjectPool<CCutSceneDrawManagerNode>& GetCutSceneDrawManagerNodePool();

// A node from the pool drawing attached with the view's engine (one
// reference each; null allowed); its mode is left as it is. The caller owns
// the node's one reference. Null when the pool cannot grow.
CCutSceneDrawManagerNode* CreateCutSceneNode(CSceneNode* attached, CDXSASEngine* engine);

// The fill the cut-scene view hands its node. The number of nodes
// classified.
uint32_t FillCutSceneDrawManagerNode(CCutSceneDrawManagerNode* node, IScene* scene, const CFrustum* frustum);
