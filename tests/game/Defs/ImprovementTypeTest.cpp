/*
 * Checks how improvement types come into being and are kept: read from XML, finished at the end of
 * the load, saved to and restored from archives, and found by name or hash. The base fixture loads
 * the authored types, and single tests append more from inline XML. Round trips are compared both
 * as bytes and as a text that lists a type's fields. The registry is global, so tests compare its
 * size with the size at their start. A second fixture adds a world on top and founds a city on the
 * loaded outpost.
 */
#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/AI/AIData.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechBonus.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Takes over the counted reference that the lookup returns, so the caller has nothing to release.
// The pointer is empty for an unknown name, which several tests use to show that a type does not
// exist.
SmartPtr<CImprovementType> FindType(const char* name)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(name));
    return type;
}

// A type outside the registry, freed with its last reference.
SmartPtr<CImprovementType> NewUnlistedType()
{
    auto* type = new CImprovementType();
    // Has to be cleared for the object to go with its last reference. The registry does not know
    // this type, so no reset would free it later.
    type->SetKeepAlive(0);
    return SmartPtr<CImprovementType>(type);
}

// Every field a type shows, children included: what a round trip keeps
// (the upgrade sources are linked again by the end of load, not stored).
std::string DescribeImprovementType(const CImprovementType& type)
{
    std::string text = DescribeDefinition(type) + "|" + type.GetDisplayName() + "|" + type.GetAIName() + "|" +
                       type.GetDescription() + "|" + type.GetQuote() + "|" + type.GetArtDef() + "|" +
                       type.GetSpecialType() + "|" + type.GetSpecialBuildingType() + "|";
    // These fields are read through the lookup by name, which leaves the value alone when it does
    // not know the name. A name that is not found would show -999 for both types compared, so a
    // field added here must be spelled the way the lookup knows it.
    for (const char* field :
         {"IsCityHub", "InitialPopulation", "BuildableTiles", "BuildRadius", "RequiresCity", "ShownInBuildList",
          "HideInZarididorur", "PlacementLimitRadius", "IsUpgradeTarget", "UpgradeTier", "ReqCityLevel",
          "RequiresResource", "TurnsToProduceResourceOrLimitedUnit", "ZOCMinRadius", "ZOCMaxRadius",
          "ZOCRadiusTurnsBeforeUpdate", "ZOCPower", "Sight", "LaborToBuild", "AllowedPerFaction", "AllowedPerCity",
          "AllowedPerGame", "CitywideDuplicateImpLimit", "IgnoreDuplicateImpLimit", "RequiresCityImprovement",
          "ItemShopCostMultiplier", "RequiresForceUnlock", "EncloseInCityWalls", "IsEmptyLot", "IsOutpostUpgrade",
          "OutpostBonuses_FriendlyOnly", "OutpostBonuses_EnemyOnly"}) {
        double value = -999.0;
        type.FindNumericField(field, &value);
        text += std::string(field) + "=" + std::to_string(value) + ";";
    }
    text += "zoc" + std::to_string(type.IsZOCPowerDefault()) + std::to_string(type.IsZOCRadiusDefault());
    text += "|rarity" + std::to_string(type.GetRarity()) + "|req";
    // Required improvements are held as name hashes, so the text shows numbers here and not names.
    for (uint32_t hash : type.GetRequiredImprovements()) {
        text += std::to_string(hash) + ",";
    }
    text += "|res";
    for (int32_t i = 0; i < type.GetSupportedResourceTypeCount(); ++i) {
        text += std::string(type.GetSupportedResourceType(i)) + ",";
    }
    text += "|up";
    for (int32_t i = 0; i < type.GetUpgradesToImprovementCount(); ++i) {
        text += std::string(type.GetUpgradesToImprovementName(i)) + ",";
    }
    text += "|stats";
    for (const auto& stat : type.GetBattleStats()) {
        text += stat.first + "=" + std::to_string(stat.second) + ",";
    }
    text += "|shop";
    for (const std::string& item : type.GetUnlocksShopItems()) {
        text += item + ",";
    }
    text += "|prereqs";
    for (const CPrereqType* prereq : type.GetPrereqs()) {
        text += prereq->GetType() + ":" + prereq->GetTarget() + ":" + prereq->GetAttribute() + ":" +
                std::to_string(prereq->GetValue()) + ",";
    }
    text += "|mods";
    // The ownership mark is part of the text, so a modifier restored from an image must be marked
    // as owned just like one read from XML.
    for (const COrvaneGameModifier* modifier : type.GetGameModifiers()) {
        text += modifier->ModType + ":" + modifier->Attribute + ":" + modifier->StrVal + ":" +
                std::to_string(modifier->Value) + ":" + std::to_string(modifier->PerTurn) + ":" +
                std::to_string(modifier->IsOwnedByImprovementType()) + ",";
    }
    text += "|bonuses";
    for (const CTechBonus* bonus : type.GetTechBonuses()) {
        text += std::string(bonus->GetInternalName()) + ":" + bonus->GetTech() + ":" + bonus->GetDisplayName() + ",";
    }
    text += "|hints" + std::to_string(type.GetAIDataList().GetHintCount()) + "|scene";
    // The scene comes with a counted reference, which the SmartPtr takes over. A type without a
    // scene adds nothing after the label.
    SmartPtr<CMiniCutSceneData> scene;
    scene.Attach(type.GetMiniCutScene());
    if (scene) {
        text += scene->GetKingdomCutScene() + ":" + scene->GetTitleTag() + ":" + scene->GetTextTag();
    }
    return text;
}

// The authored improvement types loaded.
class ImprovementTypeTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        LoadAuthored();
    }

    // Kept apart from SetUp so that a test can reset the definitions and load them again while a
    // log is listening.
    void LoadAuthored()
    {
        const std::string text = ReadDataFile("ImprovementTypes.xml");
        ASSERT_FALSE(text.empty());
        ReadXml(text, "ImprovementTypes.xml");
        FinishLoadingAllDefinitions();
    }

    // A type read from one XML element and finished.
    SmartPtr<CImprovementType> ReadType(const std::string& name, const std::string& body)
    {
        // The element goes through the normal XML path, so a name that already exists fills the
        // existing type and does not make a new one. Name and body are not escaped and must be
        // valid XML.
        ReadXml("<ImprovementTypes><ImprovementType InternalName=\"" + name + "\">" + body +
                "</ImprovementType></ImprovementTypes>");
        // Works over the whole registry and not just the new type, which is why upgrade links from
        // and to authored types are right when this returns.
        EndLoadImprovementTypes();
        return FindType(name.c_str());
    }
};
} // namespace

// The authored data must load without a warning or an error, and its outpost must be fit to be a
// city hub, since founding a city depends on it.
TEST_F(ImprovementTypeTest, AuthoredFileLoadsCleanlyWithAnOutpostHub)
{
    CTestLog log;
    // SetUp has already loaded the file, but before the log was opened. Resetting and loading
    // again brings the messages under the log's eye.
    ResetDefinitions();
    LoadAuthored();
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();

    SmartPtr<CImprovementType> outpost = FindType("Outpost");
    ASSERT_TRUE(outpost);
    EXPECT_EQ(outpost->IsCityHub(), 1);
    EXPECT_EQ(outpost->IsShownInBuildList(), 0);
    EXPECT_EQ(outpost->IsZOCRadiusDefault(), 0);
    EXPECT_EQ(GetImprovementTypeQuarters("Outpost"), 15u);
    for (const char* name : {"Farm", "Mine", "LumberMill"}) {
        SmartPtr<CImprovementType> type = FindType(name);
        ASSERT_TRUE(type) << name;
        EXPECT_EQ(type->IsCityHub(), 0) << name;
        // A type with no labour cost would be finished for nothing, so the ordinary buildings must
        // have one.
        EXPECT_GT(type->GetLaborToBuild(), 0.0f) << name;
    }

    // The upgrade chain is linked once everything is read.
    SmartPtr<CImprovementType> deepMine = FindType("DeepMine");
    SmartPtr<CImprovementType> mine = FindType("Mine");
    ASSERT_TRUE(deepMine);
    ASSERT_TRUE(mine);
    EXPECT_EQ(deepMine->IsUpgradeTarget(), 1);
    ASSERT_EQ(deepMine->GetUpgradedFromTypes().size(), 1u);
    // Sources are stored as unsigned name hashes, while GetNameHash is signed; the cast makes the
    // two comparable.
    EXPECT_EQ(int32_t(deepMine->GetUpgradedFromTypes()[0]), mine->GetNameHash());
    EXPECT_EQ(mine->IsUpgradeTarget(), 0);
}

// FindNumericField reaches the fields by their XML tags, but also flags such as ZOCPowerIsDefault
// and battle stats by their own names. The answer is a double whatever the field's type.
TEST_F(ImprovementTypeTest, NumericFieldsAreFoundByTagAndTheArtByTypeName)
{
    struct SCase
    {
        const char* type;
        const char* field;
        double expected;
    };
    const SCase cases[] = {
        {"Outpost", "IsCityHub", 1.0},
        {"Outpost", "Sight", 3.0},
        {"Outpost", "ZOCMinRadius", 2.0},
        {"Outpost", "ZOCRadiusIsDefault", 0.0},
        {"Outpost", "ZOCPowerIsDefault", 1.0},
        {"Outpost", "AllowedPerGame", -1.0},     // the type's own "no limit"
        {"Farm", "LaborToBuild", 20.0},
        {"Farm", "AllowedPerCity", 3.0},
        {"Farm", "EncloseInCityWalls", 0.0},
        {"Farm", "ItemShopCostMultiplier", 1.0},
        {"Farm", "Food", 2.0},                   // a named battle stat
        {"Farm", "IsEmptyLot", 0.0},
        {"Farm", "HideInBuildList", 0.0},
        {"Farm", "NoSuchField", 42.0},           // not found: left alone
    };
    for (const SCase& c : cases) {
        SmartPtr<CImprovementType> type = FindType(c.type);
        ASSERT_TRUE(type) << c.type;
        // 42 is not the expected value of any known field in the table, so a field that was not
        // found shows itself by leaving it in place.
        double value = 42.0;
        type->FindNumericField(c.field, &value);
        EXPECT_DOUBLE_EQ(value, c.expected) << c.type << " " << c.field;
    }
    EXPECT_EQ(GetImprovementTypeQuarters("outpost"), 15u);   // the default art covers the tile
    // An unknown name and a null name both cover no quarter of a tile.
    EXPECT_EQ(GetImprovementTypeQuarters("NoSuchType"), 0u);
    EXPECT_EQ(GetImprovementTypeQuarters(nullptr), 0u);
    EXPECT_FALSE(ImprovementTypeClaimsNoTiles("Farm"));
    EXPECT_FALSE(ImprovementTypeWantsPlantingEffect("Farm"));
}

// Feeds one type with awkward texts: an empty flag, a word for a number, a fraction, duplicates,
// and tags in the wrong letter case. Each has a fixed reading, which the authored data may rely
// on.
TEST_F(ImprovementTypeTest, TagTextsAreReadAsTheDataMeansThem)
{
    // Opened before the type is read, since the overwrite warning is written during the read.
    CTestLog log;
    SmartPtr<CImprovementType> type = ReadType("Odd_EmptyLot",
        "<IsCityHub></IsCityHub><HideInBuildList>true</HideInBuildList><LaborToBuild>12.7</LaborToBuild>"
        "<ZOCMinRadius>6</ZOCMinRadius><SupportedResourceType>Food</SupportedResourceType>"
        "<SupportedResourceType>food</SupportedResourceType><UnitStat_Attack>2</UnitStat_Attack>"
        "<UnitStat_Attack>oops</UnitStat_Attack><RequiredImprovement>Farm</RequiredImprovement>"
        "<Rarity>3</Rarity><HideInZarididorur>0</HideInZarididorur><zocpower>5</zocpower>"
        "<displayname>Odd</displayname>");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->IsCityHub(), 0);
    EXPECT_EQ(type->IsShownInBuildList(), 1);        // "true" is no number
    EXPECT_FLOAT_EQ(type->GetLaborToBuild(), 12.0f);  // whole labour only
    EXPECT_EQ(type->GetZOCMinRadius(), 6);
    // Giving just one of the two radii is enough to end the default state.
    EXPECT_EQ(type->IsZOCRadiusDefault(), 0);
    // The load does not put the two radii in order: the minimum of 6 stays above the default
    // maximum of 3.
    EXPECT_EQ(type->GetZOCMaxRadius(), 3);            // the rule default
    EXPECT_EQ(type->IsZOCPowerDefault(), 1);
    // The type's own tags are exact: in other letters they are battle stats.
    EXPECT_EQ(type->GetBattleStats().count("zocpower"), 1u);
    EXPECT_EQ(type->GetBattleStats().count("displayname"), 1u);
    EXPECT_EQ(type->GetDisplayName(), "");
    // The same resource in other letters is not added a second time.
    EXPECT_EQ(type->GetSupportedResourceTypeCount(), 1);
    EXPECT_EQ(type->HasSupportedResourceType("FOOD"), 1);
    ASSERT_EQ(type->GetBattleStats().count("UnitStat_Attack"), 1u);
    EXPECT_FLOAT_EQ(type->GetBattleStats().at("UnitStat_Attack"), 0.0f);  // the later text wins
    EXPECT_EQ(log.Count("is attempting to overwrite battle stat UnitStat_Attack"), 1u) << log.Read();
    ASSERT_EQ(type->GetRequiredImprovements().size(), 1u);
    // The name is hashed when it is read. The type keeps no text of it, so the hash is what can be
    // compared.
    EXPECT_EQ(type->GetRequiredImprovements()[0], HashName("Farm"));
    EXPECT_FLOAT_EQ(type->GetRarity(), 3.0f);
    // The lot is hidden from the lore book whatever its text says.
    EXPECT_EQ(type->IsEmptyLot(), 1);
    EXPECT_EQ(type->GetHideInZarididorur(), 1);

    SmartPtr<CImprovementType> lower = ReadType("Odd_emptylot2", "<HideInBuildList>2</HideInBuildList>");
    ASSERT_TRUE(lower);
    // The empty-lot mark comes from the type's name and not from a tag. This name has the word in
    // other letters and does not get the mark.
    EXPECT_EQ(lower->IsEmptyLot(), 0);
    // 2 hides the type just as 1 does, unlike the word in the type above.
    EXPECT_EQ(lower->IsShownInBuildList(), 0);
}

// Two kinds of damage are treated differently. A well-formed element without a name costs only
// itself, while a document that does not parse costs everything in it.
TEST_F(ImprovementTypeTest, BrokenElementsAreReportedAndTheRestStillLoads)
{
    const int32_t before = GetImprovementTypeCount();
    CTestLog log;
    ReadXml("<ImprovementTypes><ImprovementType><Sight>2</Sight></ImprovementType>"
            "<ImprovementType InternalName=\"Well\"><Sight>1</Sight></ImprovementType></ImprovementTypes>");
    EXPECT_EQ(log.Count("WARNING: ImprovementType: an element without an internal name is skipped"), 1u)
        << log.Read();
    // Of the two elements only the named one became a type.
    EXPECT_EQ(GetImprovementTypeCount(), before + 1);
    EXPECT_TRUE(FindType("Well"));

    // Cut off mid-element: nothing of the file is read, not even the type
    // before the cut.
    const std::string cut = "<ImprovementTypes><ImprovementType InternalName=\"Ruin\"><Sight>2</Sight><Labor";
    // Called directly and not through the ReadXml helper, so that the failure code itself can be
    // checked.
    EXPECT_EQ(GenericLoadXMLBuffer(cut.data(), cut.size(), "cut.xml", nullptr, nullptr, 0), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: XML parse error in cut.xml"), 1u) << log.Read();
    EXPECT_FALSE(FindType("Ruin"));
    // The one type above the starting count is still the well from the first document.
    EXPECT_EQ(GetImprovementTypeCount(), before + 1);
}

// Names are matched without regard to letter case, so this element finds the authored farm. Single
// values are overwritten, lists grow, and what the element does not mention stays as it was.
TEST_F(ImprovementTypeTest, SecondElementOfANameFillsTheSameType)
{
    const int32_t before = GetImprovementTypeCount();
    SmartPtr<CImprovementType> farm = ReadType("farm", "<Sight>4</Sight><SupportedResourceType>Grain</SupportedResourceType>");
    ASSERT_TRUE(farm);
    EXPECT_EQ(GetImprovementTypeCount(), before);
    // The first spelling of the name is kept.
    EXPECT_STREQ(farm->GetInternalName(), "Farm");
    EXPECT_EQ(farm->GetSight(), 4);
    // One authored resource and the added grain make 2.
    EXPECT_EQ(farm->GetSupportedResourceTypeCount(), 2);
    EXPECT_EQ(farm->GetAllowedPerCity(), 3);
}

// Saves one type and loads it into an empty one, then does the same with the whole registry block,
// once cut short and once complete.
TEST_F(ImprovementTypeTest, ImageRoundTripKeepsFieldsAndTruncatedBlockIsDropped)
{
    SmartPtr<CImprovementType> mine = FindType("Mine");
    ASSERT_TRUE(mine);
    const std::vector<uint8_t> bytes = SaveToBytes(*mine, DEFINITION_STREAM_VERSION);
    CImprovementType copy;
    // The object lives on the stack and must not be freed through its count. This extra reference
    // keeps balanced pairs of AddRef and Release during the load from bringing the count to zero.
    copy.AddRef();
    ASSERT_EQ(LoadFromBytes(copy, bytes), 1);
    // Saving the copy again must give the same bytes, which shows that the load kept what the save
    // had written.
    EXPECT_EQ(SaveToBytes(copy, DEFINITION_STREAM_VERSION), bytes);
    EXPECT_STREQ(copy.GetInternalName(), "Mine");
    EXPECT_EQ(copy.GetSupportedResourceTypeCount(), 2);
    EXPECT_STREQ(copy.GetUpgradesToImprovementName(0), "DeepMine");

    // A cut block logs, keeps what was there and drops what it had read.
    auto stream = MakeReadableStream([](CSaveArchive& archive) { SaveImprovementTypes(&archive); });
    // The block is saved a second time because cutting it needs the raw bytes and their length.
    // The stream above stays whole for the last part of the test.
    const uint8_t* whole = nullptr;
    size_t length = 0;
    CSaveArchive writer("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    SaveImprovementTypes(&writer);
    ASSERT_EQ(writer.GetBuffer(&whole, &length), 1);
    CSaveArchive cut("test stream", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    // Only the last ten bytes are taken away, so the failure comes late, after much of the block
    // has been read. The types read by then must not stay in the registry.
    ASSERT_EQ(cut.OpenFromMemory(whole, length - 10, 0, 1), 1);
    const int32_t before = GetImprovementTypeCount();
    CTestLog log;
    EXPECT_EQ(LoadImprovementTypes(&cut), 0);
    EXPECT_EQ(log.Count("ERROR: ImprovementType: the improvement type block could not be read"), 1u) << log.Read();
    EXPECT_EQ(GetImprovementTypeCount(), before);

    // A whole block appends, and lookups find the earlier of two like names.
    EXPECT_EQ(LoadImprovementTypes(stream.get()), 1);
    // Loading a block does not merge by name, unlike reading XML: each type is appended again, so
    // the count doubles.
    EXPECT_EQ(GetImprovementTypeCount(), 2 * before);
    SmartPtr<CImprovementType> first = FindType("Mine");
    EXPECT_EQ(first.Get(), mine.Get());
}

// One type uses the tags and child elements together, with values that differ from the defaults in
// most places. It then joins the authored types in the round trip at the end.
TEST_F(ImprovementTypeTest, EveryTagAndChildIsReadAndEveryAuthoredTypeSurvivesTheImage)
{
    SmartPtr<CImprovementType> full = ReadType("Full",
        "<DisplayName>Full</DisplayName><AIName>FullAI</AIName><Description>D</Description><Quote>Q</Quote>"
        "<ArtDef>Art_Full</ArtDef><SpecialType>ST</SpecialType><SpecialBuildingType>SBT</SpecialBuildingType>"
        "<RequiredImprovement>Farm</RequiredImprovement><RequiresCityImprovement>4</RequiresCityImprovement>"
        "<IsCityHub>T</IsCityHub><RequiresCity>0</RequiresCity><InitialPopulation>2</InitialPopulation>"
        "<RequiresResource>1</RequiresResource><SupportedResourceType>Metal</SupportedResourceType>"
        "<TurnsToProduceResourceOrLimitedUnit>6</TurnsToProduceResourceOrLimitedUnit>"
        "<PlacementLimitRadius>3</PlacementLimitRadius><ZOCMinRadius>1</ZOCMinRadius><ZOCMaxRadius>5</ZOCMaxRadius>"
        "<ZOCRadiusTurnsBeforeUpdate>7</ZOCRadiusTurnsBeforeUpdate><ZOCPower>2.5</ZOCPower><Sight>4</Sight>"
        "<LaborToBuild>33</LaborToBuild><AllowedPerFaction>2</AllowedPerFaction><AllowedPerCity>1</AllowedPerCity>"
        "<AllowedPerGame>5</AllowedPerGame><CitywideDuplicateImpLimit>3</CitywideDuplicateImpLimit>"
        "<BuildableTiles>9</BuildableTiles><BuildRadius>2</BuildRadius>"
        "<IgnoreDuplicateImpLimit>1</IgnoreDuplicateImpLimit><UpgradesToImprovement>Mine</UpgradesToImprovement>"
        "<ReqCityLevel>3</ReqCityLevel><HideInBuildList>1</HideInBuildList><UnlocksShopItem>Item_A</UnlocksShopItem>"
        "<UnlocksShopItem>item_a</UnlocksShopItem><RequiresForceUnlock>1</RequiresForceUnlock>"
        "<HideInZarididorur>1</HideInZarididorur><EncloseInCityWalls>0</EncloseInCityWalls>"
        "<IsOutpostUpgrade>1</IsOutpostUpgrade><OutpostBonuses_FriendlyOnly>1</OutpostBonuses_FriendlyOnly>"
        "<OutpostBonuses_EnemyOnly>1</OutpostBonuses_EnemyOnly><UpgradeTier>4</UpgradeTier>"
        "<ItemShopCostMultiplier>0.75</ItemShopCostMultiplier><Rarity>20</Rarity><UnitStat_Attack>2</UnitStat_Attack>"
        "<Prereq><Type>Race</Type><Target>Player</Target><Attribute>Race_Dwarf</Attribute></Prereq>"
        "<GameModifier><ModType>Resource</ModType><Attribute>Gold</Attribute><Value>3</Value></GameModifier>"
        "<TechBonus InternalName=\"TB\"><Tech>Tech_X</Tech><DisplayName>B</DisplayName></TechBonus>"
        "<AIData InternalName=\"H\"><AIPersonality>AI_General</AIPersonality><AIPriority>2</AIPriority></AIData>"
        "<Medallions><Default>m.png</Default></Medallions>"
        "<MiniCutSceneData><FirstTimeEncounterCutscene_Kingdom>K</FirstTimeEncounterCutscene_Kingdom>"
        "<FirstTimeEncounterCutscene_TitleTag>T</FirstTimeEncounterCutscene_TitleTag></MiniCutSceneData>");
    // IsCityHub is written as T here and still reads as 1, while an empty text for the same tag
    // reads as 0.
    ASSERT_TRUE(full);
    struct SCase
    {
        const char* field;
        double expected;
    };
    const SCase cases[] = {
        {"IsCityHub", 1}, {"RequiresCity", 0}, {"InitialPopulation", 2}, {"RequiresResource", 1},
        {"TurnsToProduceResourceOrLimitedUnit", 6}, {"PlacementLimitRadius", 3}, {"ZOCMinRadius", 1},
        {"ZOCMaxRadius", 5}, {"ZOCRadiusTurnsBeforeUpdate", 7}, {"ZOCPower", 2.5}, {"Sight", 4},
        {"LaborToBuild", 33}, {"AllowedPerFaction", 2}, {"AllowedPerCity", 1}, {"AllowedPerGame", 5},
        {"CitywideDuplicateImpLimit", 3}, {"BuildableTiles", 9}, {"BuildRadius", 2}, {"IgnoreDuplicateImpLimit", 1},
        {"ReqCityLevel", 3}, {"ShownInBuildList", 0}, {"RequiresForceUnlock", 1}, {"HideInZarididorur", 1},
        {"EncloseInCityWalls", 0}, {"IsOutpostUpgrade", 1}, {"OutpostBonuses_FriendlyOnly", 1},
        {"OutpostBonuses_EnemyOnly", 1}, {"UpgradeTier", 4}, {"ItemShopCostMultiplier", 0.75},
        {"RequiresCityImprovement", 4}, {"UnitStat_Attack", 2},
    };
    // No row expects -1, so a field that is reported as found but never written would fail the
    // comparison.
    for (const SCase& c : cases) {
        double value = -1.0;
        EXPECT_TRUE(full->FindNumericField(c.field, &value)) << c.field;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.field;
    }
    EXPECT_FLOAT_EQ(full->GetRarity(), 20.0f);
    // The two spellings of the shop item differ only in letter case and count as one.
    EXPECT_EQ(full->GetUnlocksShopItems().size(), 1u);
    EXPECT_EQ(full->GetBattleStats().size(), 1u);   // the medallions' fields stay theirs
    ASSERT_EQ(full->GetPrereqs().size(), 1u);
    ASSERT_EQ(full->GetGameModifiers().size(), 1u);
    // Reading a modifier inside an improvement type marks it as owned by that type.
    EXPECT_EQ(full->GetGameModifiers()[0]->IsOwnedByImprovementType(), 1);
    ASSERT_EQ(full->GetTechBonuses().size(), 1u);
    EXPECT_EQ(full->GetAIDataList().GetHintCount(), 1u);
    EXPECT_FLOAT_EQ(full->GetAIHintValue("AI_General", false, false), 2.0f);
    // A personality without a hint gets the neutral value 1, not 0.
    EXPECT_FLOAT_EQ(full->GetAIHintValue("AI_Nobody", false, false), 1.0f);
    SmartPtr<CMiniCutSceneData> scene;
    scene.Attach(full->GetMiniCutScene());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetKingdomCutScene(), "K");

    // Every type, the full one and the authored ones, saves, loads into a
    // fresh type and saves again to the same bytes and the same fields.
    for (int32_t i = 0; i < GetImprovementTypeCount(); ++i) {
        SmartPtr<CImprovementType> type;
        // The lookup by index returns a counted reference too, so each round takes it over and
        // releases it.
        type.Attach(GetImprovementTypeByIndex(i));
        SCOPED_TRACE(type->GetInternalName());
        const std::vector<uint8_t> bytes = SaveToBytes(*type, DEFINITION_STREAM_VERSION);
        // The copy stays outside the registry. Otherwise the count in the loop condition would
        // grow with each round.
        SmartPtr<CImprovementType> copy = NewUnlistedType();
        ASSERT_EQ(LoadFromBytes(*copy, bytes), 1);
        EXPECT_EQ(SaveToBytes(*copy, DEFINITION_STREAM_VERSION), bytes);
        // The bytes alone would not reveal a field that is neither saved nor loaded: both images
        // would agree. Here such a field shows up as soon as the original's value differs from the
        // default.
        EXPECT_EQ(DescribeImprovementType(*copy), DescribeImprovementType(*type));
    }
}

// Writes a type in the layout of an older version and reads it back. Fields which that layout has
// no place for must get the defaults of a new type, and the shared ones must keep their values.
TEST_F(ImprovementTypeTest, OlderImagesKeepTheDefaultsOfRowsTheyLack)
{
    SmartPtr<CImprovementType> palisade = FindType("Palisade");
    ASSERT_TRUE(palisade);
    // Makes sure that the source differs from the default of 0. Without this the check on the copy
    // below would prove nothing.
    ASSERT_EQ(palisade->IsOutpostUpgrade(), 1);
    // Version 188: no shop multiplier, no upgrade tier, no outpost flags, a
    // discarded text after SpecialType, the required names as texts.
    const std::vector<uint8_t> bytes = SaveToBytes(*palisade, 188);
    SmartPtr<CImprovementType> copy = NewUnlistedType();
    ASSERT_EQ(LoadFromBytes(*copy, bytes), 1);
    EXPECT_EQ(copy->IsOutpostUpgrade(), 0);
    EXPECT_EQ(copy->GetOutpostBonusesFriendlyOnly(), 0);
    // The default tier is 1, not 0.
    EXPECT_EQ(copy->GetUpgradeTier(), 1);
    // The shared fields also show that the reader stays in step with the old layout. If the
    // discarded text were not read past, the data after it would be taken from the wrong place.
    EXPECT_EQ(copy->GetSpecialBuildingType(), palisade->GetSpecialBuildingType());
    EXPECT_EQ(copy->GetArtDef(), "Art_Outpost");
    EXPECT_EQ(copy->GetPrereqs().size(), 1u);
    EXPECT_FLOAT_EQ(copy->GetZOCPower(), 1.5f);
    // The AI hints are in that version too.
    EXPECT_EQ(copy->GetAIDataList().GetHintCount(), palisade->GetAIDataList().GetHintCount());
    // Rules out that the two hint counts agree merely because both are 0.
    EXPECT_GT(copy->GetAIDataList().GetHintCount(), 0u);
}

// Counts in an image are checked before they are acted on. One record holds more entries than a
// list may have, the other ends too early; both loads answer 0 and log an error.
TEST_F(ImprovementTypeTest, HostileImageCountsAreRefusedWithAnErrorLine)
{
    SmartPtr<CImprovementType> crowded = NewUnlistedType();
    crowded->SetInternalName("Crowded", 0);
    // The loop runs one step past the limit on purpose: the limit is 4096, so 4097 entries are
    // added. Each number gives a different text, because a repeated name would not be added again.
    for (uint32_t i = 0; i <= CImprovementType::MAX_LIST_ENTRIES; ++i) {
        crowded->AddSupportedResourceType(std::to_string(i).c_str());
    }
    const std::vector<uint8_t> bytes = SaveToBytes(*crowded, DEFINITION_STREAM_VERSION);
    CTestLog log;
    SmartPtr<CImprovementType> copy = NewUnlistedType();
    // Saving accepts the overlong list; it is the load that refuses it.
    EXPECT_EQ(LoadFromBytes(*copy, bytes), 0);
    EXPECT_EQ(log.Count("ERROR: CImprovementType::Load: 4097 supported resource types exceed the limit"), 1u)
        << log.Read();

    // A prerequisite count beyond the bytes left fails the record as well.
    SmartPtr<CImprovementType> granary = FindType("Granary");
    ASSERT_TRUE(granary);
    std::vector<uint8_t> cut = SaveToBytes(*granary, DEFINITION_STREAM_VERSION);
    // Takes the last 40 bytes off the record, so the reader runs out of data before the type is
    // complete.
    cut.resize(cut.size() - 40);
    SmartPtr<CImprovementType> partial = NewUnlistedType();
    EXPECT_EQ(LoadFromBytes(*partial, cut), 0);
    // The log still holds the error line of the first part, so at least 2 means that this load
    // wrote one of its own.
    EXPECT_GE(log.Count("ERROR: "), 2u) << log.Read();
}

// A hash can only narrow the search, since different names may share it. The lookup must compare
// the name as well before it accepts a type.
TEST_F(ImprovementTypeTest, LookupsCheckTheNameBehindAHashHit)
{
    // The whole test rests on these two names having the same hash. If the hash function ever
    // changed, this would stop the test before it passed without proving anything.
    ASSERT_EQ(HashDefName("MillAP"), HashDefName("MillB0"));
    SmartPtr<CImprovementType> first = ReadType("MillAP", "<Sight>1</Sight>");
    ASSERT_TRUE(first);
    // The second name shares the hash but is a type of its own.
    SmartPtr<CImprovementType> second = ReadType("MillB0", "<Sight>2</Sight>");
    ASSERT_TRUE(second);
    // If the hash alone decided, the second element would have filled the first type and both
    // pointers would be the same.
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(second->GetSight(), 2);
    // Finds the earlier type by its name in other letters, while the later type with the same hash
    // is registered too.
    EXPECT_EQ(FindType("millap").Get(), first.Get());
    EXPECT_FALSE(FindType(""));
    EXPECT_FALSE(FindType("MillZZ"));
    // No type is found under a hash of 0.
    EXPECT_EQ(FindImprovementTypeByNameHash(0), nullptr);
}

// Upgrade links are made from the target names at the end of each load. Since that step runs more
// than once in normal use, a pass must build the links anew and not add to the old ones.
TEST_F(ImprovementTypeTest, EndOfLoadLinksTheUpgradeChainOnceHoweverOftenItRuns)
{
    // SetUp has already finished the load, so with these calls the links have been made at least
    // three times, and each target must still have one source.
    EndLoadImprovementTypes();
    EndLoadImprovementTypes();
    SmartPtr<CImprovementType> mine = FindType("Mine");
    SmartPtr<CImprovementType> deepMine = FindType("DeepMine");
    SmartPtr<CImprovementType> mineworks = FindType("Mineworks");
    ASSERT_TRUE(mine && deepMine && mineworks);
    EXPECT_EQ(mine->IsUpgradeTarget(), 0);
    ASSERT_EQ(deepMine->GetUpgradedFromTypes().size(), 1u);
    EXPECT_EQ(int32_t(deepMine->GetUpgradedFromTypes()[0]), mine->GetNameHash());
    ASSERT_EQ(mineworks->GetUpgradedFromTypes().size(), 1u);
    EXPECT_EQ(int32_t(mineworks->GetUpgradedFromTypes()[0]), deepMine->GetNameHash());
    EXPECT_EQ(mineworks->GetUpgradeTier(), 3);

    // A name given twice links twice within one pass, and a missing name is
    // kept but links nothing.
    SmartPtr<CImprovementType> twice = ReadType("Twice",
        "<UpgradesToImprovement>Farm</UpgradesToImprovement><UpgradesToImprovement>Farm</UpgradesToImprovement>"
        "<UpgradesToImprovement>Nowhere</UpgradesToImprovement>");
    SmartPtr<CImprovementType> farm = FindType("Farm");
    // Two sources and not one: repeated names are not merged here, unlike repeated resource types.
    // The type Twice stands in the farm's list twice.
    EXPECT_EQ(farm->GetUpgradedFromTypes().size(), 2u);
    EXPECT_EQ(twice->GetUpgradesToImprovementCount(), 3);
    // The three names have the indexes 0 to 2. One past the end and a negative index both answer
    // null.
    EXPECT_EQ(twice->GetUpgradesToImprovementName(3), nullptr);
    EXPECT_EQ(twice->GetUpgradesToImprovementName(-1), nullptr);
}

namespace
{
// A 16 x 16 tile world with one player over the authored types.
class ImprovementTypeCityTest : public ImprovementTypeTest
{
protected:
    // The types are loaded by the base class first, because founding a city looks up its hub among
    // them. The factories are registered so that the world can make the improvement object that
    // stands on the map.
    void SetUp() override
    {
        ImprovementTypeTest::SetUp();
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        ASSERT_NE(CreateWorldSectorMapper(100, 8, 2, 2), nullptr);
        RegisterImprovementFactories();
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        // The world has the player from here on, and the fixture keeps no pointer to release.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
    }

    // Takes things down in the reverse sense: the world goes first, as its cities and improvements
    // use the mapper, the factories and the definitions. The improvement types go last, in the
    // base class.
    void TearDown() override
    {
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        // Still null if an assertion ended SetUp early.
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        // Drops the global reference; the release above gave back only the fixture's own.
        ReleaseGlobalDefs();
        ImprovementTypeTest::TearDown();
    }

    CWorld* m_World = nullptr;
    // A counted reference of the fixture's own, held beside the global one.
    COrvaneDefs* m_Defs = nullptr;
};
} // namespace

// Founds one city while the outpost is registered and tries a second after the types are gone. The
// first must get a working hub, and the second must be refused with a warning.
TEST_F(ImprovementTypeCityTest, CityIsFoundedOnTheLoadedOutpostOnlyWhileItIsRegistered)
{
    CCity* city = m_World->CreateCity(0, "Ashford", -1, 2, 2, nullptr, 0, 0, 0, -1, 1, 1);
    ASSERT_NE(city, nullptr);
    // The call above does not name a hub type; the city picks the outpost by itself.
    EXPECT_STREQ(city->GetHubTypeInternalName(), "Outpost");
    CImprovement* hub = city->GetCityHub();
    ASSERT_NE(hub, nullptr);
    // GetGameObject adds a reference, which the cast pointer carries on and which has to be
    // released by hand.
    CImprovement* hubImprovement = dynamic_cast<CImprovement*>(hub->GetGameObject());
    ASSERT_NE(hubImprovement, nullptr);
    EXPECT_TRUE(hubImprovement->IsCityHub());
    EXPECT_STREQ(hubImprovement->GetTypeDisplayName(), "Outpost");
    // The hub marks the same quarters on its tile as the outpost type reports, namely 15.
    EXPECT_TRUE(GetWorldSectorMapper()->IsQuadrantMarked(2, 2, 0, 15));
    hubImprovement->Release();   // GetGameObject's reference
    city->Release();

    // The first city is still in the world at this point, so the types are taken away under a
    // running game.
    DestroyImprovementTypes();
    CTestLog log;
    // The site lies far from the first city, at 12, 12 against 2, 2, so the refusal comes from the
    // type that cannot be found and not from a crowded place.
    EXPECT_EQ(m_World->CreateCity(0, "Brine", -1, 12, 12, nullptr, 0, 0, 0, -1, 1, 1), nullptr);
    EXPECT_EQ(log.Count("WARNING: CWorld::CreateCity: no improvement type Outpost"), 1u) << log.Read();
}
