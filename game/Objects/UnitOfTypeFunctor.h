#pragma once

#include "engine/BasicGameObjectFunctor.h"

#include <string>
#include <vector>

class CBasicGameObject;

// Finds units of one unit type by the type's internal name (any letter
// case), passing over the units excluded so far: a search that takes the
// units one by one excludes each it has taken. Objects that are not units,
// and units without a type, never pass.
//
// Ownership: the excluded objects are only compared, never held.
//
// Threads: the caller's (under the sector mapper's object lock when the
// mapper runs it).
class CUnitOfTypeFunctor : public IBasicGameObjectBaseFunctor
{
public:
    // The exclusion list starts empty. A null name matches no unit.
    explicit CUnitOfTypeFunctor(const char* unitTypeName);

    bool Test(CBasicGameObject* object) override;
    void Exclude(const CBasicGameObject* object);

private:
    std::string m_UnitTypeName;
    std::vector<const CBasicGameObject*> m_Excluded;
};
