#include "game/processes/CreateMapEditorWorldProcess.h"
#include "game/processes/StartUpTileEditorProcess.h"

#include "game/Shell/RecordingPresentation.h"
#include "tests/game/processes/ProcessTestShell.h"

#include <gtest/gtest.h>

#include <string>

// The map editor waits for its window's own work, then (input blocked) for
// the window to show, then starts its map on the second update after, with
// input freed.
TEST(EditorStartUpProcessesTest, TheMapEditorStartsOnTheSecondUpdateItsWindowShows)
{
    CScopedRecordingPresentation recording;
    CRecordingPresentation& editor = recording.m_Presentation;
    CProcessTestShell shell;
    editor.m_MapEditorWorkPending = true;
    ASSERT_EQ(StartCreateMapEditorWorldProcess(), 1);
    EXPECT_EQ(editor.Count("PrepareMapEditorWindow"), 1u) << "prepared when built";
    EXPECT_EQ(editor.Count("PrepareMapEditorNewMap"), 0u);

    shell.Step(16);
    EXPECT_EQ(editor.Count("PrepareMapEditorNewMap"), 1u) << "its first update";
    EXPECT_EQ(shell.IsInputBlocked(), 0) << "not yet while the window works";
    editor.m_MapEditorWorkPending = false;
    shell.Step(16);
    shell.Step(16);
    EXPECT_EQ(shell.IsInputBlocked(), 1) << "the hidden window is waited for";
    editor.m_MapEditorWindowShown = true;
    EXPECT_EQ(shell.Step(16), 1u) << "the first update with the window shown only counts";
    EXPECT_EQ(editor.Count("StartMapEditorMap"), 0u);
    shell.Step(16);
    EXPECT_EQ(editor.Count("StartMapEditorMap"), 1u);
    EXPECT_EQ(shell.IsInputBlocked(), 0);
    EXPECT_EQ(shell.Step(16), 0u);
    EXPECT_EQ(editor.Count("PrepareMapEditorNewMap"), 1u);
}

// The tile editor needs its window only to exist; killed while it waits,
// input is freed.
TEST(EditorStartUpProcessesTest, TheTileEditorNeedsItsWindowAndAKillFreesInput)
{
    CScopedRecordingPresentation recording;
    CRecordingPresentation& editor = recording.m_Presentation;
    CProcessTestShell shell;
    ASSERT_EQ(StartTileEditorProcess(), 1);
    shell.Step(16);
    shell.Step(16);
    EXPECT_EQ(shell.IsInputBlocked(), 1);
    EXPECT_EQ(editor.Count("StartTileEditor"), 0u);
    shell.Processes().RemoveAll(1);
    EXPECT_EQ(shell.IsInputBlocked(), 0) << "a start given up leaves no blocked window";

    ASSERT_EQ(StartTileEditorProcess(), 1);
    editor.m_TileEditorWindowExists = true;
    shell.Step(16);
    EXPECT_EQ(editor.Count("StartTileEditor"), 0u);
    shell.Step(16);
    EXPECT_EQ(editor.Count("StartTileEditor"), 1u);
    EXPECT_EQ(shell.IsInputBlocked(), 0);
    EXPECT_EQ(shell.Step(16), 0u);
}
