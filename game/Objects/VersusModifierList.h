#pragma once

#include <cstdint>
#include <vector>

class CUnit;

// A unit's versus modifiers in the order CUnit::ApplyVersusModifiers visits
// them (stat type by stat type: the unit's own, then what its army passes
// on), gathered once and kept for the attacks of one battle. The walk that
// gathers them reads every stat type over the items, options and timed
// instances of the unit and its army; before every attack of a quick battle
// it cost more than the rest of the attack, and what it finds seldom changes
// within a battle.
//
// Each use first compares the sources the list was gathered from (the units
// walked, their types, ability options, items and accessories, the versus
// instances the army passes on) and gathers again when any differ. An
// instance whose effect changes them while it is applied (an unlocked
// ability, a unit leaving its army) sends the rest of that use through the
// walk, as the walk itself would read them afresh: the instances made, and
// their order, are those of CUnit::ApplyVersusModifiers.
//
// Threads: the thread that changes the unit (the game thread); one list
// serves one unit.
class CVersusModifierList
{
public:
    CVersusModifierList();
    ~CVersusModifierList();
    CVersusModifierList(CVersusModifierList&& other) noexcept;
    CVersusModifierList& operator=(CVersusModifierList&& other) noexcept;
    CVersusModifierList(const CVersusModifierList&) = delete;
    CVersusModifierList& operator=(const CVersusModifierList&) = delete;

    // What unit.ApplyVersusModifiers(&opponent) does, on the kept list.
    void Apply(CUnit& unit, const CUnit& opponent);
    // The walks over every stat type so far (a kept list walks once).
    int32_t GetWalkCount() const { return m_Walks; }

private:
    struct SEntry;
    struct SHeld;

    void Gather(CUnit& unit);

    std::vector<SEntry> m_Entries;
    std::vector<uintptr_t> m_Sources;   // what the entries were gathered from
    std::vector<uintptr_t> m_Check;     // the sources now, compared to them
    std::vector<SHeld> m_Held;          // keeps the sources' instance modifiers alive
    const CUnit* m_Unit = nullptr;
    int32_t m_Walks = 0;
    bool m_Kept = false;
};
