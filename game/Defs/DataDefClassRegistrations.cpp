/*
 * Connects the tags of the game's data definitions with the code that makes or lists them.
 * RegisterBuiltDataDefClasses goes through the types, partly through the local helpers, and gives
 * the registry a creator function, a definition list or both for a tag. Creators serve records
 * made by tag, while lists gather definitions that are looked up later. Where a tag gets both, the
 * creator must be registered before the list. BuildDataDefClassTables is a separate step that has
 * the definition modules set up their own tables.
 */
#include "game/Defs/DataDefClassRegistrations.h"

#include "engine/Data/ValueCalculator.h"
#include "engine/BeamBlueprint.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectTriggerDef.h"
#include "engine/EmitterBlueprint.h"
#include "game/AI/AICondition.h"
#include "game/AI/AIConstructionPriority.h"
#include "game/AI/AIData.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AIDomesticPolicy.h"
#include "game/AI/AIGamePhase.h"
#include "game/AI/AIMilitaryPolicy.h"
#include "game/AI/AIMilitaryStrategyType.h"
#include "game/AI/AIOrderOfBattle.h"
#include "game/AI/AIPersonality.h"
#include "game/AI/AIPlayerData.h"
#include "game/AI/AIPriority.h"
#include "game/AI/AIRelationWeight.h"
#include "game/AI/AITraitType.h"
#include "game/AI/AIUnitDesignRule.h"
#include "game/AI/AIUnitResourceLimit.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/Allegiance.h"
#include "game/Defs/City/CityCitizenType.h"
#include "game/Defs/City/CityResourceEffectDef.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/CutScene/CutSceneData.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataLinker.h"
#include "game/Defs/DungeonRoomDef.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/DungeonTypeList.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/EffectSequencerDefList.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GfxAttachment.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/EncumbranceEffectDef.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/FlavorText.h"
#include "game/Defs/FlavorTextDefList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeArtDef.h"
#include "game/Defs/GameItemTypeArtDefList.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/HistoricalFigureDef.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeArtDef.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/ItemModType.h"
#include "game/Defs/ItemModTypeEntry.h"
#include "game/Defs/ItemModTypeRegistry.h"
#include "game/Defs/ItemModTypeSpinnerEntry.h"
#include "game/Defs/MapObjectPlacementDef.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/NameGeneratorDefLists.h"
#include "game/Defs/NameProductionRule.h"
#include "game/Defs/NameRuleset.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneDefsTypeList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Defs/RandomPlacementReqDef.h"
#include "game/Defs/RarityStoreAvab.h"
#include "game/Defs/RarityType.h"
#include "game/Defs/RarityTypeLists.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/RiverData.h"
#include "game/Defs/RoadLevelDef.h"
#include "game/Defs/SoundPack.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Defs/TechBonus.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Defs/Terrain/EnvironmentCloudType.h"
#include "game/Defs/Terrain/EnvironmentDecalType.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/MountainRangeType.h"
#include "game/Defs/Terrain/MountainType.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/Terrain/PropModelTypeList.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/Terrain/TreeType.h"
#include "game/Defs/WildlandsType.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitInstanceDef.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationList.h"
#include "game/Defs/UnitFormationPosition.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitQualityType.h"
#include "game/Defs/UnitQualityTypeList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitTextureDef.h"
#include "game/Defs/UnitTextureDefLists.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/WorldZarididorurBackground.h"
#include "game/Map/MapTileInfo.h"
#include "game/Quests/ObjectiveDef.h"
#include "game/Quests/QuestChoiceDef.h"
#include "game/Quests/QuestConditionDef.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestObjectiveDef.h"
#include "game/Shell/PlayerSettings.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Spells/SpellbookDef.h"
#include "game/Spells/SpellbookDefNode.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellDefEffect.h"
#include "game/Spells/SpellRepositoryLists.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/multiplayer/MultiplayerMapDefList.h"
#include "game/Triggers/CampaignChapterDef.h"
#include "game/Triggers/CampaignDefList.h"
#include "game/Triggers/StoryEntry.h"
#include "game/Triggers/TutorialDef.h"
#include "game/Triggers/TutorialDefList.h"
#include "game/platform/MusicLayer.h"
#include "game/platform/MusicLayerDefList.h"
#include "game/platform/MusicLayerGroup.h"

#include <memory>

namespace
{
// The registry's creators hand out objects without a reference.
CDataDefObject* NewGameObjectCreationParams()
{
    // Plain new throws when memory runs out, so the registry gets no null from this creator;
    // CreateCutSceneDataPack, by contrast, uses the nothrow form and can return null.
    return new CGameObjectCreationParams();
}

// Child records that parents make through the registry by tag.
template <class T>
CDataDefObject* NewRegisteredChildDef()
{
    // T needs a default constructor and must derive from CDataDefObject, or the return does not
    // compile. Its full definition has to be visible as well, so a class registered through this
    // template needs its header among the includes. The creator is given no tag or name: whatever
    // differs between two records of a class has to be set after this returns.
    return new T();
}

// Goodie huts and dungeons, and the encounters, unit instances, treasures,
// rooms and links they hold.
void RegisterEncounterAndHutDefClasses()
{
    // Only the address of the creator is passed, so no treasure is constructed while registering.
    // The template argument and the tag must name the same class: the compiler accepts any pair,
    // and a mismatch would make one class under another's tag.
    RegisterDataDefClass(CTreasureDef::TAG, &NewRegisteredChildDef<CTreasureDef>);
    RegisterDataDefClass(CUnitInstanceDef::TAG, &NewRegisteredChildDef<CUnitInstanceDef>);
    RegisterDataDefClass(CEncounterDef::TAG, &NewRegisteredChildDef<CEncounterDef>);
    // In contrast to a creator, the list is made right now by the call in the argument, and
    // nothing in this function keeps hold of it.
    RegisterDataDefTypeList(CGoodieHutType::TAG, CreateGoodieHutTypeDefList());
    RegisterDataDefClass(CDataLinker::TAG, &NewRegisteredChildDef<CDataLinker>);
    RegisterDataDefClass(CDungeonRoomDef::TAG, &NewRegisteredChildDef<CDungeonRoomDef>);
    RegisterDataDefTypeList(CDungeonType::TAG, CreateDungeonTypeDefList());
    RegisterDataDefTypeList(CTreatyType::TAG, CreateTreatyTypeDefList());
    RegisterDataDefTypeList(CQuestLocationType::TAG, CreateQuestLocationTypeDefList());
}

// Quest defs and the objectives, conditions and choices they make, the
// objective lines conditions show, and the player settings campaigns list.
void RegisterQuestDefClasses()
{
    // Without this line, the registry would have no real class to make for the tag. A generic
    // object in its place would fail a dynamic_cast to the expected class, the kind of test
    // CCutSceneDataPack::AddChild uses to accept a child.
    RegisterDataDefClass(CQuestDef::TAG, &NewRegisteredChildDef<CQuestDef>);
    // Has to stay below the class line of the same tag. Registering the class makes the tag's list
    // anew, so in the opposite order the list from CreateQuestDefTypeList would be replaced. The
    // objectives, conditions and choices below get no list line, so their place in this function
    // is free.
    RegisterDataDefTypeList(CQuestDef::TAG, CreateQuestDefTypeList());
    RegisterDataDefClass(CQuestObjectiveDef::TAG, &NewRegisteredChildDef<CQuestObjectiveDef>);
    RegisterDataDefClass(CQuestConditionDef::TAG, &NewRegisteredChildDef<CQuestConditionDef>);
    RegisterDataDefClass(CQuestChoiceDef::TAG, &NewRegisteredChildDef<CQuestChoiceDef>);
    RegisterDataDefClass(CObjectiveDef::TAG, &NewRegisteredChildDef<CObjectiveDef>);
    // This class comes from the shell, not from the quest code, but its tag is registered here
    // with the campaigns' needs in mind; look here before adding it elsewhere.
    RegisterDataDefClass(CPlayerSettings::TAG, &NewRegisteredChildDef<CPlayerSettings>);
}

// Item types, their art defs and what is attached to item and unit models.
void RegisterItemDefClasses()
{
    // Item types and their art are two tags with two lists, so a look-up has to name the one it
    // means.
    RegisterDataDefTypeList(CGameItemType::TAG, CreateGameItemTypeDefList());
    RegisterDataDefTypeList(CGameItemTypeArtDef::TAG, CreateGameItemTypeArtDefDefList());
    // Attachments belong to the model that carries them, so they get a creator and no list of
    // their own here.
    RegisterDataDefClass(CEffectAttachment::TAG, &NewRegisteredChildDef<CEffectAttachment>);
    RegisterDataDefClass(CGfxAttachment::TAG, &NewRegisteredChildDef<CGfxAttachment>);
}

// The animation packs of unit models, their sub packs (and the entries they
// make) and the animations.
void RegisterAnimationDefClasses()
{
    // Packs, sub packs and animations are three separate lists; the entry class at the end is the
    // one type here that gets a creator instead.
    RegisterDataDefTypeList(COrvaneAnimationPack::TAG, CreateAnimationPackDefList());
    RegisterDataDefTypeList(COrvaneAnimationSubPack::TAG, CreateAnimationSubPackDefList());
    RegisterDataDefTypeList(COrvaneAnimation::TAG, CreateAnimationDefList());
    RegisterDataDefClass(COrvaneAnimationInSubPack::TAG, &NewRegisteredChildDef<COrvaneAnimationInSubPack>);
}

// Unit stat and quality types, skin and eye textures, rarity grades and
// item modifier types.
void RegisterUnitSideDefClasses()
{
    RegisterDataDefTypeList(CUnitStatType::TAG, CreateUnitStatTypeDefList());
    RegisterDataDefTypeList(CUnitQualityType::TAG, CreateUnitQualityTypeDefList());
    // Skin and eye textures are separate tags with separate lists, although both classes come from
    // one header. A search of one list does not see the other's definitions.
    RegisterDataDefTypeList(CUnitSkinTextureDef::TAG, CreateUnitSkinTextureDefList());
    RegisterDataDefTypeList(CUnitEyeTextureDef::TAG, CreateUnitEyeTextureDefList());
    RegisterDataDefTypeList(CRarityType::TAG, CreateRarityTypeDefList());
    RegisterDataDefTypeList(CRarityStoreAvab::TAG, CreateRarityStoreAvabDefList());
    RegisterDataDefTypeList(CItemModType::TAG, CreateItemModTypeDefList());
    // Made by their parents; registered so that they are no longer generic.
    RegisterDataDefClass(CItemModTypeEntry::TAG, &NewRegisteredChildDef<CItemModTypeEntry>);
    // The spinner entry has a tag of its own, so registering the plain entry above does not cover
    // it.
    RegisterDataDefClass(CItemModTypeEntry_SpinnerEntry::TAG,
                         &NewRegisteredChildDef<CItemModTypeEntry_SpinnerEntry>);
}

// Unit grouping types, formations and the positions formations make.
void RegisterUnitGroupingDefClasses()
{
    RegisterDataDefTypeList(CUnitGroupingType::TAG, CreateUnitGroupingTypeDefList());
    RegisterDataDefTypeList(CUnitFormation::TAG, CreateUnitFormationDefList());
    // The position is a part of a formation and gets a creator, while the two types above are
    // listed.
    RegisterDataDefClass(CUnitFormationPosition::TAG, &NewRegisteredChildDef<CUnitFormationPosition>);
}

// Tile designs, the objects, paths and waypoints loading stages for them,
// and the effect triggers designs make.
void RegisterTileDesignDefClasses()
{
    // Four of these five classes appear again below with a list. For CTileDesign, this line sets
    // the creator and gives the tag a new list, and the later list line puts the one from
    // CreateTileDesignDefList in its place.
    RegisterDataDefClass(CTileDesign::TAG, &NewRegisteredChildDef<CTileDesign>);
    RegisterDataDefClass(CTileDesignObject::TAG, &NewRegisteredChildDef<CTileDesignObject>);
    RegisterDataDefClass(CTileDesignPath::TAG, &NewRegisteredChildDef<CTileDesignPath>);
    RegisterDataDefClass(CTileDesignPathWaypoint::TAG, &NewRegisteredChildDef<CTileDesignPathWaypoint>);
    // The trigger is the exception of this group: it has a creator but no list line below, because
    // designs make their own triggers.
    RegisterDataDefClass(CEffectTriggerDef::TAG, &NewRegisteredChildDef<CEffectTriggerDef>);
    // After the classes: registering a class makes its list anew.
    RegisterDataDefTypeList(CTileDesign::TAG, CreateTileDesignDefList());
    // A further listed class of this group needs two lines: its creator in the block above and its
    // list in this one.
    RegisterDataDefTypeList(CTileDesignObject::TAG, CreateTileDesignObjectDefList());
    RegisterDataDefTypeList(CTileDesignPath::TAG, CreateTileDesignPathDefList());
    RegisterDataDefTypeList(CTileDesignPathWaypoint::TAG, CreateTileDesignPathWaypointDefList());
}

// Effect sequencers in the engine's registry, and the emitter and beam
// blueprints they make.
void RegisterEffectDefClasses()
{
    // The emitter and the beam are made as parts of a sequencer, so of the three classes only the
    // sequencer gets a list.
    RegisterDataDefClass(CEmitterBlueprint::TAG, &NewRegisteredChildDef<CEmitterBlueprint>);
    RegisterDataDefClass(CBeamBlueprint::TAG, &NewRegisteredChildDef<CBeamBlueprint>);
    RegisterDataDefClass(CEffectSequencerBlueprint::TAG, &NewRegisteredChildDef<CEffectSequencerBlueprint>);
    // After the class: registering a class makes its list anew.
    RegisterDataDefTypeList(CEffectSequencerBlueprint::TAG, CreateEffectSequencerDefList());
}

// The computer players' tuning: the listed types, and the parts that
// personalities, policies, phases and design rules make.
void RegisterAIDefClasses()
{
    // These five types are registered by list alone, with no creator line for them in this
    // function.
    RegisterDataDefTypeList(CAIDifficultyLevel::TAG, CreateAIDifficultyLevelDefList());
    RegisterDataDefTypeList(CAIMilitaryStrategyType::TAG, CreateAIMilitaryStrategyTypeDefList());
    RegisterDataDefTypeList(CAITraitType::TAG, CreateAITraitTypeDefList());
    RegisterDataDefTypeList(CAIPersonality::TAG, CreateAIPersonalityDefList());
    RegisterDataDefTypeList(CAIPlayerData::TAG, CreateAIPlayerDataDefList());
    // From here on come the parts with creators. No type stands in both groups, so the rule of
    // class before list does not bind the order of the lines here.
    RegisterDataDefClass(CAIGamePhase::TAG, &NewRegisteredChildDef<CAIGamePhase>);
    RegisterDataDefClass(CAIPriority::TAG, &NewRegisteredChildDef<CAIPriority>);
    RegisterDataDefClass(CAIConstructionPriority::TAG, &NewRegisteredChildDef<CAIConstructionPriority>);
    RegisterDataDefClass(CAIUnitDesignRule::TAG, &NewRegisteredChildDef<CAIUnitDesignRule>);
    RegisterDataDefClass(CAIUnitResourceLimit::TAG, &NewRegisteredChildDef<CAIUnitResourceLimit>);
    RegisterDataDefClass(CAIMilitaryPolicy::TAG, &NewRegisteredChildDef<CAIMilitaryPolicy>);
    RegisterDataDefClass(CAIDomesticPolicy::TAG, &NewRegisteredChildDef<CAIDomesticPolicy>);
    RegisterDataDefClass(CAICondition::TAG, &NewRegisteredChildDef<CAICondition>);
    RegisterDataDefClass(CAIOrderOfBattle::TAG, &NewRegisteredChildDef<CAIOrderOfBattle>);
    RegisterDataDefClass(CAIRelationWeight::TAG, &NewRegisteredChildDef<CAIRelationWeight>);
}
} // namespace

// Within one tag the class line must come before the list line; that is the order rule to keep
// when lines are moved. The function belongs before the loading of definitions: run again later,
// it would make lists anew that already hold them. A new local helper has no effect until it is
// called from here.
void RegisterBuiltDataDefClasses()
{
    // The list is built on the spot and passed as a temporary unique_ptr, so the registry must
    // take ownership for it to outlive this statement.
    RegisterDataDefTypeList(COrvaneDefs::TAG, std::make_unique<COrvaneDefsTypeList>());
    // The map manager keeps the multiplayer maps' records.
    RegisterDataDefTypeList(CMultiplayerMapData::TAG, CreateMultiplayerMapDefList());
    // This creator does the same as the template would for the class.
    RegisterDataDefClass(CGameObjectCreationParams::TAG, &NewGameObjectCreationParams);
    // The map module registers its own classes in this call. A tag it covers should not get
    // another class line further down, since the later one would make the tag's list anew.
    RegisterMapDataDefClasses();
    // The cut-scene types are likewise registered by their own module, which is why a single
    // cut-scene header is included above. CMiniCutSceneData has no line in this function: its
    // holders make it with new, without going through a tag.
    RegisterCutSceneDefClasses();
    // The seven terrain types from here down to the wildlands are registered by list alone, unlike
    // the prop models after them.
    RegisterDataDefTypeList(CTerrainType::TAG, CreateTerrainTypeDefList());
    RegisterDataDefTypeList(CEnvironmentType::TAG, CreateEnvironmentTypeDefList());
    RegisterDataDefTypeList(CForestType::TAG, CreateForestTypeDefList());
    RegisterDataDefTypeList(CTreeType::TAG, CreateTreeTypeDefList());
    RegisterDataDefTypeList(CMountainType::TAG, CreateMountainTypeDefList());
    RegisterDataDefTypeList(CMountainRangeType::TAG, CreateMountainRangeTypeDefList());
    RegisterDataDefTypeList(CWildlandsType::TAG, CreateWildlandsTypeDefList());
    // The class too, so that a holder making an unlisted one gets the real class.
    RegisterDataDefClass(CPropModelType::TAG, &NewRegisteredChildDef<CPropModelType>);
    // Second for the same reason as the quest list: the class line above would otherwise replace
    // it.
    RegisterDataDefTypeList(CPropModelType::TAG, CreatePropModelTypeDefList());
    // No type is split between a helper and this function, or between two helpers. Each helper
    // thus settles class before list for its own tags, and the helper calls can be moved as whole
    // blocks without breaking that rule.
    RegisterTileDesignDefClasses();
    RegisterEffectDefClasses();
    // Environment types make these children themselves; registered so that
    // the registry's own children of these tags are of the class too.
    RegisterDataDefClass(CEnvironmentDecalType::TAG, &NewRegisteredChildDef<CEnvironmentDecalType>);
    RegisterDataDefClass(CEnvironmentCloudType::TAG, &NewRegisteredChildDef<CEnvironmentCloudType>);
    // The creator is the tile module's own function instead of the template. Swapping in the
    // template would bypass anything that function does beyond a plain new; the same holds for the
    // game modifier, the production rule and the historical figure below.
    RegisterDataDefClass(CMapTileInfo::TAG, &CreateMapTileInfoDef);
    RegisterDataDefTypeList(CFactionConfig::TAG, CreateFactionConfigDefList());
    RegisterDataDefTypeList(CRaceType::TAG, CreateRaceTypeDefList());
    RegisterDataDefTypeList(CLogoType::TAG, CreateLogoTypeDefList());
    RegisterDataDefTypeList(CUnitType::TAG, CreateUnitTypeDefList());
    // An upgrade gets a creator here, between the lists of unit types and improvements; it has no
    // list line.
    RegisterDataDefClass(CEquipmentUpgradeDef::TAG, &NewRegisteredChildDef<CEquipmentUpgradeDef>);
    RegisterDataDefTypeList(CImprovementType::TAG, CreateImprovementTypeDefList());
    RegisterDataDefTypeList(CResourceType::TAG, CreateResourceTypeDefList());
    // One header and one class constant set serve two tags here. The shards have a list from a
    // different function, so a search under the plain resource tag goes to the other list and does
    // not turn up a shard.
    RegisterDataDefTypeList(CResourceType::SHARD_TAG, CreateResourceShardTypeDefList());
    RegisterDataDefClass(COrvaneGameModifier::TAG, &CreateOrvaneGameModifierDef);
    RegisterDataDefClass(CMedallionList::TAG, &NewRegisteredChildDef<CMedallionList>);
    // This AI class is registered here and not in the helper that follows, so a check of which AI
    // types are known has to cover both places.
    RegisterDataDefClass(CAIData::TAG, &NewRegisteredChildDef<CAIData>);
    RegisterAIDefClasses();
    // Prerequisites and production requirements are made for whatever definition holds them, so
    // both get creators and neither gets a list line.
    RegisterDataDefClass(CPrereqType::TAG, &NewRegisteredChildDef<CPrereqType>);
    RegisterDataDefClass(CProductionRequirementType::TAG, &NewRegisteredChildDef<CProductionRequirementType>);
    RegisterDataDefTypeList(CSpellDef::TAG, CreateSpellDefTypeList());
    RegisterDataDefTypeList(CSpellbookDef::TAG, CreateSpellbookDefTypeList());
    // Spells and spellbooks above are listed. Their effects, costs and nodes are parts of them and
    // get creators.
    RegisterDataDefClass(CSpellDefEffect::TAG, &NewRegisteredChildDef<CSpellDefEffect>);
    RegisterDataDefClass(CSpellResourceCost::TAG, &NewRegisteredChildDef<CSpellResourceCost>);
    RegisterDataDefClass(CSpellbookDefNode::TAG, &NewRegisteredChildDef<CSpellbookDefNode>);
    RegisterDataDefTypeList(CAbilityBonus::TAG, CreateAbilityBonusDefList());
    // An option belongs to the bonus type registered just above and is therefore made by tag, not
    // listed.
    RegisterDataDefClass(CAbilityBonusOption::TAG, &NewRegisteredChildDef<CAbilityBonusOption>);
    RegisterDataDefTypeList(CCityCitizenType::TAG, CreateCityCitizenTypeDefList());
    RegisterDataDefTypeList(CCityResourceEffectDef::TAG, CreateCityResourceEffectDefList());
    RegisterDataDefTypeList(CCityWallSet::TAG, CreateCityWallSetDefList());
    RegisterDataDefTypeList(CRiverData::TAG, CreateRiverDataDefList());
    RegisterDataDefTypeList(CRoadLevelDef::TAG, CreateRoadLevelDefList());
    RegisterDataDefTypeList(CSoundPack::TAG, CreateSoundPackDefList());
    RegisterDataDefTypeList(CTaxRateDef::TAG, CreateTaxRateDefList());
    RegisterDataDefTypeList(CPlayerAbilityType::TAG, CreatePlayerAbilityTypeList());
    RegisterDataDefTypeList(CImprovementTypeArtDef::TAG, CreateImprovementTypeArtDefList());
    // The art def is listed and its sub pack gets a creator, a split like that of a pack and its
    // parts elsewhere in these definitions.
    RegisterDataDefClass(CImprovementTypeArtSubPack::TAG, &NewRegisteredChildDef<CImprovementTypeArtSubPack>);
    RegisterDataDefTypeList(CInfoCardBackground::TAG, CreateInfoCardBackgroundDefList());
    RegisterDataDefTypeList(CWorldZarididorurBackground::TAG, CreateWorldZarididorurBackgroundDefList());
    RegisterEncounterAndHutDefClasses();
    RegisterQuestDefClasses();
    RegisterItemDefClasses();
    RegisterDataDefTypeList(CTechCategory::TAG, CreateTechCategoryDefList());
    RegisterDataDefTypeList(CTechData::TAG, CreateTechDataDefList());
    RegisterDataDefTypeList(CTechTree::TAG, CreateTechTreeDefList());
    RegisterDataDefClass(CTechBonus::TAG, &NewRegisteredChildDef<CTechBonus>);
    // The name generator's classes live in a namespace of their own, so tag and creator need the
    // qualified name. Rulesets are listed; the rules in them are made by the creator on the next
    // line.
    RegisterDataDefTypeList(NameGenerator::CRuleset::TAG, CreateNameRulesetDefList());
    RegisterDataDefClass(NameGenerator::CProductionRule::TAG, &CreateProductionRuleDef);
    RegisterDataDefTypeList(CFlavorText::TAG, CreateFlavorTextDefList());
    // Layered music groups belong to their manager; the layer elements reach
    // it through their group.
    RegisterDataDefTypeList(CMusicLayerGroup::TAG, CreateMusicLayerGroupDefList());
    // Intro and main layers are the same class under two tags, with the same creator function. As
    // the creator is not told the tag, a new layer does not learn from it which of the two it is;
    // that has to be settled after creation.
    RegisterDataDefClass(CMusicLayer::INTRO_TAG, &NewRegisteredChildDef<CMusicLayer>);
    RegisterDataDefClass(CMusicLayer::MAIN_TAG, &NewRegisteredChildDef<CMusicLayer>);
    RegisterDataDefClass(CHistoricalFigureDef::TAG, &CreateHistoricalFigureDef);
    // The three helpers for unit data come late in the sequence, but nothing earlier in this
    // function registers a type of theirs.
    RegisterUnitSideDefClasses();
    RegisterAnimationDefClasses();
    RegisterUnitGroupingDefClasses();
    // Tutorial lessons keep a list; story entries are made by their campaign.
    RegisterDataDefTypeList(CTutorialDef::TAG, CreateTutorialDefList());
    RegisterDataDefClass(CStoryEntry::TAG, &NewRegisteredChildDef<CStoryEntry>);
    // A campaign book's pages are made for their element and handed to the
    // book.
    RegisterDataDefClass(COpenCampaignBookPage::TAG, &NewRegisteredChildDef<COpenCampaignBookPage>);
    // Campaign scenarios keep a list; their chapters are made by them.
    RegisterDataDefTypeList("Campaign", CreateCampaignDefList());
    // The list above is registered under a tag written out as text, while the chapter uses its
    // class constant. The written tag must match what look-ups use, and the compiler cannot check
    // that.
    RegisterDataDefClass(CCampaignChapterDef::TAG, &NewRegisteredChildDef<CCampaignChapterDef>);
}

// Registering a class does not fill the tables its module may need, so a new definition type with
// such a step needs a call here as well as its line in the function above. Neither function calls
// the other; the caller has to run both.
void BuildDataDefClassTables()
{
    // The calls pass nothing to one another. Any dependence between them runs through state inside
    // their modules, so check those before changing the order.
    BuildDefsTagTable();
    BuildCreationParamsTagTable();
    // Called on the class without an object, so what it registers is not tied to a single
    // calculator.
    CValueCalculator::RegisterFieldNames();
    BuildMapDataDefTables();
    InitAllegianceNameHashes();
    BuildGameModifierTagTable();
    BuildMapObjectPlacementDefTagTable();
    BuildResourceTypeTagTable();
    BuildPrereqKindTable();
    BuildSpellDefTables();
    BuildAbilityBonusOptionTagMap();
    BuildRandomPlacementReqTagTable();
    BuildCityCitizenTypeTagMap();
    BuildCityResourceEffectDefTagMap();
    BuildTaxRateDefTagMap();
    RegisterEncumbranceEffectTags();
    // Of the AI types, three have a step here. The domestic policy is registered by creator, the
    // strategy and trait types by list, so the need for this step does not follow from the kind of
    // registration.
    InitAIDomesticPolicyFieldNames();
    InitAIMilitaryStrategyTypeFieldNames();
    InitAITraitTypeFieldNames();
}
