/*
 * Walks the categories in the order given, with a fresh list for each, and appends the names, so a
 * category given twice lists its stats twice. Null entries are skipped even when hidden stats are
 * wanted.
 */
#include "game/Screens/UnitScreens/UnitScreenStatNames.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"

std::vector<std::string> CollectUnitStatNames(std::span<const int32_t> categories, bool visibleOnly)
{
    std::vector<std::string> names;
    for (int32_t category : categories) {
        UnitStatTypeList stats;
        GetUnitStatTypesOfCategory(stats, category, 0);
        for (const SmartPtr<CUnitStatType>& stat : stats) {
            if (stat && (!visibleOnly || stat->IsHidden() == 0)) {
                names.emplace_back(stat->GetInternalName());
            }
        }
    }
    return names;
}
