/*
 * Reads a text script of timed actions and plays it against a running world, one call of RunTurn
 * for a turn. Load checks every line and keeps the words of each action without their turn; the
 * later steps convert those words again without testing them, so nothing may enter m_Actions
 * unchecked. RunTurn first walks the local player's units that already follow a standing order,
 * then goes through the actions in file order and hands each to a report, to PostScriptOrder or to
 * Post. m_FirstActive divides the script at its restarts: it moves past a restart once that is
 * reached, and lines above it are not run again.
 */
#include "ScriptRunner.h"
#include "DiplomacyActions.h"
#include "ModifierAction.h"
#include "ScriptOrders.h"

#include "tools/common/ToolArguments.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Events/CheatEventRecords.h"
#include "game/Events/CheatListener.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuickMove.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace
{
// The highest turn a line may name; Load takes 1 to this value, which keeps the later cast to
// int32_t from losing anything.
constexpr int64_t MAX_SCRIPT_TURN = 100000;
// A bound on the number as written, not on the map: a coordinate within it can still lie outside
// the world being played.
constexpr int64_t MAX_TILE = 100000;
// Any setting from 101 up gives up as seldom as 0: never.
constexpr int64_t MAX_SURRENDER_SETTING = 1000;
// Far above what any city's food feeds.
constexpr int64_t MAX_CITY_POPULATION = 10000;

// Spawn-rating kinds by the names game modifiers use for them.
struct SRatingName
{
    const char* name;
    int32_t kind;
};
constexpr SRatingName RATING_NAMES[] = {{"NPC", 0}, {"CREATURE", 1}, {"QUEST", 2}, {"GOODIEHUT", 3}};

// Sets player only on success and leaves it as it was on failure. ActionPlayer and OrdersPlayer
// rely on this: each sets its own default first and ignores or tests the result afterwards.
bool ParsePlayer(const std::string& text, int32_t& player)
{
    int64_t number = 0;
    if (!ParseToolNumber(text.c_str(), 0, CWorld::MAX_PLAYERS - 1, number)) {
        return false;
    }
    player = int32_t(number);
    return true;
}

// Takes a name in any letter case or a plain number from 0 to 1000, so "creature" and "1" both
// give kind 1. The names are tried first, and a kind without a name, such as 7, can be given by
// number alone.
bool ParseRatingKind(const std::string& text, int32_t& kind)
{
    for (const SRatingName& rating : RATING_NAMES) {
        if (strcasecmp(text.c_str(), rating.name) == 0) {
            kind = rating.kind;
            return true;
        }
    }
    int64_t number = 0;
    if (!ParseToolNumber(text.c_str(), 0, 1000, number)) {
        return false;
    }
    kind = int32_t(number);
    return true;
}

// A bound on one turn's walk: a unit spends its moves in a few updates.
constexpr int32_t MAX_UPDATES_PER_TURN = 64;
// The widest roam square is 2 * 64 + 1 = 129 tiles on a side.
constexpr int64_t MAX_ROAM_RADIUS = 64;
// The square around a capital in which a rising hut rating places huts.
constexpr int32_t REPORT_HUT_RADIUS = 20;

// Serves city ids as well as unit ids. It checks the form and range alone; whether such an object
// exists is found out when the action runs, because it may appear or vanish after the script is
// loaded.
bool ParseUnitID(const std::string& text, int32_t& id)
{
    int64_t number = 0;
    if (!ParseToolNumber(text.c_str(), 0, INT32_MAX, number)) {
        return false;
    }
    id = int32_t(number);
    return true;
}

const char* OrderName(int32_t moveMode)
{
    switch (moveMode) {
    case CMobileGameObject::MOVE_MODE_EXPLORE:
        return "explore";
    case CMobileGameObject::MOVE_MODE_ROAM:
        return "roam";
    case CMobileGameObject::MOVE_MODE_FOLLOW_ROUTE:
        return "route";
    default:
        return "order";
    }
}

// The edge counts as inside, and each axis is measured by itself, so corners belong to the square.
// With centre (10, 10) and radius 3 it spans 7 to 13 on both axes: (13, 7) is inside, (14, 10) is
// not. Radius 0 leaves the centre tile alone.
bool IsInsideRoamSquare(const CMobileGameObject& unit)
{
    const CGridPoint centre = unit.GetRoamCentre();
    return std::abs(unit.GetTileX() - centre.m_X) <= unit.GetRoamRadius() &&
           std::abs(unit.GetTileY() - centre.m_Y) <= unit.GetRoamRadius();
}

// The player the action names, or the local player without one.
int32_t ActionPlayer(const CWorld& world, const std::vector<std::string>& words, size_t at)
{
    int32_t player = world.LocalPlayerIndex;
    if (words.size() > at) {
        ParsePlayer(words[at], player);
    }
    return player;
}

// As the cheat keys and map views post: to the cheat listener, which the
// centre reaches only while a game is running. The record is the centre's.
int PostCheat(const char* eventName, CEventData* record)
{
    CGameEventCenter* center = GetGameEventCenter();
    const uint32_t listener = GetCheatListenerID();
    if (center == nullptr || listener == INVALID_LISTENER_ID || record == nullptr) {
        // Ownership passes to the centre only with a successful post. On this path the record is
        // still ours and has to be freed here, so callers can pass a fresh record and forget it
        // either way.
        delete record;
        return 0;
    }
    center->PostTo(listener, CEvent(eventName, record));
    return 1;
}

std::string JoinWords(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}
} // namespace

// Returns 1 when the whole script is accepted and 0 at the first bad line or an unreadable file.
// Actions gather in a local list, so a failed load leaves the script loaded before it, and its
// position, untouched.
int CScriptRunner::Load(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        EchoDebugMessage("ERROR: autoplay script %s cannot be read", path.c_str());
        return 0;
    }
    std::vector<SAction> actions;
    std::string text;
    int32_t line = 0;
    while (std::getline(file, text)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++line;
        std::istringstream split(text);
        std::vector<std::string> words;
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        // A # marks a comment only at the start of the line's first word. In "5 kill 1 # later"
        // the extra words count as arguments and the line is refused.
        if (words.empty() || words.front()[0] == '#') {
            continue;
        }
        int64_t turn = 0;
        if (words.size() < 2 || !ParseToolNumber(words.front().c_str(), 1, MAX_SCRIPT_TURN, turn)) {
            EchoDebugMessage("ERROR: autoplay script %s line %d: \"<turn> <command> <args>\" expected, the turn "
                             "from 1 to %lld",
                             path.c_str(), line, static_cast<long long>(MAX_SCRIPT_TURN));
            return 0;
        }
        // With the turn gone, words[0] is the command and words[1] its first argument, the layout
        // that the validators, Post and PostScriptOrder index into.
        words.erase(words.begin());
        std::string form;
        if (IsScriptOrder(words.front()) && IsScriptOrderValid(words, form) == 0) {
            EchoDebugMessage("ERROR: autoplay script %s line %d: \"%s\" is not an order: \"<turn> %s\" expected",
                             path.c_str(), line, JoinWords(words).c_str(), form.c_str());
            return 0;
        }
        if (!IsScriptOrder(words.front()) && !IsActionValid(words)) {
            EchoDebugMessage("ERROR: autoplay script %s line %d: \"%s\" is not an action", path.c_str(), line,
                             JoinWords(words).c_str());
            return 0;
        }
        actions.push_back(SAction{int32_t(turn), line, std::move(words)});
    }
    // Reached only after all lines passed. The new script starts from its first line, whatever
    // restart the former one had reached.
    m_Actions.swap(actions);
    m_FirstActive = 0;
    return 1;
}

// Checks the number and form of the arguments for the actions that are not script orders. Post and
// its helpers call std::stoi on these words with no handling of bad text, so a new command needs
// its check here as well as its branch there. The values parsed here are thrown away.
bool CScriptRunner::IsActionValid(const std::vector<std::string>& words)
{
    const std::string& command = words.front();
    const size_t args = words.size() - 1;
    int32_t number = 0;
    if (command == "kill") {
        return args == 1 && ParsePlayer(words[1], number);
    }
    if (command == "spawnrating") {
        return (args == 1 || args == 2) && ParseRatingKind(words[1], number) &&
               (args == 1 || ParsePlayer(words[2], number));
    }
    if (command == "restart") {
        return args == 0;
    }
    if (command == "setting") {
        int64_t value = 0;
        return args == 2 && words[1] == "surrender" &&
               ParseToolNumber(words[2].c_str(), 0, MAX_SURRENDER_SETTING, value);
    }
    if (command == "defeat") {
        return (args == 1 || args == 2) && ParseUnitID(words[1], number) &&
               (args == 1 || ParsePlayer(words[2], number));
    }
    if (command == "population") {
        int64_t people = 0;
        return args == 2 && ParseUnitID(words[1], number) &&
               ParseToolNumber(words[2].c_str(), 0, MAX_CITY_POPULATION, people);
    }
    if (command == "meet" || command == "war" || command == "offer") {
        return IsDiplomacyActionValid(words);
    }
    if (command == "modifier") {
        return IsModifierActionValid(words);
    }
    if (command == "report") {
        return args == 1 && ParsePlayer(words[1], number);
    }
    if (command == "explore") {
        return args == 1 && ParseUnitID(words[1], number);
    }
    if (command == "roam") {
        int64_t radius = 0;
        return args == 2 && ParseUnitID(words[1], number) &&
               ParseToolNumber(words[2].c_str(), 0, MAX_ROAM_RADIUS, radius);
    }
    if (command == "route") {
        int64_t value = 0;
        // args counts the unit id plus pairs of coordinates, so it must be odd and at least 3.
        // "route 7 10 12 11 12" has 5 arguments: unit 7 and the tiles (10, 12) and (11, 12).
        if (args < 3 || args % 2 == 0 || !ParseUnitID(words[1], number)) {
            return false;
        }
        for (size_t i = 2; i < words.size(); ++i) {
            if (!ParseToolNumber(words[i].c_str(), 0, MAX_TILE, value)) {
                return false;
            }
        }
        return true;
    }
    if (command != "cheat" || args == 0) {
        return false;
    }
    const std::string& cheat = words[1];
    if (cheat == "reveal") {
        return args == 1;
    }
    if (cheat == "waive" || cheat == "win" || cheat == "lose") {
        return args == 1 || (args == 2 && ParsePlayer(words[2], number));
    }
    if (cheat == "teleport") {
        int64_t value = 0;
        // The word teleport is itself one of the arguments, so the least is teleport, X, Y and one
        // unit id. Below, indices 2 and 3 are the tile, which may be negative, and everything from
        // index 4 on is an id.
        if (args < 4) {
            return false;
        }
        for (size_t i = 2; i < words.size(); ++i) {
            const bool tile = i < 4;
            if (!ParseToolNumber(words[i].c_str(), tile ? -MAX_TILE : -1, tile ? MAX_TILE : INT32_MAX, value)) {
                return false;
            }
        }
        return true;
    }
    return false;
}

// Looks at the whole script, whatever the turn of a line and on either side of a restart, so the
// answer stays the same from one Load to the next. An order for player 2 on turn 50 makes this
// true for player 2 from the start.
bool CScriptRunner::OrdersPlayer(int32_t player) const
{
    for (const SAction& action : m_Actions) {
        int32_t giver = -1;
        if (IsScriptOrder(action.words.front()) && ParsePlayer(action.words[1], giver) && giver == player) {
            return true;
        }
    }
    return false;
}

// Returns 0 when an action of this turn could not be posted, RESTART_REQUESTED when a restart was
// reached without such a failure, and otherwise 1. A failed action does not stop the ones after
// it.
int CScriptRunner::RunTurn(CWorld& world, int32_t turn)
{
    // Walking comes before the turn's actions, so a unit told to explore on turn 3 is first driven
    // here by the next call.
    DriveAutomatedUnits(world, turn);
    int result = 1;
    for (size_t index = m_FirstActive; index < m_Actions.size(); ++index) {
        const SAction& action = m_Actions[index];
        if (action.words.front() == "restart") {
            // The lines below a restart belong to the restarted game.
            if (action.turn != turn) {
                // Stops the scan instead of skipping the line. With "5 restart" followed by "2
                // kill 1", turn 2 of the first game ends here; after the restart on turn 5, turn 2
                // of the next game runs the kill.
                break;
            }
            std::printf("script: turn %d: restart\n", turn);
            // Set before returning, so that the next call begins below this restart and does not
            // meet it again.
            m_FirstActive = index + 1;
            return result != 0 ? RESTART_REQUESTED : 0;
        }
        if (action.turn != turn) {
            continue;
        }
        if (action.words.front() == "report") {
            int32_t player = 0;
            ParsePlayer(action.words[1], player);
            PrintPlayerReport(world, turn, player);
            continue;
        }
        if (IsScriptOrder(action.words.front())) {
            std::string reason;
            const EScriptOrderResult ordered = PostScriptOrder(world, action.words, reason);
            if (ordered == SCRIPT_ORDER_REFUSED) {
                std::printf("script: turn %d: %s refused: %s\n", turn, JoinWords(action.words).c_str(),
                            reason.c_str());
                // A refusal is the game's answer to a well-formed order, so it is printed but
                // leaves the result at 1. An order that could not be posted at all sets it to 0
                // below.
                continue;
            }
            std::printf("script: turn %d: %s %s\n", turn, JoinWords(action.words).c_str(),
                        ordered == SCRIPT_ORDER_POSTED ? "posted" : "could not be posted");
            if (ordered != SCRIPT_ORDER_POSTED) {
                EchoDebugMessage("ERROR: autoplay script line %d: \"%s\" could not be posted", action.line,
                                 JoinWords(action.words).c_str());
                result = 0;
            }
            continue;
        }
        std::vector<std::string> changes;
        const int posted = Post(world, action, changes);
        std::printf("script: turn %d: %s %s\n", turn, JoinWords(action.words).c_str(),
                    posted != 0 ? "posted" : "could not be posted");
        for (const std::string& change : changes) {
            std::printf("%s\n", change.c_str());
        }
        if (posted == 0) {
            EchoDebugMessage("ERROR: autoplay script line %d: \"%s\" could not be posted", action.line,
                             JoinWords(action.words).c_str());
            result = 0;
        }
    }
    return result;
}

// Returns 1 when the action was handed on or applied and 0 when it could not be. For the actions
// that go out as events, 1 says that the event was posted, not what came of it. Only the modifier
// action receives changes, the lines RunTurn prints under the action.
int CScriptRunner::Post(CWorld& world, const SAction& action, std::vector<std::string>& changes)
{
    const std::vector<std::string>& words = action.words;
    const std::string& command = words.front();
    if (command == "meet" || command == "war" || command == "offer") {
        return PostDiplomacyAction(world, words);
    }
    if (command == "modifier") {
        return ApplyModifierAction(world, action.turn, words, changes);
    }
    if (command == "explore" || command == "roam" || command == "route") {
        return GiveOrder(world, words);
    }
    if (command == "setting") {
        return ApplySetting(world, words);
    }
    if (command == "defeat") {
        return DefeatChampion(world, words);
    }
    if (command == "population") {
        return SetCityPopulation(world, words);
    }
    if (command == "kill") {
        // Killing a player on request travels as the cheat that makes a
        // player lose: the cheat listener hands it to the world's kill.
        return PostCheat(CEventData_CheatPlayerGeneric::EVENT_NAME,
                         new CEventData_CheatPlayerGeneric(ActionPlayer(world, words, 1),
                                                           CEventData_CheatPlayerGeneric::COMMAND_LOSE));
    }
    if (command == "spawnrating") {
        int32_t kind = 0;
        ParseRatingKind(words[1], kind);
        return world.PostUpdateSpawnRating(kind, ActionPlayer(world, words, 2));
    }
    // Whatever command was not handled above is taken to be a cheat, which holds because
    // IsActionValid lets no other command through.
    const std::string& cheat = words[1];
    if (cheat == "reveal") {
        return PostCheat(CEventData_CheatGeneric::EVENT_NAME,
                         new CEventData_CheatGeneric(CEventData_CheatGeneric::COMMAND_TOGGLE_REVEAL_MAP));
    }
    if (cheat == "teleport") {
        const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        // Tested before the record is allocated, so this return has nothing to free.
        if (mapper == nullptr) {
            return 0;
        }
        const int32_t x = std::stoi(words[2]);
        const int32_t y = std::stoi(words[3]);
        auto* record = new CEventData_CheatTeleport(float(mapper->TileXToWorld(x, true)),
                                                    float(mapper->TileYToWorld(y, true)), 0.0f);
        for (size_t i = 4; i < words.size(); ++i) {
            record->AddUnitID(std::stoi(words[i]));
        }
        return PostCheat(CEventData_CheatTeleport::EVENT_NAME, record);
    }
    // Anything that is neither waive nor win becomes lose. A cheat newly accepted by IsActionValid
    // therefore needs its own branch before this point, or it would make a player lose.
    const int32_t cheatCommand = cheat == "waive" ? CEventData_CheatPlayerGeneric::COMMAND_WAIVE_SHARD_COSTS
                             : cheat == "win" ? CEventData_CheatPlayerGeneric::COMMAND_WIN
                                              : CEventData_CheatPlayerGeneric::COMMAND_LOSE;
    return PostCheat(CEventData_CheatPlayerGeneric::EVENT_NAME,
                     new CEventData_CheatPlayerGeneric(ActionPlayer(world, words, 2), cheatCommand));
}

int CScriptRunner::ApplySetting(CWorld& world, const std::vector<std::string>& words)
{
    if (world.MapSettings == nullptr) {
        EchoDebugMessage("ERROR: autoplay script: the game has no settings for \"setting %s\"", words[1].c_str());
        return 0;
    }
    world.MapSettings->SetOpponentSurrenderThreshold(std::stoi(words[2]));
    return 1;
}

int CScriptRunner::DefeatChampion(CWorld& world, const std::vector<std::string>& words)
{
    int32_t id = 0;
    ParseUnitID(words[1], id);
    // Without a second argument the victor is -1, not the local player that ActionPlayer would
    // supply.
    const int32_t victor = words.size() > 2 ? std::stoi(words[2]) : -1;
    SmartPtr<CUnit> unit;
    // Attach takes over the reference that GetUnitByID hands out, so each return below gives it
    // back without an explicit Release; GiveOrder holds a plain pointer and must release it
    // itself.
    unit.Attach(world.GetUnitByID(id));
    auto* champion = dynamic_cast<CChampion*>(unit.Get());
    if (champion == nullptr || champion->IsDestroyed()) {
        EchoDebugMessage("ERROR: autoplay script: no champion %d for \"defeat\"", int(id));
        return 0;
    }
    if (champion->Retreat(0, victor) == 0) {
        EchoDebugMessage("ERROR: autoplay script: the champion %d has no city to retreat to", int(id));
        return 0;
    }
    return 1;
}

int CScriptRunner::SetCityPopulation(CWorld& world, const std::vector<std::string>& words)
{
    int32_t id = 0;
    ParseUnitID(words[1], id);
    SmartPtr<CCity> city;
    city.Attach(world.GetCityByID(id));
    if (!city) {
        EchoDebugMessage("ERROR: autoplay script: no city %d for \"population\"", int(id));
        return 0;
    }
    // The city's own change of size, so that its level and starving follow
    // as they would after growth or a loss.
    city->AdjustPopulation(std::stoi(words[2]) - int32_t(city->GetPopulation()), 0);
    return 1;
}

// Puts a unit under a standing order, whoever owns it. DriveAutomatedUnits picks up the local
// player's units alone, so another player's unit gets the order but is not walked by this class.
int CScriptRunner::GiveOrder(CWorld& world, const std::vector<std::string>& words)
{
    const std::string& command = words.front();
    int32_t id = 0;
    ParseUnitID(words[1], id);
    CUnit* unit = world.GetUnitByID(id);
    if (unit == nullptr) {
        EchoDebugMessage("ERROR: autoplay script: no unit %d for \"%s\"", int(id), command.c_str());
        return 0;
    }
    int given = 1;
    if (command == "explore") {
        // As the explore button: the order alone; the unit chooses when it
        // next moves.
        unit->ClearOrder();
        unit->SetMoveModeCode(CMobileGameObject::MOVE_MODE_EXPLORE);
    } else if (command == "roam") {
        // The square is centred on the tile where the unit stands now, so the same line run later
        // can cover a different area.
        unit->SetRoamArea(unit->GetTileX(), unit->GetTileY(), std::stoi(words[2]));
    } else {
        // The route starts with the unit's own tile, followed by the script's pairs. For a unit on
        // (9, 12), "route 7 10 12 11 12" gives (9, 12), (10, 12), (11, 12).
        std::deque<CGridPoint> route{CGridPoint(unit->GetTileX(), unit->GetTileY())};
        for (size_t i = 2; i + 1 < words.size(); i += 2) {
            route.emplace_back(std::stoi(words[i]), std::stoi(words[i + 1]));
        }
        unit->SetRoute(route);
        // Success is read back from the unit: if it is not in route mode after SetRoute, the route
        // was not taken up and the action counts as failed.
        given = unit->GetMoveModeCode() == CMobileGameObject::MOVE_MODE_FOLLOW_ROUTE ? 1 : 0;
    }
    // Gives back the reference from GetUnitByID. Every branch above runs through to here; a return
    // added between them would have to release the unit first.
    unit->Release();
    return given;
}

// Prints one line of counts for a player and changes nothing in the world. Each list is counted
// under its own lock, released before the next is taken. An index beyond the player list is
// reported as state "none" instead of failing.
void CScriptRunner::PrintPlayerReport(const CWorld& world, int32_t turn, int32_t player)
{
    const CPlayer* owner = player < int32_t(world.Players.size()) ? world.Players[size_t(player)] : nullptr;
    int32_t cities = 0;
    // -1 stands for no capital found. The cities have to be counted before the huts, because the
    // hut count below measures from this tile.
    int32_t capitalX = -1;
    int32_t capitalY = -1;
    {
        CRecursiveLockGuard hold(world.CityLock);
        for (const CCity* city : world.Cities) {
            if (city == nullptr || city->GetOwnerPlayerId() != player) {
                continue;
            }
            ++cities;
            if (city->IsCapital()) {
                capitalX = city->GetHubTileX();
                capitalY = city->GetHubTileY();
            }
        }
    }
    // Champions (the sovereign among them) apart from the other units.
    int32_t units = 0;
    int32_t champions = 0;
    {
        CRecursiveLockGuard hold(world.UnitLock);
        for (const CWorldUnit* unit : world.Units) {
            if (unit == nullptr || unit->IsDestroyed() || unit->GetOwner() != player) {
                continue;
            }
            const auto* asUnit = dynamic_cast<const CUnit*>(unit);
            // The conditional yields one of the two counters itself, not a copy, so the increment
            // lands in champions or in units and a unit is never counted in both.
            ++(asUnit != nullptr && asUnit->IsChampion() ? champions : units);
        }
    }
    int32_t allHuts = 0;
    int32_t huts = 0;
    int32_t lairs = 0;
    {
        CRecursiveLockGuard hold(world.GoodieHutLock);
        for (const CGoodieHut* hut : world.GoodieHuts) {
            if (hut == nullptr || hut->IsDestroyed()) {
                continue;
            }
            ++allHuts;
            // A square around the capital, edge included: from (50, 50) a hut on (70, 30) counts
            // and one on (71, 50) does not. Without a capital huts and lairs stay 0, while allHuts
            // still covers the whole world.
            if (capitalX >= 0 && std::abs(hut->GetTileX() - capitalX) <= REPORT_HUT_RADIUS &&
                std::abs(hut->GetTileY() - capitalY) <= REPORT_HUT_RADIUS) {
                ++huts;
                lairs += hut->GetGuardianKind() == CGoodieHutType::GUARD_GUARDED ? 1 : 0;
            }
        }
    }
    // The player's own improvements, its city hubs among them: another
    // player's building does not hide what this one raised.
    int32_t improvements = 0;
    {
        CRecursiveLockGuard hold(world.ImprovementLock);
        for (const CImprovement* improvement : world.Improvements) {
            if (improvement != nullptr && !improvement->IsDestroyed() && improvement->GetOwner() == player) {
                ++improvements;
            }
        }
    }
    int32_t explored = 0;
    if (const COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        for (int32_t y = 0; y < mapper->GetMapHeight(); ++y) {
            for (int32_t x = 0; x < mapper->GetMapWidth(); ++x) {
                explored += mapper->IsTileExploredByPlayer(x, y, player) ? 1 : 0;
            }
        }
    }
    const char* state = owner == nullptr ? "none" : owner->IsDead() != 0 ? "dead" : "alive";
    const bool minor = owner != nullptr && owner->GetControllerKind() == CPlayer::CONTROLLER_MINOR_FACTION;
    std::printf("script: turn %d: player %d%s: %s, cities %d, units %d, champions %d, improvements %d, "
                "tiles explored %d",
                turn, int(player), minor ? ", minor faction" : "", state, int(cities), int(units), int(champions),
                int(improvements), int(explored));
    if (capitalX < 0) {
        std::printf(", no capital\n");
        return;
    }
    std::printf(", capital (%d, %d), huts %d of %d within %d tiles, lairs %d among them\n", int(capitalX),
                int(capitalY), int(huts), int(allHuts), int(REPORT_HUT_RADIUS), int(lairs));
}

// Plays out one turn of walking for the local player's units that have a move mode set, then
// prints where each one stands.
void CScriptRunner::DriveAutomatedUnits(CWorld& world, int32_t turn)
{
    std::vector<CWorldUnit*> units;
    {
        CRecursiveLockGuard hold(world.UnitLock);
        for (CWorldUnit* unit : world.Units) {
            if (unit != nullptr && !unit->IsDestroyed() && unit->GetOwner() == world.LocalPlayerIndex &&
                unit->GetMoveModeCode() != CMobileGameObject::MOVE_MODE_NONE) {
                // The unit lock is held only while collecting; the walking happens after it is
                // released. This reference keeps each unit's object valid until the Release at the
                // end of its turn in the loop below.
                unit->AddRef();
                units.push_back(unit);
            }
        }
    }
    // Nobody watches a headless game: every step is made at once, as with
    // the quick-move preference.
    const bool quickMove = IsQuickMove();
    SetQuickMove(true);
    for (CWorldUnit* unit : units) {
        // Read before walking, since a finished order leaves the mode at none and the message
        // still has to name what ended.
        const int32_t mode = unit->GetMoveModeCode();
        // The turn gave the unit its moves (its owner's turn steps); it
        // walks them off as the frames of a turn would.
        for (int32_t update = 0; update < MAX_UPDATES_PER_TURN; ++update) {
            const int32_t x = unit->GetTileX();
            const int32_t y = unit->GetTileY();
            const int32_t moves = unit->GetMovesLeft();
            unit->UpdateMotion(1.0f);
            // The walk is over when an update changed neither tile nor moves and the unit is not
            // on a path. The last test matters for a unit partway between two tiles: its tile and
            // moves stand still although it is under way. A unit that keeps changing is cut off
            // after 64 updates.
            if (unit->GetTileX() == x && unit->GetTileY() == y && unit->GetMovesLeft() == moves &&
                !unit->IsMovingAlongPath()) {
                break;
            }
        }
        if (unit->GetMoveModeCode() == CMobileGameObject::MOVE_MODE_NONE) {
            std::printf("script: turn %d: unit %d: %s ended on (%d, %d)\n", turn, int(unit->GetObjectID()),
                        OrderName(mode), int(unit->GetTileX()), int(unit->GetTileY()));
        } else if (mode == CMobileGameObject::MOVE_MODE_ROAM) {
            std::printf("script: turn %d: unit %d: roams on (%d, %d), %s its square\n", turn,
                        int(unit->GetObjectID()), int(unit->GetTileX()), int(unit->GetTileY()),
                        IsInsideRoamSquare(*unit) ? "inside" : "outside");
        } else {
            std::printf("script: turn %d: unit %d: %s on (%d, %d)\n", turn, int(unit->GetObjectID()),
                        OrderName(mode), int(unit->GetTileX()), int(unit->GetTileY()));
        }
        unit->Release();
    }
    // Puts back the value found on entry, so the setting lasts no longer than this walk.
    SetQuickMove(quickMove);
}
