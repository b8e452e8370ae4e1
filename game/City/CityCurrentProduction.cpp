// What the city is producing now, for the banner over it.
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Improvement.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
// The order list's kinds (CCityBuildingManager).
constexpr int32_t PRODUCTION_KIND_UNIT = 1;

int32_t ProductionToWhole(float value)
{
    // Drops the fraction, so 59.9 shows as 59; negative values and NaN fail the test and give 0.
    return value > 0.0f ? int32_t(value) : 0;
}

bool ProductionIsOfType(const CImprovement& improvement, const char* typeName)
{
    const char* name = improvement.GetTypeInternalName();
    return name != nullptr && platform::EqualsNoCase(name, typeName);
}
} // namespace

// With nothing to show, the three outputs are left as they were, so the caller must set them
// beforehand.
void CCity::GetCurrentProduction(int32_t& total, int32_t& progress, std::string& text) const
{
    if (m_BuildingManager == nullptr || m_BuildingManager->GetQueueEntryCount() == 0) {
        return;
    }
    const int32_t index = m_BuildingManager->GetQueueEntryIndex(0);
    if (m_BuildingManager->GetQueueEntryKind(0) == PRODUCTION_KIND_UNIT) {
        SmartPtr<CUnitInTraining> entry;
        // Attach takes over the reference the getter added, so every return below releases it.
        entry.Attach(m_BuildingManager->GetUnitInTraining(index));
        if (!entry) {
            return;
        }
        SmartPtr<CUnitType> type;
        type.Attach(entry->GetUnitType());
        // Falls back on the internal name when the entry's type can't be had.
        text = type ? type->GetShownDisplayName() : entry->GetUnitTypeInternalName();
        total = ProductionToWhole(entry->GetTotalCost());
        progress = ProductionToWhole(entry->GetProgress());
        return;
    }
    SmartPtr<CImprovement> improvement;
    improvement.Attach(m_BuildingManager->GetQueuedImprovement(index, 1));
    // A queue slot can be null after a load.
    if (!improvement) {
        return;
    }
    const char* name = improvement->GetTypeDisplayName();
    text = name != nullptr ? name : "";
    const float cost = improvement->GetConstructionCost();
    // What remains is the cost less the progress; the bar shows what is done.
    const float remaining = std::max(cost - improvement->GetConstructionProgress(), 0.0f);
    total = ProductionToWhole(cost);
    progress = ProductionToWhole(cost - remaining);
}

// The first queued improvement of the type decides, even if another already stands in the city.
// With none queued, a built one counts as its full labour cost, so a finished type reads as
// complete; otherwise the result is 0.
float CCity::GetProductionProgress(const CImprovementType* type) const
{
    if (type == nullptr) {
        return 0.0f;
    }
    const char* typeName = type->GetInternalName();
    if (m_BuildingManager != nullptr) {
        const int32_t waiting = m_BuildingManager->GetQueuedImprovementCount();
        for (int32_t index = 0; index < waiting; ++index) {
            SmartPtr<CImprovement> improvement;
            improvement.Attach(m_BuildingManager->GetQueuedImprovement(index, 1));
            // Null slots are skipped, as the count includes them.
            if (improvement && ProductionIsOfType(*improvement, typeName)) {
                return improvement->GetConstructionProgress();
            }
        }
    }
    bool built = false;
    {
        // The lock covers just the scan and is released before the labour cost is worked out.
        CRecursiveLockGuard hold(m_ImprovementLock);
        built = std::any_of(m_Improvements.begin(), m_Improvements.end(), [typeName](const CImprovement* improvement) {
            return improvement != nullptr && ProductionIsOfType(*improvement, typeName);
        });
    }
    return built ? type->GetLaborCostInCity(this) : 0.0f;
}
