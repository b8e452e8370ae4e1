/*
 * Builds the tile objects of a wildlands grid and archives them as the base object's record
 * followed by two grid integers. New tiles draw their ids from one shared counter, while tiles
 * made for loading draw none and sit at cell -1,-1 until Load fills it in. The area id is not in
 * the record, so a loaded tile has -1 until SetAreaID is called.
 */
#include "game/Objects/WildlandsTileObject.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/GameObjectKind.h"
#include "game/World/World.h"

#include <atomic>
#include <cfloat>

namespace
{
std::atomic<int32_t> g_NextWildlandsTileID{0};
} // namespace

CWildlandsTileObject::CWildlandsTileObject(int32_t gridX, int32_t gridY) : m_GridX(gridX), m_GridY(gridY)
{
    SetObjectID(g_NextWildlandsTileID++);
    if (const CWorld* world = GetWorld()) {
        SetOwner(world->WildlandsPlayerIndex);
    }
    // An absolute claim on its own tile only.
    SetInfluenceStrength(FLT_MAX);
    SetExertsInfluence(true);
    SetInfluenceRadius(0);
    SetKind(GAME_OBJECT_KIND_WILDLANDS_TILE);
}

CWildlandsTileObject::CWildlandsTileObject() : m_GridX(-1), m_GridY(-1)
{
    SetInfluenceStrength(FLT_MAX);
    SetExertsInfluence(true);
    SetInfluenceRadius(0);
    SetKind(GAME_OBJECT_KIND_WILDLANDS_TILE);
}

CWildlandsTileObject::~CWildlandsTileObject() = default;

int CWildlandsTileObject::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CBasicGameObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t gridX = archive->ReadInt32();
    const int32_t gridY = archive->ReadInt32();
    // Checked before the fields are set, so a short record leaves the old cell in place.
    if (archive->HasError()) {
        return 0;
    }
    m_GridX = gridX;
    m_GridY = gridY;
    return 1;
}

int CWildlandsTileObject::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CBasicGameObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_GridX);
    archive->WriteInt32(m_GridY);
    return archive->HasError() ? 0 : 1;
}

void CWildlandsTileObject::ResetTileCounter()
{
    g_NextWildlandsTileID = 0;
}
