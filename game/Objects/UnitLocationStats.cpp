// What the place a unit stands on does to its stats, and the territory
// queries that decide it.
#include "game/Objects/Unit.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameModifierLists.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/UnitLocationStatBonus.h"
#include "game/Objects/UnitStatEffect.h"
#include "game/Objects/WorldProp.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/GameText.h"
#include "game/World/StatImprovementCopy.h"
#include "game/World/World.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Works out what a unit's surroundings do to one of its stats. ApplyLocationStatEffects takes
// running additive, percent and multiplier values, passes them by reference through the helpers
// for terrain, props, tile modifiers and the owner's improvements, and handles fortification, city
// and territory itself. Amounts and percents are summed while multipliers are multiplied, so the
// order of the sources shapes the breakdown list rather than the formula. The optional breakdown
// receives an entry for each part that differs from its neutral value. The territory queries at
// the end choose between the home scalar, the foreign scalar and none.
constexpr const char* UNIT_LOCATION_TEXT_TABLE = "UnitStats";
// Environment codes of the allegiances' lands.
constexpr int32_t UNIT_LOCATION_EMPIRE_LAND = 1;
constexpr int32_t UNIT_LOCATION_KINGDOM_LAND = 2;

// Owner and destruction are tested at visit time because the lists walked are copies, and an
// improvement may have changed hands or fallen since the copy was taken.
bool IsOwnedStanding(const CImprovement* improvement, int32_t owner)
{
    return improvement != nullptr && improvement->GetOwner() == owner && !improvement->IsDestroyed();
}

// The owner's standing improvements whose type adjusts unit stats, in the
// world's order. Every stat of every unit comes here, from each player's
// turn thread at once: a worker of a batch walks the copy taken before it
// started (PeekStatImprovementSnapshot), any other thread the world's copy
// of the list as it now stands (ShareStatImprovements); neither needs the
// list's lock or a reference per improvement. Both copies also have those
// whose type has since lost the modifier: they add nothing.
template <class Visit>
void ForOwnedStatImprovements(const CWorld& world, int32_t owner, Visit&& visit)
{
    if (const std::vector<CImprovement*>* snapshot = world.PeekStatImprovementSnapshot()) {
        for (const CImprovement* improvement : *snapshot) {
            if (IsOwnedStanding(improvement, owner)) {
                visit(*improvement);
            }
        }
        // The two copies are alternatives: going on to the shared one would count each improvement
        // twice.
        return;
    }
    // The shared pointer has to outlive the loop, since it keeps the entries alive even if the
    // world replaces its copy meanwhile.
    const std::shared_ptr<const CStatImprovementCopy> copy = world.ShareStatImprovements();
    for (const CImprovement* improvement : copy->GetEntries()) {
        if (IsOwnedStanding(improvement, owner)) {
            visit(*improvement);
        }
    }
}

// The fallback has to suit the arguments as well as the table's text does: it stands in when the
// key is not found, and it is also given to the formatter as its own fallback.
std::string UnitLocationText(const char* key, const char* fallback, std::initializer_list<SFormatArg> args)
{
    const char* text = FindGameText(UNIT_LOCATION_TEXT_TABLE, key);
    return FormatCheckedText("unit stat text", text != nullptr ? text : fallback, fallback, args);
}

// Percent is a fraction here, 0.25 for 25%. A caller leaves the parts it does not describe at
// their neutral values, 0 for value and percent and 1 for the multiplier. The breakdown must not
// be null.
void AppendUnitLocationEntry(std::vector<SUnitStatEffect>* breakdown, float value, float percent, float multiplier,
                             const std::string& description)
{
    SUnitStatEffect entry;
    entry.value = value;
    entry.percent = percent;
    entry.multiplier = multiplier;
    entry.description = description;
    breakdown->push_back(std::move(entry));
}

// Folds one source's (a, m, p in percent) into the sums, with its entries.
int32_t ApplyUnitLocationValues(float a, float m, float p, float& additive, float& multiplier, float& percent,
                                std::vector<SUnitStatEffect>* breakdown, const std::string& description)
{
    // With sums of additive 10, multiplier 1 and percent 0.1, a source of a = 2, m = 1.5 and p =
    // 20 leaves 12, 1.5 and 0.3.
    additive += a;
    multiplier *= m;
    percent += p / 100.0f;
    // The sums are already changed here, so a result of 0 says that no entry was written, not that
    // the source had no effect.
    if (breakdown == nullptr) {
        return 0;
    }
    int32_t appended = 0;
    // A source that sets all three parts gets three entries under one description, and a part at
    // its neutral value gets none.
    if (a != 0.0f) {
        AppendUnitLocationEntry(breakdown, a, 0.0f, 1.0f, description);
        ++appended;
    }
    if (m != 1.0f) {
        AppendUnitLocationEntry(breakdown, 0.0f, 0.0f, m, description);
        ++appended;
    }
    if (p != 0.0f) {
        AppendUnitLocationEntry(breakdown, 0.0f, p / 100.0f, 1.0f, description);
        ++appended;
    }
    return appended;
}

// The stat has to be physical and also of the asked side, so a physical stat that is neither
// attack nor defense fails both questions.
bool IsUnitLocationPhysical(const char* statName, bool defense)
{
    return IsPhysicalUnitStat(statName) != 0 &&
           (defense ? IsDefenseUnitStat(statName) != 0 : IsAttackUnitStat(statName) != 0);
}

// The result is a reference, so the defaults used when there are no definitions are static and
// outlive the call.
const SOrvaneRuleValues& UnitLocationRules()
{
    static const SOrvaneRuleValues defaults;
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? static_cast<const SOrvaneRuleValues&>(*defs) : defaults;
}

} // namespace

namespace UnitStatCalcHelpers
{
// Reads the terrain's modifiers for defending units, the same "City" kind that map tiles use. The
// tactical flag changes only the text of the breakdown entry, not the numbers.
int32_t ApplyTerrainStatBonus(const CTerrainType* terrainType, const char* statName, float& additive,
                              float& multiplier, float& percent, std::vector<SUnitStatEffect>* breakdown,
                              bool tactical)
{
    if (terrainType == nullptr) {
        return 0;
    }
    float a = 0.0f;
    float m = 1.0f;
    float p = 0.0f;
    // The source is totalled in locals first, so when no modifier concerns this stat the caller's
    // sums stay as they were.
    if (!AccumulateModifierValues(terrainType->GetModifiers(), "City", "AdjustDefendingUnit", a, m, p, statName)) {
        return 0;
    }
    const std::string description =
        tactical ? UnitLocationText("StatEffect_TacticalTerrainBonus", "%s",
                                    {SFormatArg::Text(terrainType->GetDisplayName().c_str())})
                 : UnitLocationText("StatEffect_TerrainBonus", "%s",
                                    {SFormatArg::Text(terrainType->GetDisplayName().c_str())});
    return ApplyUnitLocationValues(a, m, p, additive, multiplier, percent, breakdown, description);
}

int32_t ApplyWorldPropStatBonus(const CWorldProp* worldProp, const char* statName, float& additive,
                                float& multiplier, float& percent, std::vector<SUnitStatEffect>* breakdown)
{
    float a = 0.0f;
    float m = 1.0f;
    float p = 0.0f;
    // The null test comes first in the condition, so the totals are asked only of a prop that
    // exists.
    if (worldProp == nullptr || worldProp->GetTileDesignModifierTotals(statName, &a, &m, &p) == 0) {
        return 0;
    }
    // A prop may have no name; a std::string must not be built from a null pointer, hence the
    // empty text.
    const char* name = worldProp->GetTileDesignDisplayName();
    return ApplyUnitLocationValues(a, m, p, additive, multiplier, percent, breakdown, name != nullptr ? name : "");
}

int32_t ApplyMapTileStatBonus(CMapData* mapData, int32_t x, int32_t y, const char* statName, float& additive,
                              float& multiplier, float& percent, std::vector<SUnitStatEffect>* breakdown)
{
    // Negative coordinates are turned away before the casts below, where -1 would become
    // 4294967295.
    if (mapData == nullptr || x < 0 || y < 0) {
        return 0;
    }
    const CMapTileInfo* tile = mapData->PeekTile(uint32_t(x), uint32_t(y));
    if (tile == nullptr || tile->GetNumModifiers() == 0) {
        return 0;
    }
    std::vector<COrvaneGameModifier*> modifiers;
    for (int32_t i = 0; i < tile->GetNumModifiers(); ++i) {
        SmartPtr<COrvaneGameModifierInstance> instance;
        // Attach takes over the reference GetModifier hands out, so the instance is given back at
        // the end of each pass.
        instance.Attach(tile->GetModifier(i));
        if (instance && instance->PeekModifier() != nullptr) {
            modifiers.push_back(const_cast<COrvaneGameModifier*>(instance->PeekModifier()));
        }
    }
    float a = 0.0f;
    float m = 1.0f;
    float p = 0.0f;
    // The tile's instances hold their modifiers while the tile holds them.
    if (!AccumulateModifierValues(modifiers, "City", "AdjustDefendingUnit", a, m, p, statName)) {
        return 0;
    }
    return ApplyUnitLocationValues(
        a, m, p, additive, multiplier, percent, breakdown,
        UnitLocationText("StatEffect_MapTileBonus", "Tile %d, %d", {SFormatArg::Int(x), SFormatArg::Int(y)}));
}

int32_t ApplyImprovementStatBonus(const CImprovement* improvement, const char* statName, float& additive,
                                  float& multiplier, float& percent, std::vector<SUnitStatEffect>* breakdown)
{
    // An improvement still being built gives nothing yet.
    if (improvement == nullptr || !improvement->IsConstructionComplete()) {
        return 0;
    }
    float a = 0.0f;
    float m = 1.0f;
    float p = 0.0f;
    // Improvements use the "Unit" modifiers with "AdjustUnitStat", unlike terrain and map tiles. A
    // type without a matching modifier ends here with the sums untouched.
    if (improvement->AccumulateTypeModifierValues("Unit", "AdjustUnitStat", a, m, p, statName) == 0) {
        return 0;
    }
    const char* name = improvement->GetTypeDisplayName();
    return ApplyUnitLocationValues(a, m, p, additive, multiplier, percent, breakdown, name != nullptr ? name : "");
}
} // namespace UnitStatCalcHelpers

// The three numbers come in by value as the unit's totals so far, and the result is the finished
// stat, not a difference to add. If additive is still 0 after all sources, the result is 0
// whatever the percents and multipliers say.
float CUnit::ApplyLocationStatEffects(const char* statName, float additive, float percent, float multiplier,
                                      std::vector<SUnitStatEffect>* breakdown, int32_t* noValueFlag) const
{
    using namespace UnitStatCalcHelpers;
    if (IsUnitLocationPhysical(statName, true) && IsInOrderState3Chain()) {
        // The rule is a whole multiplier but joins the percent sum: 1.25 gives 0.25, which adds to
        // the other percents instead of compounding with them.
        const float fortification = UnitLocationRules().FortificationDefenseMultiplier - 1.0f;
        percent += fortification;
        if (breakdown != nullptr && fortification != 0.0f) {
            AppendUnitLocationEntry(breakdown, 0.0f, fortification, 1.0f,
                                    UnitLocationText("StatEffect_Fortification", "Fortified", {}));
        }
    }
    if (const CCity* city = GetCity()) {
        const float amount = city->GetDefenderStatBonus(statName);
        const float factor = city->GetDefenderStatMultiplier(statName);
        // The city states its percent in whole points, so 25 becomes 0.25 to match the running
        // sum.
        const float share = city->GetDefenderStatPercentBonus(statName) / 100.0f;
        additive += amount;
        multiplier *= factor;
        percent += share;
        // The text is looked up just once, and only when at least one entry will use it.
        if (breakdown != nullptr && (amount != 0.0f || factor != 1.0f || share != 0.0f)) {
            const std::string text = UnitLocationText("StatEffect_CityStation", "Stationed in city", {});
            if (amount != 0.0f) {
                AppendUnitLocationEntry(breakdown, amount, 0.0f, 1.0f, text);
            }
            if (factor != 1.0f) {
                AppendUnitLocationEntry(breakdown, 0.0f, 0.0f, factor, text);
            }
            if (share != 0.0f) {
                AppendUnitLocationEntry(breakdown, 0.0f, share, 1.0f, text);
            }
        }
    }
    CWorld* world = GetWorld();
    const int32_t x = GetTileX();
    const int32_t y = GetTileY();
    // Without a world the tile's sources are skipped, and the territory bonus below comes out as 0
    // too.
    if (world != nullptr) {
        SmartPtr<CTerrainType> terrain;
        terrain.Attach(world->GetTileTerrainType(x, y));
        ApplyTerrainStatBonus(terrain.Get(), statName, additive, multiplier, percent, breakdown, false);
        std::vector<CWorldProp*> props;
        world->CollectAttachedWorldPropsAtTile(x, y, 0, props);
        for (CWorldProp* prop : props) {
            ApplyWorldPropStatBonus(prop, statName, additive, multiplier, percent, breakdown);
            // The collected props carry a reference each, which is given back once the prop has
            // been applied.
            prop->Release();
        }
        SmartPtr<CMapData> map;
        map.Attach(world->GetMapData());
        ApplyMapTileStatBonus(map.Get(), x, y, statName, additive, multiplier, percent, breakdown);
        const int32_t owner = GetOwner();
        // A unit without an owner has a negative one; without this test it would match
        // improvements that have no owner either.
        if (owner >= 0) {
            ForOwnedStatImprovements(*world, owner, [&](const CImprovement& improvement) {
                // Standing on the improvement counts even if its zone of control does not report
                // that tile, and an improvement that meets both conditions is still applied once.
                const bool onTile = improvement.GetTileX() == x && improvement.GetTileY() == y;
                if (onTile || improvement.IsTileInZoneOfControl(x, y)) {
                    ApplyImprovementStatBonus(&improvement, statName, additive, multiplier, percent, breakdown);
                }
            });
        }
    }
    // The territory scalars are already fractions, so they are added without the division by 100
    // that the city's percent needs.
    const float territory = GetTerritoryStatBonus(statName);
    percent += territory;
    if (breakdown != nullptr && territory != 0.0f) {
        AppendUnitLocationEntry(breakdown, 0.0f, territory, 1.0f,
                                IsOnAllegianceLand()
                                    ? UnitLocationText("StatEffect_FriendlyTerritory", "Friendly territory", {})
                                    : UnitLocationText("StatEffect_EnemyTerritory", "Enemy territory", {}));
    }
    // The flag is only ever cleared here, so the caller sets it beforehand and reads afterwards
    // whether some amount was found.
    if (noValueFlag != nullptr && additive != 0.0f) {
        *noValueFlag = 0;
    }
    // Additive 12, percent 0.3 and multiplier 1.5 give 1.3 * 12 * 1.5 = 23.4.
    return (percent + 1.0f) * additive * multiplier;
}

// Returns a fraction for the percent sum. Only physical attack and defense stats are affected, and
// one that counted as both would take the defense scalar. Unowned land and the land of a player
// the owner is not at war with give 0.
float CUnit::GetTerritoryStatBonus(const char* statName) const
{
    const bool defense = IsUnitLocationPhysical(statName, true);
    const bool attack = IsUnitLocationPhysical(statName, false);
    if (!defense && !attack) {
        return 0.0f;
    }
    const SOrvaneRuleValues& rules = UnitLocationRules();
    if (IsOnTileOwnedBy(GetOwner())) {
        return defense ? rules.HomeTerritoryDefenseScalar : rules.HomeTerritoryAttackScalar;
    }
    if (IsOnEnemyTerritory()) {
        return defense ? rules.ForeignTerritoryDefenseScalar : rules.ForeignTerritoryAttackScalar;
    }
    return 0.0f;
}

// The test for a negative player keeps an ownerless unit from matching a tile that nobody owns.
bool CUnit::IsOnTileOwnedBy(int32_t player) const
{
    const CWorld* world = GetWorld();
    return world != nullptr && player >= 0 && world->GetTileOwner(GetTileX(), GetTileY()) == player;
}

// Another player's land counts as enemy territory only during war between the two. The owner has
// to resolve to a player, since that player answers the war question.
bool CUnit::IsOnEnemyTerritory() const
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    if (owner == nullptr) {
        return false;
    }
    const int32_t territory = world->GetTileOwner(GetTileX(), GetTileY());
    return territory >= 0 && territory != GetOwner() && owner->IsAtWarWith(territory);
}

// Goes by the tile's environment code, not by who owns the tile. A player who is neither kingdom
// nor empire has no allegiance land.
bool CUnit::IsOnAllegianceLand() const
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    if (owner == nullptr) {
        return false;
    }
    const int32_t environment = world->GetTileEnvironment(GetTileX(), GetTileY());
    if (owner->IsKingdom() != 0) {
        return environment == UNIT_LOCATION_KINGDOM_LAND;
    }
    return owner->IsEmpire() && environment == UNIT_LOCATION_EMPIRE_LAND;
}
