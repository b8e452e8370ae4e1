/*
 * Chooses which random state a save records: ResumeSeed while the calling thread is marked as
 * working between turns, otherwise the generator's state. After a load the recorded state is given
 * back once.
 */
#include "game/World/WorldRandomState.h"

#include "platform/os/CrtRandom.h"
#include "game/World/World.h"

namespace
{
thread_local bool t_BetweenTurns = false;
} // namespace

CBetweenTurnsWork::CBetweenTurnsWork() : m_Outer(t_BetweenTurns)
{
    t_BetweenTurns = true;
}

CBetweenTurnsWork::~CBetweenTurnsWork()
{
    // Restores the earlier mark instead of clearing it, so an inner object that ends leaves an
    // outer one in force.
    t_BetweenTurns = m_Outer;
}

bool CBetweenTurnsWork::IsRunningOnThisThread()
{
    return t_BetweenTurns;
}

uint32_t CWorld::CaptureRandomState() const
{
    return CBetweenTurnsWork::IsRunningOnThisThread() ? ResumeSeed.load() : platform::CrtRandState();
}

void CWorld::ResumeLoadedRandomState()
{
    if (HasLoadedRandomState == 0) {
        return;
    }
    // Cleared so that a second call cannot rewind the generator.
    HasLoadedRandomState = 0;
    platform::CrtSrand(LoadedRandomState);
}
