#pragma once

#include <cstdint>
#include <string>

// The subcommands of battlelab, each in its own file. Each prints to the
// console and answers the exit code: 0 done, 1 bad input or a game that
// could not be started (with an "ERROR: " line).

struct SBattleLabRollOptions
{
    float attack = 10.0f;
    float defence = 10.0f;
    float accuracy = -1.0f;   // below 0: the unit type's own
    float dodge = -1.0f;
    uint32_t seed = 1;
};

struct SBattleLabQuickOptions
{
    std::string attackerFile;
    std::string defenderFile;
    uint32_t seed = 1;
};

struct SBattleLabWorldOptions
{
    std::string mapName = "City_Test";
    std::string attackerFile;
    std::string defenderFile;
    uint32_t seed = 1;
};

struct SBattleLabTacticalOptions
{
    std::string mapName = "T_Generic_01";
    std::string attackerFile;
    std::string defenderFile;
    uint32_t seed = 1;
    // Played as the game plays it: the shell's presentation starts the
    // battle's processes, the shell's process manager runs them each frame.
    bool processes = false;
};

int RunBattleLabRoll(const SBattleLabRollOptions& options);
int RunBattleLabQuick(const SBattleLabQuickOptions& options);
int RunBattleLabWorld(const SBattleLabWorldOptions& options);
int RunBattleLabTactical(const SBattleLabTacticalOptions& options);

// The map roll and quick start their headless game on.
constexpr const char* BATTLELAB_MAP = "Ashen_Ford";

// On the console and in the log.
void ReportBattleLabError(const std::string& message);

struct SArmyFile;
// Reads both army files; false (with an "ERROR: " line) for a file that
// cannot be read or two armies of the same player.
bool ReadOpposingArmies(const std::string& attackerFile, const std::string& defenderFile, SArmyFile& attacker,
                        SArmyFile& defender);
// A headless game of computer players on the map from the seed; false (with
// an "ERROR: " line) when it cannot be started.
bool StartBattleLabGame(const std::string& mapName, uint32_t seed);
