/*
 * Keeps the ability options, modifiers, attachments and AI traits a unit type holds, and answers
 * queries about them. Options come in by name or by pointer through AddAbilityBonusOption, which
 * either swaps out the held option of the same bonus or, for spellbook ranks, hands over to
 * AddSelectedPerk to add one more. Pointers handed out carry an added reference that the caller
 * must release. Queries that fill a vector append to it and leave its earlier entries in place.
 * Null entries in the lists are mostly skipped, so an index into a list need not match a position
 * in a query's result.
 */
#include "game/Defs/UnitType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
// Ability bonus type of the champion spellbooks.
constexpr int32_t UNIT_TYPE_SPELLBOOK_BONUS_TYPE = 3;

// Compares the names of the bonuses, not the options themselves, so two different options of one
// bonus count as the same. Null on either side is never a match, which lets callers pass list
// entries unchecked.
bool IsSameAbilityBonus(const CAbilityBonusOption* a, const CAbilityBonusOption* b)
{
    return a != nullptr && b != nullptr && platform::EqualsNoCase(a->GetAbilityBonusName(), b->GetAbilityBonusName());
}

// The test is a plain function pointer, so a lambda passed here can't capture; whatever it
// compares against travels through context. The option returned carries a new reference.
template <class T>
T* FirstOptionWhere(const std::vector<T*>& options, bool (*test)(const T*, const void*), const void* context)
{
    for (T* option : options) {
        if (option != nullptr && test(option, context)) {
            option->AddRef();
            return option;
        }
    }
    return nullptr;
}
} // namespace

// Returns the cost of the option that was replaced, or 0 when nothing was. If a held option costs
// 5 and another of the same bonus arrives, the new one takes its place in the list and 5 comes
// back.
int32_t CUnitType::AddAbilityBonusOption(CAbilityBonusOption* option)
{
    if (option == nullptr) {
        return 0;
    }
    // A champion's spellbook ranks are cumulative: rank n means ranks 1 to
    // n are all held, so a rank joins the other ranks of its bonus (a read
    // design, a saved game, a rebuilt sovereign keep every rank paid for).
    if (option->IsOfAbilityBonusType(UNIT_TYPE_SPELLBOOK_BONUS_TYPE)) {
        AddSelectedPerk(option);
        return 0;
    }
    // The reference is taken before the held one is released, so adding an option that is already
    // held can't destroy it halfway.
    option->AddRef();
    for (CAbilityBonusOption*& held : m_SelectedAbilityBonusOptions) {
        if (IsSameAbilityBonus(held, option)) {
            const int32_t oldCost = held->GetCost();
            held->Release();
            held = option;
            return oldCost;
        }
    }
    m_SelectedAbilityBonusOptions.push_back(option);
    return 0;
}

// Returns 1 when the option was added and 0 when it is null or already held. Only the very same
// object counts as held; other options of its bonus stay beside it.
int32_t CUnitType::AddSelectedPerk(CAbilityBonusOption* option)
{
    if (option == nullptr || HasAbilityBonusOption(option)) {
        return 0;
    }
    option->AddRef();
    m_SelectedAbilityBonusOptions.push_back(option);
    return 1;
}

void CUnitType::AddAbilityBonusOptionByName(const char* name)
{
    if (CAbilityBonusOption* option = FindAbilityBonusOption(name)) {
        AddAbilityBonusOption(option);
        // Drops the reference the lookup gave; the list has taken its own if it kept the option.
        option->Release();
    }
}

void CUnitType::RemoveAbilityBonusOption(CAbilityBonusOption* option)
{
    const auto found = std::find(m_SelectedAbilityBonusOptions.begin(), m_SelectedAbilityBonusOptions.end(), option);
    if (option != nullptr && found != m_SelectedAbilityBonusOptions.end()) {
        m_SelectedAbilityBonusOptions.erase(found);
        // Released only after the entry has left the list, since this may be the last reference.
        option->Release();
    }
}

bool CUnitType::HasAbilityBonusOption(const CAbilityBonusOption* option) const
{
    return option != nullptr &&
           std::find(m_SelectedAbilityBonusOptions.begin(), m_SelectedAbilityBonusOptions.end(), option) !=
               m_SelectedAbilityBonusOptions.end();
}

bool CUnitType::HasAbilityBonusOptionNamed(const char* name) const
{
    SmartPtr<CAbilityBonusOption> option;
    option.Attach(FindAbilityBonusOption(name));
    return option && HasAbilityBonusOption(option.Get());
}

CAbilityBonusOption* CUnitType::GetAbilityBonusOptionByIndex(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_SelectedAbilityBonusOptions.size()) {
        return nullptr;
    }
    m_SelectedAbilityBonusOptions[size_t(index)]->AddRef();
    return m_SelectedAbilityBonusOptions[size_t(index)];
}

// Type -1 takes every option. For other types the bonus is looked up by name and asked for its
// type.
void CUnitType::GetAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out, int32_t abilityBonusType) const
{
    for (CAbilityBonusOption* option : m_SelectedAbilityBonusOptions) {
        if (option == nullptr) {
            continue;
        }
        if (abilityBonusType != -1) {
            // An option whose bonus is gone stays in.
            SmartPtr<CAbilityBonus> bonus;
            bonus.Attach(FindAbilityBonus(option->GetAbilityBonusName().c_str()));
            if (bonus && bonus->HasAbilityBonusType(abilityBonusType) == 0) {
                continue;
            }
        }
        option->AddRef();
        out.push_back(option);
    }
}

void CUnitType::GetVisibleAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out) const
{
    // Entries the caller already had in the vector lie before this index and are never hidden.
    const size_t first = out.size();
    GetAbilityBonusOptions(out, -1);
    std::vector<std::string> required;
    // The required names are gathered before anything is erased, so chains collapse fully. If C
    // requires B and B requires A, both A and B can go; erasing while gathering could lose B's
    // claim on A.
    for (size_t i = first; i < out.size(); ++i) {
        out[i]->GetRequiredOptionNames(required);
    }
    for (const std::string& name : required) {
        const int32_t hash = HashDefName(name.c_str());
        const auto found = std::find_if(out.begin() + std::ptrdiff_t(first), out.end(),
                                        [hash](const CAbilityBonusOption* option) { return option->GetNameHash() == hash; });
        // A required option disappears only if it asks for that itself; otherwise it stays listed
        // beside its upgrade.
        if (found != out.end() && (*found)->GetHideWhenUpgraded() != 0) {
            (*found)->Release();
            out.erase(found);
        }
    }
}

CAbilityBonusOption* CUnitType::FindAbilityBonusOptionOfSameBonus(const CAbilityBonusOption* option) const
{
    if (option == nullptr) {
        return nullptr;
    }
    // The type is spelled out because it can't be deduced from a lambda.
    return FirstOptionWhere<CAbilityBonusOption>(
        m_SelectedAbilityBonusOptions,
        [](const CAbilityBonusOption* held, const void* context) {
            return IsSameAbilityBonus(held, static_cast<const CAbilityBonusOption*>(context));
        },
        option);
}

CAbilityBonusOption* CUnitType::FindSovereignHistoriesOption() const
{
    return FirstOptionWhere<CAbilityBonusOption>(
        m_SelectedAbilityBonusOptions,
        [](const CAbilityBonusOption* held, const void*) {
            return platform::EqualsNoCase(held->GetAbilityBonusName(), "SovereignHistories");
        },
        nullptr);
}

// The result tells whether a matching option is held, even if outBest is null or no rank is above
// 0; in the latter case *outBest is left as it was. On entry *outBest must be null or a reference
// the caller owns, because a better option releases it. With ranks 1, 3, 2 it is set to 1, swapped
// for 3, and 2 is passed over.
bool CUnitType::FindBestSpellbookOption(const char* spellbookType, CAbilityBonusOption** outBest) const
{
    const std::string wanted = spellbookType != nullptr ? spellbookType : "";
    int32_t bestRank = 0;
    bool found = false;
    for (CAbilityBonusOption* option : m_SelectedAbilityBonusOptions) {
        if (option == nullptr) {
            continue;
        }
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(FindAbilityBonus(option->GetAbilityBonusName().c_str()));
        if (!bonus || bonus->HasAbilityBonusType(UNIT_TYPE_SPELLBOOK_BONUS_TYPE) == 0 ||
            !platform::EqualsNoCase(bonus->GetSpellbookType(), wanted)) {
            continue;
        }
        found = true;
        if (option->GetSpellbookRank() > bestRank) {
            bestRank = option->GetSpellbookRank();
            if (outBest != nullptr) {
                if (*outBest != nullptr) {
                    (*outBest)->Release();
                }
                option->AddRef();
                *outBest = option;
            }
        }
    }
    return found;
}

bool CUnitType::HasAbilityBonusOfType(int32_t abilityBonusType) const
{
    return std::any_of(m_SelectedAbilityBonusOptions.begin(), m_SelectedAbilityBonusOptions.end(),
                       [abilityBonusType](const CAbilityBonusOption* option) {
                           return option != nullptr && option->IsOfAbilityBonusType(abilityBonusType);
                       });
}

void CUnitType::CollectAbilityOptionModifiers(std::vector<COrvaneGameModifier*>& out) const
{
    for (const CAbilityBonusOption* option : m_SelectedAbilityBonusOptions) {
        if (option == nullptr) {
            continue;
        }
        for (CDataDefObject* held : option->GetModifiers()) {
            // The options' modifier lists hold general definitions, so entries of another class
            // are left out.
            if (auto* modifier = dynamic_cast<COrvaneGameModifier*>(held)) {
                modifier->AddRef();
                out.push_back(modifier);
            }
        }
    }
}

void CUnitType::CopyModifiers(std::vector<COrvaneGameModifier*>& out) const
{
    for (COrvaneGameModifier* modifier : m_Modifiers) {
        if (modifier != nullptr) {
            modifier->AddRef();
            out.push_back(modifier);
        }
    }
}

void CUnitType::AddModifier(COrvaneGameModifier* modifier)
{
    if (modifier != nullptr) {
        modifier->AddRef();
        m_Modifiers.push_back(modifier);
    }
}

// Picks modifiers aimed at units whose StrVal names the stat and whose attribute is one of the
// four below. Only the type's own modifiers are searched; those of its ability options come from
// CollectAbilityOptionModifiers.
void CUnitType::GetStatModifiers(const char* statName, std::vector<COrvaneGameModifier*>& out) const
{
    if (statName == nullptr) {
        return;
    }
    for (COrvaneGameModifier* modifier : m_Modifiers) {
        if (modifier == nullptr || !platform::EqualsNoCase(modifier->ModType, "unit") ||
            !platform::EqualsNoCase(modifier->StrVal, statName)) {
            continue;
        }
        const std::string& attribute = modifier->Attribute;
        if (platform::EqualsNoCase(attribute, "AdjustUnitStat") || platform::EqualsNoCase(attribute, "SetUnitStat") ||
            platform::EqualsNoCase(attribute, "MaxHPRegen") || platform::EqualsNoCase(attribute, "AdjustArmyStat")) {
            modifier->AddRef();
            out.push_back(modifier);
        }
    }
}

// With all at 0, attachments meant only for the detailed view are left out.
void CUnitType::CollectEffectAttachments(std::vector<CEffectAttachment*>& out, int32_t all) const
{
    if (all != 0) {
        out.reserve(out.size() + m_EffectAttachments.size());
    }
    for (CEffectAttachment* attachment : m_EffectAttachments) {
        if (attachment != nullptr && (all != 0 || attachment->GetDetailedViewOnly() == 0)) {
            attachment->AddRef();
            out.push_back(attachment);
        }
    }
}

void CUnitType::RemoveEffectAttachment(CEffectAttachment* attachment)
{
    const auto found = std::find(m_EffectAttachments.begin(), m_EffectAttachments.end(), attachment);
    if (attachment != nullptr && found != m_EffectAttachments.end()) {
        m_EffectAttachments.erase(found);
    }
}

// Gives null for an index outside the list.
CDataDefObject* CUnitType::GetGfxAttachmentByIndex(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_GfxAttachments.size()) {
        return nullptr;
    }
    m_GfxAttachments[size_t(index)]->AddRef();
    return m_GfxAttachments[size_t(index)];
}

void CUnitType::CopyPossibleAITraits(std::vector<CDataDefObject*>& out) const
{
    for (CDataDefObject* trait : m_PossibleAITraits) {
        if (trait != nullptr) {
            trait->AddRef();
            out.push_back(trait);
        }
    }
}
