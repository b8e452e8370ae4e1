#pragma once

#include <string>

struct SModelPictureOptions
{
    std::string installFolder;   // holds Gfx/
    std::string outFolder;       // made when missing
    bool loseDevice = false;
    bool verboseCaps = false;
};

// Makes the renderer as the game does (a draw manager on a window, through
// the component factory: windowed, CHECK_WIDTH x CHECK_HEIGHT, no
// multisampling), loads the crate and the skinned strip, and saves the back
// buffer of one frame each as outFolder/cube.png, outFolder/skinned.png (the
// strip skinned on the CPU) and outFolder/skinned_device.png (the same pose
// skinned by the device's indexed vertex blending).
// With loseDevice the device is then lost and restored through the draw
// manager and the handles, and the crate drawn again as restored.png.
// Every failure logs an "ERROR: " line. 0 when every picture was saved, else 1.
//
// Threads: the calling thread becomes the graphics thread.
int RunModelPictures(const SModelPictureOptions& options);

// The back buffer's size, in pixels.
constexpr int CHECK_WIDTH = 256;
constexpr int CHECK_HEIGHT = 256;
