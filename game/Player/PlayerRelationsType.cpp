/*
 * Holds the rules by which one relation value may move, and its saved form. SetValue jumps to a
 * level, while Improve and Worsen move by steps within limits; Load bypasses them all and restores
 * the value directly after a range check.
 */
#include "game/Player/PlayerRelationsType.h"

#include "engine/Core/SaveArchive.h"

#include <cmath>

namespace
{
constexpr float VALUE_WAR = 2.0f;
constexpr float VALUE_HOSTILE = 3.0f;
constexpr float VALUE_CLOSE = 9.0f;
constexpr float VALUE_TEAM = 11.0f;
}

CPlayerRelationsType::CPlayerRelationsType(int32_t otherIndex, int32_t initialLevel, int32_t firstContactTurn)
    : m_OtherIndex(otherIndex)
    , m_FirstContactTurn(firstContactTurn)
{
    // The value starts at 0, so the guard lets any first level through; a start at 1 or 11 is then
    // kept by later SetValue calls.
    SetValue(float(initialLevel));
}

void CPlayerRelationsType::SetValue(float value)
{
    if (std::fabs(value - m_Value) <= 0.0001f || m_Value >= 11.0f || int32_t(m_Value) == 1) {
        return;
    }
    m_Value = value;
}

float CPlayerRelationsType::Improve(float amount)
{
    if (m_Value > VALUE_WAR && m_Value < VALUE_CLOSE) {
        // 8.5 improved by 1 gives 9, not 9.5.
        m_Value = std::fmin(m_Value + amount, VALUE_CLOSE);
    }
    return m_Value;
}

float CPlayerRelationsType::Worsen(float amount)
{
    if (m_Value > VALUE_WAR) {
        // 10 worsened by 8 gives 3, not 2.
        m_Value = std::fmax(m_Value - amount, VALUE_HOSTILE);
    }
    return m_Value;
}

std::string CPlayerRelationsType::GetRelationsTextKey() const
{
    return "RelationsText" + std::to_string(int32_t(m_Value));
}

int CPlayerRelationsType::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    // Load reads in this same order, so both must change together.
    archive->WriteFloat(m_Value);
    archive->WriteInt32(m_OtherIndex);
    archive->WriteInt32(m_FirstContactTurn);
    for (int32_t word : m_Reserved) {
        archive->WriteInt32(word);
    }
    return 1;
}

int CPlayerRelationsType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const float value = archive->ReadFloat();
    m_OtherIndex = archive->ReadInt32();
    m_FirstContactTurn = archive->ReadInt32();
    for (int32_t& word : m_Reserved) {
        word = archive->ReadInt32();
    }
    if (archive->HasError()) {
        return 0;
    }
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(value >= 0.0f && value <= VALUE_TEAM)) {
        archive->SetError("CPlayerRelationsType::Load: relation value out of range");
        return 0;
    }
    m_Value = value;
    return 1;
}
