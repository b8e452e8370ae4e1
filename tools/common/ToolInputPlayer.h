#pragma once

#include "tools/common/ToolInputScript.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class MWin;
namespace platform
{
struct SWindow;
}

// Plays the input commands of a tool's script (ToolInputScript.h) into the
// window system's own event queue, so that the next pump translates them
// as a player's input and the window tree routes them; keeps where the
// pointer was left, for the commands that name no position, and the hover
// and focus windows the transcript named last.
//
// Threads: the main thread (the window's).
class CToolInputPlayer
{
public:
    enum class EResult
    {
        Pushed,
        NoControl,    // "@NAME" names no control the finder knows
        NotQueued,    // a dead window, a key name unknown, a full queue
    };

    // The control a "@NAME" position names (its centre is the point);
    // null when there is none. Each tool looks in its own windows.
    using ControlFinder = std::function<MWin*(const std::string& name)>;

    // The input of Move to Type (other kinds push nothing and fail with
    // NotQueued); the pointer stays where it went only when it was pushed.
    EResult Push(platform::SWindow* window, const SToolInputCommand& command, const ControlFinder& find);

    // The next command that puts the pointer somewhere (move, press,
    // release, click, doubleclick) goes to this pixel instead of its POS:
    // for a tool that works the pixel out itself, such as an object's place
    // on the screen. Used once.
    void SetPendingPosition(int32_t x, int32_t y) { m_Pending = SPoint{x, y}; }

    // "  hover NAME" and "  focus NAME" for each whose name changed since the
    // last call, in that order (the first call compares with an empty name,
    // so it names both).
    void TakeHoverAndFocusChanges(std::vector<std::string>& lines);

private:
    struct SPoint
    {
        int32_t x = 0;
        int32_t y = 0;
    };

    bool Resolve(const SToolInputCommand& command, const ControlFinder& find, int32_t& x, int32_t& y);

    int32_t m_PointerX = 0;
    int32_t m_PointerY = 0;
    std::optional<SPoint> m_Pending;
    // What the transcript said last.
    std::string m_Hover;
    std::string m_Focus;
};

// The names the transcript gives windows: a window's own name, "-" for
// none; the window the pointer rests over and the keyboard-focus window.
std::string GetToolWindowName(const MWin* window);
std::string GetToolHoverName();
std::string GetToolFocusName();
