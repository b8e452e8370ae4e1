// What a finished improvement gives: the game modifiers of its type on the
// owner and the map at completion, its share of the city's resource
// accounting, and its work each turn (limited units, tile stages, stationed
// units' training, the zone of control).
#include "game/Objects/Improvement.h"

#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeArtSubPack.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceModifierPredicates.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/UnitType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <string>

namespace
{
constexpr const char* LIMITED_UNIT_CAP_ATTRIBUTE = "LimitedUnitCap";
constexpr const char* STATIONED_BONUS_MOD_TYPE = "StationedUnitStatBonus";
constexpr const char* IMPROVEMENT_EXPERIENCE_STAT = "UnitStat_Experience";
constexpr int32_t IMPROVEMENT_PERCENT_ROLL = 100;

// The static defaults are built once, on the first call, and answer only while no global
// definitions are loaded.
int32_t DefaultLimitedUnitInterval()
{
    static const SOrvaneRuleValues RULE_DEFAULTS;
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->DefaultNumTurnsToSpawnLimitedUnitType
                           : RULE_DEFAULTS.DefaultNumTurnsToSpawnLimitedUnitType;
}

// The limited units and the stationed units' training are decided on one
// machine only: a single-player game's, or the host of a networked one.
bool IsImprovementTurnAuthoritative()
{
    const IGameContext& context = GetGameContext();
    return !context.IsMultiplayer() || context.IsHost();
}

// The recalculated values of the instances the test accepts, each first
// passed through term; a missing modifier adds nothing.
template <class Term>
float SumImprovementInstances(const std::vector<COrvaneGameModifierInstance*>& instances,
                           const GameModifierHelpers::CModifierBaseFunctor& test, Term term)
{
    // An empty list, or one whose instances all fail the test, sums to 0, so callers can add the
    // result to the type's own total without a check.
    float sum = 0.0f;
    for (COrvaneGameModifierInstance* instance : instances) {
        // GetModifier hands out a reference, which is released at the end of the pass. The early
        // continue is taken only for null, so it has nothing to give back.
        COrvaneGameModifier* modifier = instance != nullptr ? instance->GetModifier() : nullptr;
        if (modifier == nullptr) {
            continue;
        }
        if (test.Test(modifier)) {
            sum += term(modifier->Value);
        }
        modifier->Release();
    }
    return sum;
}
} // namespace

// Hands each player-wide or map modifier of the type to the world as an instance of its own. A
// non-zero skipLimitedUnits still applies the modifiers but leaves the limited-unit fields
// untouched and spawns nothing.
void CImprovement::ApplyCompletionModifiers(CPlayer* player, int32_t skipLimitedUnits)
{
    CWorld* world = GetWorld();
    if (m_Type == nullptr || world == nullptr) {
        return;
    }
    for (const COrvaneGameModifier* modifier : m_Type->GetGameModifiers()) {
        if (modifier == nullptr) {
            continue;
        }
        // The player test wins: a modifier that answers to both kinds is applied to the player and
        // not to the map.
        const bool playerModifier = modifier->IsPlayerWideModifier();
        if (!playerModifier && !modifier->IsMapModifier()) {
            continue;   // the city's and the resource queries' own
        }
        COrvaneGameModifierInstance* instance = MakeModifierInstance(modifier);
        if (instance == nullptr) {
            // Destruction and owner changes move every modifier they can
            // make; stopping here would leave them taking back what was
            // never given. Log it and go on.
            EchoDebugMessage("WARNING: CImprovement::ApplyCompletionModifiers failed to create a modifier instance "
                             "for modifier %s from improvement %s",
                             modifier->GetInternalName(), GetName().c_str());
            continue;
        }
        // The source is written before the instance goes to the world, so the world receives it
        // already marked with this improvement type.
        instance->SetSourceName(m_Type->GetInternalName());
        instance->SetSourceType(m_Type->GetTypeID());
        if (playerModifier) {
            if (player != nullptr) {
                world->ApplyGameModifier_Player(instance, player);
            }
            // This does not depend on player: with a null player the limited unit is still set up,
            // and UpdateLimitedUnitSpawn looks up the owner itself.
            if (skipLimitedUnits == 0 && platform::EqualsNoCase(modifier->Attribute.c_str(),
                                                                LIMITED_UNIT_CAP_ATTRIBUTE)) {
                m_LimitedUnitType = modifier->StrVal;
                const int32_t turns = m_Type->GetTurnsToProduceResourceOrLimitedUnit();
                // A type that gives 0 turns takes the game-wide default interval.
                m_LimitedUnitTurnInterval = turns != 0 ? turns : DefaultLimitedUnitInterval();
                // The counter starts full because UpdateLimitedUnitSpawn adds one before it
                // compares. With an interval of 5 it goes from 5 to 6 and spawns at once, then
                // restarts at 0 and needs five more calls below the cap. If the player is at the
                // cap now, the counter stays at 5 and the unit comes on the first call that finds
                // room.
                m_LimitedUnitTurnCounter = m_LimitedUnitTurnInterval;
                // The first unit comes at once while the player is below its cap.
                UpdateLimitedUnitSpawn();
            }
        } else {
            world->ApplyGameModifier_Map(instance, GetTileX(), GetTileY(), 0);
        }
        // Drops the reference held since MakeModifierInstance; it is reached for both kinds, and
        // also when a null player meant that nothing was applied.
        instance->Release();
    }
}

// False means only that the improvement has no type; a type without modifiers, or a null out,
// still answers true. Entries are appended to what the list already holds, each with a reference
// the caller must release.
bool CImprovement::CollectTypeModifiers(std::vector<COrvaneGameModifier*>* out) const
{
    if (m_Type == nullptr) {
        return false;
    }
    for (COrvaneGameModifier* modifier : m_Type->GetGameModifiers()) {
        if (modifier != nullptr && out != nullptr) {
            modifier->AddRef();
            out->push_back(modifier);
        }
    }
    return true;
}

// Appends the instances held for the city, each with a reference for the caller to release. The
// type's own modifiers are not among them; CollectTypeModifiers gives those.
void CImprovement::CollectModifierInstances(std::vector<COrvaneGameModifierInstance*>* out) const
{
    if (out == nullptr) {
        return;
    }
    for (COrvaneGameModifierInstance* instance : m_CityModifierInstances) {
        if (instance != nullptr) {
            instance->AddRef();
            out->push_back(instance);
        }
    }
}

// Adds the type's harvest to that of the city modifier instances. Negative instance values count
// as 0 here, since GetUsageModifierTotal takes the negative ones: of accepted values 3 and -2,
// only the 3 is added.
float CImprovement::GetHarvestModifierTotal(const char* resource) const
{
    const bool built = m_ConstructionComplete != 0;
    const float fromType = m_Type != nullptr ? m_Type->SumHarvestModifiers(resource, built) : 0.0f;
    return fromType + SumImprovementInstances(m_CityModifierInstances, CIsAHarvestModifierAppliedToCity(resource, built),
                                           [](float value) { return value >= 0.0f ? value : 0.0f; });
}

// The counterpart of GetHarvestModifierTotal: instances add only their negative values, and the
// sign is kept. GetResourceYield can therefore add usage to harvest instead of subtracting it.
float CImprovement::GetUsageModifierTotal(const char* resource) const
{
    const bool built = m_ConstructionComplete != 0;
    const float fromType = m_Type != nullptr ? m_Type->SumUsageModifiers(resource, built) : 0.0f;
    return fromType + SumImprovementInstances(m_CityModifierInstances, CIsAUsageModifierAppliedToCity(resource, built),
                                           [](float value) { return value < 0.0f ? value : 0.0f; });
}

// Instances store whole factors, so 1 is taken off each and the bonuses add up rather than
// multiply: 1.25 and 1.5 contribute 0.25 + 0.5 = 0.75. An instance of exactly 1 changes nothing.
float CImprovement::GetResourceMultiplierTotal(const char* resource) const
{
    const bool built = m_ConstructionComplete != 0;
    const float fromType = m_Type != nullptr ? m_Type->SumResourceMultipliers(resource, built) : 0.0f;
    return fromType + SumImprovementInstances(m_CityModifierInstances,
                                           CIsAResourceMultiplierAppliedToCity(resource, built),
                                           [](float value) { return value - 1.0f; });
}

// Instance values are added as stored, without the 1 that GetResourceMultiplierTotal takes off: a
// stored 0.25 contributes 0.25.
float CImprovement::GetUsageMultiplierTotal(const char* resource) const
{
    const bool built = m_ConstructionComplete != 0;
    const float fromType = m_Type != nullptr ? m_Type->SumUsageMultipliers(resource, built) : 0.0f;
    return fromType + SumImprovementInstances(m_CityModifierInstances, CIsAUsageMultiplierAppliedToCity(resource, built),
                                           [](float value) { return value; });
}

// Storage values are summed with their sign, so a negative instance lowers the bonus. As in the
// other totals, the construction state goes to both the type's sum and the instance test.
float CImprovement::GetResourceStorageBonus(const char* resource) const
{
    const bool built = m_ConstructionComplete != 0;
    const float fromType = m_Type != nullptr ? m_Type->SumStorageModifiers(resource, built) : 0.0f;
    return fromType + SumImprovementInstances(m_CityModifierInstances, CIsAStorageModifierAppliedToCity(resource, built),
                                           [](float value) { return value; });
}

// Works out harvest and usage apart, because their bonuses differ, and adds them at the end. For
// example, harvest 4 and usage -1 with a hoard factor of 1.5 give 6 and -1. An outpost whose city
// has a harvest bonus of 0.5 and a usage bonus of 0.25 then gets 9 and -1.25, a yield of 7.75.
float CImprovement::GetResourceYield(const char* resource, int32_t ignoreOutpostBonus) const
{
    if (IsDestroyed()) {
        return 0.0f;
    }
    float harvest = GetHarvestModifierTotal(resource);
    float usage = GetUsageModifierTotal(resource);
    const float hoardFactor = GetHoardProductionFactor();
    // Only the harvest is scaled; usage stays the same whatever the hoard. A factor of 0 is
    // skipped, as multiplying by it would wipe out the harvest of an improvement without a hoard.
    if (hoardFactor != 0.0f) {
        harvest *= hoardFactor;
    }
    CWorld* world = GetWorld();
    // Only outposts take a bonus here, and a non-zero ignoreOutpostBonus turns off both the city's
    // bonus and the owner's ability. A served city of -1 means none, and then neither applies.
    if (m_IsOutpost != 0 && ignoreOutpostBonus == 0 && world != nullptr && m_ServedCityID != -1) {
        CCity* city = world->GetCityByID(m_ServedCityID);
        // A city that cannot be found, is being removed or is under siege lends nothing, and the
        // owner's ability is used in its place.
        if (city != nullptr && !city->IsBeingRemoved() && !city->IsUnderSiege()) {
            const CityResourceData* record = city->FindResourceData(resource);
            // A city without a record for the resource gives bonuses of 0, which leave both
            // amounts as they are.
            const float harvestBonus = record != nullptr ? record->GetMultiplier() : 0.0f;
            const float usageBonus = record != nullptr ? record->GetUsageMultiplier() : 0.0f;
            harvest *= 1.0f + harvestBonus;
            usage *= 1.0f + usageBonus;
        } else if (const CPlayer* owner = GetOwnerPlayer()) {
            const std::string ability = std::string("A_") + (resource != nullptr ? resource : "");
            const float bonus = owner->GetAbilityValue(ability.c_str());
            // The ability is a percentage: 25 multiplies the harvest by 1.25. Zero and negative
            // values are ignored, and usage is not touched on this path.
            if (bonus > 0.0f) {
                harvest *= 1.0f + bonus / 100.0f;
            }
        }
        // The city may be held even when the ability branch ran, for instance under siege, so the
        // release stands after both branches.
        if (city != nullptr) {
            city->Release();
        }
    }
    return usage + harvest;
}

float CImprovement::GetHoardProductionFactor() const
{
    // The "Production" of the covered hoard's resource type; 0 leaves the
    // harvest as it is.
    const CResourceType* type = m_ResourceHoard != nullptr ? m_ResourceHoard->PeekResourceType() : nullptr;
    return type != nullptr ? type->GetProduction() : 0.0f;
}

// Runs the improvement's turn in a fixed order: limited units, tile design, training of stationed
// units, then the zone of control. Every machine updates the design and the zone, while spawning
// and training wait for the authoritative one.
void CImprovement::ProcessTurn()
{
    if (IsDestroyed()) {
        return;
    }
    // Construction finishing later in this turn only counts from the next.
    const bool completeAtStart = m_ConstructionComplete != 0;
    const bool authoritative = IsImprovementTurnAuthoritative();
    if (authoritative) {
        UpdateLimitedUnitSpawn();
    }
    CCity* city = GetOwnerCity();
    if (city != nullptr) {
        if (m_Type != nullptr) {
            const std::string before = m_TileDesign;
            const uint32_t population = uint32_t(city->GetPopulation());
            // The loop does not stop at a match, so the last stage in list order that the
            // population reaches wins. With stages at 1, 5 and 10 and a population of 7, the
            // design of stage 5 is kept. This relies on the stages being listed by rising
            // population. If none is reached, the design stays as it was.
            for (const STileDesignPair& stage : m_Type->GetTileStages(m_ArtStyle.c_str())) {
                if (uint32_t(stage.Population) <= population) {
                    m_TileDesign = stage.TileDesign;
                }
            }
            // Comparing with the design from before the loop avoids a rebuild on turns when the
            // stage did not change.
            if (m_TileDesign != before) {
                RequestRebuild(true);
            }
        }
        if (authoritative && city->CountStationedObjects(GetOwner(), false) > 0) {
            ApplyStationedUnitBonuses(*city);
        }
        city->Release();
    }
    if (m_ZOCActive != 0 && IsRegistered() && completeAtStart) {
        GrowZoneOfControl();
    }
}

// Goes through the stationed objects once for each stationed-bonus modifier of the type, so a unit
// gets a separate roll for each of them.
void CImprovement::ApplyStationedUnitBonuses(const CCity& city)
{
    if (m_Type == nullptr) {
        return;
    }
    // Counted for any owner, as this is the upper bound for the index given to GetStationedObject.
    // The owner's count in ProcessTurn only decides whether this method runs.
    const int32_t count = city.CountStationedObjects(CCity::ANY_OWNER, false);
    for (const COrvaneGameModifier* modifier : m_Type->GetGameModifiers()) {
        if (modifier == nullptr || !platform::EqualsNoCase(modifier->ModType.c_str(), STATIONED_BONUS_MOD_TYPE)) {
            continue;
        }
        // Any other text in StrVal2, including none, leaves both filters off, and champions and
        // trained units alike are eligible.
        const bool onlyChampions = platform::EqualsNoCase(modifier->StrVal2.c_str(), "OnlyChampions");
        const bool onlyTrained = platform::EqualsNoCase(modifier->StrVal2.c_str(), "OnlyTrainedUnits");
        const float chance = modifier->BonusValue;
        for (int32_t i = 0; i < count; ++i) {
            CBasicGameObject* object = city.GetStationedObject(i);
            CUnit* unit = dynamic_cast<CUnit*>(object);
            if (unit != nullptr && !unit->IsDestroyed() && !(onlyChampions && !unit->IsChampion()) &&
                !(onlyTrained && unit->IsChampion())) {
                // The roll lies between 0 and 99. It is drawn for every eligible unit, even when a
                // chance of 0 makes the bonus certain.
                const int32_t roll = platform::CrtRand() % IMPROVEMENT_PERCENT_ROLL;
                if (chance == 0.0f || chance >= float(roll)) {
                    if (platform::EqualsNoCase(modifier->StrVal.c_str(), IMPROVEMENT_EXPERIENCE_STAT)) {
                        // Experience is a whole number, so the fraction of the value is cut off:
                        // 2.9 grants 2. Other stats receive the value unrounded.
                        unit->GainExperience(int32_t(modifier->Value), 0, this);
                    } else {
                        unit->RequestAdjustStat(modifier->StrVal.c_str(), modifier->Value);
                    }
                }
            }
            // The release goes through object, not unit, because the cast gives null for a
            // stationed object that is not a unit, and that one holds a reference too.
            if (object != nullptr) {
                object->Release();
            }
        }
    }
}

// Counts one turn towards the next limited unit and posts the spawn when the interval is full.
// True means that a unit was posted by this call.
bool CImprovement::UpdateLimitedUnitSpawn()
{
    if (m_LimitedUnitType.empty()) {
        return false;
    }
    CPlayer* owner = GetOwnerPlayer();
    CWorld* world = GetWorld();
    if (owner == nullptr || world == nullptr) {
        return false;
    }
    // A name that finds no unit type must not count phantom units against
    // the player's cap: look it up before anything changes.
    CUnitType* unitType = FindUnitTypeByName(m_LimitedUnitType.c_str());
    if (unitType == nullptr) {
        EchoDebugMessage("WARNING: CImprovement::UpdateLimitedUnitSpawn: improvement %s names limited unit type %s, "
                         "which does not exist; nothing spawned",
                         GetName().c_str(), m_LimitedUnitType.c_str());
        return false;
    }
    const char* typeName = m_LimitedUnitType.c_str();
    bool spawned = false;
    // At the cap the counter neither rises nor resets, so the turns already waited still count
    // once a place is free.
    if (owner->GetLimitedUnitCount(typeName) < owner->GetLimitedUnitCap(typeName)) {
        ++m_LimitedUnitTurnCounter;
        if (m_LimitedUnitTurnCounter >= m_LimitedUnitTurnInterval) {
            m_LimitedUnitTurnCounter = 0;
            // The count goes up before the spawn is posted, so the next improvement that checks
            // the same cap already sees this unit.
            owner->AdjustUnitTypeCount(typeName, 1);
            const int32_t rating = unitType->GetSpawnRating() > 0 ? unitType->GetSpawnRating() : 1;
            // The ability's fraction is cut off and the sum is held to at least 1 below. A rating
            // of 0 counts as 1, so a bonus of 2 gives level 3; a rating of 2 with a bonus of -5
            // gives -3, which becomes 1.
            const int32_t level = rating + int32_t(owner->GetAbilityValue("A_RecruitedMonsterBonusLevels"));
            SSpawnUnitFields fields;
            fields.owner = GetOwner();
            fields.unitTypeName = m_LimitedUnitType;
            fields.column = GetTileX();
            fields.row = GetTileY();
            fields.level = level > 0 ? level : 1;
            world->PostSpawnUnit(fields);
            spawned = true;
        }
    }
    // Reached with or without a spawn, so the reference from the name lookup is given back either
    // way.
    unitType->Release();
    return spawned;
}

void CImprovement::GrowZoneOfControl()
{
    if (m_ZOCActive == 0 || m_Type == nullptr || m_ConstructionComplete == 0) {
        return;
    }
    // The waiting calls only count, and growth comes on the call after them: with a wait of 3,
    // three calls raise the counter from 0 to 3 and the fourth widens the radius.
    if (uint32_t(m_ZOCTurnCounter) < uint32_t(m_Type->GetZOCRadiusTurnsBeforeUpdate())) {
        ++m_ZOCTurnCounter;
        return;
    }
    // At the largest radius the counter is left full and nothing more is updated.
    if (uint32_t(m_ZOCRadius) >= uint32_t(m_Type->GetZOCMaxRadius())) {
        return;
    }
    ++m_ZOCRadius;
    m_ZOCTurnCounter = 0;
    if (m_IsOutpost != 0) {
        // The outpost's own zone is laid again with the wider radius.
        ApplyZoneOfControl(0);
        // An outpost sees one tile farther with each growth. The radius is set first so that the
        // refreshed sight source uses the new value.
        SetSightRadius(GetSightRadius() + 1);
        UpdateSightSource(false);
        return;
    }
    // An improvement that is no outpost lays no zone itself; its city is asked to work out its
    // territory again.
    CCity* city = GetOwnerCity();
    if (city != nullptr) {
        city->RequestTerritoryUpdate();
        city->Release();
    }
}
