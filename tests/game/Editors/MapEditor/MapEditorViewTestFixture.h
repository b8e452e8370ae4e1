#pragma once

#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Objects/WorldSectorMapper.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

// The map editor view on the null device, 800 x 600, with the preferences a
// test gives and, where asked, a world sector mapper of sectors of 4 x 4
// tiles 100 units wide (no world: the view's map work that needs one does
// nothing).
class MapEditorViewTest : public ::testing::Test
{
protected:
    static constexpr int32_t TILE_SIZE = 100;
    static constexpr int32_t SECTOR_TILES = 4;

    void SetUp() override
    {
        m_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        // The view's tile graphics are registered nodes, collected by the
        // registry once nothing holds them.
        InitializeSceneNodeRegistry();
    }

    void TearDown() override
    {
        if (m_View) {
            m_View->DeleteAllChildren();
        }
        m_View.reset();
        ReleaseMapEditorTool();
        DestroyWorldSectorMapper();
        CMapEditorViewWindow::SetSectorGridAllocator(nullptr);
        SetPrefsOptionTable(nullptr);
        SetPrefs(nullptr);
        ShutdownSceneNodeRegistry();
        if (m_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    void UsePrefs(const char* text) { SetPrefs(std::make_unique<CPrefs>(m_Folder.Write("Prefs.ini", text), 0)); }

    void UseClothMapOnly(int32_t on)
    {
        auto options = std::make_unique<CPrefsOptionTable>(20);
        options->RegisterBoolOption("Display", "ClothMapOnly", 16, on);
        SetPrefsOptionTable(std::move(options));
    }

    void MakeMapper(int32_t sectorsAcross, int32_t sectorsDown)
    {
        ASSERT_NE(CreateWorldSectorMapper(TILE_SIZE, SECTOR_TILES, sectorsAcross, sectorsDown), nullptr);
    }

    CMapEditorViewWindow& MakeView()
    {
        m_View = std::make_unique<CMapEditorViewWindow>(nullptr);
        m_View->SetSize(800, 600);
        m_View->UpdateViewport();
        return *m_View;
    }

    CScratchFolder m_Folder;
    std::unique_ptr<CMapEditorViewWindow> m_View;
    bool m_MadeResourceManager = false;
};
