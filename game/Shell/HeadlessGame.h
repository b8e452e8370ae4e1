#pragma once

#include <cstdint>
#include <string>

// A game played without a window, for the developer programs (autoplay,
// the benchmarks) and the tests: the definitions read from an install
// folder's XML files, a new game of computer players started on a named map
// through the game's own start (StartNewGame, the world's initialisation),
// or a saved game continued, and turns run frame by frame through the game
// update and the game event centre's delivery, as the shell's frames do.
// Each game started here has a saved-game file manager over the user
// folder's "Saves" at its start (unless the caller installed one), so its
// campaign saves and autosaves go where the program puts them.
//
// Threads: the game thread; with threaded turns the world's computer-player
// thread runs beside it.

struct SHeadlessGameSetup
{
    // A map file by name, or, when mapType is given, a map generated from
    // the map type and style (internal or display names) and the seed.
    std::string mapName;
    std::string mapType;
    std::string mapStyle;
    // A generated map's size in sectors of 16 tiles, in place of the map
    // type's (as mapgen's --sectors); 0 keeps the map type's.
    int32_t sectorsAcross = 0;
    int32_t sectorsDown = 0;
    int32_t computerPlayers = 2;
    uint32_t seed = 1;
    // False runs the computer players' turns on the game thread in player
    // order (the same results for the same seed); true on their threads.
    bool threadedTurns = false;
    // The map settings' minor-factions switch: the map's minor factions, or
    // random ones, take part.
    bool minorFactions = true;
    // The first player is the local human player, as in a game started
    // from the set-up screens (a hot-seat or local game): it leads the
    // first major faction and its turn ends only when asked
    // (CPlayer::RequestNewTurn, the end-turn button); the computer players
    // follow it and the count above includes it.
    bool humanFirstPlayer = false;
    // A difficulty level (internal or display name) every computer player
    // takes once the game has started, as SetHeadlessDifficulty gives it;
    // empty keeps the game settings' level. A name no level has is a
    // "WARNING: " line, and the players keep theirs.
    std::string difficulty;
    // A faction (internal name) the first player leads in place of the first
    // major faction; the other players take the other major factions in
    // order. Empty keeps the order. A name no faction has fails the start.
    std::string firstPlayerFaction;
};

// Registers the definition types, reads every definition file of the
// install folder's "Data", finishes them, installs the definition seams and
// loads the English string tables.
// 1 when loaded; 0 (with an "ERROR: " line) when files could not be read,
// and then nothing stays loaded. With a user folder, its "RaceTypes" and
// "Race" files (the races and factions the faction editor writes) are read
// after the install's, before the end-of-load steps, as the game reads them.
int LoadHeadlessDefinitions(const std::string& installFolder, const std::string& userFolder = std::string());
// The definitions go, and with them the save archive and the shared archive
// the games kept (EndHeadlessGame leaves them to the next game).
void UnloadHeadlessDefinitions();

// Makes the current game's settings (no human player unless asked for;
// player i leads major faction i, taken round when there are fewer), seeds the
// random numbers and starts the game. 1 when the world was built with its
// players; 0 (with an "ERROR: " line) also for an unknown map type or style.
int StartHeadlessGame(const SHeadlessGameSetup& setup);
// Every computer player of the running game takes the difficulty level
// (internal or display name). 1 when set; 0 when there is no game or no
// level has the name: nothing is logged, the caller says so, and the players
// keep theirs.
int SetHeadlessDifficulty(const std::string& levelName);
// Starts a campaign scenario (internal name, exact case) as a game of
// computer players through the campaign start (StartCampaign) and the
// game's own start: the scenario's human player becomes the first computer
// player and the watched one, and a scenario that follows another gets the
// player the last one carried. 1 when the world was built; 0 (with an
// "ERROR: " line) for an unknown scenario or a map that cannot be loaded.
int StartHeadlessCampaign(const std::string& scenario, uint32_t seed, bool threadedTurns);
// The scenario a campaign victory asked for (the game context keeps its
// name): the ended world is torn down, the definitions, the game context's
// campaign state and the carried player stay, and the scenario starts as
// StartHeadlessCampaign starts one. 1 when it runs; 0 when none was asked
// for or it could not start.
int ContinueHeadlessCampaign(uint32_t seed, bool threadedTurns);

// LoadSavedGame, then the world rebuilt from it. 1 when the game runs on.
int LoadHeadlessGame(const char* fileName, bool threadedTurns);

// The seed the running game was started with, which its map settings keep
// and a saved game keeps with them: a loaded game draws its numbers from it
// as the game that was saved did. fallback without a game.
uint32_t GetHeadlessGameSeed(uint32_t fallback);

// RestartGame, then a new world built from the current settings with the
// random numbers seeded from the map settings' seed as the first start
// seeded them, so the game plays again as a fresh start would. The turn
// limit is set again afterwards, as after a load. 1 when the world was
// rebuilt; 0 (with an "ERROR: " line) without a game to restart.
int RestartHeadlessGame(bool threadedTurns);

// Runs frames of the game (GameUpdate, then the delivery of queued events)
// until a new turn has started or the game has ended, at most maxFrames
// (with threaded turns each frame waits a millisecond for the computer-player
// thread). A started turn's queued events (the computer players' orders of
// the turn) are delivered before it returns, so that a game saved then holds
// them. 1 when a turn started.
int RunHeadlessTurn(uint32_t maxFrames);
// Delivers the queued game events until none is left (or a bound of passes
// is reached, for events that keep posting more). The passes run.
uint32_t DeliverQueuedEvents();
// Runs up to that many frames of the game, as a turn's, and stops early when
// a new turn starts or the game ends (the developer programs deliver the
// events they posted and let the game's processes run within a turn). The
// number of frames run.
uint32_t RunHeadlessFrames(uint32_t frames);
// The game ends at the end of that turn through the world's turn-limit
// rule, in place of the pacing's limit; 0 restores the pacing's. Set again
// after a load: the limit is not part of a saved game.
void SetHeadlessTurnLimit(int32_t lastTurn);
// Whether the world's game has an outcome.
bool IsHeadlessGameOver();

// Ends the game: the world, the sector mapper, the current game's settings,
// the start answers and the game context's game type and campaign. The
// definitions and the archives (the save archive, the shared archive) stay.
void EndHeadlessGame();
