// The timed modifiers of a battle unit (its own list and its world unit's
// battle-cast ones), the spells its melee hits carry, its spell cooldowns,
// and the start and end of its turn.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IntegerConversion.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleReportText.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <strings.h>

namespace
{
// Dividing a roll seed by this turns the range 0 to 32767 into a fraction from 0 to 1.
constexpr float MODIFIER_ROLL_SEED_MAX = 32767.0f;

// Either a per-turn effect or a duration is enough; the non-stacking rule leaves the others alone.
bool IsTimedBattleModifier(const COrvaneGameModifier& modifier)
{
    return modifier.PerTurn != 0 || modifier.Duration != 0;
}

// Turns left as the non-stacking rule compares them: 0 is none, and an
// endless instance (-1) outlasts every counted one.
uint32_t StackingTurnsLeft(const COrvaneGameModifierInstance& instance)
{
    // The cast turns -1 into 4294967295, so a plain comparison ranks an endless instance above a
    // counted one.
    return uint32_t(instance.GetRemainingTurns());
}

// Of two timed modifiers on one attack stat: 1 when the new one is refused,
// -1 when the standing one gives way, 0 when both stay.
int32_t CompareStacking(COrvaneGameModifierInstance& standing, COrvaneGameModifierInstance& incoming)
{
    // With equal signs the value further from 0 wins: a standing 5 refuses a new 3, a standing -3
    // gives way to -5. With opposite signs, say 4 and -4, the result is 0 and both stay.
    const float b = standing.GetRolledValue();
    const float c = incoming.GetRolledValue();
    if ((b > 0.0f && c > 0.0f && c < b) || (b < 0.0f && c < 0.0f && b < c)) {
        return 1;
    }
    if ((b > 0.0f && c > 0.0f && b < c) || (b < 0.0f && c < 0.0f && b > c)) {
        return -1;
    }
    // For equal values the longer one wins: 2 turns standing give way to 3 new ones. A full tie
    // refuses the newcomer, so casting the same effect again at once changes nothing.
    if (b == c) {
        const uint32_t standingTurns = StackingTurnsLeft(standing);
        const uint32_t incomingTurns = StackingTurnsLeft(incoming);
        if ((standingTurns != 0 && incomingTurns == 0) || standingTurns < incomingTurns) {
            return -1;
        }
        return 1;
    }
    return 0;
}

// The instance of a modifier cast in this battle (one with a caster).
bool WasCastInBattle(COrvaneGameModifierInstance& instance)
{
    return instance.GetActingTacticalUnit() != nullptr;
}

// Does nothing without a world. The callers keep their own reference to the instance.
void ApplyModifierAtBattleUnit(COrvaneGameModifierInstance* instance, CTacticalUnit* target)
{
    if (CWorld* world = GetWorld()) {
        world->ApplyGameModifierToTacticalObject(instance, target, nullptr);
    }
}

// The spells a melee hit carries (the world unit's "MeleeAppliesSpell" or
// "MeleeDefenseAppliesSpell" names) from striker onto struck.
void ApplyMeleeSpells(CTacticalUnit& striker, CTacticalUnit* struck, const std::vector<std::string>& names)
{
    CSpellRepository* repository = GetSpellRepository();
    if (struck == nullptr || repository == nullptr) {
        return;
    }
    for (const std::string& name : names) {
        SmartPtr<CSpellDef> spell;
        spell.Attach(repository->FindSpell(name.c_str()));
        if (!spell) {
            continue;
        }
        // Asked once per spell, before its modifiers, so that the first modifier to land on the
        // struck unit does not shut out the rest.
        if (spell->CanStack() == 0 && struck->HasSpell(*spell) != 0) {
            continue;
        }
        const std::vector<CDataDefObject*>& modifiers = spell->GetModifiers();
        // -1 means that all modifiers apply. A spell that picks at random gets one index: a roll
        // of 7 with 3 modifiers chooses 7 % 3 = 1.
        int32_t chosen = -1;
        if (spell->AppliesRandomModifier() != 0 && !modifiers.empty()) {
            chosen = platform::CrtRand() % int32_t(modifiers.size());
        }
        for (size_t index = 0; index < modifiers.size(); ++index) {
            if (chosen != -1 && int32_t(index) != chosen) {
                continue;
            }
            const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(modifiers[index]);
            if (modifier == nullptr) {
                continue;
            }
            CTacticalUnit* target = struck;
            // Such a modifier turns back on the striker, so the stacking test is made again for
            // that unit.
            if (modifier->ApplyToCaster != 0) {
                if (spell->CanStack() == 0 && striker.HasSpell(*spell) != 0) {
                    continue;
                }
                target = &striker;
            }
            SmartPtr<COrvaneGameModifierInstance> instance;
            instance.Attach(CreateTacticalSpellModifierInstance(modifier, *spell, striker, target));
            if (instance) {
                ApplyModifierAtBattleUnit(instance.Get(), target);
            }
        }
    }
}
}   // namespace

// Three gates come before the list: a resistance of 100 or more, a stronger standing modifier on
// the same attack stat, and a tie. An instance that passes is held with a reference of its own
// until it is removed.
void CTacticalUnit::AddTemporaryModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr || instance->PeekModifier() == nullptr) {
        return;
    }
    const COrvaneGameModifier& modifier = *instance->PeekModifier();
    const std::string& attackStat = modifier.AttackStat;
    if (!attackStat.empty() && m_WorldUnit) {
        SmartPtr<CUnitStatType> statType;
        statType.Attach(FindUnitStatType(attackStat.c_str()));
        // Checked before the stacking rule, so an immune unit's standing modifiers are not
        // displaced by one that could not land.
        if (statType && !statType->GetCorrespondingResistStat().empty() &&
            m_WorldUnit->GetUnitStat(statType->GetCorrespondingResistStat().c_str()) >= 100.0f) {
            return;
        }
    }
    // Modifiers that are not timed or name no attack stat skip the comparison and pile up freely.
    if (IsTimedBattleModifier(modifier) && !attackStat.empty()) {
        size_t index = 0;
        while (index < m_TemporaryModifiers.size()) {
            COrvaneGameModifierInstance* standing = m_TemporaryModifiers[index];
            const COrvaneGameModifier* other = standing != nullptr ? standing->PeekModifier() : nullptr;
            if (other == nullptr || !IsTimedBattleModifier(*other) ||
                strcasecmp(other->AttackStat.c_str(), attackStat.c_str()) != 0) {
                ++index;
                continue;
            }
            const int32_t outcome = CompareStacking(*standing, *instance);
            if (outcome > 0) {
                return;
            }
            if (outcome < 0) {
                // The index stays put, because the next element moves into the gap. The list's
                // reference is released once the pointer is out of the list.
                m_TemporaryModifiers.erase(m_TemporaryModifiers.begin() + std::ptrdiff_t(index));
                standing->Release();
                continue;
            }
            ++index;
        }
    }
    // The reference is for the list; the caller's own is untouched.
    instance->AddRef();
    m_TemporaryModifiers.push_back(instance);
    ApplyTemporaryModifierEffects();
}

// Goes through the whole list after a change, not just the new entry. The rolls come from the seed
// stored in each instance, so going through it again gives a standing modifier the same answer
// instead of another chance.
void CTacticalUnit::ApplyTemporaryModifierEffects()
{
    // A copy: infection may apply modifiers to this unit as well.
    const std::vector<COrvaneGameModifierInstance*> instances = m_TemporaryModifiers;
    for (COrvaneGameModifierInstance* instance : instances) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier == nullptr) {
            continue;
        }
        const int32_t roll = instance->GetRollSeed();
        if (platform::EqualsNoCase(modifier->Attribute, "ChanceToLoseNextTurn")) {
            // A value of 0.5 with a seed of 8191, about 0.25, costs the turn; a seed of 24000,
            // about 0.73, does not.
            if (modifier->Value >= float(roll) / MODIFIER_ROLL_SEED_MAX) {
                SetLosesNextTurn(true);
            }
        } else if (platform::EqualsNoCase(modifier->Attribute, "TargetKnockedProne")) {
            const float avoid = m_WorldUnit ? m_WorldUnit->GetUnitStat("UnitStat_ChanceToAvoidProne") : 0.0f;
            // With an avoid chance of 30 and a seed of 145, 145 % 100 = 45 is not below 30 and the
            // unit falls. Without a world unit the chance is 0 and nothing prevents the fall.
            if (avoid <= float(roll % 100)) {
                SetKnockedProne(1);
            }
        } else if (platform::EqualsNoCase(modifier->Attribute, "InfectNearbyAlliesWith")) {
            InfectNearbyAllies(*modifier);
        }
    }
}

// Copies this unit's spells of one subclass onto units of the same owner within the radius. Both
// gathered lists hold references released at the end, so a new early return past that point would
// leak them.
void CTacticalUnit::InfectNearbyAllies(const COrvaneGameModifier& modifier)
{
    if (!platform::EqualsNoCase(modifier.StrVal, "SpellSubClass") || !m_WorldUnit) {
        return;
    }
    CTacticalBattle* battle = GetTacticalBattle();
    CSpellRepository* repository = GetSpellRepository();
    if (battle == nullptr || repository == nullptr) {
        return;
    }
    std::vector<COrvaneGameModifierInstance*> spells;
    m_WorldUnit->GetSpellsOfKind(ParseSpellSubClass(modifier.StrVal2.c_str()), spells);
    if (!spells.empty()) {
        std::vector<CTacticalUnit*> allies;
        battle->GetUnitsOfPlayerNear(CBasicGameObject::GetOwner(), allies, CBasicGameObject::GetTileX(),
                                     CBasicGameObject::GetTileY(), TruncateToInt32(modifier.Radius));
        for (CTacticalUnit* ally : allies) {
            if (ally == this) {
                continue;
            }
            for (COrvaneGameModifierInstance* source : spells) {
                SmartPtr<CSpellDef> spell;
                spell.Attach(repository->FindSpellByNameHash(source->GetSourceNameHash()));
                const COrvaneGameModifier* sourceModifier = source->PeekModifier();
                // An ally that already has the spell is passed over. Without this, neighbours that
                // both infect could go on passing it back and forth.
                if (!spell || sourceModifier == nullptr || ally->HasSpell(*spell) != 0) {
                    continue;
                }
                CTacticalUnit* caster = dynamic_cast<CTacticalUnit*>(source->GetActingTacticalUnit());
                SmartPtr<COrvaneGameModifierInstance> copy;
                copy.Attach(CreateTacticalSpellModifierInstance(sourceModifier, *spell,
                                                                caster != nullptr ? *caster : *this, ally));
                if (copy) {
                    ApplyModifierAtBattleUnit(copy.Get(), ally);
                }
            }
        }
        for (CTacticalUnit* ally : allies) {
            ally->Release();
        }
    }
    for (COrvaneGameModifierInstance* source : spells) {
        source->Release();
    }
}

// Called with 1 at the start of the unit's turn and 0 at its end; a modifier counts down only in
// the phase it names, so once a round. The world unit's list is handled first, then the unit's
// own.
void CTacticalUnit::UpdateTemporaryModifiers(int32_t phase)
{
    if (m_WorldUnit) {
        // The walk uses a copy that holds references, so an instance taken off the world unit is
        // still valid for the calls after it.
        std::vector<COrvaneGameModifierInstance*> instances = m_WorldUnit->GetModifierInstances();
        // Going from the back keeps the lower indexes right when an entry is removed.
        for (size_t index = instances.size(); index-- > 0;) {
            COrvaneGameModifierInstance* instance = instances[index];
            if (instance == nullptr) {
                EchoDebugMessage("WARNING: Unit %s has a null temporary modifier effect, removing it from this list",
                                 m_WorldUnit->GetName().c_str());
                m_WorldUnit->RemoveModifierInstanceAt(int32_t(index));
                continue;
            }
            const COrvaneGameModifier* modifier = instance->PeekModifier();
            // Instances without a caster are skipped: they were not cast in this battle and do not
            // run on battle turns.
            if (modifier != nullptr && WasCastInBattle(*instance) && modifier->UpdateDurationAtTurnStart == phase) {
                instance->IncrementTurnCount();
                if (instance->HasExpired()) {
                    m_WorldUnit->RemoveTemporaryModifier(instance);
                    OnTemporaryModifierRemoved(instance);
                } else if (modifier->PerTurn != 0) {
                    // Taken off and applied anew, so that the per-turn effect strikes again.
                    m_WorldUnit->RemoveTemporaryModifier(instance);
                    ApplyModifierAtBattleUnit(instance, this);
                }
            }
        }
        for (COrvaneGameModifierInstance* instance : instances) {
            if (instance != nullptr) {
                instance->Release();
            }
        }
    }
    for (size_t index = m_TemporaryModifiers.size(); index-- > 0;) {
        // The calls in the loop can shrink the list by more than one entry, so the index is
        // checked before use.
        if (index >= m_TemporaryModifiers.size()) {
            continue;
        }
        COrvaneGameModifierInstance* instance = m_TemporaryModifiers[index];
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: Unit %s has a null temporary modifier effect, removing it from this list",
                             GetBattleReportName(this));
            m_TemporaryModifiers.erase(m_TemporaryModifiers.begin() + std::ptrdiff_t(index));
            continue;
        }
        const COrvaneGameModifier* modifier = instance->PeekModifier();
        if (modifier == nullptr || !WasCastInBattle(*instance) || modifier->UpdateDurationAtTurnStart != phase) {
            continue;
        }
        instance->IncrementTurnCount();
        if (instance->HasExpired()) {
            // Erased first, so that the remaining modifiers are gone through without this one. The
            // release comes last because the removal handler still reads the instance.
            m_TemporaryModifiers.erase(m_TemporaryModifiers.begin() + std::ptrdiff_t(index));
            ApplyTemporaryModifierEffects();
            OnTemporaryModifierRemoved(instance);
            instance->Release();
        } else if (modifier->PerTurn != 0) {
            // Must leave the list first: if it met itself in AddTemporaryModifier, equal value and
            // equal turns would make a tie and it would be refused.
            m_TemporaryModifiers.erase(m_TemporaryModifiers.begin() + std::ptrdiff_t(index));
            ApplyModifierAtBattleUnit(instance, this);
            instance->Release();
        }
    }
}

// Undoes the flags that ApplyTemporaryModifierEffects set, then names the ended effect over the
// unit. The caller must still hold a reference.
void CTacticalUnit::OnTemporaryModifierRemoved(COrvaneGameModifierInstance* instance)
{
    const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
    if (modifier == nullptr) {
        return;
    }
    if (platform::EqualsNoCase(modifier->Attribute, "ChanceToLoseNextTurn")) {
        SetLosesNextTurn(false);
    } else if (platform::EqualsNoCase(modifier->Attribute, "TargetKnockedProne")) {
        SetKnockedProne(0);
    }
    CSpellRepository* repository = GetSpellRepository();
    // A modifier without a display name or a source has nothing to show, but its flags have been
    // cleared by now.
    if (modifier->DisplayName.empty() || instance->GetSourceName().empty() || repository == nullptr) {
        return;
    }
    SmartPtr<CSpellDef> spell;
    spell.Attach(repository->FindSpell(instance->GetSourceName().c_str()));
    if (!spell) {
        return;
    }
    // Only an ended offensive or defensive effect says so over the unit.
    static const float OFFENSIVE[3] = {0.0f, 1.0f, 1.0f};
    static const float DEFENSIVE[3] = {1.0f, 0.0f, 0.0f};
    const int32_t spellClass = spell->GetSpellClass();
    // Class 0 is shown in cyan and class 1 in red; other classes end without a text.
    if (spellClass == 0 || spellClass == 1) {
        SpawnCombatText("-" + modifier->DisplayName, spellClass == 0 ? OFFENSIVE : DEFENSIVE, COMBAT_TEXT_WHITE,
                        SCombatTextRecord::STYLE_PLAIN);
    }
}

// Compares the tile an effect was laid on with the tile the unit is on now, so it has to run
// before the position changes. Afterwards the coordinates no longer match and the effects would
// stay.
void CTacticalUnit::RemoveTileModifiersOnMove()
{
    // Wants both marks, laid on a tile and lost on leaving it, together with a caster and matching
    // coordinates.
    const auto leavesWithUnit = [this](COrvaneGameModifierInstance& instance) {
        const COrvaneGameModifier* modifier = instance.PeekModifier();
        return modifier != nullptr && modifier->ApplyToTile != 0 && modifier->RemoveWhenTargetLeavesTile != 0 &&
               WasCastInBattle(instance) && instance.GetTargetTileX() == CBasicGameObject::GetTileX() &&
               instance.GetTargetTileY() == CBasicGameObject::GetTileY();
    };
    if (m_WorldUnit) {
        std::vector<COrvaneGameModifierInstance*> instances = m_WorldUnit->GetModifierInstances();
        for (size_t index = instances.size(); index-- > 0;) {
            COrvaneGameModifierInstance* instance = instances[index];
            if (instance != nullptr && leavesWithUnit(*instance)) {
                m_WorldUnit->RemoveTemporaryModifier(instance);
                OnTemporaryModifierRemoved(instance);
            }
        }
        // The copied list's references are given back whether or not the instance was removed.
        for (COrvaneGameModifierInstance* instance : instances) {
            if (instance != nullptr) {
                instance->Release();
            }
        }
    }
    for (size_t index = m_TemporaryModifiers.size(); index-- > 0;) {
        if (index >= m_TemporaryModifiers.size()) {
            continue;
        }
        COrvaneGameModifierInstance* instance = m_TemporaryModifiers[index];
        if (instance != nullptr && leavesWithUnit(*instance)) {
            m_TemporaryModifiers.erase(m_TemporaryModifiers.begin() + std::ptrdiff_t(index));
            // The same order as at expiry: erase, go through the rest, undo the flags, release.
            ApplyTemporaryModifierEffects();
            OnTemporaryModifierRemoved(instance);
            instance->Release();
        }
    }
}

// Takes battle-cast and action-limited modifiers off the world unit so that they do not outlast
// the battle. It goes without the removal handler, so no text floats and the battle unit's flags
// stay. The battle unit's own list is not touched.
void CTacticalUnit::RemoveBattleModifiers()
{
    if (!m_WorldUnit) {
        return;
    }
    std::vector<COrvaneGameModifierInstance*> instances = m_WorldUnit->GetModifierInstances();
    for (size_t index = instances.size(); index-- > 0;) {
        COrvaneGameModifierInstance* instance = instances[index];
        if (instance == nullptr) {
            continue;
        }
        const COrvaneGameModifier* modifier = instance->PeekModifier();
        if (WasCastInBattle(*instance) || (modifier != nullptr && modifier->xActions != 0)) {
            m_WorldUnit->RemoveTemporaryModifier(instance);
        }
    }
    for (COrvaneGameModifierInstance* instance : instances) {
        if (instance != nullptr) {
            instance->Release();
        }
    }
    // The stats are refreshed once after the removals, and not for a destroyed unit.
    if (!CBasicGameObject::IsDestroyed()) {
        m_WorldUnit->RefreshStats();
    }
}

void CTacticalUnit::ApplyMeleeAppliesSpells(CTacticalUnit* target)
{
    if (!m_WorldUnit) {
        return;
    }
    std::vector<std::string> names;
    m_WorldUnit->GetMeleeAttackSpells(names);
    ApplyMeleeSpells(*this, target, names);
}

// The roles are turned round: this unit was hit, yet it acts as the striker whose spells land on
// the attacker.
void CTacticalUnit::ApplyMeleeDefenseAppliesSpells(CTacticalUnit* attacker)
{
    if (!m_WorldUnit) {
        return;
    }
    std::vector<std::string> names;
    m_WorldUnit->GetMeleeDefenseSpells(names);
    ApplyMeleeSpells(*this, attacker, names);
}

// A count of 2 becomes 1 and stays; 1 becomes 0 and is erased, which frees the spell. -1 does not
// count down. Erasing returns the next entry, so the loop must not advance as well.
void CTacticalUnit::DecrementSpellCooldowns()
{
    for (auto entry = m_SpellCooldowns.begin(); entry != m_SpellCooldowns.end();) {
        if (entry->second != -1 && --entry->second == 0) {
            entry = m_SpellCooldowns.erase(entry);
        } else {
            ++entry;
        }
    }
}

// With "all" at 0, as at the turn start, only effects marked for that moment apply; otherwise the
// mark is ignored.
void CTacticalUnit::ApplyTileModifiers(int32_t all)
{
    CWorld* world = GetWorld();
    CSpellRepository* repository = GetSpellRepository();
    if (world == nullptr || world->TacticalMapData == nullptr || repository == nullptr ||
        CBasicGameObject::GetTileX() < 0 || CBasicGameObject::GetTileY() < 0) {
        return;
    }
    SmartPtr<CMapData> map(world->TacticalMapData);
    const CMapTileInfo* tile =
        map->PeekTile(uint32_t(CBasicGameObject::GetTileX()), uint32_t(CBasicGameObject::GetTileY()));
    // A copy: an effect may change the tile's list.
    std::vector<SmartPtr<COrvaneGameModifierInstance>> lying;
    for (int32_t index = 0; tile != nullptr && index < tile->GetNumModifiers(); ++index) {
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(tile->GetModifier(index));
        if (instance) {
            lying.push_back(instance);
        }
    }
    for (const SmartPtr<COrvaneGameModifierInstance>& instance : lying) {
        const COrvaneGameModifier* modifier = instance->PeekModifier();
        // Destruction is tested for each effect, since an earlier one in the list may have
        // finished the unit.
        if (modifier == nullptr || (all == 0 && modifier->ApplyFromTileAtTacticalTurnStart == 0) ||
            CBasicGameObject::IsDestroyed()) {
            continue;
        }
        SmartPtr<CSpellDef> spell;
        spell.Attach(repository->FindSpell(instance->GetSourceName().c_str()));
        if (!spell) {
            continue;
        }
        // The effect acts for whoever laid it; one whose caster is gone acts
        // for the unit standing in it.
        CTacticalUnit* caster = dynamic_cast<CTacticalUnit*>(instance->GetActingTacticalUnit());
        // A new instance is made for the unit, and the one on the tile stays there for others.
        SmartPtr<COrvaneGameModifierInstance> effect;
        effect.Attach(CreateTacticalSpellModifierInstance(modifier, *spell, caster != nullptr ? *caster : *this, this));
        if (effect) {
            ApplyModifierAtBattleUnit(effect.Get(), this);
        }
    }
    RefreshHPDisplay();
}

// Modifiers count down first, so a knock-down that ends now no longer costs this turn. Tile
// effects come before the tests below and can still cost it. The losses follow ResetForTurn, so
// they have the last word.
void CTacticalUnit::OnUnitTurnStart()
{
    UpdateTemporaryModifiers(1);
    m_TurnStarted = 1;
    ApplyTileModifiers(0);
    ResetForTurn();
    ApplyTacticalHealthRegen();
    if (m_KnockedProne != 0 || LosesNextTurn()) {
        SetMovesLeft(0);
        m_CanAttack = 0;
        m_CanMove = 0;
        // One lost turn is paid for here. A knock-down is not cleared, as it lasts until its
        // modifier is removed.
        SetLosesNextTurn(false);
    } else if (m_Revived != 0) {
        m_Revived = 0;
        if (m_ActionState == STATE_FALLING_PRONE) {
            SetActionState(STATE_GETTING_UP, 0);
        }
    }
    // Decided afresh each turn: a unit taken over last turn is free again unless the new roll also
    // succeeds.
    m_ComputerControlledThisTurn = 0;
    const int32_t roll = platform::CrtRand() % 100;
    if (m_WorldUnit && m_WorldUnit->GetUnitStat("UnitStat_AIControlChance") > float(roll)) {
        m_ComputerControlledThisTurn = 1;
    }
    SetProvokesNoCounterattack(false);
    if (m_WorldUnit) {
        m_WorldUnit->GetPowerRating(1, 0);
    }
    ++m_TurnCounter;
}

// A unit left at 0 hit points is destroyed here at the latest. After that the cooldowns, the
// modifiers that count at turn end and the action-limited ones move on by one.
void CTacticalUnit::OnUnitTurnEnd()
{
    if (GetHitPoints() <= 0) {
        SetDestroyed(true, true);
    }
    DecrementSpellCooldowns();
    UpdateTemporaryModifiers(0);
    if (m_WorldUnit) {
        m_WorldUnit->CountActionLimitedModifiers();
    }
}
