#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One time of --at: the step it falls on (1/30 s steps) and its text as
// the picture's name gives it ("0.5" for DIR/NAME_0.5.png).
struct SEffectViewTime
{
    uint32_t step = 0;
    std::string text;
};

struct SEffectViewOptions
{
    std::string installFolder;
    std::string userFolder;              // --user: its Effects (and other own files) load after the install's
    std::string effect;                  // the effect sequence started
    std::string pngPrefix;               // DIR/NAME: DIR/NAME_0.5.png for the time 0.5
    std::vector<SEffectViewTime> times;  // ascending steps; the run ends with the last
    uint32_t lastStep = 90;              // steps 0 .. lastStep (3 s without --at)
    bool hasTarget = false;              // --target: the beams' target point, relative to the effect
    float target[3] = {0.0f, 0.0f, 0.0f};
    uint32_t seed = 1;                   // the effects' random numbers
    bool nullDevice = false;             // draw on the recording null device: counts, no pictures
    bool graphicsThread = false;         // as the game's -GFXTHREAD
};

// Starts the display (or the null device), the resource folders and the
// draw manager as the game does, loads the definitions, creates the effect
// manager and the effect renderer as the game's initialisation does, builds
// a scene with a fixed camera over a ground quad and starts the effect at
// the origin. Then steps the clock by 1/30 s: the manager's Update, the
// renderer's, the frame drawn; a line of counts for every step and the
// pictures asked for. 0 when every step worked, 1 otherwise (the reason in
// an ERROR line): an effect the definitions lack is one.
int RunEffectView(const SEffectViewOptions& options);
