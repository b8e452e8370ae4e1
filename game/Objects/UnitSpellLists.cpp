// The spells a unit may cast, the spells its timed instances come from, the
// spells its equipment grants, and the permanent summon modifiers of its
// type and abilities.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Map/MapSettings.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstring>

namespace
{
// The spell named by the text, a reference for the caller; null without a
// repository or such a spell.
CSpellDef* FindUnitSpell(const std::string& name)
{
    CSpellRepository* repository = GetSpellRepository();
    return repository != nullptr && !name.empty() ? repository->FindSpell(name.c_str()) : nullptr;
}

// The set takes the spell with a reference when it is new to it.
void InsertUnitSpell(std::set<CSpellDef*>& spells, CSpellDef* spell)
{
    // The insert reports false for a spell already present, so the set holds one reference per
    // entry however often a spell is named.
    if (spell != nullptr && spells.insert(spell).second) {
        spell->AddRef();
    }
}

// The spells named by the unit modifiers of the list with the attribute.
void CollectUnitNamedSpells(const std::vector<COrvaneGameModifier*>& modifiers, const char* attribute,
                        std::set<CSpellDef*>& spells)
{
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier == nullptr || !modifier->IsUnitModifier() ||
            !platform::EqualsNoCase(modifier->Attribute, attribute)) {
            continue;
        }
        // The lookup's reference belongs to this holder and goes at the end of each pass; the set
        // has taken its own by then, so neither a new spell nor a duplicate leaves a stray count.
        SmartPtr<CSpellDef> spell;
        spell.Attach(FindUnitSpell(modifier->StrVal));
        InsertUnitSpell(spells, spell.Get());
    }
}

// Appends the modifiers of the unit's equipped item types to the list. The item types are released
// here, but the modifiers stay with the caller, who has to release them once their texts have been
// read.
void CollectUnitEquipmentModifiers(const CUnit& unit, std::vector<COrvaneGameModifier*>& out)
{
    std::vector<CGameItemType*> items;
    unit.GetEquippedItemTypes(items);
    for (const CGameItemType* item : items) {
        item->GetModifiers(out);
    }
    ReleaseAndClearRefVector(items, 1);
}

// Players whose units take no unlocks and summons of their own.
bool IsPlayerWithoutUnitGrants(const CPlayer* owner)
{
    // A null owner counts as such a player, so a caller that gets false may use the owner without
    // another null check.
    return owner == nullptr || owner->GetControllerKind() == CPlayer::CONTROLLER_CHAMP_NPC ||
           owner->GetControllerKind() == CPlayer::CONTROLLER_WILD_CREATURES;
}
} // namespace

// Offers every repository spell to CanCastSpell and appends the accepted ones, each with a
// reference the caller must release. Champions need no m_CanCastSpells, but m_PreventSpellcasting
// stops them like anyone else.
void CUnit::GetCastableSpells(std::vector<CSpellDef*>& out) const
{
    const bool mayCast = IsChampion() || m_CanCastSpells != 0;
    CSpellRepository* repository = GetSpellRepository();
    if (!mayCast || m_PreventSpellcasting != 0 || repository == nullptr) {
        return;
    }
    std::vector<CSpellDef*> spells;
    repository->CollectAllSpells(spells);
    for (CSpellDef* spell : spells) {
        if (CanCastSpell(spell) != 0) {
            out.push_back(spell);   // the repository's reference passes on
        } else {
            // The collected list owns a reference per spell, so a refused one has to be given back
            // here.
            spell->Release();
        }
    }
}

// Decides by stages: the spell's own nature, the victory setting, knowledge, prerequisites, then
// the unlock. Mana, cooldowns and moves play no part here; GetActionAvailability deals with the
// state of the moment.
int32_t CUnit::CanCastSpell(const CSpellDef* spell) const
{
    if (spell == nullptr || spell->IsRangedAttack() != 0 || spell->IsSpecialAbility() != 0 ||
        spell->IsCastable() == 0 || (spell->CasterMustBeSov() != 0 && !IsSovereign())) {
        return 0;
    }
    const CWorld* world = GetWorld();
    // Tested before knowledge, so a disabled spell victory also rules the spell out for a player
    // who knows all spells.
    if (world != nullptr && world->IsVictoryConditionEnabled(CMapSettings::VICTORY_SPELL) == 0 &&
        spell->HasSpellVictoryModifier() != 0) {
        return 0;
    }
    const CPlayer* owner = GetOwnerPlayer();
    // A known or learned spell is accepted at once, without regard to prerequisites or unlocks.
    if ((owner != nullptr && owner->KnowsAllSpells() != 0) || HasLearnedSpell(spell->GetNameHash())) {
        return 1;
    }
    // Stays empty unless the unit may borrow its sovereign's spells. The prerequisite test below
    // relies on that: an empty holder means only the unit itself can meet them.
    SmartPtr<CUnit> sovereign;
    if (owner != nullptr && !IsSovereign() && m_CanCastSovSpells != 0) {
        sovereign.Attach(owner->GetSovereign());
        if (sovereign && sovereign->HasLearnedSpell(spell->GetNameHash())) {
            return 1;
        }
    }
    // One of the two meeting the prerequisites is enough. If the unit fails and the sovereign
    // passes, the spell goes on to the unlock test.
    if (spell->ArePrerequisitesMet(owner, this) == 0 &&
        (!sovereign || spell->ArePrerequisitesMet(owner, sovereign.Get()) == 0)) {
        return 0;
    }
    if (spell->IsAutoUnlock() != 0) {
        return 1;
    }
    // Without an owner nothing can be unlocked, so such a unit gets this far only to be refused.
    return owner != nullptr && owner->IsSpellUnlocked(spell->GetInternalName()) != 0 ? 1 : 0;
}

// Lists each spell behind the unit's modifier instances once, with a reference for the caller.
// With onlyResolved set, instances whose acting unit is still -1 are passed over.
void CUnit::GetSpells(std::vector<CSpellDef*>& out, int32_t onlyResolved) const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        if (instance == nullptr || instance->GetSourceType() != CSpellDef::TYPE_ID ||
            (onlyResolved != 0 && instance->GetActingUnitID() == -1)) {
            continue;
        }
        CSpellDef* spell = FindUnitSpell(instance->GetSourceName());
        if (spell == nullptr) {
            continue;
        }
        // The search covers what the caller already had in the list too. A spell with three
        // instances appears once, and the two further lookup references are dropped.
        if (std::find(out.begin(), out.end(), spell) != out.end()) {
            spell->Release();
        } else {
            out.push_back(spell);
        }
    }
}

// Unlike GetSpells this returns the instances, so one spell can appear several times. Each gets a
// reference of its own, taken under the lock, which keeps it alive for the caller after the lock
// is gone.
void CUnit::GetSpellsOfKind(int32_t subClass, std::vector<COrvaneGameModifierInstance*>& out) const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        if (instance == nullptr || instance->GetSourceType() != CSpellDef::TYPE_ID) {
            continue;
        }
        SmartPtr<CSpellDef> spell;
        spell.Attach(FindUnitSpell(instance->GetSourceName()));
        if (spell && spell->GetSpellSubClass() == subClass) {
            instance->AddRef();
            out.push_back(instance);
        }
    }
}

// Returns the first ranged attack, in equipment order, that is not a special ability, or null. The
// lookup's reference passes to the caller.
CSpellDef* CUnit::GetRangedAttackSpell() const
{
    std::vector<COrvaneGameModifier*> modifiers;
    CollectUnitEquipmentModifiers(*this, modifiers);
    CSpellDef* found = nullptr;
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier == nullptr || !modifier->IsUnlockRangedAction()) {
            continue;
        }
        CSpellDef* spell = FindUnitSpell(modifier->StrVal);
        if (spell != nullptr && spell->IsRangedAttack() != 0 && spell->IsSpecialAbility() == 0) {
            found = spell;
            break;
        }
        if (spell != nullptr) {
            spell->Release();
        }
    }
    // Done after the loop because the spell names are read from these modifiers.
    ReleaseAndClearRefVector(modifiers, 1);
    return found;
}

// Adds to the set, so spells already in it stay and keep their single reference. The caller
// releases the entries.
void CUnit::CollectRangedAttackSpells(std::set<CSpellDef*>& spells, int32_t includeArmy) const
{
    std::vector<COrvaneGameModifier*> modifiers;
    CollectUnitEquipmentModifiers(*this, modifiers);
    CollectUnitNamedSpells(modifiers, "UnlockRangedAction", spells);
    ReleaseAndClearRefVector(modifiers, 1);
    if (includeArmy == 0) {
        return;
    }
    for (uint32_t index = 0; index < GetArmyMemberCount(); ++index) {
        SmartPtr<CUnit> member;
        member.Attach(GetArmyMember(index));
        if (member) {
            // The 0 stops members from going on to an army themselves, so the recursion is one
            // level deep.
            member->CollectRangedAttackSpells(spells, 0);
        }
    }
}

bool CUnit::HasRangedAttackSpell(const CSpellDef* spell, int32_t includeArmy) const
{
    if (spell == nullptr) {
        return false;
    }
    std::set<CSpellDef*> spells;
    CollectRangedAttackSpells(spells, includeArmy);
    // Compares by pointer and is settled before the references go. The cast only fits the set's
    // key type; the spell is not changed.
    const bool found = spells.count(const_cast<CSpellDef*>(spell)) != 0;
    for (CSpellDef* held : spells) {
        held->Release();
    }
    return found;
}

void CUnit::CollectCombatAbilitySpells(std::set<CSpellDef*>& spells) const
{
    std::vector<COrvaneGameModifier*> modifiers;
    CollectUnitEquipmentModifiers(*this, modifiers);
    CollectUnitNamedSpells(modifiers, "UnlockCombatAbility", spells);
    ReleaseAndClearRefVector(modifiers, 1);
    // The release above emptied the vector, so it can be filled again. An ability named by both
    // equipment and another modifier still enters the set once.
    GetAllModifiers(modifiers);
    CollectUnitNamedSpells(modifiers, "UnlockCombatAbility", spells);
    ReleaseAndClearRefVector(modifiers, 1);
}

void CUnit::GetItemSpells(std::vector<CSpellDef*>& out) const
{
    std::vector<COrvaneGameModifier*> modifiers;
    CollectUnitEquipmentModifiers(*this, modifiers);
    std::set<CSpellDef*> spells;
    CollectUnitNamedSpells(modifiers, "UnlockRangedAction", spells);
    CollectUnitNamedSpells(modifiers, "UnlockCombatAbility", spells);
    ReleaseAndClearRefVector(modifiers, 1);
    std::vector<CSpellDef*> ordered(spells.begin(), spells.end());
    // The set is ordered by address, which differs from run to run; sorting by internal name gives
    // a stable order.
    std::sort(ordered.begin(), ordered.end(), [](const CSpellDef* a, const CSpellDef* b) {
        return std::strcmp(a->GetInternalName(), b->GetInternalName()) < 0;
    });
    // The set's references pass to the caller with the pointers, so nothing is released here.
    // Spells already in the list are not looked for.
    out.insert(out.end(), ordered.begin(), ordered.end());
}

// Carries out the one-time effects of the unit's type and ability modifiers: summons, resources, a
// level and the healing limit. Each call applies them again.
void CUnit::ApplySummonModifiers()
{
    CWorld* world = GetWorld();
    CPlayer* owner = GetOwnerPlayer();
    // A game being set up or read back has its units as they are meant to be.
    if (world == nullptr || world->IsLoadingGame != 0 || IsPlayerWithoutUnitGrants(owner)) {
        return;
    }
    const IGameContext& context = GetGameContext();
    // In multiplayer only the host posts the summon, otherwise every machine would ask for its
    // own. The other effects are not held back by this.
    const bool deciding = !context.IsMultiplayer() || context.IsHost();
    std::vector<COrvaneGameModifier*> modifiers;
    GetTypeAndAbilityModifiers(modifiers);
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier == nullptr) {
            continue;
        }
        const std::string& attribute = modifier->Attribute;
        if (platform::EqualsNoCase(attribute, "SummonUnit") || platform::EqualsNoCase(attribute, "SummonedUnit")) {
            if (deciding) {
                PostSummonFromModifier(*modifier, 0);
            }
        } else if (modifier->IsResourceModifier()) {
            owner->AdjustResource(attribute.c_str(), modifier->Value, 0, 0.0f, 1);
        } else if (platform::EqualsNoCase(attribute, "FreeLevel")) {
            // Grants exactly what is missing: with 30 experience and the next level at 100, the
            // unit gains 70.
            GainExperience(m_NextLevelExperience - m_Experience, 1, nullptr);
        } else if (platform::EqualsNoCase(attribute, "MaxHPRegen")) {
            // The fraction is cut off, so 2.9 becomes 2; with several such modifiers the last one
            // stands.
            m_HealLimit = int32_t(modifier->Value);
        }
    }
    ReleaseAndClearRefVector(modifiers, 1);
}
