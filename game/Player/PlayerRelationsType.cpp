#include "game/Player/PlayerRelationsType.h"

#include <cmath>

CPlayerRelationsType::CPlayerRelationsType(int32_t otherIndex, int32_t initialLevel, int32_t firstContactTurn)
    : m_OtherIndex(otherIndex)
    , m_FirstContactTurn(firstContactTurn)
{
    SetValue(float(initialLevel));
}

void CPlayerRelationsType::SetValue(float value)
{
    if (std::fabs(value - m_Value) <= 0.0001f || m_Value >= 11.0f || int32_t(m_Value) == 1) {
        return;
    }
    m_Value = value;
}
