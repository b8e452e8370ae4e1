/*
 * Test narrows an object down in steps, by cast, by type name and last by the list that Exclude
 * fills, so its answer for one and the same unit changes once that unit has been excluded.
 */
#include "game/Objects/UnitOfTypeFunctor.h"

#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

CUnitOfTypeFunctor::CUnitOfTypeFunctor(const char* unitTypeName)
    : m_UnitTypeName(unitTypeName != nullptr ? unitTypeName : "")
{
}

bool CUnitOfTypeFunctor::Test(CBasicGameObject* object)
{
    const CUnit* unit = dynamic_cast<const CUnit*>(object);
    // The constructor turns a null name into an empty one, which is rejected here.
    if (unit == nullptr || unit->GetUnitType() == nullptr || m_UnitTypeName.empty()) {
        return false;
    }
    if (!platform::EqualsNoCase(unit->GetUnitType()->GetInternalName(), m_UnitTypeName.c_str())) {
        return false;
    }
    return std::find(m_Excluded.begin(), m_Excluded.end(), object) == m_Excluded.end();
}

void CUnitOfTypeFunctor::Exclude(const CBasicGameObject* object)
{
    if (object != nullptr) {
        m_Excluded.push_back(object);
    }
}
