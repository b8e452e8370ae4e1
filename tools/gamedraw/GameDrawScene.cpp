#include "tools/gamedraw/GameDrawScene.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationNode.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Scene.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/hud/PedestrianManager.h"

#include <cmath>
#include <string>

namespace
{
const char* const MODEL_EFFECT = "Gfx/fx/fxo/AnimationNode.fxo";
const char* const DESIGN_EFFECT = "gfx/fx/fxo/OrvaneMergedTileDesign.fxo";
// A map kind GetMapHeightAtPosition answers 0 for.
constexpr int32_t GAME_DRAW_FLAT_MAP_KIND = -1;
const char* const GRASS = "gfx/gamedraw/Ground_Grass.hkb";
const char* const WATER = "gfx/gamedraw/Ground_Water.hkb";
const char* const CLIFF = "gfx/gamedraw/Ground_Cliff.hkb";
const char* const TREE = "Gfx/Models/Tree.hkb";
const char* const CRATE = "Gfx/Models/Camp_Crate.hkb";
const char* const BARREL = "Gfx/Models/Camp_Barrel.hkb";

// The interface ids of the map graphics the tiles stand for (the terrain,
// water and cliff graphics of the world map); anything else on the map is
// an other item.
constexpr uint32_t ID_TERRAIN = 5;
constexpr uint32_t ID_WATER = 7;
constexpr uint32_t ID_CLIFF = 10;

constexpr float CLEAR[3] = {0.08f, 0.09f, 0.14f};
constexpr float FIELD_OF_VIEW = 0.7853982f;   // radians
constexpr float NEAR_PLANE = 5.0f;
constexpr float FAR_PLANE = 2000.0f;

// Water on the middle row's second tile, a cliff ridge across the top row's
// fourth; the rest is grass.
bool IsWaterTile(int32_t x, int32_t y)
{
    return x == 1 && y == 1;
}

bool IsCliffTile(int32_t x, int32_t y)
{
    return x == 3 && y == 2;
}

// A model that answers one more interface id: the graphic it stands for.
class CGameDrawTaggedModel : public CAnimationNode
{
public:
    CGameDrawTaggedModel(const char* model, uint32_t interfaceId)
        : CAnimationNode(model, MODEL_EFFECT, 0, 0), m_InterfaceId(interfaceId)
    {
    }

    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        if (out != nullptr && m_InterfaceId != 0 && interfaceId == m_InterfaceId) {
            AddRef();
            *out = this;
            return true;
        }
        return CAnimationNode::QueryInterface(interfaceId, out);
    }

private:
    uint32_t m_InterfaceId;
};

bool Place(SGameDrawScene& built, const char* model, uint32_t interfaceId, const std::string& name, float x, float y,
           float z, float scale, float yaw)
{
    SmartPtr<CAnimationNode> node(new CGameDrawTaggedModel(model, interfaceId));
    node->SetName(name.c_str());
    GFXMatrix local;
    const float c = std::cos(yaw) * scale;
    const float s = std::sin(yaw) * scale;
    local.m[0] = c;
    local.m[2] = -s;
    local.m[5] = scale;
    local.m[8] = s;
    local.m[10] = c;
    local.m[12] = x;
    local.m[13] = y;
    local.m[14] = z;
    node->SetLocalMatrix(&local);
    node->Initialize(built.scene.get());
    if (node->GetFileData() == nullptr || node->GetFileData()->GetMeshCount() == 0) {
        EchoDebugMessage("ERROR: gamedraw: the model %s did not load", model);
        return false;
    }
    // The map's light: from high on the camera's side.
    node->SetLightDirection(0.3f, -0.8f, 0.5f, 0.0f);
    built.scene->AddNode(node.Get());
    built.models.push_back(node);
    const uint32_t kind = interfaceId == ID_TERRAIN ? 0 : interfaceId == ID_WATER ? 1 : interfaceId == ID_CLIFF ? 2 : 3;
    ++built.tagged[kind];
    return true;
}

bool PlaceGround(SGameDrawScene& built)
{
    for (int32_t y = 0; y < GAME_DRAW_TILES_DOWN; ++y) {
        for (int32_t x = 0; x < GAME_DRAW_TILES_ACROSS; ++x) {
            float cx = 0.0f;
            float cz = 0.0f;
            GetGameDrawTileCentre(x, y, cx, cz);
            const std::string name = "Tile_" + std::to_string(x) + "_" + std::to_string(y);
            const bool water = IsWaterTile(x, y);
            if (!Place(built, water ? WATER : GRASS, water ? ID_WATER : ID_TERRAIN, name, cx, 0.0f, cz, 1.0f, 0.0f)) {
                return false;
            }
            if (IsCliffTile(x, y) && !Place(built, CLIFF, ID_CLIFF, name + "_Cliff", cx, 0.0f, cz, 1.0f, 0.3f)) {
                return false;
            }
        }
    }
    return true;
}

// Trees and camp props on the map (the decoration a world map carries
// beside its graphics of known kinds).
bool PlaceProps(SGameDrawScene& built)
{
    struct SProp
    {
        const char* model;
        int32_t tileX;
        int32_t tileY;
        float dx;
        float dz;
        float scale;
        float yaw;
    };
    const SProp props[] = {
        {TREE, 0, 0, -20.0f, 10.0f, 14.0f, 0.0f},  {TREE, 0, 0, 25.0f, -15.0f, 11.0f, 0.7f},
        {TREE, 4, 2, 10.0f, 5.0f, 13.0f, 1.3f},    {TREE, 2, 2, -30.0f, 20.0f, 12.0f, 2.1f},
        {CRATE, 4, 0, -10.0f, 15.0f, 30.0f, 0.4f}, {BARREL, 4, 0, 15.0f, -5.0f, 30.0f, 0.0f},
    };
    uint32_t index = 0;
    for (const SProp& prop : props) {
        float cx = 0.0f;
        float cz = 0.0f;
        GetGameDrawTileCentre(prop.tileX, prop.tileY, cx, cz);
        if (!Place(built, prop.model, 0, "Prop_" + std::to_string(index++), cx + prop.dx, 0.0f, cz + prop.dz,
                   prop.scale, prop.yaw)) {
            return false;
        }
    }
    return true;
}

// The sample tile designs placed as the map places them, each instance
// walking its pedestrians along the design's paths: the shrine (two paths)
// and the supply cache (two) on grass tiles, the cairn (one, a quarter
// tile) beside the water.
bool PlaceDesigns(SGameDrawScene& built)
{
    struct SDesign
    {
        const char* name;
        int32_t tileX;
        int32_t tileY;
    };
    const SDesign designs[] = {
        {"TD_Wayside_Shrine", 2, 1},
        {"TD_Supply_Cache", 3, 0},
        {"TD_Corner_Cairn", 0, 1},
    };
    for (const SDesign& placed : designs) {
        SmartPtr<CTileDesign> design;
        design.Attach(FindTileDesign(placed.name));
        if (!design) {
            EchoDebugMessage("ERROR: gamedraw: no tile design %s in the definitions", placed.name);
            return false;
        }
        SmartPtr<CTileDesignGraphicInstance> instance(new CTileDesignGraphicInstance(design.Get()));
        instance->SetName(placed.name);
        GFXMatrix local;
        GetGameDrawTileCentre(placed.tileX, placed.tileY, local.m[12], local.m[14]);
        instance->SetLocalMatrix(&local);
        // The tile the design fills, as its placer bounds it: the scene's
        // update walk culls by bounds, and an instance outside the view
        // would stop its pedestrians.
        CBoundingBox tile;
        tile.InitFromMinMax({-0.5f * GAME_DRAW_TILE_SIZE, 0.0f, -0.5f * GAME_DRAW_TILE_SIZE},
                            {0.5f * GAME_DRAW_TILE_SIZE, 30.0f, 0.5f * GAME_DRAW_TILE_SIZE});
        instance->SetLocalBoundingBox(&tile);
        // The design's objects, one merged graphic under the instance, in
        // the stone grey of an unpainted design.
        SDefColor grey[CTileDesign::COLOR_SLOT_COUNT];
        for (SDefColor& colour : grey) {
            colour = SDefColor{0.62f, 0.6f, 0.56f, 1.0f};
        }
        const SDefColor ambient{0.4f, 0.4f, 0.4f, 1.0f};
        const SDefColor diffuse{0.7f, 0.7f, 0.7f, 1.0f};
        const SDefColor rim{0.0f, 0.0f, 0.0f, 1.0f};
        SmartPtr<CMergedTileDesignGraphic> objects;
        // On the scene's flat tiles: a map kind without heights, as the
        // ground answer above gives the pedestrians.
        objects.Attach(CreateMergedTileDesignGraphic(built.scene.get(), DESIGN_EFFECT, design.Get(), grey,
                                                     CTileDesign::COLOR_SLOT_COUNT, nullptr, GAME_DRAW_FLAT_MAP_KIND,
                                                     ambient, diffuse, rim, rim, 0, 0, 0.0f, 0));
        if (objects) {
            objects->SetName((std::string(placed.name) + "_Objects").c_str());
            instance->AddChild(objects.Get());
        }
        instance->Initialize(built.scene.get());
        built.scene->AddNode(instance.Get());
        built.designs.push_back(instance);
    }
    return true;
}

// The scene's ground is its own flat tiles at height 0, not the loaded world
// map's terrain, which is never drawn here: standing on the map's heights,
// the designs' pedestrians sank out of sight under the tiles.
bool AnswerGameDrawGround(float /*x*/, float /*z*/, float* height)
{
    *height = 0.0f;
    return true;
}

void PointCamera(ICamera& camera, int32_t width, int32_t height)
{
    camera.SetYUp(true);
    camera.SetViewport(0, 0, uint32_t(width), uint32_t(height), NEAR_PLANE, FAR_PLANE);
    camera.SetPerspective(FIELD_OF_VIEW, height > 0 ? float(width) / float(height) : 1.0f, NEAR_PLANE, FAR_PLANE);
    camera.SetFreeMode(true);
    // Above the map's south edge, looking north and down on its middle.
    const float middleX = 0.5f * float(GAME_DRAW_TILES_ACROSS) * GAME_DRAW_TILE_SIZE;
    const float middleZ = 0.5f * float(GAME_DRAW_TILES_DOWN) * GAME_DRAW_TILE_SIZE;
    const GFXVector3 eye{middleX, 330.0f, middleZ - 300.0f};
    GFXVector3 direction{0.0f, -330.0f, 300.0f};
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    direction.x /= length;
    direction.y /= length;
    direction.z /= length;
    camera.SetFreePose(eye, direction);
    camera.Update(0.0f);
}
} // namespace

void GetGameDrawTileCentre(int32_t x, int32_t y, float& worldX, float& worldZ)
{
    worldX = (float(x) + 0.5f) * GAME_DRAW_TILE_SIZE;
    worldZ = (float(y) + 0.5f) * GAME_DRAW_TILE_SIZE;
}

bool BuildGameDrawScene(int32_t width, int32_t height, SGameDrawScene& built)
{
    built.scene.reset(CreateScene());
    if (!built.scene) {
        EchoDebugMessage("ERROR: gamedraw: the scene could not be made");
        return false;
    }
    built.scene->SetClearColor(CLEAR[0], CLEAR[1], CLEAR[2], 1.0f);
    SetPedestrianGroundQuery(&AnswerGameDrawGround);
    if (!PlaceGround(built) || !PlaceProps(built) || !PlaceDesigns(built)) {
        return false;
    }
    PointCamera(*built.scene->GetCamera(), width, height);
    return true;
}

void ReleaseGameDrawScene(SGameDrawScene& built)
{
    built.models.clear();
    built.designs.clear();
    built.scene.reset();
    SetPedestrianGroundQuery(nullptr);
}
