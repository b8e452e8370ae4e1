/*
 * Moves the constants record between memory and an archive as a positional stream: the values
 * carry no tags, so the order of the calls is the format. Load and Save do the base form first and
 * then run one shared routine with a direction flag; it walks the scalar values, hands over to a
 * second routine for the lists and material tables, and ends with some later values. A small
 * helper turns each call into a read or a write and tells which items a version holds. Failure is
 * judged at the end from the archive's error, which is why Load works on a copy.
 */
#include "game/Defs/OrvaneDefs.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"

#include <new>
#include <utility>

// The record's binary form in the definition image. An item "since N" is in
// the form when the archive's version is above N: the reader follows the
// version stored in the image, the writer the archive's own (the current
// version in every archive the game writes, so it writes the current form;
// an older version gives the older form, which tests rely on).

namespace
{
// Reads or writes one value at a time, in the same order both ways.
class CFormTransfer
{
public:
    // The archive must not be null, as its version is asked for here; Load and Save turn a null
    // archive away before they get this far. The version is taken once, so every gate tested
    // through one helper sees the same number.
    CFormTransfer(CSaveArchive* archive, bool loading)
        : m_Archive(archive), m_Loading(loading), m_Version(archive->GetVersion())
    {
    }

    bool IsLoading() const { return m_Loading; }
    int32_t GetVersion() const { return m_Version; }
    // Whether items added after version are in the form.
    bool Since(int32_t version) const { return m_Version > version; }

    // The argument works both ways: a load overwrites it, a save reads it. Callers therefore pass
    // the record's member itself, not a copy, or the loaded value would be lost.
    void Int(int32_t& value)
    {
        if (m_Loading) {
            value = m_Archive->ReadInt32();
        } else {
            m_Archive->WriteInt32(value);
        }
    }

    void Float(float& value)
    {
        if (m_Loading) {
            value = m_Archive->ReadFloat();
        } else {
            m_Archive->WriteFloat(value);
        }
    }

    // As an int32 0 or 1.
    void Bool(bool& value)
    {
        if (m_Loading) {
            value = m_Archive->ReadBool();
        } else {
            m_Archive->WriteBool(value);
        }
    }

    void Text(std::string& value)
    {
        if (m_Loading) {
            m_Archive->ReadString(value);
        } else {
            m_Archive->WriteString(value);
        }
    }

    // The order of the components is part of the form, like the order of the members; three floats
    // in a row with no count before them.
    void Vector(SDefVector3& value)
    {
        Float(value.x);
        Float(value.y);
        Float(value.z);
    }

    void Color(SDefColor& value)
    {
        Float(value.r);
        Float(value.g);
        Float(value.b);
        Float(value.a);
    }

    // A value of an older form that the record no longer keeps: read and
    // dropped, or written as 0 (an empty text).
    void SkipInt()
    {
        // Starts at 0 because a save in an older form writes this very variable out as the
        // placeholder.
        int32_t unused = 0;
        Int(unused);
    }

    void SkipText()
    {
        std::string unused;
        Text(unused);
    }

private:
    // Borrowed, not owned: the helper never deletes the archive, and two helpers on one archive
    // share its read or write position.
    CSaveArchive* m_Archive;
    bool m_Loading;
    int32_t m_Version;
};

// The least number of bytes one stored entry takes, so that a stored count
// is checked against what remains before anything is allocated for it.
constexpr size_t TEXT_BYTES = 4;
constexpr size_t INT_BYTES = 4;
constexpr size_t COLOR_BYTES = 16;
// Works out to 4 * 4 + 3 * 4 = 28 bytes, counting each text at its least size.
constexpr size_t BASE_FORM_BYTES = 4 * TEXT_BYTES + 3 * INT_BYTES;
// 28 + 4 + 24 + 4 = 60 bytes. These are lower bounds: a figure set too high would make good images
// look too short for their count, so a change to the band's stored form must be followed here.
constexpr size_t ENCUMBRANCE_EFFECT_BYTES = BASE_FORM_BYTES + TEXT_BYTES + 6 * 4 + INT_BYTES;
// 4 * 4 + 4 = 20 bytes, matching the four ints and one text that the list routine skips for each
// obsolete entry.
constexpr size_t OBSOLETE_ENCUMBRANCE_BYTES = 4 * INT_BYTES + TEXT_BYTES;

// The selection cursors that images of versions 19 to 21 imply.
const char* const OLD_SELECTION_TEXTURE = "gfx/SM_Selection_Anim_T1.png";
const char* const OLD_SELECTION_TEXTURE_TINTABLE = "gfx/SM_Selection_Graphic_Tintable.png";

// Makes an empty child to be filled from the archive, or gives null when memory runs out, as the
// nothrow form of new does not throw for the allocation. Keep-alive is cleared because no type
// list deletes these children; their last reference has to free them.
template <class T>
T* MakeChildForLoad()
{
    T* child = new (std::nothrow) T();
    if (child != nullptr) {
        child->SetKeepAlive(0);
    }
    return child;
}
}

// Runs in three stages: a copy is seeded from this record, the archive is read into the copy, and
// the copy is taken over only if the archive reports no error. Each early return comes before the
// first write to this record, so a failed load needs no undoing.
int COrvaneDefs::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Read into a copy and take it over whole: a form cut short never
    // leaves the record half old, half new.
    COrvaneDefs staged;
    // The seeding decides what happens to values an older image lacks: they keep what this record
    // holds now instead of falling back to the constructor's defaults. An image of version 17, for
    // instance, has no FoodReqPerCityPopulation, so the present one survives the load.
    static_cast<SOrvaneRuleValues&>(staged) = *this;
    static_cast<SOrvanePresentationValues&>(staged) = *this;
    // This copies the smart pointers, not the children, so both records share the same child
    // objects for a while. That does no harm as long as the load replaces children with new ones
    // and does not write into the shared ones.
    staged.m_Lists = m_Lists;
    // The class name in front makes this the base's Load; a plain call would come back to this
    // override and never end.
    if (!staged.CDataDefObject::Load(archive)) {
        return 0;
    }
    staged.TransferForm(archive, true);
    // The reads in between are not checked one by one, so the copy may already hold meaningless
    // values here. This test must stay before the first assignment to this record.
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: COrvaneDefs::Load could not read the global constants record, record unchanged");
        return 0;
    }
    // The two values the form does not carry stay this record's own.
    staged.TurnToForceNewMusic = TurnToForceNewMusic;
    staged.DefaultWorldTerrainLightRotation = DefaultWorldTerrainLightRotation;

    // The keep-alive setting belongs to this object and not to the stored data. It is put aside
    // and restored so that the base assignment cannot bring in the one of the temporary copy.
    const int32_t keepAlive = GetKeepAlive();
    CDataDefObject::operator=(staged);
    SetKeepAlive(keepAlive);
    static_cast<SOrvaneRuleValues&>(*this) = staged;
    static_cast<SOrvanePresentationValues&>(*this) = staged;
    // Swapping exchanges the containers without copying their elements. The old lists end up in
    // the copy, and their references to the children are released when it is destroyed on return;
    // a child that someone else still holds lives on.
    std::swap(m_Lists, staged.m_Lists);
    return 1;
}

// Writes the parts in the order Load reads them, the base form first. A failure on the way does
// not stop the writing; it shows in the archive's error, so on 0 the archive may already hold part
// of the record.
int COrvaneDefs::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CDataDefObject::Save(archive);
    TransferForm(archive, false);
    return archive->HasError() ? 0 : 1;
}

// Position is all that identifies a value, so one item added, removed or moved without a version
// gate shifts everything behind it in existing images. A new item needs a gate on the last version
// without it: Since(79) means that version 79 lacks the item and version 80 has it. A gated item
// missing from an image keeps the value seeded by Load, unless it is reset explicitly.
void COrvaneDefs::TransferForm(CSaveArchive* archive, bool loading)
{
    CFormTransfer io(archive, loading);

    // 1. Economy basics.
    io.Float(PlayerStartingMoney);
    io.Float(WildlandsPerLandTiles);
    io.Int(DistanceBetweenWildlands);
    io.Float(PlayerStartingPopulation);
    io.Float(ZOCImprovementInfluence);
    io.Float(BaseUnitWages);
    io.Float(PovertyUnitWages);
    io.Float(NormalPopIncrease);
    io.Float(PovertyPopIncrease);
    io.Float(PrestigePopIncrease);
    // Images up to version 17 hold one more int here. Its value is of no use now, but its bytes
    // must be consumed or the next float would be read from them.
    if (io.GetVersion() < 18) {
        io.SkipInt();
    }

    // 2. Floats.
    io.Float(CityAdminCostExponent);
    io.Float(CityAdminBaseCost);
    io.Float(BaseLaborCostPerTurn);
    io.Float(BaseCaravanTradePercentage);
    io.Float(DefaultResourceSharingMultiplier);
    io.Float(ConnectedByRoadResourceSharingMultiplier);
    io.Float(ConnectedToCapitalResourceBonus);
    io.Float(TechCostMultiplier);
    io.Float(TechCostExponent);
    io.Float(TechOverallMultiplier);
    io.Float(StatPercentageIncreasePerLevel);
    io.Float(Dynasty_ChanceToMarry);
    io.Float(Dynasty_ChanceToGiveBirth);
    io.Float(Dynasty_ChanceToChangeAllegiance);
    io.Float(Sovereign_GoldPerTurn);
    io.Float(Sovereign_ResearchPerTurn);
    io.Float(Sovereign_GlobalManaPerTurn);
    io.Float(DefaultShadowTransparency);
    io.Float(PioneerImprovementProductionMultiplier);
    io.Float(FortificationDefenseMultiplier);
    io.Float(WorldSpawnRatingIncrementFormula_Dividee);
    io.Float(WorldSpawnRatingIncrementFormula_DivisorDivisor);
    io.Float(MonsterSpawnRateIncrease);
    io.Float(MonsterPerTile);
    io.Float(TechPacingMultiplier_Epic);
    io.Float(TechPacingMultiplier_Normal);
    io.Float(TechPacingMultiplier_Fast);
    io.Float(CombatRatingToExpMultiplier);
    io.Float(TrainingCostFactorOnWage);
    io.Float(TradeRouteLengthMultiplier);
    io.Float(WagonMultiplier);
    io.Float(HomeTerritoryAttackScalar);
    io.Float(HomeTerritoryDefenseScalar);
    io.Float(ForeignTerritoryAttackScalar);
    io.Float(ForeignTerritoryDefenseScalar);
    io.Float(CostToClearForest);
    io.Float(MaterialsForClearingForest);
    io.Float(CostToDemolish);
    io.Float(ReviveSovereignManaPercentageCost);

    // 3. Lighting.
    io.Vector(DefaultWorldTerrainLightDir);
    io.Color(DefaultWorldTerrainLightAmbient);
    io.Color(DefaultWorldTerrainLightDiffuse);
    io.Vector(DefaultWorldTerrainRimLightDirection0);
    io.Vector(DefaultWorldTerrainRimLightDirection1);
    io.Color(DefaultWorldTerrainRimLightColor0);
    io.Color(DefaultWorldTerrainRimLightColor1);
    io.Vector(DefaultWorldLightDir);
    io.Color(DefaultWorldLightAmbient);
    io.Color(DefaultWorldLightDiffuse);
    io.Vector(DefaultWorldRimLightDirection0);
    io.Vector(DefaultWorldRimLightDirection1);
    io.Color(DefaultWorldRimLightColor0);
    io.Color(DefaultWorldRimLightColor1);
    io.Color(DefaultWorldFOWFadeColor);
    io.Float(DefaultWorldLightRotation);

    // 4. Growth, experience, graphic scale, mini-map colours, attributes.
    io.Float(GlobalHitPointsBonus);
    io.Float(CityGrowthCalcDividend);
    io.Float(CityGrowthCalcDivisorAdd);
    io.Float(CityGrowthCalcDivisorMultiplier);
    io.Float(CityGrowthCalcCapitalBonus);
    io.Float(ExpBaseOnPointsToLevelUnit);
    io.Float(UpgradeGoldCostPerTroop);
    io.Float(NPCSameRaceRecruitMultiplier);
    // Load only stores these ten values; ApplyGraphicScalePoints is what hands them to the scene
    // sink.
    io.Float(GFXScale_X0);
    io.Float(GFXScale_Y0);
    io.Float(GFXScale_X1);
    io.Float(GFXScale_Y1);
    io.Float(GFXScale_X2);
    io.Float(GFXScale_Y2);
    io.Float(GFXScale_X3);
    io.Float(GFXScale_Y3);
    io.Float(GFXScale_X4);
    io.Float(GFXScale_Y4);
    io.Color(MiniMapCoastalColor);
    io.Color(MiniMapFrustumColor);
    io.Float(AccuracyBase);
    io.Float(AccuracyPerLevel);
    io.Float(CharismaMultOnGrowth);
    io.Float(ConstitutionMultOnHitPoints);
    io.Float(DexterityMultOnCritChance);
    io.Float(DexterityMultOnDodge);
    io.Float(IntelligenceMultOnExperience);
    io.Float(IntelligenceMultOnMagicPower);
    io.Float(IntelligenceMultOnMagicResist);
    io.Float(StrengthMultOnAttack);
    io.Float(StrengthMultOnWeight);

    // 5. Distance fog.
    io.Float(DistanceFogLowAngleZoomedInNearPlane);
    io.Float(DistanceFogLowAngleZoomedInFarPlane);
    io.Float(DistanceFogLowAngleZoomedMidNearPlane);
    io.Float(DistanceFogLowAngleZoomedMidFarPlane);
    io.Float(DistanceFogLowAngleZoomedOutNearPlane);
    io.Float(DistanceFogLowAngleZoomedOutFarPlane);
    // The gate sits between the low and high angle groups, so an image of version 79 goes straight
    // from the last low value to the first high one, and the six middle values stay as seeded.
    if (io.Since(79)) {
        io.Float(DistanceFogMidAngleZoomedInNearPlane);
        io.Float(DistanceFogMidAngleZoomedInFarPlane);
        io.Float(DistanceFogMidAngleZoomedMidNearPlane);
        io.Float(DistanceFogMidAngleZoomedMidFarPlane);
        io.Float(DistanceFogMidAngleZoomedOutNearPlane);
        io.Float(DistanceFogMidAngleZoomedOutFarPlane);
    }
    io.Float(DistanceFogHighAngleZoomedInNearPlane);
    io.Float(DistanceFogHighAngleZoomedInFarPlane);
    io.Float(DistanceFogHighAngleZoomedMidNearPlane);
    io.Float(DistanceFogHighAngleZoomedMidFarPlane);
    io.Float(DistanceFogHighAngleZoomedOutNearPlane);
    io.Float(DistanceFogHighAngleZoomedOutFarPlane);
    io.Float(DistanceFogClipZoomLevel);

    // 6. Playback: the two overall values, then world and tactical per kind.
    io.Float(PlaybackSpeedModifier_All);
    io.Float(PlaybackSpeedModifierTactical_All);
    io.Float(PlaybackSpeedModifier_Idle);
    // This member can also be changed at run time through SetPlaybackSpeedModifierTacticalIdle,
    // and a save writes whatever it holds at that moment.
    io.Float(PlaybackSpeedModifierTactical_Idle);
    io.Float(PlaybackSpeedModifier_BattleIdle);
    io.Float(PlaybackSpeedModifierTactical_BattleIdle);
    io.Float(PlaybackSpeedModifier_Greeting);
    io.Float(PlaybackSpeedModifierTactical_Greeting);
    io.Float(PlaybackSpeedModifier_Run);
    io.Float(PlaybackSpeedModifierTactical_Run);
    io.Float(PlaybackSpeedModifier_Death);
    io.Float(PlaybackSpeedModifierTactical_Death);
    io.Float(PlaybackSpeedModifier_Attack);
    io.Float(PlaybackSpeedModifierTactical_Attack);
    io.Float(PlaybackSpeedModifier_AttackKill);
    io.Float(PlaybackSpeedModifierTactical_AttackKill);
    io.Float(PlaybackSpeedModifier_OnHit);
    io.Float(PlaybackSpeedModifierTactical_OnHit);
    io.Float(PlaybackSpeedModifier_Dodge);
    io.Float(PlaybackSpeedModifierTactical_Dodge);
    io.Float(PlaybackSpeedModifier_CastSpell);
    io.Float(PlaybackSpeedModifierTactical_CastSpell);
    io.Float(PlaybackSpeedModifier_Victory);
    io.Float(PlaybackSpeedModifierTactical_Victory);
    io.Float(PlaybackSpeedModifier_Awaken);
    io.Float(PlaybackSpeedModifierTactical_Awaken);
    io.Float(PlaybackSpeedModifier_KnockedProne);
    io.Float(PlaybackSpeedModifierTactical_KnockedProne);
    io.Float(PlaybackSpeedModifier_Recover);
    io.Float(PlaybackSpeedModifierTactical_Recover);
    io.Float(PlaybackSpeedModifier_Stunned);
    io.Float(PlaybackSpeedModifierTactical_Stunned);
    io.Float(MovementSpeedModifier);
    io.Float(MovementSpeedModifierTactical);

    // 7. Version-gated floats.
    if (io.Since(17)) {
        // Enters the form in version 18, the same version that drops the extra int after the
        // economy values.
        io.Float(FoodReqPerCityPopulation);
    }
    if (io.Since(24)) {
        io.Float(SelectionCursorScale);
        io.Float(DestinationCursorScale);
    }
    if (io.Since(67)) {
        io.Float(CostPerLaborToRushProduction);
    }
    // The gates do not rise in order, here 67, 219 and then 95, because an item's place in the
    // form is independent of the version that brought it. Sorting them by version would break the
    // reading of existing images.
    if (io.Since(219)) {
        io.Float(MinCostToRushProduction);
    }
    if (io.Since(95)) {
        io.Float(TechCostPercentageIncreasePerTech);
    }
    if (io.Since(130)) {
        io.Float(TurnLimitWarningPercentage);
        io.Float(TurnLimitPacingMultiplier_Epic);
        io.Float(TurnLimitPacingMultiplier_Normal);
        io.Float(TurnLimitPacingMultiplier_Fast);
    }
    if (io.Since(142)) {
        io.Float(KnowledgeFromResearchPercentage);
    }
    if (io.Since(169)) {
        io.Float(OccupationInitialUnrest);
        io.Float(OccupationMinimumUnrest);
    }
    if (io.Since(182)) {
        io.Float(MinMaterialsTileYield);
        io.Float(MinValidTotalTileYield);
    }

    // 8. Ints.
    io.Int(ZOCImprovementInfluenceRadius);
    if (io.Since(87)) {
        io.Int(DefaultImprovementSightRadius);
    }
    io.Int(TurnsToRespawnCaravan);
    io.Int(TurnsToAdulthood);
    io.Int(Dynasty_MaxNumChildren);
    io.Int(Dynasty_TurnAgeGrown);
    io.Int(Dynasty_TurnAgeOld);
    io.Int(Dynasty_MinTurnsBetweenChildren);
    io.Int(Dynasty_MinTurnsUntilMarriage);
    io.Int(MaxActiveQuests);
    io.Int(NumStartingQuestLocations);
    io.Int(TradeRouteLengthWagonThreshold);
    if (io.Since(129)) {
        io.Int(RoadLevelAbilityForOutpostRoads);
    }
    // Three neighbouring gates work together here. Version 83 has this dropped int followed by the
    // immobilization duration; version 84 has the duration alone; from 86 the champion multiplier
    // follows it, and from 130 the road level ability stands before it.
    if (io.GetVersion() < 84) {
        io.SkipInt();
    }
    io.Int(ReviveSovereignImmobilizationDuration);
    if (io.Since(85)) {
        io.Int(ReviveChampionImmobilizationMultiplier);
    }
    io.Int(MaxExpFromCombat);
    if (io.Since(82)) {
        io.Int(MinExpFromCombat);
    }
    io.Int(MultiplierOnPointsToLevelUnit);
    io.Int(SovereignCreationCustomizationPoints);
    io.Int(UnitLevelUpPerkOfferCount);
    io.Int(NumNPCCampsPerPlayerPerSpawnLevel);
    io.Int(TurnToSpawnFreeNPC);
    if (io.Since(29)) {
        io.Int(CityLevelUpPerkOfferCount);
    }
    if (io.Since(34)) {
        io.Int(CreaturesMoveLimit);
    }
    if (io.Since(62)) {
        io.Int(InitialQuestsPerSpawnLevel);
    }
    if (io.Since(109)) {
        io.Int(MaxStationedUnitCount);
    }
    if (io.Since(117)) {
        io.Int(MaxEquippedAccessoryCount);
    }
    if (io.Since(140)) {
        io.Int(MinTurnsToConstructOrTrain);
    }
    io.Int(MinTurnsBeforeUnitsDesert);
    io.Int(MaxPlayersInMultiplayerGame);
    io.Int(ReservedRuleValue);
    io.Int(XPPercentTrainedUnitsGiveSov);
    io.Int(NPCLiklihoodRangeMax);
    io.Int(NPCRecruitValueMultiplier_BattleRank);
    io.Int(NPCRecruitValueMultiplier_Talent);
    io.Int(NPCRecruitValueMultiplier);
    io.Int(MinNumTechsPerBreakthrough);
    io.Int(StartingGameYear);
    io.Int(ExpandedEventTime);
    io.Int(CritThreshold);
    io.Int(MiniMapFogAlpha);

    // 9. City distances and later ints. Images up to 226 held one distance
    // for every map size; images up to 76 none (nor the improvement one).
    if (io.Since(226)) {
        io.Int(MinDistancesBetweenCities_TinyMap);
        io.Int(MinDistancesBetweenCities_SmallMap);
        io.Int(MinDistancesBetweenCities_MediumMap);
        io.Int(MinDistancesBetweenCities_LargeMap);
    } else if (io.Since(76)) {
        int32_t distance = MinDistancesBetweenCities_TinyMap;
        io.Int(distance);
        // One stored distance serves every map size on loading: a version 100 image holding 5
        // gives 5 for tiny, small, medium and large alike. For version 76 and below neither branch
        // runs, and the four distances stay as seeded.
        MinDistancesBetweenCities_TinyMap = distance;
        MinDistancesBetweenCities_SmallMap = distance;
        MinDistancesBetweenCities_MediumMap = distance;
        MinDistancesBetweenCities_LargeMap = distance;
    }
    // Tested apart from the chain above because this item follows both the single distance and the
    // four separate ones.
    if (io.Since(76)) {
        io.Int(MinDistancesBetweenImprovements);
    }
    if (io.Since(91)) {
        io.Int(MinDistanceBetweenStartingPoints);
    }
    // An image without the turn limit has none.
    if (loading) {
        // Without this reset an image of version 130 or below would leave the limit seeded from
        // the present record. With it the value is -1, which GetPacedTurnLimit passes on unscaled;
        // from version 131 the stored limit replaces it at once.
        TurnLimit = -1;
    }
    if (io.Since(130)) {
        io.Int(TurnLimit);
    }
    if (io.Since(169)) {
        io.Int(OccupationTurnsBeforeReduction);
    }
    if (io.Since(185)) {
        io.Int(MinDistancesBetweenOutposts);
    }
    if (io.Since(198)) {
        io.Int(OwnershipTurnsBeforeCanRaze);
    }
    if (io.Since(217)) {
        io.Int(NonZOCContiguousCityUnrestPenalty);
    }
    io.Int(IsSovereignExemptFromSpellStatReqs);
    io.Int(EnableDynasties);
    if (io.Since(41)) {
        io.Int(TrainingUnitsConsumesPop);
    }
    io.Int(UnlimitedCaravans);
    if (io.Since(69)) {
        io.Int(EnableUpgradeGroup);
    }

    // 10. Texts.
    io.Text(MiniMapFogTexture);
    io.Text(MiniMapBackgroundTexture);
    if (io.Since(17)) {
        io.Text(DefaultTaxRateDef);
    }
    // Versions 19 to 21 hold four texts here that have no member any more. They are read only to
    // reach the next item; a save in one of these versions writes four empty texts in their place.
    if (io.GetVersion() >= 19 && io.GetVersion() <= 21) {
        for (int index = 0; index < 4; ++index) {
            io.SkipText();
        }
    }
    // Consumes nothing from the archive, it only fills in the fixed textures for versions 19 to
    // 21; without it the seeded names would remain. The block below starts at version 22, so it
    // cannot overwrite these in the same load. Version 18 and below match neither block and keep
    // the seeded names.
    if (loading && io.GetVersion() >= 19 && io.GetVersion() <= 21) {
        for (std::string* texture : {&SelectionCursorTextureOwner, &SelectionCursorTextureEnemy,
                                     &SelectionCursorTextureFriendly, &SelectionCursorTextureNeutral}) {
            *texture = OLD_SELECTION_TEXTURE;
        }
        for (std::string* texture : {&SelectionCursorTextureOwnerTintable, &SelectionCursorTextureEnemyTintable,
                                     &SelectionCursorTextureFriendlyTintable, &SelectionCursorTextureNeutralTintable}) {
            *texture = OLD_SELECTION_TEXTURE_TINTABLE;
        }
    }
    // Each owner kind stores its plain texture and then its tintable one. The animated textures
    // came later and form a group of their own behind these, so the three names of one kind do not
    // stand together in the form.
    if (io.Since(21)) {
        io.Text(SelectionCursorTextureOwner);
        io.Text(SelectionCursorTextureOwnerTintable);
        io.Text(SelectionCursorTextureEnemy);
        io.Text(SelectionCursorTextureEnemyTintable);
        io.Text(SelectionCursorTextureFriendly);
        io.Text(SelectionCursorTextureFriendlyTintable);
        io.Text(SelectionCursorTextureNeutral);
        io.Text(SelectionCursorTextureNeutralTintable);
    }
    if (io.Since(24)) {
        io.Text(SelectionCursorTextureOwnerAnimated);
        io.Text(SelectionCursorTextureEnemyAnimated);
        io.Text(SelectionCursorTextureFriendlyAnimated);
        io.Text(SelectionCursorTextureNeutralAnimated);
        io.Text(DestinationCursorTexture);
        io.Text(DestinationCursorTextureAnimated);
        io.Text(DestinationCursorTextureTintable);
    }
    if (io.Since(99)) {
        io.Text(DeathwardEffect);
    }
    if (loading) {
        // Same purpose as the turn limit's reset: an image of version 157 or below ends with no
        // ability name instead of the seeded one.
        SurrenderSovereignAbility.clear();
    }
    if (io.Since(157)) {
        io.Text(SurrenderSovereignAbility);
    }
    if (io.Since(163)) {
        io.Text(DefenseDisplayIcon_Higher);
        io.Text(DefenseDisplayIcon_Lower);
    }

    // 11 to 21. The lists and the material tables.
    TransferLists(archive, loading);

    // 22 to 24. Later values.
    if (io.Since(26)) {
        io.Float(ExpMultiplierOnDesignedUnits);
    }
    if (io.Since(133)) {
        io.Color(TacticalUnitIndicatorHighlightColor);
    }
    if (io.Since(27)) {
        io.Color(TacticalMoveHighlightColor);
        // The inner gate lies within the outer one because the range colour was placed second in
        // the group. Versions 28 to 135 hold five colours here, from 136 on there are six.
        if (io.Since(135)) {
            io.Color(TacticalMoveRangeHighlightColor);
        }
        io.Color(TacticalAttackHighlightColor);
        io.Color(TacticalSpellCastingHighlightColor);
        io.Color(TacticalSpellTargetHighlightColor);
        io.Color(TacticalSpellBadTargetHighlightColor);
    }
    if (io.Since(36)) {
        io.Float(MeleeAttackDistance);
        io.Float(WideAttackDistance);
    }
    if (io.Since(138)) {
        io.Float(DeathFlybackMinDistance);
        io.Float(DeathFlybackMaxDistance);
        io.Float(DeathFlybackMinTime);
        io.Float(DeathFlybackMaxTime);
    }
    if (io.Since(143)) {
        io.Int(DefaultNumTurnsToSpawnLimitedUnitType);
    }
    if (io.Since(154)) {
        io.Int(MinTurnsBetweenDiplomaticContact);
    }
    if (io.Since(183)) {
        // The one member here that is a bool; the earlier on/off values are int32 members and go
        // through Int. Stored as an int32 as well, so it takes the same room in the form.
        io.Bool(DisableTileYieldsOnBarrenEnvironment);
    }
}

// Carries on at the archive's present position with a helper of its own, and must leave it exactly
// at the first of the later values. Lists differ in how a load treats what Load seeded: the two
// maps are merged by key, the vectors are replaced, and a list whose gate is closed stays as it
// was. A change to one list's entry must be made in its read path, its write path and its least
// entry size.
void COrvaneDefs::TransferLists(CSaveArchive* archive, bool loading)
{
    CFormTransfer io(archive, loading);
    // During a load these are the lists of the temporary copy, so clearing or half filling them
    // does not touch the record in use.
    SLists& lists = m_Lists;

    // 11. Slot likelihoods, in ascending slot order; read ones are assigned
    // by key into what the record holds.
    if (loading) {
        // The argument is the least size of one entry, which bounds the count: with 40 bytes left,
        // entries of 8 bytes allow at most 5.
        const uint32_t count = archive->ReadCount(2 * INT_BYTES);
        for (uint32_t index = 0; index < count; ++index) {
            // The slot is read in a statement of its own on purpose. In a single assignment with a
            // read on both sides, the right side runs first since C++17, and slot and likelihood
            // would change places.
            const int32_t slot = archive->ReadInt32();
            // Merging example: a record with 1 -> 10 and 2 -> 20 that reads 2 -> 50 and 3 -> 5
            // ends with 1 -> 10, 2 -> 50 and 3 -> 5. Of two stored entries for one slot the later
            // wins.
            lists.slotLikelihoods[slot] = archive->ReadInt32();
        }
    } else {
        archive->WriteInt32(static_cast<int32_t>(lists.slotLikelihoods.size()));
        for (const auto& [slot, likelihood] : lists.slotLikelihoods) {
            archive->WriteInt32(slot);
            archive->WriteInt32(likelihood);
        }
    }

    // 12. Encumbrance bands; before 63 an obsolete table stood here, which
    // is read past (and written empty).
    if (io.GetVersion() < 63) {
        if (!loading) {
            archive->WriteInt32(0);
        }
        // On a save the count is 0, so the loop is skipped after the empty table is written. On a
        // load the bands seeded from the record stay, as this branch does not clear them.
        const uint32_t count = loading ? archive->ReadCount(OBSOLETE_ENCUMBRANCE_BYTES) : 0;
        for (uint32_t index = 0; index < count && !archive->HasError(); ++index) {
            io.SkipInt();
            io.SkipInt();
            io.SkipText();
            io.SkipInt();
            io.SkipInt();
        }
    } else if (loading) {
        // Bands are appended below, so the seeded ones must go first or each load would add to
        // them. This drops only the copy's references; the record in use keeps its bands until the
        // swap.
        lists.encumbranceEffects.clear();
        const uint32_t count = archive->ReadCount(ENCUMBRANCE_EFFECT_BYTES);
        // A second limit besides the remaining bytes. Setting the error also keeps the loop below
        // from starting, since its condition tests for it, and makes Load fail.
        if (count > CEncumbranceEffectDef::MAX_STORED_BANDS) {
            archive->SetError("COrvaneDefs::Load: more encumbrance bands than any data set holds");
        }
        for (uint32_t index = 0; index < count && !archive->HasError(); ++index) {
            // Held by a smart pointer from the start, so a band that is not put in the list is
            // released at the end of its turn.
            SmartPtr<CEncumbranceEffectDef> effect(MakeChildForLoad<CEncumbranceEffectDef>());
            if (!effect) {
                // The band's bytes cannot be skipped without reading them:
                // the rest of the form would be misread, so the load fails.
                EchoDebugMessage("WARNING: COrvaneDefs::Load could not create a CEncumbranceEffectDef");
                archive->SetError("COrvaneDefs::Load ran out of memory for an encumbrance band");
                break;
            }
            if (effect->Load(archive)) {
                lists.encumbranceEffects.push_back(effect);
            }
        }
    } else {
        archive->WriteInt32(static_cast<int32_t>(lists.encumbranceEffects.size()));
        // No flag for an empty slot is written, unlike for the placement requirements, so this
        // list must not contain null. The load keeps to that by adding only bands that were made
        // and read.
        for (const SmartPtr<CEncumbranceEffectDef>& effect : lists.encumbranceEffects) {
            effect->Save(archive);
        }
    }

    // 13. Rarity displays.
    if (io.Since(37)) {
        uint32_t count = static_cast<uint32_t>(lists.rarityDisplays.size());
        if (loading) {
            count = archive->ReadCount(TEXT_BYTES + COLOR_BYTES);
            // Replaces the seeded entries with that many default ones, which the loop below then
            // fills; on a save the same loop writes the existing entries. A stored count of 0
            // leaves the list empty.
            lists.rarityDisplays.assign(count, SRarityDisplay());
        } else {
            archive->WriteInt32(static_cast<int32_t>(count));
        }
        for (SRarityDisplay& entry : lists.rarityDisplays) {
            io.Text(entry.name);
            io.Color(entry.color);
        }
    }

    // 14. Threat levels.
    if (io.Since(39)) {
        uint32_t count = static_cast<uint32_t>(lists.threatLevels.size());
        if (loading) {
            count = archive->ReadCount(INT_BYTES + TEXT_BYTES + COLOR_BYTES);
            lists.threatLevels.assign(count, SThreatLevel());
        } else {
            archive->WriteInt32(static_cast<int32_t>(count));
        }
        // The stored order is kept and not sorted. It matters to the lookups: GetThreatLevel goes
        // by index, and of equal thresholds the later entry counts.
        for (SThreatLevel& entry : lists.threatLevels) {
            io.Int(entry.threshold);
            io.Text(entry.name);
            io.Color(entry.color);
        }
    }

    // 15. Mini-map terrain appearances.
    {
        // Not gated, so each version has this list; the braces only keep the name count local to
        // it.
        uint32_t count = static_cast<uint32_t>(lists.miniMapAppearances.size());
        if (loading) {
            // Three texts and three ints make at least 24 bytes, although the third text stands
            // behind the ints in the entry.
            count = archive->ReadCount(3 * TEXT_BYTES + 3 * INT_BYTES);
            lists.miniMapAppearances.assign(count, SMiniMapTerrainAppearance());
        } else {
            archive->WriteInt32(static_cast<int32_t>(count));
        }
        for (SMiniMapTerrainAppearance& entry : lists.miniMapAppearances) {
            io.Text(entry.categoryName);
            io.Text(entry.typeName);
            io.Int(entry.red);
            io.Int(entry.green);
            io.Int(entry.blue);
            io.Text(entry.textureName);
        }
    }

    // 16. Maul debuff spells; 17. forced spawn quests.
    auto transferTexts = [&](std::vector<std::string>& texts) {
        if (loading) {
            // The count is read before the vector is rebuilt, and the loop below then reads each
            // text in place. The list is replaced, not extended.
            texts.assign(archive->ReadCount(TEXT_BYTES), std::string());
        } else {
            archive->WriteInt32(static_cast<int32_t>(texts.size()));
        }
        for (std::string& text : texts) {
            io.Text(text);
        }
    };
    transferTexts(lists.maulDebuffSpells);
    // An image of version 72 or below keeps the forced quests seeded from the record.
    if (io.Since(72)) {
        transferTexts(lists.forcedSpawnQuests);
    }

    // 18. Random event frequencies.
    if (io.Since(224)) {
        uint32_t count = static_cast<uint32_t>(lists.randomEventFrequencies.size());
        if (loading) {
            count = archive->ReadCount(TEXT_BYTES + INT_BYTES);
            lists.randomEventFrequencies.assign(count, SRandomEventFrequency());
        } else {
            archive->WriteInt32(static_cast<int32_t>(count));
        }
        // Two entries of one name are both kept, in stored order; GetRandomEventFrequency answers
        // with the first.
        for (SRandomEventFrequency& entry : lists.randomEventFrequencies) {
            io.Text(entry.name);
            io.Int(entry.frequency);
        }
    }

    // 19. Materials: each table as a count and its values, then the Pewter
    // value. A stored table longer than ours is read past, not into.
    auto transferFloatTable = [&](std::array<float, MATERIAL_CODE_COUNT>& table, float& pewter) {
        if (loading) {
            // The stored count may differ from the table's 18 codes. With 20 values, 18 are taken
            // and 2 read and dropped; with 10, codes 0 to 9 are set and codes 10 to 17 keep their
            // seeded values.
            const uint32_t count = archive->ReadCount(4);
            for (uint32_t index = 0; index < count; ++index) {
                const float value = archive->ReadFloat();
                if (index < table.size()) {
                    table[index] = value;
                }
            }
        } else {
            archive->WriteInt32(MATERIAL_CODE_COUNT);
            for (float& value : table) {
                io.Float(value);
            }
        }
        // Comes right behind the table, so it is found only if the loop above has consumed each
        // stored value, the surplus ones too.
        io.Float(pewter);
    };
    transferFloatTable(MaterialSpecularIntensity, MaterialSpecularIntensity_Pewter);
    transferFloatTable(MaterialSpecularExponent, MaterialSpecularExponent_Pewter);
    if (loading) {
        const uint32_t count = archive->ReadCount(TEXT_BYTES);
        for (uint32_t index = 0; index < count; ++index) {
            if (index < MaterialEnvironmentMap.size()) {
                io.Text(MaterialEnvironmentMap[index]);
            } else {
                // A text's length is known only by reading it, so surplus names have to be read in
                // full to reach the next one.
                io.SkipText();
            }
        }
    } else {
        archive->WriteInt32(MATERIAL_CODE_COUNT);
        for (std::string& name : MaterialEnvironmentMap) {
            io.Text(name);
        }
    }
    io.Text(MaterialEnvironmentMap_Pewter);

    // 20. Placement requirements per object type: a flag before each entry
    // (0 for an empty slot). Types beyond the sixth are read and dropped.
    if (loading) {
        // The lists below are filled by appending, so the seeded requirements are removed first.
        // The staging list is not part of the form: a requirement still waiting there for
        // OnEndLoadData is not written by a save.
        for (PlacementList& list : lists.placementReqs) {
            list.clear();
        }
        const uint32_t typeCount = archive->ReadCount(INT_BYTES);
        for (uint32_t type = 0; type < typeCount && !archive->HasError(); ++type) {
            // The least entry is just the flag, since an empty slot stores nothing else; hence 4
            // bytes and not the size of a whole requirement.
            const uint32_t count = archive->ReadCount(INT_BYTES);
            for (uint32_t index = 0; index < count && !archive->HasError(); ++index) {
                if (archive->ReadInt32() == 0) {
                    // An empty slot is dropped and the later entries move down: flags 1, 0, 1 give
                    // two requirements at indices 0 and 1. An index from before a save need not
                    // fit after the load.
                    continue;
                }
                SmartPtr<CRandomPlacementReqDef> req(MakeChildForLoad<CRandomPlacementReqDef>());
                if (!req) {
                    archive->SetError("COrvaneDefs::Load ran out of memory for a placement requirement");
                    // Leaves only the inner loop; the error set just before ends the outer one
                    // through its condition.
                    break;
                }
                // Load stands first in the condition because it must run for a type out of range
                // as well: its bytes have to be consumed to reach the next entry. Only then does
                // the type decide whether the requirement is kept.
                if (req->Load(archive) && type < PLACEMENT_OBJECT_TYPE_COUNT) {
                    lists.placementReqs[type].push_back(req);
                }
            }
        }
    } else {
        archive->WriteInt32(PLACEMENT_OBJECT_TYPE_COUNT);
        for (const PlacementList& list : lists.placementReqs) {
            archive->WriteInt32(static_cast<int32_t>(list.size()));
            for (const SmartPtr<CRandomPlacementReqDef>& req : list) {
                // The flag is written for a null slot too, so that the number of flags matches the
                // count written before them.
                archive->WriteInt32(req ? 1 : 0);
                if (req) {
                    req->Save(archive);
                }
            }
        }
    }

    // 21. Starting city tile yields, in ascending name order; read ones are
    // assigned by key into what the record holds.
    if (io.Since(149)) {
        if (loading) {
            const uint32_t count = archive->ReadCount(TEXT_BYTES + 4);
            for (uint32_t index = 0; index < count && !archive->HasError(); ++index) {
                std::string name;
                io.Text(name);
                // A stored name overwrites its amount or is added; a name only in the record
                // stays. The error is tested once per entry, so a cut-off last entry can still
                // land in this map, which Load then throws away with the copy.
                lists.startingTileYields[name] = archive->ReadFloat();
            }
        } else {
            archive->WriteInt32(static_cast<int32_t>(lists.startingTileYields.size()));
            for (auto& [name, amount] : lists.startingTileYields) {
                // A map's keys are const and cannot be passed to the helper's Text, which takes a
                // changeable string, so the pair is written to the archive directly. The order
                // must match the read above: name, then amount.
                archive->WriteString(name);
                archive->WriteFloat(amount);
            }
        }
    }
}
