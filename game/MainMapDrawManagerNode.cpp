/*
 * Gathers the world map scene's items into lists by kind and draws them in passes chosen by the
 * node's render mode. A pooled node is given its attached object, engine and mode, then each fill
 * empties the lists, walks the scene through the classifier and sorts the HUD quads. RenderPasses
 * does no gathering of its own, so it draws whatever the last fill left. Both steps read the
 * cloth-map flag; if it changes between them, the listed tile designs no longer match the chasm
 * edges and effects being drawn.
 */
#include "game/MainMapDrawManagerNode.h"

#include "engine/IScene.h"
#include "engine/SceneNode.h"
#include "game/DrawNodeOptions.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/SelectionGraphic.h"
#include "game/SceneNodes/OrvaneModelBatch.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/hud/HUDGraphic.h"
#include "game/hud/HUDNodeOrder.h"

namespace
{
constexpr uint32_t MAIN_MAP_NODES_PER_CHUNK = 50;
// The effect renderer draws only while the world map's fade for effects is
// above this.
constexpr float EFFECTS_LOD_CUT = 0.001f;
constexpr int32_t EFFECTS_LOD_LEVEL = 0;

namespace Passes = DrawNodePasses;

// Files each item the scene walk offers under the first interface it answers to, so the order of
// the tests matters: an item answering to both the water and the HUD interface goes to the water
// list alone. It only appends, and relies on the fill having emptied the lists first.
class CMainMapClassifier final : public IDrawNodeClassifier
{
public:
    CMainMapClassifier(CMainMapDrawManagerNode& node, IScene* scene) : m_Node(node), m_Scene(scene) {}

    EDrawNodeWalkStep Classify(CSceneNode* item) override
    {
        CMainMapDrawManagerNode::SLists& lists = m_Node.GetLists();
        if (Passes::Answers(item, IID_TERRAIN_GRAPHIC)) {
            lists.terrain.push_back(item);
        } else if (Passes::Answers(item, IID_CLIFF_GRAPHIC)) {
            lists.cliffs.push_back(item);
        } else if (Passes::Answers(item, IID_CHASM_EDGE_GRAPHIC)) {
            lists.chasmEdges.push_back(item);
        } else if (Passes::Answers(item, IID_WATER_GRAPHIC)) {
            lists.water.push_back(item);
        } else if (Passes::Answers(item, IID_MULTI_CHARACTER_GRAPHIC)) {
            lists.multiCharacters.push_back(item);
        } else if (m_Node.IsClothMapShown() == 0 && (Passes::Answers(item, IID_TILE_DESIGN_GRAPHIC_INSTANCE) ||
                                                     Passes::Answers(item, IID_MERGED_TILE_DESIGN_GRAPHIC))) {
            lists.tileDesigns.push_back(item);
        } else if (Passes::Answers(item, IID_CLOUD_GRAPHIC)) {
            lists.clouds.push_back(item);
        } else if (Passes::Answers(item, IID_GROUND_COVER_GRAPHIC)) {
            // Ground cover enters none of the node's lists here, and the helper's answer decides
            // how the walk goes on; the other branches continue with NEXT.
            return Passes::ClassifyGroundCover(m_Scene, item);
        } else if (Passes::Answers(item, IID_TACTICAL_ICON_GRAPHIC)) {
            lists.tacticalIcons.push_back(item);
        } else if (Passes::Answers(item, IID_HUD_GRAPHIC)) {
            lists.hudGraphics.push_back(item);
        } else if (Passes::Answers(item, IID_ZOC_GRAPHIC)) {
            lists.zonesOfControl.push_back(item);
        } else if (Passes::Answers(item, IID_TILE_HIGHLIGHT_GRAPHIC)) {
            lists.tileHighlights.push_back(item);
        } else if (Passes::Answers(item, IID_SELECTION_GRAPHIC)) {
            lists.selectionRings.push_back(item);
        } else {
            Passes::AddToBaseOrOtherList(&m_Node, lists.otherItems, item);
        }
        return EDrawNodeWalkStep::NEXT;
    }

private:
    CMainMapDrawManagerNode& m_Node;
    IScene* m_Scene;
};
} // namespace

void CMainMapDrawManagerNode::OnReleaseToPool()
{
    CMapDrawManagerNode::OnReleaseToPool();
    // The lists hold borrowed items, so they are emptied before the node waits in the pool; the
    // flag and layer are reset so the next user does not inherit them.
    ClearLists();
    m_ClothMapShown = 0;
    m_TerrainLayer = TERRAIN_LAYER_NONE;
}

void CMainMapDrawManagerNode::SetRenderMode(int32_t mode)
{
    // Returning here leaves the children's modes alone too, not just this node's.
    if (mode == RENDER_MODE_UNCHANGED) {
        return;
    }
    StoreRenderMode(mode);
    for (uint32_t index = 0; index < GetChildCount(); ++index) {
        // A child of another type is passed over together with whatever hangs below it, since the
        // recursion goes on only through nodes of this class.
        if (auto* child = dynamic_cast<CMainMapDrawManagerNode*>(GetChild(index))) {
            child->SetRenderMode(mode);
        }
    }
}

void CMainMapDrawManagerNode::ClearLists()
{
    // This names every member of SLists. A list added there has to be added here as well, or its
    // items from the previous fill would be drawn again beside the new ones.
    for (DrawNodeItemList* list :
         {&m_Lists.terrain, &m_Lists.cliffs, &m_Lists.chasmEdges, &m_Lists.water, &m_Lists.multiCharacters,
          &m_Lists.tileDesigns, &m_Lists.clouds, &m_Lists.hudGraphics, &m_Lists.tacticalIcons,
          &m_Lists.zonesOfControl, &m_Lists.tileHighlights, &m_Lists.selectionRings, &m_Lists.otherItems}) {
        list->clear();
    }
    ClearExtraNodes();
}

HRESULT CMainMapDrawManagerNode::RenderPasses(IScene* scene)
{
    // Leaves before BeginPasses; past that call there is no early return, so each begin is matched
    // by the EndPasses at the bottom.
    if (scene == nullptr) {
        return E_FAIL;
    }
    const int32_t m = GetRenderMode();
    const SDrawNodeOptions options = GetDrawNodeOptions();
    const bool outlines = options.outlinesOff == 0;
    // False outside the scene mode, so the passes below can hand it on without testing the mode
    // again.
    const bool sceneOutlines = outlines && m == RENDER_MODE_SCENE;
    Passes::BeginPasses(scene, this, EDrawNodeKind::MAIN_MAP, m);

    if (Passes::IsModeIn(m, {0, 1, 2})) {
        // When the view asks for normals or depth, the cliffs are drawn without the outline flag
        // even in the scene mode, while the terrain helper gets both the flag and the layer and
        // settles it itself.
        const bool ownLayer = m_TerrainLayer == TERRAIN_LAYER_NORMALS || m_TerrainLayer == TERRAIN_LAYER_DEPTH;
        Passes::DrawTerrainList(scene, m_Lists.terrain, m, sceneOutlines, m_TerrainLayer);
        Passes::DrawListTwice(scene, m_Lists.cliffs, sceneOutlines && !ownLayer);
    }
    if (m == RENDER_MODE_SCENE && m_ClothMapShown == 0) {
        Passes::DrawListTwice(scene, m_Lists.chasmEdges, sceneOutlines);
    }
    if (Passes::IsModeIn(m, {0, 1})) {
        Passes::DrawList(scene, m_Lists.selectionRings, m);
        // The scene's own decals in its pass, the cloth map's in the map's.
        RenderDecalBatches(scene, m == RENDER_MODE_MAP_AND_ICONS ? 1 : 0);
        Passes::DrawListWithOutlines(scene, m_Lists.multiCharacters, m, sceneOutlines);
        Passes::DrawListWithOutlines(scene, m_Lists.tileDesigns, m, sceneOutlines);
    }
    if (m == RENDER_MODE_SCENE) {
        Passes::DrawList(scene, m_Lists.otherItems, m);
    }
    if (Passes::IsModeIn(m, {0, 1})) {
        // On the cloth map the highlight lies over the sheet the terrain's
        // diffuse layer, still selected, has just drawn.
        Passes::DrawList(scene, m_Lists.tileHighlights, m);
    }
    if (m == RENDER_MODE_SCENE) {
        Passes::DrawList(scene, m_Lists.water, RENDER_MODE_UNCHANGED);
    }
    if (Passes::IsModeIn(m, {0, 4})) {
        Passes::DrawBaseList(scene, GetExtraNodes(), m);
    }
    if (Passes::IsModeIn(m, {0, 1, 4})) {
        Passes::DrawList(scene, m_Lists.tacticalIcons, m);
    }
    // The three layers are drawn in every mode, unlike the lists around them. Units in the
    // text-and-units mode and clouds in the scene mode come between layer 0 and layers 1 and 2.
    Passes::DrawLayer(scene, 0);
    if (m == RENDER_MODE_RENDER_TEXT_AND_UNITS) {
        Passes::DrawList(scene, m_Lists.multiCharacters, m);
    }
    if (m == RENDER_MODE_SCENE) {
        Passes::DrawList(scene, m_Lists.clouds, RENDER_MODE_UNCHANGED);
    }
    Passes::DrawLayer(scene, 1);
    Passes::DrawLayer(scene, 2);
    if (sceneOutlines) {
        // The outlines reach the sections of every layer.
        SetModelBatchIgnoreRenderLayer(1);
        Passes::DrawLayerOutlines(scene, m);
        // Put back at once, so that later model batches keep to their render layers again.
        SetModelBatchIgnoreRenderLayer(0);
    }
    // The particle effects fade out with the terrain as the cloth map comes
    // in (the cloth map's level of detail, level 0), and the cloth map
    // shows none.
    if (options.particleEffectsOff == 0 && m_ClothMapShown == 0 && scene->GetLODValue(EFFECTS_LOD_LEVEL) > EFFECTS_LOD_CUT &&
        m == RENDER_MODE_SCENE) {
        // A fade value of 0.0005 draws no effects and 0.002 does; a value of exactly 0.001 still
        // draws none.
        Passes::DrawEffects(scene, 0);
    }
    if (Passes::IsModeIn(m, {0, 4})) {
        Passes::DrawList(scene, m_Lists.zonesOfControl, m);
        Passes::DrawList(scene, m_Lists.hudGraphics, RENDER_MODE_UNCHANGED);
    }
    Passes::EndPasses(scene);
    return S_OK;
}

CObjectPool<CMainMapDrawManagerNode>& GetMainMapDrawManagerNodePool()
{
    static CObjectPool<CMainMapDrawManagerNode> pool(MAIN_MAP_NODES_PER_CHUNK);
    return pool;
}

CMainMapDrawManagerNode* CreateMainMapDrawManagerNode(CSceneNode* attached, CDXSASEngine* engine, int32_t mode)
{
    CMainMapDrawManagerNode* node = GetMainMapDrawManagerNodePool().Acquire();
    if (node == nullptr) {
        return nullptr;
    }
    node->SetAttachedObject(attached);
    node->SetDXSASEngine(engine);
    node->SetRenderMode(mode);
    // A reference is added only when the node holds none, so one that already has a reference does
    // not get a second that the caller would not know to release.
    if (node->GetRefCount() == 0) {
        node->AddRef();
    }
    return node;
}

CMainMapDrawManagerNode* CreateMainMapSceneViewDrawManagerNode(CSceneNode* attached, CDXSASEngine* engine)
{
    return CreateMainMapDrawManagerNode(attached, engine, RENDER_MODE_UNCHANGED);
}

uint32_t FillMainMapDrawManagerNode(CMainMapDrawManagerNode* node, IScene* scene, const CFrustum* frustum)
{
    // With a null scene the node's lists are left as they were, not emptied.
    if (node == nullptr || scene == nullptr) {
        return 0;
    }
    node->ClearLists();
    CMainMapClassifier classifier(*node, scene);
    const uint32_t classified = Passes::WalkScene(scene, frustum, classifier);
    // The walk appends quads in the order it meets them, so the sort has to wait until the list is
    // complete.
    CHUDManager::SortHUDNodes(node->GetLists().hudGraphics.Items());
    return classified;
}
