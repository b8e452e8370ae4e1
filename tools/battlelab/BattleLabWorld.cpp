// battlelab world: a battle over a city fought the way a game fights it. The
// game starts as autoplay starts one; the defending army file's owner founds
// its kingdom where its sovereign stands and garrisons the capital with the
// army file's units; the attacking army stands next to the city, its owner
// declares war and its leader is ordered into the city. The attack waits in
// the pending queue, is fought there and its results are applied; the tool
// prints what changed (city owner, survivors with their experience, the
// attacker's gold), then saves the game, plays the next turn, loads the save
// and plays that turn again: the two must leave the same world.

#include "ArmyFile.h"
#include "BattleLab.h"

#include "tools/autoplay/TurnReport.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/CheatEventRecords.h"
#include "game/Events/CheatListener.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Battle/PendingBattles.h"
#include "game/City/City.h"
#include "game/Objects/QuickMove.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/KnownFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
// Frames that deliver the events one request posts, and the bound on the
// frames the attack may take from the order to the applied results.
constexpr uint32_t REQUEST_FRAMES = 4;
constexpr int32_t MAX_ATTACK_FRAMES = 400;
// A turn's frames, as autoplay bounds them.
constexpr uint32_t MAX_TURN_FRAMES = 20000;

// Releases what it holds when the run ends, whichever way.
struct SHeldUnits
{
    std::vector<CUnit*> units;
    SHeldUnits() = default;
    SHeldUnits(const SHeldUnits&) = delete;
    SHeldUnits& operator=(const SHeldUnits&) = delete;
    ~SHeldUnits()
    {
        for (CUnit* unit : units) {
            unit->Release();
        }
    }
};

// The first living unit of the player that may found its kingdom; held.
SmartPtr<CUnit> FindFounder(CWorld& world, int32_t player)
{
    SmartPtr<CUnit> founder;
    for (CWorldUnit* held : world.HoldUnits()) {
        auto* unit = dynamic_cast<CUnit*>(held);
        if (!founder && unit != nullptr && !unit->IsDestroyed() && unit->GetOwner() == player &&
            unit->MayFoundKingdom()) {
            founder = unit;
        }
        held->Release();
    }
    return founder;
}

// The tile nearest the unit (rows first, then columns, on a tie) where its
// owner may found a city; false when the map has none.
bool FindFoundingSite(const CWorld& world, const CUnit& founder, int32_t& outX, int32_t& outY)
{
    const CPlayer* owner = world.GetPlayer(founder.GetOwner());
    if (owner == nullptr) {
        return false;
    }
    int32_t best = -1;
    for (int32_t y = 0; y < world.GetMapHeight(); ++y) {
        for (int32_t x = 0; x < world.GetMapWidth(); ++x) {
            std::string message;
            std::map<std::string, float> yields;
            const int32_t distance = std::max(std::abs(x - founder.GetTileX()), std::abs(y - founder.GetTileY()));
            if ((best == -1 || distance < best) && owner->CheckCityFoundingSite(x, y, message, yields) != 0) {
                best = distance;
                outX = x;
                outY = y;
            }
        }
    }
    return best != -1;
}

// The unit is put on the tile as the teleport cheat puts units.
void TeleportUnit(const CUnit& unit, int32_t x, int32_t y)
{
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    CGameEventCenter* center = GetGameEventCenter();
    if (mapper == nullptr || center == nullptr || GetCheatListenerID() == INVALID_LISTENER_ID) {
        return;
    }
    auto* record = new CEventData_CheatTeleport(float(mapper->TileXToWorld(x, true)),
                                                float(mapper->TileYToWorld(y, true)), 0.0f);
    record->AddUnitID(unit.GetObjectID());
    center->PostTo(GetCheatListenerID(), CEvent(CEventData_CheatTeleport::EVENT_NAME, record));
    RunHeadlessFrames(REQUEST_FRAMES);
}

// The player's first city; held, null when it has none.
SmartPtr<CCity> FirstCity(const CWorld& world, int32_t player)
{
    SmartPtr<CCity> city;
    const CPlayer* owner = world.GetPlayer(player);
    if (owner != nullptr && owner->GetNumCities() > 0) {
        city.Attach(owner->GetCityByIndex(0));
    }
    return city;
}

// A neighbour of the tile the unit may stand on; false when none.
bool FindStagingTile(CUnit& probe, int32_t x, int32_t y, int32_t& outX, int32_t& outY)
{
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && probe.CanEnterTile(x + dx, y + dy, 0)) {
                outX = x + dx;
                outY = y + dy;
                return true;
            }
        }
    }
    return false;
}

void PrintUnits(const char* side, const std::vector<CUnit*>& units)
{
    for (CUnit* unit : units) {
        if (unit->IsDestroyed()) {
            std::printf("%s %s: fallen\n", side, unit->GetName().c_str());
        } else {
            std::printf("%s %s: %d hit points, level %d, experience %d, tile %d, %d\n", side,
                        unit->GetName().c_str(), int(unit->GetHitPoints()), int(unit->GetLevel()),
                        int(unit->GetExperience()), int(unit->GetTileX()), int(unit->GetTileY()));
        }
    }
}

// Founds the defender's capital and stations its army there; the city, held.
SmartPtr<CCity> RaiseDefendedCity(CWorld& world, const SArmyFile& army, SHeldUnits& defenders)
{
    const SmartPtr<CUnit> founder = FindFounder(world, army.owner);
    int32_t siteX = -1;
    int32_t siteY = -1;
    if (!founder || !FindFoundingSite(world, *founder, siteX, siteY)) {
        ReportBattleLabError("player " + std::to_string(army.owner) + " has no unit that may found its kingdom");
        return SmartPtr<CCity>();
    }
    if (founder->GetTileX() != siteX || founder->GetTileY() != siteY) {
        TeleportUnit(*founder, siteX, siteY);
    }
    if (founder->RequestFoundKingdom() == 0) {
        ReportBattleLabError("the kingdom could not be founded");
        return SmartPtr<CCity>();
    }
    RunHeadlessFrames(REQUEST_FRAMES);
    SmartPtr<CCity> city = FirstCity(world, army.owner);
    if (!city) {
        ReportBattleLabError("player " + std::to_string(army.owner) + " founded no city");
        return city;
    }
    SArmyFile garrison = army;
    garrison.x = city->GetHubTileX();
    garrison.y = city->GetHubTileY();
    if (!PlaceArmy(world, garrison, defenders.units)) {
        return SmartPtr<CCity>();
    }
    // The founder stepped off the city's tile; it comes back to defend it.
    founder->AddRef();
    defenders.units.push_back(founder.Get());
    for (CUnit* unit : defenders.units) {
        city->StationUnit(unit);
    }
    std::printf("city %s of player %d at %d, %d, garrisoned by %s and its founder (%d units)\n", city->GetName(),
                int(army.owner), int(garrison.x), int(garrison.y), army.name.c_str(), int(defenders.units.size()));
    return city;
}

// Walks the leader's order off frame by frame, as a turn's frames would,
// until the pending queue has taken the attack and emptied again.
bool FightForCity(CUnit& leader, const CCity& city)
{
    const bool quickMove = IsQuickMove();
    SetQuickMove(true);
    bool queued = false;
    int32_t frame = 0;
    for (; frame < MAX_ATTACK_FRAMES; ++frame) {
        if (!leader.IsDestroyed()) {
            leader.UpdateMotion(1.0f);
        }
        RunHeadlessFrames(1);
        if (GetPendingBattleCount() > 0 && !queued) {
            queued = true;
            std::printf("pending battle queued at frame %d\n", int(frame));
        }
        if (queued && GetPendingBattleCount() == 0) {
            break;
        }
    }
    SetQuickMove(quickMove);
    if (!queued || frame == MAX_ATTACK_FRAMES) {
        ReportBattleLabError(queued ? "the pending battle was never fought"
                                    : "the attack on " + std::string(city.GetName()) + " never reached the queue");
        return false;
    }
    std::printf("pending battle fought by frame %d\n", int(frame));
    return true;
}

// The next turn played from the seed, as autoplay plays one; its line.
bool PlayNextTurn(uint32_t seed, std::string& line)
{
    CWorld* world = GetWorld();
    platform::CrtSrand(seed * 2654435761u + uint32_t(world->TurnNumber));
    if (RunHeadlessTurn(MAX_TURN_FRAMES) == 0 && !IsHeadlessGameOver()) {
        ReportBattleLabError("turn " + std::to_string(world->TurnNumber) + " did not end");
        return false;
    }
    line = FormatTurnLine(MakeTurnReport(*GetWorld()), 0);
    return true;
}

// Saved, then the next turn played on; loaded, and the same turn played
// again: both must leave the same world. (Compared after a turn, as autoplay
// compares a continued game. The turn after the conquest may end the game
// before any player's turn step runs: the figures of the last turn, such as
// its research, must then come from the save.)
int SaveAndLoad(uint32_t seed)
{
    const std::string folder = platform::GetUserFolder() + "/Saves";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + "/BattleLab_World.sav";
    // The battle's results post their last orders (the victor stationed in
    // the captured city): delivered first, as the turn's frames would, so
    // that the saved game holds them.
    DeliverQueuedEvents();
    if (SaveGameFile(path.c_str()) == 0) {
        ReportBattleLabError("the game could not be saved into " + path);
        return 1;
    }
    std::printf("saved %s\n", path.c_str());
    std::string played;
    if (!PlayNextTurn(seed, played)) {
        return 1;
    }
    std::printf("played on: %s\n", played.c_str());
    if (LoadHeadlessGame(path.c_str(), false) == 0 || GetWorld() == nullptr) {
        ReportBattleLabError("the saved game " + path + " could not be loaded");
        return 1;
    }
    std::string loaded;
    if (!PlayNextTurn(seed, loaded)) {
        return 1;
    }
    std::printf("loaded:    %s\n", loaded.c_str());
    std::printf("the loaded game %s the game played on\n", loaded == played ? "matches" : "does NOT match");
    return loaded == played ? 0 : 1;
}

int FightWorldBattle(CWorld& world, const SArmyFile& attacker, const SArmyFile& defender)
{
    SHeldUnits defenders;
    const SmartPtr<CCity> city = RaiseDefendedCity(world, defender, defenders);
    if (!city) {
        return 1;
    }
    // War comes first: an army of a player at peace standing in the
    // defender's lands would be sent out of them.
    CPlayer* attackingPlayer = world.GetPlayer(attacker.owner);
    attackingPlayer->RequestDeclareWarOn(defender.owner, 1);
    RunHeadlessFrames(REQUEST_FRAMES);
    std::printf("war: player %d %s at war with player %d\n", int(attacker.owner),
                attackingPlayer->IsAtWarWith(defender.owner) ? "is" : "is not", int(defender.owner));
    SArmyFile staged = attacker;
    if (!FindStagingTile(*defenders.units.front(), city->GetHubTileX(), city->GetHubTileY(), staged.x, staged.y)) {
        ReportBattleLabError(std::string("no tile next to ") + city->GetName() + " for the attackers");
        return 1;
    }
    SHeldUnits attackers;
    if (!PlaceArmy(world, staged, attackers.units)) {
        return 1;
    }
    for (const CUnit* unit : attackers.units) {
        if (unit->IsSovereign()) {
            // A player has one sovereign; a second would replace the first.
            ReportBattleLabError("the attacking army holds a sovereign (" + unit->GetName() +
                                 "): its player already has one");
            return 1;
        }
    }
    std::printf("%s (%d units) of player %d stands at %d, %d\n", attacker.name.c_str(), int(attackers.units.size()),
                int(attacker.owner), int(staged.x), int(staged.y));
    const float goldBefore = attackingPlayer->GetResourceAmount("Gold");
    CUnit& leader = *attackers.units.front();
    if (leader.RequestSetDestinationToCity(city.Get()) == 0) {
        ReportBattleLabError("the attack order could not be given");
        return 1;
    }
    if (!FightForCity(leader, *city)) {
        return 1;
    }
    std::printf("city %s: owner %d%s\n", city->GetName(), int(city->GetOwnerPlayerId()),
                city->GetOwnerPlayerId() == attacker.owner ? " (captured)" : "");
    PrintUnits("attacker", attackers.units);
    PrintUnits("defender", defenders.units);
    std::printf("attacker gold: %.1f before, %.1f after\n", double(goldBefore),
                double(attackingPlayer->GetResourceAmount("Gold")));
    std::printf("%s\n", FormatTurnLine(MakeTurnReport(world), 0).c_str());
    return 0;
}
} // namespace

int RunBattleLabWorld(const SBattleLabWorldOptions& options)
{
    SArmyFile attacker;
    SArmyFile defender;
    if (!ReadOpposingArmies(options.attackerFile, options.defenderFile, attacker, defender)) {
        return 1;
    }
    if (!StartBattleLabGame(options.mapName, options.seed)) {
        return 1;
    }
    std::printf("world battle, seed %u, map %s\n", unsigned(options.seed), options.mapName.c_str());
    // The battle's units and city are let go before the load replaces the
    // world they belong to.
    int result = FightWorldBattle(*GetWorld(), attacker, defender);
    if (result == 0) {
        result = SaveAndLoad(options.seed);
    }
    EndHeadlessGame();
    return result;
}
