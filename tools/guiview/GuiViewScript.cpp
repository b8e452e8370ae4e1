#include "tools/guiview/GuiViewScript.h"

#include "tools/common/ToolArguments.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
// Lines longer than this are no script a person wrote.
constexpr size_t MAX_LINE = 1024;
// Positions and offsets stay within what a window of the program can be.
constexpr int64_t MAX_COORDINATE = 16384;
constexpr int64_t MAX_FRAMES = 3600;
constexpr int64_t MAX_MS = 60000;
constexpr int64_t MAX_NOTCHES = 100;
// A picture name becomes part of a file name: letters, digits, '-' and '_'.
constexpr size_t MAX_NAME = 64;

bool IsPictureName(const std::string& name)
{
    if (name.empty() || name.size() > MAX_NAME) {
        return false;
    }
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

bool ParseCoordinate(const std::string& word, int32_t& value)
{
    int64_t number = 0;
    if (!ParseToolNumber(word.c_str(), -MAX_COORDINATE, MAX_COORDINATE, number)) {
        return false;
    }
    value = int32_t(number);
    return true;
}

// words from `at` on: nothing, "X Y", "@NAME" or "@NAME DX DY".
bool ParsePosition(const std::vector<std::string>& words, size_t at, SGuiViewPosition& position)
{
    const size_t left = words.size() - at;
    if (left == 0) {
        return true;
    }
    position.given = true;
    if (words[at][0] == '@') {
        position.control = words[at].substr(1);
        if (position.control.empty() || (left != 1 && left != 3)) {
            return false;
        }
        return left == 1 || (ParseCoordinate(words[at + 1], position.x) && ParseCoordinate(words[at + 2], position.y));
    }
    return left == 2 && ParseCoordinate(words[at], position.x) && ParseCoordinate(words[at + 1], position.y);
}

bool ParseButtonAndPosition(const std::vector<std::string>& words, SGuiViewCommand& command)
{
    size_t at = 1;
    if (words.size() > 1) {
        const std::string& word = words[1];
        if (word == "left" || word == "middle" || word == "right") {
            command.button = word == "left" ? 1 : (word == "middle" ? 2 : 3);
            at = 2;
        }
    }
    return ParsePosition(words, at, command.position);
}

// The words of the command after its name; false when they do not fit it.
bool ParseCommand(const std::vector<std::string>& words, const std::string& rest, SGuiViewCommand& command)
{
    const std::string& name = words[0];
    int64_t number = 0;
    if (name == "move") {
        command.kind = EGuiViewCommand::Move;
        return words.size() > 1 && ParsePosition(words, 1, command.position);
    }
    if (name == "press" || name == "release" || name == "click" || name == "doubleclick") {
        command.kind = name == "press"     ? EGuiViewCommand::Press
                       : name == "release" ? EGuiViewCommand::Release
                       : name == "click"   ? EGuiViewCommand::Click
                                           : EGuiViewCommand::DoubleClick;
        return ParseButtonAndPosition(words, command);
    }
    if (name == "wheel") {
        command.kind = EGuiViewCommand::Wheel;
        if (words.size() != 2 || !ParseToolNumber(words[1].c_str(), -MAX_NOTCHES, MAX_NOTCHES, number) ||
            number == 0) {
            return false;
        }
        command.number = int32_t(number);
        return true;
    }
    if (name == "key" || name == "keydown" || name == "keyup") {
        command.kind = name == "key" ? EGuiViewCommand::Key
                                     : (name == "keydown" ? EGuiViewCommand::KeyDown : EGuiViewCommand::KeyUp);
        command.word = words.size() == 2 ? words[1] : std::string();
        return words.size() == 2;
    }
    if (name == "type") {
        command.kind = EGuiViewCommand::Type;
        command.word = rest;
        return !rest.empty();
    }
    if (name == "wait") {
        if (words.size() != 2) {
            return false;
        }
        std::string count = words[1];
        const bool ms = count.size() > 2 && count.compare(count.size() - 2, 2, "ms") == 0;
        if (ms) {
            count.resize(count.size() - 2);
        }
        command.kind = ms ? EGuiViewCommand::WaitMs : EGuiViewCommand::WaitFrames;
        if (!ParseToolNumber(count.c_str(), 1, ms ? MAX_MS : MAX_FRAMES, number)) {
            return false;
        }
        command.number = int32_t(number);
        return true;
    }
    if (name == "do") {
        // The screen's own step: its words are the screen's part's to read.
        command.kind = EGuiViewCommand::Do;
        command.words.assign(words.begin() + 1, words.end());
        return !command.words.empty();
    }
    if (name == "png") {
        command.kind = EGuiViewCommand::Png;
        command.word = words.size() == 2 ? words[1] : std::string();
        return words.size() == 2 && IsPictureName(command.word);
    }
    return false;
}
} // namespace

int ReadGuiViewScript(const std::string& path, std::vector<SGuiViewCommand>& commands)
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
        if (text.size() > MAX_LINE) {
            std::fprintf(stderr, "ERROR: guiview: %s:%d: a line of more than %zu characters\n", path.c_str(),
                         lineNumber, MAX_LINE);
            return 0;
        }
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        std::istringstream line(text);
        std::vector<std::string> words;
        for (std::string word; line >> word;) {
            if (word[0] == '#') {
                break;
            }
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        SGuiViewCommand command;
        command.line = lineNumber;
        // What "type" types: the line after its word, as written.
        const size_t start = text.find_first_not_of(" \t", text.find(words[0]) + words[0].size());
        const std::string rest = start == std::string::npos ? std::string() : text.substr(start);
        command.text = text.substr(text.find(words[0]));
        if (words[0] != "type") {
            command.text = words[0];
            for (size_t i = 1; i < words.size(); ++i) {
                command.text += " " + words[i];
            }
        }
        if (!ParseCommand(words, rest, command)) {
            std::fprintf(stderr, "ERROR: guiview: %s:%d: not a command: %s\n", path.c_str(), lineNumber,
                         command.text.c_str());
            return 0;
        }
        commands.push_back(command);
    }
    return 1;
}
