/*
 * Checks races from XML: their lookups, what a faction inherits from one, deletion while a
 * reference is held, and the file a race made at run time is written to. Most cases load a shared
 * set of three races and then run the end-of-loading step, which has to follow the reading because
 * factions refer to races by name. The list of races is shared state, so counts depend on what was
 * loaded or added earlier in the same case.
 */
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/UserItemFiles.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
class RaceTypeTest : public CDefinitionsTest
{
protected:
    // Wraps the text in one root element, so a case can join several lists, such as races and
    // factions, into one document. The finishing step comes last and sees all of them.
    static void Load(const std::string& text)
    {
        ReadXml("<Definitions>" + text + "</Definitions>");
        FinishLoadingAllDefinitions();
    }

    static SmartPtr<CRaceType> Find(const char* name)
    {
        SmartPtr<CRaceType> race;
        race.Attach(FindRaceTypeByName(name));
        return race;
    }
};

// Race_Fenling leaves its hair colour unset, names Frogling under two tags and carries an unknown
// tag. The races x and X differ only in case and must both be kept, which gives the count of 3.
const char* const RACES =
    "<RaceTypes><RaceType InternalName='Race_Fenling'><DisplayName>Fenling</DisplayName>"
    "<MaleUnitType>Fen_M</MaleUnitType><SageUnitType>Fen_Sage</SageUnitType>"
    "<UnitSkinColor>10,200,30</UnitSkinColor><UnitScale>0.8</UnitScale>"
    "<StartingUnitType>Frogling</StartingUnitType><UnlockableUnitType>Frogling</UnlockableUnitType>"
    "<StartingUnitType>Newt</StartingUnitType><Nonsense>1</Nonsense></RaceType>"
    "<RaceType InternalName='x'><DisplayName>x</DisplayName></RaceType>"
    "<RaceType InternalName='X'><DisplayName>X</DisplayName></RaceType></RaceTypes>";
} // namespace

TEST_F(RaceTypeTest, FieldsDefaultsAndLookups)
{
    Load(RACES);
    EXPECT_EQ(GetRaceTypeCount(), 3);
    SmartPtr<CRaceType> fen = Find("Race_Fenling");
    ASSERT_TRUE(fen);
    // 10,200,30 packs as 0A, C8, 1E below an alpha of FF, because the text gives no alpha.
    EXPECT_EQ(fen->GetUnitSkinColor(), 0xFF0AC81Eu);
    EXPECT_EQ(fen->GetUnitHairColor(), CRaceType::UNSET_COLOR);
    // Frogling stands once in the list although the XML names it under two tags, and the order is
    // that of the text.
    EXPECT_EQ(fen->GetStartingUnitTypes(), (std::vector<std::string>{"Frogling", "Newt"}));
    EXPECT_EQ(fen->SetField("Nonsense", "1"), 0);
    SmartPtr<CRaceType> plain = Find("x");
    ASSERT_TRUE(plain);
    // Without a UnitScale tag the race reports 100, far from the 0.8 that Race_Fenling sets, so
    // the default can't be mistaken for a value that was read.
    EXPECT_EQ(plain->GetUnitScale(), 100.0f);
    EXPECT_FALSE(Find("race_fenling"));
    EXPECT_FALSE(Find(""));
    SmartPtr<CRaceType> byDisplay;
    byDisplay.Attach(FindRaceTypeByDisplayName("Fenling"));
    EXPECT_EQ(byDisplay.Get(), fen.Get());

    // A run-time race of a listed name is refused; the caller keeps it.
    SmartPtr<CRaceType> copy(new CRaceType(*fen));
    copy->SetKeepAlive(0);
    EXPECT_EQ(AddRaceType(copy.Get()), 0);
    EXPECT_EQ(AddRaceType(nullptr), 0);
    // Only the name changes between the refused call and the accepted one, so the name alone
    // decides. The count then goes from 3 to 4, which also shows that the refused calls added
    // nothing.
    copy->SetInternalName("Race_Custom", 1);
    EXPECT_EQ(AddRaceType(copy.Get()), 1);
    EXPECT_EQ(GetRaceTypeCount(), 4);
}

TEST_F(RaceTypeTest, FactionTakesWhatItLeavesUnsetOnceOnly)
{
    // The faction sets its own male type, one starting unit and hair colour. Its sage type, skin
    // colour, scale and race name are left out and have to come from Race_Fenling.
    Load(std::string(RACES) +
         "<RaceConfigs><RaceConfig InternalName='F'><RaceInternalName>Race_Fenling</RaceInternalName>"
         "<MaleUnitType>Own_M</MaleUnitType><StartingUnitType>Militia</StartingUnitType>"
         "<UnitHairColor>1,2,3</UnitHairColor></RaceConfig></RaceConfigs>");
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName("F"));
    ASSERT_TRUE(faction);
    EXPECT_EQ(faction->GetMaleUnitType(), "Own_M");
    EXPECT_EQ(faction->GetSageUnitType(), "Fen_Sage");
    EXPECT_EQ(faction->GetRaceDisplayName(), "Fenling");
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_UNIT_SKIN), 0xFF0AC81Eu);
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_UNIT_HAIR), 0xFF010203u);
    EXPECT_FLOAT_EQ(faction->GetUnitScale(), 0.8f);

    // The end of loading runs again after an image: nothing doubles, and the
    // image written again is the same.
    const std::vector<uint8_t> first = CaptureAllDefinitions();
    // The reader is given the same stream version and build number constants that belong to
    // definition images, so the captured bytes are read in their own layout.
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(first.data(), first.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    FinishLoadingAllDefinitions();
    EXPECT_EQ(CaptureAllDefinitions(), first);
    // Looked up again so that the checks see the faction listed after the load, not one held from
    // before it.
    faction.Attach(FindFactionByName("F"));
    ASSERT_TRUE(faction);
    // Militia from the faction plus Frogling and Newt from the race make 3. Merging the race's
    // list a second time would push the count higher.
    EXPECT_EQ(faction->GetStartingUnitTypeCount(), 3);

    // With 1 as the second argument the race wins over the faction's own values: Own_M gives way
    // to Fen_M, and Militia is dropped, leaving the race's two starting units.
    faction->ApplyRaceType(Find("Race_Fenling").Get(), 1);
    EXPECT_EQ(faction->GetMaleUnitType(), "Fen_M");
    EXPECT_EQ(faction->GetStartingUnitTypeCount(), 2);
}

TEST_F(RaceTypeTest, DeletingLetsAHeldRaceLiveAndLogsTheLeak)
{
    Load(RACES);
    // This reference is taken before the deletion and is what keeps the race alive after the list
    // is emptied.
    SmartPtr<CRaceType> held = Find("Race_Fenling");
    CTestLog log;
    DeleteAllRaceTypes();
    EXPECT_EQ(GetRaceTypeCount(), 0);
    EXPECT_EQ(log.Count("WARNING: DeleteAllRaceTypes: 'Race_Fenling' is still held"), 1u);
    // Reads through the held pointer after the deletion, so it would touch freed memory if the
    // list destroyed races that are still referenced.
    EXPECT_EQ(held->GetDisplayName(), "Fenling");
}

TEST_F(RaceTypeTest, RaceMadeAtRunTimeWrittenToItsFileReadsBackEqual)
{
    // Race_Full gives each unit type a different short text, so two fields swapped on writing or
    // reading show up as a mismatch.
    Load(std::string(RACES) +
         "<RaceTypes><RaceType InternalName='Race_Full'><DisplayName>Full</DisplayName>"
         "<MaleUnitType>M</MaleUnitType><FemaleUnitType>F</FemaleUnitType>"
         "<GenericUnitType_Male>GM</GenericUnitType_Male><GenericUnitType_Female>GF</GenericUnitType_Female>"
         "<GenericUnitType_Other>GO</GenericUnitType_Other><TraderUnitType>T</TraderUnitType>"
         "<SageUnitType>S</SageUnitType><ShopkeeperUnitType>K</ShopkeeperUnitType>"
         "<UnitHairColor>1,2,3</UnitHairColor><UnitScale>1.2345</UnitScale>"
         "<RaceClassification>Grumlins</RaceClassification><StartingUnitType>Newt</StartingUnitType>"
         "<StartingUnitType>Frogling</StartingUnitType><GameModifier><ModType>Resource</ModType>"
         "<Attribute>Mana</Attribute><Value>2</Value></GameModifier></RaceType></RaceTypes>");
    // Made the way the customisation screen makes one: a copy renamed, with
    // its own colours (an alpha of 0 comes back opaque).
    SmartPtr<CRaceType> made(new CRaceType(*Find("Race_Full")));
    made->SetKeepAlive(0);
    made->SetInternalName("Race_Mine", 1);
    // The alpha byte is 0 here. The file must show 16,32,48,255, and the race read back must give
    // 0xFF102030.
    made->SetUnitSkinColor(0x00102030u);
    ASSERT_EQ(made->GetModifiers().size(), 1u);
    ASSERT_EQ(AddRaceType(made.Get()), 1);

    CScratchFolder folder;
    ASSERT_EQ(made->SaveAsXml(folder.Path(), 0), S_OK);
    const std::string text = folder.Read("RaceTypes/Race_Mine.xml");
    EXPECT_NE(text.find("<DataChecksum NoParse=\"1\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<UnitSkinColor>16,32,48,255</UnitSkinColor>"), std::string::npos) << text;
    EXPECT_NE(text.find("<UnitScale>1.2345</UnitScale>"), std::string::npos) << text;
    // The same call succeeded a moment ago; now the file exists, and with 0 as the second argument
    // it is not written over.
    EXPECT_EQ(made->SaveAsXml(folder.Path(), 0), E_FAIL);
    // Gives up the local reference before the reset, so the race found later is the one built from
    // the file.
    made.Reset();

    ResetDefinitions();
    // The 0 is not a count of races loaded, since Race_Mine is found right after.
    EXPECT_EQ(LoadUserRaceTypeFiles(folder.Path()), 0u);
    FinishLoadingAllDefinitions();
    SmartPtr<CRaceType> read = Find("Race_Mine");
    ASSERT_TRUE(read);
    // The copy was renamed only in its internal name, so it still shows the display name of
    // Race_Full.
    EXPECT_EQ(read->GetDisplayName(), "Full");
    for (const auto& [got, expected] :
         std::vector<std::pair<std::string, std::string>>{{read->GetMaleUnitType(), "M"},
                                                          {read->GetFemaleUnitType(), "F"},
                                                          {read->GetGenericMaleUnitType(), "GM"},
                                                          {read->GetGenericFemaleUnitType(), "GF"},
                                                          {read->GetGenericOtherUnitType(), "GO"},
                                                          {read->GetTraderUnitType(), "T"},
                                                          {read->GetSageUnitType(), "S"},
                                                          {read->GetShopkeeperUnitType(), "K"},
                                                          {read->GetRaceClassification(), "Grumlins"}}) {
        EXPECT_EQ(got, expected);
    }
    EXPECT_EQ(read->GetUnitSkinColor(), 0xFF102030u);
    EXPECT_EQ(read->GetUnitHairColor(), 0xFF010203u);
    EXPECT_FLOAT_EQ(read->GetUnitScale(), 1.2345f);
    // Newt comes before Frogling, the reverse of alphabetical order, so a list sorted on the way
    // would fail.
    EXPECT_EQ(read->GetStartingUnitTypes(), (std::vector<std::string>{"Newt", "Frogling"}));
    // The file carries no modifiers.
    EXPECT_TRUE(read->GetModifiers().empty());
}

TEST_F(RaceTypeTest, RaceFileNamesStayInTheRaceFolder)
{
    struct SCase
    {
        const char* name;
        const char* expected;
    };
    // Both kinds of slash, a bare parent folder, an empty name and null all give an empty path.
    // Only a plain name is joined to the folder.
    const SCase cases[] = {
        {"Race_Mine", "user/RaceTypes/Race_Mine.xml"},
        {"../Race_Mine", ""},
        {"..", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        EXPECT_EQ(CRaceType::MakeRaceTypeFilePath("user", c.name), c.expected);
    }
    CTestLog log;
    CScratchFolder folder;
    SmartPtr<CRaceType> race(new CRaceType());
    race->SetKeepAlive(0);
    race->SetInternalName("../Fen Race", 1);
    // Each of the two dots and the slash becomes an underscore and the space is dropped, so ../Fen
    // Race turns into ___FenRace.
    EXPECT_EQ(race->GetRaceTypeFileName(), "___FenRace");
    // The raw internal name is passed as the file name here and refused, while SaveAsXml below
    // succeeds for the same race and writes under the cleaned name.
    EXPECT_EQ(race->WriteRaceTypeFile(folder.Path(), race->GetInternalName(), 1), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: RaceType ../Fen Race: refused the file name ../Fen Race"), 1u);
    EXPECT_EQ(race->SaveAsXml(folder.Path(), 1), S_OK);
    EXPECT_FALSE(folder.Read("RaceTypes/___FenRace.xml").empty());
}
