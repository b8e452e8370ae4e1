// What the city's game modifier instances say about it: spells on it,
// ability bonus options granted to it, buildings it may not raise, and the
// lists the screens and the value calculators read.
#include "game/City/City.h"

#include "engine/Data/DataDefObject.h"
#include "game/City/CityWorldAccess.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

namespace
{
// Definition type ids of what grants an instance.
constexpr int32_t QUERIES_ABILITY_BONUS_OPTION_TYPE = 17;
constexpr int32_t QUERIES_SPELL_TYPE = 55;

// The modifier forbids building the value (its StrVal, any case).
bool CityModifierForbidsBuilding(const COrvaneGameModifier* modifier, const char* category, const char* value)
{
    // The category is the ModType to match: IsBuildingAllowed passes "City" for the city's own
    // instances and "Player" for the owner's. A null modifier forbids nothing, so callers can hand
    // over PeekModifier's result untested.
    return modifier != nullptr && platform::EqualsNoCase(modifier->ModType, category) &&
           platform::EqualsNoCase(modifier->Attribute, "DisableBuilding") &&
           platform::EqualsNoCase(modifier->StrVal, value);
}
} // namespace

// True also when the spell's non-stacking partner is on the city, so a caller can refuse a cast
// that would double up. Matching goes by source name hash alone, through HasModifierFromSource,
// which does not look at the source type.
bool CCity::HasSpellModifier(const CSpellDef* spell) const
{
    if (spell == nullptr) {
        return false;
    }
    // A value of -1 means the spell has no partner. HasModifierFromSource answers 0 for -1 too, so
    // the test here just spares a second walk of the list.
    const int32_t other = spell->GetPreventStackingWith();
    return HasModifierFromSource(spell->GetNameHash()) != 0 || (other != -1 && HasModifierFromSource(other) != 0);
}

// Both the source type and the name hash must match, so a spell or other source with the same hash
// does not count as the option. HasModifierFromSource is the looser test.
bool CCity::HasAbilityBonusOption(int32_t nameHash) const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
        if (instance != nullptr && instance->GetSourceType() == QUERIES_ABILITY_BONUS_OPTION_TYPE &&
            instance->GetSourceNameHash() == nameHash) {
            return true;
        }
    }
    return false;
}

bool CCity::HasAbilityBonusOptionNamed(const char* name) const
{
    return name != nullptr && HasAbilityBonusOption(HashDefName(name));
}

bool CCity::HasConclave() const
{
    // The static is set on the first call and kept, so the name is hashed once and later calls
    // cost just the list walk.
    static const int32_t s_Hash = HashDefName("UnlockConclave");
    return HasAbilityBonusOption(s_Hash);
}

bool CCity::HasFortress() const
{
    static const int32_t s_Hash = HashDefName("UnlockFortress");
    return HasAbilityBonusOption(s_Hash);
}

bool CCity::HasTradeGuild() const
{
    static const int32_t s_Hash = HashDefName("UnlockTradeGuild");
    return HasAbilityBonusOption(s_Hash);
}

// Counts instances, not spells: a spell that put two modifier instances on the city adds 2.
int32_t CCity::CountEnchantments() const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    int32_t count = 0;
    for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
        count += instance != nullptr && instance->GetSourceType() == QUERIES_SPELL_TYPE ? 1 : 0;
    }
    return count;
}

// Appends to the list without clearing it. The added references are the caller's to release, and
// they keep the instances alive after the lock is gone.
void CCity::GetSpellModifierInstances(std::vector<COrvaneGameModifierInstance*>& out) const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifierInstance* instance : m_Modifiers) {
        if (instance != nullptr && instance->GetSourceType() == QUERIES_SPELL_TYPE) {
            instance->AddRef();
            out.push_back(instance);
        }
    }
}

// Two sources can forbid a building: the city's own instances and the owning player's temporary
// modifiers. The first match ends the search, and a null name is allowed.
bool CCity::IsBuildingAllowed(const char* value) const
{
    if (value == nullptr) {
        return true;
    }
    {
        // The lock ends with this block, so it is not held while the owner's modifiers are read
        // below.
        CRecursiveLockGuard hold(m_ModifierLock);
        for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
            if (instance != nullptr && CityModifierForbidsBuilding(instance->PeekModifier(), "City", value)) {
                return false;
            }
        }
    }
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    // A city without an owner in the world gets a count of 0, and its own instances alone decide.
    const uint32_t count = owner != nullptr ? owner->GetNumTemporaryModifiers() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        // This comes with a reference. The answer is worked out before the release because the
        // modifier is reached through the instance, and the early return comes after it so that no
        // reference is lost.
        COrvaneGameModifierInstance* instance = owner->GetTemporaryModifier(i);
        const bool forbids = instance != nullptr && CityModifierForbidsBuilding(instance->PeekModifier(), "Player", value);
        if (instance != nullptr) {
            instance->Release();
        }
        if (forbids) {
            return false;
        }
    }
    return true;
}

// Adds the improvements' instances, then the hub's, then the city's own. The caller owns a
// reference to what it receives, as GetIdleConversion shows by releasing the entries one by one.
void CCity::GetAllModifierInstances(std::vector<COrvaneGameModifierInstance*>& out, int32_t withImprovements) const
{
    if (withImprovements != 0) {
        // Held just for the improvements and the hub. It is let go before m_ModifierLock is taken,
        // so this method does not nest the two locks.
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (CImprovement* entry : m_Improvements) {
            const CImprovement* improvement =
                entry != nullptr ? dynamic_cast<const CImprovement*>(entry->GetGameObject()) : nullptr;
            if (improvement != nullptr) {
                improvement->CollectModifierInstances(&out);
            }
        }
        const CImprovement* hub = m_Hub != nullptr ? dynamic_cast<const CImprovement*>(m_Hub->GetGameObject()) : nullptr;
        if (hub != nullptr) {
            hub->CollectModifierInstances(&out);
        }
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifierInstance* instance : m_Modifiers) {
        if (instance != nullptr) {
            instance->AddRef();
            out.push_back(instance);
        }
    }
}

// Covers the city's own list alone, without the improvements' and the hub's definitions that
// CollectModifierDefinitions also gathers.
void CCity::GetModifierDefinitions(std::vector<COrvaneGameModifier*>& out) const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifierInstance* instance : m_Modifiers) {
        // Handed out prepared and with a reference, which the caller keeps.
        COrvaneGameModifier* modifier = instance != nullptr ? instance->GetModifier() : nullptr;
        if (modifier != nullptr) {
            out.push_back(modifier);
        }
    }
}
