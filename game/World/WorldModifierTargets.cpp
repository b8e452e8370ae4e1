// A game modifier instance carried out on its target: a player, a city, a
// unit or the map. Each dispatcher picks the effect by the modifier's
// "Attribute"; what lasts stays with the target, which counts its turns.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/ModifierResult.h"
#include "platform/os/AsciiText.h"

#include <cmath>
#include <initializer_list>

namespace
{
bool WorldModifierAttributeIn(const std::string& attribute, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (platform::EqualsNoCase(attribute, name)) {
            return true;
        }
    }
    return false;
}

int32_t WorldModifierTruncate(float value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    return int32_t(std::fmax(std::fmin(double(value), 2147483647.0), -2147483648.0));
}

// Effects of the dispatchers that other parts of the game must exist for:
// they are named, so that a modifier using one says so instead of silently
// becoming a standing modifier.
void WarnWorldModifierNotCarriedOut(const char* target, const std::string& attribute)
{
    EchoDebugMessage("WARNING: %s modifier %s is not carried out yet", target, attribute.c_str());
}

// The caster's reward when its damage killed the target: hit points up to
// "UnitStat_HPFromKills" and "UnitStat_ManaFromKills" mana for its owner.
void GiveWorldKillReward(CWorld& world, CUnit& caster)
{
    const float perKill = caster.GetUnitStat("UnitStat_HPFromKills");
    const float missing = float(caster.GetMaxHitPoints() - caster.GetHitPoints());
    const float heal = missing <= perKill ? missing : perKill;
    if (heal > 0.001f) {
        caster.ChangeHitPoints(WorldModifierTruncate(heal));
    }
    const float mana = caster.GetUnitStat("UnitStat_ManaFromKills");
    CPlayer* owner = world.GetPlayer(caster.GetOwner());
    if (mana > 0.001f && owner != nullptr) {
        owner->AdjustResource("Mana", mana, 0, 0.0f, 1);
    }
}

// Damage (negative) or healing of the target's hit points, the kill reward
// for a caster whose damage killed another unit.
void ApplyWorldHealthChange(CWorld& world, CUnit& target, CUnit* caster, int32_t amount, SModifierResult* result)
{
    if (amount < 0 && caster != nullptr) {
        target.SetAnimationStatus(CUnit::ANIMATION_HIT);
    }
    target.ChangeHitPoints(amount);
    if (result != nullptr) {
        if (amount > 0) {
            result->healing = amount;
            result->resultKind = SModifierResult::KIND_HEALING;
        } else {
            result->damage = amount == INT32_MIN ? INT32_MAX : -amount;
            result->resultKind = SModifierResult::KIND_DAMAGE;
        }
    }
    if (target.GetHitPoints() <= 0 && caster != nullptr && caster != &target) {
        GiveWorldKillReward(world, *caster);
    }
}

// The one-time resource of a "Resource" modifier whose "Attribute" names a
// global resource type.
void ApplyWorldOneTimeResource(CPlayer& player, const COrvaneGameModifier& modifier)
{
    CResourceType* type = FindResourceTypeTimed(modifier.Attribute.c_str());
    if (type == nullptr) {
        type = FindResourceType(modifier.Attribute.c_str());
    }
    if (type == nullptr) {
        EchoDebugMessage("WARNING: Using one-time resource modifier on player with invalid resource type name %s",
                         modifier.Attribute.c_str());
        return;
    }
    const std::string name = type->GetInternalName();
    const int32_t global = type->IsGlobal();
    type->Release();
    if (global == 0) {
        EchoDebugMessage("WARNING: Using one-time resource modifier on player with a non-global resource %s",
                         name.c_str());
        return;
    }
    if (modifier.PerTurn != 0) {
        EchoDebugMessage("WARNING: Trying to use one-time resource %s modifier on player when the modifier is not "
                         "one-time",
                         name.c_str());
        return;
    }
    player.AdjustResource(modifier.Attribute.c_str(), modifier.Value, 0, 0.0f, 1);
}
}

void CWorld::ApplyGameModifier_Player(COrvaneGameModifierInstance* instance, CPlayer* player)
{
    if (instance == nullptr || player == nullptr) {
        return;
    }
    SmartPtr<COrvaneGameModifier> held;
    held.Attach(instance->GetModifier());
    if (held.Get() == nullptr) {
        return;
    }
    const COrvaneGameModifier& modifier = *held.Get();
    if (modifier.Duration != 0 || modifier.PerTurn != 0) {
        player->AddTemporaryModifier(instance);
        if (modifier.PerTurn == 0) {
            return;
        }
    }
    const std::string& attribute = modifier.Attribute;
    const int32_t amount = WorldModifierTruncate(modifier.Value);
    if (platform::EqualsNoCase(attribute, "Treasury")) {
        player->AdjustResource("Gold", modifier.Value, 0, 0.0f, 1);
    } else if (platform::EqualsNoCase(attribute, "AbilityBonus")) {
        player->AdjustAbility(modifier.StrVal.c_str(), modifier.Value);
    } else if (platform::EqualsNoCase(attribute, "UnlockImprovement")) {
        player->UnlockImprovement(modifier.StrVal.c_str());
    } else if (platform::EqualsNoCase(modifier.ModType, "Resource")) {
        ApplyWorldOneTimeResource(*player, modifier);
    } else if (platform::EqualsNoCase(attribute, "RaiseResourceCap")) {
        player->AdjustResourceCap(modifier.StrVal.c_str(), modifier.Value);
    } else if (platform::EqualsNoCase(attribute, "AllowRecruitmentLineOfSight")) {
        player->SetAllowRecruitmentLineOfSight(1);
    } else if (platform::EqualsNoCase(attribute, "LimitedUnitCap")) {
        player->AddLimitedUnitCap(modifier.StrVal.c_str(), amount);
    } else if (platform::EqualsNoCase(attribute, "UnitAttackImmunity")) {
        player->AddUnitAttackImmunity(modifier.StrVal.c_str(), amount);
    } else if (WorldModifierAttributeIn(
                   attribute, {"UnlockSpell", "AllTrainedUnitsGainLevel", "DamageAllUnits", "AllUnitsGainLevel",
                               "UnlockResource", "UnlockTech", "UnlockExistingTech", "UnlockUnitAction",
                               "UnlockCityAction", "UnlockDiplomacyWndAbility", "Population", "Research",
                               "UpgradeCityWalls", "ExposeCity", "ExposeSovereign", "ExposeGoodieHut",
                               "SpawnQuestLocations", "UpdateSpawnRating", "UpdateRecruitables", "MarriageProposal",
                               "CompleteUnitTraining", "AllRecruitedMonstersGainLevel", "StoredResourceAdjustment",
                               "AllCitiesUnitTrainingComplete", "CompleteResearch"})) {
        WarnWorldModifierNotCarriedOut("Player", attribute);
    }
}

void CWorld::CancelOneTimeModifierOnPlayer(COrvaneGameModifierInstance* instance, CPlayer* player)
{
    if (instance == nullptr || player == nullptr) {
        return;
    }
    SmartPtr<COrvaneGameModifier> held;
    held.Attach(instance->GetModifier());
    if (held.Get() == nullptr) {
        return;
    }
    const COrvaneGameModifier& modifier = *held.Get();
    const std::string& attribute = modifier.Attribute;
    // The reversal is the same effect with the value negated.
    const float value = -modifier.Value;
    const int32_t amount = WorldModifierTruncate(value);
    if (platform::EqualsNoCase(attribute, "AbilityBonus")) {
        player->AdjustAbility(modifier.StrVal.c_str(), value);
    } else if (platform::EqualsNoCase(modifier.ModType, "Resource")) {
        if (modifier.PerTurn == 0 && IsResourceTypeGlobal(attribute.c_str()) != 0) {
            player->AdjustResource(attribute.c_str(), value, 0, 0.0f, 1);
        } else {
            EchoDebugMessage("WARNING: CWorld::CancelOneTimeModifierOnPlayer can't take back resource %s: not a "
                             "one-time global resource",
                             attribute.c_str());
        }
    } else if (platform::EqualsNoCase(attribute, "LimitedUnitCap")) {
        player->AddLimitedUnitCap(modifier.StrVal.c_str(), amount);
    } else if (platform::EqualsNoCase(attribute, "UnitAttackImmunity")) {
        player->AddUnitAttackImmunity(modifier.StrVal.c_str(), amount);
    } else {
        EchoDebugMessage("WARNING: CWorld::CancelOneTimeModifierOnPlayer can't take back %s %s",
                         modifier.ModType.c_str(), attribute.c_str());
    }
}

int32_t CWorld::ApplyGameModifier_City(COrvaneGameModifierInstance* instance, CCity* city)
{
    if (instance == nullptr || city == nullptr) {
        return 0;
    }
    COrvaneGameModifier* modifier = instance->GetModifier();
    if (modifier == nullptr) {
        return 0;
    }
    const std::string& attribute = modifier->Attribute;
    if (platform::EqualsNoCase(attribute, "SummonUnit")) {
        WarnWorldModifierNotCarriedOut("City", attribute);
        if (modifier->Duration != 0 || modifier->PerTurn != 0) {
            city->AddModifierInstance(instance);
        }
    } else if (WorldModifierAttributeIn(attribute, {"SummonRandomGuardian", "PlaceEnvironmentOnCity",
                                                    "CompleteUnitInTraining", "DispelEnchantment", "Sacrifice",
                                                    "TransferCityControl", "Earthquake", "SwapCityHubType"})) {
        WarnWorldModifierNotCarriedOut("City", attribute);
    } else {
        city->AddModifierInstance(instance);
    }
    return modifier->Release();
}

void CWorld::ApplyGameModifier_Unit(COrvaneGameModifierInstance* instance, CUnit* unit, SModifierResult* result)
{
    if (instance == nullptr || unit == nullptr) {
        return;
    }
    SmartPtr<COrvaneGameModifier> held;
    held.Attach(instance->GetModifier());
    if (held.Get() == nullptr) {
        return;
    }
    const COrvaneGameModifier& modifier = *held.Get();
    if (modifier.ApplyAtBattleEnd != 0 && instance->IsBattleEndApplied() == 0) {
        unit->AddBattleModifierInstance(instance);
        return;
    }
    if (modifier.Duration != 0 || modifier.PerTurn != 0) {
        unit->AddTemporaryModifier(instance);
        if (modifier.PerTurn == 0) {
            return;
        }
    }
    SmartPtr<CUnit> caster;
    caster.Attach(instance->GetActingUnit());
    const std::string& attribute = modifier.Attribute;
    const char* stat = modifier.StrVal.c_str();
    const float value = instance->GetRolledValue();
    // Our data names the current hit points "CurHealth" among the stats:
    // adjusting that stat is damage or healing, with the kill reward.
    if (platform::EqualsNoCase(attribute, "CurHealth") ||
        (platform::EqualsNoCase(attribute, "AdjustUnitStat") && platform::EqualsNoCase(modifier.StrVal, "CurHealth"))) {
        ApplyWorldHealthChange(*this, *unit, caster.Get(), WorldModifierTruncate(value), result);
    } else if (platform::EqualsNoCase(attribute, "AdjustUnitStat")) {
        unit->AdjustUnitStat(stat, modifier.Value);
    } else if (platform::EqualsNoCase(attribute, "AdjustCasterUnitStat")) {
        if (caster.Get() != nullptr) {
            caster->AdjustUnitStat(stat, modifier.Value);
        }
    } else if (WorldModifierAttributeIn(attribute, {"TransferUnitStat", "StealUnitStat"})) {
        if (caster.Get() != nullptr) {
            const float moved = platform::EqualsNoCase(attribute, "StealUnitStat") ? value : modifier.Value;
            caster->AdjustUnitStat(stat, -moved);
            unit->AdjustUnitStat(stat, moved);
        }
    } else if (platform::EqualsNoCase(attribute, "IncreaseDecreaseUnitStats")) {
        unit->AdjustUnitStat(stat, value);
        unit->AdjustUnitStat(modifier.StrVal2.c_str(), -value);
    } else if (platform::EqualsNoCase(attribute, "SetUnitStat")) {
        // By the sum, not the difference: what the effect has always done.
        unit->AdjustUnitStat(stat, unit->GetUnitStat(stat) + modifier.Value);
    } else if (platform::EqualsNoCase(attribute, "MaxHPRegen")) {
        unit->SetHealLimit(WorldModifierTruncate(modifier.Value));
    } else if (platform::EqualsNoCase(attribute, "SetHasEssence")) {
        unit->SetHasEssence(modifier.Value != 0.0f ? 1 : 0);
    } else if (platform::EqualsNoCase(attribute, "GiveExperience")) {
        unit->GainExperience(WorldModifierTruncate(value), 0, caster.Get());
    } else if (WorldModifierAttributeIn(
                   attribute, {"TargetUnitLevelUp", "StealSpirit", "Lifesteal", "UnlockUnitAbility",
                               "ChangeMovementType", "CharmTarget", "PermanentDeath", "HealInjuries",
                               "DefendableDamage", "UnitJoinArmy", "TargetMovesBack",
                               "DisperseStack", "SummonUnit", "SpellVictory", "UnlockSpell", "LockSpell"})) {
        WarnWorldModifierNotCarriedOut("Unit", attribute);
    } else if (modifier.Duration == 0 && modifier.PerTurn == 0) {
        // Unlisted effects act through the unit's list; "DeathWard" and
        // "ManaShield" set their flags there for as long as they stay.
        unit->AddTemporaryModifier(instance);
    }
}

void CWorld::ApplyGameModifier_Map(COrvaneGameModifierInstance* instance, int32_t x, int32_t y, int32_t tactical)
{
    (void)tactical;
    if (instance == nullptr) {
        return;
    }
    SmartPtr<COrvaneGameModifier> held;
    held.Attach(instance->GetModifier());
    if (held.Get() == nullptr) {
        return;
    }
    const COrvaneGameModifier& modifier = *held.Get();
    const std::string attribute = modifier.Attribute;
    if (!WorldModifierAttributeIn(attribute, {"PlacesBonusTiles", "PlacesTerrainTiles", "PlacesRiver", "PlacesStamp",
                                              "SummonedUnit"})) {
        WarnWorldModifierNotCarriedOut("Map", attribute);
    }
    if (modifier.Duration == 0 && modifier.PerTurn == 0) {
        return;
    }
    instance->SetTargetTile(x, y);
    if (WorldModifierAttributeIn(attribute, {"CreateWorldProp", "CreateGoodieHut", "Reveal", "BlockTile",
                                             "SummonUnit"})) {
        instance->AddRef();
        GameModifierInstances.push_back(instance);
        return;
    }
    EchoDebugMessage("WARNING: Applying a map modifier %s as a cancellable or finite-duration modifier, but this "
                     "modifier is not reversible.  Cancelling it will have no effect.",
                     attribute.c_str());
}
