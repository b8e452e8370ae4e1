/*
 * Runs the script commands that act on a loaded world: founding, casting, building, roads,
 * trophies, mini-map pictures and several prints. Run picks the handler by the command's name, and
 * most handlers finish at once with a line or an error. Founding and casting take effect over
 * later passes, so they only start the action and arm a wait through m_Pending and m_WaitFrames.
 * The caller then asks IsWaitOver once per pass until it returns true, and the result line or the
 * error comes from there. The game objects are looked up afresh for each command.
 */
#include "ShellWorldTools.h"
#include "ShellBattles.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/TreasureDef.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MiniMapWnd.h"
#include "game/Shell/ObjectKeyHandlers.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"
#include "tools/common/ToolFrameWait.h"

#include <png.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The unit key set's founding command (its key 'B'): the player's own way
// to found the kingdom until the action panel's button does the same.
constexpr int32_t WORLD_TOOLS_UNIT_KEY_FOUND = 9;
// How long "found" waits for the city, in passes.
constexpr int32_t WORLD_TOOLS_FOUND_PASSES = 600;
// "cast" reports the mode after this many passes: the view's updates have
// rebuilt the range ring by then.
constexpr int32_t WORLD_TOOLS_CAST_PASSES = 3;

// Null without a world or a local player. The pointer is borrowed: the callers here never release
// it.
CPlayer* WorldToolsLocalPlayer()
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

// The selected unit of the local player, else its sovereign; with a
// reference, or null.
SmartPtr<CUnit> WorldToolsFounder()
{
    SmartPtr<CUnit> unit;
    const CWorld* world = GetWorld();
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (world == nullptr) {
        return unit;
    }
    if (mapper != nullptr) {
        // The selection may hold other objects and other players' units; the first unit owned by
        // the local player wins.
        for (CBasicGameObject* object : mapper->GetSelection()) {
            auto* selected = dynamic_cast<CUnit*>(object);
            if (selected != nullptr && selected->GetOwner() == world->LocalPlayerIndex) {
                // A plain assignment, unlike the Attach for the sovereign below: the selection
                // keeps its own reference, while GetSovereign hands one over.
                unit = selected;
                return unit;
            }
        }
    }
    const CPlayer* local = world->GetLocalPlayer();
    if (local != nullptr) {
        unit.Attach(local->GetSovereign());
    }
    return unit;
}

// The picture (rows of red, green, blue, alpha from the top) as a PNG.
bool WorldToolsWritePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    png_image image;
    // libpng's simplified interface needs the structure zeroed and its version set before any
    // call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // The stride counts components, which for 8-bit RGBA equals bytes: a picture 200 wide has rows
    // of 800. A positive stride means the first row in memory is the top one.
    const int written =
        png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), png_int_32(width * 4), nullptr);
    png_image_free(&image);
    return written != 0;
}

// A transcript line, whatever a text holds: a line break written as a
// backslash and an n.
std::string WorldToolsOneLine(const std::string& text)
{
    std::string out;
    // A carriage return is dropped, so a Windows line break and a bare one come out the same.
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

std::string WorldToolsTile(int32_t x, int32_t y)
{
    return std::to_string(x) + "," + std::to_string(y);
}

// "TYPE X,Y": the improvement's type and its tile.
std::string WorldToolsImprovement(const CImprovement& improvement)
{
    const char* type = improvement.GetTypeInternalName();
    return std::string(type != nullptr && type[0] != '\0' ? type : "(no type)") + " " +
           WorldToolsTile(improvement.GetTileX(), improvement.GetTileY());
}
} // namespace

// Takes the whole word as a decimal id: "12" is looked up, while "12x", "-3" and an empty word
// give null. The callers put the result into a SmartPtr with Attach, so it comes with a reference
// they must release.
CCity* FindScriptCity(const std::string& word)
{
    CWorld* world = GetWorld();
    char* end = nullptr;
    const long id = std::strtol(word.c_str(), &end, 10);
    // The empty word needs its own test: strtol leaves end at the terminator and returns 0, which
    // would otherwise pass as city 0.
    if (world == nullptr || word.empty() || *end != '\0' || id < 0 || id > INT32_MAX) {
        return nullptr;
    }
    return world->GetCityByID(int32_t(id));
}

bool CShellWorldTools::IsWorldToolCommand(const SScriptCommand& command)
{
    if (command.input) {
        return false;
    }
    const std::string& name = command.name;
    // "print" is claimed only for the three subjects handled here; any other subject is left to
    // others. The emptiness test has to come before words[0] is read.
    if (name == "print") {
        return !command.words.empty() &&
               (command.words[0] == "hover" || command.words[0] == "city" || command.words[0] == "fullscreen");
    }
    return name == "found" || name == "cast" || name == "build" || name == "demolish" || name == "road" ||
           name == "minimap" || name == "trophy";
}

// Expects a command IsWorldToolCommand accepted, because the last return takes whatever name is
// left as "minimap". The handlers for "cast", "build", "road", "trophy" and "minimap" index words
// directly, so their word counts must be right beforehand.
bool CShellWorldTools::Run(const SScriptCommand& command, std::vector<std::string>& linesOut,
                           std::string& errorOut)
{
    const std::string& name = command.name;
    if (GetWorld() == nullptr) {
        errorOut = name + " without a game";
        return false;
    }
    if (name == "found") {
        return Found(errorOut);
    }
    if (name == "print" && command.words[0] == "hover") {
        if (command.words.size() != 1) {
            errorOut = "print hover takes no more words";
            return false;
        }
        return PrintHover(linesOut, errorOut);
    }
    if (name == "print" && command.words[0] == "fullscreen") {
        if (command.words.size() != 1) {
            errorOut = "print fullscreen takes no more words";
            return false;
        }
        PrintFullscreen(linesOut);
        return true;
    }
    // Hover and fullscreen have returned above, so this is "print city". The count includes the
    // word "city" itself, hence 2 for one id.
    if (name == "print") {
        if (command.words.size() != 2) {
            errorOut = "print city takes a city's id";
            return false;
        }
        return PrintCity(command.words[1], linesOut, errorOut);
    }
    if (name == "cast") {
        return Cast(command, linesOut, errorOut);
    }
    if (name == "build" || name == "demolish") {
        return Build(command, linesOut, errorOut);
    }
    if (name == "road") {
        return Road(command, linesOut, errorOut);
    }
    if (name == "trophy") {
        return GiveTrophy(command, linesOut, errorOut);
    }
    return WriteMiniMap(command.words[0], linesOut, errorOut);
}

// Goes from the option's name to the option, from there to the ability bonus it names, and accepts
// it only if that bonus is of the city trophy kind. Nothing is offered before all three hold.
bool CShellWorldTools::GiveTrophy(const SScriptCommand& command, std::vector<std::string>& linesOut,
                                  std::string& errorOut)
{
    CWorld* world = GetWorld();
    CPlayer* local = WorldToolsLocalPlayer();
    if (world == nullptr || local == nullptr) {
        errorOut = "trophy: no local player";
        return false;
    }
    const std::string& optionName = command.words[0];
    SmartPtr<CAbilityBonusOption> option;
    option.Attach(FindAbilityBonusOption(optionName.c_str()));
    SmartPtr<CAbilityBonus> bonus;
    // Without an option there is no bonus name to ask for; attaching null lets the single test
    // below cover both failures.
    bonus.Attach(option ? FindAbilityBonus(option->GetAbilityBonusName().c_str()) : nullptr);
    if (!option || !bonus || bonus->HasAbilityBonusType(CAbilityBonus::KIND_CITY_TROPHY) == 0) {
        errorOut = "trophy: " + optionName + " is no option of a City_Trophy ability bonus";
        return false;
    }
    // The treasure's own road: the trophy pending, the window queued.
    OfferTrophy(*world, *local, *option.Get(), command.words[1].c_str(), 0);
    // The count is read after the offer, so it shows the state the offer left behind.
    linesOut.push_back("trophy " + optionName + " from " + command.words[1] + ": pending " +
                       std::to_string(local->GetPendingTrophies().size()));
    return true;
}

// Success here means only that the order was taken. The city appears in a later pass, and
// IsWaitOver notices it by the player's city count.
bool CShellWorldTools::Found(std::string& errorOut)
{
    CPlayer* local = WorldToolsLocalPlayer();
    SmartPtr<CUnit> founder = WorldToolsFounder();
    if (local == nullptr || !founder) {
        errorOut = "found: the local player has no unit selected and no sovereign";
        return false;
    }
    // Only the id is kept for the later messages; the reference to the unit ends with this call.
    m_Founder = founder->GetObjectID();
    // Must be read before the command goes out: a city founded at once would otherwise be in the
    // count already, and the wait would run to its limit.
    m_CitiesBefore = local->GetNumCities();
    // As the player's key does: the unit's own founding command, which
    // posts the founding order the unit's listener carries out.
    if (UnitKeyHandler(founder.Get(), WORLD_TOOLS_UNIT_KEY_FOUND, 1) == 0) {
        errorOut = "found: unit " + std::to_string(m_Founder) + " took no founding command";
        return false;
    }
    // Armed only after the command was taken, so a failed "found" leaves no new wait behind.
    m_Pending = EPending::Found;
    m_WaitFrames = 0;
    return true;
}

// Says as much as the view's state allows and stops at the first missing piece: no view, no spell
// target mode, no visible ring. A full answer ends like "range ring of 13 tiles round 20,31", with
// the unit target note when the spell needs one.
std::string CShellWorldTools::DescribeSpellMode() const
{
    const CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr) {
        return "no view";
    }
    std::string text = "mode " + std::to_string(view->GetMode());
    if (!view->IsSpellTargetMode()) {
        return text;
    }
    CTileHighlightGraphic* ring = view->GetTileHighlight();
    if (ring == nullptr || ring->IsShown() == 0) {
        return text + ", no range ring";
    }
    int32_t column = 0;
    int32_t row = 0;
    ring->GetCenter(&column, &row);
    std::vector<GFXVector2> tiles;
    ring->GetTiles(tiles);
    return text + ", range ring of " + std::to_string(tiles.size()) + " tiles round " + WorldToolsTile(column, row) +
           (view->NeedsUnitTarget() ? ", a unit target" : "");
}

// Returns false while the wait goes on. True means it has ended: with errorOut set on failure,
// otherwise with the result line added. Each ending sets m_WaitFrames back to -1, so a further
// call returns true without printing the result again.
bool CShellWorldTools::IsWaitOver(std::vector<std::string>& linesOut, std::string& errorOut)
{
    // A negative count means nothing is being waited for.
    if (m_WaitFrames < 0) {
        return true;
    }
    if (m_Pending == EPending::Cast) {
        // The range ring is rebuilt by the view's next update.
        if (++m_WaitFrames < WORLD_TOOLS_CAST_PASSES) {
            return false;
        }
        // Reached on the third call: the first two raise the count to 1 and 2 and return false.
        m_WaitFrames = -1;
        linesOut.push_back(m_PendingText + ": " + DescribeSpellMode());
        return true;
    }
    // Asked for anew in each pass, since the world or its local player can be gone since the
    // command started.
    CPlayer* local = WorldToolsLocalPlayer();
    if (local == nullptr) {
        m_WaitFrames = -1;
        errorOut = "found: the local player went away";
        return true;
    }
    // With 2 cities before, the wait succeeds once there are 3. This is tested before the pass
    // limit, so a city that shows up in the last pass still counts.
    if (local->GetNumCities() <= m_CitiesBefore) {
        // Calls 1 to 600 return false, and call 601 gives up.
        if (++m_WaitFrames > WORLD_TOOLS_FOUND_PASSES) {
            m_WaitFrames = -1;
            errorOut = "found: unit " + std::to_string(m_Founder) + " founded no city within " +
                       std::to_string(WORLD_TOOLS_FOUND_PASSES) + " passes";
            return true;
        }
        return false;
    }
    m_WaitFrames = -1;
    std::vector<CCity*> cities;
    local->GetCities(cities);
    // The newest city: the one the founding made.
    const CCity* city = nullptr;
    // Takes the highest id as the newest, so of cities 3, 7 and 5 it reports 7. This relies on
    // later cities getting higher ids.
    for (const CCity* each : cities) {
        city = city == nullptr || each->GetCityID() > city->GetCityID() ? each : city;
    }
    char line[256];
    // snprintf cuts an overlong city name at the buffer's end.
    std::snprintf(line, sizeof(line), "found: unit %d founded city %d %s at %d,%d", int(m_Founder),
                  int(city->GetCityID()), city->GetName(), int(city->GetHubTileX()), int(city->GetHubTileY()));
    linesOut.emplace_back(line);
    // The references GetCities handed out are given back only now, because the line above still
    // reads the chosen city's name.
    for (CCity* each : cities) {
        each->Release();
    }
    return true;
}

// Has no failing case: a missing picture, view or main screen each has its own wording in the
// line, so a script can print this at any point of a game.
void CShellWorldTools::PrintFullscreen(std::vector<std::string>& linesOut)
{
    SmartPtr<CTextureWrapper> picture;
    picture.Attach(GetFullscreenBackgroundTexture());
    std::string line = "fullscreen: popups " + std::to_string(GetOpenFullscreenPopupCount()) + ", picture ";
    if (!picture) {
        line += "none";
    } else {
        const STextureDescription& description = picture->GetDescription();
        line += std::to_string(description.width) + "x" + std::to_string(description.height);
        line += picture->IsLoaded() ? "" : " (not made yet)";
    }
    const CMainMapViewWindow* view = CurrentMainMapView;
    // The test for a picture matters: with no picture and no cross-fade both pointers would be
    // null, and the comparison alone would say "yes".
    const bool fading = view != nullptr && picture && view->GetCrossFadeTexture() == picture.Get();
    line += std::string(", map fades from it ") + (fading ? "yes" : "no");
    const CMainGameWnd* screen = GetMainGameWnd();
    const char* hud = screen == nullptr ? "(no main screen)" : screen->IsHUDHidden() ? "hidden" : "shown";
    line += std::string(", hud ") + hud;
    linesOut.push_back(line);
}

bool CShellWorldTools::PrintHover(std::vector<std::string>& linesOut, std::string& errorOut)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr) {
        errorOut = "print hover: there is no world map view";
        return false;
    }
    // The window system's tooltip request at the pointer, in the view's
    // own coordinates, as a mouse move over the view sends it.
    int32_t x = 0;
    int32_t y = 0;
    // The cursor position comes in screen coordinates and ScreenToLocal converts it in place, so
    // this has to happen before the point is packed into the message.
    GetGuiCursorPosition(x, y);
    view->ScreenToLocal(x, y);
    const intptr_t shown =
        view->CallMessageCallback(MakeMWinMessage(MWIN_HOVER, view->GetId()), 0, PackGuiPoint(x, y));
    // Title, lines and cursor are read after the message was handled, so that they belong to the
    // current pointer position and not to an earlier one.
    std::string title;
    std::vector<std::string> lines;
    view->GetHoverToolTip(&title, &lines);
    const std::string& cursor = view->GetCurrentCursor();
    std::string line = "hover cursor " + (cursor.empty() ? std::string("(none)") : cursor) + ", tooltip ";
    SmartPtr<CToolTipData> tip;
    // The tooltip record only decides whether there is a tooltip at all; the printed text comes
    // from the title and lines above.
    tip.Attach(view->GetToolTipData());
    if (!tip) {
        line += "none";
    } else {
        line += title.empty() ? "(no title)" : title;
        for (const std::string& each : lines) {
            line += " | " + each;
        }
    }
    line += shown != 0 ? " (shown)" : "";
    // Titles and lines may contain line breaks, which would split the transcript's line.
    linesOut.push_back(WorldToolsOneLine(line));
    return true;
}

// Lists the city's improvements, each marked built or unfinished, and then its build queue, all in
// one line and in the order the city returns them. An empty list prints just its count, as in
// "queue 0".
bool CShellWorldTools::PrintCity(const std::string& word, std::vector<std::string>& linesOut,
                                 std::string& errorOut)
{
    SmartPtr<CCity> city;
    city.Attach(FindScriptCity(word));
    if (!city) {
        errorOut = "print city: there is no city " + word;
        return false;
    }
    std::vector<CImprovement*> improvements;
    city->GetImprovements(improvements, 0);
    std::vector<CImprovement*> queued;
    city->GetQueuedImprovements(queued, 0);
    std::string line = "city " + std::to_string(city->GetCityID()) + " " + city->GetName() + ": owner " +
                       std::to_string(city->GetOwnerPlayerId()) + ", hub " +
                       WorldToolsTile(city->GetHubTileX(), city->GetHubTileY()) + ", improvements " +
                       std::to_string(improvements.size());
    for (size_t i = 0; i < improvements.size(); ++i) {
        line += (i == 0 ? ": " : ", ") + WorldToolsImprovement(*improvements[i]) +
                (improvements[i]->IsBuilt() ? " built" : " unfinished");
        // Both lists come with a reference per improvement, released as soon as its text has been
        // taken.
        improvements[i]->Release();
    }
    line += "; queue " + std::to_string(queued.size());
    for (size_t i = 0; i < queued.size(); ++i) {
        line += (i == 0 ? ": " : ", ") + WorldToolsImprovement(*queued[i]);
        queued[i]->Release();
    }
    linesOut.push_back(line);
    return true;
}

// Prints nothing itself: the line is added by IsWaitOver once the view has had time to update. The
// view, caster and spell are all checked first, so a wrong word leaves the map's mode as it was.
bool CShellWorldTools::Cast(const SScriptCommand& command, std::vector<std::string>& /*linesOut*/,
                            std::string& errorOut)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    CSpellRepository* spells = GetSpellRepository();
    const std::string& who = command.words[0];
    const std::string& what = command.words[1];
    if (view == nullptr || spells == nullptr) {
        errorOut = "cast: there is no world map view or no spell repository";
        return false;
    }
    SmartPtr<CUnit> caster = FindScriptUnit(who);
    if (!caster) {
        errorOut = "cast: there is no unit " + who;
        return false;
    }
    SmartPtr<CSpellDef> spell;
    spell.Attach(spells->FindSpell(what.c_str()));
    if (!spell) {
        errorOut = "cast: there is no spell " + what;
        return false;
    }
    // As the spell book hands its spell to the map.
    view->BeginSpellCast(spell.Get(), caster.Get());
    m_Pending = EPending::Cast;
    // The text is made now, while caster and spell are at hand; the wait keeps only this string.
    m_PendingText = "cast " + what + " by " + std::to_string(caster->GetObjectID());
    m_WaitFrames = 0;
    return true;
}

// Serves both "build" and "demolish", since each first needs the view in the city's build mode.
// For "build" a type name is optional; without one the command just enters the mode and reports
// what is chosen there.
bool CShellWorldTools::Build(const SScriptCommand& command, std::vector<std::string>& linesOut,
                             std::string& errorOut)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr) {
        errorOut = command.name + ": there is no world map view";
        return false;
    }
    SmartPtr<CCity> city;
    city.Attach(FindScriptCity(command.words[0]));
    if (!city) {
        errorOut = command.name + ": there is no city " + command.words[0];
        return false;
    }
    SmartPtr<CImprovementType> type;
    // The type is looked up before the view is touched, so an unknown name does not leave the map
    // in build mode.
    if (command.name == "build" && command.words.size() > 1) {
        type.Attach(FindImprovementTypeByName(command.words[1].c_str()));
        if (!type) {
            errorOut = "build: there is no improvement type " + command.words[1];
            return false;
        }
    }
    // A city already in build mode stays in it: no second flight.
    if (!view->IsCityBuildMode() || view->GetBuildCity() != city.Get()) {
        view->BeginCityBuildMode(city.Get());
    }
    // BeginCityBuildMode returns nothing to check here, so the view's own state tells whether the
    // mode was entered.
    if (!view->IsCityBuildMode()) {
        errorOut = command.name + ": city " + command.words[0] + " did not enter build mode";
        return false;
    }
    // The mode number is taken before demolishing starts or a type is chosen, so for "demolish" it
    // is the build mode's; the on or off that follows tells about demolishing.
    std::string line = command.name + " " + std::to_string(city->GetCityID()) + ": mode " +
                       std::to_string(view->GetMode());
    if (command.name == "demolish") {
        view->BeginDemolishMode(nullptr);
        line += std::string(", demolish ") + (view->IsDemolishMode() ? "on" : "off");
    } else if (type) {
        view->ChooseImprovement(type.Get());
    }
    // The state a later "build" of the same city reads again: the chosen
    // type and how its preview is turned.
    const CImprovementType* chosen = view->GetChosenImprovement();
    // Read back from the view and not from the command's word, so a "build" without a type also
    // shows a choice made earlier.
    if (chosen != nullptr) {
        const char* chosenName = chosen->GetInternalName();
        line += ", chosen " + std::string(chosenName != nullptr ? chosenName : "?") + ", orientation " +
                std::to_string(view->GetPlacementOrientation());
    }
    linesOut.push_back(line);
    return true;
}

// Succeeds once the view and city are found. Whether the view really entered road building has to
// be read from the printed mode number.
bool CShellWorldTools::Road(const SScriptCommand& command, std::vector<std::string>& linesOut,
                            std::string& errorOut)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr) {
        errorOut = "road: there is no world map view";
        return false;
    }
    SmartPtr<CCity> city;
    city.Attach(FindScriptCity(command.words[0]));
    if (!city) {
        errorOut = "road: there is no city " + command.words[0];
        return false;
    }
    view->BeginBuildRoadMode(city.Get());
    linesOut.push_back("road " + std::to_string(city->GetCityID()) + ": mode " + std::to_string(view->GetMode()));
    return true;
}

// Copies the map image and its overlay pixel by pixel into two PNG files and reports their sizes
// in one line. The pictures are handled in turn, so when the overlay fails the image's file has
// already been written, though no line is printed.
bool CShellWorldTools::WriteMiniMap(const std::string& name, std::vector<std::string>& linesOut,
                                    std::string& errorOut)
{
    const CMiniMapWnd* miniMap = GetMiniMapWnd();
    if (miniMap == nullptr) {
        errorOut = "minimap: the main game window has no mini-map";
        return false;
    }
    struct SPicture
    {
        const char* part;
        uint32_t width;
        uint32_t height;
        // Selects which of the mini-map's two pixel getters fills the buffer.
        bool overlay;
    };
    const SPicture pictures[] = {
        {"image", miniMap->GetMapImageWidth(), miniMap->GetMapImageHeight(), false},
        {"overlay", miniMap->GetOverlayImageWidth(), miniMap->GetOverlayImageHeight(), true},
    };
    std::string line = "minimap " + name + ":";
    for (const SPicture& picture : pictures) {
        // A zero size means the picture has not been made yet; this ends the command before an
        // empty buffer would reach the PNG writer.
        if (picture.width == 0 || picture.height == 0) {
            errorOut = std::string("minimap: the mini-map has no ") + picture.part + " yet";
            return false;
        }
        // Widening the first factor makes the whole product a size_t calculation, so a large
        // picture does not overflow 32 bits where size_t is wider.
        std::vector<uint8_t> rgba(size_t(picture.width) * picture.height * 4);
        for (uint32_t y = 0; y < picture.height; ++y) {
            for (uint32_t x = 0; x < picture.width; ++x) {
                const SMiniMapPixel pixel =
                    picture.overlay ? miniMap->GetOverlayImagePixel(x, y) : miniMap->GetMapImagePixel(x, y);
                // Four bytes per pixel, row after row from the top: in a picture 10 wide, pixel x
                // 2, y 1 starts at byte (10 + 2) * 4 = 48.
                uint8_t* out = &rgba[(size_t(y) * picture.width + x) * 4];
                out[0] = pixel.r;
                out[1] = pixel.g;
                out[2] = pixel.b;
                out[3] = pixel.a;
            }
        }
        // The part's name keeps the two files apart: for "start" they are made from "start_image"
        // and "start_overlay".
        const std::string path = CToolFrameWait::MakePicturePath(m_PngPrefix, name + "_" + picture.part);
        if (!WorldToolsWritePng(path, picture.width, picture.height, rgba)) {
            errorOut = "minimap: " + path + " was not written";
            return false;
        }
        line += std::string(" ") + picture.part + " " + std::to_string(picture.width) + "x" +
                std::to_string(picture.height);
    }
    linesOut.push_back(line);
    return true;
}
