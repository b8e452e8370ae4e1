/*
 * Turns a numbered key command into one cheat action. Main3DMapCheatKeyHandler is the one gate:
 * the key callback and RunCheatCommand both lead to it, and it tests the switch, the press, the
 * game mode, the range and the world before handing the work to RunKeyCommandInWorldPass. Inside
 * that pass TakeCheatSubject gathers the selection into an SCheatSubject, and RunCheatCommandOn
 * picks the function for the number. The result travels back as 1 for acted and 0 for nothing
 * done. Three flags at file scope outlive each command and are reached by other code only through
 * the small functions at the end.
 */
#include "game/Shell/CheatCommands.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/City/City.h"
#include "game/Events/CheatEventRecords.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/CheatCommandParts.h"
#include "game/Shell/DebugAnimationList.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/KeyCommandPass.h"
#include "game/Shell/LightingCommand.h"
#include "game/World/World.h"

namespace
{
// The commands that act on the main game window's selection.
int32_t RunMainGameWindowCheat(int32_t command)
{
    CMainGameWnd* window = GetMainGameWnd();
    if (window == nullptr) {
        return 0;
    }
    switch (command) {
    case 2:
        window->CheatCityTraining();
        return 1;
    case 3:
        window->CheatCityMessage();
        return 1;
    case 27:
        window->DestroySelection();
        return 1;
    case 29:
        // The main window's own state is flipped first, then the battle screen's, each from what
        // it reports itself. If the two start out different, they stay different after the
        // command.
        window->SetHUDHidden(window->IsHUDHidden() ? 0 : 1);
        // The battle screen's HUD turns by its own recorded state.
        if (CTacticalWnd* screen = GetTacticalScreen()) {
            if (screen->IsHudHidden()) {
                screen->ShowHud();
            } else {
                screen->HideHud();
            }
        }
        return 1;
    default:
        return 0;
    }
}

// They last for the run of the program, as a developer expects a switch
// turned on in one game to hold in the next.
bool g_CheatImprovementSwitch = false;
bool g_CheatUnitTypeSwitch = false;
// Goes from false to true once and is not cleared here; see TakeDynastyDoneMark.
bool g_CheatDynastyDone = false;

// Builds the subject afresh for each command. Without a mapper it returns early with just the
// world and the local player's index set, so the unit, city and selected object stay empty and the
// commands that need them answer 0.
SCheatSubject TakeCheatSubject(CWorld& world)
{
    SCheatSubject subject;
    subject.world = &world;
    subject.mapper = GetWorldSectorMapper();
    subject.playerIndex = world.LocalPlayerIndex;
    if (subject.mapper == nullptr) {
        return subject;
    }
    CBasicGameObject* unit = subject.mapper->GetSelectedUnit();
    // The mapper hands out a reference to a unit-kind object; only a CUnit
    // takes unit commands.
    subject.unit.Attach(dynamic_cast<CUnit*>(unit));
    // When the cast succeeds, subject.unit has taken over the mapper's reference. When it fails,
    // nothing holds that reference, so it must be given back here or the object would never be
    // freed.
    if (unit != nullptr && subject.unit.Get() == nullptr) {
        unit->Release();
    }
    subject.city.Attach(subject.mapper->GetSelectedCity());
    subject.selected.Attach(subject.mapper->GetSelectedObjectOfKind(-1, 0));
    if (subject.unit) {
        // A selected unit redirects player commands to its owner: with a unit of player 3
        // selected, command 9 pays player 3. A selected city does not, so the same command then
        // pays the local player.
        subject.playerIndex = subject.unit->GetOwner();
    }
    return subject;
}

// Command 1 on the world map: the selection goes to the tile under the
// mouse when that tile is on the map.
int32_t TeleportSelectionToMouse()
{
    CMainMapViewWindow* view = CurrentMainMapView;
    const CBasicGameShell* shell = GetBasicGameShell();
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (GetGamePresentation().IsTacticalScreenShown()) {
        // The battle's own teleport, on the tactical map.
        CTacticalWnd* screen = GetTacticalScreen();
        const CMainGameWnd* window = GetMainGameWnd();
        // The battle teleport runs only when the main game window is absent or hidden; while that
        // window shows, the command is refused.
        if (screen == nullptr || (window != nullptr && !window->IsHidden(false))) {
            return 0;
        }
        return screen->CheatTeleportToMouseTile();
    }
    if (view == nullptr || shell == nullptr || mapper == nullptr) {
        return 0;
    }
    int32_t x = 0;
    int32_t y = 0;
    shell->GetMousePosition(x, y);
    float ground[3] = {0.0f, 0.0f, 0.0f};
    view->GetGroundPoint(ground, int16_t(x), int16_t(y));
    // The ground position under the mouse is turned into tile numbers for the bounds test alone.
    // The teleport itself receives the unrounded position, not the tile.
    if (!mapper->IsTileInBounds(mapper->PositionToTileX(ground[0]), mapper->PositionToTileY(ground[1]))) {
        return 0;
    }
    CheatTeleportSelectedUnits(ground);
    return 1;
}

// Each case returns its command's own answer. A number inside the accepted range but without a
// case, such as 4, 16 or 44, ends in the default and gives 0, although the handler has already
// logged it.
int32_t RunCheatCommandOn(int32_t command, SCheatSubject& subject)
{
    switch (command) {
    case 1:
        return TeleportSelectionToMouse();
    case 5:
        return cheat::RevealMap(subject);
    case 6:
        return cheat::GainLevelOrPopulation(subject);
    case 7:
        return cheat::TileUnitsGainLevel(subject);
    case 8:
        return cheat::TileUnitsLoseLevel(subject);
    case 9:
        return cheat::GiveResources(subject);
    case 10:
        return cheat::MarryDynastyHead(subject);
    case 11:
        return cheat::ToggleStringStatistics(subject);
    case 12:
        return cheat::RequestDynastyChild(subject);
    case 13:
        return cheat::GrowDynastyChild(subject);
    case 14:
        // Commands 14 and 15 share one function; the flag decides whether clothes and hair are
        // included.
        return cheat::GiveItems(subject, false);
    case 15:
        return cheat::GiveItems(subject, true);
    case 17:
        return RunLightingCommand();
    case 18:
        return cheat::CloneUnit(subject);
    case 19:
        return cheat::TakeUnitOrCity(subject);
    case 20:
        return cheat::GiveUnitToTerritoryOwner(subject);
    case 21:
        return cheat::RefreshUnit(subject);
    case 22:
        return cheat::GenerateTileShadows(subject);
    case 23:
        return cheat::RaiseRelations(subject);
    case 26:
        return cheat::ToggleUnderSiege(subject);
    case 28:
        return cheat::GiveCityWalls(subject);
    case 30:
        return cheat::LearnAllTechs(subject);
    case 31:
        return cheat::PostPlayerCheat(subject, subject.playerIndex,
                                      CEventData_CheatPlayerGeneric::COMMAND_WAIVE_SHARD_COSTS);
    case 32:
        return cheat::BuildAllDynasties(subject);
    case 33:
        return cheat::OfferTreatyToLocal(subject);
    case 35:
        cheat::InvertImprovementSwitch();
        return 1;
    case 36:
        // Winning and losing are posted for the local player even when another player's unit is
        // selected, while command 31 above goes to the subject's player.
        return cheat::PostPlayerCheat(subject, subject.world->LocalPlayerIndex,
                                      CEventData_CheatPlayerGeneric::COMMAND_WIN);
    case 37:
        return cheat::PostPlayerCheat(subject, subject.world->LocalPlayerIndex,
                                      CEventData_CheatPlayerGeneric::COMMAND_LOSE);
    case 39:
        return cheat::ToggleUnitTypeLimits(subject);
    case 41:
        return cheat::WearDownUnit(subject);
    case 42:
        return cheat::LogUnitTypes(subject);
    case 40:
        // The decree popup lists the unit animations for the selected unit.
        return OpenDebugAnimationList();
    case 34:
        if (CMainMapViewWindow* view = CurrentMainMapView) {
            view->ToggleCameraPitchLimits();
            return 1;
        }
        return 0;
    case 2:
    case 3:
    case 27:
    case 29:
        return RunMainGameWindowCheat(command);
    default:
        // 24 and 38 have no lasting effect; 25 acts through the tactical
        // window.
        return 0;
    }
}
} // namespace

CPlayer* SCheatSubject::GetPlayer() const
{
    // Looked up by index at each call rather than stored, and null when the world has no such
    // player, so callers test the result.
    return world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
}

CPlayer* SCheatSubject::GetLocalPlayer() const
{
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

int32_t Main3DMapCheatKeyHandler(void* /*userData*/, int32_t command, int32_t pressed)
{
    const CBasicGameShell* shell = GetBasicGameShell();
    // The switch and press tests come before any logging, so key releases and runs without the
    // switch leave no trace in the log.
    if (shell == nullptr || !shell->IsCheatSwitchOn() || pressed != 1) {
        return 0;
    }
    // One player's cheat would change every player's game.
    if (GetShellGameContext().IsMultiplayer()) {
        // The range is tested here as well, so that the registration call with -1 does not log a
        // refusal in a networked game.
        if (command >= CHEAT_COMMAND_FIRST && command <= CHEAT_COMMAND_LAST) {
            EchoDebugMessage("WARNING: cheat command %d refused: a networked game takes no cheats", int(command));
        }
        return 0;
    }
    DebugMessage("CHEAT KEY COMBO %d PRESSED", int(command));
    if (command < CHEAT_COMMAND_FIRST || command > CHEAT_COMMAND_LAST) {
        return 0;
    }
    // Tested now so that a command without a world answers 0 at once instead of being queued.
    if (GetWorld() == nullptr) {
        return 0;
    }
    // The subject is taken when the command runs: a command held through a
    // save's write acts on what is selected then.
    return RunKeyCommandInWorldPass([command]() {
        // The world is fetched again because a held command can run after the handler has
        // returned, when the earlier answer may no longer hold. For the same reason the lambda
        // captures just the number, by value.
        CWorld* world = GetWorld();
        if (world == nullptr) {
            return 0;
        }
        SCheatSubject subject = TakeCheatSubject(*world);
        return RunCheatCommandOn(command, subject);
    });
}

// The comparison is made at full pointer width before narrowing. Cast straight to 32 bits, a value
// such as 0x100000001 would become 1 and pass for a press.
int Main3DMapCheatKeysCallback(void* userData, int32_t command, intptr_t pressed)
{
    // The registration's call carries the map's address: no press.
    return Main3DMapCheatKeyHandler(userData, command, pressed == 1 ? 1 : 0);
}

// Passes through every guard of the handler, so it too answers 0 when the cheat switch is off or
// the game is networked.
int32_t RunCheatCommand(int32_t command)
{
    return Main3DMapCheatKeyHandler(nullptr, command, 1);
}

bool IsCheatImprovementSwitchOn()
{
    return g_CheatImprovementSwitch;
}

bool IsCheatUnitTypeSwitchOn()
{
    return g_CheatUnitTypeSwitch;
}

void cheat::InvertImprovementSwitch()
{
    g_CheatImprovementSwitch = !g_CheatImprovementSwitch;
}

void cheat::InvertUnitTypeSwitch()
{
    g_CheatUnitTypeSwitch = !g_CheatUnitTypeSwitch;
}

// Tests and sets in one step: the first call returns true, each later one false. Calling it uses
// the mark up, so a caller must make its other checks first.
bool cheat::TakeDynastyDoneMark()
{
    const bool wasDone = g_CheatDynastyDone;
    g_CheatDynastyDone = true;
    return !wasDone;
}
