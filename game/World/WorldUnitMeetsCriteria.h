#pragma once

#include <cstdint>

class CUnit;

// A test the world's units are put to by CWorld::CollectUnitsMatching. The
// world applies the two switches before it asks Test: with onlyVisible
// only units shown on the map (their registered mark) are offered, with
// skipDestroyed destroyed units are not. The base passes every unit it is
// offered; a criterion narrows it by overriding Test.
//
// Threads: asked by the world under its unit lock, on the caller's thread.
class CWorldUnitMeetsCriteria
{
public:
    CWorldUnitMeetsCriteria(int32_t onlyVisible, int32_t skipDestroyed);
    virtual ~CWorldUnitMeetsCriteria() = default;

    // Whether the switches let the unit reach Test.
    bool IsOffered(const CUnit& unit) const;
    // 1 when the unit passes.
    virtual int32_t Test(const CUnit* unit) const;

    int32_t GetOnlyVisible() const { return m_OnlyVisible; }
    int32_t GetSkipDestroyed() const { return m_SkipDestroyed; }

private:
    int32_t m_OnlyVisible = 0;
    int32_t m_SkipDestroyed = 0;
};
