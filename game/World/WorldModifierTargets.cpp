// A game modifier instance carried out on its target: a player, a city, a
// unit or the map. Each dispatcher picks the effect by the modifier's
// "Attribute"; what lasts stays with the target, which counts its turns.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/DamageApplication.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityTrainingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Map/MapData.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/ModifierResult.h"
#include "game/World/SpellKillFollowUps.h"
#include "game/World/WorldMapModifierEffects.h"
#include "game/World/WorldModifierText.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>


namespace
{
// Damage (negative) or healing of the target's hit points, the kill reward
// for a caster whose damage killed another unit. A unit fighting a battle
// takes it on its battle unit, whose death and kill rewards the battle
// decides: the world unit is neither destroyed nor rewarded twice.
void ApplyWorldHealthChange(CWorld& world, COrvaneGameModifierInstance& instance, CUnit& target, CUnit* caster,
                            int32_t amount, SModifierResult* result)
{
    if (amount < 0 && caster != nullptr) {
        target.SetAnimationStatus(CUnit::ANIMATION_HIT);
    }
    const int32_t before = GetBattleAwareHitPoints(target);
    const int32_t left = ChangeBattleAwareHitPoints(target, amount);
    // The spell's on-kill effects follow the strike that brought the
    // target's battle unit down.
    if (before > 0 && left <= 0) {
        RunSpellKillFollowUps(instance, target, false);
    }
    if (result != nullptr) {
        if (amount > 0) {
            result->healing = amount;
            result->resultKind = SModifierResult::KIND_HEALING;
        } else {
            result->damage = amount == INT32_MIN ? INT32_MAX : -amount;
            result->resultKind = SModifierResult::KIND_DAMAGE;
        }
    }
    if (left <= 0 && caster != nullptr && caster != &target && target.GetTacticalUnit() == nullptr) {
        world.GiveUnitKillReward(*caster);
    }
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
    if (platform::EqualsNoCase(attribute, "SummonRandomGuardian")) {
        SummonCityGuardian(*instance, *modifier, *city);
    } else if (platform::EqualsNoCase(attribute, "SummonUnit")) {
        // A lasting summon is the city's: it posts the guardians as the
        // instance goes on and consumes them as it comes off. A summon for
        // good is posted here. Either way it spawns once.
        if (modifier->Duration != 0 || modifier->PerTurn != 0) {
            city->AddModifierInstance(instance);
        } else {
            SummonCityUnit(*instance, *modifier, *city);
        }
    } else if (platform::EqualsNoCase(attribute, "DispelEnchantment")) {
        // The instance's roll was drawn with the game's generator where it
        // was made, on the deciding machine, and travels in its record with
        // the cast: every machine dispels the same caster.
        city->DispelRandomEnchantment(instance->GetRollSeed());
    } else if (platform::EqualsNoCase(attribute, "PlaceEnvironmentOnCity")) {
        PlaceEnvironmentOnCity(*modifier, *city);
    } else if (platform::EqualsNoCase(attribute, "Sacrifice")) {
        SacrificeCityPopulation(*instance, *modifier, *city);
    } else if (platform::EqualsNoCase(attribute, "CompleteUnitInTraining")) {
        city->CompleteFirstTraining();
    } else if (platform::EqualsNoCase(attribute, "TransferCityControl")) {
        TransferCityControl(*instance, *modifier, *city);
    } else if (platform::EqualsNoCase(attribute, "Earthquake")) {
        ShakeCity(*instance, *city);
    } else if (platform::EqualsNoCase(attribute, "SwapCityHubType")) {
        // An unknown type leaves the hub as it is.
        city->ApplyLevelImprovementType(modifier->StrVal.c_str());
        city->RequestTerritoryUpdate();
        city->RefreshTileObjects();
    } else {
        city->AddModifierInstance(instance);
    }
    return modifier->Release();
}

void CWorld::TransferCityControl(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                                 CCity& city)
{
    SmartPtr<CUnit> caster;
    caster.Attach(instance.GetActingUnit());
    const int32_t former = city.GetOwnerPlayerId();
    if (caster.Get() == nullptr || caster->GetOwner() == former) {
        return;
    }
    const int32_t taker = caster->GetOwner();
    city.ChangeOwnerByConquest(taker);
    CPlayer* newOwner = GetPlayer(taker);
    if (modifier.BoolVal1 != 0 && newOwner != nullptr && former >= 0 && !newOwner->IsAtWarWith(former)) {
        newOwner->RequestDeclareWarOn(former, 1);
    }
}

void CWorld::ShakeCity(COrvaneGameModifierInstance& instance, CCity& city)
{
    // The unit at the head of the training queue starts over, on every
    // machine.
    if (CCityBuildingManager* building = city.GetBuildingManager()) {
        if (CCityTrainingManager* training = building->GetTrainingManager()) {
            SmartPtr<CUnitInTraining> first;
            first.Attach(training->GetUnitInTraining(0));
            if (first.Get() != nullptr) {
                first->SetProgress(0.0f);
            }
        }
    }
    std::vector<CImprovement*> queued;
    std::vector<CImprovement*> built;
    city.GetQueuedImprovements(queued, 0);
    city.GetImprovements(built, 0);
    CImprovement* hub = city.GetCityHub();
    // The hub counts once, as the last object that can fall.
    built.erase(std::remove_if(built.begin(), built.end(),
                               [hub](CImprovement* improvement) {
                                   if (improvement != hub) {
                                       return false;
                                   }
                                   improvement->Release();
                                   return true;
                               }),
                built.end());
    // The destroyed ones: queued first, then built ones.
    std::vector<int32_t> queuedIds;
    std::vector<int32_t> builtIds;
    const IGameContext& context = GetGameContext();
    const size_t total = queued.size() + built.size() + (hub != nullptr ? 1 : 0);
    if (total != 0 && (!context.IsMultiplayer() || context.IsHost())) {
        const size_t wanted = size_t(uint32_t(instance.GetRollSeed())) % total + 1;
        if (wanted >= total) {
            city.RequestRazeCity();
        } else {
            // The seeded generator's shuffle, 15 bits a draw.
            for (size_t i = 1; i < queued.size(); ++i) {
                uint64_t draw = 0;
                for (uint64_t reach = 1; reach <= i; reach <<= 15) {
                    draw = (draw << 15) | uint64_t(platform::CrtRand() & 0x7FFF);
                }
                std::swap(queued[i], queued[size_t(draw % (i + 1))]);
            }
            for (size_t i = 0; i < queued.size() && queuedIds.size() < wanted; ++i) {
                queuedIds.push_back(queued[i]->GetObjectID());
            }
            // Then the built ones farthest from the hub first, each only
            // when the rest still hang together; one that cannot go is
            // met again after the others, and a walk that meets only such
            // ones ends.
            std::vector<CImprovement*> standing(built.begin(), built.end());
            std::stable_sort(standing.begin(), standing.end(), [](const CImprovement* a, const CImprovement* b) {
                return a->GetDistanceToHub() > b->GetDistanceToHub();
            });
            size_t sinceTaken = 0;
            while (queuedIds.size() + builtIds.size() < wanted && !standing.empty() &&
                   sinceTaken < standing.size()) {
                CImprovement* candidate = standing.front();
                standing.erase(standing.begin());
                std::vector<CImprovement*> rest;
                if (hub != nullptr) {
                    rest.push_back(hub);
                }
                rest.insert(rest.end(), standing.begin(), standing.end());
                if (city.AreImprovementsConnected(rest)) {
                    builtIds.push_back(candidate->GetObjectID());
                    sinceTaken = 0;
                } else {
                    standing.push_back(candidate);
                    ++sinceTaken;
                }
            }
            if (!queuedIds.empty() || !builtIds.empty()) {
                city.RequestMultipleImprovements(queuedIds, builtIds, 1, 0, 0);
            }
        }
    }
    for (CImprovement* improvement : queued) {
        improvement->Release();
    }
    for (CImprovement* improvement : built) {
        improvement->Release();
    }
    if (hub != nullptr) {
        hub->Release();
    }
}

void CWorld::SummonCityGuardian(COrvaneGameModifierInstance& instance, COrvaneGameModifier& modifier, CCity& city)
{
    const IGameContext& context = GetGameContext();
    if (modifier.StrVal.empty() && (!context.IsMultiplayer() || context.IsHost())) {
        const std::string chosen = PickGuardianTypeName(WorldModifierTruncate(modifier.Value));
        if (chosen.empty()) {
            EchoDebugMessage("WARNING: SummonRandomGuardian found no guardian type of spawn rating %d",
                             WorldModifierTruncate(modifier.Value));
            return;
        }
        // Later uses of this modifier summon the same type.
        modifier.StrVal = chosen;
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(modifier.StrVal.c_str()));
    if (type.Get() == nullptr) {
        return;
    }
    PostCityGuardianOf(city, *type.Get(), 0, type->GetSpawnRating(), instance.GetName());
}

std::string CWorld::PickGuardianTypeName(int32_t spawnRating)
{
    // The candidates are the guardians proper: never met as wandering
    // NPCs, rated 1 to 20. Drawing among those of the wanted rating ends
    // where drawing among all candidates until one fits might not.
    std::vector<std::string> fitting;
    const int32_t count = GetUnitTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(index));
        if (type.Get() == nullptr || type->GetNPCSpawnLikelihood() != 0 || type->GetSpawnRating() < 1 ||
            type->GetSpawnRating() > 20) {
            continue;
        }
        if (type->GetSpawnRating() == spawnRating) {
            fitting.push_back(type->GetInternalName());
        }
    }
    if (fitting.empty()) {
        return std::string();
    }
    return fitting[size_t(platform::CrtRand()) % fitting.size()];
}

void CWorld::SummonCityUnit(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier, CCity& city)
{
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(modifier.UnitClass.c_str()));
    if (type.Get() == nullptr) {
        return;
    }
    int32_t unitClass = ParseUnitClassName(modifier.StrVal2.c_str());
    if (unitClass < 0) {
        unitClass = 0;
    }
    PostCityGuardianOf(city, *type.Get(), unitClass, 1, instance.GetName());
}

void CWorld::PostCityGuardianOf(CCity& city, CUnitType& type, int32_t unitClass, int32_t quantity,
                                const std::string& modifierName)
{
    SSpawnUnitFields fields;
    fields.unitClass = unitClass;
    fields.owner = city.GetOwnerPlayerId();
    fields.unitTypeName = type.GetInternalName();
    fields.column = city.GetHubTileX();
    fields.row = city.GetHubTileY();
    fields.level = quantity < 1 ? 1 : quantity;
    PostSpawnCityGuardian(fields, city.GetCityID(), modifierName, 1);
}

void CWorld::PlaceEnvironmentOnCity(const COrvaneGameModifier& modifier, const CCity& city)
{
    int32_t environment = 0;
    if (platform::EqualsNoCase(modifier.TerrainType, "DeadEnvironment")) {
        environment = 1;
    } else if (platform::EqualsNoCase(modifier.TerrainType, "GrasslandEnvironment")) {
        environment = 2;
    }
    const int32_t radius = WorldModifierTruncate(modifier.Radius);
    if (MapData == nullptr || radius < 0) {
        return;
    }
    // Around every tile of the city; a city without tile objects has its
    // hub's tile.
    std::vector<std::pair<int32_t, int32_t>> cityTiles;
    city.GetTileObjectPositions(cityTiles);
    if (cityTiles.empty()) {
        cityTiles.emplace_back(city.GetHubTileX(), city.GetHubTileY());
    }
    // A tile near several city tiles changes once.
    std::set<std::pair<int32_t, int32_t>> changed;
    for (const auto& [cx, cy] : cityTiles) {
        for (int32_t y = cy - radius; y <= cy + radius; ++y) {
            for (int32_t x = cx - radius; x <= cx + radius; ++x) {
                if (x >= 0 && y >= 0 && uint32_t(x) < MapData->GetWidth() && uint32_t(y) < MapData->GetHeight() &&
                    changed.insert({x, y}).second) {
                    ChangeTileEnvironment(x, y, environment, 1);
                }
            }
        }
    }
}

void CWorld::SacrificeCityPopulation(COrvaneGameModifierInstance& instance, const COrvaneGameModifier& modifier,
                                     CCity& city)
{
    CityResourceData* population = city.FindResourceData("Population");
    if (population == nullptr) {
        return;
    }
    const float inhabitants = city.GetPopulation();
    float taken = std::fabs(modifier.Value);
    if (taken > inhabitants) {
        taken = inhabitants;
    }
    population->AdjustStored(-taken);
    if (!(taken > 0.0f)) {
        return;
    }
    SmartPtr<CUnit> caster;
    caster.Attach(instance.GetActingUnit());
    if (caster.Get() == nullptr || modifier.StrVal.empty() || modifier.Multiplier == 0.0f) {
        return;
    }
    if (CPlayer* owner = GetPlayer(caster->GetOwner())) {
        owner->AdjustResource(modifier.StrVal.c_str(), modifier.Multiplier * taken, 0, 0.0f, 1);
    }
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
        ApplyWorldHealthChange(*this, *instance, *unit, caster.Get(), WorldModifierTruncate(value), result);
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
        // The stat becomes "Value": adjusted by the difference.
        unit->AdjustUnitStat(stat, modifier.Value - unit->GetStoredStat(stat));
    } else if (platform::EqualsNoCase(attribute, "MaxHPRegen")) {
        unit->SetHealLimit(WorldModifierTruncate(modifier.Value));
    } else if (platform::EqualsNoCase(attribute, "SetHasEssence")) {
        unit->SetHasEssence(modifier.Value != 0.0f ? 1 : 0);
    } else if (platform::EqualsNoCase(attribute, "HealInjuries")) {
        unit->RemoveAbilityOptionsOfKind(CAbilityBonus::KIND_UNIT_INJURY);
    } else if (platform::EqualsNoCase(attribute, "DefendableDamage")) {
        ApplyDefendableDamage(*instance, modifier, *unit, caster.Get(), result);
    } else if (!ApplyUnitModifierEffect(*instance, modifier, *unit, caster.Get(), result) && modifier.Duration == 0 &&
               modifier.PerTurn == 0) {
        // Unlisted effects act through the unit's list.
        unit->AddTemporaryModifier(instance);
    }
}

void CWorld::ApplyGameModifier_Map(COrvaneGameModifierInstance* instance, int32_t x, int32_t y, int32_t tactical)
{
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
    const bool lasting = modifier.Duration != 0 || modifier.PerTurn != 0;
    // A lasting effect is undone where it took place: the effects that move
    // off the tile they were given record the tile they used instead.
    if (lasting) {
        instance->SetTargetTile(x, y);
    }
    if (platform::EqualsNoCase(attribute, "TeleportAllUnits")) {
        // The caster's owner gathers its combat units on the tile.
        SmartPtr<CUnit> caster;
        caster.Attach(instance->GetActingUnit());
        CPlayer* owner = caster.Get() != nullptr ? GetPlayer(caster->GetOwner()) : nullptr;
        if (tactical == 0 && owner != nullptr) {
            owner->TeleportAllUnits(x, y, 1);
        }
    } else if (!ApplyMapModifierEffect(*this, *instance, modifier, x, y, tactical) &&
               !WorldModifierAttributeIn(attribute, {"PlacesBonusTiles", "PlacesTerrainTiles", "PlacesRiver",
                                                     "PlacesStamp", "SummonedUnit"})) {
        // A map modifier of an attribute no map effect has: likely a typing
        // error in the data, so it is named.
        EchoDebugMessage("WARNING: Map modifier %s is no effect on the map; nothing done", attribute.c_str());
    }
    if (!lasting) {
        return;
    }
    if (WorldModifierAttributeIn(attribute, {"CreateWorldProp", "CreateGoodieHut", "Reveal", "BlockTile",
                                             "SummonUnit"})) {
        instance->SetTactical(tactical);
        instance->AddRef();
        CRecursiveLockGuard hold(GameModifierLock);
        GameModifierInstances.push_back(instance);
        return;
    }
    EchoDebugMessage("WARNING: Applying a map modifier %s as a cancellable or finite-duration modifier, but this "
                     "modifier is not reversible.  Cancelling it will have no effect.",
                     attribute.c_str());
}
