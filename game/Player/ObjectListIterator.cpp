/*
 * Copies a unit list with a reference on each unit and steps through the copy once. Start replaces
 * the earlier copy and rewinds, and null entries are left out, so a null from Next can only mean
 * the end.
 */
#include "game/Player/ObjectListIterator.h"

#include "game/Objects/Unit.h"

CObjectListIterator::~CObjectListIterator()
{
    ReleaseAll();
}

void CObjectListIterator::Start(const std::vector<CUnit*>& units)
{
    ReleaseAll();
    m_Units.reserve(units.size());
    for (CUnit* unit : units) {
        if (unit != nullptr) {
            unit->AddRef();
            m_Units.push_back(unit);
        }
    }
}

CUnit* CObjectListIterator::Next()
{
    return m_Next < m_Units.size() ? m_Units[m_Next++] : nullptr;
}

CUnit* CObjectListIterator::GetNextAndAdvance()
{
    CUnit* unit = Next();
    if (unit != nullptr) {
        unit->AddRef();
    }
    return unit;
}

void CObjectListIterator::ReleaseAll()
{
    for (CUnit* unit : m_Units) {
        unit->Release();
    }
    m_Units.clear();
    m_Next = 0;
}
