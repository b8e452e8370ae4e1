/*
 * Starts a tactical battle for a script, waits over many frames until it can be used, prints its
 * state, and turns units or tiles into view pixels for aiming. Run sends "tactical" to Start and
 * everything else to Print, so a command should have passed IsTacticalCommand first. Start only
 * files a pending battle and sets m_Waiting; IsWaitOver is then polled, counts its calls as
 * frames, and clears the flag on success or timeout. Battle, screen and view are fetched again on
 * each call, so only the wait flag and its counter last between frames.
 */
#include "ShellTactical.h"

#include "ShellBattles.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/SectorMapper.h"
#include "game/Battle/PendingBattles.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Screens/MainActionEntry.h"
#include "game/Screens/MainActionShortEntryWnd.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Screens/TacticalTurnCardEntryWnd.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/ShellPresentation.h"
#include "game/World/World.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
// Building the battlefield's graphics takes a few hundred frames on a slow
// machine; a battle not up by then will not come.
constexpr int32_t MAX_START_FRAMES = 3000;

// Null gives "-1 none", so a line keeps its shape when there is no unit. The qualified call picks
// CBasicGameObject's own GetObjectID, whatever CTacticalUnit declares under that name. A unit
// without a name prints as its id and a trailing space.
std::string DescribeUnit(const CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return "-1 none";
    }
    const char* name = unit->GetName();
    return std::to_string(unit->CBasicGameObject::GetObjectID()) + " " + (name != nullptr ? name : "");
}

// Same shape as DescribeUnit, but for the world's units, so the id printed here is the world
// unit's and not the one its tactical counterpart has in the battle.
std::string DescribeWorldUnit(const CUnit* unit)
{
    if (unit == nullptr) {
        return "-1 none";
    }
    return std::to_string(unit->GetObjectID()) + " " + unit->GetName();
}

// The tactical unit the word names: a world unit fighting in the battle
// (as "battle" names it), else a tactical unit's own id.
CTacticalUnit* FindBattleUnit(const std::string& word)
{
    // A battle that exists but is not set up counts as no battle, the same test IsBattleRunning
    // and Print make.
    CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr || battle->IsSetUp() == 0) {
        return nullptr;
    }
    const SmartPtr<CUnit> worldUnit = FindScriptUnit(word);
    // The world unit is tried first, so a number that names both a fighting world unit and some
    // tactical unit means the world unit. A world unit that is not in this battle falls through to
    // the id lookup below.
    for (CTacticalUnit* unit : battle->GetUnits()) {
        if (unit != nullptr && worldUnit && unit->GetWorldUnit() == worldUnit.Get()) {
            return unit;
        }
    }
    char* end = nullptr;
    const long id = std::strtol(word.c_str(), &end, 10);
    // The whole word must be a number: "12" passes, while "12a" stops at the "a" and an empty word
    // or "local" moves the end pointer nowhere, and those find no unit.
    if (end == word.c_str() || *end != '\0') {
        return nullptr;
    }
    return battle->GetTacticalUnitByID(int32_t(id));
}

// Takes map coordinates and rounds the projected point to the nearest whole pixel, so 10.6 becomes
// 11 where a plain cast would give 10. It returns true in every case, which lets the aim methods
// return the call directly after their own checks.
bool ProjectToView(const CTacticalMapViewWindow& view, float mapX, float mapY, float height, int32_t& x, int32_t& y)
{
    // The map's height is its third coordinate, the scene's its second.
    const GFXVector3 point{mapX, height, mapY};
    float screenX = 0.0f;
    float screenY = 0.0f;
    view.WorldToScreen(point, &screenX, &screenY);
    x = int32_t(std::lround(screenX));
    y = int32_t(std::lround(screenY));
    return true;
}

// The map view, but only while the battle screen exists and is not hidden. The aim methods,
// IsScreenShown and the start wait all go through here, so they agree on what "shown" means.
CTacticalMapViewWindow* ShownView()
{
    CTacticalWnd* screen = GetTacticalScreen();
    if (screen == nullptr || screen->IsHidden(true)) {
        return nullptr;
    }
    return screen->GetMapView();
}

// Serves the attack and the counter halves of the preview line alike. Hidden panels print "none"
// in place of the texts they were given.
std::string PreviewPanel(bool shown, const std::string& chance, const std::string& damage,
                         const std::string& comparison)
{
    if (!shown) {
        return "none";
    }
    return chance + " | " + damage + " | " + comparison;
}
} // namespace

// Input commands are turned away first, whatever their name. "print" belongs here only with the
// single word "tactical"; a further word makes it someone else's command.
bool CShellTactical::IsTacticalCommand(const SScriptCommand& command)
{
    if (command.input) {
        return false;
    }
    if (command.name == "tactical") {
        return true;
    }
    return command.name == "print" && command.words.size() == 1 && command.words[0] == "tactical";
}

// For "tactical" a true result means the battle was filed, not that it is up: the caller has to go
// on with IsWaitOver while IsWaiting holds. Printing finishes at once and leaves the wait state
// alone.
bool CShellTactical::Run(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut)
{
    if (command.name == "tactical") {
        return Start(command, linesOut, errorOut);
    }
    Print(linesOut);
    return true;
}

// Expects both unit words to be present already; the third, the map, is optional. Each refusal
// returns before m_Waiting is set, so a failed start leaves nothing to wait for.
bool CShellTactical::Start(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut)
{
    CWorld* world = GetWorld();
    const SmartPtr<CUnit> attacker = FindScriptUnit(command.words[0]);
    const SmartPtr<CUnit> defender = FindScriptUnit(command.words[1]);
    if (world == nullptr || !attacker || !defender || attacker == defender) {
        // The reasons are tested in order: a missing game is named before a missing unit, since no
        // unit can be expected without one. "one unit" is left for the case where both words name
        // the same unit.
        errorOut = "no tactical battle of " + command.words[0] + " against " + command.words[1] + ": " +
                   (world == nullptr ? "no game" : !attacker || !defender ? "no such unit" : "one unit");
        return false;
    }
    // One battle at a time: GetTacticalBattle gives a single battle, and the wait and the printout
    // could not tell a second one from it.
    if (IsBattleRunning()) {
        errorOut = "a tactical battle is being fought already";
        return false;
    }
    if (world->TacticalMapData == nullptr) {
        errorOut = "the game holds no tactical map to fight on";
        return false;
    }
    const std::string map = command.words.size() > 2 ? command.words[2] : std::string();
    // The battle initiation window's choice of the map: a pending battle
    // marked tactical, which the list launches once both sides agree.
    int32_t id = -1;
    // The battle is placed on the defender's tile. A result of 0 means it was refused, and the
    // script then gets both unit ids in the error.
    if (CreatePendingBattle(attacker.Get(), defender.Get(), nullptr, defender->GetTileX(), defender->GetTileY(), &id,
                            map.c_str(), 1, 0) == 0) {
        errorOut = "the tactical battle of unit " + std::to_string(attacker->GetObjectID()) + " against unit " +
                   std::to_string(defender->GetObjectID()) + " was refused";
        return false;
    }
    linesOut.push_back("tactical: " + DescribeWorldUnit(attacker.Get()) + " (player " +
                       std::to_string(attacker->GetOwner()) + ") attacks " + DescribeWorldUnit(defender.Get()) +
                       " (player " + std::to_string(defender->GetOwner()) + ") on " +
                       (map.empty() ? std::string("the world's choice") : map));
    // The counter starts again at 0 for each battle, so an earlier wait does not use up this one's
    // frames.
    m_Waiting = true;
    m_WaitFrames = 0;
    return true;
}

// True means the waiting has ended, not that it went well: a timeout also returns true, with the
// reason in errorOut and no line added. Without a wait in progress it returns true at once and
// writes nothing.
bool CShellTactical::IsWaitOver(std::vector<std::string>& linesOut, std::string& errorOut)
{
    if (!m_Waiting) {
        return true;
    }
    const CTacticalBattle* battle = GetTacticalBattle();
    const bool started = battle != nullptr && battle->IsStarted() != 0;
    // With instant battles or no battle screen there is no battlefield to build, so a started
    // battle is enough. Otherwise the view must be shown and its graphics initialized, or a
    // following aim would have no finished view to work with.
    const bool unshown = AreQuickBattlesInstant() || GetTacticalScreen() == nullptr;
    const CTacticalMapViewWindow* view = ShownView();
    const bool up = started && (unshown || (view != nullptr && view->IsMapGfxInitialized()));
    if (up) {
        m_Waiting = false;
        linesOut.push_back("tactical started: " + std::to_string(battle->GetUnits().size()) + " units, " +
                           (unshown ? "unshown" : "shown"));
        return true;
    }
    // The count rises before the comparison, so 3000 unsuccessful polls are allowed and the 3001st
    // reports the timeout.
    if (++m_WaitFrames > MAX_START_FRAMES) {
        m_Waiting = false;
        errorOut = "the tactical battle did not start within " + std::to_string(MAX_START_FRAMES) + " frames";
        return true;
    }
    return false;
}

bool CShellTactical::IsBattleRunning()
{
    const CTacticalBattle* battle = GetTacticalBattle();
    return battle != nullptr && battle->IsSetUp() != 0;
}

bool CShellTactical::IsScreenShown()
{
    return ShownView() != nullptr;
}

bool CShellTactical::AimAtUnit(const std::string& word, int32_t& x, int32_t& y)
{
    const CTacticalMapViewWindow* view = ShownView();
    const CTacticalUnit* unit = FindBattleUnit(word);
    if (view == nullptr || unit == nullptr) {
        return false;
    }
    // The position holds the height in z, which is why z goes in as the height argument and x and
    // y as the map coordinates.
    const SMapPosition& position = unit->CBasicGameObject::GetPosition();
    return ProjectToView(*view, position.x, position.y, position.z, x, y);
}

bool CShellTactical::AimAtTile(int32_t tileX, int32_t tileY, int32_t& x, int32_t& y)
{
    const CTacticalMapViewWindow* view = ShownView();
    const CSectorMapper* mapper = GetTacticalSectorMapper();
    if (view == nullptr || mapper == nullptr || !mapper->IsTileInBounds(tileX, tileY)) {
        return false;
    }
    // Half a tile is added to reach the middle: with tiles 10 wide, tile 3 spans 30 to 40 and its
    // centre is 35. The terrain height is then read at that same centre, so the aim lands on the
    // ground and not below or above it.
    const float centreX = (float(tileX) + 0.5f) * float(mapper->GetTileWidth());
    const float centreY = (float(tileY) + 0.5f) * float(mapper->GetTileHeight());
    return ProjectToView(*view, centreX, centreY, GetTacticalTerrainHeightAt(centreX, centreY), x, y);
}

// Reads the battle screen even while it is hidden, unlike the aim methods. Without a screen the
// turn, unit, strip, slot and view lines still come, with "-1 none", -1 or 0 for what the screen
// would supply, and the preview and playback lines are left out.
void CShellTactical::Print(std::vector<std::string>& linesOut)
{
    CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr || battle->IsSetUp() == 0) {
        const std::string log = battle != nullptr ? battle->GetBattleLog() : std::string();
        if (log.empty()) {
            linesOut.push_back("tactical none");
            return;
        }
        std::istringstream lines(log);
        std::string line;
        // Blank log lines are skipped, so each printed line carries text after its prefix.
        while (std::getline(lines, line)) {
            if (!line.empty()) {
                linesOut.push_back("tactical log " + line);
            }
        }
        return;
    }
    // Between turns there may be no current unit; the line then reads "-1 none of player -1".
    const CTacticalUnit* current = battle->GetCurrentUnit();
    linesOut.push_back("tactical turn " + DescribeUnit(current) + " of player " +
                       std::to_string(current != nullptr ? current->CBasicGameObject::GetOwner() : -1) +
                       (battle->IsBattleOver() != 0 ? ", over" : ""));

    // Every unit where it stands and how it fares: the moves and blows of
    // the script show here.
    for (const CTacticalUnit* unit : battle->GetUnits()) {
        if (unit == nullptr) {
            continue;
        }
        linesOut.push_back("tactical unit " + DescribeUnit(unit) + " at " +
                           std::to_string(unit->CBasicGameObject::GetTileX()) + "," +
                           std::to_string(unit->CBasicGameObject::GetTileY()) + " hp " +
                           std::to_string(unit->GetHitPoints()) + "/" + std::to_string(unit->GetMaxHitPoints()) +
                           (unit->CBasicGameObject::IsDestroyed() ? " fallen" : ""));
    }

    const CTacticalWnd* screen = GetTacticalScreen();
    std::string strip = "tactical strip next " + DescribeUnit(battle->GetNextUnit());
    if (const CCustomListBox* cards = screen != nullptr ? screen->GetTurnList() : nullptr) {
        // The nearest card is the list's last row.
        for (uint32_t index = cards->GetEntryCount(); index-- > 0;) {
            // A row that is not a turn card still prints, as "-1 none", so the strip shows as many
            // entries as the list holds.
            const auto* card = dynamic_cast<const CTacticalTurnCardEntryWnd*>(cards->GetEntry(index));
            strip += ", " + DescribeUnit(card != nullptr ? card->GetTacticalUnit() : nullptr);
        }
    }
    linesOut.push_back(strip);

    std::string slots = "tactical slots";
    if (const CCustomListBox* bar = screen != nullptr ? screen->GetActionList() : nullptr) {
        for (uint32_t index = 0; index < bar->GetEntryCount(); ++index) {
            const auto* row = dynamic_cast<const CMainActionShortEntryWnd*>(bar->GetEntry(index));
            const CMainActionEntry action = screen->GetActionOfRow(row);
            const bool empty = row == nullptr || action.IsEmpty();
            // Slots are numbered from 1 while rows count from 0, and an empty slot prints "-" so
            // that the later ones keep their numbers.
            slots += std::string(index == 0 ? " " : ", ") + std::to_string(index + 1) + " " +
                     (empty ? std::string("-") : action.name);
        }
    }
    linesOut.push_back(slots);

    const CTacticalMapViewWindow* view = screen != nullptr ? screen->GetMapView() : nullptr;
    const CTacticalUnit* selected = view != nullptr ? view->GetSelectedUnit() : nullptr;
    const CTacticalUnit* acting = screen != nullptr ? screen->GetActionUnit() : nullptr;
    linesOut.push_back("tactical view mode " + std::to_string(view != nullptr ? view->GetInputMode() : -1) +
                       " selected " + DescribeUnit(selected) + "; action unit " + DescribeUnit(acting) +
                       " can act " + std::to_string(acting != nullptr ? acting->CanAct() : 0) + " busy " +
                       std::to_string(battle->IsAnyUnitBusy()));

    if (screen != nullptr) {
        const CTacticalWnd::SPreviewTexts preview = screen->GetPreviewTexts();
        linesOut.push_back("tactical preview " +
                           PreviewPanel(preview.shown, preview.chance, preview.damage, preview.comparison) +
                           "; counter " +
                           PreviewPanel(preview.counterShown, preview.counterChance, preview.counterDamage,
                                        preview.counterComparison));
        char playback[96];
        std::snprintf(playback, sizeof(playback), "tactical playback speed %d grid %d autoplay %d",
                      int(screen->GetSpeedIndex()), IsMapOptionOn(MAP_OPTION_DRAW_GRID, false) ? 1 : 0,
                      int(battle->IsAutoPlay()));
        linesOut.push_back(playback);
    }
}
