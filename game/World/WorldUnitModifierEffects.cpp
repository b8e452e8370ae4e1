// The effects a game modifier has on a unit at once, as opposed to those it
// has while it stays on the unit: drained or moved hit points, charms,
// summons, joins, moves back, spells locked or unlocked, the spell victory.
#include "game/World/World.h"

#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Battle/AttackRolls.h"
#include "game/Battle/DamageApplication.h"
#include "game/Battle/DamageResult.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/ModifierResult.h"
#include "game/World/SpellKillFollowUps.h"
#include "game/World/WorldModifierText.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <string>

namespace
{
// A tile the unit may enter other than the one it stands on, nearest first.
class CMoveBackTileFunctor final : public IBasicGameObjectTileFunctor
{
public:
    // The tile is read once, so each test compares against where the unit stood when the functor
    // was built, not where it stands later.
    explicit CMoveBackTileFunctor(CUnit& unit) : m_Unit(unit)
    {
        m_StartX = unit.GetTileX();
        m_StartY = unit.GetTileY();
        m_FindBest = true;
    }

    bool TestTile(int32_t x, int32_t y) override
    {
        // Without the start tile ruled out, the search could answer with the tile the unit is
        // already on and nothing would move.
        return (x != m_StartX || y != m_StartY) && m_Unit.CanEnterTile(x, y, 0);
    }

private:
    CUnit& m_Unit;
};

// The movement type a "ChangeMovementType" names, -1 for any other name.
int32_t MovementTypeByName(const std::string& name)
{
    // The position in the table is the movement code, so reordering the names would change what
    // they mean: "Air" matches index 2 and gives 2, whatever its case.
    static const char* const names[] = {"land", "water", "air", "chasm"};
    for (int32_t code = 0; code < 4; ++code) {
        if (platform::EqualsNoCase(name, names[code])) {
            return code;
        }
    }
    return -1;
}

// Outside a battle a unit's damage takes its hit points down directly; in
// one its battle unit's, whose death the battle decides.
void DealWorldDamage(CUnit& target, int32_t damage)
{
    // Damage comes in as a positive amount and is negated for the change: 7 damage is a change of
    // -7.
    ChangeBattleAwareHitPoints(target, -damage);
}
}

// Rewards a kill with hit points for the caster and mana for its owner, each amount read from the
// caster's own stats.
void CWorld::GiveUnitKillReward(CUnit& caster)
{
    const float perKill = caster.GetUnitStat("UnitStat_HPFromKills");
    const float missing = float(caster.GetMaxHitPoints() - caster.GetHitPoints());
    // The heal never exceeds what is missing. A caster at 20 of 25 with 8 per kill gets 5; with 3
    // per kill it gets 3. At full health the heal is 0 and the step is skipped.
    const float heal = missing <= perKill ? missing : perKill;
    if (heal > 0.001f) {
        caster.ChangeHitPoints(WorldModifierTruncate(heal));
    }
    const float mana = caster.GetUnitStat("UnitStat_ManaFromKills");
    CPlayer* owner = GetPlayer(caster.GetOwner());
    // The mana goes to the player's resource, not to the unit, so a caster whose owner is not
    // found earns none.
    if (mana > 0.001f && owner != nullptr) {
        owner->AdjustResource("Mana", mana, 0, 0.0f, 1);
    }
}

// Picks the effect by the modifier's attribute name, ignoring case. True means the name belongs
// here, not that something happened: "StealSpirit" without a caster changes nothing and still
// answers true.
bool CWorld::ApplyUnitModifierEffect(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                                     CUnit& target, CUnit* caster, SModifierResult* result)
{
    const std::string& attribute = modifier.Attribute;
    if (platform::EqualsNoCase(attribute, "TargetUnitLevelUp")) {
        // The level is raised by asking for experience rather than by setting the level itself.
        target.RequestIncrementExperience(target.GetNextLevelExperience());
    } else if (platform::EqualsNoCase(attribute, "GiveExperience")) {
        target.RequestIncrementExperience(WorldModifierTruncate(modifier.Value));
    } else if (platform::EqualsNoCase(attribute, "StealSpirit")) {
        if (caster != nullptr) {
            // Only the caster's own player is shown the choice. The second test keeps a caster
            // with a negative owner from matching a local player index that is negative too.
            if (caster->GetOwner() == LocalPlayerIndex && LocalPlayerIndex >= 0) {
                GetGamePresentation().ShowStealSpiritChoice(caster, &target);
            }
            // Runs for any caster, local or not, and after the choice, which is handed the target
            // before it is destroyed.
            target.Destroy(1, 1);
        }
    } else if (platform::EqualsNoCase(attribute, "Lifesteal")) {
        DrainUnitLife(instance, target, caster, result);
    } else if (platform::EqualsNoCase(attribute, "ChangeMovementType")) {
        // The unit alone changes, never its type, which every unit of the
        // type shares: to the movement "StrVal" names, else to "Value".
        const int32_t named = MovementTypeByName(modifier.StrVal);
        const int32_t own = named >= 0 ? named : WorldModifierTruncate(modifier.Value);
        // A number outside the four movement codes leaves the unit as it was: with no usable name,
        // a "Value" of 5 does nothing.
        if (own >= 0 && own <= 3) {
            target.SetMovementType(own);
        }
    } else if (platform::EqualsNoCase(attribute, "CharmTarget")) {
        CharmUnit(instance, modifier, target, caster);
    } else if (WorldModifierAttributeIn(attribute, {"PermanentDeath", "DeathWard"})) {
        // Both marks exist on champions only; on any other unit the modifier counts as handled but
        // has no effect.
        if (CChampion* champion = dynamic_cast<CChampion*>(&target)) {
            if (platform::EqualsNoCase(attribute, "PermanentDeath")) {
                champion->SetPermanentDeath(1);
            } else {
                champion->SetDeathWard(1);
            }
        }
    } else if (platform::EqualsNoCase(attribute, "ManaShield")) {
        target.SetManaShield(1);
    } else if (platform::EqualsNoCase(attribute, "UnitJoinArmy")) {
        CreateUnitJoiningArmy(instance, modifier, target);
    } else if (platform::EqualsNoCase(attribute, "TargetMovesBack")) {
        MoveUnitBack(target);
    } else if (platform::EqualsNoCase(attribute, "DisperseStack")) {
        DisperseUnitsAtTile(target.GetTileX(), target.GetTileY(), WorldModifierTruncate(modifier.Radius));
    } else if (platform::EqualsNoCase(attribute, "SummonUnit")) {
        SSpawnUnitFields fields;
        // Here "StrVal2" names the unit class, "UnitClass" the unit type and "StrVal" the unit's
        // name. CreateUnitJoiningArmy reads the same three fields in other roles, so data for one
        // does not fit the other.
        fields.unitClass = ParseUnitClassName(modifier.StrVal2.c_str());
        if (fields.unitClass < 0) {
            // A class name that is not recognised falls back to class 0 instead of cancelling the
            // summon.
            fields.unitClass = 0;
        }
        fields.owner = target.GetOwner();
        fields.name = modifier.StrVal;
        fields.column = target.GetTileX();
        fields.row = target.GetTileY();
        fields.unitTypeName = modifier.UnitClass;
        fields.level = WorldModifierTruncate(modifier.Value);
        // Level 0 stands for a level that was not given and becomes 1; a "Value" of 3 is kept as
        // 3.
        if (fields.level == 0) {
            fields.level = 1;
        }
        PostSummonUnit(fields, target.GetObjectID(), modifier.GetInternalName());
    } else if (platform::EqualsNoCase(attribute, "SpellVictory")) {
        // The victory starts only when BeginSpellVictory accepts the owner; a refusal or a missing
        // caster ends the effect here.
        if (caster != nullptr && BeginSpellVictory(caster->GetOwner()) != 0) {
            StartSpellVictory(caster->GetOwner(), modifier.Value);
        }
    } else if (WorldModifierAttributeIn(attribute, {"UnlockSpell", "LockSpell"})) {
        CSpellRepository* repository = GetSpellRepository();
        SmartPtr<CSpellDef> spell;
        if (repository != nullptr) {
            // Attach takes over the reference the lookup returns, so it is released when the
            // pointer goes out of scope.
            spell.Attach(repository->FindSpell(modifier.StrVal.c_str()));
        }
        if (spell.Get() != nullptr) {
            if (platform::EqualsNoCase(attribute, "UnlockSpell")) {
                // Learned spells are kept by name hash. Both branches need the spell to exist, so
                // a name the repository does not know changes nothing.
                target.AddLearnedSpell(spell->GetNameHash());
            } else {
                target.RemoveLearnedSpell(spell->GetNameHash());
            }
        }
    } else {
        // Tells the caller that the attribute is none of those above and nothing was done.
        return false;
    }
    return true;
}

// Deals the rolled damage to the target and gives the caster what was really there to take.
// Without a caster no damage is dealt and the result stays untouched.
void CWorld::DrainUnitLife(COrvaneGameModifierInstance& instance, CUnit& target, CUnit* caster,
                           SModifierResult* result)
{
    if (caster == nullptr) {
        return;
    }
    // The sign of the roll does not matter: -12 and 12 both drain 12.
    const int32_t damage = WorldModifierTruncate(std::fabs(instance.GetRolledValue()));
    if (result != nullptr) {
        result->damage = damage;
        result->resultKind = SModifierResult::KIND_DAMAGE;
    }
    // Must be read before the damage is dealt, since the drain is limited by what the target had
    // at that moment.
    const int32_t before = GetBattleAwareHitPoints(target);
    // Damage of 12 against 30 hit points drains 12, against 5 it drains 5, and against a target
    // already at 0 or below it drains 0.
    const int32_t drain = damage < before ? damage : (before > 0 ? before : 0);
    DealWorldDamage(target, damage);
    // A unit draining itself earns no reward, nor does a kill of a unit that is in a battle.
    if (GetBattleAwareHitPoints(target) <= 0 && &target != caster && target.GetTacticalUnit() == nullptr) {
        GiveUnitKillReward(*caster);
    }
    // Comes after the reward, whose heal is therefore measured on the caster's hit points without
    // the drained ones.
    ChangeBattleAwareHitPoints(*caster, drain);
}

// Puts a spell's damage through the attack rolls instead of taking it straight off. It needs a
// caster and a modifier that came from a spell; otherwise it returns with the target and the
// result unchanged.
void CWorld::ApplyDefendableDamage(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                                   CUnit& target, CUnit* caster, SModifierResult* result)
{
    CSpellRepository* repository = GetSpellRepository();
    if (caster == nullptr || repository == nullptr || instance.GetSourceType() != CSpellDef::TYPE_ID) {
        return;
    }
    SmartPtr<CSpellDef> spell;
    spell.Attach(repository->FindSpell(instance.GetSourceName().c_str()));
    if (spell.Get() == nullptr) {
        return;
    }
    // A cast in a battle strikes only a unit that fights there.
    const bool inBattle = instance.GetActingTacticalUnit() != nullptr;
    if (inBattle && target.GetTacticalUnit() == nullptr) {
        return;
    }
    SDamageResult roll;
    InitDamageResultForAttack(roll, 0, spell.Get());
    // A valid attack kind already in the result overrides the one the spell set up, so it must be
    // applied before the kind is used to choose the roll below.
    if (result != nullptr && result->attackKind != ATTACK_TYPE_NONE && IsValidAttackType(result->attackKind)) {
        roll.attackType = result->attackKind;
    }
    // A multiplier of 0 counts as not set and leaves the factor from the set-up in place.
    if (modifier.Multiplier != 0.0f) {
        roll.attackFactor = modifier.Multiplier;
    }
    SpellEffectList effects;
    const float amount = std::fabs(instance.GetRolledValue());
    // The rolled value counts as an amount of the named attack stat. With no stat named, or a roll
    // of 0, the list stays empty and the strike is still rolled.
    if (amount != 0.0f && !modifier.AttackStat.empty()) {
        effects.push_back({amount, modifier.AttackStat});
    }
    // A ranged attack spell is a weapon's shot: it must hit first. Any other
    // strikes as a spell, which the target's magic may resist.
    if (roll.attackType == ATTACK_TYPE_RANGED) {
        // A miss skips the damage roll only; the steps below still run and the result is still
        // filled in.
        if (RollHit(caster, &target, roll, 1) != 0) {
            RollRangedAttack(caster, &target, roll, effects, 0);
        }
    } else {
        RollSpellAttack(spell.Get(), &target, caster, roll, effects);
    }
    const int32_t damage = roll.GetTotalDamage();
    if (damage > 0 && !inBattle) {
        target.SetAnimationStatus(CUnit::ANIMATION_HIT);
    }
    // Kept so that in a battle only the strike that crosses zero counts: from 6 to 0 runs the
    // follow-ups, while a unit already at 0 does not set them off again.
    const int32_t before = GetBattleAwareHitPoints(target);
    const int32_t left = ChangeBattleAwareHitPoints(target, -damage);
    // In a battle the battle decides the death and rewards the kill; the
    // spell's on-kill effects follow the strike that brought the unit down.
    if (inBattle && before > 0 && left <= 0) {
        RunSpellKillFollowUps(instance, target, true);
    }
    // Outside a battle the reward is given here, but not to a caster that struck itself down.
    if (!inBattle && left <= 0 && &target != caster && target.GetTacticalUnit() == nullptr) {
        GiveUnitKillReward(*caster);
    }
    if (result != nullptr) {
        result->damage = damage;
        result->resultKind = SModifierResult::KIND_DAMAGE;
        // Reports the kind really used, which may be the spell's own and not the one passed in.
        result->attackKind = roll.attackType;
    }
}

void CWorld::CharmUnit(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier, CUnit& target,
                       CUnit* caster)
{
    // Hands over the instance's own roll seed; no random number is drawn here.
    target.TryConversion(caster, WorldModifierTruncate(modifier.Value), instance.GetRollSeed());
}

// Creates a unit for the target's owner on the target's tile and puts it in the target's army.
// "StrVal" names the type, "UnitClass" the class and "StrVal2" an optional custom name. An unknown
// type creates nothing.
void CWorld::CreateUnitJoiningArmy(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                                   CUnit& target)
{
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(modifier.StrVal.c_str()));
    if (type.Get() == nullptr) {
        return;
    }
    int32_t level = WorldModifierTruncate(modifier.Value);
    if (level == 0) {
        level = 1;
    }
    // The id the instance holds from an earlier run is passed along, and the new unit's id is
    // stored at the end, so the two steps belong together.
    CWorldUnit* made = CreateUnitByClass(ParseUnitClassName(modifier.UnitClass.c_str()), target.GetOwner(),
                                         type->GetDisplayName().c_str(), target.GetTileX(), target.GetTileY(),
                                         type.Get(), 1, level, -1, instance.GetCreatedUnitID(), -1);
    SmartPtr<CUnit> unit;
    unit.Attach(dynamic_cast<CUnit*>(made));
    if (unit.Get() == nullptr) {
        if (made != nullptr) {
            // When the cast fails the smart pointer holds nothing, so the reference to the created
            // object has to be given back by hand.
            made->Release();
        }
        return;
    }
    if (!modifier.StrVal2.empty()) {
        unit->SetCustomName(modifier.StrVal2);
    }
    // A target already in an army passes the new unit to that army; a target on its own takes it
    // as its own member.
    CUnit* leader = target.IsInArmy() ? target.GetArmy() : &target;
    leader->AddArmyMember(unit.Get(), 1);
    instance.SetCreatedUnitID(unit->GetObjectID());
}

// Puts the unit back on its previous tile if it can, otherwise on the nearest other tile it may
// enter.
void CWorld::MoveUnitBack(CUnit& target)
{
    const CGridPoint previous = target.GetPreviousTile();
    // A unit at (4,7) whose previous tile is also (4,7) has nowhere to go back to and goes to the
    // search; with (4,6) as previous tile it tries that first.
    const bool moved = previous.m_X != target.GetTileX() || previous.m_Y != target.GetTileY();
    if (moved && target.CanEnterTile(previous.m_X, previous.m_Y, 0)) {
        target.SetTilePosition(previous.m_X, previous.m_Y, 0.0f, 0.0f, true);
        return;
    }
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    CMoveBackTileFunctor functor(target);
    int32_t x = -1;
    int32_t y = -1;
    // If the search finds no tile, the unit stays where it is.
    if (mapper->FindNearestFreeTile(&functor, &x, &y)) {
        target.SetTilePosition(x, y, 0.0f, 0.0f, true);
    }
}
