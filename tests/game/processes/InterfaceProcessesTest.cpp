#include "game/processes/ForceTurnButtonProcess.h"
#include "game/processes/SocialPopupProcesses.h"
#include "game/processes/UIRefillFactionPowerWndProcess.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/IGameEndShell.h"
#include "game/processes/ProcessTypes.h"
#include "tests/game/processes/ProcessTestShell.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
class CCountingGameEndShell : public IGameEndShell
{
public:
    void EndLocalTurnFromMainWindow() override
    {
        ++m_TurnButtonActions;
        m_StateAtAction = GetForcedTurnButtonState();
    }
    int m_TurnButtonActions = 0;
    int32_t m_StateAtAction = -1;
};

class CPopupScreens : public IGameStartScreens
{
public:
    void QueuePopup(int32_t popupId) override { m_Popups.push_back(popupId); }
    std::vector<int32_t> m_Popups;
};

size_t CountOfType(CProcessManager& processes, uint32_t type)
{
    std::vector<SmartPtr<CProcess>> found;
    processes.FindProcessesOfType(type, found, 1, 0);
    return found.size();
}
} // namespace

// Many refill requests before the next pass give one refill; a request
// after the refill ran in the same frame (the dead one still listed) gets
// one of its own; requests from another thread join at the frame's drain.
TEST(InterfaceProcessesTest, RefillRequestsOfOneFrameGiveOneRefill)
{
    CScopedRecordingPresentation recording;
    CProcessTestShell shell;
    StartRefillFactionPowerWndProcess();
    StartRefillFactionPowerWndProcess();
    EXPECT_EQ(CountOfType(shell.Processes(), ProcessType::REFILL_FACTION_POWER), 1u);
    shell.Step(16);
    EXPECT_EQ(recording.m_Presentation.Count("RefreshFactionPowerWnd"), 1u);
    StartRefillFactionPowerWndProcess();
    StartRefillFactionPowerWndProcess();
    shell.Step(16);
    EXPECT_EQ(recording.m_Presentation.Count("RefreshFactionPowerWnd"), 2u) << "the change after the refill is shown";
    EXPECT_EQ(shell.Step(16), 0u);

    RecordGameThread();
    std::thread other([] {
        StartRefillFactionPowerWndProcess();
        StartRefillFactionPowerWndProcess();
    });
    other.join();
    EXPECT_EQ(shell.Processes().GetProcessCount(), 0u) << "nothing added on the other thread";
    EXPECT_EQ(RunQueuedGameThreadRequests(), 2u);
    EXPECT_EQ(shell.Step(16), 1u);
    EXPECT_EQ(recording.m_Presentation.Count("RefreshFactionPowerWnd"), 3u);
}

// The forced turn button keeps its state until its process runs the turn
// button's action on the next pass, which resets it.
TEST(InterfaceProcessesTest, TheForcedTurnButtonActsOnTheNextPass)
{
    CCountingGameEndShell endShell;
    SetGameEndShell(&endShell);
    {
        CProcessTestShell shell;
        ForceTurnButton(2);
        EXPECT_EQ(GetForcedTurnButtonState(), 2);
        EXPECT_EQ(endShell.m_TurnButtonActions, 0);
        EXPECT_EQ(CountOfType(shell.Processes(), ProcessType::START_UP), 1u);
        shell.Step(16);
        EXPECT_EQ(endShell.m_TurnButtonActions, 1);
        EXPECT_EQ(endShell.m_StateAtAction, 2);
        EXPECT_EQ(GetForcedTurnButtonState(), 0);
        EXPECT_EQ(shell.Step(16), 0u);
    }
    ForceTurnButton(1);
    EXPECT_EQ(endShell.m_TurnButtonActions, 1) << "no shell: nothing";
    SetGameEndShell(nullptr);
}

// The snapshot process holds its snapshot until it goes and queues the
// post window's popup once; the sign-in process lives one update.
TEST(InterfaceProcessesTest, SocialProcessesQueueThePostWindowAndLetTheSnapshotGo)
{
    CPopupScreens screens;
    SetGameStartScreens(&screens);
    {
        CProcessTestShell shell;
        SmartPtr<CTextureWrapper> snapshot(new CTextureWrapper());
        const int32_t countBefore = snapshot->GetRefCount();
        shell.AddProcess(new FacebookSnapshotPopupProcess(snapshot.Get(), "user/facebook_3.png"));
        EXPECT_EQ(snapshot->GetRefCount(), countBefore + 1);
        EXPECT_EQ(StartFacebookPopupProcess(1), 1);
        EXPECT_EQ(CountOfType(shell.Processes(), ProcessType::SOCIAL_SNAPSHOT), 1u);
        EXPECT_EQ(CountOfType(shell.Processes(), ProcessType::SOCIAL_POPUP), 1u);
        shell.Step(16);
        EXPECT_EQ(screens.m_Popups, (std::vector<int32_t>{82}));
        EXPECT_EQ(shell.Step(16), 0u);
        EXPECT_EQ(snapshot->GetRefCount(), countBefore) << "released with the process";
    }
    SetGameStartScreens(nullptr);
}
