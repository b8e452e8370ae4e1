// The order of the world's unit, boat and city lists across a save. A
// running game lists each object as it was made, across players; a loaded
// one reads units and cities player by player. The computer players walk
// these lists and keep the first of equals, so a continued game must list
// them as the saved one did.
#include "game/World/WorldListOrder.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/City/City.h"
#include "game/Objects/MobileObject.h"
#include "game/World/World.h"

#include <algorithm>
#include <list>
#include <unordered_map>

namespace
{
constexpr size_t ID_BYTES = 4;

template <typename List, typename IdOf>
void WriteIds(CSaveArchive* archive, const List& list, IdOf idOf)
{
    archive->WriteInt32(int32_t(list.size()));
    for (const auto* object : list) {
        archive->WriteInt32(object != nullptr ? idOf(object) : -1);
    }
}

bool ReadIds(CSaveArchive* archive, std::vector<int32_t>& ids)
{
    const uint32_t count = archive->ReadCount(ID_BYTES);
    ids.clear();
    ids.reserve(count);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        ids.push_back(archive->ReadInt32());
    }
    return !archive->HasError();
}

// Stable: objects the saved order does not name (none in a sound save)
// keep their places after those it does.
template <typename T, typename IdOf>
void SortByRank(std::vector<T*>& objects, const std::vector<int32_t>& ids, IdOf idOf)
{
    std::unordered_map<int32_t, size_t> rank;
    for (size_t i = 0; i < ids.size(); ++i) {
        rank.emplace(ids[i], i);
    }
    auto rankOf = [&](const T* object) {
        const auto it = object != nullptr ? rank.find(idOf(object)) : rank.end();
        return it != rank.end() ? it->second : ids.size();
    };
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const T* a, const T* b) { return rankOf(a) < rankOf(b); });
}

template <typename IdOf>
void SortList(std::list<CWorldUnit*>& list, const std::vector<int32_t>& ids, IdOf idOf)
{
    std::vector<CWorldUnit*> objects(list.begin(), list.end());
    SortByRank(objects, ids, idOf);
    list.assign(objects.begin(), objects.end());
}

int32_t UnitId(const CWorldUnit* unit)
{
    return unit->GetObjectID();
}

int32_t CityId(const CCity* city)
{
    return city->GetCityID();
}
} // namespace

void WriteWorldListOrder(const CWorld& world, CSaveArchive* archive)
{
    {
        CRecursiveLockGuard hold(world.UnitLock);
        WriteIds(archive, world.Units, UnitId);
        WriteIds(archive, world.Boats, UnitId);
    }
    CRecursiveLockGuard hold(world.CityLock);
    WriteIds(archive, world.Cities, CityId);
}

int32_t ReadWorldListOrder(CSaveArchive* archive, SWorldListOrder& order)
{
    if (!ReadIds(archive, order.units) || !ReadIds(archive, order.boats) || !ReadIds(archive, order.cities)) {
        EchoDebugMessage("ERROR: ReadWorldListOrder: the order of the world's lists cannot be read");
        return 0;
    }
    order.present = true;
    return 1;
}

void ApplyWorldListOrder(CWorld& world, const SWorldListOrder& order)
{
    if (!order.present) {
        return;
    }
    {
        CRecursiveLockGuard hold(world.UnitLock);
        SortList(world.Units, order.units, UnitId);
        SortList(world.Boats, order.boats, UnitId);
    }
    CRecursiveLockGuard hold(world.CityLock);
    SortByRank(world.Cities, order.cities, CityId);
}
