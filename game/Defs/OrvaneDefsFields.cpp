/*
 * Maps each text tag of the record to a COrvaneDefs member and converts the tag's text into that
 * member's type. A static table pairs every tag name with a syntax and either a pointer to member
 * or an integer code, and a hash map built over that table finds the entry by name. SetField looks
 * up the tag, converts the scalar syntaxes itself and passes the others to AddListValue, which
 * fills the material arrays and the containers in m_Lists. Table and map are built on first use
 * and not changed afterwards, and the map points into the table, so the table has to exist first
 * and keep its elements in place.
 */
#include "game/Defs/OrvaneDefs.h"

#include "engine/Core/DebugLog.h"
#include "engine/Data/FieldTagHash.h"
#include "game/Defs/DefTextParsing.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The record's tag table and the conversion of one element's text by the
// syntax of its tag.

namespace
{
// Selects both the conversion and the destination of a tag's text. The syntaxes from SYNTAX_INT to
// SYNTAX_ARGB_COLOR each have a case in SetField and write through a member pointer; those from
// SYNTAX_MATERIAL_INTENSITY on reach AddListValue through SetField's default case. A new syntax
// needs a case in one of the two switches, or its text is dropped while SetField still returns 1.
enum ESyntax
{
    SYNTAX_INT,
    SYNTAX_FLOAT,
    // Shares intField with SYNTAX_INT but goes through the float parser first, so text such as 2.9
    // is read as a float and stored as 2.
    SYNTAX_TRUNCATED,                 // a float truncated toward zero
    SYNTAX_BOOL,
    SYNTAX_TEXT,
    SYNTAX_PERCENTAGE,                // a float times 0.01
    SYNTAX_VECTOR,
    // Because nothing is clamped, a component of 510 becomes 2.0 and a negative one stays
    // negative, which allows light colours brighter than 1.
    SYNTAX_COLOR,                     // three integers / 255, alpha 1, not clamped
    // Only the low 8 bits count, so 256 wraps to 0 and 300 becomes 44 / 255, where SYNTAX_COLOR
    // would give a value above 1.
    SYNTAX_BYTE_COLOR,                // three integers cut to 8 bits / 255, alpha 1
    SYNTAX_ARGB_COLOR,                // alpha, red, green, blue, each cut to 8 bits / 255
    SYNTAX_MATERIAL_INTENSITY,        // code 1..15 or MATERIAL_ALL
    // Takes the same codes as the intensity syntax and shares its case in AddListValue; only the
    // target array differs.
    SYNTAX_MATERIAL_EXPONENT,
    // Takes the same codes as the two syntaxes above, but the value is kept as text instead of
    // being parsed as a float.
    SYNTAX_MATERIAL_ENVIRONMENT_MAP,
    SYNTAX_SLOT_LIKELIHOOD,           // code: the slot
    // From here on the tags carry code 0, which AddListValue does not read for them: the syntax
    // alone picks the container, and the key or name comes from the text itself.
    SYNTAX_STARTING_CITY_TILE_YIELD,
    SYNTAX_FORCE_SPAWN_QUEST,
    SYNTAX_RANDOM_EVENT_FREQUENCY,
    SYNTAX_RARITY_DISPLAY,
    SYNTAX_THREAT_LEVEL,
    SYNTAX_MAUL_DEBUFF_SPELL,
    // This and the next syntax share one case and one list; they differ only in whether the text
    // before the colon is stored as a category name or as a type name.
    SYNTAX_MINI_MAP_CATEGORY_COLOR,
    SYNTAX_MINI_MAP_TYPE_COLOR,
};

// The "_All" material tags set codes 1 to 15.
constexpr int32_t MATERIAL_ALL = -1;
// Code 0 lies outside the tagged range, so neither a single material tag nor an "_All" tag writes
// element 0 of the material arrays.
constexpr int32_t FIRST_TAGGED_MATERIAL = 1;
// Inclusive, and used directly as an array index, so MATERIAL_CODE_COUNT must be at least 16. The
// Pewter tags have no code: they write fields of their own, and the "_All" tags leave those alone.
constexpr int32_t LAST_TAGGED_MATERIAL = 15;

// One tag: its syntax and where the value goes (one member pointer for the
// scalar syntaxes, a code for the material and list syntaxes).
struct STagEntry
{
    // Must point to text that outlives the tag map, because the map's keys are views of these
    // characters and not copies. The table passes string literals, which meet this.
    const char* name = nullptr;
    // Must agree with the member pointer that is set: SetField picks the pointer by syntax and
    // dereferences it without a null check. The helper functions below exist to keep the two in
    // step.
    ESyntax syntax = SYNTAX_INT;
    // A material code from 1 to 15 or MATERIAL_ALL, or a slot index from 0 to 10, depending on the
    // syntax. It stays 0 for entries that do not use it.
    int32_t code = 0;
    // Shared by SYNTAX_INT and SYNTAX_TRUNCATED. A scalar entry sets just one of these six
    // pointers and a list entry sets none; using an unset one would be undefined behaviour.
    int32_t COrvaneDefs::*intField = nullptr;
    // Shared by SYNTAX_FLOAT and SYNTAX_PERCENTAGE, which differ only in the scaling done before
    // the store.
    float COrvaneDefs::*floatField = nullptr;
    bool COrvaneDefs::*boolField = nullptr;
    std::string COrvaneDefs::*textField = nullptr;
    SDefVector3 COrvaneDefs::*vectorField = nullptr;
    // Shared by the three colour syntaxes, so the pointer alone does not tell how the text is
    // read; the syntax does.
    SDefColor COrvaneDefs::*colorField = nullptr;
};

// Each helper of this group fixes the syntax and takes a pointer of the matching member type, so
// the compiler rejects a tag whose field has another type, for example a float field passed here.
STagEntry IntTag(const char* name, int32_t COrvaneDefs::*field)
{
    STagEntry entry{name, SYNTAX_INT};
    entry.intField = field;
    return entry;
}

// For an int32_t field whose text may hold a fraction. It accepts the same field type as IntTag,
// so the compiler cannot tell the two apart; choosing one decides whether the text goes through
// the integer or the float parser.
STagEntry TruncatedTag(const char* name, int32_t COrvaneDefs::*field)
{
    STagEntry entry{name, SYNTAX_TRUNCATED};
    entry.intField = field;
    return entry;
}

// Stores the parsed number unscaled. Many tags with "Percentage" in their name use this helper, so
// their fields hold the number just as it is written in the data.
STagEntry FloatTag(const char* name, float COrvaneDefs::*field)
{
    STagEntry entry{name, SYNTAX_FLOAT};
    entry.floatField = field;
    return entry;
}

// Stores the parsed number times 0.01, so a text of 35 ends up as about 0.35 in the field.
// Swapping this with FloatTag compiles but changes the stored value a hundredfold.
STagEntry PercentageTag(const char* name, float COrvaneDefs::*field)
{
    STagEntry entry{name, SYNTAX_PERCENTAGE};
    entry.floatField = field;
    return entry;
}

// Reserved for real bool members. Several on/off style tags, such as EnableDynasties, have int32_t
// fields and go through IntTag, which stores the number itself.
STagEntry BoolTag(const char* name, bool COrvaneDefs::*field)
{
    STagEntry entry{name, SYNTAX_BOOL};
    entry.boolField = field;
    return entry;
}

// The text is copied into the field unchanged, without trimming or checking; an empty value clears
// whatever the field held before.
STagEntry TextTag(const char* name, std::string COrvaneDefs::*field)
{
    STagEntry entry{name, SYNTAX_TEXT};
    entry.textField = field;
    return entry;
}

// The field receives three floats, which SetField has parsed directly into its x, y and z.
STagEntry VectorTag(const char* name, SDefVector3 COrvaneDefs::*field)
{
    STagEntry entry{name, SYNTAX_VECTOR};
    entry.vectorField = field;
    return entry;
}

// Unlike the other scalar helpers this one takes the syntax from the caller, because three
// syntaxes fill an SDefColor. Only SYNTAX_COLOR, SYNTAX_BYTE_COLOR and SYNTAX_ARGB_COLOR fit here:
// another scalar syntax would make SetField use a pointer that is still null.
STagEntry ColorTag(const char* name, ESyntax syntax, SDefColor COrvaneDefs::*field)
{
    STagEntry entry{name, syntax};
    entry.colorField = field;
    return entry;
}

// Leaves all member pointers null, so the syntax must be one that SetField hands to AddListValue.
// There the syntax picks the container and the code picks the element, for example 5 for the Metal
// entry of a material array.
STagEntry ListTag(const char* name, ESyntax syntax, int32_t code)
{
    return STagEntry{name, syntax, code};
}

// The fixed order of the tag table: the rule constants, the presentation
// constants, then the list tags.
const std::vector<STagEntry>& GetTagEntries()
{
    // Built once, on the first call, and const from then on. The tag map stores addresses of these
    // elements, so the vector must not grow or reorder later. The order also shows outside this
    // file, since GetTagName returns names by position: inserting an entry shifts the index of all
    // that follow.
    static const std::vector<STagEntry> entries = {
        FloatTag("PlayerStartingMoney", &COrvaneDefs::PlayerStartingMoney),
        FloatTag("PlayerStartingPopulation", &COrvaneDefs::PlayerStartingPopulation),
        FloatTag("BaseUnitWages", &COrvaneDefs::BaseUnitWages),
        FloatTag("PovertyUnitWages", &COrvaneDefs::PovertyUnitWages),
        IntTag("MinTurnsBeforeUnitsDesert", &COrvaneDefs::MinTurnsBeforeUnitsDesert),
        FloatTag("NormalPopIncrease", &COrvaneDefs::NormalPopIncrease),
        FloatTag("PovertyPopIncrease", &COrvaneDefs::PovertyPopIncrease),
        FloatTag("PrestigePopIncrease", &COrvaneDefs::PrestigePopIncrease),
        IntTag("TrainingUnitsConsumesPop", &COrvaneDefs::TrainingUnitsConsumesPop),
        TextTag("DefaultTaxRateDef", &COrvaneDefs::DefaultTaxRateDef),
        FloatTag("FoodReqPerCityPopulation", &COrvaneDefs::FoodReqPerCityPopulation),
        FloatTag("CityAdminCostExponent", &COrvaneDefs::CityAdminCostExponent),
        FloatTag("CityAdminBaseCost", &COrvaneDefs::CityAdminBaseCost),
        FloatTag("BaseLaborCostPerTurn", &COrvaneDefs::BaseLaborCostPerTurn),
        TruncatedTag("UnlimitedCaravans", &COrvaneDefs::UnlimitedCaravans),
        FloatTag("BaseCaravanTradePercentage", &COrvaneDefs::BaseCaravanTradePercentage),
        IntTag("TurnsToRespawnCaravan", &COrvaneDefs::TurnsToRespawnCaravan),
        FloatTag("DefaultResourceSharingMultiplier", &COrvaneDefs::DefaultResourceSharingMultiplier),
        FloatTag("ConnectedByRoadResourceSharingMultiplier", &COrvaneDefs::ConnectedByRoadResourceSharingMultiplier),
        FloatTag("ConnectedToCapitalResourceBonus", &COrvaneDefs::ConnectedToCapitalResourceBonus),
        FloatTag("TradeRouteLengthMultiplier", &COrvaneDefs::TradeRouteLengthMultiplier),
        FloatTag("WagonMultiplier", &COrvaneDefs::WagonMultiplier),
        IntTag("TradeRouteLengthWagonThreshold", &COrvaneDefs::TradeRouteLengthWagonThreshold),
        FloatTag("TrainingCostFactorOnWage", &COrvaneDefs::TrainingCostFactorOnWage),
        FloatTag("PioneerImprovementProductionMultiplier", &COrvaneDefs::PioneerImprovementProductionMultiplier),
        FloatTag("CostPerLaborToRushProduction", &COrvaneDefs::CostPerLaborToRushProduction),
        FloatTag("MinCostToRushProduction", &COrvaneDefs::MinCostToRushProduction),
        IntTag("MinTurnsToConstructOrTrain", &COrvaneDefs::MinTurnsToConstructOrTrain),
        FloatTag("CostToClearForest", &COrvaneDefs::CostToClearForest),
        FloatTag("MaterialsForClearingForest", &COrvaneDefs::MaterialsForClearingForest),
        FloatTag("CostToDemolish", &COrvaneDefs::CostToDemolish),
        FloatTag("MinMaterialsTileYield", &COrvaneDefs::MinMaterialsTileYield),
        FloatTag("MinValidTotalTileYield", &COrvaneDefs::MinValidTotalTileYield),
        BoolTag("DisableTileYieldsOnBarrenEnvironment", &COrvaneDefs::DisableTileYieldsOnBarrenEnvironment),
        FloatTag("TechCostMultiplier", &COrvaneDefs::TechCostMultiplier),
        FloatTag("TechCostExponent", &COrvaneDefs::TechCostExponent),
        FloatTag("TechOverallMultiplier", &COrvaneDefs::TechOverallMultiplier),
        FloatTag("KnowledgeFromResearchPercentage", &COrvaneDefs::KnowledgeFromResearchPercentage),
        FloatTag("TechCostPercentageIncreasePerTech", &COrvaneDefs::TechCostPercentageIncreasePerTech),
        IntTag("MinNumTechsPerBreakthrough", &COrvaneDefs::MinNumTechsPerBreakthrough),
        FloatTag("TechPacingMultiplier_Epic", &COrvaneDefs::TechPacingMultiplier_Epic),
        FloatTag("TechPacingMultiplier_Normal", &COrvaneDefs::TechPacingMultiplier_Normal),
        FloatTag("TechPacingMultiplier_Fast", &COrvaneDefs::TechPacingMultiplier_Fast),
        IntTag("TurnLimit", &COrvaneDefs::TurnLimit),
        FloatTag("TurnLimitWarningPercentage", &COrvaneDefs::TurnLimitWarningPercentage),
        FloatTag("TurnLimitPacingMultiplier_Epic", &COrvaneDefs::TurnLimitPacingMultiplier_Epic),
        FloatTag("TurnLimitPacingMultiplier_Normal", &COrvaneDefs::TurnLimitPacingMultiplier_Normal),
        FloatTag("TurnLimitPacingMultiplier_Fast", &COrvaneDefs::TurnLimitPacingMultiplier_Fast),
        IntTag("StartingGameYear", &COrvaneDefs::StartingGameYear),
        IntTag("MaxPlayersInMultiplayerGame", &COrvaneDefs::MaxPlayersInMultiplayerGame),
        IntTag("TurnToForceNewMusic", &COrvaneDefs::TurnToForceNewMusic),
        FloatTag("ZOCImprovementInfluence", &COrvaneDefs::ZOCImprovementInfluence),
        IntTag("ZOCImprovementInfluenceRadius", &COrvaneDefs::ZOCImprovementInfluenceRadius),
        IntTag("DefaultImprovementSightRadius", &COrvaneDefs::DefaultImprovementSightRadius),
        IntTag("MinDistancesBetweenCities_TinyMap", &COrvaneDefs::MinDistancesBetweenCities_TinyMap),
        IntTag("MinDistancesBetweenCities_SmallMap", &COrvaneDefs::MinDistancesBetweenCities_SmallMap),
        IntTag("MinDistancesBetweenCities_MediumMap", &COrvaneDefs::MinDistancesBetweenCities_MediumMap),
        IntTag("MinDistancesBetweenCities_LargeMap", &COrvaneDefs::MinDistancesBetweenCities_LargeMap),
        IntTag("MinDistancesBetweenOutposts", &COrvaneDefs::MinDistancesBetweenOutposts),
        IntTag("MinDistancesBetweenImprovements", &COrvaneDefs::MinDistancesBetweenImprovements),
        IntTag("MinDistanceBetweenStartingPoints", &COrvaneDefs::MinDistanceBetweenStartingPoints),
        IntTag("RoadLevelAbilityForOutpostRoads", &COrvaneDefs::RoadLevelAbilityForOutpostRoads),
        IntTag("NonZOCContiguousCityUnrestPenalty", &COrvaneDefs::NonZOCContiguousCityUnrestPenalty),
        FloatTag("OccupationInitialUnrest", &COrvaneDefs::OccupationInitialUnrest),
        IntTag("OccupationTurnsBeforeReduction", &COrvaneDefs::OccupationTurnsBeforeReduction),
        FloatTag("OccupationMinimumUnrest", &COrvaneDefs::OccupationMinimumUnrest),
        IntTag("OwnershipTurnsBeforeCanRaze", &COrvaneDefs::OwnershipTurnsBeforeCanRaze),
        IntTag("MaxStationedUnitCount", &COrvaneDefs::MaxStationedUnitCount),
        IntTag("CityLevelUpPerkOfferCount", &COrvaneDefs::CityLevelUpPerkOfferCount),
        FloatTag("CityGrowthCalcDividend", &COrvaneDefs::CityGrowthCalcDividend),
        FloatTag("CityGrowthCalcDivisorAdd", &COrvaneDefs::CityGrowthCalcDivisorAdd),
        FloatTag("CityGrowthCalcDivisorMultiplier", &COrvaneDefs::CityGrowthCalcDivisorMultiplier),
        FloatTag("CityGrowthCalcCapitalBonus", &COrvaneDefs::CityGrowthCalcCapitalBonus),
        FloatTag("WildlandsPerLandTiles", &COrvaneDefs::WildlandsPerLandTiles),
        IntTag("DistanceBetweenWildlands", &COrvaneDefs::DistanceBetweenWildlands),
        IntTag("MaxEquippedAccessoryCount", &COrvaneDefs::MaxEquippedAccessoryCount),
        IntTag("MaxExpFromCombat", &COrvaneDefs::MaxExpFromCombat),
        IntTag("MinExpFromCombat", &COrvaneDefs::MinExpFromCombat),
        IntTag("MultiplierOnPointsToLevelUnit", &COrvaneDefs::MultiplierOnPointsToLevelUnit),
        FloatTag("ExpBaseOnPointsToLevelUnit", &COrvaneDefs::ExpBaseOnPointsToLevelUnit),
        FloatTag("ExpMultiplierOnDesignedUnits", &COrvaneDefs::ExpMultiplierOnDesignedUnits),
        IntTag("XPPercentTrainedUnitsGiveSov", &COrvaneDefs::XPPercentTrainedUnitsGiveSov),
        FloatTag("StatPercentageIncreasePerLevel", &COrvaneDefs::StatPercentageIncreasePerLevel),
        FloatTag("CombatRatingToExpMultiplier", &COrvaneDefs::CombatRatingToExpMultiplier),
        FloatTag("FortificationDefenseMultiplier", &COrvaneDefs::FortificationDefenseMultiplier),
        FloatTag("HomeTerritoryAttackScalar", &COrvaneDefs::HomeTerritoryAttackScalar),
        FloatTag("HomeTerritoryDefenseScalar", &COrvaneDefs::HomeTerritoryDefenseScalar),
        FloatTag("ForeignTerritoryAttackScalar", &COrvaneDefs::ForeignTerritoryAttackScalar),
        FloatTag("ForeignTerritoryDefenseScalar", &COrvaneDefs::ForeignTerritoryDefenseScalar),
        FloatTag("GlobalHitPointsBonus", &COrvaneDefs::GlobalHitPointsBonus),
        IntTag("CritThreshold", &COrvaneDefs::CritThreshold),
        FloatTag("AccuracyBase", &COrvaneDefs::AccuracyBase),
        FloatTag("AccuracyPerLevel", &COrvaneDefs::AccuracyPerLevel),
        FloatTag("CharismaMultOnGrowth", &COrvaneDefs::CharismaMultOnGrowth),
        FloatTag("ConstitutionMultOnHitPoints", &COrvaneDefs::ConstitutionMultOnHitPoints),
        FloatTag("DexterityMultOnCritChance", &COrvaneDefs::DexterityMultOnCritChance),
        FloatTag("DexterityMultOnDodge", &COrvaneDefs::DexterityMultOnDodge),
        FloatTag("IntelligenceMultOnExperience", &COrvaneDefs::IntelligenceMultOnExperience),
        FloatTag("IntelligenceMultOnMagicPower", &COrvaneDefs::IntelligenceMultOnMagicPower),
        FloatTag("IntelligenceMultOnMagicResist", &COrvaneDefs::IntelligenceMultOnMagicResist),
        FloatTag("StrengthMultOnAttack", &COrvaneDefs::StrengthMultOnAttack),
        FloatTag("StrengthMultOnWeight", &COrvaneDefs::StrengthMultOnWeight),
        IntTag("EnableUpgradeGroup", &COrvaneDefs::EnableUpgradeGroup),
        FloatTag("UpgradeGoldCostPerTroop", &COrvaneDefs::UpgradeGoldCostPerTroop),
        IntTag("UnitLevelUpPerkOfferCount", &COrvaneDefs::UnitLevelUpPerkOfferCount),
        IntTag("CreaturesMoveLimit", &COrvaneDefs::CreaturesMoveLimit),
        IntTag("IsSovereignExemptFromSpellStatReqs", &COrvaneDefs::IsSovereignExemptFromSpellStatReqs),
        TextTag("SurrenderSovereignAbility", &COrvaneDefs::SurrenderSovereignAbility),
        FloatTag("ReviveSovereignManaPercentageCost", &COrvaneDefs::ReviveSovereignManaPercentageCost),
        IntTag("ReviveSovereignImmobilizationDuration", &COrvaneDefs::ReviveSovereignImmobilizationDuration),
        IntTag("ReviveChampionImmobilizationMultiplier", &COrvaneDefs::ReviveChampionImmobilizationMultiplier),
        IntTag("SovereignCreationCustomizationPoints", &COrvaneDefs::SovereignCreationCustomizationPoints),
        IntTag("DefaultNumTurnsToSpawnLimitedUnitType", &COrvaneDefs::DefaultNumTurnsToSpawnLimitedUnitType),
        IntTag("EnableDynasties", &COrvaneDefs::EnableDynasties),
        IntTag("TurnsToAdulthood", &COrvaneDefs::TurnsToAdulthood),
        IntTag("Dynasty_MaxNumChildren", &COrvaneDefs::Dynasty_MaxNumChildren),
        FloatTag("Dynasty_ChanceToMarry", &COrvaneDefs::Dynasty_ChanceToMarry),
        FloatTag("Dynasty_ChanceToGiveBirth", &COrvaneDefs::Dynasty_ChanceToGiveBirth),
        IntTag("Dynasty_TurnAgeGrown", &COrvaneDefs::Dynasty_TurnAgeGrown),
        IntTag("Dynasty_TurnAgeOld", &COrvaneDefs::Dynasty_TurnAgeOld),
        IntTag("Dynasty_MinTurnsBetweenChildren", &COrvaneDefs::Dynasty_MinTurnsBetweenChildren),
        IntTag("Dynasty_MinTurnsUntilMarriage", &COrvaneDefs::Dynasty_MinTurnsUntilMarriage),
        FloatTag("Dynasty_ChanceToChangeAllegiance", &COrvaneDefs::Dynasty_ChanceToChangeAllegiance),
        FloatTag("Sovereign_GoldPerTurn", &COrvaneDefs::Sovereign_GoldPerTurn),
        FloatTag("Sovereign_ResearchPerTurn", &COrvaneDefs::Sovereign_ResearchPerTurn),
        FloatTag("Sovereign_GlobalManaPerTurn", &COrvaneDefs::Sovereign_GlobalManaPerTurn),
        IntTag("MaxActiveQuests", &COrvaneDefs::MaxActiveQuests),
        IntTag("NumStartingQuestLocations", &COrvaneDefs::NumStartingQuestLocations),
        IntTag("InitialQuestsPerSpawnLevel", &COrvaneDefs::InitialQuestsPerSpawnLevel),
        IntTag("NPCLiklihoodRangeMax", &COrvaneDefs::NPCLiklihoodRangeMax),
        IntTag("NPCRecruitValueMultiplier_BattleRank", &COrvaneDefs::NPCRecruitValueMultiplier_BattleRank),
        IntTag("NPCRecruitValueMultiplier_Talent", &COrvaneDefs::NPCRecruitValueMultiplier_Talent),
        IntTag("NPCRecruitValueMultiplier", &COrvaneDefs::NPCRecruitValueMultiplier),
        FloatTag("NPCSameRaceRecruitMultiplier", &COrvaneDefs::NPCSameRaceRecruitMultiplier),
        IntTag("NumNPCCampsPerPlayerPerSpawnLevel", &COrvaneDefs::NumNPCCampsPerPlayerPerSpawnLevel),
        IntTag("TurnToSpawnFreeNPC", &COrvaneDefs::TurnToSpawnFreeNPC),
        FloatTag("WorldSpawnRatingIncrementFormula_Dividee", &COrvaneDefs::WorldSpawnRatingIncrementFormula_Dividee),
        FloatTag("WorldSpawnRatingIncrementFormula_DivisorDivisor", &COrvaneDefs::WorldSpawnRatingIncrementFormula_DivisorDivisor),
        FloatTag("MonsterSpawnRateIncrease", &COrvaneDefs::MonsterSpawnRateIncrease),
        FloatTag("MonsterPerTile", &COrvaneDefs::MonsterPerTile),
        IntTag("ExpandedEventTime", &COrvaneDefs::ExpandedEventTime),
        IntTag("MinTurnsBetweenDiplomaticContact", &COrvaneDefs::MinTurnsBetweenDiplomaticContact),
        VectorTag("DefaultWorldLightDir", &COrvaneDefs::DefaultWorldLightDir),
        VectorTag("DefaultWorldTerrainLightDir", &COrvaneDefs::DefaultWorldTerrainLightDir),
        ColorTag("DefaultWorldLightAmbient", SYNTAX_COLOR, &COrvaneDefs::DefaultWorldLightAmbient),
        ColorTag("DefaultWorldTerrainLightAmbient", SYNTAX_COLOR, &COrvaneDefs::DefaultWorldTerrainLightAmbient),
        ColorTag("DefaultWorldLightDiffuse", SYNTAX_COLOR, &COrvaneDefs::DefaultWorldLightDiffuse),
        ColorTag("DefaultWorldTerrainLightDiffuse", SYNTAX_COLOR, &COrvaneDefs::DefaultWorldTerrainLightDiffuse),
        VectorTag("DefaultWorldRimLightDirection0", &COrvaneDefs::DefaultWorldRimLightDirection0),
        VectorTag("DefaultWorldRimLightDirection1", &COrvaneDefs::DefaultWorldRimLightDirection1),
        VectorTag("DefaultWorldTerrainRimLightDirection0", &COrvaneDefs::DefaultWorldTerrainRimLightDirection0),
        VectorTag("DefaultWorldTerrainRimLightDirection1", &COrvaneDefs::DefaultWorldTerrainRimLightDirection1),
        ColorTag("DefaultWorldRimLightColor0", SYNTAX_COLOR, &COrvaneDefs::DefaultWorldRimLightColor0),
        ColorTag("DefaultWorldTerrainRimLightColor0", SYNTAX_COLOR, &COrvaneDefs::DefaultWorldTerrainRimLightColor0),
        ColorTag("DefaultWorldRimLightColor1", SYNTAX_COLOR, &COrvaneDefs::DefaultWorldRimLightColor1),
        ColorTag("DefaultWorldTerrainRimLightColor1", SYNTAX_COLOR, &COrvaneDefs::DefaultWorldTerrainRimLightColor1),
        FloatTag("DefaultWorldLightRotation", &COrvaneDefs::DefaultWorldLightRotation),
        FloatTag("DefaultWorldTerrainLightRotation", &COrvaneDefs::DefaultWorldTerrainLightRotation),
        ColorTag("DefaultWorldFOWFadeColor", SYNTAX_COLOR, &COrvaneDefs::DefaultWorldFOWFadeColor),
        FloatTag("DefaultShadowTransparency", &COrvaneDefs::DefaultShadowTransparency),
        ListTag("MaterialSpecularIntensity_Skin", SYNTAX_MATERIAL_INTENSITY, 1),
        ListTag("MaterialSpecularIntensity_Hair", SYNTAX_MATERIAL_INTENSITY, 2),
        ListTag("MaterialSpecularIntensity_Clothing1", SYNTAX_MATERIAL_INTENSITY, 3),
        ListTag("MaterialSpecularIntensity_Clothing2", SYNTAX_MATERIAL_INTENSITY, 4),
        ListTag("MaterialSpecularIntensity_Metal", SYNTAX_MATERIAL_INTENSITY, 5),
        ListTag("MaterialSpecularIntensity_Primary", SYNTAX_MATERIAL_INTENSITY, 6),
        ListTag("MaterialSpecularIntensity_Secondary", SYNTAX_MATERIAL_INTENSITY, 7),
        ListTag("MaterialSpecularIntensity_Roof", SYNTAX_MATERIAL_INTENSITY, 8),
        ListTag("MaterialSpecularIntensity_TerrainBlend", SYNTAX_MATERIAL_INTENSITY, 9),
        ListTag("MaterialSpecularIntensity_TerrainOnly", SYNTAX_MATERIAL_INTENSITY, 10),
        ListTag("MaterialSpecularIntensity_Trans", SYNTAX_MATERIAL_INTENSITY, 11),
        ListTag("MaterialSpecularIntensity_ScrollTransMask", SYNTAX_MATERIAL_INTENSITY, 12),
        ListTag("MaterialSpecularIntensity_Eyes", SYNTAX_MATERIAL_INTENSITY, 13),
        ListTag("MaterialSpecularIntensity_Crest", SYNTAX_MATERIAL_INTENSITY, 14),
        ListTag("MaterialSpecularIntensity_Water", SYNTAX_MATERIAL_INTENSITY, 15),
        ListTag("MaterialSpecularIntensity_All", SYNTAX_MATERIAL_INTENSITY, MATERIAL_ALL),
        ListTag("MaterialSpecularExponent_Skin", SYNTAX_MATERIAL_EXPONENT, 1),
        ListTag("MaterialSpecularExponent_Hair", SYNTAX_MATERIAL_EXPONENT, 2),
        ListTag("MaterialSpecularExponent_Clothing1", SYNTAX_MATERIAL_EXPONENT, 3),
        ListTag("MaterialSpecularExponent_Clothing2", SYNTAX_MATERIAL_EXPONENT, 4),
        ListTag("MaterialSpecularExponent_Metal", SYNTAX_MATERIAL_EXPONENT, 5),
        ListTag("MaterialSpecularExponent_Primary", SYNTAX_MATERIAL_EXPONENT, 6),
        ListTag("MaterialSpecularExponent_Secondary", SYNTAX_MATERIAL_EXPONENT, 7),
        ListTag("MaterialSpecularExponent_Roof", SYNTAX_MATERIAL_EXPONENT, 8),
        ListTag("MaterialSpecularExponent_TerrainBlend", SYNTAX_MATERIAL_EXPONENT, 9),
        ListTag("MaterialSpecularExponent_TerrainOnly", SYNTAX_MATERIAL_EXPONENT, 10),
        ListTag("MaterialSpecularExponent_Trans", SYNTAX_MATERIAL_EXPONENT, 11),
        ListTag("MaterialSpecularExponent_ScrollTransMask", SYNTAX_MATERIAL_EXPONENT, 12),
        ListTag("MaterialSpecularExponent_Eyes", SYNTAX_MATERIAL_EXPONENT, 13),
        ListTag("MaterialSpecularExponent_Crest", SYNTAX_MATERIAL_EXPONENT, 14),
        ListTag("MaterialSpecularExponent_Water", SYNTAX_MATERIAL_EXPONENT, 15),
        ListTag("MaterialSpecularExponent_All", SYNTAX_MATERIAL_EXPONENT, MATERIAL_ALL),
        ListTag("MaterialEnvironmentMap_Skin", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 1),
        ListTag("MaterialEnvironmentMap_Hair", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 2),
        ListTag("MaterialEnvironmentMap_Clothing1", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 3),
        ListTag("MaterialEnvironmentMap_Clothing2", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 4),
        ListTag("MaterialEnvironmentMap_Metal", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 5),
        ListTag("MaterialEnvironmentMap_Primary", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 6),
        ListTag("MaterialEnvironmentMap_Secondary", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 7),
        ListTag("MaterialEnvironmentMap_Roof", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 8),
        ListTag("MaterialEnvironmentMap_TerrainBlend", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 9),
        ListTag("MaterialEnvironmentMap_TerrainOnly", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 10),
        ListTag("MaterialEnvironmentMap_Trans", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 11),
        ListTag("MaterialEnvironmentMap_ScrollTransMask", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 12),
        ListTag("MaterialEnvironmentMap_Eyes", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 13),
        ListTag("MaterialEnvironmentMap_Crest", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 14),
        ListTag("MaterialEnvironmentMap_Water", SYNTAX_MATERIAL_ENVIRONMENT_MAP, 15),
        ListTag("MaterialEnvironmentMap_All", SYNTAX_MATERIAL_ENVIRONMENT_MAP, MATERIAL_ALL),
        FloatTag("MaterialSpecularIntensity_Pewter", &COrvaneDefs::MaterialSpecularIntensity_Pewter),
        FloatTag("MaterialSpecularExponent_Pewter", &COrvaneDefs::MaterialSpecularExponent_Pewter),
        TextTag("MaterialEnvironmentMap_Pewter", &COrvaneDefs::MaterialEnvironmentMap_Pewter),
        FloatTag("DistanceFogLowAngleZoomedInNearPlane", &COrvaneDefs::DistanceFogLowAngleZoomedInNearPlane),
        FloatTag("DistanceFogLowAngleZoomedInFarPlane", &COrvaneDefs::DistanceFogLowAngleZoomedInFarPlane),
        FloatTag("DistanceFogLowAngleZoomedMidNearPlane", &COrvaneDefs::DistanceFogLowAngleZoomedMidNearPlane),
        FloatTag("DistanceFogLowAngleZoomedMidFarPlane", &COrvaneDefs::DistanceFogLowAngleZoomedMidFarPlane),
        FloatTag("DistanceFogLowAngleZoomedOutNearPlane", &COrvaneDefs::DistanceFogLowAngleZoomedOutNearPlane),
        FloatTag("DistanceFogLowAngleZoomedOutFarPlane", &COrvaneDefs::DistanceFogLowAngleZoomedOutFarPlane),
        FloatTag("DistanceFogMidAngleZoomedInNearPlane", &COrvaneDefs::DistanceFogMidAngleZoomedInNearPlane),
        FloatTag("DistanceFogMidAngleZoomedInFarPlane", &COrvaneDefs::DistanceFogMidAngleZoomedInFarPlane),
        FloatTag("DistanceFogMidAngleZoomedMidNearPlane", &COrvaneDefs::DistanceFogMidAngleZoomedMidNearPlane),
        FloatTag("DistanceFogMidAngleZoomedMidFarPlane", &COrvaneDefs::DistanceFogMidAngleZoomedMidFarPlane),
        FloatTag("DistanceFogMidAngleZoomedOutNearPlane", &COrvaneDefs::DistanceFogMidAngleZoomedOutNearPlane),
        FloatTag("DistanceFogMidAngleZoomedOutFarPlane", &COrvaneDefs::DistanceFogMidAngleZoomedOutFarPlane),
        FloatTag("DistanceFogHighAngleZoomedInNearPlane", &COrvaneDefs::DistanceFogHighAngleZoomedInNearPlane),
        FloatTag("DistanceFogHighAngleZoomedInFarPlane", &COrvaneDefs::DistanceFogHighAngleZoomedInFarPlane),
        FloatTag("DistanceFogHighAngleZoomedMidNearPlane", &COrvaneDefs::DistanceFogHighAngleZoomedMidNearPlane),
        FloatTag("DistanceFogHighAngleZoomedMidFarPlane", &COrvaneDefs::DistanceFogHighAngleZoomedMidFarPlane),
        FloatTag("DistanceFogHighAngleZoomedOutNearPlane", &COrvaneDefs::DistanceFogHighAngleZoomedOutNearPlane),
        FloatTag("DistanceFogHighAngleZoomedOutFarPlane", &COrvaneDefs::DistanceFogHighAngleZoomedOutFarPlane),
        PercentageTag("DistanceFogClipZoomLevel", &COrvaneDefs::DistanceFogClipZoomLevel),
        FloatTag("PlaybackSpeedModifier_All", &COrvaneDefs::PlaybackSpeedModifier_All),
        FloatTag("PlaybackSpeedModifierTactical_All", &COrvaneDefs::PlaybackSpeedModifierTactical_All),
        FloatTag("PlaybackSpeedModifier_Idle", &COrvaneDefs::PlaybackSpeedModifier_Idle),
        FloatTag("PlaybackSpeedModifierTactical_Idle", &COrvaneDefs::PlaybackSpeedModifierTactical_Idle),
        FloatTag("PlaybackSpeedModifier_BattleIdle", &COrvaneDefs::PlaybackSpeedModifier_BattleIdle),
        FloatTag("PlaybackSpeedModifierTactical_BattleIdle", &COrvaneDefs::PlaybackSpeedModifierTactical_BattleIdle),
        FloatTag("PlaybackSpeedModifier_Greeting", &COrvaneDefs::PlaybackSpeedModifier_Greeting),
        FloatTag("PlaybackSpeedModifierTactical_Greeting", &COrvaneDefs::PlaybackSpeedModifierTactical_Greeting),
        FloatTag("PlaybackSpeedModifier_Run", &COrvaneDefs::PlaybackSpeedModifier_Run),
        FloatTag("PlaybackSpeedModifierTactical_Run", &COrvaneDefs::PlaybackSpeedModifierTactical_Run),
        FloatTag("PlaybackSpeedModifier_Death", &COrvaneDefs::PlaybackSpeedModifier_Death),
        FloatTag("PlaybackSpeedModifierTactical_Death", &COrvaneDefs::PlaybackSpeedModifierTactical_Death),
        FloatTag("PlaybackSpeedModifier_Attack", &COrvaneDefs::PlaybackSpeedModifier_Attack),
        FloatTag("PlaybackSpeedModifierTactical_Attack", &COrvaneDefs::PlaybackSpeedModifierTactical_Attack),
        FloatTag("PlaybackSpeedModifier_AttackKill", &COrvaneDefs::PlaybackSpeedModifier_AttackKill),
        FloatTag("PlaybackSpeedModifierTactical_AttackKill", &COrvaneDefs::PlaybackSpeedModifierTactical_AttackKill),
        FloatTag("PlaybackSpeedModifier_OnHit", &COrvaneDefs::PlaybackSpeedModifier_OnHit),
        FloatTag("PlaybackSpeedModifierTactical_OnHit", &COrvaneDefs::PlaybackSpeedModifierTactical_OnHit),
        FloatTag("PlaybackSpeedModifier_Dodge", &COrvaneDefs::PlaybackSpeedModifier_Dodge),
        FloatTag("PlaybackSpeedModifierTactical_Dodge", &COrvaneDefs::PlaybackSpeedModifierTactical_Dodge),
        FloatTag("PlaybackSpeedModifier_CastSpell", &COrvaneDefs::PlaybackSpeedModifier_CastSpell),
        FloatTag("PlaybackSpeedModifierTactical_CastSpell", &COrvaneDefs::PlaybackSpeedModifierTactical_CastSpell),
        FloatTag("PlaybackSpeedModifier_Victory", &COrvaneDefs::PlaybackSpeedModifier_Victory),
        FloatTag("PlaybackSpeedModifierTactical_Victory", &COrvaneDefs::PlaybackSpeedModifierTactical_Victory),
        FloatTag("PlaybackSpeedModifier_Awaken", &COrvaneDefs::PlaybackSpeedModifier_Awaken),
        FloatTag("PlaybackSpeedModifierTactical_Awaken", &COrvaneDefs::PlaybackSpeedModifierTactical_Awaken),
        FloatTag("PlaybackSpeedModifier_KnockedProne", &COrvaneDefs::PlaybackSpeedModifier_KnockedProne),
        FloatTag("PlaybackSpeedModifierTactical_KnockedProne", &COrvaneDefs::PlaybackSpeedModifierTactical_KnockedProne),
        FloatTag("PlaybackSpeedModifier_Recover", &COrvaneDefs::PlaybackSpeedModifier_Recover),
        FloatTag("PlaybackSpeedModifierTactical_Recover", &COrvaneDefs::PlaybackSpeedModifierTactical_Recover),
        FloatTag("PlaybackSpeedModifier_Stunned", &COrvaneDefs::PlaybackSpeedModifier_Stunned),
        FloatTag("PlaybackSpeedModifierTactical_Stunned", &COrvaneDefs::PlaybackSpeedModifierTactical_Stunned),
        FloatTag("MovementSpeedModifier", &COrvaneDefs::MovementSpeedModifier),
        FloatTag("MovementSpeedModifierTactical", &COrvaneDefs::MovementSpeedModifierTactical),
        FloatTag("MeleeAttackDistance", &COrvaneDefs::MeleeAttackDistance),
        FloatTag("WideAttackDistance", &COrvaneDefs::WideAttackDistance),
        FloatTag("DeathFlybackMinDistance", &COrvaneDefs::DeathFlybackMinDistance),
        FloatTag("DeathFlybackMaxDistance", &COrvaneDefs::DeathFlybackMaxDistance),
        FloatTag("DeathFlybackMinTime", &COrvaneDefs::DeathFlybackMinTime),
        FloatTag("DeathFlybackMaxTime", &COrvaneDefs::DeathFlybackMaxTime),
        TextTag("SelectionCursorTextureOwner", &COrvaneDefs::SelectionCursorTextureOwner),
        TextTag("SelectionCursorTextureOwnerAnimated", &COrvaneDefs::SelectionCursorTextureOwnerAnimated),
        TextTag("SelectionCursorTextureOwnerTintable", &COrvaneDefs::SelectionCursorTextureOwnerTintable),
        TextTag("SelectionCursorTextureEnemy", &COrvaneDefs::SelectionCursorTextureEnemy),
        TextTag("SelectionCursorTextureEnemyAnimated", &COrvaneDefs::SelectionCursorTextureEnemyAnimated),
        TextTag("SelectionCursorTextureEnemyTintable", &COrvaneDefs::SelectionCursorTextureEnemyTintable),
        TextTag("SelectionCursorTextureFriendly", &COrvaneDefs::SelectionCursorTextureFriendly),
        TextTag("SelectionCursorTextureFriendlyAnimated", &COrvaneDefs::SelectionCursorTextureFriendlyAnimated),
        TextTag("SelectionCursorTextureFriendlyTintable", &COrvaneDefs::SelectionCursorTextureFriendlyTintable),
        TextTag("SelectionCursorTextureNeutral", &COrvaneDefs::SelectionCursorTextureNeutral),
        TextTag("SelectionCursorTextureNeutralAnimated", &COrvaneDefs::SelectionCursorTextureNeutralAnimated),
        TextTag("SelectionCursorTextureNeutralTintable", &COrvaneDefs::SelectionCursorTextureNeutralTintable),
        TextTag("DestinationCursorTexture", &COrvaneDefs::DestinationCursorTexture),
        TextTag("DestinationCursorTextureAnimated", &COrvaneDefs::DestinationCursorTextureAnimated),
        TextTag("DestinationCursorTextureTintable", &COrvaneDefs::DestinationCursorTextureTintable),
        FloatTag("SelectionCursorScale", &COrvaneDefs::SelectionCursorScale),
        FloatTag("DestinationCursorScale", &COrvaneDefs::DestinationCursorScale),
        TextTag("MiniMapFogTexture", &COrvaneDefs::MiniMapFogTexture),
        IntTag("MiniMapFogAlpha", &COrvaneDefs::MiniMapFogAlpha),
        TextTag("MiniMapBackgroundTexture", &COrvaneDefs::MiniMapBackgroundTexture),
        ColorTag("MiniMapFrustumColor", SYNTAX_BYTE_COLOR, &COrvaneDefs::MiniMapFrustumColor),
        ColorTag("MiniMapCoastalColor", SYNTAX_BYTE_COLOR, &COrvaneDefs::MiniMapCoastalColor),
        ColorTag("TacticalUnitIndicatorHighlightColor", SYNTAX_ARGB_COLOR, &COrvaneDefs::TacticalUnitIndicatorHighlightColor),
        ColorTag("TacticalMoveHighlightColor", SYNTAX_ARGB_COLOR, &COrvaneDefs::TacticalMoveHighlightColor),
        ColorTag("TacticalMoveRangeHighlightColor", SYNTAX_ARGB_COLOR, &COrvaneDefs::TacticalMoveRangeHighlightColor),
        ColorTag("TacticalAttackHighlightColor", SYNTAX_ARGB_COLOR, &COrvaneDefs::TacticalAttackHighlightColor),
        ColorTag("TacticalSpellCastingHighlightColor", SYNTAX_ARGB_COLOR, &COrvaneDefs::TacticalSpellCastingHighlightColor),
        ColorTag("TacticalSpellTargetHighlightColor", SYNTAX_ARGB_COLOR, &COrvaneDefs::TacticalSpellTargetHighlightColor),
        ColorTag("TacticalSpellBadTargetHighlightColor", SYNTAX_ARGB_COLOR, &COrvaneDefs::TacticalSpellBadTargetHighlightColor),
        FloatTag("GFXScale_X0", &COrvaneDefs::GFXScale_X0),
        FloatTag("GFXScale_Y0", &COrvaneDefs::GFXScale_Y0),
        FloatTag("GFXScale_X1", &COrvaneDefs::GFXScale_X1),
        FloatTag("GFXScale_Y1", &COrvaneDefs::GFXScale_Y1),
        FloatTag("GFXScale_X2", &COrvaneDefs::GFXScale_X2),
        FloatTag("GFXScale_Y2", &COrvaneDefs::GFXScale_Y2),
        FloatTag("GFXScale_X3", &COrvaneDefs::GFXScale_X3),
        FloatTag("GFXScale_Y3", &COrvaneDefs::GFXScale_Y3),
        FloatTag("GFXScale_X4", &COrvaneDefs::GFXScale_X4),
        FloatTag("GFXScale_Y4", &COrvaneDefs::GFXScale_Y4),
        TextTag("DefenseDisplayIcon_Higher", &COrvaneDefs::DefenseDisplayIcon_Higher),
        TextTag("DefenseDisplayIcon_Lower", &COrvaneDefs::DefenseDisplayIcon_Lower),
        TextTag("DeathwardEffect", &COrvaneDefs::DeathwardEffect),
        ListTag("RandomUnitSlotLiklihood_Head", SYNTAX_SLOT_LIKELIHOOD, 0),
        ListTag("RandomUnitSlotLiklihood_HeadAccessory", SYNTAX_SLOT_LIKELIHOOD, 1),
        ListTag("RandomUnitSlotLiklihood_Face", SYNTAX_SLOT_LIKELIHOOD, 2),
        ListTag("RandomUnitSlotLiklihood_Torso", SYNTAX_SLOT_LIKELIHOOD, 3),
        ListTag("RandomUnitSlotLiklihood_Surcoat", SYNTAX_SLOT_LIKELIHOOD, 4),
        ListTag("RandomUnitSlotLiklihood_Cloak", SYNTAX_SLOT_LIKELIHOOD, 5),
        ListTag("RandomUnitSlotLiklihood_Forearms", SYNTAX_SLOT_LIKELIHOOD, 6),
        ListTag("RandomUnitSlotLiklihood_Weapon", SYNTAX_SLOT_LIKELIHOOD, 7),
        ListTag("RandomUnitSlotLiklihood_Defense", SYNTAX_SLOT_LIKELIHOOD, 8),
        ListTag("RandomUnitSlotLiklihood_LowerBody", SYNTAX_SLOT_LIKELIHOOD, 9),
        ListTag("RandomUnitSlotLiklihood_Boots", SYNTAX_SLOT_LIKELIHOOD, 10),
        ListTag("StartingCityTileYield", SYNTAX_STARTING_CITY_TILE_YIELD, 0),
        ListTag("ForceSpawnQuest", SYNTAX_FORCE_SPAWN_QUEST, 0),
        ListTag("RandomEventFreqDef", SYNTAX_RANDOM_EVENT_FREQUENCY, 0),
        ListTag("RarityDisplay", SYNTAX_RARITY_DISPLAY, 0),
        ListTag("ThreatLevelDef", SYNTAX_THREAT_LEVEL, 0),
        ListTag("MaulDebuffSpell", SYNTAX_MAUL_DEBUFF_SPELL, 0),
        ListTag("MiniMapTerrainCategoryColor", SYNTAX_MINI_MAP_CATEGORY_COLOR, 0),
        ListTag("MiniMapTerrainTypeColor", SYNTAX_MINI_MAP_TYPE_COLOR, 0),
    };
    return entries;
}

using TagMap = std::unordered_map<std::string_view, const STagEntry*, SFieldTagHash>;

// Keyed by the entries' own names, which live as long as the program: a
// look-up builds no text, and the global record reads one per field. Built on
// first use (a thread-safe static), so a look-up needs no once-flag of its own.
const TagMap& GetTagMap()
{
    // The lambda runs once, and a second thread arriving meanwhile waits until it is done. It
    // calls GetTagEntries before the map is complete, so the table finishes construction first and
    // is therefore destroyed after the map that points into it.
    static const TagMap tagMap = [] {
        TagMap built;
        for (const STagEntry& entry : GetTagEntries()) {
            // The key is a view of the entry's name and the value is the address of the entry in
            // the static vector, so no name and no entry is copied. emplace does not overwrite:
            // were a name listed twice, the earlier entry would win and the later one could not be
            // reached by name.
            built.emplace(entry.name, &entry);
        }
        return built;
    }();
    return tagMap;
}

// The tag's entry; null for an unknown tag. Exact letter case.
const STagEntry* FindTagEntry(const char* name)
{
    const TagMap& tagMap = GetTagMap();
    // Building the view measures the text up to its terminator, so name must not be null; SetField
    // checks that before it calls.
    const auto found = tagMap.find(std::string_view(name));
    return found == tagMap.end() ? nullptr : found->second;
}

// Scales a colour number so that 0 gives 0.0 and 255 gives 1.0, and keeps what lies outside: 510
// gives 2.0 and -255 gives -1.0. The division is done in double, which holds every int32_t
// exactly, and is rounded to float at the end.
float ColorComponent(int32_t value)
{
    return static_cast<float>(static_cast<double>(value) / 255.0);
}

// Keeps the low 8 bits before scaling, so the result is always between 0.0 and 1.0. The cast to
// unsigned makes the mask well defined for negative input: -1 becomes 255 and gives 1.0, while 300
// becomes 44 and gives about 0.173.
float ByteComponent(int32_t value)
{
    return static_cast<float>(static_cast<uint32_t>(value) & 0xFFu) / 255.0f;
}

// A colour token of the rarity and threat lists: three integers, alpha 1;
// black when the token does not hold three.
SDefColor ParseListColor(const std::string& token)
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    // The failure is handled here, unlike in SetField's colour cases, which ignore the parser's
    // result. Returning a fixed colour keeps a partly read triple from leaking into the list.
    if (!ParseIntTriple(token.c_str(), red, green, blue)) {
        return SDefColor{0.0f, 0.0f, 0.0f, 1.0f};
    }
    // Uses the unclamped scaling, so a component of 300 gives about 1.18 and not the wrapped value
    // a byte colour would have.
    return SDefColor{ColorComponent(red), ColorComponent(green), ColorComponent(blue), 1.0f};
}
}

// Forces the table and the map to be built now, so that the first SetField does not pay for it.
// Calling it is optional, since a look-up builds them on demand, and repeated calls do nothing
// more.
void BuildDefsTagTable()
{
    GetTagMap();
}

// Counts the entries of the table, which sets the valid range for GetTagName: 0 up to this count
// minus 1. Only the table is built by this call, not the map.
size_t COrvaneDefs::GetTagCount()
{
    return GetTagEntries().size();
}

// Together with GetTagCount this lets a caller walk all tags in table order. The returned pointer
// is the entry's own literal, so the caller must not free it and may keep it.
const char* COrvaneDefs::GetTagName(size_t index)
{
    const std::vector<STagEntry>& entries = GetTagEntries();
    // An index equal to the count is already out of range and gives null, so a caller can also
    // loop until null.
    return index < entries.size() ? entries[index].name : nullptr;
}

// Stores one element's text in the field its tag names. Returns 1 when the tag is known and 0 when
// the name is null, empty or not in the table. The 1 says nothing about the value: text of the
// wrong shape for a list tag is dropped and still returns 1.
int COrvaneDefs::SetField(const char* name, const char* value)
{
    // The null test has to come before the look-up, which builds a string view from the pointer.
    // An empty name could not match an entry anyway, so it skips the hash.
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    const STagEntry* found = FindTagEntry(name);
    if (found == nullptr) {
        return 0;
    }
    const STagEntry& entry = *found;
    // A null value is treated as empty text. This matters for the string assignment below and for
    // AddListValue, because building or assigning a std::string from a null pointer is undefined
    // behaviour.
    const char* text = value != nullptr ? value : "";
    switch (entry.syntax) {
    case SYNTAX_INT:
        // The scalar cases assign, so when a tag occurs more than once the last value stands.
        this->*entry.intField = ParseDefInt(text);
        break;
    case SYNTAX_FLOAT:
        this->*entry.floatField = ParseDefFloat(text);
        break;
    case SYNTAX_TRUNCATED:
        // Parsed as a float first and only then cut, so 2.9 gives 2 and -2.9 gives -2, with no
        // rounding to the nearest integer.
        this->*entry.intField = TruncateToInt32(ParseDefFloat(text));
        break;
    case SYNTAX_BOOL:
        this->*entry.boolField = ParseDefBool(text);
        break;
    case SYNTAX_TEXT:
        this->*entry.textField = text;
        break;
    case SYNTAX_PERCENTAGE:
        // The scaling happens once, at load time: text 50 is stored as 0.5, and readers of the
        // field must not divide by 100 again.
        this->*entry.floatField = ParseDefFloat(text) * 0.01f;
        break;
    case SYNTAX_VECTOR: {
        // A reference to the field itself, so the parser writes in place. A component the parser
        // does not write keeps its earlier value, whereas the colour cases below start from zero.
        SDefVector3& vector = this->*entry.vectorField;
        ParseVector3(text, vector.x, vector.y, vector.z);
        break;
    }
    case SYNTAX_COLOR: {
        // Zeroed because the parser's result is not tested here: a component it leaves unwritten
        // counts as 0, and the field is overwritten in either case.
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        ParseIntTriple(text, red, green, blue);
        // For the numbers 255, 128 and 0 this stores about 1.0, 0.502 and 0.0, with alpha fixed at
        // 1. A text without numbers does not keep the field's previous colour.
        this->*entry.colorField = SDefColor{ColorComponent(red), ColorComponent(green), ColorComponent(blue), 1.0f};
        break;
    }
    case SYNTAX_BYTE_COLOR: {
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        ParseIntTriple(text, red, green, blue);
        // The same steps as for SYNTAX_COLOR apart from the wrap to 8 bits, so the two agree for
        // components from 0 to 255 and differ outside that range.
        this->*entry.colorField = SDefColor{ByteComponent(red), ByteComponent(green), ByteComponent(blue), 1.0f};
        break;
    }
    case SYNTAX_ARGB_COLOR: {
        int32_t alpha = 0;
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        // The text gives alpha first, while SDefColor takes it last. The argument order here and
        // the initialiser order below must therefore stay different: 128, 255, 0, 0 is read as a
        // half-transparent red and stored as 1.0, 0.0, 0.0 and about 0.502.
        ParseIntQuad(text, alpha, red, green, blue);
        this->*entry.colorField =
            SDefColor{ByteComponent(red), ByteComponent(green), ByteComponent(blue), ByteComponent(alpha)};
        break;
    }
    // Covers the list and material syntaxes, whose entries have no member pointer. A new scalar
    // syntax must get its own case above, or it would land here and be ignored by AddListValue.
    default:
        AddListValue(entry.syntax, entry.code, text);
        break;
    }
    return 1;
}

// Handles the syntaxes whose target is an array element or a container. Material, slot and tile
// yield values replace what their key held, while the other lists append, so loading the same data
// twice doubles those lists. The value must not be null; SetField turns null into empty text
// before calling. The syntax comes as an int because ESyntax is local to this file.
void COrvaneDefs::AddListValue(int syntax, int32_t code, const char* value)
{
    // Filled only by the cases that split their text; the material, slot, quest and spell cases
    // use the value whole.
    std::vector<std::string> tokens;
    switch (syntax) {
    case SYNTAX_MATERIAL_INTENSITY:
    case SYNTAX_MATERIAL_EXPONENT: {
        // Binds a reference to the chosen array, so one loop serves both and writes to the member
        // itself, not to a copy.
        std::array<float, MATERIAL_CODE_COUNT>& table =
            syntax == SYNTAX_MATERIAL_INTENSITY ? MaterialSpecularIntensity : MaterialSpecularExponent;
        // MATERIAL_ALL has to be turned into a range before it is used as an index, since -1 cast
        // to size_t would be a huge number. A single code gives first equal to last: code 5 writes
        // element 5 only, while MATERIAL_ALL writes elements 1 to 15.
        const int32_t first = code == MATERIAL_ALL ? FIRST_TAGGED_MATERIAL : code;
        const int32_t last = code == MATERIAL_ALL ? LAST_TAGGED_MATERIAL : code;
        for (int32_t material = first; material <= last; ++material) {
            // Plain assignment makes the order of tags in the data matter: an "_All" tag
            // overwrites the single materials set before it, and a single tag after it overrides
            // just its own element.
            table[static_cast<size_t>(material)] = ParseDefFloat(value);
        }
        break;
    }
    case SYNTAX_MATERIAL_ENVIRONMENT_MAP: {
        const int32_t first = code == MATERIAL_ALL ? FIRST_TAGGED_MATERIAL : code;
        const int32_t last = code == MATERIAL_ALL ? LAST_TAGGED_MATERIAL : code;
        for (int32_t material = first; material <= last; ++material) {
            // Each element gets its own copy of the text, so the caller's buffer is not needed
            // afterwards. The same order rule applies as for the float arrays.
            MaterialEnvironmentMap[static_cast<size_t>(material)] = value;
        }
        break;
    }
    case SYNTAX_SLOT_LIKELIHOOD:
        // The code from the table, 0 for Head up to 10 for Boots, is the key, so a repeated tag
        // replaces the slot's value.
        m_Lists.slotLikelihoods[code] = ParseDefInt(value);
        break;
    case SYNTAX_STARTING_CITY_TILE_YIELD:
        SplitDefTokens(value, ", ", tokens);
        // Exactly two tokens are required, a name and a number. Any other count is skipped without
        // a message, and this also keeps tokens[1] from being read out of range.
        if (tokens.size() == 2) {
            // Keyed by the first token, so a second line with the same name replaces the yield and
            // does not add to it.
            m_Lists.startingTileYields[tokens[0]] = ParseDefFloat(tokens[1].c_str());
        }
        break;
    case SYNTAX_FORCE_SPAWN_QUEST:
        // Appended as given and without a check for duplicates, so the list keeps the order of the
        // data, and an empty value adds an empty name.
        m_Lists.forcedSpawnQuests.emplace_back(value);
        break;
    case SYNTAX_RANDOM_EVENT_FREQUENCY:
        SplitDefTokens(value, ", ", tokens);
        if (tokens.size() == 2) {
            // Unlike the tile yields this is a list, so two lines with the same name give two
            // entries, and it is up to the reader of the list which one counts.
            m_Lists.randomEventFrequencies.push_back(SRandomEventFrequency{tokens[0], ParseDefInt(tokens[1].c_str())});
        }
        break;
    case SYNTAX_RARITY_DISPLAY:
        SplitDefTokens(value, ": ", tokens);
        // The separator differs from the two cases above because the second token is itself a list
        // of three numbers, which has to stay in one piece for ParseListColor.
        if (tokens.size() == 2) {
            // A colour token that cannot be read does not drop the entry: it is still added, with
            // opaque black as its colour.
            m_Lists.rarityDisplays.push_back(SRarityDisplay{tokens[0], ParseListColor(tokens[1])});
        }
        break;
    case SYNTAX_THREAT_LEVEL:
        SplitDefTokens(value, ": ", tokens);
        // Three tokens here, in the order number, text, colour. The entry is skipped unless all
        // three are present, but an unreadable colour still becomes black.
        if (tokens.size() == 3) {
            m_Lists.threatLevels.push_back(
                SThreatLevel{ParseDefInt(tokens[0].c_str()), tokens[1], ParseListColor(tokens[2])});
        }
        break;
    case SYNTAX_MAUL_DEBUFF_SPELL:
        // One spell per tag, so several tags build up the list in the order they are read.
        m_Lists.maulDebuffSpells.emplace_back(value);
        break;
    case SYNTAX_MINI_MAP_CATEGORY_COLOR:
    case SYNTAX_MINI_MAP_TYPE_COLOR: {
        SplitDefTokens(value, ":", tokens);
        // Only a lower bound, unlike the exact counts above: with more than two tokens the first
        // two are used and the rest are ignored.
        if (tokens.size() < 2) {
            // Left out: its terrain takes its category's or the default colour.
            EchoDebugMessage("WARNING: COrvaneDefs: the mini-map terrain colour '%s' has no colon; it is left out",
                             value);
            // Leaves the switch before anything is appended, so the list holds only entries that
            // had both a name and a colour or texture part.
            break;
        }
        SMiniMapTerrainAppearance appearance;
        // Only one of the two names is filled in and the other keeps its default, which is how an
        // entry shows whether it applies to a category or to a single type.
        if (syntax == SYNTAX_MINI_MAP_CATEGORY_COLOR) {
            appearance.categoryName = tokens[0];
        } else {
            appearance.typeName = tokens[0];
        }
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        // The second token may be either a colour or a texture, and the parse decides which: a
        // token holding 34, 90 and 12 sets the three numbers, and one that does not parse as three
        // integers is taken as a texture name.
        if (ParseIntTriple(tokens[1].c_str(), red, green, blue)) {
            // Stored as the integers read, without division by 255, clamping or wrapping, so these
            // values are on a different scale from the SDefColor fields.
            appearance.red = red;
            appearance.green = green;
            appearance.blue = blue;
        } else {
            // There is no error path here: a mistyped colour ends up as a texture name, while the
            // colour members keep their defaults.
            appearance.textureName = tokens[1];
        }
        // The local entry is moved, which hands over its strings instead of copying them; it must
        // not be read after this line.
        m_Lists.miniMapAppearances.push_back(std::move(appearance));
        break;
    }
    // A syntax without a case changes nothing and gives no message.
    default:
        break;
    }
}
