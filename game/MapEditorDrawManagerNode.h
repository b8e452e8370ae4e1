#pragma once

#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/ObjectPool.h"
#include "game/DrawNodePasses.h"

#include <cstdint>

class CDXSASEngine;
class CSceneNode;
class IScene;
struct CFrustum;

// The draw-manager node of the map editor's view: the world map's terrain
// family, the editor's tiles, unit markers and tile designs. Unlike the
// world map it always draws the outline passes' second draws, whatever the
// outline option.
//
// Threads: taken and returned on any thread (the pool locks); filled and
// drawn on the thread that draws.
class CMapEditorDrawManagerNode : public CDXSASDrawManagerNode
{
public:
    // Borrowed; cleared and refilled before each draw.
    struct SLists
    {
        DrawNodeItemList terrain;
        DrawNodeItemList cliffs;
        DrawNodeItemList chasmEdges;
        DrawNodeItemList tileDesigns;   // unit markers, figure stacks, tile designs (off the cloth map)
        DrawNodeItemList water;
        DrawNodeItemList editorTiles;
        DrawNodeItemList otherItems;
    };

    CMapEditorDrawManagerNode() = default;

    void OnReleaseToPool() override;
    void OnTakeFromPool() override;

    // As CMapDrawManagerNode::SetRenderMode, for this class.
    void SetRenderMode(int32_t mode);
    int32_t GetRenderMode() const { return m_RenderMode; }
    // As CMapDrawManagerNode::SetScene.
    void SetScene(IScene* scene) { m_Scene = scene; }
    IScene* GetScene() const { return m_Scene; }

    HRESULT Render(IRenderContext* context) override;
    HRESULT RenderContents(IRenderContext* context) override;
    HRESULT RenderPasses(IScene* scene);

    SLists& GetLists() { return m_Lists; }
    void ClearLists();
    // The view's cloth-map mode as the node was built: the effects draw
    // with it.
    void SetClothMapShown(int32_t shown) { m_ClothMapShown = shown; }
    int32_t GetClothMapShown() const { return m_ClothMapShown; }

private:
    SLists m_Lists;
    int32_t m_RenderMode = 0;
    int32_t m_ClothMapShown = 0;
    IScene* m_Scene = nullptr;   // borrowed
};

CObjectPool<CMapEditorDrawManagerNode>& GetMapEditorDrawManagerNodePool();

// As CreateMainMapDrawManagerNode, from this class's pool.
CMapEditorDrawManagerNode* CreateMapEditorDrawManagerNode(CSceneNode* attached, CDXSASEngine* engine, int32_t mode);

// The fill the map editor's view hands its node: lists cleared, the scene
// walked (culled by the frustum when given). The number of nodes classified.
uint32_t FillMapEditorDrawManagerNode(CMapEditorDrawManagerNode* node, IScene* scene, const CFrustum* frustum);
