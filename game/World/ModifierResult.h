#pragma once

#include <cstdint>

// What a game modifier did to the unit it reached: the damage dealt or the
// healing given, for the cast's report and the battle's floating numbers.
struct SModifierResult
{
    static constexpr int32_t KIND_DAMAGE = 0;
    static constexpr int32_t KIND_HEALING = 7;

    int32_t damage = 0;
    int32_t healing = 0;
    // KIND_DAMAGE or KIND_HEALING once a modifier acted; -1 before.
    int32_t resultKind = -1;
    // The attack's kind (weapon 1, spell 2 or 3); -1 for none.
    int32_t attackKind = -1;
};
