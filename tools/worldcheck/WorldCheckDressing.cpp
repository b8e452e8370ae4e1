#include "tools/worldcheck/WorldCheckDressing.h"

#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Batching/InstancedBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/SceneNode.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Graphics/TileDesignCharacters.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/AnimatedLeafBatch.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/CloudGraphic.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/SceneNodes/ForestIconBatch.h"
#include "game/SceneNodes/IFOWTransparencyFadeNode.h"
#include "game/SceneNodes/LODContainer.h"
#include "game/SceneNodes/PathLineBatch.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Shell/RootWindows.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/World/World.h"
#include "tools/common/ToolArguments.h"
#include "tools/worldcheck/WorldCheckYieldHud.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// The cloth map's icon effects and the six terrain atlases its terrain
// icons are cut from, as the world map view names them.
constexpr const char* WORLD_CHECK_QUAD_ICON_EFFECT = "gfx/fx/fxo/tactical_icon_batch.fxo";
constexpr const char* WORLD_CHECK_FOREST_ICON_EFFECT = "gfx/fx/fxo/forest_icon_batch.fxo";
constexpr const char* WORLD_CHECK_ICON_ATLASES[] = {
    "gfx/TacticalIcons/WorldMap_HillTiles_1.png",   "gfx/TacticalIcons/WorldMap_SwampTiles_1.png",
    "gfx/TacticalIcons/WorldMap_DesertTiles_1.png", "gfx/TacticalIcons/WorldMap_ArcticTiles_1.png",
    "gfx/TacticalIcons/WorldMap_ChasmTiles_1.png",  "gfx/TacticalIcons/WorldMap_ChasmEdgeTiles_1.png",
};
// The fixed cloud group drawn while the world keeps no cloud records: a
// group of 32 puffs 150 to 300 units wide, 400 units over the ground, across the
// middle half of the map.
constexpr const char* WORLD_CHECK_CLOUD_TEXTURE = "Gfx/Clouds/Cloud_Puff.png";
constexpr uint32_t WORLD_CHECK_CLOUD_COUNT = 32;
constexpr float WORLD_CHECK_CLOUD_HEIGHT = 400.0f;
constexpr float WORLD_CHECK_CLOUD_LAYER = 40.0f;
constexpr float WORLD_CHECK_CLOUD_MIN_SIZE[2] = {150.0f, 75.0f};
constexpr float WORLD_CHECK_CLOUD_MAX_SIZE[2] = {300.0f, 150.0f};
constexpr float WORLD_CHECK_CLOUD_ALPHA[2] = {0.35f, 0.7f};
// The level-of-detail sweep: steps from twice the eye's distance in to the
// view's nearest zoom, and the scene's step between them.
constexpr uint32_t WORLD_CHECK_LOD_STEPS = 6;
constexpr float WORLD_CHECK_LOD_FARTHEST = 2.0f;
constexpr float WORLD_CHECK_LOD_SECONDS = 1.0f / 30.0f;
constexpr int64_t WORLD_CHECK_DRESSING_MAX_TILE = 1023;
constexpr int64_t WORLD_CHECK_DRESSING_MAX_ID = 0x7FFFFFFF;
// Borrowed: the world keeps the unit for the run. The look-up's reference
// is given back at once, or the unit, and the definitions it holds (its
// type, formations and grouping), would outlive the game.
CUnit* FindWorldCheckPathUnit(int32_t id)
{
    CWorld* world = GetWorld();
    CUnit* unit = id >= 0 && world != nullptr ? world->GetUnitByID(id) : nullptr;
    if (unit != nullptr) {
        unit->Release();
    }
    return unit;
}

// What the report and the sweep gather from the registry.
struct SWorldCheckDressingCensus
{
    std::vector<CMergedTileDesignGraphic*> designs;   // borrowed
    std::vector<CLODContainer*> containers;           // borrowed
    std::vector<std::pair<std::string, ISceneNodeBatch*>> batches;   // borrowed
};

void CountWorldCheckDressingNode(CSceneNode* node, void* context)
{
    auto& census = *static_cast<SWorldCheckDressingCensus*>(context);
    void* face = nullptr;
    if (node->QueryInterface(IID_MERGED_TILE_DESIGN_GRAPHIC, &face) && face != nullptr) {
        census.designs.push_back(static_cast<CMergedTileDesignGraphic*>(node));
        node->Release();
    }
    face = nullptr;
    if (node->QueryInterface(IID_LOD_CONTAINER, &face) && face != nullptr) {
        census.containers.push_back(static_cast<CLODContainer*>(face));
        node->Release();
    }
}

void CountWorldCheckDressingBatch(const char* key, ISceneNodeBatch* batch, void* context)
{
    static_cast<SWorldCheckDressingCensus*>(context)->batches.emplace_back(key != nullptr ? key : "", batch);
}

SWorldCheckDressingCensus TakeWorldCheckDressingCensus()
{
    SWorldCheckDressingCensus census;
    VisitRegisteredSceneNodes(CountWorldCheckDressingNode, CountWorldCheckDressingBatch, &census);
    return census;
}

// The transparency the container last gave its first child with a fade;
// -1 when none has one.
float GetWorldCheckChildTransparency(const CLODContainer& container)
{
    for (int32_t index = 0; index < container.GetChildCount(); ++index) {
        CSceneNode* child = container.GetChild(index);
        void* face = nullptr;
        if (child != nullptr && child->QueryInterface(IID_FOW_TRANSPARENCY_FADE_NODE, &face) && face != nullptr) {
            auto* fade = static_cast<IFOWTransparencyFadeNode*>(face);
            const float transparency = fade->GetFOWTransparency();
            fade->Release();
            return transparency;
        }
    }
    return -1.0f;
}

// Instances in the batch and in its overflow chain (billboard chains
// walked, others counted in their first batch), and how many batches the
// chain holds besides the first.
void CountWorldCheckInstances(ISceneNodeBatch* batch, uint32_t& instances, uint32_t& overflows)
{
    if (batch == nullptr) {
        return;
    }
    overflows += uint32_t(batch->GetOverflowCount());
    if (auto* billboards = dynamic_cast<CBillboardBatch*>(batch)) {
        for (CBillboardBatch* at = billboards; at != nullptr; at = at->GetOverflowBatch()) {
            instances += at->GetInstanceCount();
        }
    } else if (const auto* instanced = dynamic_cast<const CInstancedBatch*>(batch)) {
        instances += instanced->GetInstanceCount();
    } else if (const auto* icons = dynamic_cast<const CForestIconBatch*>(batch)) {
        instances += icons->GetIconCount();
    }
}
} // namespace

EWorldCheckDressingParse ParseWorldCheckDressingOption(const char* option, const char* first, const char* second,
                                                       SWorldCheckDressingOptions& dressing, int32_t& valuesTaken)
{
    valuesTaken = 0;
    const std::pair<const char*, bool SWorldCheckDressingOptions::*> switches[] = {
        {"--cloth-map", &SWorldCheckDressingOptions::clothMap},
        {"--tile-yields", &SWorldCheckDressingOptions::tileYields},
        {"--pedestrians", &SWorldCheckDressingOptions::pedestrians},
        {"--lod-sweep", &SWorldCheckDressingOptions::lodSweep},
    };
    for (const auto& [name, field] : switches) {
        if (std::strcmp(option, name) == 0) {
            dressing.*field = true;
            return EWorldCheckDressingParse::SWITCH;
        }
    }
    if (std::strcmp(option, "--path-unit") != 0) {
        return EWorldCheckDressingParse::NOT_DRESSING;
    }
    // ID, then the tile X,Y.
    int64_t id = 0;
    int64_t x = 0;
    int64_t y = 0;
    const char* comma = second != nullptr ? std::strchr(second, ',') : nullptr;
    if (!ParseToolNumber(first, 0, WORLD_CHECK_DRESSING_MAX_ID, id) || comma == nullptr ||
        !ParseToolNumber(std::string(second, comma).c_str(), 0, WORLD_CHECK_DRESSING_MAX_TILE, x) ||
        !ParseToolNumber(comma + 1, 0, WORLD_CHECK_DRESSING_MAX_TILE, y)) {
        return EWorldCheckDressingParse::BAD;
    }
    dressing.pathUnit = int32_t(id);
    dressing.pathX = int32_t(x);
    dressing.pathY = int32_t(y);
    valuesTaken = 2;
    return EWorldCheckDressingParse::VALUES;
}

CWorldCheckDressing::CWorldCheckDressing(const SWorldCheckDressingOptions& options) : m_Options(options) {}

CWorldCheckDressing::~CWorldCheckDressing()
{
    Release();
}

void CWorldCheckDressing::Prepare() const
{
    // As the shell sets it from the "Pedestrians" display option.
    SetPedestriansDisabled(!m_Options.pedestrians);
}

bool CWorldCheckDressing::CheckPathUnit() const
{
    if (m_Options.pathUnit < 0) {
        return true;
    }
    if (FindWorldCheckPathUnit(m_Options.pathUnit) == nullptr) {
        EchoDebugMessage("ERROR: worldcheck: --path-unit: no unit %d in the world", m_Options.pathUnit);
        return false;
    }
    const CWorld* world = GetWorld();
    if (m_Options.pathX >= world->GetMapWidth() || m_Options.pathY >= world->GetMapHeight()) {
        EchoDebugMessage("ERROR: worldcheck: --path-unit: tile %d,%d lies outside the map", m_Options.pathX,
                         m_Options.pathY);
        return false;
    }
    return true;
}

bool CWorldCheckDressing::Build(IScene* scene, const std::string& installFolder)
{
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (scene == nullptr || mapper == nullptr) {
        EchoDebugMessage("ERROR: worldcheck: no scene or map for the cloth map's icons");
        return false;
    }
    // As the world map view does when it builds its graphics.
    if (InitializeClothMapIcons(scene, WORLD_CHECK_QUAD_ICON_EFFECT, WORLD_CHECK_FOREST_ICON_EFFECT,
                                mapper->GetMapWidth(), mapper->GetMapHeight()) != 0) {
        EchoDebugMessage("ERROR: worldcheck: the cloth map's icons could not start");
        return false;
    }
    m_IconsStarted = true;
    // The view's levels of detail are fractions of its camera's zoom range:
    // the camera measures its zoom over that range, for them and for
    // everything else that follows the zoom (the path lines' stretch).
    if (ICamera* camera = scene->GetCamera()) {
        camera->SetZoomRange(CMainMapViewWindow::MIN_ZOOM_DISTANCE, CMainMapViewWindow::MAX_ZOOM_DISTANCE);
    }
    ApplyWorldMapLODThresholds(*scene, GetTacticalMapZoom(), IsMapOptionOn(MAP_OPTION_POI_HUDS_IN_CLOTH, true));
    for (const char* atlas : WORLD_CHECK_ICON_ATLASES) {
        RebuildClothMapIconTexture(atlas);
    }
    SetClothMapShown(m_Options.clothMap ? 1 : 0);
    // The markers draw the HUD's total-yield badges, as in the game.
    if (m_Options.tileYields && !StartWorldCheckYieldHud(installFolder)) {
        return false;
    }
    SetCitySiteOverlayOption(m_Options.tileYields ? 1 : 0);
    SetShowTileYieldIcons(m_Options.tileYields ? 1 : 0);
    BuildClouds(scene);
    // Ordered before the first frame, as a player's order stands when the
    // view opens: the line's batch loads its effect in the warm-up.
    OrderPathUnit();
    std::printf("worldcheck: cloth map %s, tile yields %s, pedestrians %s, clouds %u\n",
                m_Options.clothMap ? "on" : "off", m_Options.tileYields ? "on" : "off",
                m_Options.pedestrians ? "on" : "off", m_Clouds ? m_Clouds->GetCloudCount() : 0u);
    return true;
}

bool CWorldCheckDressing::BuildClouds(IScene* scene)
{
    const CWorld* world = GetWorld();
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (world != nullptr && world->GetNumMapClouds() > 0) {
        // Waits for: CMapCloudRecord (GetMapCloud: a cloud graphic for each
        // of the world's cloud records, in place of the fixed group)
    }
    const float width = float(mapper->GetMapWorldWidth());
    const float depth = float(mapper->GetMapWorldHeight());
    m_Clouds.Attach(CreateCloudGraphic(
        scene, WORLD_CHECK_CLOUD_COUNT, WORLD_CHECK_CLOUD_MIN_SIZE[0], WORLD_CHECK_CLOUD_MIN_SIZE[1],
        WORLD_CHECK_CLOUD_MAX_SIZE[0], WORLD_CHECK_CLOUD_MAX_SIZE[1], width * 0.5f, WORLD_CHECK_CLOUD_HEIGHT,
        depth * 0.5f, width * 0.25f, WORLD_CHECK_CLOUD_LAYER, depth * 0.25f, WORLD_CHECK_CLOUD_ALPHA[0],
        WORLD_CHECK_CLOUD_ALPHA[1], WORLD_CHECK_CLOUD_TEXTURE));
    if (!m_Clouds) {
        EchoDebugMessage("WARNING: worldcheck: no clouds could be made");
        return false;
    }
    scene->AddNode(m_Clouds.Get());
    return true;
}

void CWorldCheckDressing::OrderPathUnit()
{
    CUnit* unit = FindWorldCheckPathUnit(m_Options.pathUnit);
    if (unit == nullptr || m_Ordered) {
        return;
    }
    m_Ordered = true;
    // As the map view's order of a selected unit: the path planned and its
    // line shown as the owner's.
    const int planned = unit->SetDestinationTile(m_Options.pathX, m_Options.pathY);
    SetPathLineOwner(unit->GetObjectID());
    unit->UpdatePathLine();
    std::printf("worldcheck: unit %d ordered to tile %d,%d: %s, %zu steps\n", m_Options.pathUnit, m_Options.pathX,
                m_Options.pathY, planned != 0 ? "path planned" : "no path", unit->GetPath().size());
}

void CWorldCheckDressing::BeforeUpdate(float seconds, IScene& scene)
{
    // The characters the last frame drew are animated, then every mark is
    // cleared for this frame's draw.
    UpdateTileDesignCharacters(seconds, &scene);
    ClearTileDesignCharacterUsage();
    AdvancePathLineTime(seconds);
    if (const ICamera* camera = scene.GetCamera()) {
        SetPathLineVertScale(CalcPathLineVertScale(camera->GetZoomFraction()));
    }
}

void CWorldCheckDressing::AfterUpdate()
{
    if (!m_IconsStarted) {
        return;
    }
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (m_Options.tileYields && mapper != nullptr) {
        for (int32_t column = 0; column < mapper->GetSectorsAcross(); ++column) {
            for (int32_t row = 0; row < mapper->GetSectorsDown(); ++row) {
                mapper->RefreshTileYieldMarkers(column, row);
            }
        }
        RebuildTileYieldIconBatches(1);
    }
    RebuildClothMapIconBatches(1);
}

void CWorldCheckDressing::Restore(IScene& scene)
{
    if (m_Clouds) {
        if (CSceneNode* parent = m_Clouds->GetParent()) {
            parent->RemoveChild(m_Clouds.Get());
        }
        m_Clouds = nullptr;
        BuildClouds(&scene);
    }
    if (m_IconsStarted) {
        RebuildClothMapIconBatches(0);
        RebuildTileYieldIconBatches(0);
    }
}

void CWorldCheckDressing::SweepLevelsOfDetail(IScene& scene) const
{
    ICamera* camera = scene.GetCamera();
    if (!m_Options.lodSweep || camera == nullptr) {
        return;
    }
    GFXVector3 eye;
    GFXVector3 direction;
    camera->GetFreePose(&eye, &direction);
    const GFXVector3 aim{eye.x + direction.x, eye.y + direction.y, eye.z + direction.z};
    const float reach = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // From twice the eye's distance (far: the containers fade) in to the
    // view's nearest zoom, near enough for its finest level (the
    // pedestrians).
    const float nearest = reach > 0.0f ? CMainMapViewWindow::MIN_ZOOM_DISTANCE / reach : 0.0f;
    for (uint32_t step = 0; step <= WORLD_CHECK_LOD_STEPS; ++step) {
        const float share =
            WORLD_CHECK_LOD_FARTHEST - (WORLD_CHECK_LOD_FARTHEST - nearest) * float(step) / float(WORLD_CHECK_LOD_STEPS);
        const GFXVector3 way{direction.x * share, direction.y * share, direction.z * share};
        camera->SetFreePose(GFXVector3{aim.x - way.x, aim.y - way.y, aim.z - way.z}, way);
        camera->Update(0.0f);
        scene.Update(WORLD_CHECK_LOD_SECONDS);
        const float distance = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
        std::printf("lod: step %u distance %.1f fraction %.4f\n", step, double(distance),
                    double(camera->GetZoomFraction()));
        const SWorldCheckDressingCensus census = TakeWorldCheckDressingCensus();
        for (const CLODContainer* container : census.containers) {
            std::printf("lod: step %u container %s level %d value %.4f child transparency %.4f\n", step,
                        container->GetName(), container->GetLODLevel(),
                        double(scene.GetLODValue(container->GetLODLevel())),
                        double(GetWorldCheckChildTransparency(*container)));
        }
    }
    camera->SetFreePose(eye, direction);
    camera->Update(0.0f);
}

void CWorldCheckDressing::PrintReport() const
{
    const SWorldCheckDressingCensus census = TakeWorldCheckDressingCensus();
    // Merged objects and children per design.
    std::map<std::string, std::vector<const CMergedTileDesignGraphic*>> byDesign;
    for (const CMergedTileDesignGraphic* graphic : census.designs) {
        const CTileDesign* design = graphic->GetTileDesign();
        byDesign[design != nullptr ? std::string(design->GetInternalName()) : std::string("(none)")].push_back(graphic);
    }
    for (const auto& [name, graphics] : byDesign) {
        size_t merged = 0;
        size_t children = 0;
        size_t characters = 0;
        for (const CMergedTileDesignGraphic* graphic : graphics) {
            merged += size_t(graphic->GetMergedObjectCount());
            children += size_t(graphic->GetChildSlotCount());
            characters += graphic->GetCharacterInstanceCount();
        }
        std::printf("dressing: design %s: %zu graphics, %zu merged objects, %zu children, %zu characters\n",
                    name.c_str(), graphics.size(), merged, children, characters);
        // Each graphic's tile and the transparency-mask cell it draws with
        // there (14: no mask, 13: unexplored, 0 .. 11 a fog edge).
        const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        for (const CMergedTileDesignGraphic* graphic : graphics) {
            GFXMatrix place;
            graphic->GetWorldMatrix(&place);
            const float at[3] = {place.m[12], place.m[13], place.m[14]};
            std::printf("dressing: design %s on tile %d,%d: mask cell %.0f%s\n", name.c_str(),
                        mapper != nullptr ? mapper->PositionToTileX(at[0]) : -1,
                        mapper != nullptr ? mapper->PositionToTileY(at[2]) : -1,
                        double(GetFOWMaskIndexAt(at, graphic->GetMaskFilter())), graphic->IsHidden() ? ", hidden" : "");
        }
    }
    std::printf("dressing: %zu tile-design graphics, %zu level-of-detail containers, characters cached %zu "
                "everywhere and %zu levelled\n",
                census.designs.size(), census.containers.size(), GetTileDesignCharacterCount(false),
                GetTileDesignCharacterCount(true));
    // The lines' dots are counted in their batches below.
    std::printf("dressing: path lines of owner %d, time %.3f\n", GetPathLineOwner(), double(GetPathLineTime()));
    for (const auto& [key, batch] : census.batches) {
        const char* kind = dynamic_cast<CAnimatedLeafBatch*>(batch) != nullptr ? "leaf"
                           : dynamic_cast<CPathLineBatch*>(batch) != nullptr  ? "path-line"
                           : dynamic_cast<CForestIconBatch*>(batch) != nullptr ? "forest-icon"
                                                                                : nullptr;
        if (kind == nullptr) {
            continue;
        }
        uint32_t instances = 0;
        uint32_t overflows = 0;
        CountWorldCheckInstances(batch, instances, overflows);
        std::printf("dressing: %s batch %s: %u instances, %u overflow batches\n", kind, key.c_str(), instances,
                    overflows);
    }
    for (int32_t tileYield = 0; tileYield <= 1; ++tileYield) {
        std::printf("dressing: %u %s sets\n", GetClothMapIconSetCount(tileYield),
                    tileYield != 0 ? "tile-yield icon" : "cloth-map icon");
    }
    // The terrain atlases, then the tile-yield sets (one per HUD badge).
    std::vector<std::pair<std::string, int32_t>> sets;
    for (const char* atlas : WORLD_CHECK_ICON_ATLASES) {
        sets.emplace_back(atlas, 0);
    }
    for (const std::string& name : GetClothMapIconSetNames(1)) {
        sets.emplace_back(name, 1);
    }
    for (const auto& [texture, tileYield] : sets) {
        SClothMapIconSetState state;
        if (GetClothMapIconSetState(texture.c_str(), tileYield, state) != 0) {
            uint32_t instances = 0;
            uint32_t overflows = 0;
            CountWorldCheckInstances(state.batch, instances, overflows);
            std::printf("dressing: icon set %s: kind %d, %zu icons, %u drawn, %u overflow batches\n",
                        texture.c_str(), state.kind, state.icons.size(), instances, overflows);
        }
    }
    if (m_Clouds) {
        std::printf("dressing: clouds %u, triangles %u\n", m_Clouds->GetCloudCount(), m_Clouds->GetTriangleCount());
    }
    // The ground decals (the units' shadows, the designs' ground and shadow
    // decals) the last frame drew, by texture.
    if (const CDecalGraphicBatchManager* decals = GetDecalGraphicBatchManager()) {
        for (size_t index = 0; index < decals->GetBatchCount(); ++index) {
            const SDecalBatch* batch = decals->GetBatch(int32_t(index));
            std::printf("dressing: decal batch %s: %u drawn\n", batch->textureName.c_str(), batch->drawn);
        }
    }
}

void CWorldCheckDressing::Release()
{
    if (m_Clouds) {
        if (CSceneNode* parent = m_Clouds->GetParent()) {
            parent->RemoveChild(m_Clouds.Get());
        }
        m_Clouds = nullptr;
    }
    if (m_IconsStarted) {
        // As the world map view does when its graphics go.
        ShutdownClothMapIcons();
        m_IconsStarted = false;
    }
    StopWorldCheckYieldHud();
    SetCitySiteOverlayOption(1);
    SetPathLineOwner(-1);
    ReleaseTileDesignCharacters();
}
