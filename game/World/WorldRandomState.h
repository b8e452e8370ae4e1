#pragma once
// The game's random state in a saved game, so a loaded game draws the same
// numbers as the game that was saved would have: the world records it at the
// end of its stream and gives it back to the game thread's generator once
// the loaded game is set up (CWorld::CaptureRandomState,
// CWorld::ResumeLoadedRandomState).
#include <cstdint>

// The saved game's version from which the random state is kept; an older
// save loads with the generator as it stands and says so.
constexpr int32_t RANDOM_STATE_SAVE_VERSION = 247;

// Marks the calling thread as doing the work between turns while it lives:
// a save it makes meanwhile (the autosave) records the world's ResumeSeed,
// the state the game thread goes on from, not this thread's generator,
// which the turn's batches seed and draw from.
class CBetweenTurnsWork
{
public:
    CBetweenTurnsWork();
    ~CBetweenTurnsWork();
    CBetweenTurnsWork(const CBetweenTurnsWork&) = delete;
    CBetweenTurnsWork& operator=(const CBetweenTurnsWork&) = delete;

    static bool IsRunningOnThisThread();

private:
    bool m_Outer;   // the mark as it was, put back at the end
};
