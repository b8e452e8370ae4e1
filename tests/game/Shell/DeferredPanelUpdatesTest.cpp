#include "game/Shell/DeferredPanelUpdates.h"

#include "engine/Core/SmartPtr.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Shell/ShellPresentation.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class DeferredPanelUpdatesTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_World->IsWorldInitialized = 1;
        m_World->IsGameRunning = 1;
        // After the fixture's count of live objects starts.
        m_Unit.Reset(new CCountedObject(1, 0, 0));
        m_City.Reset(new CCountedObject(2, 1, 1));
    }

    void TearDown() override
    {
        ClearDeferredPanelUpdates();
        m_Unit.Reset();
        m_City.Reset();
        WorldTest::TearDown();
    }

    std::vector<std::string>& Calls() { return m_Recording.m_Presentation.m_Calls; }

    CScopedRecordingPresentation m_Recording;
    SmartPtr<CCountedObject> m_Unit;
    SmartPtr<CCountedObject> m_City;
};

using CallList = std::vector<std::string>;
} // namespace

TEST_F(DeferredPanelUpdatesTest, ChangesToOneObjectAreAppliedOnceTogether)
{
    NotifyUnitStateChanged(m_Unit.Get(), 1);
    NotifyUnitChanged1(m_Unit.Get(), 1);
    NotifyUnitStateChanged(m_Unit.Get(), 1);
    EXPECT_TRUE(Calls().empty()) << "nothing before the frame's application";
    ApplyDeferredPanelUpdates();
    ApplyDeferredPanelUpdates();
    EXPECT_EQ(Calls(), CallList({"ApplyObjectPanelChanges 1|1,5"}));
}

// The first object gets its kinds at once; the kinds stay recorded, so the
// second object gets its own and the first's at the next application.
TEST_F(DeferredPanelUpdatesTest, ASecondObjectTakesOverThePendingKinds)
{
    NotifyCityChanged(m_Unit.Get(), 1);
    NotifyUnitChanged4(m_City.Get(), 1);
    EXPECT_EQ(Calls(), CallList({"ApplyObjectPanelChanges 1|7"}));
    ApplyDeferredPanelUpdates();
    EXPECT_EQ(Calls(), CallList({"ApplyObjectPanelChanges 1|7", "ApplyObjectPanelChanges 2|4,7"}));
}

TEST_F(DeferredPanelUpdatesTest, WhenChangesAreRecordedAndApplied)
{
    struct SCase
    {
        const char* name;
        int32_t running;
        int32_t endingTurn;
        bool moveOnly;
        CallList calls;
    };
    const SCase cases[] = {
        {"a move marks the object with no kind", 1, 0, true, {"ApplyObjectPanelChanges 1|"}},
        {"outside a running world nothing is recorded", 0, 0, false, {}},
        {"held while the turn ends", 1, 1, false, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        m_World->IsGameRunning = c.running;
        m_World->EndTurnPosted = c.endingTurn;
        if (c.moveOnly) {
            NotifyObjectMoved(m_Unit.Get());
        } else {
            NotifyChampionChanged(m_Unit.Get(), 1);
        }
        ApplyDeferredPanelUpdates();
        EXPECT_EQ(Calls(), c.calls);
        ClearDeferredPanelUpdates();
    }
    m_World->EndTurnPosted = 0;
    m_World->IsGameRunning = 1;
}

TEST_F(DeferredPanelUpdatesTest, HeldChangesWaitForTheNextTurnAndImmediateOnesGoAtOnce)
{
    m_World->EndTurnPosted = 1;
    NotifyWorldObjectChanged(m_Unit.Get(), 1);
    RequestDeferredPanelRefresh();
    NotifyCityChanged(m_City.Get(), 0);
    ApplyDeferredPanelUpdates();
    EXPECT_EQ(Calls(), CallList({"ApplyObjectPanelChanges 2|7"}));

    m_World->EndTurnPosted = 0;
    m_World->NoticesPending = 1;
    ApplyDeferredPanelUpdates();
    EXPECT_EQ(Calls(), CallList({"ApplyObjectPanelChanges 2|7", "ApplyObjectPanelChanges 1|11",
                              "RefreshSelectionPanels", "FinishNoticesList"}));
}

// The pending object is referenced only until applied: the fixture's world
// counts live objects at its end.
TEST_F(DeferredPanelUpdatesTest, TheAppliedObjectIsReleased)
{
    NotifyUnitChanged1(m_Unit.Get(), 1);
    m_Unit.Reset();
    EXPECT_EQ(CCountedObject::s_Live, 2) << "held while pending";
    ApplyDeferredPanelUpdates();
    EXPECT_EQ(CCountedObject::s_Live, 1);
}

// The end of a game empties its world: what was pending belongs to that
// game, so it is let go of there and the next application shows nothing.
TEST_F(DeferredPanelUpdatesTest, AWorldClearForgetsThePendingChangesAndTheirObject)
{
    NotifyUnitChanged1(m_Unit.Get(), 1);
    RequestDeferredPanelRefresh();
    m_Unit.Reset();
    m_World->Clear();
    EXPECT_EQ(CCountedObject::s_Live, 1) << "the pending unit released by the clear";
    ApplyDeferredPanelUpdates();
    EXPECT_TRUE(Calls().empty());
}

// The model's request to refresh a section of an object's panel is
// recorded as a deferred change of that kind: the main game window gets it
// at the frame's application, not at once.
TEST_F(DeferredPanelUpdatesTest, ThePanelRefreshTheModelAsksForIsRecorded)
{
    CShellPresentation shell;
    shell.RequestObjectPanelRefresh(m_City.Get(), PANEL_CHANGE_CITY);
    shell.RequestObjectPanelRefresh(m_City.Get(), PANEL_CHANGE_MOVED);
    EXPECT_TRUE(Calls().empty());
    ApplyDeferredPanelUpdates();
    EXPECT_EQ(Calls(), CallList({"ApplyObjectPanelChanges 2|7"}));
}
