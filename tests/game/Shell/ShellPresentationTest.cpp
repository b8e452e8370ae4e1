#include "game/Shell/ShellPresentation.h"

#include "game/Player/Player.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/InterfaceFlags.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// What the program's presentation does without any window: the main
// screen's rebuild mark and the world's notices flag.
TEST(ShellPresentation, MarksNeedNoWindow)
{
    CShellPresentation presentation;
    presentation.RequestMainScreenRefresh();
    EXPECT_TRUE(TakeMainScreenRefreshRequest());
    EXPECT_FALSE(TakeMainScreenRefreshRequest()) << "taken once";

    SetWorldValue(1);   // no world: nothing to mark
    CreateWorldObject();
    SetWorldValue(1);
    EXPECT_EQ(GetWorld()->NoticesPending, 1);
    SetWorldValue(0);
    EXPECT_EQ(GetWorld()->NoticesPending, 0);
    DestroyWorldObject();
}

TEST(ShellPresentation, TheGameInProgressIsTheCurrentGamesFlag)
{
    CShellGameEndShell shell;
    shell.SetGameInProgress(1);
    EXPECT_TRUE(GetShellGameContext().IsWorldRunning());
    EXPECT_TRUE(shell.IsGameInProgress());
    GetShellGameContext().SetWorldRunning(0);
    EXPECT_FALSE(shell.IsGameInProgress());
}

// The turn button's press: the click and the request of the new turn, but
// only for a local player whose turn is still open.
TEST(ShellPresentation, TheTurnButtonEndsOnlyAnOpenLocalTurn)
{
    CScopedRecordingPresentation recording;
    CShellGameEndShell shell;
    shell.EndLocalTurnFromMainWindow();
    EXPECT_TRUE(recording.m_Presentation.m_Calls.empty()) << "no world";

    CreateWorldObject();
    CWorld* world = GetWorld();
    CPlayer* local = new CPlayer();
    world->LocalPlayerIndex = world->AddPlayer(local);
    local->MarkTurnRequested();
    shell.EndLocalTurnFromMainWindow();
    EXPECT_EQ(recording.m_Presentation.Count("PlaySound"), 0u) << "the turn was already ended";

    CPlayer* next = new CPlayer();
    world->LocalPlayerIndex = world->AddPlayer(next);
    shell.EndLocalTurnFromMainWindow();
    const std::vector<std::string>& calls = recording.m_Presentation.m_Calls;
    EXPECT_EQ(recording.m_Presentation.Count("PlaySound"), 1u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlaySound click_equip|1|1"), 1);
    DestroyWorldObject();
}
