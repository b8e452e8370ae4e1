/*
 * Builds the children a unit type reads from data and settles them once loading ends. CreateChild
 * maps a tag to a type ID and makes the object without storing it; AddChild switches on the
 * object's own type ID and files it in the matching member. Names read as plain text wait in name
 * lists until OnEndLoadData, which turns them into referenced objects and puts the milestones and
 * upgrade rules in order. Both switches work from the same type IDs, so a new kind of child
 * handled here needs a case in each.
 */
#include "game/Defs/UnitType.h"

#include "engine/Core/DebugLog.h"
#include "game/AI/AIData.h"
#include "game/AI/AITraitType.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/LevelMilestone.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/TreasureDef.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr const char* UNIT_TYPE_AI_TRAIT_TAG = "AITraitType";
constexpr int32_t UNIT_TYPE_GFX_ATTACHMENT_ID = 79;

// The name is set before the child is handed on; a creation that gave null is passed through as
// null.
template <class T>
T* NewNamedUnitTypeChild(const char* name)
{
    T* child = NewOwnedDefChild<T>();
    if (child != nullptr) {
        child->SetInternalName(name, 0);
    }
    return child;
}

// The AI trait of that internal name (exact), with a reference, or null;
// none while the trait type has no list.
CDataDefObject* FindUnitTypeAITrait(const std::string& name)
{
    if (GetDataDefTypeListByTag(UNIT_TYPE_AI_TRAIT_TAG) == nullptr) {
        return nullptr;
    }
    return FindAITraitTypeByExactName(name);
}
} // namespace

// Both arguments are ignored and no child is ever reported, so a repeated element cannot be
// matched to an earlier one through this method.
CDataDefObject* CUnitType::FindChild(const char*, const char*)
{
    return nullptr;
}

// An unknown tag and a known type without a case here both give null. The name reaches only those
// kinds that take one; the others are created without it.
CDataDefObject* CUnitType::CreateChild(const char* tag, const char* name)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr) {
        return nullptr;
    }
    switch (row->typeID) {
    case COrvaneGameModifier::TYPE_ID:
        return NewOwnedDefChild<COrvaneGameModifier>();
    case CPrereqType::TYPE_ID:
        return NewNamedUnitTypeChild<CPrereqType>(name);
    case CProductionRequirementType::TYPE_ID:
        return NewNamedUnitTypeChild<CProductionRequirementType>(name);
    case CMedallionList::TYPE_ID:
        return NewOwnedDefChild<CMedallionList>();
    case CTreasureDef::TYPE_ID:
        return NewOwnedDefChild<CTreasureDef>();
    case CLevelMilestone::TYPE_ID:
        return NewOwnedDefChild<CLevelMilestone>();
    case UNIT_TYPE_GFX_ATTACHMENT_ID:
        // Whatever class the registry holds for graphic attachments.
        return CreateUnlistedDataDef(row->tag, name);
    // The AI data is a member of the unit type, so the member itself answers for its tag, here and
    // in AddChild.
    case CAIData::TYPE_ID:
        return m_AIData.CreateChild(tag, name);
    case CEffectAttachment::TYPE_ID:
        return NewOwnedDefChild<CEffectAttachment>();
    case CEquipmentUpgradeDef::TYPE_ID:
        return NewOwnedDefChild<CEquipmentUpgradeDef>();
    default:
        return nullptr;
    }
}

// Returns 1 when the child was taken and 0 when it was not. The base class is asked first, and
// what it takes never reaches the switch; null is passed to it too, which is why the null test
// comes after.
int CUnitType::AddChild(CDataDefObject* child)
{
    if (CMapObjectPlacementDef::AddChild(child) != 0) {
        return 1;
    }
    if (child == nullptr) {
        return 0;
    }
    switch (child->GetTypeID()) {
    case COrvaneGameModifier::TYPE_ID:
        return AdoptDefChild(child, m_Modifiers);
    case CPrereqType::TYPE_ID:
        return AdoptDefChild(child, m_Prereqs);
    case CProductionRequirementType::TYPE_ID:
        return AdoptDefChild(child, m_ProductionRequirements);
    case CTreasureDef::TYPE_ID:
        return AdoptDefChild(child, m_Treasures);
    case CEffectAttachment::TYPE_ID:
        return AdoptDefChild(child, m_EffectAttachments);
    case CEquipmentUpgradeDef::TYPE_ID:
        return AdoptDefChild(child, m_EquipmentUpgrades);
    // The class comes from the registry, so the child is kept as it is, without a cast, and the
    // list's reference is taken by hand.
    case UNIT_TYPE_GFX_ATTACHMENT_ID:
        child->AddRef();
        m_GfxAttachments.push_back(child);
        return 1;
    case CMedallionList::TYPE_ID:
        // The later list wins; one of another class leaves none until the
        // end of load makes an empty one.
        ReleaseOwnedDataDef(m_Medallions);
        // Cleared before the cast, because a child that fails it would otherwise leave a pointer
        // to the list just released.
        m_Medallions = nullptr;
        if (auto* medallions = dynamic_cast<CMedallionList*>(child)) {
            medallions->AddRef();
            m_Medallions = medallions;
        }
        return 1;
    case CLevelMilestone::TYPE_ID:
        // Unlike the medallion case, an object of another class is refused with 0. The order of
        // adding does not matter, as OnEndLoadData sorts the milestones.
        if (auto* milestone = dynamic_cast<CLevelMilestone*>(child)) {
            m_LevelMilestones.Add(milestone);
            return 1;
        }
        return 0;
    case CAIData::TYPE_ID:
        return m_AIData.AddChild(child);
    default:
        return 0;
    }
}

// A name that finds nothing is dropped with a "WARNING: " line, so that a
// misspelt data file does not leave a unit unarmed unnoticed.
void CUnitType::ResolveNamesRead()
{
    const auto warnMissing = [this](const char* what, const std::string& name) {
        EchoDebugMessage("WARNING: UnitType %s: the %s %s does not exist", GetInternalName(), what, name.c_str());
    };
    for (const std::string& name : m_EquipmentNames) {
        CGameItemType* item = FindGameItemType(name.c_str(), 0);
        if (item == nullptr) {
            warnMissing("item type", name);
            continue;
        }
        AddEquipment(item);
        // Gives back the look-up's reference, so whatever AddEquipment keeps must rest on a
        // reference of its own.
        item->Release();
    }
    // Emptying each name list once it is resolved keeps a second call from adding the same entries
    // again.
    m_EquipmentNames.clear();
    ResolveAutoCreateEquipmentNames();
    for (const std::string& name : m_SelectedAbilityBonusOptionNames) {
        if (CAbilityBonusOption* option = FindAbilityBonusOption(name.c_str())) {
            AddAbilityBonusOption(option);
            option->Release();
        } else {
            warnMissing("ability option", name);
        }
    }
    m_SelectedAbilityBonusOptionNames.clear();
    for (const std::string& name : m_PossibleAITraitNames) {
        if (CDataDefObject* trait = FindUnitTypeAITrait(name)) {
            m_PossibleAITraits.push_back(trait);   // the look-up's reference becomes the list's
        } else {
            warnMissing("AI trait", name);
        }
    }
    m_PossibleAITraitNames.clear();
}

void CUnitType::ResolveAutoCreateEquipmentNames()
{
    // The counting look-up: an item at its world limit is not handed out,
    // and that is no fault of the data.
    for (const std::string& name : m_AutoCreateEquipmentNames) {
        // Three outcomes: an item below its limit is added; one at its limit fails here but is
        // found by the plain look-up, whose reference is released at once; a misspelt name fails
        // both and is warned about.
        if (CGameItemType* item = FindGameItemType(name.c_str(), 1)) {
            AddAutoCreateEquipment(item);
            item->Release();
        } else if (CGameItemType* limited = FindGameItemType(name.c_str(), 0)) {
            limited->Release();
        } else {
            EchoDebugMessage("WARNING: UnitType %s: the item type %s does not exist", GetInternalName(),
                             name.c_str());
        }
    }
    m_AutoCreateEquipmentNames.clear();
}

int CUnitType::OnEndLoadData()
{
    CMapObjectPlacementDef::OnEndLoadData();
    m_AIData.OnEndLoadData();
    m_LevelMilestones.Sort();
    ResolveNamesRead();
    // Runs after all children were added, so the empty list only fills a gap and never replaces
    // one that was read.
    if (m_Medallions == nullptr) {
        m_Medallions = NewOwnedDefChild<CMedallionList>();
    }
    // Stable: rules of one category keep the order they were read in, on
    // every machine.
    std::stable_sort(m_EquipmentUpgrades.begin(), m_EquipmentUpgrades.end(),
                     [](const CEquipmentUpgradeDef* a, const CEquipmentUpgradeDef* b) {
                         // Categories 2, 1, 2 read as A, B, C end up as B, A, C. Both entries are
                         // read without a test, so the list must hold no null here.
                         return a->GetUpgradeCategory() < b->GetUpgradeCategory();
                     });
    return 1;
}
