/*
 * Keeps the selection list of the sector mapper on screen and the screens that follow it in step.
 * Most calls pick the active mapper first, change its list, and only then tell the game
 * presentation, so the mapper holds the state and the presentation mirrors it. SelectUnit clears
 * the list and then takes the city, army or single-object path, each of which reaches
 * SelectOnMapper. While the auto-turn is on, new selections are refused but objects can still be
 * deselected. DeselectCities changes the list without telling the presentation.
 */
#include "game/Shell/MapSelection.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

// The mapper alone does not decide: while it exists but its screen is not shown, the world map
// stays the active one.
bool IsTacticalMapActive()
{
    return GetTacticalSectorMapper() != nullptr && GetGamePresentation().IsTacticalScreenShown();
}

namespace
{
bool IsSelectionHeldByAutoTurn()
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->IsAutoTurnEnabled() != 0;
}

// The mapper of the map on screen; null without one.
CSectorMapper* GetActiveSelectionMapper()
{
    if (IsTacticalMapActive()) {
        return GetTacticalSectorMapper();
    }
    return GetWorldSectorMapper();
}

// The answer is no success flag: a newly added object that ends up selected gives added = 1 but
// still returns 0. A caller that needs to know tests IsSelected afterwards, as SelectUnit does.
int32_t SelectOnMapper(CSectorMapper* mapper, CBasicGameObject* object, int32_t centre, int32_t force,
                       int32_t keepSelection)
{
    if (object == nullptr || mapper == nullptr || IsSelectionHeldByAutoTurn()) {
        return 0;
    }
    // The selection holds a reference: an object of the other map kept in it
    // would outlive that map's mapper it points at.
    if (object->GetSectorMapper() != nullptr && object->GetSectorMapper() != mapper) {
        return 0;
    }
    const int32_t added = mapper->AddToSelection(object, force != 0) ? 1 : 0;
    // An object selected already is still shown: the view centres on it
    // when asked, as a second click on a unit does.
    if (!object->IsSelected()) {
        return added;
    }
    GetGamePresentation().SelectObjectOnMap(object, centre, force, keepSelection);
    return 0;
}

// With a reference for the caller, or null.
CBasicGameObject* HoldCityHub(const CCity* city)
{
    CImprovement* hub = city != nullptr ? city->GetCityHub() : nullptr;
    return hub != nullptr ? hub->GetGameObject() : nullptr;
}
} // namespace

int32_t DeselectObject(CBasicGameObject* object, int32_t remove)
{
    CSectorMapper* mapper = GetActiveSelectionMapper();
    if (object == nullptr || mapper == nullptr) {
        return 0;
    }
    // When the mapper reports nothing removed, the call ends before the presentation hears of it,
    // so the view only follows real changes.
    if (!mapper->RemoveFromSelection(object, remove != 0)) {
        return 0;
    }
    GetGamePresentation().DeselectObjectOnMap(object, remove);
    return 1;
}

int32_t SelectObjectOnMap(CBasicGameObject* object, int32_t centre, int32_t force, int32_t keepSelection)
{
    return SelectOnMapper(GetActiveSelectionMapper(), object, centre, force, keepSelection);
}

void SelectObjectOnWorldMap(CBasicGameObject* object, int32_t centre, int32_t force, int32_t keepSelection)
{
    // SelectOnMapper takes whatever mapper it is given, so the check for a battle on screen has to
    // come before the world's mapper is passed on.
    if (IsTacticalMapActive()) {
        return;
    }
    SelectOnMapper(GetWorldSectorMapper(), object, centre, force, keepSelection);
}

void SetSelectedObject(CBasicGameObject* object)
{
    CSectorMapper* mapper = GetActiveSelectionMapper();
    if (mapper == nullptr) {
        return;
    }
    // The size test matters: with A and B selected, asking for A must go on and drop B. Only a
    // list of exactly this one object, still marked, needs no work.
    const bool wasOnlyThis = object != nullptr && object->IsSelected() && mapper->GetSelection().size() == 1 &&
                             mapper->GetSelection().front() == object;
    if (wasOnlyThis) {
        return;
    }
    bool changed = mapper->DeselectAll(0);
    if (object != nullptr && !IsSelectionHeldByAutoTurn()) {
        // The call stands left of the || so that it runs even when DeselectAll has already set
        // changed; the other way round the object would not be added.
        changed = mapper->AddToSelection(object, true) || changed;
    }
    if (!changed) {
        return;
    }
    IGamePresentation& presentation = GetGamePresentation();
    // The mark is tested again because the object may not have been added, as during the
    // auto-turn, where the old selection is still cleared. The screens are then cleared instead of
    // refreshed for an object that is not selected.
    if (object == nullptr || !object->IsSelected()) {
        presentation.ClearSelection();
    } else {
        presentation.RequestMainScreenRefresh();
    }
}

int32_t SelectUnit(CUnit* unit, int32_t centre)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (unit == nullptr || mapper == nullptr || IsSelectionHeldByAutoTurn()) {
        return 0;
    }
    // Cleared first, since the paths below add to the selection and do not replace it.
    SetSelectedObject(nullptr);
    // The city is tested before the army, so a unit that is in both selects the city's hub. These
    // two branches do not use centre: they ask for centring themselves.
    if (unit->IsInCity()) {
        SelectCityOfUnit(unit);
    } else if (unit->IsInArmy()) {
        SelectArmyOfUnit(unit);
    } else {
        SelectObjectOnMap(unit, 0, 0, 0);
        // Centring waits until the mapper has really taken the unit, so a refused selection does
        // not move the map.
        if (unit->IsSelected() && centre != 0) {
            GetGamePresentation().CentreMainMapView(unit->GetTileX(), unit->GetTileY());
        }
    }
    return 1;
}

void SelectCityOfUnit(CUnit* unit)
{
    SmartPtr<CBasicGameObject> hub;
    // Attach takes over the reference HoldCityHub hands out, and hub drops it at the end of the
    // scope. A null city or hub leaves it empty and nothing is selected or marked.
    hub.Attach(HoldCityHub(unit != nullptr ? unit->GetCity() : nullptr));
    if (hub) {
        SelectObjectOnMap(hub.Get(), 1, 1, 0);
        GetGamePresentation().MarkUnitListEntry(unit);
    }
}

void SelectArmyOfUnit(CUnit* unit)
{
    if (unit == nullptr || IsSelectionHeldByAutoTurn()) {
        return;
    }
    CUnit* leader = unit->GetArmy();
    if (leader == nullptr) {
        return;
    }
    // With the leader selected already, only the mark in the unit list moves to the new member and
    // the map is not centred again.
    if (!leader->IsSelected()) {
        SelectObjectOnMap(leader, 1, 0, 0);
    }
    // The member chosen is the unit list's marked row: the army panel's
    // member that a spell's casting asks for.
    GetGamePresentation().MarkUnitListEntry(unit);
}

void SelectCityHub(CCity* city, int32_t /*value*/)
{
    SmartPtr<CBasicGameObject> hub;
    hub.Attach(HoldCityHub(city));
    if (hub) {
        SelectObjectOnWorldMap(hub.Get(), 1, 0, 0);
    }
}

void DeselectCities()
{
    CSectorMapper* mapper = GetActiveSelectionMapper();
    const CWorld* world = GetWorld();
    if (mapper == nullptr || world == nullptr) {
        return;
    }
    // HoldCities hands out each city with a reference, so every pass must reach the Release at the
    // end of the body; a continue added above it would leak one.
    for (CCity* city : world->HoldCities()) {
        if (city->HasFlaggedObject() != 0) {
            SmartPtr<CBasicGameObject> hub;
            hub.Attach(HoldCityHub(city));
            if (hub && hub->IsSelected()) {
                mapper->RemoveFromSelection(hub.Get(), true);
            }
            for (int32_t i = 0; i < city->GetImprovementCount(); ++i) {
                SmartPtr<CImprovement> improvement;
                improvement.Attach(city->GetImprovementAt(i));
                if (improvement && improvement->IsSelected()) {
                    mapper->RemoveFromSelection(improvement.Get(), true);
                }
            }
        }
        city->Release();
    }
}

int32_t GetSelectedObjectID()
{
    const CSectorMapper* mapper = GetActiveSelectionMapper();
    if (mapper == nullptr) {
        return -1;
    }
    for (const CBasicGameObject* object : mapper->GetSelection()) {
        // An object deselected without remove can lose its mark and stay in the list, so the first
        // entry that still has the mark is the one answered.
        if (object != nullptr && object->IsSelected()) {
            return object->GetObjectID();
        }
    }
    return -1;
}

int32_t SelectUnitByID(int32_t objectId)
{
    const CWorld* world = GetWorld();
    SmartPtr<CUnit> unit;
    if (world != nullptr) {
        unit.Attach(world->GetUnitByID(objectId));
    }
    // Also taken without a world, as unit then stays empty.
    if (!unit) {
        EchoDebugMessage("WARNING: SelectUnitByID: no unit has the id %d; the selection stays", int(objectId));
        return 0;
    }
    return SelectUnit(unit.Get(), 1);
}
