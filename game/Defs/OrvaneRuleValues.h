/*
 * Gathers the rule constants in one plain aggregate: values with defaults, an equality test and no
 * other behaviour. A fresh object already holds a full set of starting numbers, so a loader needs
 * to write just the ones its data names. The members stand alone: nothing here checks a range or
 * keeps related values in step, so code that changes one of a pair has to look at the other.
 * Because an aggregate can be initialised by position, inserting or moving a member changes what
 * such an initialiser sets.
 */
#pragma once

#include <cstdint>
#include <string>

// The rule constants of the global constants record: the tuning numbers of
// the economy, research, game length, cities, units, dynasties, quests and
// spawning. Each member is named after the XML tag that sets it and starts
// at the value the game uses when the data gives none. The subsystem that
// applies a constant reads it directly; the formulas are theirs.
struct SOrvaneRuleValues
{
    // Economy, population and production.
    float PlayerStartingMoney = 1000.0f;
    float PlayerStartingPopulation = 5.0f;
    float BaseUnitWages = 1.0f;
    float PovertyUnitWages = 1.0f;
    int32_t MinTurnsBeforeUnitsDesert = 3;
    float NormalPopIncrease = 1.0f;
    float PovertyPopIncrease = 1.0f;
    float PrestigePopIncrease = 1.0f;
    int32_t TrainingUnitsConsumesPop = 0;
    // Held as a name and not as a pointer: the record keeps no reference on the definition, so
    // whoever applies it has to look the name up.
    std::string DefaultTaxRateDef = "TaxRate_Normal";   // internal name of a tax-rate definition
    float FoodReqPerCityPopulation = 1.0f;
    float CityAdminCostExponent = 1.0f;
    float CityAdminBaseCost = 1.0f;
    float BaseLaborCostPerTurn = 1.0f;
    // Truncation makes 0.9 in the data a 0 and 1.9 a 1, so a fraction below one counts as zero.
    int32_t UnlimitedCaravans = 1;                      // read as a number truncated toward zero
    float BaseCaravanTradePercentage = 0.1f;
    int32_t TurnsToRespawnCaravan = 1;
    float DefaultResourceSharingMultiplier = 1.0f;
    float ConnectedByRoadResourceSharingMultiplier = 1.0f;
    float ConnectedToCapitalResourceBonus = 0.0f;
    float TradeRouteLengthMultiplier = 0.01f;
    float WagonMultiplier = 2.0f;
    int32_t TradeRouteLengthWagonThreshold = 10;
    float TrainingCostFactorOnWage = 0.01f;
    float PioneerImprovementProductionMultiplier = 0.5f;
    float CostPerLaborToRushProduction = 2.5f;
    float MinCostToRushProduction = 0.0f;
    int32_t MinTurnsToConstructOrTrain = 3;
    float CostToClearForest = 0.0f;
    float MaterialsForClearingForest = 0.0f;
    float CostToDemolish = 0.0f;
    float MinMaterialsTileYield = 0.0f;
    float MinValidTotalTileYield = 0.0f;
    // The one bool in the record. Storing 2 here leaves true, while an int32_t switch such as
    // EnableDynasties would keep the 2, so compare those with zero and not with one.
    bool DisableTileYieldsOnBarrenEnvironment = true;

    // Research and pacing.
    float TechCostMultiplier = 15.0f;
    float TechCostExponent = 1.1f;
    float TechOverallMultiplier = 1.5f;
    float KnowledgeFromResearchPercentage = 0.0f;
    float TechCostPercentageIncreasePerTech = 0.0f;
    int32_t MinNumTechsPerBreakthrough = 2;
    // Used as plain factors, the three starting values turn an amount of 100 into 300, 100 and 50:
    // Epic stands at six times Fast.
    float TechPacingMultiplier_Epic = 3.0f;
    float TechPacingMultiplier_Normal = 1.0f;
    float TechPacingMultiplier_Fast = 0.5f;

    // Game length and the multiplayer limit.
    int32_t TurnLimit = -1;                              // -1: no limit
    // Members named after a percentage do not share one scale: this one starts at 0.9,
    // XPPercentTrainedUnitsGiveSov at 10. Look at the formula that reads a member before changing
    // its number.
    float TurnLimitWarningPercentage = 0.9f;
    float TurnLimitPacingMultiplier_Epic = 1.0f;
    float TurnLimitPacingMultiplier_Normal = 1.0f;
    float TurnLimitPacingMultiplier_Fast = 1.0f;
    int32_t StartingGameYear = 159;
    int32_t MaxPlayersInMultiplayerGame = 16;
    int32_t TurnToForceNewMusic = 25;

    // Cities, territory and distances (in tiles).
    float ZOCImprovementInfluence = 5.0f;
    int32_t ZOCImprovementInfluenceRadius = 3;
    int32_t DefaultImprovementSightRadius = 1;
    // The four map sizes have separate members that merely start alike at 6; changing one leaves
    // the other three as they were.
    int32_t MinDistancesBetweenCities_TinyMap = 6;
    int32_t MinDistancesBetweenCities_SmallMap = 6;
    int32_t MinDistancesBetweenCities_MediumMap = 6;
    int32_t MinDistancesBetweenCities_LargeMap = 6;
    int32_t MinDistancesBetweenOutposts = 2;
    int32_t MinDistancesBetweenImprovements = 4;
    int32_t MinDistanceBetweenStartingPoints = 10;
    int32_t RoadLevelAbilityForOutpostRoads = 2;
    int32_t NonZOCContiguousCityUnrestPenalty = 0;
    float OccupationInitialUnrest = 0.0f;
    int32_t OccupationTurnsBeforeReduction = 0;
    float OccupationMinimumUnrest = 0.0f;
    int32_t OwnershipTurnsBeforeCanRaze = 0;
    int32_t MaxStationedUnitCount = 9;
    int32_t CityLevelUpPerkOfferCount = 5;
    float CityGrowthCalcDividend = 1.0f;
    float CityGrowthCalcDivisorAdd = 0.5f;
    float CityGrowthCalcDivisorMultiplier = 0.2f;
    float CityGrowthCalcCapitalBonus = 0.5f;
    // The float literals matter, since the integer division 1 / 1024 would give 0. The result,
    // 0.0009765625, is a power of two and so exact in a float; times 4096 it gives exactly 4.
    float WildlandsPerLandTiles = 1.0f / 1024.0f;
    int32_t DistanceBetweenWildlands = 4;

    // Units, experience and combat.
    int32_t MaxEquippedAccessoryCount = 4;
    // Starts below MinExpFromCombat (-1 against 1), so the two do not form a ready range:
    // std::clamp with a high bound under its low bound is undefined.
    int32_t MaxExpFromCombat = -1;
    int32_t MinExpFromCombat = 1;
    int32_t MultiplierOnPointsToLevelUnit = 10;
    float ExpBaseOnPointsToLevelUnit = 2.0f;
    float ExpMultiplierOnDesignedUnits = 1.0f;
    int32_t XPPercentTrainedUnitsGiveSov = 10;
    float StatPercentageIncreasePerLevel = 1.1f;
    float CombatRatingToExpMultiplier = 1.0f;
    float FortificationDefenseMultiplier = 1.5f;
    // The four territory scalars start at 0, unlike FortificationDefenseMultiplier at 1.5. A
    // formula that took one as a bare factor would give 0 by default.
    float HomeTerritoryAttackScalar = 0.0f;
    float HomeTerritoryDefenseScalar = 0.0f;
    float ForeignTerritoryAttackScalar = 0.0f;
    float ForeignTerritoryDefenseScalar = 0.0f;
    float GlobalHitPointsBonus = 10.0f;
    int32_t CritThreshold = 10;
    float AccuracyBase = 5.0f;
    float AccuracyPerLevel = 3.0f;
    float CharismaMultOnGrowth = 0.1f;
    float ConstitutionMultOnHitPoints = 0.5f;
    float DexterityMultOnCritChance = 0.5f;
    float DexterityMultOnDodge = 0.5f;
    float IntelligenceMultOnExperience = 1.0f;
    float IntelligenceMultOnMagicPower = 1.0f;
    float IntelligenceMultOnMagicResist = 0.5f;
    float StrengthMultOnAttack = 0.5f;
    float StrengthMultOnWeight = 0.5f;
    int32_t EnableUpgradeGroup = 0;
    float UpgradeGoldCostPerTroop = 0.0f;
    int32_t UnitLevelUpPerkOfferCount = 5;
    int32_t CreaturesMoveLimit = -1;
    int32_t IsSovereignExemptFromSpellStatReqs = 1;
    std::string SurrenderSovereignAbility;              // ability a surrendering sovereign receives
    float ReviveSovereignManaPercentageCost = 0.5f;
    int32_t ReviveSovereignImmobilizationDuration = 5;
    int32_t ReviveChampionImmobilizationMultiplier = 3;
    int32_t SovereignCreationCustomizationPoints = 50;
    int32_t DefaultNumTurnsToSpawnLimitedUnitType = 10;

    // Dynasty and sovereign income.
    int32_t EnableDynasties = 0;
    int32_t TurnsToAdulthood = 20;
    int32_t Dynasty_MaxNumChildren = 4;
    float Dynasty_ChanceToMarry = 0.1f;
    float Dynasty_ChanceToGiveBirth = 0.1f;
    // Starts below Dynasty_TurnAgeOld (100 against 600). Nothing here keeps that order once data
    // sets either one.
    int32_t Dynasty_TurnAgeGrown = 100;
    int32_t Dynasty_TurnAgeOld = 600;
    int32_t Dynasty_MinTurnsBetweenChildren = 40;
    int32_t Dynasty_MinTurnsUntilMarriage = 150;
    float Dynasty_ChanceToChangeAllegiance = 0.67f;
    float Sovereign_GoldPerTurn = 3.0f;
    float Sovereign_ResearchPerTurn = 3.0f;
    float Sovereign_GlobalManaPerTurn = 1.0f;

    // Quests, non-player champions, monsters and events.
    int32_t MaxActiveQuests = 3;
    int32_t NumStartingQuestLocations = 1;
    int32_t InitialQuestsPerSpawnLevel = 3;
    int32_t NPCLiklihoodRangeMax = 100;
    int32_t NPCRecruitValueMultiplier_BattleRank = 10;
    int32_t NPCRecruitValueMultiplier_Talent = 100;
    int32_t NPCRecruitValueMultiplier = 10;
    float NPCSameRaceRecruitMultiplier = 1.0f;
    int32_t NumNPCCampsPerPlayerPerSpawnLevel = 2;
    int32_t TurnToSpawnFreeNPC = 2;
    float WorldSpawnRatingIncrementFormula_Dividee = 1.0f;
    float WorldSpawnRatingIncrementFormula_DivisorDivisor = 1.0f;
    float MonsterSpawnRateIncrease = 40.0f;
    float MonsterPerTile = 30.0f;
    int32_t ExpandedEventTime = 3000;
    int32_t MinTurnsBetweenDiplomaticContact = 10;

    // Kept and carried by the binary form; no tag sets it.
    int32_t ReservedRuleValue = 5;

    // Compares member by member, and a member added later joins in by itself. Floats are compared
    // exactly, without tolerance, so a NaN makes a record unequal even to its own copy.
    bool operator==(const SOrvaneRuleValues& other) const = default;
};
