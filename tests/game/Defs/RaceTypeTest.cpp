#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/RaceType.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class RaceTypeTest : public CDefinitionsTest
{
protected:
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
    EXPECT_EQ(fen->GetUnitSkinColor(), 0xFF0AC81Eu);
    EXPECT_EQ(fen->GetUnitHairColor(), CRaceType::UNSET_COLOR);
    EXPECT_EQ(fen->GetStartingUnitTypes(), (std::vector<std::string>{"Frogling", "Newt"}));
    EXPECT_EQ(fen->SetField("Nonsense", "1"), 0);
    SmartPtr<CRaceType> plain = Find("x");
    ASSERT_TRUE(plain);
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
    copy->SetInternalName("Race_Custom", 1);
    EXPECT_EQ(AddRaceType(copy.Get()), 1);
    EXPECT_EQ(GetRaceTypeCount(), 4);
}

TEST_F(RaceTypeTest, FactionTakesWhatItLeavesUnsetOnceOnly)
{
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
    CSaveArchive reader("image", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(first.data(), first.size(), 0, 1), 1);
    ASSERT_EQ(LoadAllDefinitions(&reader, 0), 1);
    FinishLoadingAllDefinitions();
    EXPECT_EQ(CaptureAllDefinitions(), first);
    faction.Attach(FindFactionByName("F"));
    ASSERT_TRUE(faction);
    EXPECT_EQ(faction->GetStartingUnitTypeCount(), 3);

    faction->ApplyRaceType(Find("Race_Fenling").Get(), 1);
    EXPECT_EQ(faction->GetMaleUnitType(), "Fen_M");
    EXPECT_EQ(faction->GetStartingUnitTypeCount(), 2);
}

TEST_F(RaceTypeTest, DeletingLetsAHeldRaceLiveAndLogsTheLeak)
{
    Load(RACES);
    SmartPtr<CRaceType> held = Find("Race_Fenling");
    CTestLog log;
    DeleteAllRaceTypes();
    EXPECT_EQ(GetRaceTypeCount(), 0);
    EXPECT_EQ(log.Count("WARNING: DeleteAllRaceTypes: 'Race_Fenling' is still held"), 1u);
    EXPECT_EQ(held->GetDisplayName(), "Fenling");
}
