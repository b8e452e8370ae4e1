#include "tools/common/ToolInputScript.h"

#include "tools/common/ToolArguments.h"

namespace
{
// Positions and offsets stay within what a window of the program can be.
constexpr int64_t MAX_COORDINATE = 16384;
constexpr int64_t MAX_FRAMES = 3600;
constexpr int64_t MAX_MS = 60000;
constexpr int64_t MAX_NOTCHES = 100;
// A picture name becomes part of a file name: letters, digits, '-' and '_'.
constexpr size_t MAX_NAME = 64;

constexpr const char* INPUT_NAMES[] = {"move", "press",  "release", "click", "doubleclick", "wheel", "key",
                                       "keydown", "keyup", "type",  "wait",  "png",         "do"};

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
bool ParsePosition(const std::vector<std::string>& words, size_t at, SToolInputPosition& position)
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

bool ParseButtonAndPosition(const std::vector<std::string>& words, SToolInputCommand& command)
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
} // namespace

bool IsToolInputCommand(const std::vector<std::string>& words)
{
    if (words.empty()) {
        return false;
    }
    const std::string& name = words[0];
    if (name == "wait") {
        // A count, right or wrong, is the frame wait's; a word is the tool's own.
        return words.size() > 1 && words[1][0] >= '0' && words[1][0] <= '9';
    }
    for (const char* input : INPUT_NAMES) {
        if (name == input) {
            return true;
        }
    }
    return false;
}

void SplitToolInputLine(const std::string& raw, const std::vector<std::string>& words, std::string& text,
                        std::string& rest)
{
    // What "type" types: the line after its word, as written.
    const size_t from = raw.find(words[0]);
    const size_t start = raw.find_first_not_of(" \t", from + words[0].size());
    rest = start == std::string::npos ? std::string() : raw.substr(start);
    text = raw.substr(from);
    if (words[0] != "type") {
        text = words[0];
        for (size_t i = 1; i < words.size(); ++i) {
            text += " " + words[i];
        }
    }
}

bool ParseToolInputCommand(const std::vector<std::string>& words, const std::string& rest,
                           SToolInputCommand& command)
{
    const std::string& name = words[0];
    int64_t number = 0;
    if (name == "move") {
        command.kind = EToolInputCommand::Move;
        // Bare, it goes where an "at" aimed (else it stays where it is).
        return ParsePosition(words, 1, command.position);
    }
    if (name == "press" || name == "release" || name == "click" || name == "doubleclick") {
        command.kind = name == "press"     ? EToolInputCommand::Press
                       : name == "release" ? EToolInputCommand::Release
                       : name == "click"   ? EToolInputCommand::Click
                                           : EToolInputCommand::DoubleClick;
        return ParseButtonAndPosition(words, command);
    }
    if (name == "wheel") {
        command.kind = EToolInputCommand::Wheel;
        if (words.size() != 2 || !ParseToolNumber(words[1].c_str(), -MAX_NOTCHES, MAX_NOTCHES, number) ||
            number == 0) {
            return false;
        }
        command.number = int32_t(number);
        return true;
    }
    if (name == "key" || name == "keydown" || name == "keyup") {
        command.kind = name == "key" ? EToolInputCommand::Key
                                     : (name == "keydown" ? EToolInputCommand::KeyDown : EToolInputCommand::KeyUp);
        // A key whose name has a blank ("Keypad +") is its words joined.
        command.word.clear();
        for (size_t i = 1; i < words.size(); ++i) {
            command.word += (i > 1 ? " " : "") + words[i];
        }
        return words.size() >= 2;
    }
    if (name == "type") {
        command.kind = EToolInputCommand::Type;
        command.word = rest;
        // A line's blanks at its ends are lost to its reading: quoted, the
        // text inside the quotes is typed as it stands ("   " three blanks).
        const size_t last = rest.find_last_not_of(" \t");
        if (last != std::string::npos && last >= 1 && rest.front() == '"' && rest[last] == '"') {
            command.word = rest.substr(1, last - 1);
        }
        return !command.word.empty();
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
        command.kind = ms ? EToolInputCommand::WaitMs : EToolInputCommand::WaitFrames;
        if (!ParseToolNumber(count.c_str(), 1, ms ? MAX_MS : MAX_FRAMES, number)) {
            return false;
        }
        command.number = int32_t(number);
        return true;
    }
    if (name == "do") {
        // The program's own step: its words are the tool's to read.
        command.kind = EToolInputCommand::Do;
        command.words.assign(words.begin() + 1, words.end());
        return !command.words.empty();
    }
    if (name == "png") {
        command.kind = EToolInputCommand::Png;
        command.word = words.size() == 2 ? words[1] : std::string();
        return words.size() == 2 && IsPictureName(command.word);
    }
    return false;
}
