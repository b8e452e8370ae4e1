/*
 * Turns a script file into a list of commands, stopping at the first line that breaks a rule.
 * ReadSoundCheckScript splits a line into words, checks the tick itself and hands the words to
 * ParseCommand, which picks the kind from the second word and fills the fields through the small
 * Parse helpers. Those helpers only answer true or false; the message with file and line number is
 * printed by the reader. The caller's list changes only once the whole file has passed.
 */
#include "tools/soundcheck/SoundCheckScript.h"

#include "tools/common/ToolArguments.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
// Lines longer than this are no script a person wrote.
constexpr size_t MAX_LINE = 1024;
// An hour of 20 ms ticks: far beyond any check, small enough to render.
constexpr int64_t MAX_TICK = 180000;
// Bounds the loop counts of play, group and emitter alike.
constexpr int64_t MAX_LOOPS = 1000;
// The highest code ParseFormat lets through, 1280065842 in a script. It fits in 32 bits, which
// ParseNumber's narrowing relies on.
constexpr int64_t ALL_TYPES_FORMAT = 0x4C4C4132;
// Coordinates and distances in game units: the map is far smaller.
constexpr float MAX_COORDINATE = 1.0e7f;

struct SChannelName
{
    const char* name;
    ESoundCheckChannel channel;
};
const SChannelName CHANNEL_NAMES[] = {
    {"effects", ESoundCheckChannel::Effects}, {"movie", ESoundCheckChannel::Movie},
    {"music", ESoundCheckChannel::Music},     {"event", ESoundCheckChannel::Event},
    {"layered", ESoundCheckChannel::Layered}, {"ambient", ESoundCheckChannel::Ambient},
};

// The value is left alone on failure. Both bounds must fit in int32_t, because the range check is
// all that keeps the cast below from cutting the number.
bool ParseNumber(const std::string& word, int64_t low, int64_t high, int32_t& value)
{
    int64_t number = 0;
    if (!ParseToolNumber(word.c_str(), low, high, number)) {
        return false;
    }
    value = int32_t(number);
    return true;
}

// A decimal number with a point whatever the locale; finite and within
// +-MAX_COORDINATE.
bool ParseFloat(const std::string& word, float& value)
{
    float parsed = 0.0f;
    const char* end = word.data() + word.size();
    const std::from_chars_result result = std::from_chars(word.data(), end, parsed);
    // Comparing the end pointer refuses trailing characters such as "1.5x". from_chars also
    // accepts "inf" and "nan", and a NaN would pass the fabs comparison, so isfinite has to catch
    // it.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed) || std::fabs(parsed) > MAX_COORDINATE) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseFlag(const std::string& word, int32_t& value)
{
    return ParseNumber(word, 0, 1, value);
}

// Names match exactly, case included. effectsAndMovie is true for volume and false for mute, so
// "mute effects 1" fails here although the name is known; the channel has been written by then,
// but the reader drops the whole command.
bool ParseChannel(const std::string& word, bool effectsAndMovie, ESoundCheckChannel& channel)
{
    for (const SChannelName& entry : CHANNEL_NAMES) {
        if (word == entry.name) {
            // Effects and the movie have a volume but no mute switch.
            const bool muted = entry.channel != ESoundCheckChannel::Effects &&
                               entry.channel != ESoundCheckChannel::Movie;
            channel = entry.channel;
            return effectsAndMovie || muted;
        }
    }
    return false;
}

bool ParseFormat(const std::string& word, int32_t& format)
{
    int32_t value = 0;
    if (!ParseNumber(word, 0, ALL_TYPES_FORMAT, value)) {
        return false;
    }
    // Other codes are the sound system's to refuse; a script may try them.
    format = value;
    return true;
}

// The words after the tick; false when they do not fit the command.
bool ParseCommand(const std::vector<std::string>& words, SSoundCheckCommand& command)
{
    const std::string& name = words[1];
    // Counts the arguments alone: "40 play horn 0 1" has five words, so count is 3 and the
    // arguments are words[2] to words[4]. The caller guarantees two words; with fewer, this
    // unsigned subtraction would wrap.
    const size_t count = words.size() - 2;
    if (name == "play") {
        command.kind = ESoundCheckCommand::Play;
        command.name = count == 3 ? words[2] : std::string();
        // The count is tested first in each of these chains, so a short line never reads past the
        // end of words.
        return count == 3 && ParseNumber(words[3], 0, MAX_LOOPS, command.number) && ParseFlag(words[4], command.second);
    }
    if (name == "stop" || name == "resume") {
        command.kind = name == "stop" ? ESoundCheckCommand::Stop : ESoundCheckCommand::Resume;
        return count == 1 && ParseFormat(words[2], command.number);
    }
    if (name == "mute") {
        command.kind = ESoundCheckCommand::Mute;
        return count == 2 && ParseChannel(words[2], false, command.channel) && ParseFlag(words[3], command.number);
    }
    if (name == "volume") {
        command.kind = ESoundCheckCommand::Volume;
        return count == 2 && ParseChannel(words[2], true, command.channel) && ParseFloat(words[3], command.values[0]);
    }
    if (name == "group") {
        command.kind = ESoundCheckCommand::Group;
        command.name = count == 2 ? words[2] : std::string();
        return count == 2 && ParseNumber(words[3], 0, MAX_LOOPS, command.number);
    }
    if (name == "flag") {
        command.kind = ESoundCheckCommand::Flag;
        command.name = count == 2 ? words[2] : std::string();
        return count == 2 && ParseFlag(words[3], command.number);
    }
    if (name == "emitter") {
        command.kind = ESoundCheckCommand::Emitter;
        // Tested up front because the name in words[6] is read unconditionally below; five
        // arguments are the fewest that reach it.
        if (count != 5 && count != 6) {
            return false;
        }
        command.name = words[6];
        // The default loop count, kept when the optional last word is absent. "0 emitter 3 10 0 -5
        // horn 2" has count 6 and replaces it with 2.
        command.second = 1;
        return ParseNumber(words[2], 1, SOUNDCHECK_MAX_EMITTERS, command.number) &&
               ParseFloat(words[3], command.values[0]) && ParseFloat(words[4], command.values[1]) &&
               ParseFloat(words[5], command.values[2]) &&
               (count == 5 || ParseNumber(words[7], 0, MAX_LOOPS, command.second));
    }
    if (name == "distances") {
        command.kind = ESoundCheckCommand::Distances;
        // values[0] takes the maximum and values[1] the minimum. ParseFloat admits negative
        // numbers, so the sign is tested here, after both are parsed.
        return count == 3 && ParseNumber(words[2], 1, SOUNDCHECK_MAX_EMITTERS, command.number) &&
               ParseFloat(words[3], command.values[0]) && ParseFloat(words[4], command.values[1]) &&
               command.values[0] >= 0.0f && command.values[1] >= 0.0f;
    }
    if (name == "listener") {
        command.kind = ESoundCheckCommand::Listener;
        return count == 3 && ParseFloat(words[2], command.values[0]) && ParseFloat(words[3], command.values[1]) &&
               ParseFloat(words[4], command.values[2]);
    }
    if (name == "focus") {
        command.kind = ESoundCheckCommand::Focus;
        return count == 1 && ParseFlag(words[2], command.number);
    }
    if (name == "end") {
        command.kind = ESoundCheckCommand::End;
        return count == 0;
    }
    return false;
}
} // namespace

int ReadSoundCheckScript(const std::string& path, std::vector<SSoundCheckCommand>& commands)
{
    // Binary mode can leave a carriage return at the end of a line; the split into words drops it
    // as white space.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "ERROR: soundcheck: the script %s cannot be read\n", path.c_str());
        return 0;
    }
    std::vector<SSoundCheckCommand> read;
    std::string text;
    int lineNumber = 0;
    int32_t lastTick = 0;
    while (std::getline(file, text)) {
        ++lineNumber;
        // The length covers the raw line, comment and spacing included: 1024 characters pass, 1025
        // do not.
        if (text.size() > MAX_LINE) {
            std::fprintf(stderr, "ERROR: soundcheck: %s:%d: a line of more than %zu characters\n", path.c_str(),
                         lineNumber, MAX_LINE);
            return 0;
        }
        std::istringstream line(text);
        std::vector<std::string> words;
        for (std::string word; line >> word;) {
            // A # opens a comment only at the start of a word, so "horn#2" remains one name while
            // "horn #2" is cut after "horn".
            if (word[0] == '#') {
                break;
            }
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        SSoundCheckCommand command;
        command.line = lineNumber;
        // Rebuilt from the words with single spaces and without the comment: "5   end  # done"
        // becomes "5 end".
        command.text = words[0];
        for (size_t i = 1; i < words.size(); ++i) {
            command.text += " " + words[i];
        }
        // Blank and comment lines have been skipped already, so they may still follow the end.
        if (!read.empty() && read.back().kind == ESoundCheckCommand::End) {
            std::fprintf(stderr, "ERROR: soundcheck: %s:%d: a command after the end: %s\n", path.c_str(), lineNumber,
                         command.text.c_str());
            return 0;
        }
        // A tick with no command fails here too, which gives ParseCommand the second word it reads
        // unchecked.
        if (words.size() < 2 || !ParseNumber(words[0], 0, MAX_TICK, command.tick)) {
            std::fprintf(stderr, "ERROR: soundcheck: %s:%d: a line starts with its tick (0..%lld): %s\n",
                         path.c_str(), lineNumber, static_cast<long long>(MAX_TICK), command.text.c_str());
            return 0;
        }
        // Equal ticks pass, and commands sharing a tick keep their order in the file.
        if (command.tick < lastTick) {
            std::fprintf(stderr, "ERROR: soundcheck: %s:%d: tick %d comes before the line above's %d\n",
                         path.c_str(), lineNumber, command.tick, lastTick);
            return 0;
        }
        if (!ParseCommand(words, command)) {
            std::fprintf(stderr, "ERROR: soundcheck: %s:%d: not a command: %s\n", path.c_str(), lineNumber,
                         command.text.c_str());
            return 0;
        }
        lastTick = command.tick;
        read.push_back(command);
    }
    // An empty script fails the same way; testing empty() first keeps back() off an empty list.
    if (read.empty() || read.back().kind != ESoundCheckCommand::End) {
        std::fprintf(stderr, "ERROR: soundcheck: %s: no \"TICK end\" line at the end\n", path.c_str());
        return 0;
    }
    commands.swap(read);
    return 1;
}
