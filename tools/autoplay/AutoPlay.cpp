// autoplay: plays a game of computer players without a window, through the
// game's own start (a new game on a map, then the world's initialisation)
// and its frames (the game update and the delivery of game events), until
// the turn limit or the end of the game.
//
//   autoplay [--map NAME | --generate TYPE --style STYLE] [--players N]
//            [--turns N] [--seed N] [--user DIR] [--install DIR] [--threads]
//            [--save-turn N] [--save FILE] [--script FILE] [--report cities]
//            [--report units] [--report ai] [--difficulty NAME] [--profile]
//            [--tactical K] [--human] [--check-territory] [--save-version V]
//            [--faction NAME]
//   autoplay --load FILE [--turns N] [--user DIR] [--install DIR] [--threads]
//            [--save FILE] [--script FILE] [--report cities]
//            [--report units]
//   autoplay --road X0,Y0,X1,Y1 [--map NAME] [--players N] [--seed N]
//            [--user DIR] [--install DIR]
//   autoplay --campaign NAME [--turns N] [--seed N] [--user DIR]
//            [--install DIR] [--threads] [--save FILE] [--script FILE]
//            [--report cities] [--report units]
//   autoplay --replay FILE [--turns N] [--user DIR] [--install DIR]
//            [--threads] [--save FILE] [--script FILE] [--report cities]
//            [--report units] [--report ai]
//
// --map names the map as the game finds it (default "Tiny_Test");
// --generate and --style play on a map generated from that map type and
// style (internal or display names) and the seed instead; --players
// the number of computer players (default 2); --turns the last turn to play
// (default 10); --seed the random seed (default 1); --user the user folder
// (default the player's), which gets "debug.err" and "Saves"; --install the
// install folder holding "Data" (default the one the program was built
// with); --threads runs the computer players on their threads (by default
// they run on the game thread in player order, so the same seed gives the
// same game); --save-turn N also saves the game when turn N has started, as
// "Saves/AutoPlay_Turn<N>.sav", and prints its map objects; --save names
// the file the game is saved to at the end (default "Saves/AutoPlay.sav");
// --load continues a saved game; --script posts the file's timed actions
// as the game would, each when its turn starts (ScriptRunner.h gives the
// commands); --report cities prints after each turn's lines one line per
// city (CityReport.h), --report units one line per unit (UnitReport.h),
// --report ai a line per computer player and then its decision notes
// (AIReport.h); --difficulty NAME gives every computer player that
// difficulty level (a name no level has: an "ERROR: " line, and the players
// keep theirs); --profile prints after each turn's lines the turn's
// milliseconds by phase ("profile: turn 4: total 12.0 ms, frames 3.0 ms,
// autosave 0.1 ms, computer players 5.0 ms, turn steps 3.0 ms, world steps
// 0.9 ms"), then the turn's computer-player phases ("profile: turn 4: ai
// phases: diplomacy 0.3 ms, economy 0.1 ms, ...", AITurnProfile.h) and its
// work counts ("profile: turn 4: work: path_searches 120, ...",
// WorkCounts.h); timings differ run to run; --tactical K fights every K-th
// battle of the game on a tactical map, both sides played by the tactical
// AI (in place of a player's choice in the battle initiation window), and
// --report ai then adds a line per battle ("battle: turn 7: tactical at
// 12,30, player 1 attacks player 3, attacker won"; "quick" for the others).
// --human makes the first player of a new game the local human player, as
// a game started from the set-up screens has it (the computer players
// follow it, and --players counts it): the script gives its orders, and
// its turn ends as its end-turn button ends it when each turn's frames
// start; what the game tells it goes to the headless presentation, and
// the computer players that talk to it and the monsters that taunt it say
// so in their notes.
// --faction NAME makes the first player of a new game lead that faction
// (internal name) in place of the first major faction, the other players
// taking the other major factions in order; the user folder's races and
// factions (the faction editor's "RaceTypes" and "Race" files) are read
// with the install's definitions, so that NAME may be one of them. A
// "start: player 0 faction ..." line names the faction, its race and its
// chosen options.
// --save-version V writes the saves of the run at the older stream version
// V (from the world's oldest, 230, to this program's) instead of this
// program's, as a saved game of an older release is laid out: the fixtures
// of the loader's version gates.
// --check-territory checks the territory after every turn against the
// cities, standalone outposts and wildlands that hold it (TerritoryCheck.h):
// a "territory: turn T: sources ..." line counts them, and a breach prints
// an "ERROR: " line per fault and ends the run with 1.
// --road plans a road between two tiles of the new game's map instead of
// playing: it prints the road's tiles, cost and search expansions, raises
// the road to level 1, saves the game as "Saves/AutoPlay_Road.sav", loads
// it again and prints the road level the loaded road and its tiles hold.
// A target the search cannot reach within its limits exits with 1.
// --campaign starts the campaign scenario of that internal name through the
// campaign start (its map among the campaign maps, its players, the human
// player played as the first computer player) and plays it; when a
// scenario is won and names the next one, what its player carries over is
// printed ("carried: resources: ...", "carried: sovereign: ...", "carried:
// champions: ...", "carried: research: ...") as it ended the scenario, the
// next scenario starts with it
// ("campaign: scenario NAME", then "start: ..." lines of the local player
// after the carry-over) and is played in turn; --turns is the last turn of
// each scenario and --script acts in the first scenario only. A loss, or a
// scenario without a next one, ends the run with its outcome.
// --replay plays again the game shellplay --orders FILE recorded
// (ReplayOrders.h): its start as the recording saved it (the set-up
// screens' map, players, difficulty, pacing and victories, the local human
// player among them), then the world's frames and deliveries in the
// recorded order, each of the human's orders posted at its moment (its end
// of turn included), and the game thread's random numbers put where the
// recorded game's stood as each turn ended, in place of the seed's; at
// each of the recording's digests the state's digest is printed
// ("turn 3: digest 1a2b3c4d", then its parts, as shellplay prints them)
// and compared: "replay: turn 3: digest 1a2b3c4d as recorded", or an
// "ERROR: " line with the players, units and map objects, and the run
// ends with 1. The game's own turn limit stands; --turns defaults to the
// last turn the file names, and the run ends once its last action was
// taken ("replay: the recording ends in turn 6").
//
// Prints one line per turn ("turn 4: 12 ms, players 3, cities 3, units 6,
// state 1a2b3c4d": the turn that started, the milliseconds it took, the
// living players, cities and units, and a digest of the state), each
// followed by a line per living player ("turn 4 player 0 Brightwater: gold
// 112.0, mana 20.0, research 7.9, researching Tech_Mining 35%, techs 3": its
// faction, stored Gold and Mana, the research points of the turn, the
// current research and how far it is, the technologies learned), then the
// diplomacy lines of the turn ("diplomacy: turn 4: ...": relation levels
// that changed, treaties in force and their figures; DiplomacyReport.h),
// then the outcome. A line of the map objects' counts per kind follows the world's
// initialisation (or the load) and the outcome; a new game also prints the
// counts per kind "after creation" (before the turn-zero placements) and
// "after turn zero". The random numbers are seeded from the game's seed and
// the turn at the start of every turn, so a game continued from a save made
// at turn N plays the turns after N as the uninterrupted game did: a loaded
// game's seed is the one it was started with, which the save keeps with its
// random state, and --seed does not change it (a differing one is warned
// about). Each scenario trigger of
// the map that fires prints "trigger: turn 4: Trigger fired: NAME" at once,
// and each entry the campaign log gains "campaign log: turn 4: TEXT". Exits
// with 1 when the game cannot be started, loaded, played or saved.

#include "tools/common/ToolArguments.h"
#include "AIReport.h"
#include "BattleReport.h"
#include "CityReport.h"
#include "DiplomacyReport.h"
#include "MapObjectCounts.h"
#include "PlayerLines.h"
#include "ReplayOrders.h"
#include "ScriptRunner.h"
#include "TerritoryCheck.h"
#include "TurnReport.h"
#include "UnitReport.h"

#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/KnownFolders.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/WorkCounts.h"
#include "game/AI/AITurnProfile.h"
#include "game/Defs/FactionConfig.h"
#include "game/Shell/CarriedPlayer.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Objects/Road.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/TriggerManager.h"
#include "game/AI/AIOpponent.h"
#include "game/Player/Player.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Battle/PendingBattles.h"
#include "game/World/World.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// Frames a turn may take before the run is declared stuck (about 17
// minutes of game time at 50 frames a second).
constexpr uint32_t MAX_FRAMES_PER_TURN = 50000;

struct SOptions
{
    std::string mapName = "Tiny_Test";
    std::string mapType;
    std::string mapStyle;
    int32_t players = 2;
    int32_t turns = 10;
    bool turnsGiven = false;
    uint32_t seed = 1;
    bool seedGiven = false;
    std::string userFolder;
    std::string installFolder;
    bool threads = false;
    int32_t saveTurn = 0;
    int32_t saveVersion = 0;   // 0: this program's
    std::string saveFile;
    std::string loadFile;
    std::string scriptFile;
    bool reportCities = false;
    bool reportUnits = false;
    bool reportAI = false;
    std::string difficulty;
    bool profile = false;
    int32_t tacticalEvery = 0;
    bool human = false;
    bool checkTerritory = false;
    bool road = false;
    int32_t roadTiles[4] = {};
    std::string campaign;
    std::string faction;
    std::string replayFile;
};

void ReportError(const std::string& message)
{
    std::fprintf(stderr, "ERROR: autoplay: %s\n", message.c_str());
    EchoDebugMessage("ERROR: autoplay: %s", message.c_str());
}

// "X0,Y0,X1,Y1": four tile numbers.
bool ParseRoadTiles(const char* text, int32_t tiles[4])
{
    std::string rest = text;
    for (int32_t i = 0; i < 4; ++i) {
        const size_t comma = rest.find(',');
        if ((comma == std::string::npos) != (i == 3)) {
            return false;
        }
        int64_t number = 0;
        if (!ParseToolNumber(rest.substr(0, comma).c_str(), -100000, 100000, number)) {
            return false;
        }
        tiles[i] = int32_t(number);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    return true;
}

bool ParseOptions(int argc, char** argv, SOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        int64_t number = 0;
        if (argument == "--threads") {
            options.threads = true;
        } else if (argument == "--profile") {
            options.profile = true;
        } else if (argument == "--human") {
            options.human = true;
        } else if (argument == "--check-territory") {
            options.checkTerritory = true;
        } else if (!hasValue) {
            return false;
        } else if (argument == "--map") {
            options.mapName = argv[++i];
        } else if (argument == "--generate") {
            options.mapType = argv[++i];
        } else if (argument == "--style") {
            options.mapStyle = argv[++i];
        } else if (argument == "--user") {
            options.userFolder = argv[++i];
        } else if (argument == "--install") {
            options.installFolder = argv[++i];
        } else if (argument == "--save") {
            options.saveFile = argv[++i];
        } else if (argument == "--load") {
            options.loadFile = argv[++i];
        } else if (argument == "--campaign") {
            options.campaign = argv[++i];
        } else if (argument == "--replay") {
            options.replayFile = argv[++i];
        } else if (argument == "--script") {
            options.scriptFile = argv[++i];
        } else if (argument == "--report" && std::string(argv[i + 1]) == "cities") {
            options.reportCities = true;
            ++i;
        } else if (argument == "--report" && std::string(argv[i + 1]) == "units") {
            options.reportUnits = true;
            ++i;
        } else if (argument == "--report" && std::string(argv[i + 1]) == "ai") {
            options.reportAI = true;
            ++i;
        } else if (argument == "--difficulty") {
            options.difficulty = argv[++i];
        } else if (argument == "--faction") {
            options.faction = argv[++i];
        } else if (argument == "--players" && ParseToolNumber(argv[++i], 1, CWorld::MAX_PLAYERS - 4, number)) {
            options.players = int32_t(number);
        } else if (argument == "--turns" && ParseToolNumber(argv[++i], 1, 100000, number)) {
            options.turns = int32_t(number);
            options.turnsGiven = true;
        } else if (argument == "--tactical" && ParseToolNumber(argv[++i], 1, 100000, number)) {
            options.tacticalEvery = int32_t(number);
        } else if (argument == "--seed" && ParseToolNumber(argv[++i], 0, 0xFFFFFFFFll, number)) {
            options.seed = uint32_t(number);
            options.seedGiven = true;
        } else if (argument == "--save-turn" && ParseToolNumber(argv[++i], 1, 100000, number)) {
            options.saveTurn = int32_t(number);
        } else if (argument == "--save-version" &&
                   ParseToolNumber(argv[++i], CWorld::SAVE_STREAM_VERSION, SAVED_GAME_VERSION, number)) {
            options.saveVersion = int32_t(number);
        } else if (argument == "--road" && ParseRoadTiles(argv[++i], options.roadTiles)) {
            options.road = true;
        } else {
            return false;
        }
    }
    // A generated map needs both its type and its style; a saved game or a
    // campaign names its own human player.
    // A replayed game's settings are the recording's.
    const bool replayAlone = options.replayFile.empty() ||
                             (options.loadFile.empty() && options.campaign.empty() && !options.human &&
                              options.faction.empty() && options.mapType.empty() && !options.road &&
                              options.difficulty.empty() && options.tacticalEvery == 0);
    return options.mapType.empty() == options.mapStyle.empty() && replayAlone &&
           !((options.human || !options.faction.empty()) && (!options.loadFile.empty() || !options.campaign.empty()));
}

void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: autoplay [--map NAME | --generate TYPE --style STYLE] [--players N] [--turns N] [--seed N]\n"
                 "                [--user DIR] [--install DIR] [--threads] [--save-turn N] [--save FILE]\n"
                 "                [--script FILE] [--report cities] [--report units]\n"
                 "                [--report ai] [--difficulty NAME] [--profile] [--tactical K] [--human]\n"
                 "                [--check-territory] [--save-version V] [--faction NAME]\n"
                 "       autoplay --load FILE [--turns N] [--user DIR] [--install DIR] [--threads]\n"
                 "                [--save FILE] [--script FILE] [--report cities] [--report units]\n"
                 "                [--report ai] [--difficulty NAME] [--profile]\n"
                 "       autoplay --road X0,Y0,X1,Y1 [--map NAME] [--players N] [--seed N] [--user DIR]\n"
                 "                [--install DIR]\n"
                 "       autoplay --campaign NAME [--turns N] [--seed N] [--user DIR] [--install DIR] [--threads]\n"
                 "                [--save FILE] [--script FILE] [--report cities] [--report units]\n"
                 "                [--report ai] [--difficulty NAME] [--profile]\n"
                 "       autoplay --replay FILE [--turns N] [--user DIR] [--install DIR] [--threads]\n"
                 "                [--save FILE] [--script FILE] [--report cities] [--report units] [--report ai]\n");
}

// The same numbers for a turn whether the game ran from its start or was
// continued from a save.
void SeedTurn(uint32_t seed, int32_t turn)
{
    platform::CrtSrand(seed * 2654435761u + uint32_t(turn));
}

// The seed a loaded game's turns are drawn from: the one the game was
// started with, which its map settings keep in the save, whatever --seed says.
uint32_t TakeLoadedGameSeed(const SOptions& options)
{
    const uint32_t saved = GetHeadlessGameSeed(options.seed);
    if (options.seedGiven && saved != options.seed) {
        std::fprintf(stderr, "WARNING: autoplay: --seed %u is not used: the loaded game goes on from its own seed %u\n",
                     options.seed, saved);
        EchoDebugMessage("WARNING: autoplay: --seed %u is not used: the loaded game goes on from its own seed %u",
                         options.seed, saved);
    }
    return saved;
}

bool Save(const std::string& path)
{
    if (SaveGameFile(path.c_str()) == 0) {
        ReportError("the game could not be saved into " + path);
        return false;
    }
    std::printf("saved %s\n", path.c_str());
    return true;
}

const char* DescribeOutcome(int32_t outcome)
{
    switch (outcome) {
    case CWorld::OUTCOME_DEFEAT:
        return "defeat";
    case CWorld::OUTCOME_CONQUEST:
        return "conquest victory";
    case CWorld::OUTCOME_CAMPAIGN:
        return "campaign victory";
    case CWorld::OUTCOME_QUEST:
        return "quest victory";
    case CWorld::OUTCOME_SPELL:
        return "spell victory";
    case CWorld::OUTCOME_DIPLOMACY:
        return "diplomatic victory";
    case CWorld::OUTCOME_TURN_LIMIT:
        return "turn limit victory";
    default:
        return "ended";
    }
}

// The level the tiles of the road hold: the lowest of them, -1 when a tile
// has no road.
int32_t LowestTileRoadLevel(const CWorld& world, const CRoad& road)
{
    int32_t lowest = INT32_MAX;
    for (const CGridPoint& tile : road.GetPath()) {
        lowest = std::min(lowest, world.GetTileRoadLevel(tile.m_X, tile.m_Y));
    }
    return road.GetPath().empty() ? -1 : lowest;
}

void PrintCarriedPlayer(const char* prefix, const SCarriedPlayer& carried)
{
    for (const std::string& line : FormatCarriedPlayer(carried)) {
        std::printf("%s: %s\n", prefix, line.c_str());
    }
}

// After a won scenario that names the next one: the carried player as the
// scenario ended, then the next scenario started with it. False when there
// is no next scenario to play (the run ends) or it could not start.
bool ContinueCampaign(const SOptions& options)
{
    CGameContext& context = GetShellGameContext();
    if (options.campaign.empty() || !context.HasNextScenario()) {
        return false;
    }
    // The ended scenario's world stands until the next one starts.
    const CPlayer* ended = GetWorld() != nullptr ? GetWorld()->GetLocalPlayer() : nullptr;
    if (context.HasCampaignProgression() && ended != nullptr) {
        PrintCarriedPlayer("carried", DescribeCarriedPlayer(*ended));
    }
    if (ContinueHeadlessCampaign(options.seed, options.threads) == 0) {
        ReportError("the next campaign scenario could not be started");
        return false;
    }
    const CCampaignDef* campaign = context.GetCampaign();
    std::printf("campaign: scenario %s\n", campaign != nullptr ? campaign->GetInternalName() : "?");
    const CWorld* world = GetWorld();
    if (const CPlayer* local = world->GetLocalPlayer()) {
        PrintCarriedPlayer("start", DescribeCarriedPlayer(*local));
    }
    std::printf("new game, turn %d, %d players\n", int(world->TurnNumber), int(MakeTurnReport(*world).players));
    std::fflush(stdout);
    return true;
}

// The --road run on the started game; see the file comment.
int PlanRoad(const SOptions& options, const std::string& savesFolder)
{
    const int32_t* t = options.roadTiles;
    CRoad* road = new CRoad();
    road->AddRef();
    uint32_t cost = 0;
    uint32_t expansions = 0;
    if (road->ConnectTiles(t[0], t[1], t[2], t[3], &cost, &expansions) == 0) {
        std::printf("road %d,%d -> %d,%d: no path within the search limits (%u expansions)\n", t[0], t[1], t[2],
                    t[3], expansions);
        road->Release();
        ReportError("no road could be planned");
        return 1;
    }
    std::printf("road %d,%d -> %d,%d: %zu tiles, cost %u, expansions %u\n", t[0], t[1], t[2], t[3],
                road->GetPath().size(), cost, expansions);
    std::printf("tiles:");
    for (const CGridPoint& tile : road->GetPath()) {
        std::printf(" %d,%d", tile.m_X, tile.m_Y);
    }
    std::printf("\n");
    road->RequestGeometryUpdate(1);
    const int32_t raised = road->SetRoadLevel(1);
    const int32_t roadId = road->GetRoadID();
    std::printf("road %d level %d, tiles at level %d\n", roadId, road->GetRoadLevel(),
                LowestTileRoadLevel(*GetWorld(), *road));
    road->Release();
    if (raised == 0) {
        ReportError("road level 1 is not defined");
        return 1;
    }

    const std::string path = savesFolder + "/AutoPlay_Road.sav";
    if (!Save(path)) {
        return 1;
    }
    EndHeadlessGame();
    if (LoadHeadlessGame(path.c_str(), options.threads) == 0) {
        ReportError("the saved game " + path + " could not be loaded");
        return 1;
    }
    CWorld* world = GetWorld();
    CRoad* loaded = world->GetRoadByID(roadId);
    if (loaded == nullptr) {
        ReportError("the loaded game has no road " + std::to_string(roadId));
        return 1;
    }
    std::printf("loaded road %d level %d, tiles at level %d, next road id %d\n", roadId, loaded->GetRoadLevel(),
                LowestTileRoadLevel(*world, *loaded), CRoad::GetNextRoadID());
    const bool kept = loaded->GetRoadLevel() == 1 && LowestTileRoadLevel(*world, *loaded) >= 1;
    loaded->Release();
    if (!kept) {
        ReportError("the loaded road lost its level");
        return 1;
    }
    return 0;
}

// The world before its turn-zero placements: what the map and the random
// placement of the world's creation made.
void PrintCreatedWorld(const CWorld& world)
{
    std::printf("after creation, %s\n", FormatMapObjectLine(CountMapObjects(world)).c_str());
    std::printf("after creation, %s\n", FormatStartObjectLine(CountStartObjects(world)).c_str());
}

// A restarted game starts over at its first turn, as a new game's lines
// show it.
void PrintRestartedWorld(const CWorld& world)
{
    std::printf("restarted game, turn %d, %d players\n", int(world.TurnNumber),
                int(MakeTurnReport(world).players));
    std::printf("after turn zero, %s\n", FormatMapObjectLine(CountMapObjects(world)).c_str());
    std::printf("after turn zero, %s\n", FormatStartObjectLine(CountStartObjects(world)).c_str());
    std::fflush(stdout);
}

int32_t CurrentTurn()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? int32_t(world->TurnNumber) : 0;
}

// The map's triggers and campaign log speak on the output as they act.
void WatchTriggers()
{
    CTriggerManager* triggers = GetTriggerManager();
    if (triggers == nullptr) {
        return;
    }
    triggers->SetFiredObserver([](const CGameTrigger& trigger) {
        std::printf("trigger: turn %d: Trigger fired: %s\n", int(CurrentTurn()), trigger.GetName().c_str());
    });
    triggers->SetLogObserver([](const std::string& entry) {
        // The entry reads "Turn N", a blank line, then the text.
        const size_t text = entry.find("\n\n");
        std::printf("campaign log: turn %d: %s\n", int(CurrentTurn()),
                    text == std::string::npos ? entry.c_str() : entry.c_str() + text + 2);
    });
}

// --difficulty: every computer player of the started or loaded game takes
// the level. A name no level has is reported and the players keep theirs.
void ApplyDifficulty(const SOptions& options)
{
    if (options.difficulty.empty()) {
        return;
    }
    if (SetHeadlessDifficulty(options.difficulty) == 0) {
        ReportError("no difficulty level " + options.difficulty + "; the computer players keep the default");
    }
}

// --profile: the AI phases' milliseconds and the work counts of one turn,
// read as its frames end, before the reports walk the world.
struct STurnWork
{
    std::array<double, size_t(EAITurnPhase::Count)> phaseMs{};
    std::array<uint64_t, size_t(EWorkCount::Count)> counts{};
};

// The sums start again with each turn.
void StartTurnWork()
{
    ResetAITurnProfile();
    ResetWorkCounts();
}

STurnWork TakeTurnWork()
{
    STurnWork work;
    for (size_t phase = 0; phase < work.phaseMs.size(); ++phase) {
        work.phaseMs[phase] = GetAITurnPhaseMs(EAITurnPhase(phase));
    }
    for (size_t count = 0; count < work.counts.size(); ++count) {
        work.counts[count] = GetWorkCount(EWorkCount(count));
    }
    return work;
}

// --profile: the turn's milliseconds by phase. The frames are what the turn
// took beside the work between turns. Then the turn's AI phases and its
// work counts (WorkCounts.h), each a line.
void PrintProfile(const CWorld& world, double turnMs, const STurnWork& work)
{
    const CWorld::STurnProfile profile = world.GetLastTurnProfile();
    const double between =
        profile.autosaveMs + profile.computerPlayersMs + profile.turnStepsMs + profile.worldStepsMs;
    std::printf("profile: turn %d: total %.1f ms, frames %.1f ms, autosave %.1f ms, computer players %.1f ms, "
                "turn steps %.1f ms, world steps %.1f ms\n",
                int(world.TurnNumber), turnMs, turnMs > between ? turnMs - between : 0.0, profile.autosaveMs,
                profile.computerPlayersMs, profile.turnStepsMs, profile.worldStepsMs);
    std::string phases;
    for (size_t phase = 0; phase < work.phaseMs.size(); ++phase) {
        char part[64];
        std::snprintf(part, sizeof(part), "%s%s %.1f ms", phases.empty() ? "" : ", ",
                      GetAITurnPhaseName(EAITurnPhase(phase)), work.phaseMs[phase]);
        phases += part;
    }
    std::printf("profile: turn %d: ai phases: %s\n", int(world.TurnNumber), phases.c_str());
    std::string counts;
    for (size_t count = 0; count < work.counts.size(); ++count) {
        counts += (counts.empty() ? "" : ", ") + std::string(GetWorkCountName(EWorkCount(count))) + " " +
                  std::to_string(work.counts[count]);
    }
    std::printf("profile: turn %d: work: %s\n", int(world.TurnNumber), counts.c_str());
}

// --faction: what the first player leads, as the player sees it: the
// faction, its race and the chosen options the player holds.
void PrintFirstPlayerFaction(const CWorld& world)
{
    const CPlayer* player = world.GetNumPlayers() > 0 ? world.GetPlayer(0) : nullptr;
    SmartPtr<CFactionConfig> faction;
    if (player != nullptr) {
        faction.Attach(player->GetFaction());
    }
    if (!faction) {
        std::printf("start: player 0 leads no faction\n");
        return;
    }
    std::string held;
    for (const std::string& option : faction->GetAbilityBonusOptionNames()) {
        if (player->HasAbilityBonusOption(option.c_str()) != 0) {
            held += (held.empty() ? "" : ", ") + option;
        }
    }
    std::printf("start: player 0 faction %s \"%s\", race %s, sovereign %s, options %s\n", faction->GetInternalName(),
                faction->GetDisplayName().c_str(), faction->GetRaceInternalName().c_str(),
                faction->GetSovereignUnitType().empty() ? "none" : faction->GetSovereignUnitType().c_str(),
                held.empty() ? "none" : held.c_str());
}

// The script gives the first player's orders, and those of every player
// its order lines name: their computer players leave them standing, or
// they would order the same units over the script's orders.
void LeaveOrdersToScript(const SOptions& options, const CScriptRunner& script, CWorld& world)
{
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        if (auto* scripted = dynamic_cast<CAIOpponent*>(world.GetPlayer(index)); scripted != nullptr) {
            scripted->SetOrdersFromScript(!options.scriptFile.empty() && (index == 0 || script.OrdersPlayer(index)));
        }
    }
}

// A local human player's turn ends only when it asks, as with its end-turn
// button; the script has given its orders by then.
void EndHumanTurn(const CWorld& world)
{
    CPlayer* local = world.GetLocalPlayer();
    if (local != nullptr && local->IsHuman() != 0 && local->IsDead() == 0) {
        local->RequestNewTurn();
    }
}

int Play(const SOptions& given)
{
    SOptions options = given;
    CReplayOrders replay;
    if (!options.replayFile.empty()) {
        std::string reason;
        if (!replay.Load(options.replayFile, reason)) {
            ReportError("the recorded orders " + reason);
            return 1;
        }
        if (!options.turnsGiven) {
            options.turns = std::max(1, int32_t(replay.GetLastTurn()));
        }
    }
    const std::string savesFolder = platform::GetUserFolder() + "/Saves";
    std::error_code error;
    std::filesystem::create_directories(savesFolder, error);
    CScriptRunner script;
    if (!options.scriptFile.empty() && script.Load(options.scriptFile) == 0) {
        ReportError("the script " + options.scriptFile + " could not be read");
        return 1;
    }

    WatchTriggers();
    if (!options.campaign.empty()) {
        if (StartHeadlessCampaign(options.campaign, options.seed, options.threads) == 0) {
            ReportError("the campaign scenario " + options.campaign + " could not be started");
            return 1;
        }
        std::printf("campaign: scenario %s\n", options.campaign.c_str());
    } else if (!options.replayFile.empty()) {
        if (!replay.StartGame(options.threads)) {
            ReportError("the recorded game of " + options.replayFile + " could not be started");
            return 1;
        }
        std::printf("replay: %zu orders of the local player\n", replay.GetOrderCount());
    } else if (options.loadFile.empty()) {
        SHeadlessGameSetup setup;
        setup.mapName = options.mapName;
        setup.mapType = options.mapType;
        setup.mapStyle = options.mapStyle;
        setup.computerPlayers = options.players;
        setup.seed = options.seed;
        setup.threadedTurns = options.threads;
        setup.humanFirstPlayer = options.human;
        setup.firstPlayerFaction = options.faction;
        if (GetWorld() == nullptr) {
            CreateWorldObject();
        }
        if (GetWorld() != nullptr) {
            GetWorld()->TurnZeroObserver = &PrintCreatedWorld;
        }
        if (StartHeadlessGame(setup) == 0) {
            ReportError("no game could be started on the map " +
                        (options.mapType.empty() ? options.mapName
                                                 : "generated as " + options.mapType + " " + options.mapStyle));
            return 1;
        }
    } else if (LoadHeadlessGame(options.loadFile.c_str(), options.threads) == 0) {
        ReportError("the saved game " + options.loadFile + " could not be loaded");
        return 1;
    }

    if (options.road) {
        return PlanRoad(options, savesFolder);
    }
    CWorld* world = GetWorld();
    const uint32_t seed = options.loadFile.empty() ? options.seed : TakeLoadedGameSeed(options);
    ApplyDifficulty(options);
    EnableAITurnProfile(options.profile);
    LeaveOrdersToScript(options, script, *world);
    if (options.tacticalEvery > 0) {
        // A headless game has no battle map to fight on until one is made.
        world->CreateTacticalMapData();
        SetTacticalBattleInterval(options.tacticalEvery);
    }
    // A replayed game ends where the recorded one would.
    if (options.replayFile.empty()) {
        SetHeadlessTurnLimit(options.turns);
    }
    CDiplomacyReport diplomacy;
    diplomacy.Start(*world);
    CTerritoryCheck territory;
    std::printf("%s game, turn %d, %d players\n", options.loadFile.empty() ? "new" : "loaded",
                int(world->TurnNumber), int(MakeTurnReport(*world).players));
    std::printf("%s\n", FormatMapObjectLine(CountMapObjects(*world)).c_str());
    if (!options.faction.empty()) {
        PrintFirstPlayerFaction(*world);
    }
    if (options.loadFile.empty()) {
        world->TurnZeroObserver = nullptr;
        std::printf("after turn zero, %s\n", FormatMapObjectLine(CountMapObjects(*world)).c_str());
        std::printf("after turn zero, %s\n", FormatStartObjectLine(CountStartObjects(*world)).c_str());
    }
    for (;;) {
        // The last turn ends the game through the world's turn-limit rule; the
        // bound only guards against a game whose rules keep no limit.
        while (world->TurnNumber <= options.turns && !IsHeadlessGameOver()) {
            // Seeded before the script's actions: a roaming unit's draws come
            // out the same whether the game ran from its start or was continued.
            // A replayed game draws on as the recorded one drew.
            if (options.replayFile.empty()) {
                SeedTurn(seed, world->TurnNumber);
            }
            const int scripted = script.RunTurn(*world, world->TurnNumber);
            if (scripted == 0) {
                ReportError("the script's actions of turn " + std::to_string(world->TurnNumber) +
                            " were not posted");
                return 1;
            }
            if (scripted == CScriptRunner::RESTART_REQUESTED) {
                if (RestartHeadlessGame(options.threads) == 0) {
                    ReportError("the game could not be restarted");
                    return 1;
                }
                world = GetWorld();
                LeaveOrdersToScript(options, script, *world);
                SetHeadlessTurnLimit(options.turns);
                diplomacy.Start(*world);
                PrintRestartedWorld(*world);
                continue;
            }
            StartTurnWork();
            const int64_t start = platform::GetPerformanceCounter();
            int started = 0;
            if (options.replayFile.empty()) {
                EndHumanTurn(*world);
                started = RunHeadlessTurn(MAX_FRAMES_PER_TURN);
            } else {
                // The human's turn ends where the recording's did.
                started = replay.RunUntilNextTurn(MAX_FRAMES_PER_TURN);
                if (started < 0) {
                    ReportError("a recorded order of turn " + std::to_string(world->TurnNumber) + " was refused");
                    return 1;
                }
                if (started == CReplayOrders::RECORDING_ENDED) {
                    std::printf("replay: the recording ends in turn %d\n", int(world->TurnNumber));
                    break;
                }
                if (started == CReplayOrders::GAME_LOADED) {
                    world = GetWorld();
                    diplomacy.Start(*world);
                    continue;
                }
            }
            const int64_t ticks = platform::GetPerformanceCounter() - start;
            const STurnWork work = TakeTurnWork();
            if (IsHeadlessGameOver()) {
                break;
            }
            if (started == 0) {
                ReportError("turn " + std::to_string(world->TurnNumber) + " did not end");
                return 1;
            }
            const uint32_t milliseconds = uint32_t(ticks * 1000 / platform::GetPerformanceFrequency());
            std::printf("%s\n", FormatTurnLine(MakeTurnReport(*world), milliseconds).c_str());

            for (const std::string& line : FormatPlayerLines(*world)) {
                std::printf("%s\n", line.c_str());
            }
            for (const std::string& line : diplomacy.MakeLines(*world, world->TurnNumber)) {
                std::printf("%s\n", line.c_str());
            }
            if (options.reportCities) {
                for (const std::string& line : FormatCityLines(*world, world->TurnNumber)) {
                    std::printf("%s\n", line.c_str());
                }
            }
            if (options.reportUnits) {
                for (const std::string& line : FormatUnitLines(*world, world->TurnNumber)) {
                    std::printf("%s\n", line.c_str());
                }
            }
            if (options.reportAI) {
                for (const std::string& line : FormatAILines(*world)) {
                    std::printf("%s\n", line.c_str());
                }
            }
            // Taken every turn, so that a line tells of one turn's battles.
            for (const std::string& line : FormatBattleLines(int32_t(world->TurnNumber))) {
                if (options.reportAI) {
                    std::printf("%s\n", line.c_str());
                }
            }
            if (options.checkTerritory) {
                const std::vector<std::string> breaches = territory.Check(*world);
                std::printf("territory: turn %d: sources %s, breaches %d\n", int(world->TurnNumber),
                            territory.GetSourceSummary().c_str(), int(breaches.size()));
                for (const std::string& breach : breaches) {
                    ReportError("territory at turn " + std::to_string(world->TurnNumber) + ": " + breach);
                }
                if (!breaches.empty()) {
                    return 1;
                }
            }
            if (options.profile) {
                PrintProfile(*world, double(ticks) * 1000.0 / double(platform::GetPerformanceFrequency()), work);
            }
            std::fflush(stdout);
            if (options.saveTurn > 0 && world->TurnNumber == options.saveTurn) {
                if (!Save(savesFolder + "/AutoPlay_Turn" + std::to_string(options.saveTurn) + ".sav")) {
                    return 1;
                }
                // What the saved game holds, as its load prints it.
                std::printf("at the save, %s\n", FormatMapObjectLine(CountMapObjects(*world)).c_str());
            }
        }
        if (IsHeadlessGameOver()) {
            std::printf("outcome: %s at turn %d\n", DescribeOutcome(world->GameEndState.load()),
                        int(world->TurnNumber));
        } else {
            std::printf("outcome: turn limit %d reached\n", int(options.turns));
        }
        if (!ContinueCampaign(options)) {
            break;
        }
        // The script's turns are the first scenario's.
        script = CScriptRunner();
        world = GetWorld();
        SetHeadlessTurnLimit(options.turns);
        diplomacy.Start(*world);
    }
    std::printf("at the end, %s\n", FormatMapObjectLine(CountMapObjects(*world)).c_str());
    if (!options.replayFile.empty()) {
        std::printf("replay: %d digests as recorded, %d differing\n", int(replay.GetDigestsMatched()),
                    int(replay.GetDigestsDiffering()));
        if (replay.GetDigestsDiffering() != 0) {
            ReportError("the replayed game's digests differ from the recorded game's");
            Save(options.saveFile.empty() ? savesFolder + "/AutoPlay.sav" : options.saveFile);
            return 1;
        }
    }
    return Save(options.saveFile.empty() ? savesFolder + "/AutoPlay.sav" : options.saveFile) ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    SOptions options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    if (!options.userFolder.empty()) {
        setenv("SUNDERMOOR_USER_DIR", options.userFolder.c_str(), 1);
    }
    const std::string installFolder =
        options.installFolder.empty() ? platform::GetBuiltInInstallFolder() : options.installFolder;
    SetDebugLogFile((platform::GetUserFolder() + "/debug.err").c_str());
    // A chosen faction may be one of the user's own.
    if (LoadHeadlessDefinitions(installFolder, options.faction.empty() ? std::string() : platform::GetUserFolder()) ==
        0) {
        ReportError("the definitions of " + installFolder + " could not be read");
        return 1;
    }
    SetSavedGameWriteVersion(options.saveVersion);
    const int result = Play(options);
    EndHeadlessGame();
    UnloadHeadlessDefinitions();
    SetDebugLogFile(nullptr);
    return result;
}
