/*
 * Writes unit types as design files and reads them back to show that nothing a design carries is
 * lost or changed. A type is read from XML, finished, written under the Units folder of a scratch
 * folder and read into a second object, and the two are compared field by field as lines of text.
 * Other tests cover the names of the files, damaged files, loading a user's designs next to the
 * built-in types, and the upgrade rule element on its own. A new field of the unit type has to be
 * added to the full fixture or to the set of fields left at default, or the first test fails.
 */
#include "engine/Core/SmartPtr.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeDifferences.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UserItemFiles.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Every field a unit type reads away from its default, and one child or
// link of each kind a design carries.
const char* const UNIT_XML_FULL_TYPE =
    "<UnitType InternalName='Unit_Full'>"
    "<DisplayName>Spear &amp; Shield</DisplayName><Class>Infantry</Class><Description>Holds the line.</Description>"
    "<Ability>Brace</Ability><Quote>Hold!</Quote><Backstory>Old guard.</Backstory>"
    "<UnitDisplayName>Garrick</UnitDisplayName><OtherNotes>note</OtherNotes><ChampionID>77</ChampionID>"
    "<SpawnRating>3</SpawnRating><NPCSpawnLikelihood>5</NPCSpawnLikelihood><NPCPartyMember>Wolf</NPCPartyMember>"
    "<NPCPartyMember>Wolf</NPCPartyMember><NPCRecruitmentText>Join me</NPCRecruitmentText>"
    "<NPCTalentValue>4</NPCTalentValue><NPCFreeRecruit>1</NPCFreeRecruit><Allegiance>Empire</Allegiance>"
    "<RaceType>Race_Human</RaceType><ModelPath>m.x</ModelPath><SkeletonPath>s.x</SkeletonPath>"
    "<ModelScale>1.25</ModelScale><EquipmentScale>0.5</EquipmentScale><ClothMapScale>2</ClothMapScale>"
    "<SpeedScale>1.5</SpeedScale><MaxScaleMainMap>3</MaxScaleMainMap><MaxScaleTacticalMap>4</MaxScaleTacticalMap>"
    "<AnimationPack>Anim</AnimationPack><MountedAnimationPack>Mounted</MountedAnimationPack><Icon>i.png</Icon>"
    "<MovementType>chasm</MovementType><BobbingFrequency>0.25</BobbingFrequency><ClothPoseIndex>2</ClothPoseIndex>"
    "<InfoCardBackgroundFlipped>1</InfoCardBackgroundFlipped><InfoCardBackground>Card</InfoCardBackground>"
    "<ShowAsSingleUnit>1</ShowAsSingleUnit><CanBeDesigned>0</CanBeDesigned>"
    "<IsUniqueButBuildable>1</IsUniqueButBuildable><UserDesigned>1</UserDesigned><HasWages>0</HasWages>"
    "<CreatorFactionName>Faction_Me</CreatorFactionName><MovingSFX>walk.ogg</MovingSFX><SoundPack>Pack</SoundPack>"
    "<Equipment>Blade</Equipment><Equipment>Mask</Equipment><AutoCreateEquipment>Blade</AutoCreateEquipment>"
    "<OnSelectSFX>a.ogg</OnSelectSFX><OnSelectSFX>b.ogg</OnSelectSFX><Texture_Hair>hair.png</Texture_Hair>"
    "<Texture_Eyes>eyes.png</Texture_Eyes><EyeTexture>eyes2.png</EyeTexture><Color_Hair>300, 20</Color_Hair>"
    "<Color_Crest>1, 2, 3</Color_Crest><Gender>Female</Gender><UnitModelType>Human</UnitModelType>"
    "<OnHitParticleName>hit</OnHitParticleName><OnAttackParticleName>swing</OnAttackParticleName>"
    "<SelectedAbilityBonusOption>Option_Brave</SelectedAbilityBonusOption><IsSovereign>1</IsSovereign>"
    "<IsChampion>1</IsChampion><IsNPC>1</IsNPC><IsCaravan>1</IsCaravan><AllowGrouping>0</AllowGrouping>"
    "<GroupingType>Grouping_Squad</GroupingType><IsQuestUnit>1</IsQuestUnit><IsWandering>1</IsWandering>"
    "<MinSpawn>2</MinSpawn><MaxSpawn>5</MaxSpawn><StartingSpellbook>Fire</StartingSpellbook>"
    "<StartingSpellbook>Water</StartingSpellbook><RequiresCityUnlock>1</RequiresCityUnlock>"
    "<IsStartingUnitType>1</IsStartingUnitType><CutSceneDataPack>Cut</CutSceneDataPack>"
    "<HideInSetupLists>1</HideInSetupLists><HideInZarididorur>1</HideInZarididorur>"
    "<AlwaysInTileCenter>1</AlwaysInTileCenter><IsSpellcaster>1</IsSpellcaster><ShadowImage>sh.png</ShadowImage>"
    "<IgnoreItemTrainingCosts>3</IgnoreItemTrainingCosts><AdditionalTrainingTurns>1.5</AdditionalTrainingTurns>"
    "<WageOverride>2.5</WageOverride><UnitTypeVersion>6</UnitTypeVersion><LightMap>light.png</LightMap>"
    "<CreatureType>Dragon</CreatureType><GetPerksOnLevelUp>1</GetPerksOnLevelUp>"
    "<DividesBattleExp>0</DividesBattleExp><AnimationParticleEffect>Attack1, Sparks</AnimationParticleEffect>"
    "<TileRadius>2</TileRadius><FactionToLead>Faction_Other</FactionToLead><IsLimitedUnitType>1</IsLimitedUnitType>"
    "<BattleAnimationBehavior>widEattack</BattleAnimationBehavior><CanSqueeze>1</CanSqueeze>"
    "<PossibleAITrait>Trait_Bold</PossibleAITrait><AIMilitaryStrategy>Rush</AIMilitaryStrategy>"
    "<LorebookIntroText>Lore</LorebookIntroText><LorebookIntroVoiceover>lore.ogg</LorebookIntroVoiceover>"
    "<HasEssence>1</HasEssence><PartyMemberGrouping>Band</PartyMemberGrouping><IsCatapult>1</IsCatapult>"
    "<NPCIsRecruitable>0</NPCIsRecruitable><NPCRecruitCostOverride>40</NPCRecruitCostOverride>"
    "<IsAIOnlyUnit>2</IsAIOnlyUnit>"
    "<Rarity>12.5</Rarity><Unique>1</Unique><MinPerPlayer>1</MinPerPlayer><MaxPerPlayer>2</MaxPerPlayer>"
    "<PreferredTerrain>Grassland</PreferredTerrain><PreferredTerrain>Category:Wet</PreferredTerrain>"
    "<BarredTerrain>Desert</BarredTerrain><BarredTerrain>Category:Hot</BarredTerrain>"
    "<TileDesignForTerrain>Grassland:Camp</TileDesignForTerrain><TacticalMap>Field</TacticalMap>"
    "<MinDistanceFromStartingPoints>3</MinDistanceFromStartingPoints><IsStartingPointObject>1</IsStartingPointObject>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>Attack</StrVal>"
    "<Value>2</Value></GameModifier>"
    "<Prereq InternalName='NeedsForge'><Type>Tech</Type><Target>Player</Target><Attribute>Tech_Forge</Attribute>"
    "<Value>1</Value></Prereq>"
    "<ProductionRequirement InternalName='Gold'><Type>Resource</Type><Attribute>Gold</Attribute><Value>20</Value>"
    "</ProductionRequirement>"
    "<Medallions><All>m.png</All><Border_Swamp>frame.png</Border_Swamp></Medallions>"
    "<EquipmentUpgradeDef><EquipmentSlot>Weapon</EquipmentSlot><EquipmentSlot>Defense</EquipmentSlot>"
    "<ComparisonAttribute>Attack</ComparisonAttribute><ComparisonAttribute>Defense</ComparisonAttribute>"
    "<SelectionCriterion>maximizebest</SelectionCriterion><EquipmentWeaponType>Bow</EquipmentWeaponType>"
    "<ForUpgradeActionOnly>1</ForUpgradeActionOnly></EquipmentUpgradeDef>"
    "<EquipmentUpgradeDef><EquipmentSlot>Head</EquipmentSlot></EquipmentUpgradeDef>"
    "<LevelMilestone InternalName='L1'><Level>1</Level><Attack>3</Attack></LevelMilestone>"
    "<LevelMilestone InternalName='L5'><Level>5</Level><Attack>7.5</Attack></LevelMilestone>"
    "</UnitType>";

// What the full type leaves at its default: links a design does not carry
// (the XML has no form for them), the lists of names a finished type has
// already resolved, and the texts kept unread, which no tag of the table
// leaves any more ("AnimationParticleEffect" is read into its entries).
const std::set<std::string> UNIT_XML_FIELDS_LEFT_DEFAULT = {
    "EquipmentNames", "AutoCreateEquipmentNames", "SelectedAbilityBonusOptionNames", "PossibleAITraitNames",
    "Treasure", "EffectAttachment", "GfxAttachment", "AIData hints", "AnimationParticleEffects", "KeptFields",
};

// The types written here name items, an ability option and an AI trait, so the fixture provides
// these for each test.
class UnitTypeXMLTest : public CDefinitionsTest
{
protected:
    // The base set-up runs first, then the definitions that the full type refers to are read. They
    // must be there before the load ends: a name that cannot be resolved is dropped, and the
    // written file would then lack it.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml("<GameItemTypes><GameItemType InternalName='Blade'><Type>Weapon</Type><CanBeEquipped>1"
                "</CanBeEquipped></GameItemType><GameItemType InternalName='Mask'><Type>Face</Type><CanBeEquipped>1"
                "</CanBeEquipped></GameItemType></GameItemTypes>"
                "<AbilityBonuses><AbilityBonus InternalName='Bonus_Courage'><AbilityBonusOption "
                "InternalName='Option_Brave'><Cost>1</Cost></AbilityBonusOption></AbilityBonus></AbilityBonuses>");
        ReadXml("<AITraitTypes><AITraitType InternalName='Trait_Bold'><DisplayName>Bold</DisplayName>"
                "</AITraitType></AITraitTypes>");
    }

    // The lookup's reference passes to the smart pointer, and an unknown name gives an empty one.
    static SmartPtr<CUnitType> Find(const char* name)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        return type;
    }

    // Reads one design file on its own, without loading the whole user folder. The pointer is
    // empty when the file gives no unit type, which the tests of broken files rely on.
    static SmartPtr<CUnitType> ReadBack(const std::string& path)
    {
        SmartPtr<CUnitType> type;
        type.Attach(CUnitType::ReadDesignFile(path.c_str()));
        return type;
    }

    // Opened as binary so that line ends are not translated and two readings can be compared
    // exactly. A file that cannot be opened gives an empty text.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

// Returns one line per differing field, and none when the types agree. The returned count is
// checked against the lines on each use. This has to be an EXPECT, since a fatal ASSERT cannot be
// used in a function that returns a value.
std::vector<std::string> UnitXMLDifferences(const CUnitType& a, const CUnitType& b)
{
    std::vector<std::string> lines;
    const uint32_t count = DescribeUnitTypeDifferences(a, b, lines);
    EXPECT_EQ(count, uint32_t(lines.size()));
    return lines;
}

// Joined into one text, a failed comparison prints each difference at once, and equal types give
// "".
std::string JoinUnitXMLLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}
} // namespace

TEST_F(UnitTypeXMLTest, DesignWithEveryFieldReadsBackTheSame)
{
    ReadXml(std::string("<UnitTypes>") + UNIT_XML_FULL_TYPE + "</UnitTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CUnitType> full = Find("Unit_Full");
    ASSERT_TRUE(full);

    // The fixture is only worth its name while it sets every field.
    SmartPtr<CUnitType> fresh;
    // An untouched type serves as the measure for what counts as a default.
    fresh.Attach(NewOwnedDefChild<CUnitType>());
    std::vector<std::pair<std::string, std::string>> fields;
    // Gives the names of the fields that the comparison knows. The loop below goes over these
    // names, so a newly described field is checked without changing the test.
    fresh->DescribeFields(fields);
    const std::string fromDefault = JoinUnitXMLLines(UnitXMLDifferences(*fresh, *full));
    for (const auto& [name, value] : fields) {
        // The name must stand at the start of a line, either after a line break or at the very
        // beginning, which rfind with position 0 tests. Without that, a field whose name ends
        // another one's name would be found in the wrong line.
        const bool differs = fromDefault.find("\n" + name + ": ") != std::string::npos ||
                             fromDefault.rfind(name + ": ", 0) == 0;
        // Works in both directions: a field the fixture forgets fails, and so does a field listed
        // as left at default that now differs. Either way the fixture or the list has to be
        // brought up to date.
        EXPECT_EQ(differs, UNIT_XML_FIELDS_LEFT_DEFAULT.count(name) == 0) << name << " in\n" << fromDefault;
    }

    CScratchFolder user;
    // The last argument of 0 forbids writing over an existing file, which is no obstacle in a new
    // scratch folder.
    ASSERT_EQ(full->WriteDesignFile(user.Path().c_str(), "Full Design", 0), S_OK);
    const std::string path = user.File("Units/Full Design.xml");
    SmartPtr<CUnitType> back = ReadBack(path);
    ASSERT_TRUE(back);
    // Compared as text instead of a count, so that a failure names the fields and both values.
    EXPECT_EQ(JoinUnitXMLLines(UnitXMLDifferences(*full, *back)), "");

    // Each value in the form its reader takes.
    const std::string text = ReadFile(path);
    // The written form is the reader's own spelling, whatever the input looked like: widEattack
    // becomes WideAttack and maximizebest becomes MaximizeBest. The hair colour "300, 20" is
    // written as 44,20,0,255, as 300 keeps its low 8 bits (300 - 256 = 44), the missing blue is 0
    // and alpha is full. The "<" at the end of each form fixes where the value stops, so 3 does
    // not match 30 or 3.0000.
    for (const char* form : {"<UnitTypes>", "<IgnoreItemTrainingCosts>3<", "<HasEssence>true<",
                             "<Color_Hair>44,20,0,255<", "<BattleAnimationBehavior>WideAttack<",
                             "<MovementType>chasm<", "<Gender>Female<", "<CreatureType>Dragon<",
                             "<EquipmentWeaponType>Bow<", "<SelectionCriterion>MaximizeBest<",
                             "<Border_Swamp>frame.png<", "<PreferredTerrain>Category:Wet<"}) {
        EXPECT_NE(text.find(form), std::string::npos) << form;
    }
}

TEST_F(UnitTypeXMLTest, WriterFollowsTheReadersEdgeForms)
{
    // A negative tactical scale is written as the model scale and reads
    // back as that; a false flag as "false", read back as 0.
    ReadXml("<UnitTypes><UnitType InternalName='Plain'><ModelScale>1.5</ModelScale><HasEssence>0</HasEssence>"
            "<TacticalModelScale>-1</TacticalModelScale><EquipmentUpgradeDef><EquipmentSlot>Weapon</EquipmentSlot>"
            "</EquipmentUpgradeDef></UnitType></UnitTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CUnitType> plain = Find("Plain");
    ASSERT_TRUE(plain);
    CScratchFolder user;
    ASSERT_EQ(plain->WriteDesignFile(user.Path().c_str(), "Plain", 0), S_OK);
    const std::string text = ReadFile(user.File("Units/Plain.xml"));
    // The model scale of 1.5 stands here in place of the -1, written with four decimals.
    EXPECT_NE(text.find("<TacticalModelScale>1.5000<"), std::string::npos) << text;
    EXPECT_NE(text.find("<HasEssence>false<"), std::string::npos) << text;
    // A rule of any weapon kind has no weapon element.
    EXPECT_EQ(text.find("EquipmentWeaponType"), std::string::npos) << text;
    SmartPtr<CUnitType> back = ReadBack(user.File("Units/Plain.xml"));
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->GetTacticalModelScale(), 1.5f);
    EXPECT_EQ(back->HasEssence(), 0);
    ASSERT_EQ(back->GetEquipmentUpgrades().size(), 1u);
    // A weapon type of -1 means any kind. It has to come from the element being absent, as the
    // file holds no text for it.
    EXPECT_EQ(back->GetEquipmentUpgrades()[0]->GetEquipmentWeaponType(), -1);
    // No difference is expected although the scale was given as -1 and comes back as 1.5, so the
    // comparison has to treat a negative tactical scale as the model scale.
    EXPECT_TRUE(UnitXMLDifferences(*plain, *back).empty());

    // The comparison sees a field the file lost.
    std::string lost = text;
    // Without its HasEssence element the type reads back with the same 0 that "false" gives, so
    // this cut causes no difference. The changed model scale does, and gives the single line
    // expected below. The tactical scale has an element of its own in the file and stays at 1.5.
    lost.erase(lost.find("<HasEssence>"), std::string("<HasEssence>false</HasEssence>").size());
    lost.replace(lost.find("<ModelScale>1.5000<"), std::string("<ModelScale>1.5000<").size(), "<ModelScale>2<");
    const std::string lostPath = user.Write("Units/Lost.xml", lost);
    SmartPtr<CUnitType> changed = ReadBack(lostPath);
    ASSERT_TRUE(changed);
    EXPECT_EQ(JoinUnitXMLLines(UnitXMLDifferences(*plain, *changed)), "ModelScale: 1.5 / 2\n");
}

// The name comes from the user and becomes part of a path, so it must not be able to choose a
// folder, and an earlier design must not be lost by reusing its name.
TEST_F(UnitTypeXMLTest, DesignFileNamesAreMadeSafeAndNeverOverwrittenUnasked)
{
    CScratchFolder user;
    struct SCase
    {
        const char* name;
        const char* file;   // under Units; empty when refused
    };
    // Characters that a path gives a meaning become underscores, and so do dots and control
    // characters. In "../../Escape" the six characters before the E give six underscores, so the
    // file stays in Units. A colon becomes " -" instead, which turns "c:d" into "c -d". The dot in
    // "l.m" is replaced too, leaving the added .xml as the one extension. An empty name is
    // refused.
    const SCase cases[] = {
        {"Pike Men", "Pike Men.xml"},
        {"../../Escape", "______Escape.xml"},
        {"a/b\\c:d*e?f|g<h>i\"j%k,l.m", "a_b_c -d_e_f_g_h_i_j_k_l_m.xml"},
        {"\x01tab\tbed", "_tab_bed.xml"},
        {"", ""},
    };
    ReadXml("<UnitTypes><UnitType InternalName='Pike'><DisplayName>Pike</DisplayName></UnitType></UnitTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CUnitType> pike = Find("Pike");
    ASSERT_TRUE(pike);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty path is the expected answer for a refused name, and the write must then fail as
        // well.
        const std::string expected = c.file[0] != '\0' ? user.File("Units/") + c.file : "";
        EXPECT_EQ(CUnitType::MakeDesignFilePath(user.Path().c_str(), c.name), expected);
        EXPECT_EQ(pike->WriteDesignFile(user.Path().c_str(), c.name, 0), c.file[0] != '\0' ? S_OK : E_FAIL);
        if (c.file[0] != '\0') {
            EXPECT_TRUE(std::filesystem::exists(expected));
        }
    }
    // WriteXML is not given a folder, and without a game shell it must fail. Where a shell exists
    // the check is left out.
    if (GetBasicGameShell() == nullptr) {
        EXPECT_EQ(pike->WriteXML("Pike", 1), E_FAIL);
    }
    // An existing design is written over only when asked.
    const std::string path = user.File("Units/Pike Men.xml");
    const std::string before = ReadFile(path);
    // The type now differs from the file, so a write that should have been refused would show in
    // the contents.
    pike->SetField("DisplayName", "Changed");
    // The refusal must leave the old file as it was, byte for byte, and not merely return an
    // error.
    EXPECT_EQ(pike->WriteDesignFile(user.Path().c_str(), "Pike Men", 0), E_FAIL);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(pike->WriteDesignFile(user.Path().c_str(), "Pike Men", 1), S_OK);
    EXPECT_NE(ReadFile(path).find("Changed"), std::string::npos);
    // Nothing escaped the Units folder.
    size_t files = 0;
    // Goes through the whole scratch folder and not just Units, so a file that landed beside it is
    // found.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user.Path())) {
        if (entry.is_regular_file()) {
            ++files;
            EXPECT_EQ(entry.path().parent_path(), std::filesystem::path(user.File("Units"))) << entry.path();
        }
    }
    // Five names were tried and the empty one was refused, which leaves four. Writing over Pike
    // Men adds no file.
    EXPECT_EQ(files, 4u);
}

TEST_F(UnitTypeXMLTest, BrokenDesignFileGivesAnErrorAndNoUnitType)
{
    CScratchFolder user;
    struct SCase
    {
        const char* name;
        const char* contents;
    };
    // The first row is used again further down as the broken file among the user's designs, so it
    // has to stay in first place. The rows fail at different stages: some are not readable as XML,
    // others are well-formed but have no unit type or one without a name.
    const SCase cases[] = {
        {"cut short", "<UnitTypes><UnitType InternalName='Cut'><DisplayName>Cut</Display"},
        {"empty", ""},
        {"no unit type", "<UnitTypes><Other InternalName='X'><A>1</A></Other></UnitTypes>"},
        {"unnamed", "<UnitTypes><UnitType><DisplayName>Nameless</DisplayName></UnitType></UnitTypes>"},
        {"binary", "\x01\x02\xff\xfe<<<>"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These files go into a folder of their own. In Units they would be picked up by the load
        // of the user's designs below and upset its counts.
        const std::string path = user.Write(std::string("Broken/") + c.name + ".xml", c.contents);
        // A new log for each row, so the count of one error is that row's own.
        CTestLog log;
        EXPECT_FALSE(ReadBack(path));
        EXPECT_EQ(log.Count("ERROR: unit design"), 1u) << log.Read();
    }
    {
        CTestLog log;
        EXPECT_FALSE(ReadBack(user.File("missing.xml")));
        EXPECT_EQ(log.Count("ERROR: "), 1u);
    }

    // Read with the definitions: the broken file gives nothing and an
    // error, the good one a registered design, the one of a built-in name a
    // warning.
    ReadXml("<UnitTypes><UnitType InternalName='Militia'><DisplayName>Militia</DisplayName></UnitType></UnitTypes>");
    // The file cut short now lies among good ones, to show that it does not keep them from
    // loading.
    user.Write("Units/Broken.xml", cases[0].contents);
    SmartPtr<CUnitType> mine;
    mine.Attach(NewOwnedDefChild<CUnitType>());
    mine->SetInternalName("My_Pikes", 0);
    mine->SetUserDesigned(1);
    ASSERT_EQ(mine->WriteDesignFile(user.Path().c_str(), "My Pikes", 0), S_OK);
    // The word override is special only in certain places of a class or function declaration, so
    // it is an ordinary variable name here.
    SmartPtr<CUnitType> override;
    override.Attach(NewOwnedDefChild<CUnitType>());
    // In small letters, so the file is matched to the built-in Militia without regard to case.
    override->SetInternalName("militia", 0);
    override->SetField("DisplayName", "My Militia");
    ASSERT_EQ(override->WriteDesignFile(user.Path().c_str(), "Militia", 0), S_OK);
    // Opened after the design files are written, so that it holds the messages of loading them and
    // not those of making them.
    CTestLog log;
    // One of the three files counts: the broken one gives no type, and the militia file changes a
    // type that already exists.
    EXPECT_EQ(LoadUserUnitDesigns(user.Path()), 1u);
    FinishLoadingAllDefinitions();
    // Militia and My_Pikes. The override takes the built-in type's place and does not stand beside
    // it as a second entry.
    EXPECT_EQ(GetUnitTypeCount(), 2);
    SmartPtr<CUnitType> design = Find("My_Pikes");
    ASSERT_TRUE(design);
    EXPECT_EQ(design->IsUserDesigned(), 1);
    // The pointer returned by Find is a temporary, but it lives until the end of the whole check,
    // so the type stays referenced while its name is compared.
    EXPECT_EQ(Find("Militia")->GetDisplayName(), "My Militia");
    EXPECT_EQ(log.Count("ERROR: XML parse error"), 1u) << log.Read();
    EXPECT_EQ(log.Count("WARNING: user unit file"), 1u) << log.Read();
    EXPECT_EQ(log.Count("overrides the built-in unit type Militia"), 1u) << log.Read();
    // A folder that does not exist is the same as one without designs: it gives 0.
    EXPECT_EQ(LoadUserUnitDesigns(user.File("Nowhere")), 0u);
}

// Tests the rule's writer and its SetField against each other without a unit type around them, so
// a failure here points at the rule element itself.
TEST_F(UnitTypeXMLTest, UpgradeRuleElementReadsBackThroughSetField)
{
    struct SCase
    {
        const char* name;
        int32_t criterion;
        // The weapon type number, or -1 for a rule that fits any kind.
        int32_t weapon;
        std::vector<int32_t> slots;
        std::vector<const char*> attributes;
        int32_t actionOnly;
        const char* criterionText;
    };
    // A slot named twice is kept twice, not merged. Criterion 7 is neither of the two known
    // values: it is written as an empty text and reads back as 0, so this row does not come back
    // unchanged.
    const SCase cases[] = {
        {"defaults", 0, -1, {}, {}, 0, "MaximizeSum"},
        {"full", 1, WEAPON_TYPE_BOW, {ITEM_SLOT_WEAPON, ITEM_SLOT_DEFENSE}, {"Attack", "Speed"}, 1, "MaximizeBest"},
        {"repeated slot", 0, -1, {ITEM_SLOT_HEAD, ITEM_SLOT_HEAD}, {"Defense"}, 0, "MaximizeSum"},
        {"criterion outside both", 7, -1, {ITEM_SLOT_HEAD}, {}, 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEquipmentUpgradeDef rule;
        rule.SetSelectionCriterion(c.criterion);
        // The weapon is given by name, as the XML does it. For the rows with -1 the rule must
        // still be at -1 after this call.
        rule.SetField("EquipmentWeaponType", GetWeaponTypeName(c.weapon));
        for (int32_t slot : c.slots) {
            rule.AddEquipmentSlot(slot);
        }
        for (const char* attribute : c.attributes) {
            rule.AddComparisonAttribute(attribute);
        }
        rule.SetField("ForUpgradeActionOnly", c.actionOnly != 0 ? "1" : "0");
        CXMLFileCreator creator("Root");
        // With an empty node as parent the element goes directly under the creator's root, where
        // the next line looks for it.
        EXPECT_EQ(rule.WriteXMLElement(creator, pugi::xml_node()), 0);
        pugi::xml_node element = creator.GetRoot().child(CEquipmentUpgradeDef::TAG);
        ASSERT_TRUE(element);
        EXPECT_STREQ(element.child_value("SelectionCriterion"), c.criterionText);
        CEquipmentUpgradeDef back;
        for (pugi::xml_node child : element.children()) {
            // Each element that the writer makes must be one the reader takes. That includes the
            // empty criterion text, which has to return 1 even though it names no criterion.
            EXPECT_EQ(back.SetField(child.name(), child.child_value()), 1) << child.name();
        }
        // 1 comes back as 1, and both 0 and the unknown 7 as 0.
        EXPECT_EQ(back.GetSelectionCriterion(), c.criterion == 1 ? 1 : 0);
        EXPECT_EQ(back.GetEquipmentWeaponType(), c.weapon);
        EXPECT_EQ(back.IsForUpgradeActionOnly(), c.actionOnly);
        // Fatal on purpose: with a wrong count, the loop below would ask for slots that are not
        // there.
        ASSERT_EQ(back.GetEquipmentSlotCount(), int32_t(c.slots.size()));
        for (size_t i = 0; i < c.slots.size(); ++i) {
            EXPECT_EQ(back.GetEquipmentSlot(int32_t(i)), c.slots[i]);
        }
        for (size_t i = 0; i < c.attributes.size(); ++i) {
            EXPECT_STREQ(back.GetComparisonAttribute(int32_t(i)), c.attributes[i]);
        }
        // The index just past the end gives null. As the attributes are not counted elsewhere,
        // this is what shows that no extra one was read.
        EXPECT_EQ(back.GetComparisonAttribute(int32_t(c.attributes.size())), nullptr);
    }
}
