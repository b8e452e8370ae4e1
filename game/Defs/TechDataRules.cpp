#include "game/Defs/TechData.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechDataList.h"
#include "game/Player/TechManager.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <cmath>

namespace
{
// Truncated toward zero to a 64-bit integer, of which the low 32 bits are
// the cost: a cost beyond 32 bits wraps as the game's always has. Values
// beyond 64 bits (and NaN) saturate first, so the conversion stays defined.
uint32_t TechCostLowBits(double value)
{
    constexpr double LIMIT = 9.2e18;
    if (std::isnan(value)) {
        return 0;
    }
    const double bounded = value > LIMIT ? LIMIT : (value < -LIMIT ? -LIMIT : value);
    return uint32_t(uint64_t(int64_t(bounded)));
}

// The map settings' research factor; 1.0 without a world or settings.
double GetTechResearchCostFactor()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? double(world->GetMapSettingsFactor()) : 1.0;
}
} // namespace

int CTechData::ArePrereqsMet(const CTechManager* manager, int anyIsEnough, int ignoreOtherCategories) const
{
    if (m_Prereqs.empty()) {
        return 1;
    }
    size_t met = 0;
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq == nullptr) {
            continue;
        }
        if (prereq->IsSatisfiedForTechManager(manager, 1) != 0) {
            ++met;
            continue;
        }
        if (prereq->GetKind() != CPrereqType::KIND_TECH) {
            continue;
        }
        const char* required = prereq->GetAttribute().c_str();
        // A technology this player can never have does not block research.
        if (manager == nullptr || manager->HasTech(required) == 0) {
            ++met;
            continue;
        }
        if (ignoreOtherCategories != 0) {
            SmartPtr<CTechData> other;
            other.Attach(FindTechData(required));
            if (other && other->GetCategory() != m_Category) {
                ++met;
            }
        }
    }
    return met == m_Prereqs.size() || (anyIsEnough != 0 && met >= 1) ? 1 : 0;
}

uint32_t CTechData::GetResearchCost(uint32_t researchedCount) const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    const double percent = defs != nullptr ? double(defs->TechCostPercentageIncreasePerTech) : 0.0;
    const double raised = double(uint32_t(m_Cost)) * (1.0 + double(researchedCount) * percent / 100.0);
    const uint32_t base = TechCostLowBits(raised);
    const IGameContext& context = GetGameContext();
    if (context.IsCampaign()) {
        // Unsigned 32-bit arithmetic, product first: 150 % of 101 is 151.
        return base * uint32_t(context.GetCampaignResearchCostMod()) / 100u;
    }
    const double pacing = defs != nullptr ? double(defs->GetTechPacingMultiplier(context.GetTechPacing())) : 1.0;
    return TechCostLowBits(GetTechResearchCostFactor() * double(base) * pacing);
}

uint32_t CTechData::GetResearchCostFor(const CTechManager* manager) const
{
    return GetResearchCost(manager != nullptr ? uint32_t(manager->GetResearchedTechCount()) : 0u);
}
