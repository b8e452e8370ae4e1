/*
 * Moves a scene node along a spline by counting the remaining flight time down and evaluating the
 * path at the time already flown. Each update steps the base process, then the time-out, then the
 * flight, and stops as soon as one of them has ended the process. Kill and the destructor share
 * ReleaseNode, which drops the node after the first call, so hiding and detaching happen once.
 */
#include "game/processes/ProjectileSceneNodeProcess.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IProcessTimeoutListener.h"
#include "engine/ICatmullRomSplineMotionPath.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"

namespace
{
GFXVector3 ToVector(const float point[3])
{
    GFXVector3 vector;
    vector.x = point[0];
    vector.y = point[1];
    vector.z = point[2];
    return vector;
}
} // namespace

// The time-out gets the listener as a plain pointer, null when the process lacks that interface;
// m_Listener holds the reference that keeps it alive.
CProjectileSceneNodeProcess::CProjectileSceneNodeProcess(CSceneNode* node, const float p0[3], const float p1[3],
                                                         const float p2[3], const float p3[3], float flightSeconds,
                                                         int32_t hideAtEnd, int32_t detachAtEnd, uint32_t timeoutMs,
                                                         SmartPtr<CProcess> listener, CCamera* /*camera*/)
    : CProcess(TYPE), CProcessTimeout(timeoutMs, dynamic_cast<IProcessTimeoutListener*>(listener.Get())),
      m_Node(node), m_Listener(listener), m_Remaining(flightSeconds), m_HideAtEnd(hideAtEnd),
      m_DetachAtEnd(detachAtEnd)
{
    SetName("CProjectileSceneNodeProcess");
    m_Path.Attach(CreateCatmullRomSplineMotionPath());
    // Without a path the process still exists, and AdvanceFlight kills it in its first update.
    if (!m_Path) {
        EchoDebugMessage("CProjectileSceneNodeProcess FAILED to create catmull rom spline");
        return;
    }
    // The outer points share their neighbours' times, so the whole flight time is spent between p1
    // and p2.
    m_Path->AddPoint(ToVector(p0), 0.0f);
    m_Path->AddPoint(ToVector(p1), 0.0f);
    m_Path->AddPoint(ToVector(p2), flightSeconds);
    m_Path->AddPoint(ToVector(p3), flightSeconds);
}

CProjectileSceneNodeProcess::~CProjectileSceneNodeProcess()
{
    ReleaseNode();
}

bool CProjectileSceneNodeProcess::AdvanceFlight(uint32_t elapsedMs, float position[3])
{
    if (!m_Path || !m_Node) {
        Kill();
        return false;
    }
    m_Remaining -= float(elapsedMs) / 1000.0f;
    if (m_Remaining < 0.0f) {
        // A remaining time of exactly 0 is still drawn, at the end.
        m_Remaining = 0.0f;
        Kill();
        return false;
    }
    GFXVector3 at;
    // In a flight of 2 s, a first update of 500 ms leaves 1.5 s and evaluates the path at 0.5 s.
    m_Path->Evaluate(m_Path->GetDuration() - m_Remaining, &at, nullptr);
    position[0] = at.x;
    position[1] = at.y;
    position[2] = at.z;
    return true;
}

void CProjectileSceneNodeProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    UpdateTimeout(elapsedMs);
    // Checked again because the time-out's listener may have killed this process, and m_Node is
    // null after Kill.
    if (IsDead()) {
        return;
    }
    float position[3];
    if (!AdvanceFlight(elapsedMs, position)) {
        return;
    }
    // The translation moves; rotation and scale stay.
    GFXMatrix world;
    m_Node->GetWorldMatrix(&world);
    world.m[12] = position[0];
    world.m[13] = position[1];
    world.m[14] = position[2];
    m_Node->SetWorldMatrix(world.m);
}

void CProjectileSceneNodeProcess::ReleaseNode()
{
    if (!m_Node) {
        return;
    }
    // Both steps come before the reset, while this reference still keeps the node alive.
    if (m_HideAtEnd != 0) {
        m_Node->SetHidden(true);
    }
    if (m_DetachAtEnd != 0) {
        if (CSceneNode* parent = m_Node->GetParent()) {
            parent->RemoveChild(m_Node.Get());
        }
    }
    m_Node.Reset();
}

void CProjectileSceneNodeProcess::Kill()
{
    // The listener may hold the last reference but one.
    SmartPtr<CProcess> self(this);
    ReleaseNode();
    m_Listener.Reset();
    CProcess::Kill();
}
