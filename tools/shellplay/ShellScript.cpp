#include "ShellScript.h"

#include "tools/common/ToolInputScript.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
struct SCommandShape
{
    const char* name;
    size_t minWords;
    size_t maxWords;
};

// Every command with the words it takes.
const SCommandShape COMMANDS[] = {
    {"turn", 1, 1},      {"endturn", 0, 1},    {"quicksave", 0, 0},  {"save", 1, 1},
    {"load", 1, 1},      {"select", 1, 1},     {"cheat", 1, 2},      {"digest", 0, 0},
    {"digest-again", 0, 0}, {"digest-loaded", 0, 0}, {"losedevice", 0, 0}, {"mappng", 1, 1},
    {"screenshot", 1, 1},   {"quit", 0, 0},       {"processes", 0, 0}, {"popup", 1, 2},
    {"battle", 2, 2},       {"attack", 2, 2},     {"treasure", 2, 2}, {"joinarmy", 2, 2}, {"waitbattles", 0, 0}, {"waitview", 0, 0}, {"print", 1, 2},  {"at", 2, 32}, {"look", 1, 1},
    {"report", 1, 1},       {"text", 1, 1},       {"state", 1, 1},       {"seed", 1, 1},
    // Social posting (ShellSocialSnapshot.h).
    {"socialsnapshot", 1, 1}, {"socialpost", 0, 0},
    // Online (ShellMultiplayer.h); map and game names may hold spaces.
    {"login", 0, 2},        {"create", 1, 8},     {"join", 1, 9},       {"ready", 0, 0},
    {"start", 0, 0},        {"wait", 1, 1},       {"found", 0, 0},      {"train", 1, 1},
    {"design", 1, 1},       {"meet", 1, 1},       {"waitended", 1, 1},
    // The lobby and chat windows (ShellLobby.h).
    {"lobby", 1, 2},        {"chat", 1, 32},      {"waitchat", 1, 32},
    // The game list and the password dialog (ShellGameList.h).
    {"list", 0, 1},         {"password", 1, 10},
    // Quick match, computer players, saved games on the service (ShellOnlineGames.h).
    {"addai", 1, 2},        {"quickmatch", 0, 1}, {"savegame", 0, 0},   {"loadgame", 0, 8},
    // The front end (ShellFrontEnd.h).
    {"frontend", 0, 0},     {"quickstart", 0, 0}, {"loading", 0, 0},    {"open", 1, 2},
    // The title road (ShellTitleRoad.h).
    {"title", 0, 0},        {"waitscreen", 1, 1}, {"pref", 2, 2},       {"waitexit", 0, 0},
    // The world map's tools (ShellWorldTools.h); "found" is above.
    {"cast", 2, 2},         {"build", 1, 2},      {"demolish", 1, 1},   {"road", 1, 1},
    {"minimap", 1, 1},      {"trophy", 2, 2},
    // The tutorial popup's hints (OpenTutorialPage).
    {"tutorial", 1, 1},
    // A computer player's message in its window (ShowPlayerMessageWindow).
    {"aimessage", 2, 64},
    // The kingdom window on a page (OpenKingdomWnd).
    {"kingdom", 2, 2},
    // What a unit's members were told to play (ShellUnitAnimations.h).
    {"animations", 1, 1},
    // A battle on the tactical map (ShellTactical.h); "print tactical" is above.
    {"tactical", 2, 3},
    // The portrait generator (ShellPortraits.h); "print portraits" is above.
    {"portrait", 2, 16}, {"capture", 1, 1},
    // The lighting window (ShellLighting.h); "print lighting" is above.
    {"lighting", 0, 0},
    // The sounds asked for (ShellSoundWatch.h).
    {"sounds", 0, 1},
    // The cards shown and the game events posted (ShellCardWatch.h).
    {"cards", 0, 1},
    // The message boxes' commands (ShellMessageBoxes.h); quoted words may hold spaces.
    {"autoturn", 1, 1},     {"turnlimit", 1, 1},  {"events", 0, 1},     {"raise", 1, 64},
    // The narrative popups skipped or shown (ShellNarrativeSkip.h).
    {"narrative", 1, 1},
};

const SCommandShape* FindShape(const std::string& name)
{
    for (const SCommandShape& shape : COMMANDS) {
        if (name == shape.name) {
            return &shape;
        }
    }
    return nullptr;
}

std::string ExpandUser(std::string word, const std::string& userFolder)
{
    const std::string key = "${USER}";
    for (size_t at = word.find(key); at != std::string::npos; at = word.find(key, at + userFolder.size())) {
        word.replace(at, key.size(), userFolder);
    }
    return word;
}
} // namespace

int ReadShellScript(const std::string& path, const std::string& userFolder, SShellScript& script)
{
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "ERROR: shellplay: the script %s cannot be read\n", path.c_str());
        return 0;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::string text;
    int lineNumber = 0;
    while (std::getline(file, text)) {
        ++lineNumber;
        if (text.size() > MAX_TOOL_INPUT_LINE) {
            std::fprintf(stderr, "ERROR: shellplay: %s:%d: a line of more than %zu characters\n", path.c_str(),
                         lineNumber, MAX_TOOL_INPUT_LINE);
            return 0;
        }
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        std::istringstream line(text);
        std::vector<std::string> raw;
        for (std::string word; line >> word;) {
            if (word[0] == '#') {
                break;
            }
            raw.push_back(word);
        }
        if (raw.empty()) {
            continue;
        }
        const size_t first = raw[0] == "!" ? 1 : 0;
        const std::vector<std::string> named(raw.begin() + long(first), raw.end());
        if (IsToolInputCommand(named)) {
            // Input is typed and named as written: no "${USER}" in it.
            SScriptCommand command;
            command.line = lineNumber;
            command.mustFail = first == 1;
            command.name = named[0];
            command.words.assign(named.begin() + 1, named.end());
            SToolInputCommand input;
            input.line = lineNumber;
            std::string rest;
            SplitToolInputLine(text, named, input.text, rest);
            if (!ParseToolInputCommand(named, rest, input)) {
                std::fprintf(stderr, "ERROR: shellplay: %s:%d: not a command: %s\n", path.c_str(), lineNumber,
                             input.text.c_str());
                return 0;
            }
            script.pictures = script.pictures || input.kind == EToolInputCommand::Png;
            command.input = input;
            script.commands.push_back(command);
            continue;
        }
        std::vector<std::string> words;
        for (const std::string& word : raw) {
            words.push_back(ExpandUser(word, userFolder));
        }
        if (words[0] == "args") {
            script.extraArguments.insert(script.extraArguments.end(), words.begin() + 1, words.end());
            continue;
        }
        if (words[0] == "prefs" && words.size() == 2) {
            script.prefsFile = (folder / words[1]).string();
            continue;
        }
        SScriptCommand command;
        command.line = lineNumber;
        command.mustFail = first == 1;
        if (first >= words.size()) {
            std::fprintf(stderr, "ERROR: shellplay: %s:%d: '!' without a command\n", path.c_str(), lineNumber);
            return 0;
        }
        command.name = words[first];
        command.words.assign(words.begin() + long(first) + 1, words.end());
        const SCommandShape* shape = FindShape(command.name);
        if (shape == nullptr) {
            std::fprintf(stderr, "ERROR: shellplay: %s:%d: unknown command '%s'\n", path.c_str(), lineNumber,
                         command.name.c_str());
            return 0;
        }
        if (command.words.size() < shape->minWords || command.words.size() > shape->maxWords) {
            std::fprintf(stderr, "ERROR: shellplay: %s:%d: '%s' takes %zu to %zu words, not %zu\n", path.c_str(),
                         lineNumber, command.name.c_str(), shape->minWords, shape->maxWords, command.words.size());
            return 0;
        }
        // The mini-map's images are written with the png prefix too.
        script.pictures = script.pictures || command.name == "minimap";
        script.commands.push_back(command);
    }
    bool atFirst = true;
    for (size_t i = 0; i < script.commands.size(); ++i) {
        const SScriptCommand& command = script.commands[i];
        if (command.input) {
            continue;
        }
        if (atFirst) {
            script.online = command.name == "login";
            script.frontEnd = command.name == "frontend";
            script.title = command.name == "title";
        } else if (command.name == "title") {
            // The start is chosen before the program runs: a later "title"
            // would wait on a program started another way.
            std::fprintf(stderr,
                         "ERROR: shellplay: %s:%d: 'title' starts the program on its title menu: it must be the "
                         "script's first command other than input\n",
                         path.c_str(), command.line);
            return 0;
        }
        atFirst = false;
        if (command.name == "waitexit" && i + 1 < script.commands.size()) {
            std::fprintf(stderr, "ERROR: shellplay: %s:%d: 'waitexit' waits for the program's end: no command may "
                                 "follow it\n",
                         path.c_str(), command.line);
            return 0;
        }
    }
    return 1;
}
