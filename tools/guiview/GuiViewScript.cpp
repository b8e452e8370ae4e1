/*
 * Reads a script file into a list of input commands, one line at a time, stopping at the first
 * line that cannot be used. The shared tool-input helpers split and parse each line, and a command
 * keeps its line number and text for later reports.
 */
#include "tools/guiview/GuiViewScript.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int ReadGuiViewScript(const std::string& path, std::vector<SToolInputCommand>& commands)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "ERROR: guiview: the script %s cannot be read\n", path.c_str());
        return 0;
    }
    commands.clear();
    std::string text;
    int lineNumber = 0;
    while (std::getline(file, text)) {
        ++lineNumber;
        // Measured before the carriage return is dropped, so a CRLF line has one character less to
        // use.
        if (text.size() > MAX_TOOL_INPUT_LINE) {
            std::fprintf(stderr, "ERROR: guiview: %s:%d: a line of more than %zu characters\n", path.c_str(),
                         lineNumber, MAX_TOOL_INPUT_LINE);
            return 0;
        }
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        std::istringstream line(text);
        std::vector<std::string> words;
        for (std::string word; line >> word;) {
            // Only a word that starts with # opens a comment: "A #b" gives the single word "A",
            // while "A#b" stays whole.
            if (word[0] == '#') {
                break;
            }
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        SToolInputCommand command;
        command.line = lineNumber;
        std::string rest;
        SplitToolInputLine(text, words, command.text, rest);
        if (!ParseToolInputCommand(words, rest, command)) {
            std::fprintf(stderr, "ERROR: guiview: %s:%d: not a command: %s\n", path.c_str(), lineNumber,
                         command.text.c_str());
            return 0;
        }
        commands.push_back(command);
    }
    return 1;
}
