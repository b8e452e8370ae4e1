/*
 * Drives a medallion box from its setters down to the recorded draw calls and effect parameters. A
 * test picks a picture, a unit or a tint, reads back the names and textures, and draws a frame to
 * see what reached the device. Input is sent straight to the box, while a callback on the root
 * window records what was passed up. The mask and effect tests change the resource index before
 * the box is made, because making it starts the lookup of both. The last two tests switch the
 * graphics thread on, so that this lookup waits in the task queue until a pass is run by hand.
 */
#include "game/Screens/MedallionBox.h"

#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/Improvement.h"
#include "game/Player/DynastyMember.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MedallionBoxFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace
{
// The messages the root window's callback heard.
std::vector<uint32_t> g_RootHeard;

// The answer is 1, the same as a disabled box gives for a click it swallows. The return value
// alone therefore cannot tell the two apart; the recorded messages do.
intptr_t RecordRootMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    g_RootHeard.push_back(message);
    return 1;
}

// The definitions registry for one test: an improvement type whose art
// gives every environment one medallion.
class CScopedImprovementDefinitions
{
public:
    // The factory in force is saved before the registration below replaces it, so that the
    // destructor can put it back.
    CScopedImprovementDefinitions() : m_PreviousFactory(GetDataDefFactory())
    {
        RegisterDataDefTypes();
        // Starts from an empty registry, so that only the definitions in the text below can be
        // found.
        UnloadAllDefinitions();
        const std::string xml = "<Defs><ImprovementTypeArtDef InternalName='Art_Farm'>"
                                "<ImprovementTypeArtSubPack InternalName='Farm'>"
                                "<Medallions InternalName='Fields'><All>gfx/Medallions/Q_Fire.png</All></Medallions>"
                                "</ImprovementTypeArtSubPack></ImprovementTypeArtDef>"
                                "<ImprovementType InternalName='Farm'><ArtDef>Art_Farm</ArtDef></ImprovementType>"
                                "</Defs>";
        // A constructor cannot use the ASSERT macros, which return a value-less result from the
        // function; a failed load shows up again when the test looks for the type.
        EXPECT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "test.xml", nullptr, nullptr, 0), S_OK);
    }
    ~CScopedImprovementDefinitions()
    {
        // The definitions go first, and the earlier factory comes back only once nothing made
        // under this one is left in the registry.
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
        SetDataDefFactory(m_PreviousFactory);
    }

private:
    DataDefFactoryFn m_PreviousFactory;
};
} // namespace

TEST_F(MedallionBoxTest, EachSetterNamesItsFrameAndBothSpellingsOfTheFrameAreOneFile)
{
    CMedallionBox* box = MakeBox();
    SmartPtr<CDynastyMember> daughter(new CDynastyMember("Ann", 0));
    daughter->SetFemale(1);
    struct SCase { const char* name; std::function<void()> set; const char* image; const char* frame; };
    // An empty name stands for no texture. The frame names are compared exactly as each setter
    // spells them, so the child's differs from the standard one in case and in its doubled
    // slashes.
    const SCase cases[] = {
        {"SetImage", [&] { box->SetImage(PICTURE); }, PICTURE, "gfx/medallions/medallion_frame_17.png"},
        {"SetImageAndFrame", [&] { box->SetImageAndFrame(PICTURE, OTHER_PICTURE); }, PICTURE, OTHER_PICTURE},
        {"SetDynastyMember, a child", [&] { box->SetDynastyMember(daughter.Get()); },
         CDynastyMember::BABY_GIRL_MEDALLION, "Gfx//Medallions//Medallion_Frame_17.png"},
        {"SetTechnology without one", [&] { box->SetTechnology(nullptr); }, "", ""},
        {"ClearImage", [&] { box->ClearImage(); }, "", ""},
    };
    for (const SCase& c : cases) {
        // Each case starts with another picture in place, so a setter that left the old picture or
        // frame behind would be noticed.
        box->SetImage(OTHER_PICTURE);
        c.set();
        EXPECT_EQ(box->GetImageName(), c.image) << c.name;
        EXPECT_EQ(box->GetFrameName(), c.frame) << c.name;
        // Name and texture must agree: for ClearImage the expected name is empty, its first
        // character is the terminator, and the texture must be null.
        EXPECT_EQ(box->GetImageTexture() != nullptr, c.image[0] != '\0') << c.name;
        EXPECT_EQ(box->GetFrameTexture() != nullptr, c.frame[0] != '\0') << c.name;
    }
    // The last case left the box empty, so the standard frame is set afresh here. Its texture
    // pointer is then compared with the one the child's spelling leads to.
    box->SetImage(PICTURE);
    CTextureWrapper* standard = box->GetFrameTexture();
    box->SetDynastyMember(daughter.Get());
    EXPECT_EQ(box->GetFrameTexture(), standard) << "one file under two spellings is one texture";
}

TEST_F(MedallionBoxTest, AnImprovementShowsItsPictureInTheStandardFrameAndADungeonNothing)
{
    // Declared first and so destroyed last: the pointers to the type and the improvement let go
    // before the definitions are unloaded.
    CScopedImprovementDefinitions definitions;
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("Farm"));
    ASSERT_TRUE(type);
    SmartPtr<CImprovement> farm(new CImprovement(type.Get()));
    // On no map: nothing else lets go of it.
    farm->SetKeepAlive(0);
    // Matches the name of the art sub pack in the definitions, whose one medallion is the picture
    // expected below.
    farm->SetArtStyle("Farm");
    SmartPtr<CDungeon> dungeon(new CDungeon(nullptr));

    CMedallionBox* box = MakeBox();
    box->SetUnit(farm.Get());
    EXPECT_EQ(box->GetImageName(), "gfx/Medallions/Q_Fire.png");
    EXPECT_EQ(box->GetFrameName(), CMedallionBox::STANDARD_FRAME);
    DrawFrame();
    // Picture and frame together take a single draw call; DrawFrame resets the records, so earlier
    // frames do not count.
    EXPECT_EQ(DrawCalls(), 1u);

    // The farm's picture is still set at this point, so the dungeon has to clear it and not merely
    // add nothing.
    box->SetUnit(dungeon.Get());
    EXPECT_EQ(box->GetImageName(), "");
    EXPECT_EQ(box->GetFrameTexture(), nullptr);
    DrawFrame();
    EXPECT_EQ(DrawCalls(), 0u);
    box->SetUnit(nullptr);
    EXPECT_EQ(box->GetImageTexture(), nullptr);
}

TEST_F(MedallionBoxTest, AnOpaqueTintIgnoresTheAlphaGiven)
{
    struct SCase { const char* name; float alpha; bool opaque; float kept; };
    // The last case shows that an opaque tint replaces even an alpha of 0, which would otherwise
    // make the box invisible.
    const SCase cases[] = {
        {"opaque", 0.25f, true, 1.0f},
        {"translucent", 0.25f, false, 0.25f},
        {"opaque over zero", 0.0f, true, 1.0f},
    };
    CMedallionBox* box = MakeBox();
    box->SetImage(PICTURE);
    for (const SCase& c : cases) {
        box->SetTint(0.5f, 0.25f, 1.0f, c.alpha, c.opaque);
        DrawFrame();
        // Starts as zeros, so a read that fills in nothing fails the checks below.
        float drawn[4] = {};
        SmartPtr<IGFXEffectParameter> tint = Parameter("fTintColor");
        ASSERT_TRUE(tint);
        tint->GetFloatArray(drawn, 4);
        EXPECT_FLOAT_EQ(drawn[0], 0.5f) << c.name;
        EXPECT_FLOAT_EQ(drawn[1], 0.25f) << c.name;
        EXPECT_FLOAT_EQ(drawn[3], c.kept) << c.name;
    }
}

TEST_F(MedallionBoxTest, ADisabledBoxSwallowsAClickThatAnEnabledOnePassesUp)
{
    g_RootHeard.clear();
    root->SetMessageCallback(&RecordRootMessage);
    CMedallionBox* box = MakeBox();
    box->SetId(77);
    const uint32_t click = MakeMWinMessage(MWIN_LEFT_CLICK, 77);

    // The click and the mouse move are both answered with 1, yet the root hears neither.
    box->SetDisabled(true, false);
    EXPECT_EQ(box->CallMessageCallback(click, 0, 0), 1);
    EXPECT_EQ(box->CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_MOVE, 77), 0, 0), 1);
    EXPECT_TRUE(g_RootHeard.empty());

    box->SetDisabled(false, false);
    EXPECT_EQ(box->CallMessageCallback(click, 0, 0), 1) << "the parent's answer";
    ASSERT_EQ(g_RootHeard.size(), 1u);
    EXPECT_EQ(g_RootHeard[0], click);
    // A tooltip request is taken either way, and passed on while tooltips are on.
    SetGuiToolTipsEnabled(false);
    // With tooltips off the request is still answered with 1, but the root's count stays at the
    // one click; switched on, the same request makes it 2.
    EXPECT_EQ(box->CallMessageCallback(MakeMWinMessage(MWIN_HOVER, 77), 0, 0), 1);
    SetGuiToolTipsEnabled(true);
    EXPECT_EQ(g_RootHeard.size(), 1u);
    EXPECT_EQ(box->CallMessageCallback(MakeMWinMessage(MWIN_HOVER, 77), 0, 0), 1);
    EXPECT_EQ(g_RootHeard.size(), 2u);
    root->SetMessageCallback(nullptr);
}

TEST_F(MedallionBoxTest, AMissingMaskIsReportedAndThePictureDrawnUncut)
{
    const char* path = FindResourceFilePath(CMedallionBox::MASK_FILE);
    ASSERT_NE(path, nullptr);
    // Must come before MakeBox, during which the mask is looked up and the warning logged.
    CResourceManager::GetGlobal()->RemoveFile(path);
    CTestLog log;
    CMedallionBox* box = MakeBox();
    EXPECT_EQ(log.Count("WARNING: CMedallionBox: mask 'gfx/medallions/512_Mask.png' not found"), 1u);
    EXPECT_EQ(box->GetMaskTexture(), nullptr);
    box->SetImage(PICTURE);
    DrawFrame();
    EXPECT_EQ(DrawCalls(), 1u);
    // The box itself holds no mask, yet the effect's parameter is bound to a texture after the
    // draw.
    EXPECT_TRUE(BoundTexture("texMask")) << "an opaque mask stands in";
}

TEST_F(MedallionBoxTest, AnEffectWithoutTheTintIsReportedOnceAndNeverTriedAgain)
{
    // The install's effect less its tint parameter, indexed over it.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sundermoor_medallion_fx";
    std::filesystem::create_directories(folder);
    std::ifstream original(std::filesystem::path(GetTestDataDir()) / "Gfx/gfx/fx/fxo/MedallionBox.fxo");
    std::stringstream text;
    text << original.rdbuf();
    std::string effect = text.str();
    const std::string tint = "<Parameter name=\"fTintColor\" type=\"float\" columns=\"4\" value=\"1 1 1 1\"/>";
    const size_t at = effect.find(tint);
    // The parameter is cut out by its exact text. If that is not found, erase would throw on the
    // position, so the test stops here.
    ASSERT_NE(at, std::string::npos);
    effect.erase(at, tint.size());
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is indexed.
    std::ofstream((folder / "MedallionBox.fxo").string()) << effect;
    AddResourceFilePath(folder.string().c_str(), "*.fxo");

    CTestLog log;
    CMedallionBox* box = MakeBox();
    box->SetImage(PICTURE);
    // Several passes and frames give the box the chance to try again; the single log entry checked
    // below shows that it does not.
    for (int pass = 0; pass < 3; ++pass) {
        drawManager.RunTaskPass();
        DrawFrame();
        EXPECT_EQ(DrawCalls(), 0u);
    }
    EXPECT_FALSE(box->IsEffectReady());
    // Even a direct call fails without a second log entry.
    EXPECT_EQ(box->InitializeEffect(), E_FAIL);
    EXPECT_EQ(log.Count("ERROR: CMedallionBox::InitializeEffect FAILED to get parameter: fTintColor"), 1u);
    EXPECT_EQ(drawManager.GetTasksWaiting(), 0u);
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

TEST_F(MedallionBoxTest, ABoxDeletedBeforeItsEffectLookupRunsIsNeverReached)
{
    // Tasks now wait in the queue instead of running as they are added, which lets the box be
    // deleted while its lookup is still pending.
    drawManager.SetGraphicsThreadEnabled(true);
    CMedallionBox* box = MakeBox();
    EXPECT_GE(drawManager.GetTasksWaiting(), 1u);
    delete box;
    drawManager.RunTaskPass();
    EXPECT_EQ(drawManager.GetTasksWaiting(), 0u);
    drawManager.SetGraphicsThreadEnabled(false);
}

// With the graphics thread the box's effect is looked up in a later task
// pass: a window drawn into a texture (a HUD badge) waits for it, and for
// its picture, instead of being drawn once without the medallion.
TEST_F(MedallionBoxTest, ABoxWaitsForItsEffectBeforeItsWindowIsDrawnIntoATexture)
{
    // Switched on before the box is made, or the lookup would already have run by the time it is
    // checked.
    drawManager.SetGraphicsThreadEnabled(true);
    CMedallionBox* box = MakeBox();
    box->SetImage(PICTURE);
    EXPECT_TRUE(box->HasPendingPainterWork());
    // More than one pass may be needed, since effect and picture are both awaited; the limit of
    // three keeps a box that never gets ready from looping for ever.
    for (int pass = 0; pass < 3 && box->HasPendingPainterWork(); ++pass) {
        drawManager.RunTaskPass();
    }
    EXPECT_TRUE(box->IsEffectReady());
    EXPECT_FALSE(box->HasPendingPainterWork());
    // Hiding a box that has everything it needs must not give it new work to wait for.
    box->Hide();
    EXPECT_FALSE(box->HasPendingPainterWork());
    drawManager.SetGraphicsThreadEnabled(false);
}
