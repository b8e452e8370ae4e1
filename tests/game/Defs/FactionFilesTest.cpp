/*
 * Checks how faction definitions survive their two stored forms, the XML file per faction and the
 * binary image record. The fixture loads definitions from XML text and looks factions up by name.
 * The tests then write a faction out, load it back and compare, with RecordOf turning a faction
 * into bytes so that one comparison covers the fields of its record. The definitions are global
 * state, so a test that loads again either resets them first or relies on the load replacing them.
 * The remaining tests cover names that would leave the faction folder and damaged records, which
 * must be refused without leaving a faction behind.
 */
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UserItemFiles.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A customised faction using every element the faction file carries; it is
// a creature faction, which the file must keep by its name.
const char* const CUSTOM_FACTION =
    "<PlayerAbilityTypes><PlayerAbilityType InternalName='A_Test'><DefaultValue>0</DefaultValue>"
    "</PlayerAbilityType></PlayerAbilityTypes>"
    "<RaceConfigs><RaceConfig InternalName='CustomFaction_Fen'>"
    "<DisplayName>Fen Folk</DisplayName><AIPersonality>AI_Builder</AIPersonality>"
    "<City>Reedby</City><Capital>Fenhold</Capital><City>Mossgate</City>"
    "<ShortName>Fen</ShortName><PopulaceName>Fenfolk</PopulaceName><Description>Of the marsh</Description>"
    "<FactionAllegiance>Empire</FactionAllegiance><OriginalFaction>Faction_Marsh</OriginalFaction>"
    "<IsCustom>true</IsCustom><RaceInternalName>Race_Fenling</RaceInternalName>"
    "<RaceDisplayName>Fenling</RaceDisplayName><MaleUnitType>Sov_M</MaleUnitType>"
    "<FemaleUnitType>Sov_F</FemaleUnitType><GenericUnitType_Male>Man</GenericUnitType_Male>"
    "<GenericUnitType_Female>Woman</GenericUnitType_Female><GenericUnitType_Other>Other</GenericUnitType_Other>"
    "<TraderUnitType>Trader</TraderUnitType><SageUnitType>Sage</SageUnitType>"
    "<ShopkeeperUnitType>Shop</ShopkeeperUnitType><StartingUnitType>Militia</StartingUnitType>"
    "<StartingUnitType>Archer</StartingUnitType><UnitScale>1.25</UnitScale>"
    "<RaceClassification>Grumlins</RaceClassification><LeaderName>Old Reed</LeaderName>"
    "<SovereignUnitType>Sov_M</SovereignUnitType><Alignment>Evil</Alignment>"
    "<UnitSkinColor>10,20,30</UnitSkinColor><UnitHairColor>40,50,60</UnitHairColor>"
    "<FactionColor>70,80,90</FactionColor><UnitMetalColor>1,2,3</UnitMetalColor>"
    "<BuildingStyle>Stilts</BuildingStyle><UnitStyle>Wet</UnitStyle>"
    "<EnvironmentTerrainType>3</EnvironmentTerrainType><PreferredLeader>Reed</PreferredLeader>"
    "<PreferredLogoType>Crest_Frog</PreferredLogoType>"
    "<NonBuildableEnvironmentType>DeadEnvironment</NonBuildableEnvironmentType>"
    "<NonBuildableEnvironmentType>grasslandenvironment</NonBuildableEnvironmentType>"
    "<TechTree>Tree_Fen</TechTree><KnownStartingTech>Mining</KnownStartingTech>"
    "<KnownStartingTech>Fishing</KnownStartingTech><WorkerName>Ann</WorkerName><WorkerName>Bo</WorkerName>"
    "<Spellbook>Book_Water</Spellbook><Spellbook>Book_Water</Spellbook><StartingSpell>Mist</StartingSpell>"
    "<FactionType>Creature</FactionType><RemCustomizationPts>1</RemCustomizationPts>"
    "<SelAbilityBonusOption>Opt_A</SelAbilityBonusOption><SelAbilityBonusOption>Opt_B</SelAbilityBonusOption>"
    "<A_Test>2.5</A_Test>"
    "</RaceConfig></RaceConfigs>";

// Every field of the faction (without its list position and relations,
// which a copy leaves behind) as its image record.
std::vector<uint8_t> RecordOf(const CFactionConfig& faction)
{
    CFactionConfig copy(faction);
    CSaveArchive archive("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    EXPECT_EQ(copy.Save(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    // The buffer belongs to the local archive, so the bytes are copied out before it is destroyed
    // on return.
    return std::vector<uint8_t>(bytes, bytes + length);
}

class FactionFilesTest : public CDefinitionsTest
{
protected:
    // The root element is added here because the texts passed in hold several elements side by
    // side. References between definitions may only be relied on after the finishing step, so it
    // follows the read.
    static void Load(const std::string& text)
    {
        ReadXml("<Definitions>" + text + "</Definitions>");
        FinishLoadingAllDefinitions();
    }

    // Gives an empty pointer when the name is unknown; callers assert on it before they use the
    // faction.
    static SmartPtr<CFactionConfig> Find(const char* name)
    {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindFactionByName(name));
        return faction;
    }
};
} // namespace

TEST_F(FactionFilesTest, CustomisedFactionWrittenToItsFileReadsBackEqual)
{
    Load(CUSTOM_FACTION);
    SmartPtr<CFactionConfig> written = Find("CustomFaction_Fen");
    ASSERT_TRUE(written);
    // The capital is put first wherever it stands in the XML: it is the second of three city
    // elements there, yet the list starts with Fenhold, and Reedby and Mossgate keep their order.
    EXPECT_EQ(written->GetCityNames(), (std::vector<std::string>{"Fenhold", "Reedby", "Mossgate"}));
    // Taken while the first faction still exists, since it is released and the definitions are
    // reset before the second one is read.
    const std::vector<uint8_t> before = RecordOf(*written);

    CScratchFolder folder;
    ASSERT_EQ(written->SaveAsXml(folder.Path(), 0), S_OK);
    // The file is named after the ShortName, Fen, and not after the internal name
    // CustomFaction_Fen.
    const std::string text = folder.Read("Race/Faction_Fen.xml");
    EXPECT_NE(text.find("<FactionType>Creature</FactionType>"), std::string::npos);
    EXPECT_NE(text.find("<Capital>Fenhold</Capital>"), std::string::npos);
    // Not overwritten unless asked.
    EXPECT_EQ(written->SaveAsXml(folder.Path(), 0), E_FAIL);
    // Gives up the test's reference before the reset, so that the faction found later can only be
    // the one read from the file.
    written.Reset();

    ResetDefinitions();
    // The pointer difference is the length of the text before the faction block, so only the
    // ability type is loaded again. The faction's own A_Test element refers to that type, which
    // therefore has to be known before the file is read.
    ReadXml(std::string(CUSTOM_FACTION).substr(0, std::strstr(CUSTOM_FACTION, "<RaceConfigs>") - CUSTOM_FACTION));
    // Zero is the good result and not a number of factions loaded, as the faction is found right
    // after.
    EXPECT_EQ(LoadUserFactionFiles(folder.Path()), 0u);
    FinishLoadingAllDefinitions();
    SmartPtr<CFactionConfig> read = Find("CustomFaction_Fen");
    ASSERT_TRUE(read);
    // Covers order and repeats in the lists too: whatever the first load made of the doubled
    // Book_Water must come out of the file the same.
    EXPECT_EQ(RecordOf(*read), before);
    // Checked on its own because equal records would also result if both loads got the kind wrong
    // in the same way.
    EXPECT_EQ(read->GetFactionKind(), CFactionConfig::KIND_CREATURE);
}

TEST_F(FactionFilesTest, FileNamesStayInTheFactionFolder)
{
    // A name that holds a separator, is two dots, is empty or is null gives an empty path instead
    // of a cleaned one.
    struct SCase
    {
        const char* name;
        const char* expected;
    };
    const SCase cases[] = {
        {"Faction_Fen", "user/Race/Faction_Fen.xml"},
        {"../Faction_Fen", ""},
        {"..", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        EXPECT_EQ(CFactionConfig::MakeFactionFilePath("user", c.name), c.expected);
    }
    CFactionConfig faction;
    faction.SetField("ShortName", "../Fen Folk");
    // Here the name is cleaned, not refused: the two dots and the slash each become an underscore
    // and the space is dropped, so the prefix Faction_ is followed by three more underscores and
    // FenFolk.
    EXPECT_EQ(faction.GetFactionFileName(), "Faction____FenFolk");

    CTestLog log;
    CScratchFolder folder;
    CFactionConfig unnamed;
    // Overwriting is allowed here, so the failure comes from the missing name and not from an
    // existing file.
    EXPECT_EQ(unnamed.SaveAsXml(folder.Path(), 1), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: "), 1u);
}

TEST_F(FactionFilesTest, ImageRecordWrittenReadAndWrittenAgainIsByteIdentical)
{
    // The second faction fills fields that the first leaves out, so that the image carries more
    // than defaults for them.
    Load(std::string(CUSTOM_FACTION) +
         "<RaceConfigs><RaceConfig InternalName='Lore'><LorebookIntroText>Once</LorebookIntroText>"
         "<BonusesDesc>More</BonusesDesc><MusicTheme>Drums</MusicTheme><ChooseFactionBack>Back</ChooseFactionBack>"
         "<CapitalHubType>Hub1</CapitalHubType><NewCityHubType>Hub2</NewCityHubType>"
         "<CapitalImprovement>Well</CapitalImprovement><AccompanyUnitType_Two>Dog</AccompanyUnitType_Two>"
         "<DefaultCityWallSet>Walls</DefaultCityWallSet><EntityID>7</EntityID>"
         "<HideInSetupLists>1</HideInSetupLists><RandomColor_Hair>255,0,0</RandomColor_Hair>"
         "<RandomTexture_Eyes>eyes.png</RandomTexture_Eyes><ZoneOfControlColor>9,9,9</ZoneOfControlColor>"
         "<FactionType>ChampNPC</FactionType></RaceConfig></RaceConfigs>");
    {
        // The inner scope drops this reference before the image load replaces the definitions.
        SmartPtr<CFactionConfig> lore = Find("Lore");
        ASSERT_TRUE(lore);
        lore->SetStartingRelation("CustomFaction_Fen", 4);
    }
    const std::vector<uint8_t> first = CaptureAllDefinitions();
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(first.data(), first.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    // There is no reset before the load, so equality also shows that the load replaces the old
    // definitions instead of adding to them.
    EXPECT_EQ(CaptureAllDefinitions(), first);

    SmartPtr<CFactionConfig> lore = Find("Lore");
    ASSERT_TRUE(lore);
    EXPECT_EQ(lore->GetStartingRelation("CustomFaction_Fen"), 4);
    EXPECT_EQ(lore->GetLorebookIntroText(), "Once");
    EXPECT_STREQ(lore->GetRandomTexture(13), "eyes.png");
    // Three bytes of 9 give 090909, and the top byte is a full alpha of FF.
    EXPECT_EQ(lore->GetPackedColor(CFactionConfig::COLOR_ZONE_OF_CONTROL), 0xFF090909u);
}

TEST_F(FactionFilesTest, HostileImageRecordIsRefused)
{
    CFactionConfig faction;
    faction.SetInternalName("F", 1);
    CSaveArchive writer("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    // The block starts with the number of factions, so a count of one goes before the single
    // record.
    writer.WriteInt32(1);
    ASSERT_EQ(faction.Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);
    const std::vector<uint8_t> good(bytes, bytes + length);

    // The record ends with the two channel tables (a count of 18 and 18
    // empty lists each) and five empty lists.
    const size_t tail = 5 * 4;
    // Counts are four bytes and an empty list is its count alone. Going back from the end, 20
    // bytes of lists, 72 bytes of channel lists and the count itself put this offset at length -
    // 96. It holds only while the faction's lists are empty and the record ends this way.
    const size_t secondChannelCount = length - tail - 18 * 4 - 4;
    struct SCase
    {
        const char* name;
        size_t offset;
        int32_t value;
    };
    const SCase cases[] = {
        {"channel count other than 18", secondChannelCount, 19},
        {"list count beyond the bytes left", length - 4, 0x7FFFFFFF},
        {"negative list count", length - 4, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> hostile = good;
        std::memcpy(hostile.data() + c.offset, &c.value, sizeof(int32_t));
        CTestLog log;
        CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        ASSERT_EQ(reader.OpenFromMemory(hostile.data(), hostile.size(), 0, 1), 1);
        EXPECT_EQ(LoadAllFactions(&reader), 0);
        EXPECT_EQ(log.Count("ERROR: RaceConfig: the faction block could not be read"), 1u) << log.Read();
        // A refused block leaves nothing behind, not even the record that was being read.
        EXPECT_EQ(GetFactionCount(), 0);
    }
    // The unpatched bytes load, which shows that the refusals above come from the four changed
    // bytes alone.
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(good.data(), good.size(), 0, 1), 1);
    EXPECT_EQ(LoadAllFactions(&reader), 1);
    EXPECT_EQ(GetFactionCount(), 1);
}
