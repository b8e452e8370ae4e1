// How a mobile object turns: a change of facing is turned smoothly, the
// short way, over a time proportional to the angle.
#include "game/Objects/MobileObject.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float TURN_PI = 3.14159265358979f;
constexpr float TURN_FULL_CIRCLE = 2.0f * TURN_PI;
// A little more than pi: a turn longer than this goes the other way round.
constexpr float HALF_TURN_LIMIT = 3.1416926f;
constexpr float SECONDS_PER_RADIAN = 0.15f;
constexpr float YAW_EPSILON = 0.0001f;
} // namespace

void CMobileGameObject::SetRotation(const SVector3& rotation)
{
    // While a turn is under way the yaw it heads for counts; otherwise the
    // object's own (a rotation set past this override would otherwise be
    // taken for a turn already made).
    const float headingYaw = m_Turning ? m_TurnEnd.y : GetRotation().y;
    if (std::fabs(headingYaw - rotation.y) <= YAW_EPSILON) {
        return;
    }
    m_TurnStart = GetRotation();
    m_TurnEnd = rotation;
    if (std::fabs(m_TurnEnd.y - m_TurnStart.y) > HALF_TURN_LIMIT) {
        m_TurnStart.y += m_TurnStart.y > HALF_TURN_LIMIT ? -TURN_FULL_CIRCLE : TURN_FULL_CIRCLE;
    }
    m_TurnDuration = SECONDS_PER_RADIAN * std::fabs(m_TurnEnd.y - m_TurnStart.y);
    CSelectableObject::SetRotation(rotation);
    CSelectableObject::SetRotation(m_TurnStart);
    m_Turning = true;
    m_TurnElapsed = 0.0f;
}

void CMobileGameObject::UpdateTurning(float elapsedSeconds)
{
    if (!m_Turning) {
        return;
    }
    m_TurnElapsed += elapsedSeconds;
    // A long frame ends the turn on its end rotation rather than past it.
    const float s = m_TurnDuration > 0.0f ? std::min(m_TurnElapsed / m_TurnDuration, 1.0f) : 1.0f;
    const SVector3 rotation{m_TurnStart.x + s * (m_TurnEnd.x - m_TurnStart.x),
                            m_TurnStart.y + s * (m_TurnEnd.y - m_TurnStart.y),
                            m_TurnStart.z + s * (m_TurnEnd.z - m_TurnStart.z)};
    CSelectableObject::SetRotation(s >= 1.0f ? m_TurnEnd : rotation);
    RequestPositionUpdate(true);
    if (s > 0.9999f) {
        m_Turning = false;
    }
}

bool CMobileGameObject::IsTurningSharply() const
{
    return m_Turning && std::fabs(m_TurnEnd.y - GetRotation().y) > TURN_PI / 2.0f + YAW_EPSILON;
}

int CMobileGameObject::UpdateMotion(float elapsedSeconds)
{
    if (m_Turning) {
        UpdateTurning(elapsedSeconds);
    }
    if (IsTurningSharply()) {
        return 0;
    }
    return UpdateMovement(elapsedSeconds);
}
