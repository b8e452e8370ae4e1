// battlelab: tries the battle rules in a headless game on a sample map.
//
//   battlelab roll [--attack A] [--defence D] [--accuracy X] [--dodge X] [--seed N]
//   battlelab quick ATTACKER.xml DEFENDER.xml [--seed N]
//   battlelab world [ATTACKER.xml DEFENDER.xml] [--map NAME] [--seed N]
//   battlelab tactical [ATTACKER.xml DEFENDER.xml] [--map NAME] [--processes] [--seed N]
//
// all with [--user DIR] [--install DIR]. roll prints 10,000 seeded rolls
// of the hit and damage functions as histograms; quick places two army
// files' units in the game and fights their quick battle, printing its
// report and outcome; world fights for a city the way a game does (the
// defender's capital garrisoned, the attacker ordered in, the pending
// queue, the results applied), then saves, loads and compares the digest
// (BattleLabWorld.cpp; the armies default to the bundled Army_Vanguard.xml
// against Army_Fenwild.xml, the map to City_Test, where a city may be founded); tactical fights
// the armies (the same defaults) on a battle map, with --processes through the shell's process
// manager (BattleLabTactical.cpp). The same seed prints the
// same lines. Bad input
// prints an "ERROR: " line and exits with 1; a bad command line with 2.

#include "ArmyFile.h"
#include "BattleLab.h"
#include "tools/common/ToolArguments.h"

#include "engine/Core/DebugLog.h"
#include "platform/os/KnownFolders.h"
#include "game/Shell/HeadlessGame.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct SBattleLabOptions
{
    std::string command;
    SBattleLabRollOptions roll;
    SBattleLabQuickOptions quick;
    SBattleLabWorldOptions world;
    SBattleLabTacticalOptions tactical;
    std::string userFolder;
    std::string installFolder;
};

bool ParseBattleLabFloat(const char* text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text, &end);
    return end != text && *end == '\0' && value >= 0.0f && value < 1.0e6f;
}

bool ParseBattleLabOptions(int argc, char** argv, SBattleLabOptions& options)
{
    if (argc < 2) {
        return false;
    }
    options.command = argv[1];
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--", 0) != 0) {
            files.push_back(argument);
            continue;
        }
        if (argument == "--processes") {
            options.tactical.processes = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const char* value = argv[++i];
        int64_t number = 0;
        bool read = true;
        if (argument == "--seed" && ParseToolNumber(value, 0, 0xFFFFFFFFll, number)) {
            options.roll.seed = uint32_t(number);
            options.quick.seed = uint32_t(number);
            options.world.seed = uint32_t(number);
            options.tactical.seed = uint32_t(number);
        } else if (argument == "--map") {
            options.world.mapName = value;
            options.tactical.mapName = value;
        } else if (argument == "--user") {
            options.userFolder = value;
        } else if (argument == "--install") {
            options.installFolder = value;
        } else if (argument == "--attack") {
            read = ParseBattleLabFloat(value, options.roll.attack);
        } else if (argument == "--defence") {
            read = ParseBattleLabFloat(value, options.roll.defence);
        } else if (argument == "--accuracy") {
            read = ParseBattleLabFloat(value, options.roll.accuracy);
        } else if (argument == "--dodge") {
            read = ParseBattleLabFloat(value, options.roll.dodge);
        } else {
            read = false;
        }
        if (!read) {
            return false;
        }
    }
    if (options.command == "roll") {
        return files.empty();
    }
    if (options.command == "quick" && files.size() == 2) {
        options.quick.attackerFile = files[0];
        options.quick.defenderFile = files[1];
        return true;
    }
    if (options.command == "tactical" && (files.empty() || files.size() == 2)) {
        if (files.size() == 2) {
            options.tactical.attackerFile = files[0];
            options.tactical.defenderFile = files[1];
        }
        return true;
    }
    if (options.command == "world" && (files.empty() || files.size() == 2)) {
        if (files.size() == 2) {
            options.world.attackerFile = files[0];
            options.world.defenderFile = files[1];
        }
        return true;
    }
    return false;
}
} // namespace

void ReportBattleLabError(const std::string& message)
{
    std::fprintf(stderr, "ERROR: battlelab: %s\n", message.c_str());
    EchoDebugMessage("ERROR: battlelab: %s", message.c_str());
}

bool ReadOpposingArmies(const std::string& attackerFile, const std::string& defenderFile, SArmyFile& attacker,
                        SArmyFile& defender)
{
    if (!ReadArmyFile(attackerFile, attacker) || !ReadArmyFile(defenderFile, defender)) {
        return false;
    }
    if (attacker.owner == defender.owner) {
        ReportBattleLabError("both armies belong to player " + std::to_string(attacker.owner));
        return false;
    }
    return true;
}

bool StartBattleLabGame(const std::string& mapName, uint32_t seed)
{
    SHeadlessGameSetup setup;
    setup.mapName = mapName;
    setup.seed = seed;
    if (StartHeadlessGame(setup) == 0) {
        ReportBattleLabError("no game could be started on the map " + mapName);
        return false;
    }
    return true;
}

int main(int argc, char** argv)
{
    SBattleLabOptions options;
    if (!ParseBattleLabOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: battlelab roll [--attack A] [--defence D] [--accuracy X] [--dodge X] [--seed N]\n"
                     "       battlelab quick ATTACKER.xml DEFENDER.xml [--seed N]\n"
                     "       battlelab tactical [ATTACKER.xml DEFENDER.xml] [--map NAME] [--processes] [--seed N]\n"
                     "       battlelab world [ATTACKER.xml DEFENDER.xml] [--map NAME] [--seed N]\n"
                     "       (all with [--user DIR] [--install DIR])\n");
        return 2;
    }
    if (!options.userFolder.empty()) {
        setenv("SUNDERMOOR_USER_DIR", options.userFolder.c_str(), 1);
    }
    const std::string installFolder =
        options.installFolder.empty() ? platform::GetBuiltInInstallFolder() : options.installFolder;
    SetDebugLogFile((platform::GetUserFolder() + "/debug.err").c_str());
    if (LoadHeadlessDefinitions(installFolder) == 0) {
        ReportBattleLabError("the definitions of " + installFolder + " could not be read");
        SetDebugLogFile(nullptr);
        return 1;
    }
    if (options.world.attackerFile.empty()) {
        options.world.attackerFile = installFolder + "/Data/Armies/Army_Vanguard.xml";
        options.world.defenderFile = installFolder + "/Data/Armies/Army_Fenwild.xml";
    }
    if (options.tactical.attackerFile.empty()) {
        options.tactical.attackerFile = installFolder + "/Data/Armies/Army_Vanguard.xml";
        options.tactical.defenderFile = installFolder + "/Data/Armies/Army_Fenwild.xml";
    }
    int result = 0;
    if (options.command == "roll") {
        result = RunBattleLabRoll(options.roll);
    } else if (options.command == "quick") {
        result = RunBattleLabQuick(options.quick);
    } else if (options.command == "tactical") {
        result = RunBattleLabTactical(options.tactical);
    } else {
        result = RunBattleLabWorld(options.world);
    }
    UnloadHeadlessDefinitions();
    SetDebugLogFile(nullptr);
    return result;
}
