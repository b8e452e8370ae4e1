#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A soundcheck script: what the game asks of its sound system, tick by
// tick. One command a line, each led by the 20 ms tick it is done at
// (counted from 0; a line's tick is never below the line before's).
//
//   # a comment; blank lines are skipped
//   TICK play NAME LOOPS XFADE   a sound by name (loops 0 as the game's 0)
//   TICK stop FORMAT             stop a category: 1, 2, 4, 8, 16, 32 or the
//                                all-types code 1280065842
//   TICK resume FORMAT           resume one
//   TICK mute CHANNEL 0|1        music, event, layered or ambient
//   TICK volume CHANNEL LEVEL    effects, movie, music, event, layered or
//                                ambient; LEVEL a number (0..1 is in range)
//   TICK group NAME LOOPS        a layered music group
//   TICK flag NAME 0|1           a group's layers closed (1) or kept paused
//                                (0) when they fade out, as the world does
//                                before it plays another group
//   TICK emitter ID X Y Z NAME [LOOPS]  source ID (1..64) placed at X Y Z
//                                plays NAME (LOOPS default 1)
//   TICK distances ID MAX MIN    source ID's attenuation distances
//   TICK listener X Y Z          the listener's position
//   TICK focus 0|1               the game window loses (0) or gains (1)
//                                the focus
//   TICK end                     the mix ends before this tick (TICK ticks
//                                rendered); nothing may follow
//
// Threads: any.
enum class ESoundCheckCommand
{
    Play,
    Stop,
    Resume,
    Mute,
    Volume,
    Group,
    Flag,
    Emitter,
    Distances,
    Listener,
    Focus,
    End,
};

enum class ESoundCheckChannel
{
    Effects,
    Movie,
    Music,
    Event,
    Layered,
    Ambient,
};

struct SSoundCheckCommand
{
    int line = 0;
    std::string text;           // the line as written, for the transcript
    int32_t tick = 0;
    ESoundCheckCommand kind = ESoundCheckCommand::Play;
    ESoundCheckChannel channel = ESoundCheckChannel::Music;
    std::string name;           // the sound or group name
    int32_t number = 0;         // loops, format, flag or source id
    int32_t second = 0;         // play's cross-fade flag, emitter's loops
    float values[3] = {0.0f, 0.0f, 0.0f};   // a volume, a position or distances
};

constexpr int32_t SOUNDCHECK_MAX_EMITTERS = 64;

// 1 when the script was read and ends with an "end" line; 0 with an
// "ERROR: soundcheck: FILE:LINE: " line on stderr for an unreadable file,
// an overlong line, a tick out of order, an unknown command or its wrong
// words (numbers out of range included).
int ReadSoundCheckScript(const std::string& path, std::vector<SSoundCheckCommand>& commands);
