/*
 * Answers questions about one item type: its slots and kind, its price and resource costs, who may
 * have it, and which modifiers it carries. The groups build on each other: the kind tests rest on
 * HasSlotType, and GetValue uses IsArmor to decide on a doubled price. Both player availability
 * tests share one template and differ in how a technology is looked up. The modifier queries hold
 * m_ModifierLock while they walk the list, whereas slots, requirements and prerequisites are read
 * without a lock. GetPrereq, GetModifier and GetModifiers add a reference that the caller must
 * release.
 */
#include "game/Defs/GameItemType.h"

#include "game/Defs/DefTextParsing.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameModifierLists.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Player/TechManager.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <map>

namespace
{
// The gold a production requirement adds to a derived value; 0 for
// resources that do not count.
float GetItemRequirementGold(const CProductionRequirementType& requirement)
{
    // An amount of 10 gives 15 for Gold, (10 + 1) * 10 = 110 for Metal and (10 + 1) * 3 = 33 for
    // Materials. Because of the added 1, those resources and RefinedCrystal count even at amount
    // 0, where Metal still gives 10; Gold gives 0 there.
    const std::string& resource = requirement.GetAttribute();
    const float amount = requirement.GetValue();
    if (platform::EqualsNoCase(resource, "Gold")) {
        return amount * 1.5f;
    }
    if (platform::EqualsNoCase(resource, "Metal")) {
        return (amount + 1.0f) * 10.0f;
    }
    if (platform::EqualsNoCase(resource, "Materials")) {
        return (amount + 1.0f) * 3.0f;
    }
    if (platform::EqualsNoCase(resource, "RefinedCrystal")) {
        return (amount + 1.0f) * 25.0f;
    }
    return 0.0f;
}

bool FactionSelectedItemOption(const CFactionConfig& faction, const std::string& option)
{
    return faction.HasAbilityBonusOption(option.c_str());
}
} // namespace

// ---- Slots and kinds ----

int32_t CGameItemType::GetSlotType(int32_t index) const
{
    // An index out of range yields ITEM_SLOT_NONE, so callers can ask for slot 0 without checking
    // the count first. The registry's search by slot relies on this.
    if (index < 0 || size_t(index) >= m_SlotTypes.size()) {
        return ITEM_SLOT_NONE;
    }
    return m_SlotTypes[size_t(index)];
}

bool CGameItemType::HasSlotType(int32_t slot) const
{
    return std::find(m_SlotTypes.begin(), m_SlotTypes.end(), slot) != m_SlotTypes.end();
}

void CGameItemType::GetSlotTypes(std::vector<int32_t>& out) const
{
    out.insert(out.end(), m_SlotTypes.begin(), m_SlotTypes.end());
}

bool CGameItemType::IsRangedWeapon() const
{
    return m_WeaponType == WEAPON_TYPE_BOW || m_WeaponType == WEAPON_TYPE_STAFF;
}

bool CGameItemType::IsFaceItem() const
{
    return HasSlotType(ITEM_SLOT_FACE);
}

bool CGameItemType::IsMount() const
{
    return HasSlotType(ITEM_SLOT_MOUNT);
}

bool CGameItemType::UsesWeaponAndDefenseSlots() const
{
    return HasSlotType(ITEM_SLOT_WEAPON) && HasSlotType(ITEM_SLOT_DEFENSE);
}

bool CGameItemType::IsEquippableWeapon() const
{
    // An accessory is refused even when it lists the weapon slot.
    return m_CanBeEquipped != 0 && m_IsAccessory == 0 && HasSlotType(ITEM_SLOT_WEAPON);
}

bool CGameItemType::IsClothes() const
{
    return platform::EqualsNoCase(m_Subtype, "Clothes");
}

bool CGameItemType::IsHair() const
{
    return platform::EqualsNoCase(m_Subtype, "Hair");
}

bool CGameItemType::IsArmor() const
{
    // Armour is what remains after the other kinds are ruled out, not a flag of its own. An item
    // listing weapon and defence slots is not armour, while an equippable one listing only the
    // defence slot can be. A new kind of equipment has to be excluded here too, or GetValue
    // doubles its derived price.
    return m_CanBeEquipped != 0 && !IsClothes() && !IsHair() && !IsFaceItem() && m_IsAccessory == 0 && !IsMount() &&
           !HasSlotType(ITEM_SLOT_WEAPON);
}

int32_t CGameItemType::GetRandomUnitLikelihood(int32_t kind) const
{
    // A lookup with find leaves the map unchanged; a kind that has no entry weighs 0.
    const auto found = m_RandomUnitLikelihoods.find(kind);
    return found != m_RandomUnitLikelihoods.end() ? found->second : 0;
}

bool HasAllSlotTypes(const std::vector<int32_t>& slots, const CGameItemType* item)
{
    // Equal sizes plus the membership test below amount to the same set in any order, provided
    // slots has no repeats: {A, A} would also match an item with {A, B}. An empty list matches an
    // item without slots.
    if (item == nullptr || item->GetSlotTypeList().size() != slots.size()) {
        return false;
    }
    return std::all_of(slots.begin(), slots.end(), [item](int32_t slot) { return item->HasSlotType(slot); });
}

bool HasAnySlotType(const std::vector<int32_t>& slots, const CGameItemType* item)
{
    if (item == nullptr) {
        return false;
    }
    // An empty slots list gives false, since there is nothing that could match.
    return std::any_of(slots.begin(), slots.end(), [item](int32_t slot) { return item->HasSlotType(slot); });
}

// ---- Value and costs ----

int32_t CGameItemType::GetValue(int32_t sell, float cityPriceFactor) const
{
    int32_t total = m_ShopValue;
    // A ShopValue of 0 means the price is derived from the requirements. For 10 Gold and 2 Metal
    // the total is 15 + 30 = 45, doubled to 90 for armour. Selling then gives 90 * 0.2 = 18, and
    // buying at a city factor of 1.5 gives 135.
    if (total == 0) {
        for (const CProductionRequirementType* requirement : m_ProductionRequirements) {
            // The fraction is dropped after each requirement and not once at the end: two
            // requirements of 1 Gold go 1.5 to 1, then 2.5 to 2, where a single cut would leave 3.
            // Summing first would change prices.
            total = TruncateToInt32(double(float(total) + GetItemRequirementGold(*requirement)));
        }
        // Armour is worth twice what it costs to make; a set ShopValue is
        // taken as it stands.
        if (IsArmor()) {
            total = TruncateToInt32(double(total) * 2.0);
        }
    }
    // The city factor has no effect on the selling price.
    if (sell != 0) {
        return TruncateToInt32(double(float(total) * 0.2f));
    }
    return TruncateToInt32(double(cityPriceFactor * float(total)));
}

void CGameItemType::AddResourceCosts(std::vector<CResourceQuantity>& list, int32_t clearFirst) const
{
    if (clearFirst != 0) {
        list.clear();
    }
    for (const CProductionRequirementType* requirement : m_ProductionRequirements) {
        if (!platform::EqualsNoCase(requirement->GetType(), "Resource")) {
            continue;
        }
        CResourceType* resource = FindResourceType(requirement->GetAttribute().c_str());
        if (resource == nullptr) {
            continue;
        }
        // An entry for the same resource is added to instead of repeated. With clearFirst at 0,
        // the costs of several items can be gathered in one list: 3 Metal and then 5 Metal become
        // one entry of 8, as far as the clamp allows.
        auto entry = std::find_if(list.begin(), list.end(), [resource](const CResourceQuantity& quantity) {
            return quantity.HasResourceType(resource);
        });
        if (entry != list.end()) {
            entry->AddAmountClamped(requirement->GetValue());
        } else {
            list.emplace_back(resource, requirement->GetValue(), 0, 0.0f);
        }
        // Gives back the reference from FindResourceType once the list entry has been updated. The
        // skips above leave before there is a resource to release.
        resource->Release();
    }
}

// ---- Prerequisites ----

CPrereqType* CGameItemType::GetPrereq(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Prereqs.size()) {
        return nullptr;
    }
    m_Prereqs[size_t(index)]->AddRef();
    return m_Prereqs[size_t(index)];
}

namespace
{
// The availability test of one item; askTech answers a Tech prerequisite.
template <class AskTech>
bool AreItemPrereqsMet(const std::vector<CPrereqType*>& prereqs, const CPlayer* player, int32_t requireTech,
                       AskTech askTech)
{
    // An item without prerequisites is open to everybody, unless requireTech is set; then it goes
    // on and is refused below, because no Tech prerequisite was seen.
    if (prereqs.empty() && requireTech == 0) {
        return true;
    }
    // Prerequisites of one kind are alternatives, while different kinds must all be met. With Race
    // A, Race B and Tech X, a player of race B passes once X is known; without X the Tech entry
    // stays false and the item is refused.
    std::map<int32_t, bool> metByKind;
    bool sawTech = false;
    bool techMissing = false;
    for (const CPrereqType* prereq : prereqs) {
        if (prereq == nullptr) {
            continue;
        }
        // The start value is inserted only for the first prerequisite of a kind, so a later one
        // does not wipe out a result already found.
        const int32_t kind = prereq->GetKind();
        // A restricted option holds until one fails; every other kind
        // waits for one that holds.
        metByKind.try_emplace(kind, kind == CPrereqType::KIND_RESTRICTED_ABILITY_BONUS_OPTION);
        switch (kind) {
        case CPrereqType::KIND_TECH:
            sawTech = true;
            if (askTech(*prereq)) {
                metByKind[kind] = true;
            } else {
                techMissing = true;
            }
            break;
        case CPrereqType::KIND_RACE:
        case CPrereqType::KIND_ALLEGIANCE:
        case CPrereqType::KIND_ALIGNMENT:
        case CPrereqType::KIND_ABILITY_BONUS_OPTION:
            if (prereq->IsSatisfied(player, 0) != 0) {
                metByKind[kind] = true;
            }
            break;
        case CPrereqType::KIND_RESTRICTED_ABILITY_BONUS_OPTION:
            if (prereq->IsSatisfied(player, 0) == 0) {
                metByKind[kind] = false;
            }
            break;
        default:
            break;
        }
    }
    // requireTech turns the Tech alternatives into a full list. With Tech A and Tech B and a
    // player who has only A, the item passes at requireTech 0 and fails otherwise.
    if (requireTech != 0 && (!sawTech || techMissing)) {
        return false;
    }
    return std::all_of(metByKind.begin(), metByKind.end(), [](const auto& entry) { return entry.second; });
}
} // namespace

bool CGameItemType::IsAvailableToPlayer(const CPlayer* player, const CTechManager* techs, int32_t requireTech) const
{
    techs = CPlayer::GetTechManagerOf(player, techs);
    return AreItemPrereqsMet(m_Prereqs, player, requireTech, [techs](const CPrereqType& prereq) {
        // Without a technology manager no Tech prerequisite counts as met; the other kinds are
        // still asked of the player.
        return techs != nullptr && techs->HasTech(prereq.GetAttribute().c_str()) != 0;
    });
}

// Works as IsAvailableToPlayer does, except that each Tech prerequisite judges the manager itself
// instead of being looked up by its name.
bool CGameItemType::ArePrereqsMetByPlayer(const CPlayer* player, const CTechManager* techs,
                                          int32_t requireTech) const
{
    techs = CPlayer::GetTechManagerOf(player, techs);
    return AreItemPrereqsMet(m_Prereqs, player, requireTech, [techs](const CPrereqType& prereq) {
        return prereq.IsSatisfiedForTechManager(techs, 0) != 0;
    });
}

// One matching race or ability option is enough, and the other kinds are ignored, which is looser
// than the player tests. An item with no prerequisites gives false here, although it is open to
// players.
bool CGameItemType::IsAvailableToFaction(const CFactionConfig* faction) const
{
    if (faction == nullptr) {
        return false;
    }
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq == nullptr) {
            continue;
        }
        if (prereq->GetKind() == CPrereqType::KIND_RACE &&
            platform::EqualsNoCase(prereq->GetAttribute(), faction->GetRaceInternalName())) {
            return true;
        }
        if (prereq->GetKind() == CPrereqType::KIND_ABILITY_BONUS_OPTION &&
            FactionSelectedItemOption(*faction, prereq->GetAttribute())) {
            return true;
        }
    }
    return false;
}

int32_t CGameItemType::GetRequiredLevel() const
{
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq == nullptr || !platform::EqualsNoCase(prereq->GetType(), "UnitStat_Level")) {
            continue;
        }
        // The level is stored as text in the attribute. An entry that parses to 0 is passed over,
        // so "0" followed by "5" gives 5; a result of 0 means no level is asked for.
        const int32_t level = ParseDefInt(prereq->GetAttribute().c_str());
        if (level != 0) {
            return level;
        }
    }
    return 0;
}

// Every building requirement must hold, unlike the alternatives in AreItemPrereqsMet. The name of
// the first one that fails goes to outName, which is left as it was when the result is true.
bool CheckBuildingPrereqs(const std::vector<CPrereqType*>& prereqs, const CCity* city, std::string& outName)
{
    for (const CPrereqType* prereq : prereqs) {
        if (prereq == nullptr || prereq->GetKind() != CPrereqType::KIND_BUILDING_REQUIREMENT) {
            continue;
        }
        if (prereq->IsSatisfiedForCity(city, 0) == 0) {
            outName = prereq->GetAttribute();
            return false;
        }
    }
    return true;
}

// ---- Game modifiers ----

COrvaneGameModifier* CGameItemType::GetModifier(int32_t index) const
{
    // The lock spans the range test and the AddRef, so the list cannot change between them for
    // code that takes the same lock. The reference keeps the modifier alive after the lock is
    // gone.
    CRecursiveLockGuard hold(m_ModifierLock);
    if (index < 0 || size_t(index) >= m_GameModifiers.size()) {
        return nullptr;
    }
    m_GameModifiers[size_t(index)]->AddRef();
    return m_GameModifiers[size_t(index)];
}

void CGameItemType::GetModifiers(std::vector<COrvaneGameModifier*>& out) const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifier* modifier : m_GameModifiers) {
        modifier->AddRef();
        out.push_back(modifier);
    }
}

bool CGameItemType::HasModifier(const char* modType, const char* attribute) const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    return HasModifierOfType(m_GameModifiers, modType, attribute);
}

bool CGameItemType::HasUseSpellModifier() const
{
    return HasModifier("Unit", "UseSpell");
}

CSpellDef* CGameItemType::GetUseSpell() const
{
    CSpellRepository* spells = GetSpellRepository();
    if (spells == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifier* modifier : m_GameModifiers) {
        if (platform::EqualsNoCase(modifier->ModType, "Unit") &&
            platform::EqualsNoCase(modifier->Attribute, "UseSpell")) {
            // The first matching modifier decides: whatever FindSpell returns for it is the
            // answer, and later UseSpell modifiers are not tried.
            return spells->FindSpell(modifier->StrVal.c_str());
        }
    }
    return nullptr;
}

bool CGameItemType::AccumulateModifierValues(const char* modType, const char* attribute, float& sum,
                                             float& product, float& percent, const char* strVal) const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    // The leading :: is needed, since the member of the same name would otherwise hide the free
    // function.
    return ::AccumulateModifierValues(m_GameModifiers, modType, attribute, sum, product, percent, strVal);
}

bool CGameItemType::CanApplyModifiersTo(const CUnit* unit, std::string* warningOut) const
{
    // With no unit there is nothing to object, so the answer is yes. Otherwise the first modifier
    // the unit refuses ends the walk, and the modifiers after it are not asked.
    if (unit == nullptr) {
        return true;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifier* modifier : m_GameModifiers) {
        if (unit->CanReceiveModifier(modifier, warningOut) == 0) {
            return false;
        }
    }
    return true;
}

// ---- Computer-player hints ----

float CGameItemType::GetAIHintValue(const char* kind, bool atWar, bool earlyBuildUp) const
{
    return m_AIData.GetHintValue(kind, atWar, earlyBuildUp);
}

void CGameItemType::GetAIHintList(std::vector<int32_t>& out, const char* kind) const
{
    m_AIData.GetPrefTypes(out, kind);
}
