/*
 * Answers questions about one ability bonus option and hands its effects on to a player. The
 * option's prerequisites, modifiers and production requirements sit in lists of general definition
 * objects, so the methods pick out the entries they need with dynamic_cast, which also drops null
 * entries. The queries leave the option unchanged and report through a bool or by appending to the
 * caller's vector. ApplyModifiersToPlayer is the one that acts on something else: it turns the
 * modifiers into instances and adds them to the player.
 */
#include "game/Defs/AbilityBonusOption.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <cstring>

namespace
{
// The result keeps the list's order and holds borrowed pointers, so it must not outlive the
// entries of prereqs.
std::vector<const CPrereqType*> AbilityOptionPrereqsOfKind(const std::vector<CDataDefObject*>& prereqs, int32_t kind)
{
    std::vector<const CPrereqType*> found;
    for (const CDataDefObject* entry : prereqs) {
        const auto* prereq = dynamic_cast<const CPrereqType*>(entry);
        if (prereq != nullptr && prereq->GetKind() == kind) {
            found.push_back(prereq);
        }
    }
    return found;
}
} // namespace

bool CAbilityBonusOption::ArePrereqsMet(const CUnit* unit, const CPlayer* player, const CCity* city) const
{
    // The shared check takes typed prerequisites, so the list is narrowed first; an entry of
    // another class is left out and cannot make the check fail.
    std::vector<CPrereqType*> prereqs;
    prereqs.reserve(m_Prereqs.size());
    for (CDataDefObject* entry : m_Prereqs) {
        if (auto* prereq = dynamic_cast<CPrereqType*>(entry)) {
            prereqs.push_back(prereq);
        }
    }
    return ArePrereqsSatisfied(prereqs, player, city, unit) != 0;
}

// Allegiance prerequisites are alternatives: with "A" and "B" listed, a faction whose allegiance
// text is "b" passes on the second, as case is ignored. Without such a prerequisite even a null
// faction passes, which is why that test comes before the null check.
bool CAbilityBonusOption::IsAllowedForFaction(const CFactionConfig* faction) const
{
    const auto allegiances = AbilityOptionPrereqsOfKind(m_Prereqs, CPrereqType::KIND_ALLEGIANCE);
    if (allegiances.empty()) {
        return true;
    }
    if (faction == nullptr) {
        return false;
    }
    for (const CPrereqType* prereq : allegiances) {
        if (platform::EqualsNoCase(prereq->GetAttribute(), faction->GetAllegianceText())) {
            return true;
        }
    }
    return false;
}

bool CAbilityBonusOption::IsOfAbilityBonusType(int32_t kind) const
{
    SmartPtr<CAbilityBonus> bonus;
    bonus.Attach(FindAbilityBonus(m_AbilityBonusName.c_str()));
    // An option whose bonus name finds nothing is of no type, so the answer is false.
    return bonus && bonus->HasAbilityBonusType(kind);
}

bool CAbilityBonusOption::IsChampionHistoryOption() const
{
    return IsOfAbilityBonusType(CAbilityBonus::KIND_CHAMPION_HISTORY);
}

bool CAbilityBonusOption::SupportsUnitModelType(const char* modelTypeName) const
{
    // An empty list means no restriction, so this must come before the null check: a null name is
    // accepted here and refused once the list has entries.
    if (m_SupportedUnitModelTypes.empty()) {
        return true;
    }
    if (modelTypeName == nullptr) {
        return false;
    }
    for (const std::string& name : m_SupportedUnitModelTypes) {
        // This comparison is exact, case included, unlike the case-blind ones elsewhere in this
        // class.
        if (name == modelTypeName) {
            return true;
        }
    }
    return false;
}

// Appends without clearing out or removing duplicates, so one vector can gather the names of
// several options.
void CAbilityBonusOption::GetRequiredOptionNames(std::vector<std::string>& out) const
{
    for (const CPrereqType* prereq : AbilityOptionPrereqsOfKind(m_Prereqs, CPrereqType::KIND_ABILITY_BONUS_OPTION)) {
        out.push_back(prereq->GetAttribute());
    }
}

bool CAbilityBonusOption::HasModifier(const char* modType, const char* attribute) const
{
    if (modType == nullptr || attribute == nullptr) {
        return false;
    }
    for (const CDataDefObject* entry : m_Modifiers) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(entry);
        // Both texts must match on the same modifier; a type matched by one entry and an attribute
        // by another do not add up to a hit.
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, modType) &&
            platform::EqualsNoCase(modifier->Attribute, attribute)) {
            return true;
        }
    }
    return false;
}

void CAbilityBonusOption::GetUnitStatModifiers(const char* statName, std::vector<COrvaneGameModifier*>& out) const
{
    if (statName == nullptr) {
        return;
    }
    for (CDataDefObject* entry : m_Modifiers) {
        auto* modifier = dynamic_cast<COrvaneGameModifier*>(entry);
        // The stat name is compared with StrVal, not with Attribute as in HasModifier.
        if (modifier != nullptr && (modifier->IsUnitStatModifier() || modifier->IsArmyStatModifier()) &&
            platform::EqualsNoCase(modifier->StrVal, statName)) {
            // Every pointer handed out carries a reference taken here, which the caller has to
            // release.
            modifier->AddRef();
            out.push_back(modifier);
        }
    }
}

// Costs are appended, not summed: two requirements of 5 and 10 for the same resource give two
// entries. Requirements of another type, and resource names that find no type, add nothing.
void CAbilityBonusOption::AddResourceCosts(std::vector<CResourceQuantity>& costs) const
{
    for (const CDataDefObject* entry : m_ProductionRequirements) {
        const auto* requirement = dynamic_cast<const CProductionRequirementType*>(entry);
        if (requirement == nullptr || !platform::EqualsNoCase(requirement->GetType(), "Resource")) {
            continue;
        }
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(requirement->GetAttribute().c_str()));
        if (type) {
            costs.emplace_back(type.Get(), requirement->GetValue(), 0, 0.0f);
        }
    }
}

void CAbilityBonusOption::ApplyModifiersToPlayer(CPlayer* player) const
{
    if (player == nullptr) {
        return;
    }
    for (const CDataDefObject* entry : m_Modifiers) {
        // A null entry is passed over silently, since the warning below needs an entry to name.
        if (entry == nullptr) {
            continue;
        }
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(entry);
        SmartPtr<COrvaneGameModifierInstance> instance;
        if (modifier != nullptr) {
            instance.Attach(CreateGameModifierInstance(modifier));
        }
        // Reached with an empty instance both when the entry is of another class and when creation
        // failed. The message therefore takes the name from entry, as modifier may be null, and
        // the loop goes on with the remaining modifiers.
        if (!instance) {
            EchoDebugMessage("WARNING: CAbilityBonusOption::ApplyModifiersToPlayer failed to create a modifier "
                             "instance for modifier %s from ability bonus option %s for player %s",
                             entry->GetInternalName(), GetInternalName(), player->GetFactionShortName().c_str());
            continue;
        }
        // The source is filled in before the player receives the instance, so it is already marked
        // as coming from this option when it is added.
        instance->SetSourceName(GetInternalName());
        instance->SetSourceType(GetTypeID());
        player->AddTemporaryModifier(instance.Get());
    }
}
