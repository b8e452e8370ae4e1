// Where a unit belongs besides its tile: the city it is stationed in, the
// city it besieges and the dungeon it explores.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Dungeon.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/World.h"

#include <cmath>

// Maintains a unit's counted links to the city it is stationed in, the city it besieges and the
// dungeon it explores, and carries out entering and leaving them. The link setters add a reference
// to the new object before releasing the old one, so setting the same object again cannot destroy
// it in between. Lookups by tile or id end in EnterCity, which leaves the stationing to the city,
// while SetCity stores the link and places the unit. Entering a dungeon links it before telling
// it, and leaving tells it before the link is dropped. Where a unit was selected, the selection
// passes to the place it entered.
void CUnit::LinkCity(CCity* city)
{
    if (city != nullptr) {
        city->AddRef();
    }
    ReleaseAndNull(m_City);
    m_City = city;
}

// Null just drops the link. A city whose hub tile is negative is linked too, but the unit then
// stays where it is and keeps its move.
void CUnit::SetCity(CCity* city)
{
    LinkCity(city);
    if (city != nullptr && city->GetHubTileX() >= 0 && city->GetHubTileY() >= 0) {
        // A stationed unit stands on its city's tile and goes nowhere.
        SetTilePosition(city->GetHubTileX(), city->GetHubTileY(), 0.0f, 0.0f, true);
        CancelMove();
    }
    const CWorld* world = GetWorld();
    // Only the local player's units are announced, and only after the link and position are set,
    // so the presentation sees the finished state.
    if (city != nullptr && world != nullptr && GetOwner() == world->LocalPlayerIndex) {
        GetGamePresentation().OnLocalUnitJoined(this, nullptr, city);
    }
}

void CUnit::ClearCity()
{
    ReleaseAndNull(m_City);
}

// Returns 1 when a path was planned and 0 otherwise. A null city or one being removed also cancels
// the destination the unit had.
int32_t CUnit::MoveIntoCity(CCity* city, const SVector3& position)
{
    if (city == nullptr || city->IsBeingRemoved()) {
        CancelDestination();
        return 0;
    }
    ClearFollowTarget();
    m_DestinationCity = city;
    // The unit plans this path itself: a cancel on the way (a failed plan)
    // forgets the destination only, not the city.
    m_SettingDestinationInternally = 1;
    int32_t planned = SetDestinationPosition(position, 0);
    // If the exact position cannot be reached, the city's hub tile is tried before giving up.
    if (planned != 1) {
        planned = SetDestinationTile(city->GetHubTileX(), city->GetHubTileY());
    }
    // Lowered before the outcome is examined, so both exits leave it at 0 and later cancels are
    // treated as ordinary ones.
    m_SettingDestinationInternally = 0;
    if (planned != 1) {
        // Neither plan worked, so the city is forgotten; otherwise the unit would count as bound
        // for it without a path.
        m_DestinationCity = nullptr;
        return 0;
    }
    return 1;
}

void CUnit::ClearFollowState()
{
    m_DestinationCity = nullptr;
    ClearFollowTarget();
}

int32_t CUnit::EnterCity(CCity* city)
{
    if (city == nullptr || city->IsBeingRemoved()) {
        return 0;
    }
    // Read before stationing, which may change the unit's selection.
    const bool selected = IsSelected();
    const int32_t stationed = city->StationUnit(this);
    if (selected && stationed != 0) {
        DeselectObject(this, 1);
        if (CImprovement* hub = city->GetCityHub()) {
            CBasicGameObject* object = hub->GetGameObject();
            SelectObjectOnMap(object, 1, 0, 0);
            // GetGameObject hands out a reference, which is given back once the hub is selected.
            object->Release();
        }
    }
    return stationed;
}

// Without a world or a city on the tile the pointer stays null, and EnterCity answers 0.
int32_t CUnit::EnterCityAtTile(int32_t x, int32_t y)
{
    CWorld* world = GetWorld();
    SmartPtr<CCity> city;
    if (world != nullptr) {
        city.Attach(world->GetCityAtTile(x, y));
    }
    return EnterCity(city.Get());
}

int32_t CUnit::EnterCityByID(int32_t cityId)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    SmartPtr<CCity> city;
    if (CPlayer* owner = world->GetPlayer(GetOwner())) {
        city.Attach(owner->FindCityById(cityId));
    }
    // The owner's own cities are searched first. The whole world is searched only when that finds
    // nothing or the unit has no player.
    if (!city) {
        city.Attach(world->GetCityByID(cityId));
    }
    return EnterCity(city.Get());
}

void CUnit::JoinCity(CCity* city)
{
    // Destroy may drop the last other reference, and SetRegistered still runs on this unit
    // afterwards, so it holds itself until the end.
    SmartPtr<CUnit> self(this);
    // A unit in an army does not enter alone: the army goes in as a whole.
    SmartPtr<CUnit> mover(m_Army != nullptr ? m_Army : this);
    mover->EnterCity(city);
    // A champion lives on as a unit after joining; other units are used up by it.
    if (IsChampion()) {
        return;
    }
    SetSelectedLook(false);
    Destroy(1, 1);
    SetRegistered(false);
}

// Returns 1 only if the city names an exit tile that this unit can enter. On 0 the outputs are -1
// when there is no city, but may hold a tile that was found and cannot be entered.
int32_t CUnit::GetCityExitTile(int32_t x, int32_t y, int32_t& outX, int32_t& outY)
{
    outX = -1;
    outY = -1;
    if (m_City == nullptr) {
        return 0;
    }
    m_City->FindExitTile(outX, outY, this, x, y, 1);
    return outX != -1 && CanEnterTile(outX, outY, 0) ? 1 : 0;
}

// Returns a reference the caller must release, or null. Tiles are tried column by column from (-1,
// -1), then (-1, 0), up to (1, 1), and the unit's own tile is among them unless orthogonalOnly is
// set.
CCity* CUnit::FindAdjacentCity(int32_t roomToBuild, int32_t ownOnly, int32_t orthogonalOnly) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            // Orthogonal: exactly one offset is 0, so the unit's own tile
            // and the corners are left out.
            if (orthogonalOnly != 0 && (dx == 0) == (dy == 0)) {
                continue;
            }
            const int32_t x = GetTileX() + dx;
            const int32_t y = GetTileY() + dy;
            if (!world->IsTileOnMap(x, y)) {
                continue;
            }
            CCity* city = world->GetCityAtTile(x, y);
            if (city == nullptr) {
                continue;
            }
            // A foreign city is passed over and the search goes on, unlike a city without room,
            // which ends it.
            if (ownOnly != 0 && city->GetOwnerPlayerId() != GetOwner()) {
                city->Release();
                continue;
            }
            // The first city found decides, even when a later one has room.
            if (roomToBuild != 0 && city->HasRoomToBuild() == 0) {
                city->Release();
                return nullptr;
            }
            return city;
        }
    }
    return nullptr;
}

void CUnit::SetSiegeTarget(CCity* city)
{
    if (city != nullptr) {
        city->AddRef();
    }
    ReleaseAndNull(m_SiegeTarget);
    m_SiegeTarget = city;
}

// Sets the link alone: callers tell the dungeon themselves through OnUnitEnter.
void CUnit::SetDungeon(CDungeon* dungeon)
{
    if (dungeon != nullptr) {
        dungeon->AddRef();
    }
    ReleaseAndNull(m_Dungeon);
    m_Dungeon = dungeon;
}

// Null also when the linked object is not a dungeon. No reference is added for the caller.
CDungeon* CUnit::GetDungeon() const
{
    return dynamic_cast<CDungeon*>(m_Dungeon);
}

void CUnit::RejoinSavedDungeon()
{
    std::string name;
    // The swap empties the saved name at once, so the rejoin is tried a single time, even if the
    // world or the dungeon is not found.
    name.swap(m_SavedDungeonName);
    CWorld* world = GetWorld();
    if (name.empty() || world == nullptr) {
        return;
    }
    SmartPtr<CDungeon> dungeon;
    dungeon.Attach(world->FindDungeonByName(name.c_str()));
    if (dungeon) {
        SetDungeon(dungeon.Get());
        dungeon->OnUnitEnter(this, false);
    }
}

// Returns -1 for a missing or empty name, 0 when no such dungeon is found and 1 once the unit is
// inside.
int32_t CUnit::EnterDungeonByName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return -1;
    }
    CWorld* world = GetWorld();
    SmartPtr<CDungeon> dungeon;
    if (world != nullptr) {
        dungeon.Attach(world->FindDungeonByName(name));
    }
    if (!dungeon) {
        return 0;
    }
    const bool selected = IsSelected();
    SetDungeon(dungeon.Get());
    dungeon->OnUnitEnter(this, true);
    if (selected) {
        DeselectObject(this, 1);
        SelectObjectOnMap(dungeon.Get(), 1, 0, 0);
    }
    return 1;
}

int32_t CUnit::LeaveDungeon(const char* name, const SVector3& position)
{
    // Holds its own reference, so the dungeon stays valid after the unit's link is released below.
    SmartPtr<CDungeon> dungeon(GetDungeon());
    if (!dungeon) {
        return 0;
    }
    bool leaves = false;
    if (name != nullptr && name[0] != '\0') {
        leaves = dungeon->GetName() == name;
    } else {
        // Without a name the position decides: all zeros, or within 0.0001 of the dungeon on each
        // axis. For a dungeon at (12, 8, 0), (12.00005, 8, 0) matches and (12.001, 8, 0) does not.
        const SVector3& at = dungeon->GetPosition();
        const bool zero = position.x == 0.0f && position.y == 0.0f && position.z == 0.0f;
        const bool atDungeon = std::fabs(position.x - at.x) <= 0.0001f && std::fabs(position.y - at.y) <= 0.0001f &&
                               std::fabs(position.z - at.z) <= 0.0001f;
        leaves = zero || atDungeon;
    }
    if (dungeon->IsSelected()) {
        DeselectObject(dungeon.Get(), 1);
        SelectObjectOnMap(this, 1, 0, 0);
    }
    if (leaves) {
        // The dungeon is told while the unit is still linked to it; the pending encounter and room
        // index belong to the visit and go with it.
        dungeon->OnUnitExit();
        ReleaseAndNull(m_Dungeon);
        ReleaseAndNull(m_PendingEncounter);
        m_DungeonRoomIndex = -1;
    }
    return leaves ? 1 : 0;
}
