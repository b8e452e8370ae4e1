#pragma once

#include "game/processes/ProjectileSceneNodeProcess.h"

// Moves one figure of a unit's group of character models along a
// Catmull-Rom path (a troop thrown back): the path's point is added to
// where the figure stood when the process was made. A group that cannot
// move its figures is left as it is while the process runs out its time.
//
// Threads: game thread only, as the process manager runs it.
class CAnimateFlyBackProcess : public CProjectileSceneNodeProcess
{
public:
    CAnimateFlyBackProcess(CSceneNode* group, int32_t characterIndex, const float p0[3], const float p1[3],
                           const float p2[3], const float p3[3], float flightSeconds, int32_t hideAtEnd,
                           int32_t detachAtEnd);

    // No time-out is counted.
    void OnUpdate(uint32_t elapsedMs) override;

    int32_t GetCharacterIndex() const { return m_CharacterIndex; }
    const float* GetStartPosition() const { return m_Start; }

private:
    int32_t m_CharacterIndex;
    float m_Start[3] = {0.0f, 0.0f, 0.0f};
};
