/*
 * Places a terrain object by tile and works out how the cloth map draws it: two icon frames from
 * the shape class of its tile and an atlas path from the tile's terrain. The class flows from the
 * world through UpdateTileClass into m_TileClass, which GetIconFrames refreshes before reading it.
 * The atlas is looked up afresh on each call, and counted references taken for a lookup are given
 * back before returning.
 */
#include "game/Objects/TerrainClothMapObject.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/World/World.h"

#include <new>

namespace
{
// Tiles are laid out in 100-unit squares here whatever the mapper says.
constexpr float CLOTH_TILE_SIZE = 100.0f;
constexpr float CLOTH_TILE_HALF = 50.0f;
}

CTerrainClothMapObject::CTerrainClothMapObject()
{
    SetKind(GAME_OBJECT_KIND_HILLS);
    SetKeepAlive(1);
}

CTerrainClothMapObject::~CTerrainClothMapObject() = default;

// Tile 3, 2 with no offset lands at 350, 250, 0. The call names the CBasicGameObject version, so
// any override of SetPosition further down the hierarchy is bypassed.
void CTerrainClothMapObject::SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool)
{
    CBasicGameObject::SetPosition(float(tileX) * CLOTH_TILE_SIZE + CLOTH_TILE_HALF + offsetX,
                                  float(tileY) * CLOTH_TILE_SIZE + CLOTH_TILE_HALF + offsetY, 0.0f);
}

// Does nothing: positions here rest on the fixed tile size, not on the mapper.
void CTerrainClothMapObject::NotifyMapperMoved()
{
}

void CTerrainClothMapObject::SetHidden(bool hidden)
{
    CSceneNode* graphic = PeekGraphic();
    if (graphic != nullptr && graphic->IsHidden()) {
        WriteFlag(FLAG_HIDDEN, false);
    } else {
        CSelectableObject::SetHidden(hidden);
    }
    SetAmbientEffectsActive(!hidden, 1.0f);
}

int32_t CTerrainClothMapObject::GetObjectNumber() const
{
    return GetObjectID();
}

void CTerrainClothMapObject::SetTileClass(int32_t tileClass)
{
    RequestRebuild(true);
    m_TileClass = tileClass;
}

const char* CTerrainClothMapObject::GetTerrainTypeName() const
{
    CTerrainType* type = FindTerrainTypeByIndex(m_TerrainTypeId);
    if (type == nullptr) {
        return nullptr;
    }
    // The type list keeps the type, and so its name, alive past this reference.
    const char* name = type->GetInternalName();
    type->Release();
    return name;
}

void CTerrainClothMapObject::UpdateTileClass()
{
    const CWorld* world = GetWorld();
    // Without a world the last class stays; for a new object that is NO_TILE_CLASS, which takes
    // the default case in GetIconFrames.
    if (world == nullptr) {
        return;
    }
    const int32_t tileClass = world->GetTileEdgeClass(GetTileX(), GetTileY());
    // Only a changed class goes through SetTileClass, so repeated calls for the same shape request
    // no further rebuild.
    if (tileClass != m_TileClass) {
        SetTileClass(tileClass);
    }
}

void CTerrainClothMapObject::GetIconFrames(int32_t& first, int32_t& second)
{
    UpdateTileClass();
    const int32_t id = GetObjectNumber();
    // The parity of id plus coordinate gives frame 1 or 2, the same on every call. Object 7 on
    // tile 4, 5 gets alternateX 2 (11 is odd) and alternateY 1 (12 is even).
    const int32_t alternateX = ((id + GetTileX()) & 1) + 1;
    const int32_t alternateY = ((id + GetTileY()) & 1) + 1;
    switch (m_TileClass) {
    case 0: first = 0; second = alternateX; break;
    case 1: first = 0; second = 3; break;
    case 2: first = alternateY; second = 3; break;
    case 3: first = 3; second = 3; break;
    case 4: first = 3; second = alternateX; break;
    case 5: first = 3; second = 0; break;
    case 6: first = alternateY; second = 0; break;
    case 7: first = 0; second = 0; break;
    case 0x8000: first = 2; second = 2; break;
    case 0x8001: first = 2; second = 1; break;
    case 0x8002: first = 1; second = 2; break;
    case 0x8003: first = 1; second = 1; break;
    default: first = alternateX; second = alternateY; break;
    }
}

const char* CTerrainClothMapObject::GetClothMapIconTexture() const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    SmartPtr<CTerrainType> terrain;
    // Attach takes over the reference the world returns, so every return below releases it. The
    // atlas follows the tile's terrain, not m_TerrainTypeId.
    terrain.Attach(world->GetTileTerrainType(GetTileX(), GetTileY()));
    if (!terrain) {
        return nullptr;
    }
    switch (terrain->GetTerrainObjectKind()) {
    case GAME_OBJECT_KIND_HILLS:
        return "gfx/TacticalIcons/WorldMap_HillTiles_1.png";
    case GAME_OBJECT_KIND_SWAMP:
        return "gfx/TacticalIcons/WorldMap_SwampTiles_1.png";
    case GAME_OBJECT_KIND_DESERT:
        return "gfx/TacticalIcons/WorldMap_DesertTiles_1.png";
    case GAME_OBJECT_KIND_ARCTIC:
        return "gfx/TacticalIcons/WorldMap_ArcticTiles_1.png";
    case GAME_OBJECT_KIND_CHASM:
        return "gfx/TacticalIcons/WorldMap_ChasmTiles_1.png";
    case GAME_OBJECT_KIND_CHASM_EDGE:
        return "gfx/TacticalIcons/WorldMap_ChasmEdgeTiles_1.png";
    default:
        return nullptr;
    }
}

void RegisterTerrainClothFactory()
{
    GetGameObjectFactories().constructTerrainCloth = []() -> CTerrainClothMapObject* {
        // A failed allocation yields null instead of an exception, so the caller has to check the
        // result.
        return new (std::nothrow) CTerrainClothMapObject();
    };
}
