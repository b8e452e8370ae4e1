/*
 * Turns a script file into a list of commands, line by line: the comment is cut off, the rest is
 * split at whitespace, and the first word decides what may follow it. Commands are only checked
 * here, not run. The first bad line ends the read with one message on stderr, and the caller's
 * list is replaced only after the whole file has passed.
 */
#include "tools/netcheck/NetCheckScript.h"

#include "tools/common/ToolArguments.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
// Below the uint32_t maximum, so a number within this bound survives the narrowing in
// ReadScriptNumber.
constexpr int64_t MAX_SCRIPT_NUMBER = 100000000;

int ScriptError(const std::string& path, int line, const std::string& problem)
{
    std::fprintf(stderr, "ERROR: netcheck: %s line %d: %s\n", path.c_str(), line, problem.c_str());
    return 0;
}

// Sets hasNumber too, which keeps an explicit 0 apart from a number left out.
bool ReadScriptNumber(const std::string& word, SNetCheckCommand& command)
{
    int64_t value = 0;
    if (!ParseToolNumber(word.c_str(), 0, MAX_SCRIPT_NUMBER, value)) {
        return false;
    }
    command.number = uint32_t(value);
    command.hasNumber = true;
    return true;
}
} // namespace

int ReadNetCheckScript(const std::string& path, std::vector<SNetCheckCommand>& commands)
{
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "ERROR: netcheck: cannot read the script %s\n", path.c_str());
        return 0;
    }
    std::vector<SNetCheckCommand> read;
    std::string text;
    int lineNumber = 0;
    while (std::getline(file, text)) {
        ++lineNumber;
        const size_t hash = text.find('#');
        // Cut before the split, so a '#' inside a word counts as well: "ping a#b" queries "a".
        if (hash != std::string::npos) {
            text.erase(hash);
        }
        std::istringstream words(text);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) {
            parts.push_back(word);
        }
        if (parts.empty()) {
            continue;
        }
        SNetCheckCommand command;
        command.line = lineNumber;
        command.verb = parts[0];
        // Index of the word where a number may stand: 1 after a plain verb, 2 after "expect
        // digest" or "expect pong".
        size_t numberAt = 1;
        bool numberNeeded = false;
        if (command.verb == "expect") {
            if (parts.size() < 2 || (parts[1] != "digest" && parts[1] != "pong")) {
                return ScriptError(path, lineNumber, "expect takes 'digest' or 'pong'");
            }
            command.verb += " " + parts[1];
            numberAt = 2;
        } else if (command.verb == "send" || command.verb == "wait") {
            numberNeeded = true;
        } else if (command.verb == "ping") {
            if (parts.size() > 2) {
                return ScriptError(path, lineNumber, "ping takes at most one query");
            }
            // Stored at once because the argument is text: "ping 5" keeps "5" here and leaves
            // hasNumber false.
            command.text = parts.size() == 2 ? parts[1] : std::string();
            read.push_back(command);
            continue;
        } else if (command.verb != "wait-connected" && command.verb != "done" && command.verb != "hold" &&
                   command.verb != "quit") {
            return ScriptError(path, lineNumber, "unknown command '" + command.verb + "'");
        }
        const bool takesNumber = numberNeeded || command.verb == "wait-connected" || numberAt == 2;
        // "hold" allows one word in all, "wait" two and "expect pong" three, so "wait 5 6" fails
        // here.
        if (parts.size() > numberAt + (takesNumber ? 1 : 0)) {
            return ScriptError(path, lineNumber, "too many words after '" + command.verb + "'");
        }
        if (parts.size() == numberAt + 1 && !ReadScriptNumber(parts[numberAt], command)) {
            return ScriptError(path, lineNumber, "'" + parts[numberAt] + "' is not a number");
        }
        if (numberNeeded && !command.hasNumber) {
            return ScriptError(path, lineNumber, command.verb + " takes a number");
        }
        read.push_back(command);
    }
    commands.swap(read);
    return 1;
}
