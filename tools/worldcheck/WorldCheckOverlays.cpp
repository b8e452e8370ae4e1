#include "tools/worldcheck/WorldCheckOverlays.h"

#include "engine/Batching/IQuadBatch.h"
#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/EffectManager.h"
#include "engine/IEffectManager.h"
#include "engine/IEffectRenderer.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/DrawNodeOptions.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/FamilyTree.h"
#include "game/Player/FamilyTreeNode.h"
#include "game/Player/Player.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/EditorGuidelinesGraphic.h"
#include "game/SceneNodes/EditorTileGraphic.h"
#include "game/SceneNodes/EffectRenderNode.h"
#include "game/SceneNodes/MapTextGraphic.h"
#include "game/SceneNodes/TileEditorBaseGraphic.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/World/World.h"
#include "tools/common/ToolArguments.h"
#include "tools/worldcheck/WorldCheckCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// The largest map side the game accepts, in tiles, and the largest radius
// a map view asks of its highlight.
constexpr int64_t WORLD_CHECK_OVERLAY_MAX_TILE = 1023;
constexpr int64_t WORLD_CHECK_OVERLAY_MAX_RADIUS = 64;
// The players a world holds at most (the minor ones included).
constexpr int64_t WORLD_CHECK_OVERLAY_MAX_PLAYER = 15;
// The most children --family-children gives the head, and the height the
// family tree is laid out at, over any ground of the map (the kingdom
// window draws it in a scene of its own).
constexpr int64_t WORLD_CHECK_FAMILY_MAX_CHILDREN = 8;
constexpr float WORLD_CHECK_FAMILY_TREE_LIFT = 300.0f;
// The map labels as the world map view makes them: the face's height and
// weight for the font manager, the outline's chordal deviation and the
// letters' depth (in em), and a fade start at 1, where the label never
// fades (the view's zoom is not modelled here).
constexpr int32_t WORLD_CHECK_LABEL_FONT_HEIGHT = 24;
constexpr float WORLD_CHECK_LABEL_DEVIATION = 0.0001f;
constexpr float WORLD_CHECK_LABEL_EXTRUSION = 0.005f;
constexpr float WORLD_CHECK_LABEL_FADE_START = 1.0f;
// An em in tiles, the label's base line over the ground in tiles, and the
// share of an em a letter takes on average (the mesh gives no width, so the
// text is centred on this estimate).
constexpr float WORLD_CHECK_LABEL_EM_TILES = 0.6f;
constexpr float WORLD_CHECK_LABEL_LIFT_TILES = 0.8f;
constexpr float WORLD_CHECK_LABEL_LETTER_EMS = 0.6f;
// The grid lies this far over the camera's target, so the ground near it
// does not cover its lines.
constexpr float WORLD_CHECK_GRID_LIFT = 2.0f;
constexpr const char* WORLD_CHECK_EDITOR_TILE_TEXTURE = "gfx/MapEditorTileSelectionTexture.png";
// The tile editor's plate: world-map tiles of a sample terrain texture.
constexpr const char* WORLD_CHECK_PLATE_TEXTURE = "terrain/ground/terrain_strand_turf_green.png";
constexpr uint32_t WORLD_CHECK_PLATE_MAX_MASK = 0xFFFF;

// The shader file the game's start gives the effect renderer.
constexpr const char* WORLD_CHECK_EFFECT_SHADER_FILE = "gfx/fx/fxo/effectSystemShaders.fxo";

// Makes the effect renderer where the device may be used, as the game's
// start does (at once without the graphics thread).
class CWorldCheckEffectRendererTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "WorldCheckEffectRendererTask"; }
    bool PerformTask() override
    {
        CreateEffectRenderer(WORLD_CHECK_EFFECT_SHADER_FILE, 0.0f);
        return true;
    }
};

// The family tree's quads are batches of their own kind, which the world
// map's passes never show: the kingdom window's view draws them. This node,
// drawn among the scene's items before the batches, shows them in the scene
// pass as that view would.
constexpr uint32_t WORLD_CHECK_FAMILY_TREE_BATCH = 3;

class CWorldCheckFamilyTreeView : public CSceneNode
{
public:
    HRESULT Render(IRenderContext* context) override
    {
        auto* scene = dynamic_cast<IScene*>(context);
        const int32_t count = scene != nullptr ? scene->GetModelBatchCount() : 0;
        for (int32_t index = 0; index < count; ++index) {
            SmartPtr<ISceneNodeBatch> batch;
            batch.Attach(scene->GetModelBatch(index));
            void* face = nullptr;
            if (!batch || batch->GetID() != WORLD_CHECK_FAMILY_TREE_BATCH ||
                !batch->QueryInterface(IID_QUAD_BATCH, &face) || face == nullptr) {
                continue;
            }
            static_cast<IQuadBatch*>(face)->Release();
            batch->SetEnabled(1);
        }
        return S_OK;
    }
};

// "X,Y,R": the highlight's centre tile and radius.
bool ParseWorldCheckHighlight(const char* text, SWorldCheckOverlayOptions& overlays)
{
    if (text == nullptr) {
        return false;
    }
    const char* second = std::strchr(text, ',');
    const char* third = second != nullptr ? std::strchr(second + 1, ',') : nullptr;
    if (third == nullptr) {
        return false;
    }
    int64_t x = 0;
    int64_t y = 0;
    int64_t radius = 0;
    if (!ParseToolNumber(std::string(text, second).c_str(), 0, WORLD_CHECK_OVERLAY_MAX_TILE, x) ||
        !ParseToolNumber(std::string(second + 1, third).c_str(), 0, WORLD_CHECK_OVERLAY_MAX_TILE, y) ||
        !ParseToolNumber(third + 1, 0, WORLD_CHECK_OVERLAY_MAX_RADIUS, radius)) {
        return false;
    }
    overlays.highlight = true;
    overlays.highlightX = int32_t(x);
    overlays.highlightY = int32_t(y);
    overlays.highlightRadius = int32_t(radius);
    return true;
}

// "X:Y,X:Y,...": the tiles the map editor marks; false for an empty item.
bool ParseWorldCheckEditorTiles(const char* text, SWorldCheckOverlayOptions& overlays)
{
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    const std::string list = text;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        const size_t colon = item.find(':');
        int64_t x = 0;
        int64_t y = 0;
        if (colon == std::string::npos ||
            !ParseToolNumber(item.substr(0, colon).c_str(), 0, WORLD_CHECK_OVERLAY_MAX_TILE, x) ||
            !ParseToolNumber(item.substr(colon + 1).c_str(), 0, WORLD_CHECK_OVERLAY_MAX_TILE, y)) {
            return false;
        }
        overlays.editorTiles.emplace_back(int32_t(x), int32_t(y));
        start = comma + 1;
    }
    return true;
}

// "R,G,B,A", each in [0, 1].
bool ParseWorldCheckColour(const char* text, float colour[4])
{
    std::string rest = text != nullptr ? text : "";
    for (int32_t channel = 0; channel < 4; ++channel) {
        const size_t comma = channel < 3 ? rest.find(',') : rest.size();
        if (comma == std::string::npos || comma == 0) {
            return false;
        }
        const std::string item = rest.substr(0, comma);
        char* end = nullptr;
        const float value = std::strtof(item.c_str(), &end);
        if (end == nullptr || *end != '\0' || !(value >= 0.0f && value <= 1.0f)) {
            return false;
        }
        colour[channel] = value;
        rest = comma < rest.size() ? rest.substr(comma + 1) : "";
    }
    return true;
}

float GetWorldCheckOverlayHeight(const CMapData* mapData, float x, float z)
{
    return mapData != nullptr ? mapData->GetTerrainHeightAt(x, z, 0) : 0.0f;
}
} // namespace

EWorldCheckOverlayParse ParseWorldCheckOverlayOption(const char* option, const char* value,
                                                     SWorldCheckOverlayOptions& overlays)
{
    if (std::strcmp(option, "--labels") == 0) {
        overlays.labels = true;
        return EWorldCheckOverlayParse::SWITCH;
    }
    bool good = value != nullptr;
    int64_t number = 0;
    if (std::strcmp(option, "--highlight") == 0) {
        good = ParseWorldCheckHighlight(value, overlays);
    } else if (std::strcmp(option, "--highlight-texture") == 0) {
        good = good && value[0] != '\0';
        overlays.highlightTexture = good ? value : "";
    } else if (std::strcmp(option, "--highlight-color") == 0) {
        good = ParseWorldCheckColour(value, overlays.highlightColour);
        overlays.highlightColourGiven = true;
    } else if (std::strcmp(option, "--label-face") == 0) {
        good = good && value[0] != '\0';
        overlays.labelFace = good ? value : "";
    } else if (std::strcmp(option, "--label-text") == 0) {
        // An empty text is a label the run must leave out, not a bad value.
        overlays.labelTextGiven = good;
        overlays.labelText = good ? value : "";
    } else if (std::strcmp(option, "--editor-tiles") == 0) {
        good = ParseWorldCheckEditorTiles(value, overlays);
    } else if (std::strcmp(option, "--effect") == 0) {
        good = good && value[0] != '\0';
        overlays.effect = good ? value : "";
    } else if (std::strcmp(option, "--family-tree") == 0) {
        good = ParseToolNumber(value, 0, WORLD_CHECK_OVERLAY_MAX_PLAYER, number);
        overlays.familyTreePlayer = int32_t(number);
    } else if (std::strcmp(option, "--family-children") == 0) {
        good = ParseToolNumber(value, 0, WORLD_CHECK_FAMILY_MAX_CHILDREN, number);
        overlays.familyChildren = int32_t(number);
    } else if (std::strcmp(option, "--rules") == 0) {
        good = good && value[0] != '\0';
        // Read once the run has moved into its data folder: made absolute here.
        std::error_code error;
        overlays.rulesFile = good ? std::filesystem::absolute(value, error).string() : "";
    } else if (std::strcmp(option, "--tile-plate") == 0) {
        good = ParseToolNumber(value, 0, WORLD_CHECK_PLATE_MAX_MASK, number);
        overlays.tilePlate = true;
        overlays.tilePlateMask = uint32_t(number);
    } else {
        return EWorldCheckOverlayParse::NOT_OVERLAY;
    }
    return good ? EWorldCheckOverlayParse::VALUE : EWorldCheckOverlayParse::BAD;
}

CWorldCheckOverlays::~CWorldCheckOverlays()
{
    Release();
}

void CWorldCheckOverlays::Keep(IScene* scene, CSceneNode* node)
{
    if (CSceneNode* root = scene->GetRoot()) {
        root->AddChild(node);
    }
    SmartPtr<CSceneNode> kept;
    kept.Attach(node);
    m_Nodes.push_back(kept);
}

bool CWorldCheckOverlays::ApplyRules() const
{
    if (m_Options.rulesFile.empty()) {
        return true;
    }
    std::ifstream file(m_Options.rulesFile);
    std::stringstream text;
    text << file.rdbuf();
    COrvaneDefs* defs = GetGlobalDefs();
    if (!file || defs == nullptr) {
        EchoDebugMessage("ERROR: worldcheck: --rules %s cannot be read", m_Options.rulesFile.c_str());
        return false;
    }
    // The rule values as the definitions write them: <Tag>value</Tag>, each
    // a child of "OrvaneDefs"; comments and the root are passed over.
    const std::string all = text.str();
    uint32_t values = 0;
    for (size_t at = all.find('<'); at != std::string::npos; at = all.find('<', at + 1)) {
        const size_t close = all.find('>', at);
        if (close == std::string::npos || all[at + 1] == '/' || all[at + 1] == '!' || all[at + 1] == '?') {
            continue;
        }
        const std::string tag = all.substr(at + 1, close - at - 1);
        const size_t end = all.find("</" + tag + ">", close);
        if (tag == "OrvaneDefs" || end == std::string::npos || all.find('<', close) != end) {
            continue;
        }
        const std::string value = all.substr(close + 1, end - close - 1);
        if (defs->SetField(tag.c_str(), value.c_str()) == 0) {
            EchoDebugMessage("ERROR: worldcheck: --rules %s: no rule value %s", m_Options.rulesFile.c_str(),
                             tag.c_str());
            return false;
        }
        std::printf("worldcheck: rule %s = %s\n", tag.c_str(), value.c_str());
        ++values;
    }
    if (values == 0) {
        EchoDebugMessage("ERROR: worldcheck: --rules %s holds no rule value", m_Options.rulesFile.c_str());
        return false;
    }
    return true;
}

bool CWorldCheckOverlays::CheckTiles() const
{
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        EchoDebugMessage("ERROR: worldcheck: no map to lay the overlays on");
        return false;
    }
    if (m_Options.highlight &&
        (m_Options.highlightX >= mapper->GetMapWidth() || m_Options.highlightY >= mapper->GetMapHeight())) {
        EchoDebugMessage("ERROR: worldcheck: --highlight %d,%d lies outside the map", m_Options.highlightX,
                         m_Options.highlightY);
        return false;
    }
    for (const auto& [x, y] : m_Options.editorTiles) {
        if (x >= mapper->GetMapWidth() || y >= mapper->GetMapHeight()) {
            EchoDebugMessage("ERROR: worldcheck: --editor-tiles %d:%d lies outside the map", x, y);
            return false;
        }
    }
    return true;
}

bool CWorldCheckOverlays::Build(IScene* scene, const SWorldCheckCameraPose& pose, const std::string& installFolder)
{
    if (scene == nullptr || !CheckTiles()) {
        return false;
    }
    if (m_Options.highlight) {
        BuildHighlight(scene);
    }
    if (m_Options.labels || m_Options.labelTextGiven) {
        BuildLabels(scene, pose);
    }
    if (m_Grid) {
        BuildGrid(scene, pose);
    }
    if (!m_Options.editorTiles.empty()) {
        BuildEditorTiles(scene);
    }
    if (m_Options.tilePlate) {
        BuildTilePlate(scene);
    }
    if (m_Options.familyTreePlayer >= 0) {
        BuildFamilyTree(scene);
    }
    if (!m_Options.effect.empty()) {
        StartEffect(scene, pose, installFolder);
    }
    return true;
}

void CWorldCheckOverlays::BuildHighlight(IScene* scene)
{
    // As a map view makes its own: on the world map's heights, a disc of
    // the radius round the centre, shown.
    CTileHighlightGraphic* highlight =
        CreateTileHighlightGraphic(scene, m_Options.highlightTexture.c_str(), 0, GetWorldSectorMapper());
    if (highlight == nullptr) {
        EchoDebugMessage("WARNING: worldcheck: no tile highlight: it is left out");
        return;
    }
    highlight->SetCenter(m_Options.highlightX, m_Options.highlightY);
    highlight->SetRadius(m_Options.highlightRadius, 1);
    if (m_Options.highlightColourGiven) {
        highlight->SetColor(m_Options.highlightColour);
    }
    highlight->SetShown(1);
    m_Highlight = highlight;
    Keep(scene, highlight);
}

void CWorldCheckOverlays::BuildLabel(IScene* scene, const char* text, float x, float y, float z, float pitch)
{
    CMapTextGraphic* label = CreateMapTextGraphic(scene, m_Options.labelFace.c_str(), WORLD_CHECK_LABEL_FONT_HEIGHT,
                                                  1, 0, text, WORLD_CHECK_LABEL_DEVIATION,
                                                  WORLD_CHECK_LABEL_EXTRUSION, WORLD_CHECK_LABEL_FADE_START);
    if (label == nullptr) {
        ++m_LabelsLeftOut;
        EchoDebugMessage("WARNING: worldcheck: the label '%s' is left out", text);
        return;
    }
    if (text[0] == '\0') {
        // Made, but with nothing to draw: the label stays out of the scene.
        ++m_LabelsLeftOut;
        EchoDebugMessage("WARNING: worldcheck: an empty label is left out");
        label->Release();
        return;
    }
    // The text runs along x from 0 on its base line, one unit an em, its
    // front at z = 0 facing -z: scaled to its em, turned about x by the
    // camera's pitch so its front faces the eye, and moved left by half its
    // estimated width.
    const float em = WORLD_CHECK_LABEL_EM_TILES * float(GetWorldSectorMapper()->GetTileWidth());
    const float width = em * WORLD_CHECK_LABEL_LETTER_EMS * float(std::strlen(text));
    const float c = std::cos(pitch);
    const float s = std::sin(pitch);
    GFXMatrix place;
    const float rows[16] = {em, 0.0f, 0.0f, 0.0f, 0.0f, em * c, em * s, 0.0f, 0.0f, -em * s, em * c, 0.0f,
                            x - width * 0.5f, y, z, 1.0f};
    std::memcpy(place.m, rows, sizeof(rows));
    auto* group = new CSceneNode();
    group->AddRef();
    group->SetName("WorldCheck_MapLabel");
    group->Initialize(scene);
    group->SetLocalMatrix(&place);
    group->AddChild(label);
    label->Release();   // the group holds it
    Keep(scene, group);
    m_LabelGraphics.push_back(label);
    ++m_Labels;
    float onScreen[2] = {};
    scene->ProjectToScreen(onScreen, GFXVector3{x, y, z});
    std::printf("overlays: label '%s' at (%.0f, %.0f, %.0f), window pixel %.0f,%.0f\n", text, double(x), double(y),
                double(z), double(onScreen[0]), double(onScreen[1]));
}

void CWorldCheckOverlays::BuildLabels(IScene* scene, const SWorldCheckCameraPose& pose)
{
    CWorld* world = GetWorld();
    SmartPtr<CMapData> mapData;
    if (world != nullptr) {
        mapData.Attach(world->GetMapData());
    }
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    const float tileWidth = float(mapper->GetTileWidth());
    const float tileDepth = float(mapper->GetTileHeight());
    const float lift = WORLD_CHECK_LABEL_LIFT_TILES * tileWidth;
    // The camera's pitch: how far its view falls below the horizontal.
    const float down = pose.eye[1] - pose.target[1];
    const float ahead = std::hypot(pose.target[0] - pose.eye[0], pose.target[2] - pose.eye[2]);
    const float pitch = std::atan2(down, ahead);
    if (m_Options.labels && world != nullptr) {
        for (CCity* city : world->HoldCities()) {
            const float x = (float(city->GetHubTileX()) + 0.5f) * tileWidth;
            const float z = (float(city->GetHubTileY()) + 0.5f) * tileDepth;
            const std::string name = city->GetName() != nullptr ? city->GetName() : "";
            BuildLabel(scene, name.c_str(), x, GetWorldCheckOverlayHeight(mapData.Get(), x, z) + lift, z, pitch);
            city->Release();
        }
    }
    if (m_Options.labelTextGiven) {
        BuildLabel(scene, m_Options.labelText.c_str(), pose.target[0], pose.target[1] + lift, pose.target[2], pitch);
    }
}

void CWorldCheckOverlays::BuildGrid(IScene* scene, const SWorldCheckCameraPose& pose)
{
    // One cell a tile over the whole map.
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    auto* grid = new CEditorGuidelinesGraphic();
    grid->AddRef();
    const float origin[3] = {0.0f, pose.target[1] + WORLD_CHECK_GRID_LIFT, 0.0f};
    grid->SetGrid(uint32_t(mapper->GetMapWidth()), uint32_t(mapper->GetMapHeight()), float(mapper->GetTileWidth()),
                  float(mapper->GetTileHeight()), origin);
    if (FAILED(grid->Initialize(scene))) {
        EchoDebugMessage("WARNING: worldcheck: the editor grid could not be set up: it is left out");
        grid->Release();
        return;
    }
    Keep(scene, grid);
}

void CWorldCheckOverlays::BuildEditorTiles(IScene* scene)
{
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    const float width = float(mapper->GetTileWidth());
    const float depth = float(mapper->GetTileHeight());
    CEditorTileGraphic* tiles = CreateEditorTileGraphic(scene, width, depth, WORLD_CHECK_EDITOR_TILE_TEXTURE);
    if (tiles == nullptr) {
        EchoDebugMessage("WARNING: worldcheck: no editor tile graphic: the marks are left out");
        return;
    }
    CWorld* world = GetWorld();
    SmartPtr<CMapData> mapData;
    if (world != nullptr) {
        mapData.Attach(world->GetMapData());
    }
    // As the map editor marks a tile: its quad on the ground's heights at
    // the tile's corners.
    for (const auto& [column, row] : m_Options.editorTiles) {
        const float x0 = float(column) * width;
        const float z0 = float(row) * depth;
        const CMapData* map = mapData.Get();
        if (tiles->AddTile(x0 + width * 0.5f, z0 + depth * 0.5f, GetWorldCheckOverlayHeight(map, x0, z0),
                           GetWorldCheckOverlayHeight(map, x0 + width, z0),
                           GetWorldCheckOverlayHeight(map, x0 + width, z0 + depth),
                           GetWorldCheckOverlayHeight(map, x0, z0 + depth), column, row, nullptr)) {
            ++m_EditorTiles;
        }
    }
    Keep(scene, tiles);
}

void CWorldCheckOverlays::BuildTilePlate(IScene* scene)
{
    // The tile editor's view: its plate round the origin with the sub-tile
    // mask the editor sets, then the view's post effects, set up by the
    // task the view queues once its graphics are made.
    const float tile = float(GetWorldSectorMapper()->GetTileWidth());
    CTileEditorBaseGraphic* plate = CreateTileEditorBaseGraphic(scene, tile, tile, WORLD_CHECK_PLATE_TEXTURE);
    if (plate == nullptr) {
        EchoDebugMessage("WARNING: worldcheck: no tile editor plate: it is left out");
        return;
    }
    plate->SetSubTileMask(m_Options.tilePlateMask);
    Keep(scene, plate);
    m_TileView.Open();
}

void CWorldCheckOverlays::BuildFamilyTree(IScene* scene)
{
    // As the kingdom window opens its family tree: the player's dynasty's
    // tree built through the scene sink under the scene's root and laid out
    // from the origin.
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(m_Options.familyTreePlayer) : nullptr;
    CDynasty* dynasty = player != nullptr ? player->GetDynasty() : nullptr;
    if (dynasty == nullptr) {
        EchoDebugMessage("WARNING: worldcheck: player %d has no dynasty: the family tree is left out",
                         m_Options.familyTreePlayer);
        return;
    }
    CDynastyMember* head = dynasty->GetHead();
    if (m_Options.familyChildren > 0 && head != nullptr) {
        // As the dynasty's own steps make a family: the head wed, then the
        // couple's children, born to the mother.
        dynasty->MarryHeadIfSingle(*world);
        SmartPtr<CDynastyMember> spouse;
        spouse.Attach(head->GetSpouse(*world));
        CDynastyMember* mother = head->IsFemale() != 0 ? head : spouse.Get();
        for (int32_t child = 0; mother != nullptr && child < m_Options.familyChildren; ++child) {
            mother->CreateChild(*world, 0, nullptr);
        }
    }
    auto* group = new CSceneNode();
    group->AddRef();
    group->SetName("WorldCheck_FamilyTree");
    group->Initialize(scene);
    GFXMatrix lift;
    lift.m[13] = WORLD_CHECK_FAMILY_TREE_LIFT;
    group->SetLocalMatrix(&lift);
    Keep(scene, group);
    auto* view = new CWorldCheckFamilyTreeView();
    view->AddRef();
    view->SetName("WorldCheck_FamilyTreeView");
    view->Initialize(scene);
    Keep(scene, view);
    const int32_t before = GetFamilyTreeNodeCount();
    m_FamilyTree = ::BuildFamilyTree(*world, *dynasty, group);
    m_FamilyMembers = GetFamilyTreeNodeCount() - before;
    if (m_FamilyTree == nullptr) {
        EchoDebugMessage("WARNING: worldcheck: player %d's dynasty has no head: the family tree is left out",
                         m_Options.familyTreePlayer);
    }
}

void CWorldCheckOverlays::StartEffect(IScene* scene, const SWorldCheckCameraPose& pose,
                                      const std::string& installFolder)
{
    if (GetEffectManager() == nullptr) {
        // The game's start: the manager, then the renderer on the device's thread.
        m_EffectsMade = true;
        CreateEffectManager();
        SmartPtr<CDrawManagerTask> create(new CWorldCheckEffectRendererTask());
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->AddTask(create.Get());
        }
    }
    IEffectManager* manager = GetEffectManager();
    if (manager == nullptr) {
        EchoDebugMessage("WARNING: worldcheck: no effect manager: the effect %s is left out", m_Options.effect.c_str());
        return;
    }
    manager->SetCoreEffectsPath((installFolder + "/Data/Effects").c_str());
    // The renderer's quad tree over the whole map.
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (IEffectRenderer* renderer = GetEffectRenderer()) {
        renderer->SetBounds(0.0f, 0.0f, float(mapper->GetMapWidth() * mapper->GetTileWidth()),
                            float(mapper->GetMapHeight() * mapper->GetTileHeight()));
    }
    const float rotation[3] = {0.0f, 0.0f, 0.0f};
    const int32_t handle = manager->StartEffect(pose.target, pose.target, rotation, m_Options.effect.c_str(),
                                                dynamic_cast<CScene*>(scene), 1.0f, 0.0f, 1, 0, EFFECT_HANDLE_NONE, 0);
    if (handle == EFFECT_HANDLE_NONE) {
        // The manager logged the missing sequence.
        EchoDebugMessage("WARNING: worldcheck: the effect %s did not start: it is left out", m_Options.effect.c_str());
        return;
    }
    m_EffectHandle = handle;
    // The renderer draws every running effect when the scene draws the node.
    // The world map's draw node draws them itself too unless the particle
    // effects are off: they are, for this run, so that the picture is the
    // node's alone.
    SDrawNodeOptions drawOptions = GetDrawNodeOptions();
    m_ParticleEffectsOffBefore = drawOptions.particleEffectsOff;
    drawOptions.particleEffectsOff = 1;
    SetDrawNodeOptions(drawOptions);
    auto* node = new CEffectRenderNode();
    node->AddRef();
    node->SetName("WorldCheck_EffectRenderNode");
    node->Initialize(scene);
    Keep(scene, node);
}

void CWorldCheckOverlays::BeforeUpdate(IScene* scene, float seconds)
{
    // The shell's frame: the effect manager's step, at once the renderer's.
    if (m_EffectHandle != -1) {
        if (IEffectManager* manager = GetEffectManager()) {
            manager->Update(seconds);
        }
        if (IEffectRenderer* renderer = GetEffectRenderer()) {
            m_EffectRenderSets = renderer->Update(seconds);
        }
    }
    // The map view's draw node lists the labels to draw but runs only
    // their Render: their PreRender, which fetches the shared effect's
    // handles once it is loaded and pushes nothing, is run here in its stead.
    for (CMapTextGraphic* label : m_LabelGraphics) {
        label->PreRender(scene);
    }
    if (m_Highlight != nullptr) {
        m_Highlight->RefreshHighlight(seconds, 0);
    }
}

void CWorldCheckOverlays::PrintSummary() const
{
    if (m_Highlight != nullptr) {
        std::printf("overlays: highlight at %d,%d radius %d: %zu tiles, %u vertices\n", m_Options.highlightX,
                    m_Options.highlightY, m_Options.highlightRadius, m_Highlight->GetTileRecords().size(),
                    m_Highlight->GetVertexCount());
    }
    if (m_Options.labels || m_Options.labelTextGiven) {
        std::printf("overlays: %u labels, %u left out\n", m_Labels, m_LabelsLeftOut);
        for (const CMapTextGraphic* label : m_LabelGraphics) {
            std::printf("overlays: label '%s': mesh %s, alpha factor %.3f\n", label->GetMapText(),
                        label->GetTextMesh() != nullptr ? "built" : "missing", double(label->GetAlphaFactor()));
        }
    }
    if (!m_Options.editorTiles.empty()) {
        std::printf("overlays: %u editor tiles\n", m_EditorTiles);
    }
    if (m_FamilyTree != nullptr) {
        std::printf("overlays: family tree of player %d: head %s, %d members, half extent %.1f\n",
                    m_Options.familyTreePlayer,
                    m_FamilyTree->GetMember() != nullptr ? m_FamilyTree->GetMember()->GetName().c_str() : "none",
                    m_FamilyMembers, double(m_FamilyTree->GetHalfExtent()));
    }
    if (!m_Options.effect.empty()) {
        std::printf("overlays: effect %s %s, %u render sets in the last frame\n", m_Options.effect.c_str(),
                    m_EffectHandle != -1 ? "started" : "left out", m_EffectRenderSets);
    }
    m_TileView.PrintSummary();
}

void CWorldCheckOverlays::Release()
{
    for (SmartPtr<CSceneNode>& node : m_Nodes) {
        if (CSceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node.Get());
        }
    }
    m_Highlight = nullptr;
    m_LabelGraphics.clear();
    m_Nodes.clear();
    if (m_FamilyTree != nullptr) {
        m_FamilyTree->Release();
        m_FamilyTree = nullptr;
    }
    if (m_EffectHandle != -1) {
        SDrawNodeOptions drawOptions = GetDrawNodeOptions();
        drawOptions.particleEffectsOff = m_ParticleEffectsOffBefore;
        SetDrawNodeOptions(drawOptions);
    }
    m_EffectHandle = -1;
    if (m_EffectsMade) {
        // The game's order: the manager, then the renderer.
        DestroyEffectManager();
        DestroyEffectRenderer();
        m_EffectsMade = false;
    }
    m_TileView.Close();
}
