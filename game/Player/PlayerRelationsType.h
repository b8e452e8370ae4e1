#pragma once

#include "engine/Core/CoreRefCount.h"

#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>

class CSaveArchive;

// One player's relation towards another it has met: the other player's
// index, the relation value (0 to 11, its whole part the level: 0 not met,
// 1 permanent war, 2 war ... 6 neutral ... 10 ally, 11 team) and the turn of
// first contact, with eight reserved words that travel with the record.
//
// Threads: changed on the game thread and by computer players on their
// turns, one at a time; no lock of its own.
class CPlayerRelationsType final : public CCoreRefCount
{
public:
    // Bytes of the saved record: the value, the index, the turn and the
    // eight reserved words.
    static constexpr size_t SAVED_BYTES = 11 * 4;
    // The levels the rules name.
    static constexpr int32_t LEVEL_NOT_MET = 0;
    static constexpr int32_t LEVEL_PERMANENT_WAR = 1;
    static constexpr int32_t LEVEL_WAR = 2;
    static constexpr int32_t LEVEL_NEUTRAL = 6;
    static constexpr int32_t LEVEL_ALLY = 10;
    static constexpr int32_t LEVEL_TEAM = 11;

    CPlayerRelationsType(int32_t otherIndex, int32_t initialLevel, int32_t firstContactTurn);

    // Guarded: no change when value is within 0.0001 of the current one,
    // when the current value is team (11 or more) or permanent war (whole
    // part 1); team and permanent war therefore last once reached.
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    int32_t GetOtherPlayerIndex() const { return m_OtherIndex; }
    int32_t GetFirstContactTurn() const { return m_FirstContactTurn; }

    // Only between war and close (2 < value < 9): value + amount, at most
    // 9. The value after.
    float Improve(float amount);
    // Only above war: value - amount, never below hostile 3 (an ally or a
    // team mate drops too, but never into war). The value after.
    float Worsen(float amount);
    // "RelationsText<level>" of the table "General", the level being the
    // value's whole part.
    std::string GetRelationsTextKey() const;

    // The value, the index, the turn and the reserved words, 4 bytes each.
    int Save(CSaveArchive* archive) const;
    // 0 with the archive's error set when the record is short or its
    // value is not a level (NaN or outside 0..11).
    int Load(CSaveArchive* archive);

private:
    int32_t m_OtherIndex = -1;
    float m_Value = 0.0f;
    int32_t m_FirstContactTurn = -1;
    std::array<int32_t, 8> m_Reserved{};
};

// The relation record an entry of a player's relation list is, or null. The
// class is final, so its exact type is the whole test: every relation read
// (each path step onto another player's land among them) finds its record
// this way, where a dynamic_cast would walk the class tree for each entry.
inline CPlayerRelationsType* AsRelationRecord(CCoreRefCount* entry)
{
    return entry != nullptr && typeid(*entry) == typeid(CPlayerRelationsType)
               ? static_cast<CPlayerRelationsType*>(entry)
               : nullptr;
}
