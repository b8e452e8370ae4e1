/*
 * Creates goodie huts and dungeons for a map, answers questions about hut types, and captures the
 * live objects of both kinds. Type lookups go into smart pointers, which give the reference back
 * on each return path. Hut creation stores two map values on the hut and capture reads the same
 * two from it, so they survive a load followed by a save. Each capture holds its list's lock until
 * it returns.
 */
#include "game/World/WorldMapImage.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/DungeonTypeList.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Map/MapFileRecords.h"
#include "game/Map/MapSaver.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/World/World.h"

#include <algorithm>
#include <tuple>
#include <vector>

// Goodie huts, lairs, camps and dungeons.

namespace
{
// Used by both the lookup by name and the full list, so the two report a type alike. The values
// are copied out, because the callers drop their reference to the type afterwards.
void FillHutTypeInfo(const CGoodieHutType& type, SMapGoodieHutTypeInfo& info)
{
    info.name = type.GetInternalName();
    info.spawnRating = type.GetSpawnRating();
    info.rarity = type.GetRarity();
    info.usableInGame = type.IsAvailableInGame();
    info.triggersRandomQuest = type.TriggersRandomQuest() != 0;
}

// Lairs and camps are goodie huts too; only the guardian kind tells them apart. A hut with any
// other guardian kind is recorded as a plain goodie hut.
int32_t MapKindOfHut(const CGoodieHut& hut)
{
    switch (hut.GetGuardianKind()) {
    case CGoodieHutType::GUARD_GUARDED: return MAP_OBJECT_MONSTER_LAIR;
    case CGoodieHutType::GUARD_NPC_CHAMPION: return MAP_OBJECT_NPC_CAMP;
    default: return MAP_OBJECT_GOODIE_HUT;
    }
}
} // namespace

void CWorldMapImage::CreateDungeon(const SMapFileObject& record, int32_t x, int32_t y)
{
    SmartPtr<CDungeonType> type;
    // Attach takes over the reference returned by the lookup without adding another.
    type.Attach(FindDungeonType(record.typeName.c_str()));
    if (type.Get() == nullptr) {
        EchoDebugMessage("WARNING: map image: no dungeon type '%s', dungeon at %d,%d skipped",
                         record.typeName.c_str(), x, y);
        return;
    }
    // The record's owner value is the dungeon's facing; 9, its usual value,
    // asks for a random one.
    SmartPtr<CDungeon> dungeon;
    // The pointer is not used further. Attaching it is what gives back the reference that came
    // with the new dungeon.
    dungeon.Attach(m_World.CreateDungeon(record.objectName.empty() ? nullptr : record.objectName.c_str(), x, y,
                                          type.Get(), record.owner));
}

void CWorldMapImage::CreateGoodieHut(const std::string& typeName, const std::string& name, int32_t x, int32_t y,
                                     int32_t owner, bool tactical, int32_t value1, int32_t value2)
{
    SmartPtr<CGoodieHutType> type;
    type.Attach(::FindGoodieHutType(typeName.c_str()));
    if (type.Get() == nullptr) {
        EchoDebugMessage("WARNING: map image: no goodie hut type '%s', hut at %d,%d skipped", typeName.c_str(), x, y);
        return;
    }
    CGoodieHut* hut = nullptr;
    // The owner value is the hut's facing (9: a random one of 0, 2, 4, 6).
    m_World.CreateGoodieHut(name.empty() ? nullptr : name.c_str(), x, y, type.Get(), owner, nullptr, tactical,
                            &hut, false);
    // Without a hut there is nothing to keep the two map values on, and nothing to release.
    if (hut == nullptr) {
        return;
    }
    // The map's two values stay with the hut and go back into a captured
    // image: the queue flag as its auxiliary id, the level as its override.
    hut->SetAuxiliaryID(value1);
    hut->SetLevelOverride(value2);
    hut->Release();
}

int32_t CWorldMapImage::FindGoodieHutType(const std::string& name, SMapGoodieHutTypeInfo& info)
{
    SmartPtr<CGoodieHutType> type;
    // The leading colons are needed: inside the class the plain name means this member function,
    // which hides the global lookup.
    type.Attach(::FindGoodieHutType(name.c_str()));
    if (type.Get() == nullptr) {
        // The caller's info is left untouched when the type is unknown.
        return 0;
    }
    FillHutTypeInfo(*type.Get(), info);
    return 1;
}

void CWorldMapImage::GetGoodieHutTypes(std::vector<SMapGoodieHutTypeInfo>& types)
{
    const int32_t count = GetGoodieHutTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CGoodieHutType> type;
        type.Attach(GetGoodieHutTypeByIndex(i));
        if (type.Get() != nullptr) {
            SMapGoodieHutTypeInfo info;
            FillHutTypeInfo(*type.Get(), info);
            // Appends to what the caller's vector already holds; types that cannot be fetched
            // leave no gap.
            types.push_back(info);
        }
    }
}

void CWorldMapImage::CaptureDungeons(CMapSaver& image) const
{
    CRecursiveLockGuard hold(m_World.DungeonLock);
    for (const CDungeon* dungeon : m_World.Dungeons) {
        if (dungeon == nullptr || dungeon->IsDestroyed()) {
            continue;
        }
        // Dungeons are written in the order of the world's list, whereas huts are sorted first.
        image.AddMapObject(dungeon->GetTileX(), dungeon->GetTileY(), MAP_OBJECT_DUNGEON, dungeon->GetFacing(),
                           dungeon->GetName(), dungeon->GetTypeName(), 0, -1, -1, 1, 1.0f, 1);
    }
}

void CWorldMapImage::CaptureGoodieHuts(CMapSaver& image) const
{
    std::vector<const CGoodieHut*> huts;
    // Held to the end of the function, because the collected pointers carry no reference of their
    // own.
    CRecursiveLockGuard hold(m_World.GoodieHutLock);
    for (const CGoodieHut* hut : m_World.GoodieHuts) {
        if (hut != nullptr && !hut->IsDestroyed()) {
            huts.push_back(hut);
        }
    }
    // In position order, so that two captures of one world write one image.
    std::stable_sort(huts.begin(), huts.end(), [](const CGoodieHut* a, const CGoodieHut* b) {
        // Sectors decide before tiles, and columns before rows: a hut in sector (0, 1) comes
        // before one in sector (1, 0), whatever their tiles are. Huts on the same tile keep the
        // list's order.
        return std::make_tuple(a->GetSectorX(), a->GetSectorY(), a->GetTileX(), a->GetTileY()) <
               std::make_tuple(b->GetSectorX(), b->GetSectorY(), b->GetTileX(), b->GetTileY());
    });
    for (const CGoodieHut* hut : huts) {
        // The auxiliary id and level override fill the two places where a dungeon writes 0 and -1.
        image.AddMapObject(hut->GetTileX(), hut->GetTileY(), MapKindOfHut(*hut), hut->GetFacing(), hut->GetName(),
                           hut->GetTypeName(), hut->GetAuxiliaryID(), hut->GetLevelOverride(), -1, 1, 1.0f, 1);
    }
}
