#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class CBasicGameShell;

// The wait of a tool's command under way, counted in the program's own
// frames (the passes of its message loop): a number of frames, a time to
// pass, a picture of the frame as drawn to be written, and, on the graphics
// thread, where a pass draws nothing, two frames drawn after the passes.
// On a fixed time step (SetTimeStep) the program's time is counted in
// frames and every frame is drawn.
//
// Threads: the game thread (the program's main thread).
class CToolFrameWait
{
public:
    // stepMs: the program's fixed frame time; 0 for real time.
    void SetTimeStep(int64_t stepMs) { m_TimeStepMs = stepMs; }
    int64_t GetTimeStep() const { return m_TimeStepMs; }
    // On a time step: the shell's frames take it, and every frame is drawn
    // (ToolFrameLimiter.h) once the draw manager is there, unless it draws
    // on its graphics thread, whose limiter cannot be swapped under it (the
    // waits there count the frames drawn instead). Called on every pass
    // until the frames start: the draw manager comes on a later one.
    void ApplyTimeStep(CBasicGameShell& shell);

    // Over after that many more passes (0: at the next check).
    void WaitFrames(int32_t frames) { m_Frames = frames; }
    // At least that long: on a time step as many frames as the time covers
    // (at least one), else by the wall clock.
    void WaitMs(int32_t ms);

    // PREFIX_NAME.png.
    static std::string MakePicturePath(const std::string& prefix, const std::string& name);
    // The frame just drawn as a PNG at path, taken in the next frame's task
    // pass; the wait then lasts until the file is there. An old file of
    // that name goes first. False when the draw manager refused the shot,
    // with "the picture PATH was refused" in errorOut.
    bool TakePicture(const std::string& path, std::string& errorOut);

    // Asked once a pass: true once the wait is over. A picture not written
    // within 120 passes ends its part of the wait all the same, with "the
    // picture PATH was not written" in failureOut (else it is left alone).
    bool IsOver(std::string& failureOut);

private:
    bool IsDrawnAfterPasses();
    bool IsPictureSaved(std::string& failureOut);

    int64_t m_TimeStepMs = 0;
    bool m_EveryFrameDrawn = false;
    int32_t m_Frames = 0;
    std::chrono::steady_clock::time_point m_Until;
    // On the graphics thread a pass does not draw: once the passes are
    // counted, the wait lasts until two frames are drawn after the last one.
    bool m_DrawnFramesCounted = false;
    uint32_t m_FramesBefore = 0;
    std::string m_PicturePath;
    int32_t m_PictureFrames = 0;
};
