#include "game/SceneNodes/GameSceneSink.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IScene.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/FamilyTreeNodeGraphic.h"
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/SceneNodes/PathLineNode.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TileDesignGraphic.h"
#include "game/Shell/WorldLighting.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"

namespace
{
// The world map's heights under a design's objects.
constexpr int32_t SINK_DESIGN_MAP_KIND = 0;
// A family tree's member quad before the model sizes it.
constexpr float SINK_FAMILY_NODE_SIZE = 100.0f;

IFamilyTreeNodeGraphic* QueryFamilyTreeFace(CSceneNode* node)
{
    void* face = nullptr;
    if (node == nullptr || !node->QueryInterface(IID_FAMILY_TREE_NODE_GRAPHIC, &face)) {
        return nullptr;
    }
    return static_cast<IFamilyTreeNodeGraphic*>(face);
}

// The base graphic of a design drawn object by object: the node itself, or
// the base graphic of an instance. With a reference for the caller; null
// for any other node.
ITileDesignGraphic* QueryTileDesignGraphicFace(CSceneNode* node)
{
    void* face = nullptr;
    if (node == nullptr) {
        return nullptr;
    }
    if (node->QueryInterface(IID_TILE_DESIGN_GRAPHIC, &face) && face != nullptr) {
        return static_cast<ITileDesignGraphic*>(face);
    }
    if (!node->QueryInterface(IID_TILE_DESIGN_GRAPHIC_INSTANCE, &face) || face == nullptr) {
        return nullptr;
    }
    auto* instance = static_cast<ITileDesignGraphicInstance*>(face);
    SmartPtr<CSceneNode> base;
    base.Attach(instance->GetBaseGraphic());
    instance->Release();
    face = nullptr;
    if (!base || !base->QueryInterface(IID_TILE_DESIGN_GRAPHIC, &face) || face == nullptr) {
        return nullptr;
    }
    return static_cast<ITileDesignGraphic*>(face);
}
} // namespace

CSceneNode* CGameSceneSink::CreateTileDesign(const SSceneNodeRequest& request)
{
    if (m_Scene == nullptr || request.resource == nullptr) {
        return nullptr;
    }
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(request.resource));
    if (!design) {
        EchoDebugMessage("WARNING: CGameSceneSink: no tile design %s", request.resource);
        return nullptr;
    }
    // White slots: the model tints them through SetNodeColours.
    SDefColor colours[CTileDesign::COLOR_SLOT_COUNT];
    for (SDefColor& colour : colours) {
        colour = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
    }
    SDefColor ambient;
    SDefColor diffuse;
    GetDefaultWorldLightAmbient(ambient);
    GetDefaultWorldLightDiffuse(diffuse);
    CMergedTileDesignGraphic* graphic = CreateMergedTileDesignGraphic(
        m_Scene, SCENE_TILE_DESIGN_EFFECT, design.Get(), colours, CTileDesign::COLOR_SLOT_COUNT, nullptr,
        SINK_DESIGN_MAP_KIND, ambient, diffuse, GetDefaultWorldRimLightColor0(), GetDefaultWorldRimLightColor1(), 1, 0,
        0.0f, 0);
    if (graphic == nullptr) {
        return nullptr;
    }
    if (request.name != nullptr) {
        graphic->SetName(request.name);
    }
    m_DesignOf[graphic] = design.Get();
    ++m_DesignInstances[design.Get()];
    return graphic;
}

CSceneNode* CGameSceneSink::CreateFamilyTree(const SSceneNodeRequest& request)
{
    if (m_Scene == nullptr) {
        return nullptr;
    }
    // The medallion is the member's picture; the line and its effect are
    // the tree's shared ones.
    return CreateFamilyTreeNodeGraphic(m_Scene, request.name, "", nullptr, nullptr,
                                       request.resource != nullptr ? request.resource : "", 0,
                                       SINK_FAMILY_NODE_SIZE, SINK_FAMILY_NODE_SIZE);
}

CSceneNode* CGameSceneSink::CreateWindow3D(const SSceneNodeRequest& request)
{
    if (m_Scene == nullptr) {
        return nullptr;
    }
    if (request.window == nullptr) {
        // A quad with nothing to show would only log every frame it draws.
        const uint32_t bit = 1u << uint32_t(SCENE_NODE_WINDOW_3D);
        if ((m_WarnedKinds & bit) == 0) {
            m_WarnedKinds |= bit;
            EchoDebugMessage("WARNING: CGameSceneSink: no 3D window node is made without its window (%s)",
                             request.name != nullptr ? request.name : "");
        }
        return nullptr;
    }
    // Sized by the caller through SetNodeSize.
    CMWin3DGraphic* node = CreateMWin3DGraphic(m_Scene, request.window, SINK_FAMILY_NODE_SIZE, SINK_FAMILY_NODE_SIZE);
    if (node != nullptr && request.name != nullptr) {
        node->SetName(request.name);
    }
    return node;
}

CSceneNode* CGameSceneSink::CreatePathLine(const SSceneNodeRequest& request)
{
    CPathLineNode* line = new CPathLineNode(request.resource, request.effect);
    line->AddRef();
    if (request.name != nullptr) {
        line->SetName(request.name);
    }
    if (m_Scene != nullptr) {
        line->Initialize(m_Scene);
    }
    return line;
}

void CGameSceneSink::SetPathLine(CSceneNode* node, const float* points, int32_t count, uint32_t colour,
                                 float /*verticalScale*/)
{
    // The dots' stretch is the map view's, by its zoom, for every line at
    // once (SetPathLineVertScale).
    if (auto* line = dynamic_cast<CPathLineNode*>(node)) {
        line->SetDots(points, count, colour);
    }
}

void CGameSceneSink::ForgetTileDesignNode(CSceneNode* node)
{
    const auto found = m_DesignOf.find(node);
    if (found == m_DesignOf.end()) {
        return;
    }
    const auto count = m_DesignInstances.find(found->second);
    if (count != m_DesignInstances.end() && --count->second <= 0) {
        m_DesignInstances.erase(count);
    }
    m_DesignOf.erase(found);
}

bool CGameSceneSink::SetFamilyTreeSize(CSceneNode* node, float width, float height)
{
    IFamilyTreeNodeGraphic* tree = QueryFamilyTreeFace(node);
    if (tree == nullptr) {
        return false;
    }
    tree->SetFamilyTreeNodeSize(width, height);
    tree->Release();
    return true;
}

void CGameSceneSink::SetNodeLinkPoint(CSceneNode* node, ESceneLinkEnd end, float x, float y, float z)
{
    IFamilyTreeNodeGraphic* tree = QueryFamilyTreeFace(node);
    if (tree == nullptr) {
        return;
    }
    // The connector runs from the parent's point to the node's own.
    if (end == SCENE_LINK_PARENT) {
        tree->SetConnectorLineStart(x, y, z);
    } else {
        tree->SetConnectorLineEnd(x, y, z);
    }
    tree->Release();
}

void CGameSceneSink::SetClothMapIcon(const SClothMapIcon& icon)
{
    // The member functions hide the cloth map's own of the same names.
    ::SetClothMapIcon(icon, CLOTH_MAP_OBJECT_DRAW_ORDER);
}

void CGameSceneSink::RemoveClothMapIcon(const char* texture, int32_t tileX, int32_t tileY)
{
    ::RemoveClothMapIcon(texture, tileX, tileY);
}

void CGameSceneSink::AddTileDesignObject(CSceneNode* graphic, CDataDefObject* object)
{
    // A merged graphic is built whole: only the graphics drawn object by
    // object take a new object.
    auto* designObject = dynamic_cast<CTileDesignObject*>(object);
    ITileDesignGraphic* face = designObject != nullptr ? QueryTileDesignGraphicFace(graphic) : nullptr;
    if (face == nullptr) {
        return;
    }
    face->QueueObject(designObject);
    face->Release();
}

void CGameSceneSink::RemoveTileDesignObject(CSceneNode* graphic, CDataDefObject* object)
{
    auto* designObject = dynamic_cast<CTileDesignObject*>(object);
    ITileDesignGraphic* face = designObject != nullptr ? QueryTileDesignGraphicFace(graphic) : nullptr;
    if (face == nullptr) {
        return;
    }
    face->RemoveObject(designObject);
    face->Release();
}

void CGameSceneSink::ResetTileDesignGraphic(CSceneNode* graphic)
{
    if (graphic == nullptr) {
        return;
    }
    if (ITileDesignGraphic* face = QueryTileDesignGraphicFace(graphic)) {
        // Its pieces hold the design's objects: they go before the design
        // lets the graphic go.
        face->Shutdown();
        face->Release();
        return;
    }
    if (m_DesignOf.count(graphic) != 0) {
        graphic->ReleaseResources();
    }
}

int32_t CGameSceneSink::GetTileDesignInstanceCount(const CDataDefObject* design)
{
    const auto found = m_DesignInstances.find(design);
    const int32_t merged = found != m_DesignInstances.end() ? found->second : 0;
    // The instances drawing the design object by object count too: their
    // base graphic must outlive them.
    return merged + GetTileDesignGraphicInstanceCount(dynamic_cast<const CTileDesign*>(design));
}
