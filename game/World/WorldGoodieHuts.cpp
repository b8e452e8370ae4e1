// The world's goodie huts: creation, the tile clearing a new hut does, and
// the list-wide steps (guardians after loading, counts).
#include "game/World/GameText.h"
#include "game/World/World.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/GoodieHutFunctors.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/WorldEventPost.h"

#include <new>
#include <string>
#include <vector>

namespace
{
// The two getters return different pointer types, so the world mapper is cast to the shared base
// to give the conditional one type.
CSectorMapper* HutMapperOf(bool tactical)
{
    return tactical ? GetTacticalSectorMapper() : static_cast<CSectorMapper*>(GetWorldSectorMapper());
}
} // namespace

// Makes a hut, clears its tile, sets it up and adds it to the world. If out is given, the caller
// receives a reference it must release; otherwise that reference is released here. A null type
// leaves outId untouched and uses up no number.
void CWorld::CreateGoodieHut(const char* name, int32_t x, int32_t y, CGoodieHutType* type, int32_t facing,
                             int32_t* outId, bool tactical, CGoodieHut** out, bool clearUnits)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    if (type == nullptr) {
        return;
    }
    // Read before the hut is made, as both the object and its default name carry it. With the next
    // number at 12 and no text in the table, the name becomes "GoodieHut 12". A given name is
    // taken as it is, even when empty.
    const int32_t id = NextGoodieHutID;
    std::string objectName;
    if (name != nullptr) {
        objectName = name;
    } else {
        const char* text = GetGameTextOrKey("DefaultObjectNames", "GoodieHut");
        objectName = std::string(text != nullptr && text[0] != '\0' ? text : "GoodieHut") + " " + std::to_string(id);
    }
    CBasicGameObject* made = CreateGoodieHutObject(type, id, objectName.c_str(), HutMapperOf(tactical));
    // The factory returns the base type. An object that is not a hut is released, and the call
    // goes on as if nothing had been made.
    CGoodieHut* hut = dynamic_cast<CGoodieHut*>(made);
    if (hut == nullptr && made != nullptr) {
        made->Release();
    }
    // The clearing in all three branches comes before the hut gets its tile and is registered, so
    // it deals only with what stood there earlier. On a tactical map only the prop goes.
    if (hut != nullptr) {
        if (tactical) {
            SmartPtr<CWorldProp> prop;
            prop.Attach(GetWorldPropAtTile(x, y, tactical));
            if (prop.Get() != nullptr) {
                prop->SetDestroyed(true, true);
                prop->SetRegistered(false);
            }
        } else if (IsLoadingGame == 0) {
            // What stood on the tile gives way to the hut, the river and the
            // terrain excepted.
            ClearTileObjects(x, y, true, clearUnits, true, false, true, true, true, true, true, true);
        } else {
            // A saved game's hut comes back beside what the save kept; only
            // the mountain, forest or swamp its terrain made again before
            // the objects came back gives way, as it did when the hut was
            // made.
            ClearTileObjects(x, y, false, false, true, false, true, false, false, false, false, false);
        }
        hut->SetTilePosition(x, y, 0.0f, 0.0f, true);
        hut->SetRegistered(true);
        // Only a name from the caller becomes the display name; the numbered default is given to
        // the object at creation alone.
        if (name != nullptr) {
            hut->SetDisplayName(name);
        }
        hut->SetMapLayer(tactical ? CSelectableObject::MAP_LAYER_TACTICAL : CSelectableObject::MAP_LAYER_WORLD);
        // Facings 0 to 7 are kept. Any other value, such as the 9 the placement code passes,
        // becomes 0, 2, 4 or 6.
        hut->SetFacing(facing >= 0 && facing < 8 ? facing : 2 * (platform::CrtRand() % 4));
        AddGoodieHut(hut, tactical);
        if (outId != nullptr) {
            *outId = id;
        }
    }
    // The number is used up even if the creation failed, so the numbers of the huts may have gaps.
    ++NextGoodieHutID;
    if (hut == nullptr) {
        return;
    }
    if (out != nullptr) {
        *out = hut;
    } else {
        hut->Release();
    }
}

// Looks at the world map only. A hut already marked destroyed is left alone, so it is not
// destroyed twice.
void CWorld::DestroyGoodieHutAtTile(int32_t x, int32_t y)
{
    SmartPtr<CGoodieHut> hut;
    hut.Attach(FindGoodieHutAtTile(x, y, false));
    if (hut.Get() != nullptr && !hut->IsDestroyed()) {
        hut->SetDestroyed(true, true);
        hut->SetRegistered(false);
    }
}

int CWorld::PostGoodieHutCleared(int32_t hutId, int32_t player, int32_t unitId, int32_t triggersQuest)
{
    return PostWorldEvent(*this, CEventData_GoodieHutCleared::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_GoodieHutCleared(hutId, player, unitId, triggersQuest);
    });
}

// The huts are gathered under the lock and resolved after this hold ends, so ResolveGuardianIDs
// may take other locks or change the world's list without disturbing the walk.
void CWorld::ResolveGoodieHutGuardians()
{
    std::vector<SmartPtr<CGoodieHut>> huts;
    {
        CRecursiveLockGuard hold(GoodieHutLock);
        for (CGoodieHut* hut : GoodieHuts) {
            if (hut != nullptr) {
                huts.emplace_back(hut);
            }
        }
    }
    for (const SmartPtr<CGoodieHut>& hut : huts) {
        hut->ResolveGuardianIDs();
    }
}

// Destroyed huts are left out. Any guard kind other than the two named ones counts as a plain hut,
// so the three numbers add up to the huts still standing.
void CWorld::CountGoodieHuts(int32_t& huts, int32_t& lairs, int32_t& camps) const
{
    huts = 0;
    lairs = 0;
    camps = 0;
    CRecursiveLockGuard hold(GoodieHutLock);
    for (const CGoodieHut* hut : GoodieHuts) {
        if (hut == nullptr || hut->IsDestroyed()) {
            continue;
        }
        switch (hut->GetGuardianKind()) {
        case CGoodieHutType::GUARD_GUARDED: ++lairs; break;
        case CGoodieHutType::GUARD_NPC_CHAMPION: ++camps; break;
        default: ++huts; break;
        }
    }
}

// Matches by the hash of the type's name, unlike IsHutOfTypeNear, which compares type pointers.
// The caller must release a hut it gets; an object that is no hut is released here and gives null.
CGoodieHut* CWorld::FindGoodieHutOfTypeInRadius(const CGoodieHutType* type, int32_t x, int32_t y,
                                                int32_t radius) const
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr || type == nullptr) {
        return nullptr;
    }
    CFindGoodieHutsOfType find(type->GetNameHash(), nullptr);
    CBasicGameObject* found = nullptr;
    if (!mapper->FindObjectInRadius(x, y, radius, &find, &found)) {
        return nullptr;
    }
    auto* hut = dynamic_cast<CGoodieHut*>(found);
    if (hut == nullptr && found != nullptr) {
        found->Release();
    }
    return hut;
}
