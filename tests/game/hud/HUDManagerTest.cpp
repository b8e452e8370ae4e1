#include "game/hud/HUDManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/ISceneSink.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/Shell/ShellPresentation.h"
#include "game/World/World.h"
#include "game/hud/HUDData.h"
#include "game/hud/HUDGraphic.h"
#include "game/hud/HUDRenderTasks.h"
#include "tests/engine/GUI/GuiDrawFixture.h"
#include "tests/game/hud/LiveWorldHudTest.h"
#include "tests/game/Objects/ImprovementTestTypes.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

TEST(HUDYieldKey, PrintsEachEntryWithPercentGAndParsesBack)
{
    struct SCase { const char* name; HUDYieldMap yields; const char* key; };
    const SCase cases[] = {
        {"the two-entry example", {{"TileYieldGrain", 2.0f}, {"TileYieldMaterials", 1.5f}},
         "TileYieldGrain,2_TileYieldMaterials,1.5"},
        {"map order, not insertion order", {{"TileYieldMaterials", 3.0f}, {"TileYieldEssence", 0.25f}},
         "TileYieldEssence,0.25_TileYieldMaterials,3"},
        {"empty map, empty key", {}, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CHUDManager::MakeYieldKey(c.yields), c.key);
        EXPECT_EQ(CHUDManager::ParseYieldKey(c.key), c.yields);
    }
}

TEST(HUDYieldKey, PartsWithoutExactlyTwoFieldsAreSkipped)
{
    const HUDYieldMap parsed = CHUDManager::ParseYieldKey("TileYieldGrain,2_Broken_A,1,2__TileYieldEssence,4");
    const HUDYieldMap expected = {{"TileYieldGrain", 2.0f}, {"TileYieldEssence", 4.0f}};
    EXPECT_EQ(parsed, expected);
}

namespace
{
// The log file of the test, read whole.
class CScopedLog
{
public:
    CScopedLog() : m_Path(m_Folder.File("debug.err")) { SetDebugLogFile(m_Path.c_str()); }
    ~CScopedLog() { SetDebugLogFile(nullptr); }

    std::string Text() const
    {
        std::ifstream file(m_Path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    bool Has(const std::string& line) const { return Text().find(line) != std::string::npos; }

private:
    CScratchFolder m_Folder;
    std::string m_Path;
};

// A texture of the store, released with the holder.
SmartPtr<CTextureWrapper> Hold(CTextureWrapper* texture)
{
    SmartPtr<CTextureWrapper> held;
    held.Attach(texture);
    return held;
}

uint32_t WidthOf(const SmartPtr<CTextureWrapper>& texture)
{
    return texture ? texture->GetDescription().width : 0;
}
} // namespace

// The draw manager over the null device without the graphics thread, the
// install's HUD layouts, and a world of two players with cities founded as
// the game founds them.
class HUDManagerTest : public GuiDrawTest
{
protected:
    void SetUp() override
    {
        renderer->EndScene();
        // The install's layouts and images, found by name as the shell finds them.
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        m_Mapper = CreateWorldSectorMapper(100, 8, 2, 2);
        ASSERT_NE(m_Mapper, nullptr);
        RegisterImprovementFactories();
        m_Types.Add("Outpost", 15, {{"IsCityHub", 1.0}, {"BuildableTiles", 8.0}});
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_Defs->MinDistancesBetweenCities_TinyMap = 1;
        m_Player = m_World->AddPlayer(new CPlayer());
        m_Other = m_World->AddPlayer(new CPlayer());
    }

    void TearDown() override
    {
        CHUDManager::ReleaseAllHUDs();
        RunFrames(4);
        drawManager.ReleaseAllTasks();
        CHUDManager::DestroyHUDWindows();
        // The yield rows a refill closed wait for the pass the shell runs
        // each frame.
        RunDeferredDeletion(1);
        CRenderMWinTextureTask::PrepareWindowTextures();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        ReleaseGlobalDefs();
        renderer->BeginScene();
    }

    // The world keeps the city; the caller borrows it.
    CCity* Found(int32_t owner, int32_t x, int32_t y, const char* name)
    {
        CCity* city = m_World->CreateCity(owner, name, -1, x, y, nullptr, 0, 0, 0, -1, 1, 1);
        if (city != nullptr) {
            city->Release();
        }
        return city;
    }

    // The shell's frame without the graphics thread: the windows' half of
    // the texture tasks, then the task pass.
    void RunFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            CRenderMWinTextureTask::PrepareWindowTextures();
            drawManager.RunTaskPass();
        }
    }

    // Frames until no HUD task is left queued: the windows' images load at
    // their own pace. False when some task is still queued after maxFrames.
    bool RunUntilHUDTasksDone(int maxFrames = 2000)
    {
        for (int frame = 0; frame < maxFrames && !QueuedHUDTasks().empty(); ++frame) {
            RunFrames(1);
        }
        return QueuedHUDTasks().empty();
    }

    // The HUD tasks queued now, borrowed from the draw manager.
    std::vector<CHUDRenderTask*> QueuedHUDTasks()
    {
        drawManager.TakeQueuedTasks();
        std::vector<CHUDRenderTask*> tasks;
        for (uint32_t index = 0; index < drawManager.GetTaskCount(); ++index) {
            if (auto* task = dynamic_cast<CHUDRenderTask*>(drawManager.GetTask(index))) {
                tasks.push_back(task);
            }
        }
        return tasks;
    }

    CWorld* m_World = nullptr;
    COrvaneSectorMapper* m_Mapper = nullptr;
    CTestImprovementTypes m_Types;
    COrvaneDefs* m_Defs = nullptr;
    int32_t m_Player = -1;
    int32_t m_Other = -1;
};

TEST_F(HUDManagerTest, ABannerAskedBeforeInitializeFailsAndWorksAfterIt)
{
    CCity* city = Found(m_Player, 3, 3, "Avendale");
    ASSERT_NE(city, nullptr);
    {
        CScopedLog log;
        EXPECT_FALSE(Hold(CHUDManager::GetCityHUDTexture(city->GetCityID())));
        EXPECT_TRUE(log.Has("CHUDManager::CreateCityHUD: Failed to create city HUD window"));
    }
    CHUDManager::Initialize();
    SmartPtr<CTextureWrapper> banner = Hold(CHUDManager::GetCityHUDTexture(city->GetCityID()));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->GetName(), "HUDTexture_City_" + std::to_string(city->GetCityID()) + "_Avendale");
    EXPECT_EQ(Hold(CHUDManager::GetCityHUDTexture(city->GetCityID())).Get(), banner.Get()) << "one record";
    EXPECT_FALSE(Hold(CHUDManager::GetCityHUDTexture(-1)));
}

TEST_F(HUDManagerTest, DestroyingTheWindowsDeletesTheirControlsToo)
{
    CHUDManager::Initialize();
    std::vector<CMWinHandle> controls;
    for (MWin* window : {CHUDManager::GetCityHUDWindow(), CHUDManager::GetUnitHPHUDWindow(),
                         CHUDManager::GetStackedUnitHUDWindow(), CHUDManager::GetTileYieldHUDWindow()}) {
        ASSERT_NE(window, nullptr);
        ASSERT_GT(window->GetChildCount(), 0u) << window->GetName();
        controls.emplace_back(window->GetChildAt(0));
    }
    CHUDManager::DestroyHUDWindows();
    EXPECT_EQ(CHUDManager::GetCityHUDWindow(), nullptr);
    for (const CMWinHandle& control : controls) {
        EXPECT_EQ(control.Get(), nullptr) << "a control outlived its window";
    }
}

// Without a shell's root window to inherit it from, each badge window has
// a text sprite of its own: else names and numbers would not draw.
TEST_F(HUDManagerTest, WindowsWithoutAShellDrawTheirTexts)
{
    CHUDManager::Initialize();
    MWin* const windows[] = {CHUDManager::GetCityHUDWindow(), CHUDManager::GetUnitHPHUDWindow(),
                             CHUDManager::GetStackedUnitHUDWindow(), CHUDManager::GetTileYieldHUDWindow()};
    for (MWin* window : windows) {
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->GetName());
        EXPECT_EQ(window->GetParent(), nullptr);
        EXPECT_NE(window->GetEffectiveFont(), nullptr);
    }
}

TEST_F(HUDManagerTest, TotalYieldTexturesAreSharedByTheirPrintedKey)
{
    CHUDManager::Initialize();
    struct SCase { const char* name; HUDYieldMap first; HUDYieldMap second; bool shared; };
    const SCase cases[] = {
        {"the same yields", {{"TileYieldGrain", 2.0f}}, {{"TileYieldGrain", 2.0f}}, true},
        {"amounts that print alike", {{"TileYieldGrain", 3.0f}}, {{"TileYieldGrain", 3.000001f}}, true},
        {"amounts that print apart", {{"TileYieldGrain", 1.5f}}, {{"TileYieldGrain", 1.50001f}}, false},
        {"another resource", {{"TileYieldGrain", 4.0f}}, {{"TileYieldMaterials", 4.0f}}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTextureWrapper> first = Hold(CHUDManager::GetTotalYieldHUDTexture(c.first));
        SmartPtr<CTextureWrapper> second = Hold(CHUDManager::GetTotalYieldHUDTexture(c.second));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->GetName(), "HUDTexture_TotalYield_" + CHUDManager::MakeYieldKey(c.first));
        EXPECT_EQ(first.Get() == second.Get(), c.shared);
        RunFrames(2);
    }
}

TEST_F(HUDManagerTest, AnEmptyYieldMapGivesNoTextureAndOnlyTheCreateLogs)
{
    CHUDManager::Initialize();
    CScopedLog log;
    EXPECT_FALSE(Hold(CHUDManager::GetTotalYieldHUDTexture({})));
    EXPECT_FALSE(log.Has("Given empty yield map"));
    CHUDManager::CreateTotalYieldTileYieldHUD({}, "");
    EXPECT_TRUE(log.Has("CHUDManager::CreateTotalYieldTileYieldHUD: Given empty yield map"));
}

TEST_F(HUDManagerTest, StackBadgesNeedTwoUnitsAndAPlayer)
{
    CHUDManager::Initialize();
    EXPECT_FALSE(Hold(CHUDManager::GetStackedUnitHUDTexture(1, m_Player)));
    EXPECT_FALSE(Hold(CHUDManager::GetStackedUnitHUDTexture(3, -1)));
    SmartPtr<CTextureWrapper> three = Hold(CHUDManager::GetStackedUnitHUDTexture(3, m_Player));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->GetName(), "HUDTexture_StackedUnit_3_" + std::to_string(m_Player));
    RunFrames(3);
    EXPECT_EQ(Hold(CHUDManager::GetStackedUnitHUDTexture(3, m_Player)).Get(), three.Get());
    EXPECT_NE(Hold(CHUDManager::GetStackedUnitHUDTexture(3, m_Other)).Get(), three.Get());
}

// Two banners asked at once share one window: the second task fills it only
// once the first has drawn and given it back.
TEST_F(HUDManagerTest, TheSecondCityWaitsForTheBusyWindow)
{
    CCity* first = Found(m_Player, 3, 3, "Avendale");
    CCity* second = Found(m_Other, 10, 10, "Brindlemark");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    first->SetProductionQueueDirty(1);
    second->SetProductionQueueDirty(1);
    CHUDManager::Initialize();
    SmartPtr<CTextureWrapper> firstBanner = Hold(CHUDManager::GetCityHUDTexture(first->GetCityID()));
    SmartPtr<CTextureWrapper> secondBanner = Hold(CHUDManager::GetCityHUDTexture(second->GetCityID()));
    ASSERT_TRUE(firstBanner && secondBanner);
    EXPECT_NE(firstBanner.Get(), secondBanner.Get());

    std::vector<CHUDRenderTask*> tasks = QueuedHUDTasks();
    ASSERT_EQ(tasks.size(), 2u);
    SmartPtr<CHUDRenderTask> firstTask(tasks[0]);
    SmartPtr<CHUDRenderTask> secondTask(tasks[1]);
    bool sawSecondWaiting = false;
    // Checked after each half of every frame: the windows' preparation and
    // the task pass may each fill or draw.
    for (int half = 0; half < 4000 && !secondTask->IsCompleted(); ++half) {
        if (half % 2 == 0) {
            CRenderMWinTextureTask::PrepareWindowTextures();
        } else {
            drawManager.RunTaskPass();
        }
        // Filled and not drawn yet: the window holds that task's city.
        if (firstTask->IsFilled() && !firstTask->HasRendered()) {
            EXPECT_FALSE(secondTask->IsFilled()) << "half frame " << half;
            sawSecondWaiting = sawSecondWaiting || CHUDManager::GetTasksWaitingForWindow() == 1;
        }
        if (secondTask->IsFilled()) {
            EXPECT_TRUE(firstTask->HasRendered()) << "half frame " << half;
        }
    }
    EXPECT_TRUE(sawSecondWaiting);
    EXPECT_TRUE(firstTask->HasRendered());
    EXPECT_TRUE(secondTask->HasRendered());
    EXPECT_EQ(CHUDManager::GetTasksWaitingForWindow(), 0u);
    EXPECT_FALSE(CHUDRenderTask::IsWindowBusy(CHUDRenderTask::FLAG_CITY));
    EXPECT_FALSE(first->IsProductionQueueDirty()) << "a drawn banner is up to date";
    EXPECT_FALSE(second->IsProductionQueueDirty());
}

// With the graphics thread the windows are still filled on the main thread,
// in the frame's preparation, and the busy window is handed on all the same.
TEST_F(HUDManagerTest, WithTheGraphicsThreadBothBannersAreDrawn)
{
    CCity* first = Found(m_Player, 3, 3, "Avendale");
    CCity* second = Found(m_Other, 10, 10, "Brindlemark");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    CHUDManager::Initialize();
    Hold(CHUDManager::GetCityHUDTexture(first->GetCityID()));
    Hold(CHUDManager::GetCityHUDTexture(second->GetCityID()));
    std::vector<CHUDRenderTask*> queued = QueuedHUDTasks();
    ASSERT_EQ(queued.size(), 2u);
    SmartPtr<CHUDRenderTask> firstTask(queued[0]);
    SmartPtr<CHUDRenderTask> secondTask(queued[1]);
    RecordGraphicsThread();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    // The shell's frame: the windows' half once a frame.
    for (int frame = 0; frame < 2000 && CRenderMWinTextureTask::GetPreparingCount() != 0; ++frame) {
        CRenderMWinTextureTask::PrepareWindowTextures();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    drawManager.StopGraphicsThread();
    RecordGraphicsThread();
    EXPECT_EQ(CRenderMWinTextureTask::GetPreparingCount(), 0u);
    EXPECT_TRUE(firstTask->HasRendered());
    EXPECT_TRUE(secondTask->HasRendered());
    EXPECT_FALSE(CHUDRenderTask::IsWindowBusy(CHUDRenderTask::FLAG_CITY));
}

// The tasks ask for their texture first, at their window's size; the
// store's 256 x 256 request then gets that texture.
TEST_F(HUDManagerTest, TheFirstRequestOfANameFixesTheTextureSize)
{
    CHUDManager::Initialize();
    MWin* stacked = CHUDManager::GetStackedUnitHUDWindow();
    ASSERT_NE(stacked, nullptr);
    ASSERT_GT(stacked->GetWidth(), 0);
    SmartPtr<CTextureWrapper> badge = Hold(CHUDManager::GetStackedUnitHUDTexture(2, m_Player));
    EXPECT_EQ(WidthOf(badge), uint32_t(stacked->GetWidth()));

    // Asked by nobody before: the store's request makes it 256 wide.
    SmartPtr<CTextureWrapper> immobilized = Hold(CHUDManager::GetImmobilizedUnitHUDTexture());
    EXPECT_EQ(WidthOf(immobilized), uint32_t(stacked->GetWidth()));
    CResourceManagerRef resources;
    SmartPtr<CTextureWrapper> fresh;
    fresh.Attach(resources.Get()->GetUnmanagedTexture("HUDTexture_NotAskedBefore", 256, 256, 1, GFXFMT_A8R8G8B8,
                                                      GFXACCESS_RENDERTARGET, true, true));
    EXPECT_EQ(WidthOf(fresh), 256u);
}

// After a device restore every record with a texture is drawn again, each
// by the task of its kind.
TEST_F(HUDManagerTest, RestoreQueuesEveryKindAgain)
{
    CCity* city = Found(m_Player, 3, 3, "Avendale");
    ASSERT_NE(city, nullptr);
    CHUDManager::Initialize();
    Hold(CHUDManager::GetCityHUDTexture(city->GetCityID()));
    Hold(CHUDManager::GetStackedUnitHUDTexture(4, m_Player));
    Hold(CHUDManager::GetImmobilizedUnitHUDTexture());
    Hold(CHUDManager::GetTotalYieldHUDTexture({{"TileYieldGrain", 2.0f}, {"TileYieldMaterials", 1.5f}}));
    ASSERT_TRUE(RunUntilHUDTasksDone()) << "every first drawing is over";

    // Queued only, as with the graphics thread, so every task is seen.
    drawManager.SetGraphicsThreadEnabled(true);
    CHUDManager::RestoreHUDTextures();
    std::vector<CHUDRenderTask*> tasks = QueuedHUDTasks();
    drawManager.SetGraphicsThreadEnabled(false);
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_NE(dynamic_cast<CRenderCityHUDTextureTask*>(tasks[0]), nullptr);
    EXPECT_NE(dynamic_cast<CRenderStackedUnitHUDTextureTask*>(tasks[1]), nullptr);
    EXPECT_NE(dynamic_cast<CRenderImmobilizedUnitHUDTextureTask*>(tasks[2]), nullptr);
    EXPECT_NE(dynamic_cast<CRenderTileYieldHUDTextureTask*>(tasks[3]), nullptr);
    EXPECT_EQ(tasks[1]->GetTextureName(), "HUDTexture_StackedUnit_4_" + std::to_string(m_Player));
    EXPECT_EQ(tasks[3]->GetTextureName(), "HUDTexture_TotalYield_TileYieldGrain,2_TileYieldMaterials,1.5");
    EXPECT_TRUE(RunUntilHUDTasksDone());
}

TEST_F(HUDManagerTest, ARemovedCityLosesItsRecordAndAGoneOneIsLogged)
{
    CCity* city = Found(m_Player, 3, 3, "Avendale");
    ASSERT_NE(city, nullptr);
    const int32_t cityId = city->GetCityID();
    CHUDManager::Initialize();
    SmartPtr<CTextureWrapper> banner = Hold(CHUDManager::GetCityHUDTexture(cityId));
    RunUntilHUDTasksDone();
    EXPECT_EQ(CHUDManager::UpdateHUDTextureForCity(cityId), 1);
    RunUntilHUDTasksDone();
    CHUDManager::RemoveCityHUD(cityId);
    EXPECT_EQ(CHUDManager::UpdateHUDTextureForCity(cityId), 0) << "no record left";
    CScopedLog log;
    CHUDManager::RemoveCityHUD(cityId);
    EXPECT_TRUE(log.Has("UpdateHUDTextureForCity - could not find the city HUD for city with ID: " +
                        std::to_string(cityId)));
    EXPECT_TRUE(banner) << "a quad's reference outlives the record";
}

// The game's sink makes a city's banner marker over the banner the HUD
// renders for that city; a city that is not there leaves the marker without
// picture, the HUD saying why.
TEST_F(HUDManagerTest, ACitysBannerMarkerShowsTheBannerOfItsCity)
{
    CCity* city = Found(m_Player, 3, 3, "Avendale");
    ASSERT_NE(city, nullptr);
    CHUDManager::Initialize();
    std::unique_ptr<CScene> scene(CreateScene());
    CGameSceneSink sink(scene.get());
    struct SCase { const char* name; int32_t cityId; bool pictured; const char* logged; };
    const SCase cases[] = {
        {"a founded city", city->GetCityID(), true, nullptr},
        {"no such city", 977, false, "CHUDManager::CreateCityHUD: Failed to get city with ID: 977"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedLog log;
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_HUD_MARKER;
        request.name = "CityHUDNode";
        request.resource = "Avendale";
        request.hud = SCENE_HUD_CITY_BANNER;
        request.hud.cityId = c.cityId;
        CSceneNode* node = sink.CreateNode(request);
        auto* marker = dynamic_cast<CHUDGraphic*>(node);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->GetLODIndex(), SCENE_HUD_CITY_BANNER.lodIndex);
        EXPECT_EQ(marker->GetSortValue(), SCENE_HUD_CITY_BANNER.sortValue);
        SmartPtr<CTextureWrapper> banner = Hold(CHUDManager::GetCityHUDTexture(c.cityId));
        EXPECT_EQ(marker->GetTexture(), banner.Get());
        EXPECT_EQ(marker->GetTexture() != nullptr, c.pictured);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Has(c.logged));
        }
        sink.ReleaseNode(node);
    }
    EXPECT_TRUE(RunUntilHUDTasksDone());
}

// The world's frame renders a city's banner again once the city changed,
// once until that render is done, and not while nothing changed.
TEST_F(HUDManagerTest, TheWorldsFrameRendersAChangedBannerOnce)
{
    CCity* city = Found(m_Player, 3, 3, "Avendale");
    ASSERT_NE(city, nullptr);
    CShellPresentation presentation;
    SetGamePresentation(&presentation);
    CHUDManager::Initialize();
    SmartPtr<CTextureWrapper> banner = Hold(CHUDManager::GetCityHUDTexture(city->GetCityID()));
    ASSERT_TRUE(banner);
    ASSERT_TRUE(RunUntilHUDTasksDone());
    ASSERT_FALSE(city->IsProductionQueueDirty());
    m_World->IsWorldInitialized = 1;
    m_World->IsGameRunning = 1;

    struct SStep { const char* name; bool change; int frames; size_t queued; };
    const SStep steps[] = {
        {"nothing changed", false, 3, 0},
        {"a change, over several frames", true, 3, 1},
        {"drawn since, nothing new", false, 3, 0},
        {"another change", true, 1, 1},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.change) {
            city->SetProductionQueueDirty(1);
        }
        for (int frame = 0; frame < step.frames; ++frame) {
            m_World->Update(0.02f);
        }
        EXPECT_EQ(QueuedHUDTasks().size(), step.queued);
        ASSERT_TRUE(RunUntilHUDTasksDone());
        EXPECT_FALSE(city->IsProductionQueueDirty()) << "a drawn banner is up to date";
    }
    m_World->IsGameRunning = 0;
    m_World->IsWorldInitialized = 0;
    SetGamePresentation(nullptr);
}

// A banner asked for again (a change, a restore) while its queued task has
// not filled the shared window yet is drawn once, as the city is then; once
// that task has filled the window, a new ask queues a new banner.
TEST_F(HUDManagerTest, ABannerAskedAgainBeforeItFillsTheWindowIsDrawnOnce)
{
    CCity* first = Found(m_Player, 3, 3, "Avendale");
    CCity* second = Found(m_Other, 10, 10, "Brindlemark");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    CHUDManager::Initialize();
    SmartPtr<CTextureWrapper> firstBanner = Hold(CHUDManager::GetCityHUDTexture(first->GetCityID()));
    ASSERT_EQ(QueuedHUDTasks().size(), 1u);
    EXPECT_EQ(CHUDManager::UpdateHUDTextureForCity(first->GetCityID()), 1);
    CHUDManager::RestoreHUDTextures();
    EXPECT_EQ(QueuedHUDTasks().size(), 1u) << "the queued banner shows the latest city";
    // Another city's banner is its own.
    SmartPtr<CTextureWrapper> secondBanner = Hold(CHUDManager::GetCityHUDTexture(second->GetCityID()));
    ASSERT_EQ(QueuedHUDTasks().size(), 2u);

    // Once the first banner has filled the window, an ask queues anew.
    SmartPtr<CHUDRenderTask> firstTask(QueuedHUDTasks()[0]);
    for (int frame = 0; frame < 2000 && !firstTask->IsFilled(); ++frame) {
        RunFrames(1);
    }
    ASSERT_TRUE(firstTask->IsFilled());
    const size_t queued = QueuedHUDTasks().size();
    EXPECT_EQ(CHUDManager::UpdateHUDTextureForCity(first->GetCityID()), 1);
    EXPECT_EQ(QueuedHUDTasks().size(), queued + 1);
    EXPECT_TRUE(RunUntilHUDTasksDone());
}

// A banner task still queued when the game ends lets its city go with the
// HUD's records: kept, the city would be torn down once the task ends, after
// the definitions its buildings and units hold. The task then fills nothing.
TEST_F(HUDManagerTest, ABannerQueuedWhenTheGameEndsLetsItsCityGo)
{
    CCity* city = Found(m_Player, 3, 3, "Avendale");
    ASSERT_NE(city, nullptr);
    SmartPtr<CCity> held(city);
    CHUDManager::Initialize();
    const int32_t withoutTask = city->GetRefCount();
    SmartPtr<CTextureWrapper> banner = Hold(CHUDManager::GetCityHUDTexture(city->GetCityID()));
    ASSERT_EQ(QueuedHUDTasks().size(), 1u);
    EXPECT_EQ(city->GetRefCount(), withoutTask + 1) << "the queued task holds the city";

    CHUDManager::ReleaseAllHUDs();
    EXPECT_EQ(city->GetRefCount(), withoutTask);
    EXPECT_TRUE(RunUntilHUDTasksDone());
    EXPECT_TRUE(city->IsProductionQueueDirty()) << "a task without its city draws no banner of it";
    EXPECT_EQ(city->GetRefCount(), withoutTask);
}

// A hit-point badge for a unit no battle holds alive: logged, no texture,
// nothing queued.
TEST_F(HUDManagerTest, AHitPointBadgeForADeadUnitIsRefused)
{
    CHUDManager::Initialize();
    CScopedLog log;
    EXPECT_FALSE(Hold(CHUDManager::GetUnitHPHUDTexture(77)));
    EXPECT_TRUE(log.Has("CHUDManager::CreateUnitHPHUD: Failed to get Unit with ID: 77"));
    EXPECT_EQ(CHUDManager::UpdateHPHUDTextureForUnit(77), 0);
    EXPECT_TRUE(QueuedHUDTasks().empty());
}

// The world map's city-site markers in the sample game: a founding site's
// marker shows the HUD's total-yield texture of the site's yields, sized by
// its pixels, one texture for every site of equal yields; the badge is
// drawn and gives its window back.
class HUDCitySiteMarkerTest : public CLiveWorldHudTest
{
};

TEST_F(HUDCitySiteMarkerTest, AFoundingSiteShowsTheTotalYieldTexture)
{
    const CPlayer* local = m_World->GetLocalPlayer();
    std::map<HUDYieldMap, std::vector<CGridPoint>> sites;
    for (int32_t x = 0; x < m_World->GetMapWidth(); ++x) {
        for (int32_t y = 0; y < m_World->GetMapHeight(); ++y) {
            std::string reason;
            HUDYieldMap yields;
            if (m_Mapper->GetTileFogAlpha(x, y, m_World->LocalPlayerIndex) < 0.9999f &&
                local->CheckCityFoundingSite(x, y, reason, yields) != 0) {
                sites[yields].push_back(CGridPoint{x, y});
            }
        }
    }
    ASSERT_FALSE(sites.empty()) << "the local player has explored somewhere to found a city";
    for (int32_t x = 0; x < m_Mapper->GetSectorsAcross(); ++x) {
        for (int32_t y = 0; y < m_Mapper->GetSectorsDown(); ++y) {
            m_Mapper->RefreshTileYieldMarkers(x, y);
        }
    }
    for (const auto& [yields, tiles] : sites) {
        SCOPED_TRACE(CHUDManager::MakeYieldKey(yields));
        const SmartPtr<CTextureWrapper> texture = Hold(CHUDManager::GetTotalYieldHUDTexture(yields));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetName(), "HUDTexture_TotalYield_" + CHUDManager::MakeYieldKey(yields));
        SClothMapIconSetState state;
        ASSERT_EQ(GetClothMapIconSetState(texture->GetName().c_str(), 1, state), 1);
        EXPECT_EQ(state.icons.size(), tiles.size()) << "every site of these yields, and no other tile";
        const float aspect = float(WidthOf(texture)) / float(texture->GetDescription().height);
        for (const SClothMapIconRecord& icon : state.icons) {
            EXPECT_FLOAT_EQ(icon.width, 50.0f);
            EXPECT_FLOAT_EQ(icon.height, 50.0f / aspect);
        }
    }
    EXPECT_EQ(GetClothMapIconSetCount(1), uint32_t(sites.size()));
    EXPECT_EQ(CHUDManager::GetTotalYieldHUDTexture(HUDYieldMap{}), nullptr) << "no yields, no texture";
    for (int frame = 0; frame < 2000 && CHUDRenderTask::IsWindowBusy(CHUDRenderTask::FLAG_TILE_YIELD); ++frame) {
        RunFrames(1);
    }
    EXPECT_FALSE(CHUDRenderTask::IsWindowBusy(CHUDRenderTask::FLAG_TILE_YIELD));
}

// Every combat text gets a texture of its own and its task goes to the
// caller; the tactical window is made with the first.
TEST_F(HUDManagerTest, EachCombatTextHasItsOwnTextureAndTask)
{
    EXPECT_EQ(CHUDManager::GetTacticalHUDWindow(), nullptr);
    CDrawManagerTask* firstTask = nullptr;
    CDrawManagerTask* secondTask = nullptr;
    SmartPtr<CTextureWrapper> first = Hold(CHUDManager::CreateCombatTextTexture("Hit!", &firstTask));
    SmartPtr<CTextureWrapper> second = Hold(CHUDManager::CreateCombatTextTexture("Miss", &secondTask));
    EXPECT_NE(CHUDManager::GetTacticalHUDWindow(), nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(first->GetName().rfind("HUDTexture_CombatText_", 0), 0u) << first->GetName();
    ASSERT_TRUE(firstTask != nullptr && secondTask != nullptr);
    EXPECT_TRUE(RunUntilHUDTasksDone());
    EXPECT_TRUE(firstTask->IsCompleted());
    EXPECT_TRUE(secondTask->IsCompleted());
    firstTask->Release();
    secondTask->Release();
}

// Yield badges with the graphics thread: two equal maps share a record, and
// every task draws and gives the window back.
TEST_F(HUDManagerTest, WithTheGraphicsThreadYieldBadgesAreDrawn)
{
    CHUDManager::Initialize();
    RecordGraphicsThread();
    ASSERT_EQ(drawManager.StartGraphicsThread(), S_OK);
    const HUDYieldMap plain = {{"TileYieldGrain", 2.0f}, {"TileYieldMaterials", 1.5f}};
    const HUDYieldMap essence = {{"TileYieldGrain", 1.0f}, {"TileYieldMaterials", 1.0f}, {"TileYieldEssence", 3.0f}};
    const auto first = Hold(CHUDManager::GetTotalYieldHUDTexture(plain));
    Hold(CHUDManager::GetTotalYieldHUDTexture(plain));
    // Asked for while the first badge's task holds the shared window: the
    // texture still has its own row's size, not the record's 256 x 256.
    const auto second = Hold(CHUDManager::GetTotalYieldHUDTexture(essence));
    ASSERT_TRUE(first && second);
    EXPECT_LT(WidthOf(first), 256u);
    EXPECT_LT(WidthOf(second), 256u);
    EXPECT_GT(WidthOf(second), WidthOf(first)) << "the essence row is the wider";
    for (int frame = 0; frame < 2000 && CRenderMWinTextureTask::GetPreparingCount() != 0; ++frame) {
        CRenderMWinTextureTask::PrepareWindowTextures();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    drawManager.StopGraphicsThread();
    RecordGraphicsThread();
    EXPECT_EQ(CRenderMWinTextureTask::GetPreparingCount(), 0u);
    EXPECT_FALSE(CHUDRenderTask::IsWindowBusy(CHUDRenderTask::FLAG_TILE_YIELD));
}
