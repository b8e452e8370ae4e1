/*
 * Changes a city's population and turns reaching the hub type's population barrier into a level-up
 * request. Prestige is gathered into whole units, which are applied within a floor of zero and the
 * cap set by food. Each adjustment ends by updating starvation and comparing the population with
 * the barrier. Level-ups are not carried out here: they are posted as events to the city's
 * listener, so without a listener or an event centre nothing is sent. A forced level-up posts the
 * same event without looking at the population.
 */
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityWorldAccess.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>

namespace
{
// The upgrade of the last "LevelBarrier" on "Population" of the type.
std::string CountingBarrierOf(const CImprovementType* type, float* outValue)
{
    std::string upgrade;
    if (type == nullptr) {
        return upgrade;
    }
    // The scan runs to the end, so a later barrier overrides an earlier one: with 50 and then 80
    // the value is 80. `outValue` is left untouched when there is no barrier, so callers set it
    // beforehand.
    for (const COrvaneGameModifier* modifier : type->GetGameModifiers()) {
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType.c_str(), "LevelBarrier") &&
            platform::EqualsNoCase(modifier->Attribute.c_str(), "Population")) {
            upgrade = modifier->CityUpgrade;
            if (outValue != nullptr) {
                *outValue = modifier->Value;
            }
        }
    }
    return upgrade;
}

bool ImprovementTypeExists(const std::string& name)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(name.c_str()));
    return type.Get() != nullptr;
}
} // namespace

std::string CCity::GetLevelBarrierUpgrade(float* outValue) const
{
    SmartPtr<CImprovementType> hubType;
    hubType.Attach(GetHubImprovementType());
    return CountingBarrierOf(hubType.Get(), outValue);
}

// 0 means that there is no next level, either because the hub type has no barrier or because its
// upgrade names an unknown type.
float CCity::GetNextLevelPopulation() const
{
    float value = 0.0f;
    const std::string upgrade = GetLevelBarrierUpgrade(&value);
    return !upgrade.empty() && ImprovementTypeExists(upgrade) ? value : 0.0f;
}

void CCity::UpdatePrestigeGrowth()
{
    const float prestige = GetResourceValue("Prestige", nullptr);
    const int32_t cap = GetFoodSupportedPopulation();
    // With no prestige there is nothing to do, unless the population is over the cap and has to be
    // trimmed, or the cap is -1, meaning no limit.
    if (prestige == 0.0f && cap != -1 && m_CachedPopulation.load() <= float(cap)) {
        return;
    }
    const float sum = prestige + m_PrestigeCarry;
    // Only whole units are applied and the fraction waits for the next call: 1.25 with 0.5 carried
    // makes 1.75, so 1 is added and 0.75 kept. The cast cuts towards zero, so a negative fraction
    // is carried the same way.
    const int32_t whole = int32_t(sum);
    m_PrestigeCarry = sum - float(whole);
    AdjustPopulation(whole, 0, cap);
}

void CCity::AdjustPopulation(int32_t delta, int32_t refreshScreen, int32_t cap)
{
    const float before = GetPopulation();
    // A loss stops at zero: 3 with a change of -5 becomes a change of -3.
    if (int32_t(before) + delta < 0) {
        delta = -int32_t(before);
    }
    // The cap trims growth and also an existing surplus: at 9 with a cap of 10 a change of 3
    // becomes 1, and at 12 a change of 0 becomes -2.
    if (cap != -1 && int32_t(before + float(delta)) > cap) {
        delta = int32_t(float(cap) - before);
    }
    if (FindCityResourceTypeName("Population") != nullptr) {
        AdjustStoredResource("Population", float(delta));
    }
    const int32_t now = int32_t(GetPopulation());
    if (delta != 0) {
        CGameEventCenter* centre = GetGameEventCenter();
        if (centre != nullptr && m_ListenerId != 0) {
            auto* record = new (std::nothrow)
                CEventData_CityPopulationMsg(m_CityID, GetOwnerPlayerId(), now - delta, now);
            if (record != nullptr) {
                centre->PostTo(m_ListenerId, CEvent(CEventData_CityPopulationMsg::EVENT_NAME, record));
            }
        }
        MarkResourceDirty("Gold");
        const CWorld* world = GetWorld();
        if (refreshScreen != 0 && world != nullptr && GetOwnerPlayerId() >= 0 &&
            GetOwnerPlayerId() == world->LocalPlayerIndex) {
            GetGamePresentation().RequestMainScreenRefresh();
        }
        m_ProductionQueueDirty = 1;
    }
    // These two run even when the change came to 0.
    UpdateStarving();
    RequestLevelUpAtBarrier();
}

void CCity::RequestLevelUpAtBarrier()
{
    // The barrier is asked for again after every change; a level-up that
    // has been applied already is refused when it arrives (LevelUp), and a
    // barrier naming no type, or the hub's own, is never asked for.
    float barrier = 0.0f;
    const std::string upgrade = GetLevelBarrierUpgrade(&barrier);
    if (upgrade.empty() || !ImprovementTypeExists(upgrade) ||
        platform::EqualsNoCase(upgrade.c_str(), GetHubTypeInternalName())) {
        return;
    }
    // A stored population is its stores; 0 without the resource type.
    const float population = GetResourceValueOfType("Population");
    // Reaching the barrier exactly is enough: a population of 50 meets a barrier of 50.
    if (barrier <= population) {
        RequestCityLevelUp(upgrade.c_str());
    }
}

void CCity::RequestCityLevelUp(const char* upgradeName)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr || m_ListenerId == 0 || upgradeName == nullptr) {
        return;
    }
    auto* record = new (std::nothrow) CEventData_CityLevelUp(upgradeName);
    if (record != nullptr) {
        centre->PostTo(m_ListenerId, CEvent(CEventData_CityLevelUp::EVENT_NAME, record));
    }
}

// The result is 0 on every path, so it does not tell whether a request was made. If the chain runs
// from one type to a second and a third, a first call asks for the second, and a call made while
// that is pending asks for the third.
int32_t CCity::ForceLevelUp()
{
    if (m_Hub == nullptr) {
        return 0;
    }
    std::string upgrade;
    {
        CRecursiveLockGuard hold(m_StateLock);
        // A forced level-up still pending counts: the next one follows the
        // chain from the type it asked for.
        if (!m_ForcedLevelUpTarget.empty()) {
            SmartPtr<CImprovementType> pending;
            pending.Attach(FindImprovementTypeByName(m_ForcedLevelUpTarget.c_str()));
            upgrade = CountingBarrierOf(pending.Get(), nullptr);
        } else {
            upgrade = GetLevelBarrierUpgrade(nullptr);
        }
        if (upgrade.empty()) {
            return 0;
        }
        // The target is stored under the lock, so two calls cannot both follow the chain from the
        // same type. The event is posted after the lock is released.
        m_ForcedLevelUpTarget = upgrade;
    }
    RequestCityLevelUp(upgrade.c_str());
    return 0;
}
