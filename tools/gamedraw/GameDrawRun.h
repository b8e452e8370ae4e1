#pragma once

#include <cstdint>
#include <string>

// What a gamedraw run is asked for.
struct SGameDrawOptions
{
    std::string installFolder;   // made absolute by the caller
    std::string outFolder;       // made absolute; the pictures and the log
    bool graphicsThread = false;
    uint32_t frames = 30;        // the game frames after the mode pictures; pedestrians.png is the last
    uint32_t loseDeviceAt = 0;   // 0: never
};

// Starts the display and the game's draw manager as the game does, builds
// the test map and its badges, draws the fixed frame steps and writes the
// pictures; one line a frame on standard output. 0 when everything was drawn
// and written, 1 otherwise (with "ERROR: " lines).
int RunGameDraw(const SGameDrawOptions& options);
