#pragma once

// A live headless game on the sample map (the local human first, two
// players in all, seed 5; only a human's sight explores the map) with the
// HUD the world map's markers draw from: the draw manager over the null
// device without the graphics thread, the install's HUD layouts and
// images, the HUD's badge windows, and the cloth map's icon module active
// (without a scene: its sets keep their icons and draw nothing).
#include "engine/DrawManagerTask.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/ResourceManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "game/hud/HUDManager.h"
#include "game/hud/HUDRenderTasks.h"
#include "tests/TestPaths.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <string>

class CLiveWorldHudTest : public GuiDrawTest
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void SetUp() override
    {
        renderer->EndScene();
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
        SHeadlessGameSetup setup;
        setup.mapName = "Highmoor_Vale";
        setup.computerPlayers = 2;
        setup.seed = 5;
        setup.humanFirstPlayer = true;
        ASSERT_EQ(StartHeadlessGame(setup), 1);
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        ASSERT_NE(m_World->GetLocalPlayer(), nullptr);
        m_Mapper = GetWorldSectorMapper();
        ASSERT_NE(m_Mapper, nullptr);
        CHUDManager::Initialize();
        ASSERT_EQ(InitializeClothMapIcons(nullptr, "", "", m_Mapper->GetMapWidth(), m_Mapper->GetMapHeight()), 0);
    }

    void TearDown() override
    {
        ShutdownClothMapIcons();
        SetCitySiteOverlayOption(1);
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
        EndHeadlessGame();
        renderer->BeginScene();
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

    // The name of the tile-yield set holding an icon at the tile, "" when
    // none does; the icon into icon.
    static std::string MarkerAt(int32_t x, int32_t y, SClothMapIconRecord* icon = nullptr)
    {
        for (const std::string& name : GetClothMapIconSetNames(1)) {
            SClothMapIconSetState state;
            GetClothMapIconSetState(name.c_str(), 1, state);
            for (const SClothMapIconRecord& record : state.icons) {
                if (record.column == x && record.row == y) {
                    if (icon != nullptr) {
                        *icon = record;
                    }
                    return name;
                }
            }
        }
        return "";
    }

    CWorld* m_World = nullptr;
    COrvaneSectorMapper* m_Mapper = nullptr;
};
