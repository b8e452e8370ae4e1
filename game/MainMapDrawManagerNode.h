#pragma once

#include "engine/ObjectPool.h"
#include "game/DrawNodePasses.h"
#include "game/MapDrawManagerNode.h"

#include <cstdint>

class CDXSASEngine;
class CSceneNode;
class IScene;
struct CFrustum;

// The draw-manager node of the world map view and of the 3D windows that
// show the world map's scene. Its fill sorts the scene's items into
// thirteen lists; its passes draw them per render mode: terrain and water in
// the scene pass, the selection rings right over the ground (under the
// decals and models, which they would otherwise cover, drawn without the
// depth test as they are) in the scene pass and on the cloth map, the map with its icons (and the tile highlight, which marks
// tiles on the cloth map too) in "map_and_icons", the terrain alone
// for edge detection, model outlines, and the units, icons and HUD quads
// over the post-processed picture in "render_text_and_units".
//
// Threads: see CMapDrawManagerNode.
class CMainMapDrawManagerNode : public CMapDrawManagerNode
{
public:
    // The lists, borrowed: the fill clears and refills them before each draw.
    struct SLists
    {
        DrawNodeItemList terrain;
        DrawNodeItemList cliffs;
        DrawNodeItemList chasmEdges;
        DrawNodeItemList water;
        DrawNodeItemList multiCharacters;
        DrawNodeItemList tileDesigns;
        DrawNodeItemList clouds;
        DrawNodeItemList hudGraphics;
        DrawNodeItemList tacticalIcons;
        DrawNodeItemList zonesOfControl;
        DrawNodeItemList tileHighlights;
        DrawNodeItemList selectionRings;
        DrawNodeItemList otherItems;
    };

    CMainMapDrawManagerNode() = default;

    void OnReleaseToPool() override;
    void SetRenderMode(int32_t mode) override;
    HRESULT RenderPasses(IScene* scene) override;

    // While the cloth map is shown, tile designs are not listed (they fall
    // through to the later tests) and chasm edges are not drawn. The view
    // sets it from the shell's cloth-map test before each fill.
    void SetClothMapShown(int shown) { m_ClothMapShown = shown; }
    int IsClothMapShown() const { return m_ClothMapShown; }

    // A view that wants the terrain's normals or depth (TERRAIN_LAYER_NORMALS,
    // TERRAIN_LAYER_DEPTH) has the terrain and cliff lists drawn in that
    // render; TERRAIN_LAYER_NONE (the default, and any other value) draws
    // them as the mode says.
    void SetTerrainLayer(int32_t layer) { m_TerrainLayer = layer; }
    int32_t GetTerrainLayer() const { return m_TerrainLayer; }

    SLists& GetLists() { return m_Lists; }
    const SLists& GetLists() const { return m_Lists; }
    // Empties every list and the base list; their storage is kept.
    void ClearLists();

private:
    SLists m_Lists;
    int m_ClothMapShown = 0;
    int32_t m_TerrainLayer = TERRAIN_LAYER_NONE;
};

// The pool of these nodes, chunks of 50, made with the program.
CObjectPool<CMainMapDrawManagerNode>& GetMainMapDrawManagerNodePool();

// A node from the pool drawing attached (one reference; null allowed) with
// the view's DXSAS engine (one reference; null allowed) in the given mode
// (RENDER_MODE_UNCHANGED keeps the mode). The caller owns the node's one
// reference. Null when the pool cannot grow.
CMainMapDrawManagerNode* CreateMainMapDrawManagerNode(CSceneNode* attached, CDXSASEngine* engine, int32_t mode);
// The form the world map's 3D windows hand to the scene-view code: the
// node keeps whatever mode it has.
CMainMapDrawManagerNode* CreateMainMapSceneViewDrawManagerNode(CSceneNode* attached, CDXSASEngine* engine);

// The world map view's fill callback: clears the node's lists, walks the
// scene (culled by the frustum when one is given) and sorts the HUD quads
// by their sort values. The number of scene nodes classified; 0 for a null
// node or scene.
uint32_t FillMainMapDrawManagerNode(CMainMapDrawManagerNode* node, IScene* scene, const CFrustum* frustum);
