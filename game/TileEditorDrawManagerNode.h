#pragma once

#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/ObjectPool.h"
#include "game/DrawNodePasses.h"

#include <cstdint>

class CDXSASEngine;
class CSceneNode;
class IScene;
struct CFrustum;

// The draw-manager node of the tile editor's view: one tile design's
// characters and objects over whatever else its scene holds. Its view maps
// only the "scene", "terrain_edgedetect" and "render_outline" passes.
//
// Threads: taken and returned on any thread (the pool locks); filled and
// drawn on the thread that draws.
class CTileEditorDrawManagerNode : public CDXSASDrawManagerNode
{
public:
    // Borrowed; cleared and refilled before each draw.
    struct SLists
    {
        DrawNodeItemList tileDesigns;   // character graphics and tile design instances
        DrawNodeItemList otherItems;
    };

    CTileEditorDrawManagerNode() = default;

    void OnReleaseToPool() override;
    void OnTakeFromPool() override;

    // As CMapDrawManagerNode::SetRenderMode, for this class.
    void SetRenderMode(int32_t mode);
    int32_t GetRenderMode() const { return m_RenderMode; }
    void SetScene(IScene* scene) { m_Scene = scene; }
    IScene* GetScene() const { return m_Scene; }
    // The view's bloom flag for this frame (post effects on).
    void SetBloom(uint8_t bloom) { m_Bloom = bloom; }
    uint8_t GetBloom() const { return m_Bloom; }

    HRESULT Render(IRenderContext* context) override;
    HRESULT RenderContents(IRenderContext* context) override;
    // S_OK; E_FAIL without a scene. (The tile editor window's outline
    // toggle, which refuses the outline pass while off, is not built.)
    HRESULT RenderPasses(IScene* scene);

    SLists& GetLists() { return m_Lists; }
    void ClearLists();

private:
    SLists m_Lists;
    int32_t m_RenderMode = 0;
    IScene* m_Scene = nullptr;   // borrowed
    uint8_t m_Bloom = 1;
};

CObjectPool<CTileEditorDrawManagerNode>& GetTileEditorDrawManagerNodePool();

// As CreateMainMapDrawManagerNode, from this class's pool.
CTileEditorDrawManagerNode* CreateTileEditorDrawManagerNode(CSceneNode* attached, CDXSASEngine* engine,
                                                            int32_t mode);

// The fill the tile editor's view hands its node. The number of nodes
// classified.
uint32_t FillTileEditorDrawManagerNode(CTileEditorDrawManagerNode* node, IScene* scene, const CFrustum* frustum);
