#pragma once

#include <cstdint>
#include <string>

class CDrawManager;
class CDrawManagerNode;

namespace platform
{
struct SWindow;
}

// What the developer programs that draw through the draw manager share:
// the window, the resource folders and the draw manager started as the
// game's shell starts them, a frame drawn from a tree on the main thread or
// on the graphics thread, screenshots and the shutdown. Each logs its own
// failures with the program's name ("ERROR: tool: ...").
struct SToolGraphics
{
    const char* tool = "tool";               // the program's name for its log lines
    platform::SWindow* window = nullptr;
    CDrawManager* drawManager = nullptr;     // owned; the global one while it runs
    int32_t width = 0;                       // the back buffer's, in pixels
    int32_t height = 0;
    // Set by a program that starts its draw manager as the game does (its
    // own class and graphics thread): it makes the global draw manager and
    // its device for the window (null on the null device) and answers the
    // device initialisation's result. Null: the engine's draw manager.
    using DrawManagerStarter = int32_t (*)(platform::SWindow* window, int32_t width, int32_t height,
                                           bool graphicsThread);
    DrawManagerStarter startDrawManager = nullptr;
};

// The window (width x height client area), the game's resource folders
// (everything under install/Gfx indexed by file name), then the draw
// manager made global with the shell's device-lost step, its device, and
// the graphics thread when asked for (the game's -GFXTHREAD). False, with
// an ERROR line, when a step fails (ShutdownToolGraphics still cleans up).
bool StartToolGraphics(const std::string& install, int32_t width, int32_t height, bool graphicsThread,
                       SToolGraphics& graphics);

// The same on the recording null device, without a window or a display:
// the frames are drawn and counted, nothing is shown and no screenshot can
// be taken. ShutdownToolGraphics puts the real device back.
bool StartToolNullGraphics(const std::string& install, int32_t width, int32_t height, bool graphicsThread,
                           SToolGraphics& graphics);

// Hands root (the pool's reference passes to the draw manager) to the
// frame: without the graphics thread the task pass and the frame run here;
// with it, this waits until the thread has drawn the tree in a whole frame
// (or found the device lost). The window's messages are pumped after. False
// when the graphics thread drew nothing in time.
bool DrawToolFrame(SToolGraphics& graphics, CDrawManagerNode* root);

// Waits until every queued task has been performed (at once without the
// graphics thread). False when they were not in time.
bool WaitForToolTasks(SToolGraphics& graphics);

// The last frame drawn, written as a PNG by a screenshot task. False, with
// an ERROR line, when the shot was refused or no file came of it.
bool SaveToolScreenShot(SToolGraphics& graphics, const std::string& path);

void PumpToolWindowMessages();

// Stops the graphics thread (before the scene it draws goes).
void StopToolGraphicsThread(SToolGraphics& graphics);
// The draw manager uninitialised and deleted, the window and the window
// system closed.
void ShutdownToolGraphics(SToolGraphics& graphics);

// The log file's lines on standard output, so a run shows every ERROR line
// where it is read.
void PrintToolLog(const std::string& path);
