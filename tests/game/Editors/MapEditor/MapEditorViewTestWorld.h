#pragma once

#include "engine/GUI/StringTableManager.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapStampList.h"
#include "game/Map/SavedMapRegistrar.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/TestPaths.h"
#include "tests/game/World/TerrainWorldFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The 16 x 16 terrain world with a map editor view over it (no layout, no
// map graphics), the editor's string table, a recording presentation for
// the message boxes and a scratch user folder the saves go to.
class MapEditorViewTestWorld : public TerrainWorld
{
protected:
    MapEditorViewTestWorld() : m_User("SUNDERMOOR_USER_DIR", (m_Scratch.Path() + "/user").c_str()) {}

    void SetUp() override
    {
        TerrainWorld::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        RegisterMapDataDefClasses();
        GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/MapEditorWnd.str").c_str());
        SetGamePresentation(&m_Presentation);
        SetSavedMapRegistrar(nullptr);
        m_View = new CMapEditorViewWindow(nullptr);
        ASSERT_NE(m_View->GetTool(), nullptr);
        m_View->GetTool()->SetKind(MapEditorToolKind::POINTER);
    }

    void TearDown() override
    {
        if (m_View != nullptr) {
            m_View->DeleteAllChildren();
            delete m_View;
            m_View = nullptr;
        }
        ReleaseMapEditorTool();
        DeleteAllMapStamps();
        SetGamePresentation(nullptr);
        TerrainWorld::TearDown();
    }

    // The message boxes shown so far.
    size_t CountMessageBoxes() const { return m_Presentation.Count("ShowMessageBox"); }

    void Hover(int32_t column, int32_t row)
    {
        m_View->GetTool()->SetHoveredTile(column, row);
        m_View->UpdateToolInfo();
    }

    CScratchFolder m_Scratch;
    CScopedEnvironment m_User;
    CRecordingPresentation m_Presentation;
    CMapEditorViewWindow* m_View = nullptr;
};
