#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/ProcessTimeout.h"
#include "engine/Core/SmartPtr.h"
#include "game/processes/ProcessTypes.h"

#include <cstdint>

class CCamera;
class CSceneNode;
class ICatmullRomSplineMotionPath;

// Flies a scene node (a missile's particle effect) along a four-point
// Catmull-Rom path in a given time: the path starts at p1 at time 0 and
// reaches p2 at the flight time, p0 and p3 shaping its ends. At the end the
// node is hidden and taken off its parent when asked. A time-out beside it
// tells its listener once (a tactical spell's effect process waits for the
// missile's hit up to 20 s).
//
// The node and the listener's process are referenced until the process
// ends, so neither goes away under it.
//
// Threads: game thread only, as the process manager runs it.
class CProjectileSceneNodeProcess : public CProcess, public CProcessTimeout
{
public:
    static constexpr uint32_t TYPE = ProcessType::WORLD_ANIMATION;

    // Points are three floats each; flightSeconds the time from p1 to p2.
    // listener: a process that is also an IProcessTimeoutListener (any
    // other is not told); null for none. The camera is not kept.
    CProjectileSceneNodeProcess(CSceneNode* node, const float p0[3], const float p1[3], const float p2[3],
                                const float p3[3], float flightSeconds, int32_t hideAtEnd, int32_t detachAtEnd,
                                uint32_t timeoutMs, SmartPtr<CProcess> listener, CCamera* camera);
    ~CProjectileSceneNodeProcess() override;

    void OnUpdate(uint32_t elapsedMs) override;
    // Hides and detaches the node as asked and lets go of it and of the
    // listener.
    void Kill() override;

    float GetRemainingSeconds() const { return m_Remaining; }
    CSceneNode* GetNode() const { return m_Node.Get(); }
    bool HasPath() const { return m_Path.Get() != nullptr; }

protected:
    // Steps the remaining time; false once the flight is over (the process
    // killed), else the path's position at the time reached.
    bool AdvanceFlight(uint32_t elapsedMs, float position[3]);

private:
    void ReleaseNode();

    SmartPtr<CSceneNode> m_Node;
    SmartPtr<ICatmullRomSplineMotionPath> m_Path;
    SmartPtr<CProcess> m_Listener;
    float m_Remaining;
    int32_t m_HideAtEnd;
    int32_t m_DetachAtEnd;
};
