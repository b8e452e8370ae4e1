// A saved game carries its own definitions; the game started after it plays
// on the install's again, read by the shell's core wave at the game's start.
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/OrvaneShell.h"
#include "game/Shell/DefinitionWaves.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
// A unit type no install has: what a saved game of a modded game holds.
const char* const SAVED_ONLY_UNIT =
    "<Defs><UnitType InternalName='Unit_OnlyInTheSave'><GroupingType>Grouping_Single</GroupingType>"
    "<LevelMilestone InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>10</UnitStat_HitPoints>"
    "</LevelMilestone></UnitType></Defs>";

bool IsUnitTypeDefined(const char* name)
{
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(name));
    return type.Get() != nullptr;
}

class CoreDefinitionReloadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void TearDown() override
    {
        EndHeadlessGame();
        // The shell's end takes the game event centre: no game may be left.
        m_Shell.reset();
    }

    // The game's shell with its definition waves over the sample install,
    // read as the program reads them: the first frame's core wave, then the
    // game data the title screen starts.
    COrvaneShell& MakeShell()
    {
        m_Shell.reset(CreateGameShell());
        COrvaneShell& shell = *GetOrvaneShell();
        // The program runs in its install folder; the test's is elsewhere.
        shell.SetText(CBasicGameShell::TEXT_DATA_DIR, (std::string(GetTestDataDir()) + "/Data/").c_str());
        SDefinitionWaveFolders folders;
        folders.data = shell.GetDataDirectory();
        folders.loc = folders.data + "English/";
        folders.user = m_Folder.Path() + "/user";
        shell.GetDefinitionWaves().SetFolders(folders);
        shell.GetDefinitionWaves().SetImageAllowed(false);
        shell.GetDefinitionWaves().ArmCoreLoading();
        shell.LoadCoreXMLData();
        EXPECT_EQ(shell.WaitForCoreXMLData(), 1);
        return shell;
    }

    CScratchFolder m_Folder;
    CScopedEnvironment m_User{"SUNDERMOOR_USER_DIR", (m_Folder.Path() + "/user").c_str()};
    CScopedEnvironment m_Registry{"SUNDERMOOR_REGISTRY_DIR", (m_Folder.Path() + "/user").c_str()};
    std::unique_ptr<CBasicGameShell> m_Shell;
};
} // namespace

TEST_F(CoreDefinitionReloadTest, ANewGameAfterALoadedSavePlaysOnTheInstallsDefinitions)
{
    COrvaneShell& shell = MakeShell();
    CDefinitionWaves& waves = shell.GetDefinitionWaves();
    ASSERT_EQ(waves.IsCoreLoadingArmed(), 0);
    ASSERT_TRUE(IsUnitTypeDefined("Militia"));

    // A game that knows one unit type more is saved with it.
    ASSERT_EQ(GenericLoadXMLBuffer(SAVED_ONLY_UNIT, std::strlen(SAVED_ONLY_UNIT), "saved.xml", nullptr, nullptr, 0),
              S_OK);
    SHeadlessGameSetup setup;
    setup.mapName = "Highmoor_Vale";
    ASSERT_EQ(StartHeadlessGame(setup), 1);
    const std::string path = m_Folder.Path() + "/Modded.OrvSav";
    ASSERT_EQ(SaveGameFile(path.c_str()), 1);
    EndHeadlessGame();

    // The install's definitions again, then the saved game with its own.
    waves.ArmCoreLoading();
    shell.LoadCoreXMLData();
    ASSERT_FALSE(IsUnitTypeDefined("Unit_OnlyInTheSave"));
    ASSERT_EQ(LoadHeadlessGame(path.c_str(), false), 1);
    EXPECT_TRUE(IsUnitTypeDefined("Unit_OnlyInTheSave")) << "the saved game plays on its own definitions";
    EXPECT_EQ(waves.IsCoreLoadingArmed(), 1) << "armed once the saved game is set up";
    EndHeadlessGame();

    // The next game's start reads the install's definitions over the saved
    // game's, and the game plays on them.
    CTestLog log;
    ASSERT_EQ(StartHeadlessCampaign("Highmoor_Campaign1", 5, false), 1) << log.Read();
    EXPECT_EQ(RunHeadlessTurn(20000), 1);
    EXPECT_FALSE(IsUnitTypeDefined("Unit_OnlyInTheSave"));
    EXPECT_TRUE(IsUnitTypeDefined("Militia"));
    EXPECT_EQ(waves.IsCoreLoadingArmed(), 0);
    EXPECT_EQ(waves.IsGameDataWaveFinished(), 1) << "the tile designs are there before the game";
    EXPECT_EQ(log.Count("Definitions loaded from the XML folders"), 1u) << log.Read();
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();

    // A start that is not armed reads nothing.
    EndHeadlessGame();
    GetShellGameContext().Reset(0, 1);
    EXPECT_EQ(log.Count("Definitions loaded from the XML folders"), 1u);
}
