#include "tools/worldcheck/WorldCheckCamera.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXTypes.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/World/World.h"
#include "tools/worldcheck/WorldCheckOptions.h"

#include <cmath>

namespace
{
constexpr float WORLD_CHECK_FIELD_OF_VIEW = 0.7853982f;   // radians
constexpr float WORLD_CHECK_NEAR_PLANE = 10.0f;
// Far enough for the low view to reach the far side of a large map.
constexpr float WORLD_CHECK_FAR_PLANE = 40000.0f;
constexpr float WORLD_CHECK_DEGREES = 3.14159265f / 180.0f;

// A preset: the eye's pitch above the ground and its distance from the
// target, looking north.
struct SWorldCheckViewPreset
{
    float pitchDegrees;
    float distance;
};
// Top: straight down on some twenty tiles; oblique: the world map view's
// slant; low: over the ground, the distant sectors at coarser levels.
constexpr SWorldCheckViewPreset WORLD_CHECK_VIEWS[] = {
    {90.0f, 2400.0f},
    {55.0f, 2200.0f},
    {18.0f, 900.0f},
};

// The ground's height at (x, z) as the terrain draws it: flat at the water
// level in basic mode.
float GetWorldCheckGroundHeight(const CMapData& mapData, float x, float z)
{
    return IsBasicMode() ? GetTerrainWaterLevel() : mapData.GetTerrainHeightAt(x, z, 0);
}

int32_t GetWorldCheckTile(float world, int32_t tileSize)
{
    return int32_t(std::floor(world / float(tileSize > 0 ? tileSize : 1)));
}
} // namespace

bool PlaceWorldCheckCamera(const SWorldCheckOptions& options, int32_t width, int32_t height, ICamera& camera,
                           SWorldCheckCameraPose& pose)
{
    CWorld* world = GetWorld();
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    SmartPtr<CMapData> mapData;
    if (world != nullptr) {
        mapData.Attach(world->GetMapData());
    }
    if (mapper == nullptr || !mapData) {
        EchoDebugMessage("ERROR: worldcheck: no world map to place the camera over");
        return false;
    }
    const int32_t tileWidth = mapper->GetTileWidth();
    const int32_t tileDepth = mapper->GetTileHeight();
    if (options.cameraGiven) {
        for (int32_t axis = 0; axis < 3; ++axis) {
            pose.eye[axis] = options.eye[axis];
            pose.target[axis] = options.target[axis];
        }
    } else {
        int32_t tileX = -1;
        int32_t tileY = -1;
        if (const CPlayer* local = world->GetLocalPlayer()) {
            local->GetStartTile(tileX, tileY);
        }
        if (tileX < 0 || tileY < 0 || tileX >= mapper->GetMapWidth() || tileY >= mapper->GetMapHeight()) {
            tileX = mapper->GetMapWidth() / 2;
            tileY = mapper->GetMapHeight() / 2;
        }
        pose.target[0] = (float(tileX) + 0.5f) * float(tileWidth);
        pose.target[2] = (float(tileY) + 0.5f) * float(tileDepth);
        pose.target[1] = GetWorldCheckGroundHeight(*mapData, pose.target[0], pose.target[2]);
        const SWorldCheckViewPreset& preset = WORLD_CHECK_VIEWS[int32_t(options.view)];
        const float pitch = preset.pitchDegrees * WORLD_CHECK_DEGREES;
        pose.eye[0] = pose.target[0];
        pose.eye[1] = pose.target[1] + preset.distance * std::sin(pitch);
        pose.eye[2] = pose.target[2] - preset.distance * std::cos(pitch);
        // Raised or lowered along the view's slant, so the view keeps its
        // direction and only the height (the water's zoom) changes.
        if (options.cameraHeight > 0.0f && preset.distance * std::sin(pitch) > 0.0f) {
            const float scale = (options.cameraHeight - pose.target[1]) / (preset.distance * std::sin(pitch));
            pose.eye[1] = pose.target[1] + (pose.eye[1] - pose.target[1]) * scale;
            pose.eye[2] = pose.target[2] + (pose.eye[2] - pose.target[2]) * scale;
        }
    }
    pose.targetTileX = GetWorldCheckTile(pose.target[0], tileWidth);
    pose.targetTileY = GetWorldCheckTile(pose.target[2], tileDepth);

    camera.SetYUp(true);
    camera.SetViewport(0, 0, uint32_t(width), uint32_t(height), WORLD_CHECK_NEAR_PLANE, WORLD_CHECK_FAR_PLANE);
    camera.SetPerspective(WORLD_CHECK_FIELD_OF_VIEW, float(width) / float(height), WORLD_CHECK_NEAR_PLANE,
                          WORLD_CHECK_FAR_PLANE);
    camera.SetMinHeight(-WORLD_CHECK_FAR_PLANE);
    camera.SetFreeMode(true);
    // The whole way from the eye to the target, not a unit direction: the
    // free camera's target is the eye plus its direction, and the terrain's
    // distance fog scales its planes by the eye's distance to the target
    // (a target one unit ahead fogs the whole ground).
    const GFXVector3 direction{pose.target[0] - pose.eye[0], pose.target[1] - pose.eye[1],
                               pose.target[2] - pose.eye[2]};
    camera.SetFreePose(GFXVector3{pose.eye[0], pose.eye[1], pose.eye[2]}, direction);
    camera.Update(0.0f);
    return true;
}
