// The sources of a unit's stat modifiers outside its own items and
// instances: its ability options, its accessories, and what the other units
// of its army pass on to it.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

namespace
{
// The modifiers for the stat that one unit may pass on to its army: its
// items', accessories', abilities' and timed instances', unfiltered.
void CollectArmyGiverModifiers(const CUnit& giver, const char* statName, CGameItemType* previewItem,
                               std::vector<COrvaneGameModifier*>& out)
{
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(&giver, previewItem);
    subject.GetItemModifiersForStat(statName, out);
    subject.GetAccessoryModifiersForStat(statName, out);
    subject.GetAbilityModifiersForStat(statName, out);
    subject.GetInstanceModifiersForStat(statName, out);
}
} // namespace

void CUnit::GetOwnAbilityOptions(std::vector<CAbilityBonusOption*>& out) const
{
    CRecursiveLockGuard hold(m_Lock);
    for (CDataDefObject* held : m_AbilityOptions) {
        if (auto* option = dynamic_cast<CAbilityBonusOption*>(held)) {
            option->AddRef();
            out.push_back(option);
        }
    }
}

void CUnit::GetAbilityModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) const
{
    // Every stat of every unit reads these from each turn thread at once:
    // the options are read where they are held (the unit's under its lock),
    // never taken and given back, as the shared options' reference counts
    // had the processors pass their cache lines to and fro.
    {
        CRecursiveLockGuard hold(m_Lock);
        for (CDataDefObject* held : m_AbilityOptions) {
            if (const auto* option = dynamic_cast<const CAbilityBonusOption*>(held)) {
                option->GetUnitStatModifiers(statName, out);
            }
        }
    }
    if (m_UnitType == nullptr) {
        return;
    }
    for (const CAbilityBonusOption* option : m_UnitType->PeekAbilityBonusOptions()) {
        if (option != nullptr) {
            option->GetUnitStatModifiers(statName, out);
        }
    }
}

void CUnit::GatherArmyModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out,
                                       CGameItemType* previewItem) const
{
    const CUnit* army = IsArmy() ? this : GetArmy();
    if (army == nullptr || army->IsDestroyed() || army->GetArmyMemberCount() == 0) {
        return;
    }
    if (army != this) {
        CollectArmyGiverModifiers(*army, statName, previewItem, out);
    }
    for (uint32_t i = 0; i < army->GetArmyMemberCount(); ++i) {
        CUnit* member = army->GetArmyMember(i);
        if (member == nullptr) {
            continue;
        }
        if (member != this && !member->IsDestroyed()) {
            CollectArmyGiverModifiers(*member, statName, previewItem, out);
        }
        member->Release();
    }
}

void CUnit::GetArmyLeaderModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out,
                                          CGameItemType* previewItem) const
{
    // What the others pass on: their army stat modifiers that hold always.
    std::vector<COrvaneGameModifier*> gathered;
    GatherArmyModifiersForStat(statName, gathered, previewItem);
    for (COrvaneGameModifier* modifier : gathered) {
        if (modifier->IsArmyStatModifier() && !modifier->IsConditionalUnitModifier()) {
            modifier->AddRef();
            out.push_back(modifier);
        }
    }
    ReleaseAndClearRefVector(gathered, 1);
}

void CUnit::GetAccessoryItemTypes(std::vector<CGameItemType*>&) const {}

void CUnit::GetBattleAutoCastSpells(std::vector<std::string>& names) const
{
    std::vector<COrvaneGameModifier*> modifiers;
    std::vector<CGameItemType*> items;
    GetEquippedItemTypes(items);
    for (const CGameItemType* item : items) {
        item->GetModifiers(modifiers);
    }
    ReleaseAndClearRefVector(items, 1);
    // The unit's own: its type's and options', then its timed instances'.
    GetTypeAndAbilityModifiers(modifiers);
    for (COrvaneGameModifierInstance* instance : GetModifierInstances()) {
        if (COrvaneGameModifier* modifier = instance->GetModifier()) {
            modifiers.push_back(modifier);
        }
        instance->Release();
    }
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr && modifier->IsBattleAutoCastSpell()) {
            names.push_back(modifier->StrVal);
        }
    }
    ReleaseAndClearRefVector(modifiers, 1);
}

void CUnit::ApplyTileModifiers()
{
    CWorld* world = GetWorld();
    SmartPtr<CMapData> map;
    map.Attach(world != nullptr ? world->GetMapData() : nullptr);
    if (!map || GetTileX() < 0 || GetTileY() < 0) {
        return;
    }
    const CMapTileInfo* tile = map->PeekTile(uint32_t(GetTileX()), uint32_t(GetTileY()));
    // A copy: an effect may change the tile's list.
    std::vector<COrvaneGameModifierInstance*> instances;
    for (int32_t i = 0; tile != nullptr && i < tile->GetNumModifiers(); ++i) {
        if (COrvaneGameModifierInstance* instance = tile->GetModifier(i)) {
            instances.push_back(instance);
        }
    }
    for (COrvaneGameModifierInstance* instance : instances) {
        if (!IsDestroyed()) {
            world->ApplyGameModifier_Unit(instance, this, nullptr);
        }
        instance->Release();
    }
}
