#include "game/Objects/Unit.h"

#include "game/Objects/IUnitDefinitions.h"
#include "game/Player/IPlayerUnitQueries.h"

namespace
{
// The player's questions about the objects it holds as units, answered by
// the unit classes; an object that is no unit is no champion and has no type.
class CUnitPlayerQueries : public IPlayerUnitQueries
{
public:
    bool IsChampion(const CBasicGameObject* unit) const override
    {
        const CUnit* asUnit = dynamic_cast<const CUnit*>(unit);
        return asUnit != nullptr && asUnit->IsChampion();
    }

    const char* GetUnitTypeName(const CBasicGameObject* unit) const override
    {
        const CUnit* asUnit = dynamic_cast<const CUnit*>(unit);
        if (asUnit == nullptr || asUnit->GetUnitType() == nullptr) {
            return "";
        }
        return GetUnitDefinitions().GetUnitTypeInternalName(asUnit->GetUnitType());
    }

    const char* GetUnitName(const CBasicGameObject* unit) const override { return unit->GetName().c_str(); }
};

CUnitPlayerQueries g_UnitPlayerQueries;
} // namespace

void InstallUnitPlayerQueries()
{
    SetPlayerUnitQueries(&g_UnitPlayerQueries);
}
