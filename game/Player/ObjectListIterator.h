#pragma once

#include <cstddef>
#include <vector>

class CUnit;

// Steps over a copy of one of a player's unit lists taken when the player
// starts it (CPlayer::InitUnitIterator, CPlayer::InitChampionIterator). The
// copy holds a reference on every unit, so the units stay alive and the
// walk is undisturbed when the list changes on another thread meanwhile;
// units added after the start are not seen. The references go when the
// iterator is started again or destroyed.
//
// Threads: one thread at a time per iterator.
class CObjectListIterator
{
public:
    CObjectListIterator() = default;
    ~CObjectListIterator();
    CObjectListIterator(const CObjectListIterator&) = delete;
    CObjectListIterator& operator=(const CObjectListIterator&) = delete;

    // Lets go of the previous walk; the units are taken with a reference.
    void Start(const std::vector<CUnit*>& units);
    // The next unit, borrowed for as long as the iterator lives; null at
    // the end.
    CUnit* Next();
    // The same unit with a reference for the caller to release, for a
    // caller that keeps it past the iterator; null at the end, where the
    // iterator stays.
    CUnit* GetNextAndAdvance();
    std::size_t GetCount() const { return m_Units.size(); }

private:
    void ReleaseAll();

    std::vector<CUnit*> m_Units;   // one reference each
    std::size_t m_Next = 0;
};
