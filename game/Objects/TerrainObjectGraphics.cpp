/*
 * Answers how the local player sees a tile and puts terrain graphics into the scene. The sight
 * queries build on GetLocalTileFog, which reads the object's mapper for the local player, so they
 * agree on what a missing mapper or grid means. Graphics are created and placed through the scene
 * sink, with node and environment references taken on the way released again.
 */
#include "game/Objects/TerrainObjectGraphics.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Map/MapData.h"
#include "game/World/World.h"

namespace
{
// Fog levels below this are the local player's sight (in sight is 0).
constexpr float IN_SIGHT_FOG_LEVEL = 0.5f;
} // namespace

float GetLocalTileFog(const CBasicGameObject& object, int32_t tileX, int32_t tileY)
{
    const CSectorMapper* mapper = object.GetSectorMapper();
    if (mapper == nullptr || mapper->GetVisibilityGrid() == nullptr) {
        return 1.0f;
    }
    return mapper->GetTileFogAlpha(tileX, tileY, GetGameObjectPlayerQueries().GetLocalPlayerIndex());
}

bool IsTileInLocalSight(const CBasicGameObject& object, int32_t tileX, int32_t tileY)
{
    // An explored tile at 0.75 fails this test just as an unexplored one at 1 does.
    return GetLocalTileFog(object, tileX, tileY) < IN_SIGHT_FOG_LEVEL;
}

// Lets a caller tell a missing grid from a tile that is really unexplored, since GetLocalTileFog
// answers 1 for both.
bool HasVisibilityGrid(const CBasicGameObject& object)
{
    const CSectorMapper* mapper = object.GetSectorMapper();
    return mapper != nullptr && mapper->GetVisibilityGrid() != nullptr;
}

ESceneFogState GetLocalFogState(const CBasicGameObject& object)
{
    return IsTileInLocalSight(object, object.GetTileX(), object.GetTileY()) ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED;
}

void PlaceTerrainObjectGraphic(const CBasicGameObject& object, CSceneNode* graphic, const SVector3& position,
                               const SVector3& rotation)
{
    if (graphic == nullptr) {
        return;
    }
    float x = position.x;
    float y = position.y;
    CSectorMapper* mapper = object.GetSectorMapper();
    if (mapper != nullptr) {
        // With tiles 100 units wide, a centre at x 350 becomes 300, the tile's edge. Without a
        // mapper the position is used unshifted.
        x -= float(mapper->GetTileWidth()) * 0.5f;
        y -= float(mapper->GetTileHeight()) * 0.5f;
    }
    float matrix[16];
    // The scene takes height as its second coordinate, so the map's z goes between x and y.
    BuildMapObjectMatrix(matrix, rotation.z, rotation.x, rotation.y, x, position.z, y);
    ISceneSink& sink = GetSceneSink();
    sink.PlaceNode(graphic, matrix);
    // A negative sector index means no terrain node. A node that is found comes with a reference,
    // which the release at the end gives back.
    CSceneNode* terrainNode = mapper != nullptr && object.GetSectorIndex() >= 0
                                  ? mapper->GetSectorNodeByIndex(object.GetSectorIndex())
                                  : nullptr;
    CSceneNode* parent = graphic->GetParent();
    // Without a terrain node the graphic hangs under the scene's root once.
    if (parent == nullptr || (terrainNode != nullptr && parent != terrainNode)) {
        // The graphic leaves its old parent before it is attached to the new one. If it already
        // hangs under the right node, only its matrix changes.
        if (parent != nullptr) {
            parent->RemoveChild(graphic);
        }
        sink.AttachNode(terrainNode, graphic);
    }
    if (terrainNode != nullptr) {
        terrainNode->Release();
    }
}

CSceneNode* CreateTileDesignNode(const CBasicGameObject& object, const char* name, const char* design, float scale)
{
    std::string ground;
    const CWorld* world = GetWorld();
    const int32_t x = object.GetTileX();
    const int32_t y = object.GetTileY();
    // The sign tests must precede the casts: as unsigned, -1 would become 4294967295.
    if (world != nullptr && world->MapData != nullptr && x >= 0 && y >= 0 &&
        world->MapData->IsValidTile(uint32_t(x), uint32_t(y)) != 0) {
        if (CEnvironmentType* environment =
                FindEnvironmentTypeByCode(world->MapData->GetTileEnvironment(uint32_t(x), uint32_t(y)))) {
            // The string keeps its own copy of the texture name, because the environment is
            // released before the request uses it.
            ground = environment->GetRockMaterialTexture();
            environment->Release();
        }
    }
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_TILE_DESIGN;
    request.name = name;
    request.resource = design;
    // This pointer borrows from ground, which therefore has to live until CreateNode returns.
    request.effect = ground.empty() ? nullptr : ground.c_str();
    request.scale = scale;
    return GetSceneSink().CreateNode(request);
}
