/*
 * Turns a pressed key's command number into an action on the world map and answers 1 or 0 for it.
 * Main3DMapKeyHandler first checks the press, the view and the world, then offers the command to
 * RunViewCommand for the camera, and after that to its own switch for the game commands. The
 * helpers that work on a selected unit or city ask the sector mapper for it at each key press and
 * hold the reference in a SmartPtr while they use it. The command numbers are those of the map's
 * key table.
 */
#include "game/Shell/Main3DMapKeyHandler.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/City/City.h"
#include "game/OrvanePopupManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/DistanceFog.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/MemoryReport.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"

namespace
{
constexpr int32_t POPUP_OPTIONS = 11;
constexpr int32_t OPTION_DRAW_GRID = 1;
constexpr int32_t OPTION_UNIT_SCALE = 15;
// The unit scale steps through 0 to 4 and wraps at both ends, see StepUnitScale.
constexpr int32_t MAX_UNIT_SCALE = 4;
constexpr float TILT_STEP = 0.01f;
constexpr float TURN_STEP = 0.003f;
constexpr float ZOOM_STEP = 100.0f;
constexpr float FOG_PLANE_STEP = 0.1f;

// The local player's selected unit (the sector mapper's), with a reference.
CUnit* TakeSelectedUnit()
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    CBasicGameObject* object = mapper != nullptr ? mapper->GetSelectedUnit() : nullptr;
    CUnit* unit = dynamic_cast<CUnit*>(object);
    // An object that is no unit is not handed on, so its reference must be dropped here or it
    // would leak. A unit's reference passes to the caller, who has to release it.
    if (unit == nullptr && object != nullptr) {
        object->Release();
    }
    return unit;
}

int CentreOnSelectedUnit(CMainMapViewWindow& view)
{
    SmartPtr<CUnit> unit;
    unit.Attach(TakeSelectedUnit());
    if (!unit) {
        return 0;
    }
    return view.CenterOnTile(unit->GetTileX(), unit->GetTileY(), 0, 1) != 0 ? 1 : 0;
}

int SelectNextMovableUnit(CWorld& world)
{
    CPlayer* local = world.GetLocalPlayer();
    if (local == nullptr) {
        return 0;
    }
    SmartPtr<CUnit> unit;
    unit.Attach(TakeSelectedUnit());
    // Null is passed when no unit is selected; here that is no failure, unlike in
    // CentreOnSelectedUnit.
    return local->SelectNextMovableUnit(unit.Get());
}

int SelectSovereign(CWorld& world)
{
    CPlayer* local = world.GetLocalPlayer();
    // While automatic turns run, the key leaves the selection as it is.
    if (local == nullptr || world.IsAutoTurnEnabled() != 0) {
        return 0;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(local->GetSovereign());
    return sovereign ? SelectUnit(sovereign.Get(), 1) : 0;
}

int SelectNextIdleCity(CWorld& world)
{
    const CPlayer* local = world.GetLocalPlayer();
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (local == nullptr || mapper == nullptr) {
        return 0;
    }
    SmartPtr<CCity> city;
    city.Attach(mapper->GetSelectedCity());
    // The search starts from the selected city, or from null when none is selected. The key counts
    // as handled once the player and the mapper exist, whether or not another city gets selected.
    local->SelectNextIdleCity(city.Get());
    return 1;
}

int EjectFromSelectedCity()
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    SmartPtr<CCity> city;
    city.Attach(mapper->GetSelectedCity());
    return city ? city->RequestEjectStationedUnits() : 0;
}

int QuickSave()
{
    CSaveGameFileManager* saves = GetSaveGameFileManager();
    if (saves == nullptr) {
        return 0;
    }
    // A campaign's quick save goes under a folder name taken from the game texts; other games pass
    // null.
    const char* folder = GetGameContext().IsCampaign() ? GetGameText("SaveGames", "Campaign") : nullptr;
    return saves->QuickSave(folder);
}

int StepUnitScale(int32_t direction)
{
    CPrefsOptionTable* options = GetPrefsOptionTable();
    if (options == nullptr) {
        return 0;
    }
    const int32_t value = options->GetIntOption(OPTION_UNIT_SCALE);
    int32_t next = 0;
    if (direction > 0) {
        // Stepping up wraps past the maximum: 3 gives 4, and 4 gives 0 because 4 + 1 exceeds
        // MAX_UNIT_SCALE.
        next = value + 1 > MAX_UNIT_SCALE ? 0 : value + 1;
    } else {
        // Stepping down wraps below zero: 1 gives 0, and 0 gives 4. A stored value out of range is
        // brought back as well: 5 gives 4, and so does 9.
        next = value >= 1 && value <= MAX_UNIT_SCALE + 1 ? value - 1 : MAX_UNIT_SCALE;
    }
    options->SetIntOption(OPTION_UNIT_SCALE, next, false);
    return 1;
}

int LogSelectedReferences()
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    // The emptiness test must come before front(), which is undefined on an empty container.
    if (mapper == nullptr || mapper->GetSelection().empty()) {
        return 0;
    }
    CBasicGameObject* object = mapper->GetSelection().front();
    // The selection's own reference is not the report's.
    EchoDebugMessage("Selected Object: %s has %ld refs", object->GetName().c_str(),
                     static_cast<long>(object->GetRefCount() - 1));
    return 1;
}

// Commands that need the view's camera.
int RunViewCommand(CMainMapViewWindow& view, int32_t command)
{
    switch (command) {
    case MAP_KEY_TILT_UP:
        view.RotatePitch(TILT_STEP);
        return 1;
    case MAP_KEY_TILT_DOWN:
        view.RotatePitch(-TILT_STEP);
        return 1;
    case MAP_KEY_TURN_LEFT:
        view.RotateYaw(TURN_STEP);
        return 1;
    case MAP_KEY_TURN_RIGHT:
        view.RotateYaw(-TURN_STEP);
        return 1;
    case MAP_KEY_MOVE_LEFT:
        view.MoveCamera(-1.0f, 0.0f, 1);
        return 1;
    case MAP_KEY_MOVE_RIGHT:
        view.MoveCamera(1.0f, 0.0f, 1);
        return 1;
    case MAP_KEY_ZOOM_IN:
        view.ZoomCamera(-ZOOM_STEP);
        return 1;
    case MAP_KEY_ZOOM_OUT:
        view.ZoomCamera(ZOOM_STEP);
        return 1;
    case MAP_KEY_AUTO_PAN:
        view.ToggleAutoPan();
        return 1;
    case MAP_KEY_CENTRE_ON_UNIT:
        // Without a selected unit this is 0, so the handler goes on to its second switch, which
        // has no case for this command and answers 0 too.
        return CentreOnSelectedUnit(view);
    default:
        break;
    }
    // The presets are consecutive numbers, so the offset is the preset's index: command 47 gives
    // preset 0, 49 gives 2 and 51 gives 4. A new preset needs a number inside this range.
    if (command >= MAP_KEY_FIRST_PRESET && command <= MAP_KEY_LAST_PRESET) {
        view.SetCameraPreset(command - MAP_KEY_FIRST_PRESET);
        return 1;
    }
    return 0;
}
} // namespace

int Main3DMapKeyHandler(void* /*userData*/, int32_t command, intptr_t pressed)
{
    // The keys act while the main game screen shows the map (the developer
    // programs' map view has no screen around it).
    CMainMapViewWindow* view = CurrentMainMapView;
    CMainGameWnd* window = GetMainGameWnd();
    // A missing main window is accepted but a hidden one is not, so the cases below that use the
    // window must test it for null again.
    if (pressed != 1 || view == nullptr || view->IsHidden(true) || (window != nullptr && window->IsHidden(true))) {
        return 0;
    }
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // The camera commands come first; 0 means that the command was not one of them or did nothing,
    // and the switch below gets its turn.
    if (RunViewCommand(*view, command) != 0) {
        return 1;
    }
    switch (command) {
    case MAP_KEY_OPTIONS:
        // The options popup is not opened while the view pans by itself.
        if (view->IsAutoPanMode()) {
            return 0;
        }
        QueueGamePopup(POPUP_OPTIONS, nullptr, false);
        return 1;
    case MAP_KEY_END_TURN:
        GetGameEndShell().EndLocalTurnFromMainWindow();
        return 1;
    // Tab sends 13 and U sends 40; both do the same.
    case 13:
    case 40:
        return SelectNextMovableUnit(*world);
    case 14:
    case 15:
        // The two keys differ only in the first argument: Home (14) passes 0 and End (15) passes
        // 1. The city commands 16 and 17 follow the same pattern.
        return world->SelectNextUnit(command == 15 ? 1 : 0, 1) ? 1 : 0;
    case 16:
    case 17:
        return world->SelectNextCity(command == 17 ? 1 : 0, 1) ? 1 : 0;
    case 18:
        return EjectFromSelectedCity();
    case 20:
        if (CPrefsOptionTable* options = GetPrefsOptionTable()) {
            options->ToggleBoolOption(OPTION_DRAW_GRID, true);
            return 1;
        }
        return 0;
    case MAP_KEY_QUICK_SAVE:
        return QuickSave();
    case 22: {
        const CBasicGameShell* shell = GetBasicGameShell();
        // With a shell, automatic turns need its cheat switch on; without a shell there is no
        // switch to ask and the command goes through.
        if (shell != nullptr && !shell->IsCheatSwitchOn()) {
            return 0;
        }
        world->ToggleAutoTurn();
        return 1;
    }
    case 31:
        return StepUnitScale(1);
    case 32:
        return StepUnitScale(-1);
    // With Ctrl and Shift held, the up and down arrows move the near plane and the left and right
    // arrows the far one, 0.1 for each press.
    case 33:
        AdjustDistanceFogNearPlane(FOG_PLANE_STEP);
        return 1;
    case 34:
        AdjustDistanceFogNearPlane(-FOG_PLANE_STEP);
        return 1;
    case 35:
        AdjustDistanceFogFarPlane(FOG_PLANE_STEP);
        return 1;
    case 36:
        AdjustDistanceFogFarPlane(-FOG_PLANE_STEP);
        return 1;
    case 37:
        return LogSelectedReferences();
    case 39:
        return SelectSovereign(*world);
    case 41:
        return SelectNextIdleCity(*world);
    case 8:
        if (window != nullptr) {
            window->OpenSpellBook();
            return 1;
        }
        return 0;
    case 53:
        OpenKingdomTab0();
        return 1;
    case 56:
        if (window != nullptr) {
            window->TogglePause();
            return 1;
        }
        return 0;
    case 54:
        WriteMemoryReport();
        return 1;
    // The quick start (55) is the shell's.
    default:
        return 0;
    }
}
