// The per-stat bonuses a city grants every unit stationed in it: from its
// improvements' types and hub, its own modifiers and its owner's abilities
// scaled by the city level. The stat calculation reads them on the computer
// players' threads too, so each getter looks its value up under the state
// lock (a copy of the map, of every stat, cost more than the rest of the
// stat's location effects).
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityTileObject.h"
#include "game/City/CityWorldAccess.h"
#include "game/Defs/GameModifierLists.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <string>
#include <vector>

namespace
{
constexpr const char* DEFENDER_MOD_TYPE = "City";
constexpr const char* DEFENDER_ATTRIBUTE = "AdjustDefendingUnit";

// A null name and an unknown name both give the caller's `missing` figure, which is the neutral
// value of the map asked: 0 for sums, 1 for a factor. No lock is taken here, so the caller has to
// hold m_StateLock for as long as the map is read.
float LookUpDefenderStat(const std::map<std::string, float>& values, const char* statName, float missing)
{
    const auto found = statName != nullptr ? values.find(statName) : values.end();
    return found != values.end() ? found->second : missing;
}

// The names are copied into strings, because each type's reference is dropped at the end of its
// pass.
std::vector<std::string> DefenderStatNames()
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < GetUnitStatTypeCount(); ++i) {
        // The list hands out a reference with each type.
        SmartPtr<CUnitStatType> type;
        type.Attach(GetUnitStatTypeByIndex(i));
        if (type) {
            names.emplace_back(type->GetInternalName());
        }
    }
    return names;
}
} // namespace

void CCity::AddDefenderStatBonus(const char* statName, float amount)
{
    if (statName == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_StateLock);
    // A stat seen for the first time starts at 0 in the map, so bonuses of 2 and 3 add up to 5
    // whatever their order.
    m_DefenderStatBonuses[statName] += amount;
}

void CCity::MultiplyDefenderStatMultiplier(const char* statName, float factor)
{
    if (statName == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_StateLock);
    // The first factor is stored as it stands and later ones multiply it: 1.5 and then 2 give 3.
    // Going through operator[] as the sums do would start the stat at 0 and hold the product
    // there.
    const auto inserted = m_DefenderStatMultipliers.emplace(statName, factor);
    if (!inserted.second) {
        inserted.first->second *= factor;
    }
}

void CCity::AddDefenderStatPercentBonus(const char* statName, float percent)
{
    if (statName == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_StateLock);
    // Percentages of one stat add up and do not compound: 10 and 20 are kept as 30.
    m_DefenderStatPercentBonuses[statName] += percent;
}

float CCity::GetDefenderStatBonus(const char* statName) const
{
    CRecursiveLockGuard hold(m_StateLock);
    return LookUpDefenderStat(m_DefenderStatBonuses, statName, 0.0f);
}

float CCity::GetDefenderStatMultiplier(const char* statName) const
{
    CRecursiveLockGuard hold(m_StateLock);
    return LookUpDefenderStat(m_DefenderStatMultipliers, statName, 1.0f);
}

float CCity::GetDefenderStatPercentBonus(const char* statName) const
{
    CRecursiveLockGuard hold(m_StateLock);
    return LookUpDefenderStat(m_DefenderStatPercentBonuses, statName, 0.0f);
}

void CCity::CopyDefenderStatBonuses(std::map<std::string, float>& out) const
{
    CRecursiveLockGuard hold(m_StateLock);
    // A caller may pass the member map itself, in which case there is nothing to copy. Any other
    // map loses its former content.
    if (&out != &m_DefenderStatBonuses) {
        out = m_DefenderStatBonuses;
    }
}

void CCity::CopyDefenderStatMultipliers(std::map<std::string, float>& out) const
{
    CRecursiveLockGuard hold(m_StateLock);
    if (&out != &m_DefenderStatMultipliers) {
        out = m_DefenderStatMultipliers;
    }
}

void CCity::CopyDefenderStatPercentBonuses(std::map<std::string, float>& out) const
{
    CRecursiveLockGuard hold(m_StateLock);
    if (&out != &m_DefenderStatPercentBonuses) {
        out = m_DefenderStatPercentBonuses;
    }
}

// Spell names are appended in modifier order. The vector is not cleared first, and a spell granted
// by two modifiers is listed twice.
void CCity::GetBattleAutoCastSpells(std::vector<std::string>& out) const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier == nullptr || !platform::EqualsNoCase(modifier->Attribute, "BattleAutoCastSpell")) {
            continue;
        }
        if (platform::EqualsNoCase(modifier->ModType, "city") || platform::EqualsNoCase(modifier->ModType, "CityDefenseSummon")) {
            out.push_back(modifier->StrVal);
        }
    }
}

// Rebuilds the three maps from nothing, so a source that has gone leaves no trace and a repeated
// call does not add its bonuses twice. The state lock is held from the clearing to the last
// addition, so the getters cannot see half-filled maps. The Add and Multiply methods take the same
// lock again inside, which works only because it is recursive.
void CCity::UpdateDefenderBonuses()
{
    const std::vector<std::string> stats = DefenderStatNames();
    bool refresh = false;
    {
        CRecursiveLockGuard hold(m_StateLock);
        m_DefenderStatBonuses.clear();
        m_DefenderStatMultipliers.clear();
        m_DefenderStatPercentBonuses.clear();

        std::vector<SmartPtr<CImprovement>> sources;
        {
            // The improvement lock is held just long enough to take a reference to each source.
            // The modifiers are then read without it, while the references keep the improvements
            // alive even if the list changes. The hub comes from m_Hub and joins the same list of
            // sources.
            CRecursiveLockGuard improvements(m_ImprovementLock);
            for (CImprovement* improvement : m_Improvements) {
                sources.emplace_back(improvement);
            }
            CImprovement* hub =
                m_Hub != nullptr ? dynamic_cast<CImprovement*>(m_Hub->GetGameObject()) : nullptr;
            if (hub != nullptr) {
                sources.emplace_back(hub);
            }
        }
        for (const SmartPtr<CImprovement>& source : sources) {
            for (const std::string& stat : stats) {
                // The three figures start neutral for every source and stat, so nothing carries
                // over from the pass before. They are folded into the maps only when the source
                // reports that a modifier applied.
                float add = 0.0f;
                float mul = 1.0f;
                float pct = 0.0f;
                if (source && source->AccumulateTypeModifierValues(DEFENDER_MOD_TYPE, DEFENDER_ATTRIBUTE, add, mul,
                                                                   pct, stat.c_str()) != 0) {
                    AddDefenderStatBonus(stat.c_str(), add);
                    MultiplyDefenderStatMultiplier(stat.c_str(), mul);
                    AddDefenderStatPercentBonus(stat.c_str(), pct);
                    refresh = true;
                }
            }
        }

        // The definitions arrive with a reference each, given back by the Release loop below. The
        // filtered list is built from the same pointers, so that loop has to stay behind the last
        // use of both.
        std::vector<COrvaneGameModifier*> definitions;
        GetModifierDefinitions(definitions);
        GameModifierList cityDefinitions;
        for (COrvaneGameModifier* definition : definitions) {
            if (platform::EqualsNoCase(definition->ModType, "city")) {
                cityDefinitions.push_back(definition);
            }
        }
        for (const std::string& stat : stats) {
            float add = 0.0f;
            float mul = 1.0f;
            float pct = 0.0f;
            if (!cityDefinitions.empty() && AccumulateModifierValues(cityDefinitions, DEFENDER_MOD_TYPE,
                                                                     DEFENDER_ATTRIBUTE, add, mul, pct, stat.c_str())) {
                AddDefenderStatBonus(stat.c_str(), add);
                MultiplyDefenderStatMultiplier(stat.c_str(), mul);
                AddDefenderStatPercentBonus(stat.c_str(), pct);
                // Any source that applies asks for the redraw.
                refresh = true;
            }
        }
        for (COrvaneGameModifier* definition : definitions) {
            definition->Release();
        }

        const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
        for (const std::string& stat : stats) {
            if (owner != nullptr) {
                const std::string ability = "A_Stationed_" + stat;
                // The ability is looked up by a name built from the stat and counts once per city
                // level: a value of 5 in a level 3 city adds 15 to the percentage.
                AddDefenderStatPercentBonus(stat.c_str(), owner->GetAbilityValue(ability.c_str()) * float(m_Level));
            }
        }
    }
    // Done after the maps are complete and the state lock is released, so hit points worked out
    // from the city's bonuses use the new figures. Grouped objects that are not units are passed
    // over.
    CSelectableObject* hub = PeekHubGroup();
    for (uint32_t i = 0; hub != nullptr && i < hub->GetGroupedObjectCount(); ++i) {
        SmartPtr<CBasicGameObject> object;
        object.Attach(hub->GetGroupedObject(i));
        if (CUnit* unit = AsCityUnit(object.Get())) {
            unit->RefreshMaxHitPoints();
        }
    }
    if (refresh) {
        GetGamePresentation().RequestCityViewRefresh();
    }
}
