/*
 * Turns key-map calls into orders for the selected object. A callback finds the object again from
 * the id in its user data, reduces the key state to press, release or neither, and calls the
 * matching handler. The city, improvement and unit handlers check what they need and then pass the
 * work to RunKeyCommandInWorldPass, while leaving build mode acts on the view directly.
 */
#include "game/Shell/ObjectKeyHandlers.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/KeyCommandPass.h"
#include "game/World/World.h"

namespace
{
constexpr int32_t KEY_PRESSED = 1;

// The state of a key-map call: 1 down, 0 up; the registration's call
// carries the map's address, which is neither.
int32_t KeyStateOf(intptr_t state)
{
    // Compared at full width before narrowing: an address such as 0x100000001 cut to 32 bits would
    // read as 1, a press.
    return state == 0 || state == 1 ? int32_t(state) : -1;
}

// The city's screen action for a key command; 0 for none.
int32_t GetCityKeyAction(int32_t command)
{
    switch (command) {
    case CITY_KEY_BUILD:
        return CCity::CITY_ACTION_BUILD;
    case CITY_KEY_TRAIN:
        return CCity::CITY_ACTION_TRAIN;
    case CITY_KEY_DETAILS:
        return CCity::CITY_ACTION_DETAILS;
    case CITY_KEY_RAZE:
        return CCity::CITY_ACTION_RAZE;
    default:
        return CCity::CITY_ACTION_NONE;
    }
}

int32_t DestroyImprovement(CImprovement& improvement)
{
    const int32_t local = GetLocalPlayerIndex();
    SmartPtr<CCity> city;
    city.Attach(improvement.GetOwnerCity());
    // The test for local >= 0 keeps an owner of -1 from matching a local index of -1 when there is
    // no local player.
    if (city && local >= 0 && improvement.GetOwner() == local) {
        // Unfinished, it leaves the queue; built, its plot is kept joined to
        // the city, as every other removal of a city's improvement does.
        return city->RequestDestroyImprovement(improvement.GetObjectID(), improvement.IsBuilt() ? 0 : 1, 1, 1, 0);
    }
    return improvement.PerformAction(CImprovement::ACTION_RAZE_OUTPOST, local);
}
} // namespace

int32_t CityKeyHandler(CCity* city, int32_t command, int32_t keyState)
{
    // An unknown command, including the registration's -1, maps to CITY_ACTION_NONE and is dropped
    // by the next test.
    const int32_t action = GetCityKeyAction(command);
    if (city == nullptr || keyState != KEY_PRESSED || action == CCity::CITY_ACTION_NONE) {
        return 0;
    }
    // Looking at a city is open to anyone; giving it orders only to its owner.
    const int32_t local = GetLocalPlayerIndex();
    if (command != CITY_KEY_DETAILS && (local < 0 || city->GetOwnerPlayerId() != local)) {
        return 0;
    }
    // The lambda copies this pointer, so the city stays alive even when the command has to wait
    // and runs after this handler has returned.
    SmartPtr<CCity> held(city);
    return RunKeyCommandInWorldPass([held, action]() { return held->PerformUIAction(action); });
}

int32_t ImprovementKeyHandler(CImprovement* improvement, int32_t command, int32_t keyState)
{
    if (improvement == nullptr || keyState != KEY_PRESSED || command != IMPROVEMENT_KEY_DESTROY) {
        return 0;
    }
    SmartPtr<CImprovement> held(improvement);
    return RunKeyCommandInWorldPass([held]() { return DestroyImprovement(*held); });
}

int32_t CityBuildModeKeyHandler(void* /*userData*/, int32_t command, int32_t keyState)
{
    if (keyState != KEY_PRESSED || command != CITY_BUILD_MODE_KEY_LEAVE) {
        return 0;
    }
    CMainMapViewWindow* view = CurrentMainMapView;
    // The mode is tested first, so the key does nothing and answers 0 when the view is not in
    // build mode.
    if (view == nullptr || !view->IsCityBuildMode()) {
        return 0;
    }
    view->UpdateCityBuildMode();
    return 1;
}

int32_t UnitKeyHandler(CUnit* unit, int32_t command, int32_t keyState)
{
    if (unit == nullptr) {
        return 0;
    }
    SmartPtr<CUnit> held(unit);
    // Unlike the other handlers this one does not filter the key state: releases, and the -1
    // KeyStateOf gives for anything else, reach HandleUnitCommand too. The pass answers 1 whatever
    // the unit does with them.
    return RunKeyCommandInWorldPass([held, command, keyState]() {
        held->HandleUnitCommand(command, keyState);
        return 1;
    });
}

int UnitKeysCallback(void* unitId, int32_t command, intptr_t keyState)
{
    const CWorld* world = GetWorld();
    SmartPtr<CUnit> unit;
    // Both tests leave unit empty when they fail, and UnitKeyHandler answers 0 for null; the same
    // holds for a unit that has left the world.
    if (world != nullptr && unitId != nullptr) {
        unit.Attach(world->GetUnitByID(KeyTargetToID(unitId)));
    }
    return UnitKeyHandler(unit.Get(), command, KeyStateOf(keyState));
}

int CityKeysCallback(void* cityId, int32_t command, intptr_t keyState)
{
    const CWorld* world = GetWorld();
    SmartPtr<CCity> city;
    if (world != nullptr && cityId != nullptr) {
        city.Attach(world->GetCityByID(KeyTargetToID(cityId)));
    }
    return CityKeyHandler(city.Get(), command, KeyStateOf(keyState));
}

int ImprovementKeysCallback(void* improvementId, int32_t command, intptr_t keyState)
{
    const CWorld* world = GetWorld();
    SmartPtr<CImprovement> improvement;
    if (world != nullptr && improvementId != nullptr) {
        improvement.Attach(world->GetImprovementByID(KeyTargetToID(improvementId)));
    }
    return ImprovementKeyHandler(improvement.Get(), command, KeyStateOf(keyState));
}

int CityBuildModeKeysCallback(void* userData, int32_t command, intptr_t keyState)
{
    return CityBuildModeKeyHandler(userData, command, KeyStateOf(keyState));
}

void* KeyTargetFromID(int32_t id)
{
    // Shifted by one: id 0 must not read as no object.
    return reinterpret_cast<void*>(intptr_t(id) + 1);
}

int32_t KeyTargetToID(const void* target)
{
    return target != nullptr ? int32_t(reinterpret_cast<intptr_t>(target) - 1) : -1;
}
