/*
 * Picks the item a unit should be upgraded to under one rule, and moves that rule between save
 * streams, XML tags and memory. Load or repeated SetField calls fill the rule, and Save and
 * WriteXMLElement write it in the forms those two read. FindBestUpgrade takes the items registered
 * for the rule's slots, filters them with IsCandidateItem, then by art, prerequisites, resources
 * and weight, and lets IsBetterItem choose between the survivors. FindBestUpgradeForUnitType runs
 * the same search on a subject it builds itself.
 */
#include "game/Defs/EquipmentUpgradeDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/UnitStatCalcInfo_UnitType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstring>

namespace
{
// Returns 0 for an over-long list so the caller's loop does not run, and marks the archive so that
// Load still fails at its last check. A count of 256 passes, 257 is refused.
uint32_t ReadEquipmentUpgradeCount(CSaveArchive* archive, size_t minElementBytes)
{
    const uint32_t count = archive->ReadCount(minElementBytes);
    if (count > CEquipmentUpgradeDef::MAX_LIST_ENTRIES) {
        EchoDebugMessage("ERROR: CEquipmentUpgradeDef::Load: %u entries exceed the limit of %u", count,
                         CEquipmentUpgradeDef::MAX_LIST_ENTRIES);
        archive->SetError("an equipment upgrade list is too long");
        return 0;
    }
    return count;
}

// An item without costs passes, because none_of holds for an empty list. A price of 50 passes with
// 1 in stock and fails with 0.
bool CanPlayerAffordAny(const CPlayer& player, const CGameItemType& item)
{
    std::vector<CResourceQuantity> costs;
    item.AddResourceCosts(costs, 1);
    // Only whether the player has some of each resource, not how much.
    return std::none_of(costs.begin(), costs.end(), [&player](const CResourceQuantity& cost) {
        return player.GetResourceAmount(cost.GetInternalName()) <= 0.0f;
    });
}
} // namespace

CEquipmentUpgradeDef::CEquipmentUpgradeDef(const CEquipmentUpgradeDef& source)
    : CDataDefObject()
    , m_SelectionCriterion(source.m_SelectionCriterion)
    , m_ComparisonAttributes(source.m_ComparisonAttributes)
    , m_Slots(source.m_Slots)
    , m_EquipmentWeaponType(source.m_EquipmentWeaponType)
    , m_ForUpgradeActionOnly(source.m_ForUpgradeActionOnly)
{
}

// Reads the fields in the order Save writes them, so the two have to change together. A return of
// 0 can leave the rule partly overwritten, for example with the new attributes but only some of
// the slots.
int CEquipmentUpgradeDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_ComparisonAttributes.clear();
    m_Slots.clear();
    m_SelectionCriterion = archive->ReadInt32();
    m_EquipmentWeaponType = archive->ReadInt32();
    // A version 90 stream has no value here; reading one anyway would swallow the attribute count
    // that follows.
    m_ForUpgradeActionOnly = archive->GetVersion() >= VERSION_UPGRADE_ACTION_ONLY ? archive->ReadInt32() : 0;
    const uint32_t attributes = ReadEquipmentUpgradeCount(archive, sizeof(int32_t));
    for (uint32_t i = 0; i < attributes && !archive->HasError(); ++i) {
        std::string text;
        archive->ReadString(text);
        m_ComparisonAttributes.push_back(text);
    }
    const uint32_t slots = ReadEquipmentUpgradeCount(archive, sizeof(int32_t));
    for (uint32_t i = 0; i < slots && !archive->HasError(); ++i) {
        const int32_t slot = archive->ReadInt32();
        // A slot outside the table would index the slot names (a peer's
        // design comes through here).
        if (slot < 0 || slot >= ITEM_SLOT_NONE) {
            archive->SetError("an equipment upgrade rule names no equipment slot");
            EchoDebugMessage("ERROR: CEquipmentUpgradeDef::Load: slot %d is not an equipment slot", slot);
            return 0;
        }
        m_Slots.push_back(slot);
    }
    return archive->HasError() ? 0 : 1;
}

int CEquipmentUpgradeDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_SelectionCriterion);
    archive->WriteInt32(m_EquipmentWeaponType);
    archive->WriteInt32(m_ForUpgradeActionOnly);
    archive->WriteStringVector(m_ComparisonAttributes);
    archive->WriteInt32(int32_t(m_Slots.size()));
    for (int32_t slot : m_Slots) {
        archive->WriteInt32(slot);
    }
    return 1;
}

// Called once per tag. ComparisonAttribute and EquipmentSlot append, so repeated tags build a list
// in file order; the other three overwrite, so the last one wins.
int CEquipmentUpgradeDef::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (std::strcmp(name, "SelectionCriterion") == 0) {
        m_SelectionCriterion = ParseSelectionCriterion(text);
    } else if (std::strcmp(name, "ComparisonAttribute") == 0) {
        AddComparisonAttribute(text);
    } else if (std::strcmp(name, "EquipmentSlot") == 0) {
        const int32_t slot = ParseItemSlotType(text);
        // Text that names no slot is dropped, yet the call still returns 1 because the tag itself
        // is known.
        if (slot >= 0 && slot < ITEM_SLOT_NONE) {
            AddEquipmentSlot(slot);
        }
    } else if (std::strcmp(name, "EquipmentWeaponType") == 0) {
        m_EquipmentWeaponType = ParseWeaponType(text);
    } else if (std::strcmp(name, "ForUpgradeActionOnly") == 0) {
        m_ForUpgradeActionOnly = ParseDefInt(text);
    } else {
        return 0;
    }
    return 1;
}

int CEquipmentUpgradeDef::WriteXMLElement(CXMLFileCreator& creator, pugi::xml_node parent) const
{
    pugi::xml_node element = creator.AddElement(parent, TAG);
    // Load and the setter accept any number as the criterion. One that is neither constant is
    // written as empty text, which SetField reads back as MAXIMIZE_SUM.
    const char* criterion = m_SelectionCriterion == MAXIMIZE_SUM    ? "MaximizeSum"
                            : m_SelectionCriterion == MAXIMIZE_BEST ? "MaximizeBest"
                                                                    : "";
    creator.AddTextElement(element, "SelectionCriterion", criterion);
    for (const std::string& attribute : m_ComparisonAttributes) {
        creator.AddTextElement(element, "ComparisonAttribute", attribute);
    }
    creator.AddTextElement(element, "EquipmentWeaponType", GetWeaponTypeName(m_EquipmentWeaponType));
    for (int32_t slot : m_Slots) {
        creator.AddTextElement(element, "EquipmentSlot", GetItemSlotTypeName(slot));
    }
    creator.AddLongElement(element, "ForUpgradeActionOnly", m_ForUpgradeActionOnly);
    return 0;
}

int32_t CEquipmentUpgradeDef::ParseSelectionCriterion(const char* text)
{
    return text != nullptr && platform::EqualsNoCase(text, "MaximizeBest") ? MAXIMIZE_BEST : MAXIMIZE_SUM;
}

int32_t CEquipmentUpgradeDef::GetEquipmentSlot(int32_t index) const
{
    return index >= 0 && size_t(index) < m_Slots.size() ? m_Slots[size_t(index)] : -1;
}

bool CEquipmentUpgradeDef::HasEquipmentSlot(int32_t slot) const
{
    return std::find(m_Slots.begin(), m_Slots.end(), slot) != m_Slots.end();
}

// The pointer goes into the stored string, so it is good only until the attribute list changes or
// the rule is destroyed.
const char* CEquipmentUpgradeDef::GetComparisonAttribute(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_ComparisonAttributes.size()) {
        return nullptr;
    }
    return m_ComparisonAttributes[size_t(index)].c_str();
}

void CEquipmentUpgradeDef::AddComparisonAttribute(const char* text)
{
    if (text != nullptr) {
        m_ComparisonAttributes.emplace_back(text);
    }
}

bool CEquipmentUpgradeDef::IsWeaponUpgrade() const
{
    return HasEquipmentSlot(ITEM_SLOT_WEAPON);
}

// The weapon slot is tested first: a rule with both the weapon and the defense slot sorts as a
// weapon rule.
int32_t CEquipmentUpgradeDef::GetUpgradeCategory() const
{
    if (m_Slots.empty()) {
        return CATEGORY_NO_SLOTS;
    }
    if (IsWeaponUpgrade()) {
        return CATEGORY_WEAPON;
    }
    return HasEquipmentSlot(ITEM_SLOT_DEFENSE) ? CATEGORY_DEFENSE : CATEGORY_OTHER;
}

// The armor action takes whatever is not a weapon rule, even one with no slots. An action other
// than these two accepts every rule.
bool CEquipmentUpgradeDef::MatchesUpgradeAction(int32_t unitAction) const
{
    if (unitAction == UNIT_ACTION_UPGRADE_WEAPONRY) {
        return IsWeaponUpgrade();
    }
    if (unitAction == UNIT_ACTION_UPGRADE_ARMOR) {
        return !IsWeaponUpgrade();
    }
    return true;
}

bool CEquipmentUpgradeDef::IsCandidateItem(const CGameItemType* item) const
{
    if (item == nullptr || item->GetCanBeEquipped() == 0 || item->IsClothes() || item->IsHair()) {
        return false;
    }
    if (item->IsAvailableForUnitDesign() == 0 || item->GetHeroOnly() != 0) {
        return false;
    }
    if (m_EquipmentWeaponType != -1 && item->GetWeaponType() != m_EquipmentWeaponType) {
        return false;
    }
    // A weapon must touch at least one compared stat, or it could win merely by being the first
    // survivor. A negative bonus is enough to pass; a weapon rule without attributes accepts no
    // item.
    if (IsWeaponUpgrade() &&
        std::none_of(m_ComparisonAttributes.begin(), m_ComparisonAttributes.end(),
                     [item](const std::string& stat) { return item->GetStatBonus(stat.c_str()) != 0.0f; })) {
        return false;
    }
    // A ranged weapon is taken only by a rule that names its weapon type, so -1 in effect means
    // any type that is not ranged.
    if (item->IsRangedWeapon() && m_EquipmentWeaponType == -1) {
        return false;
    }
    const std::vector<int32_t>& itemSlots = item->GetSlotTypeList();
    // Given that the rule lists each slot once, equal counts plus every rule slot found in the
    // item mean the same set of slots, in whatever order. An item that fills one slot more fails
    // on the count.
    if (itemSlots.size() != m_Slots.size()) {
        return false;
    }
    return std::all_of(m_Slots.begin(), m_Slots.end(), [&itemSlots](int32_t slot) {
        return std::find(itemSlots.begin(), itemSlots.end(), slot) != itemSlots.end();
    });
}

// With bonuses of 3 and 4 against 6 and 0, the sum prefers the first item (7 over 6) and the
// single best prefers the second (6 over 4).
bool CEquipmentUpgradeDef::IsBetterItem(const CGameItemType* a, const CGameItemType* b) const
{
    if (a == nullptr || b == nullptr ||
        (m_SelectionCriterion != MAXIMIZE_SUM && m_SelectionCriterion != MAXIMIZE_BEST)) {
        return false;
    }
    // Under MAXIMIZE_BEST the zero start is also a floor: two items with only negative bonuses
    // both end at 0 and tie. A sum can fall below zero.
    float totalA = 0.0f;
    float totalB = 0.0f;
    for (const std::string& stat : m_ComparisonAttributes) {
        const float valueA = a->GetStatBonus(stat.c_str());
        const float valueB = b->GetStatBonus(stat.c_str());
        if (m_SelectionCriterion == MAXIMIZE_SUM) {
            totalA += valueA;
            totalB += valueB;
        } else {
            totalA = std::max(totalA, valueA);
            totalB = std::max(totalB, valueB);
        }
    }
    return totalA > totalB;
}

CGameItemType* CEquipmentUpgradeDef::FindBestUpgrade(UnitStatCalcHelpers::CUnitStatCalcInfo* subject,
                                                     const CUnitType* unitType, const CPlayer* player,
                                                     int32_t* outNoCandidate, const CTechManager* techs) const
{
    // Set before the early returns, so that they too report that nothing was eligible.
    if (outNoCandidate != nullptr) {
        *outNoCandidate = 1;
    }
    if (unitType == nullptr || subject == nullptr) {
        return nullptr;
    }
    if (m_Slots.empty()) {
        EchoDebugMessage("Warning: Unit type %s upgrade def has no equipment slots set", unitType->GetInternalName());
        return nullptr;
    }
    std::vector<CGameItemType*> candidates;
    // The list carries a reference for each item, dropped after the loop. The loop therefore skips
    // with continue and must not return early.
    GetGameItemTypesWithSlotTypes(m_Slots, candidates);
    CGameItemType* best = nullptr;
    for (CGameItemType* item : candidates) {
        if (!IsCandidateItem(item) || !item->HasArtForModelType(unitType->GetUnitModelType().c_str()) ||
            !item->ArePrereqsMetByPlayer(player, techs, 0)) {
            continue;
        }
        // Cleared before the resource and weight tests, so a null result with 0 here means that
        // suitable items exist but cannot be paid for or carried.
        if (outNoCandidate != nullptr) {
            *outNoCandidate = 0;
        }
        // A missing player has no treasury to ask.
        if (player != nullptr && !CanPlayerAffordAny(*player, *item)) {
            continue;
        }
        // The preview item has to be set before the stats are read, so that the weight includes
        // it. With a capacity of 50, a weight of 50 passes and 51 is skipped.
        subject->SetPreviewItem(item);
        if (subject->GetStatValue("UnitStat_WeightCapacity") < subject->GetStatValue("UnitStat_CurrentWeight")) {
            continue;
        }
        // The first survivor is taken without a comparison, and on a tie the earlier candidate
        // stays.
        if (best != nullptr && !IsBetterItem(item, best)) {
            continue;
        }
        // The best item holds a reference of its own, so it outlives the release of the candidates
        // and passes to the caller.
        if (best != nullptr) {
            best->Release();
        }
        item->AddRef();
        best = item;
    }
    for (CGameItemType* item : candidates) {
        item->Release();
    }
    return best;
}

CGameItemType* CEquipmentUpgradeDef::FindBestUpgradeForUnitType(const CUnitType* unitType, const CPlayer* player,
                                                                const std::vector<CGameItemType*>& currentEquipment,
                                                                int32_t* outNoCandidate,
                                                                const CTechManager* techs) const
{
    // Tested here too, because the subject is built from the unit type before FindBestUpgrade
    // could check it.
    if (unitType == nullptr) {
        if (outNoCandidate != nullptr) {
            *outNoCandidate = 1;
        }
        return nullptr;
    }
    // The subject is local to this call, so the preview item the search leaves on it does not
    // reach the caller.
    UnitStatCalcHelpers::CUnitStatCalcInfo_UnitType subject(const_cast<CUnitType*>(unitType),
                                                            player != nullptr ? player->GetPlayerIndex() : -1,
                                                            currentEquipment, 1, nullptr);
    return FindBestUpgrade(&subject, unitType, player, outNoCandidate, techs);
}

const char* CEquipmentUpgradeDef::GetComparisonAttributeDisplayName(int32_t index) const
{
    const char* attribute = GetComparisonAttribute(index);
    SmartPtr<CUnitStatType> statType;
    statType.Attach(FindUnitStatType(attribute));
    // The name stays valid while the stat type list holds the type.
    return statType ? statType->GetDisplayName().c_str() : nullptr;
}
