// The enchantments on a city: whether one acts on it, and dispelling all of
// one caster's.
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityWorldAccess.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// The instance comes from a spell that enchants cities.
bool DispelIsCityEnchantment(const COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr || instance->GetSourceType() != CSpellDef::TYPE_ID) {
        return false;
    }
    const CSpellRepository* repository = GetSpellRepository();
    if (repository == nullptr) {
        return false;
    }
    SmartPtr<CSpellDef> spell;
    // FindSpell hands over a reference, which the smart pointer drops on return. An instance whose
    // spell is not in the repository does not count as an enchantment.
    spell.Attach(repository->FindSpell(instance->GetSourceName().c_str()));
    return spell.Get() != nullptr && spell->GetSpellType() == CCity::CITY_ENCHANTMENT_SPELL_TYPE;
}

// The owner's active city enchantments, a reference each.
void DispelCollectOwnerEnchantments(const CPlayer* owner, std::vector<COrvaneGameModifierInstance*>& out)
{
    if (owner == nullptr) {
        return;
    }
    std::vector<COrvaneGameModifierInstance*> all;
    // Every collected instance arrives with a reference. Those still active pass it on to `out`,
    // for DispelReleaseAll to give back; ended ones are released here.
    owner->CollectSpellInstancesOfType(all, CCity::CITY_ENCHANTMENT_SPELL_TYPE);
    for (COrvaneGameModifierInstance* instance : all) {
        if (instance->IsEnded() == 0) {
            out.push_back(instance);
        } else {
            instance->Release();
        }
    }
}

void DispelReleaseAll(std::vector<COrvaneGameModifierInstance*>& list)
{
    for (COrvaneGameModifierInstance* instance : list) {
        instance->Release();
    }
    list.clear();
}
} // namespace

// The city's own list is searched first and a hit there ends the search. The owner's instances are
// asked for only after the modifier lock is released.
int32_t CCity::HasCityEnchantment() const
{
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
            if (DispelIsCityEnchantment(instance)) {
                return 1;
            }
        }
    }
    std::vector<COrvaneGameModifierInstance*> owned;
    DispelCollectOwnerEnchantments(PeekWorldPlayer(GetOwnerPlayerId()), owned);
    const int32_t found = owned.empty() ? 0 : 1;
    DispelReleaseAll(owned);
    return found;
}

std::vector<int32_t> CCity::CollectEnchantmentSources() const
{
    std::vector<int32_t> sources;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
            if (DispelIsCityEnchantment(instance)) {
                sources.push_back(instance->GetActingUnitID());
            }
        }
    }
    std::vector<COrvaneGameModifierInstance*> owned;
    DispelCollectOwnerEnchantments(PeekWorldPlayer(GetOwnerPlayerId()), owned);
    for (const COrvaneGameModifierInstance* instance : owned) {
        sources.push_back(instance->GetActingUnitID());
    }
    DispelReleaseAll(owned);
    // Sorting and removing repeats turns the ids 7, 3, 7 into 3, 7. A caster with several
    // enchantments thus has one chance in the draw, and the pick does not depend on the order the
    // instances were held in.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    return sources;
}

// Returns the id of the caster whose enchantments went, or -1 when there was none to pick. With
// sources 3 and 7, a draw of -1 reads as 4294967295, leaves remainder 1 and picks 7.
int32_t CCity::DispelRandomEnchantment(int32_t draw)
{
    const std::vector<int32_t> sources = CollectEnchantmentSources();
    if (sources.empty()) {
        return -1;
    }
    // A draw read from a peer may be any word: taken unsigned, never out of
    // range.
    const int32_t chosen = sources[size_t(uint32_t(draw)) % sources.size()];
    DispelEnchantmentsOfSource(chosen);
    return chosen;
}

void CCity::DispelEnchantmentsOfSource(int32_t source)
{
    {
        // The state lock is taken before the modifier lock; code that needs both has to keep this
        // order, or two threads could block each other.
        CRecursiveLockGuard state(m_StateLock);
        CRecursiveLockGuard hold(m_ModifierLock);
        // The index moves on only past entries that stay. Erasing brings the next entry to the
        // same index, and stepping on would skip it.
        for (size_t index = 0; index < m_Modifiers.size();) {
            COrvaneGameModifierInstance* instance = m_Modifiers[index];
            if (instance == nullptr || instance->GetSourceType() != CSpellDef::TYPE_ID ||
                instance->GetActingUnitID() != source) {
                ++index;
                continue;
            }
            // The instance is marked ended and out of the list before ApplyModifierInstance runs.
            // The list's reference is released last, because the instance is still used up to
            // there.
            instance->SetEnded(1);
            m_Modifiers.erase(m_Modifiers.begin() + std::ptrdiff_t(index));
            ApplyModifierInstance(instance, 1, 0);
            instance->Release();
        }
    }
    CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    std::vector<COrvaneGameModifierInstance*> owned;
    DispelCollectOwnerEnchantments(owner, owned);
    // Without an owner the list is empty, so `owner` is not touched in the loop. The collected
    // reference keeps an instance alive after the player drops it, which the SetEnded call relies
    // on.
    for (COrvaneGameModifierInstance* instance : owned) {
        if (instance->GetActingUnitID() == source) {
            owner->RemoveTemporaryModifier(instance);
            instance->SetEnded(1);
        }
    }
    DispelReleaseAll(owned);
}
