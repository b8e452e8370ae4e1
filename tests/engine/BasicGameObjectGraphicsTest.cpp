/*
 * Tests how graphic changes are asked for and later carried out. Request methods set bits in a
 * write bank, where some combinations replace each other; ApplyGraphicState then works through
 * what was asked and leaves later requests for the following pass. A recording double logs the
 * virtual steps of a pass as a comma-separated string, so both the choice of steps and their order
 * can be compared. The later tests follow a real scene node through placement, parenting, hiding
 * and removal, with reference counts as evidence of who still holds it.
 */
#include "engine/BasicGameObject.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/SectorMapper.h"
#include "tests/engine/BasicGameObjectTestDoubles.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using B = CBasicGameObject;

// An object whose graphic is built and whose banks are empty.
SmartPtr<CRecordingGameObject> MakeBuiltObject()
{
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    object->m_MakeNode = true;
    object->RequestShow(true);
    object->ApplyGraphicState(nullptr);
    object->ApplyGraphicState(nullptr);   // the construction's request, left in the other bank
    // Empties the log, so a test that starts from here sees only the steps it causes itself.
    object->TakeCalls();
    return object;
}
} // namespace

TEST(BasicGameObjectGraphics, RequestsCombineInTheWriteBank)
{
    using Step = std::function<void(B&)>;
    // Every word also holds the construction's selection-look-off request
    // unless a selection request replaced it.
    const uint32_t off = B::REQUEST_SELECTION_LOOK_OFF;
    struct SCase { const char* name; std::vector<Step> steps; uint32_t word; };
    // Each case compares the whole word, so a bit that should have been withdrawn fails the test
    // as surely as a missing one. Example: removal followed by show must leave REBUILD alone, with
    // neither REMOVE nor SHOW beside it. Only a true request converts a removal; a false one just
    // clears its own bit.
    const SCase cases[] = {
        {"removal then show becomes a rebuild",
         {[](B& o) { o.RequestRemoveGraphic(true); }, [](B& o) { o.RequestShow(true); }},
         off | B::REQUEST_REBUILD},
        {"removal then position update becomes a rebuild",
         {[](B& o) { o.RequestRemoveGraphic(true); }, [](B& o) { o.RequestPositionUpdate(true); }},
         off | B::REQUEST_REBUILD},
        {"removal withdraws a pending rebuild",
         {[](B& o) { o.RequestRebuild(true); }, [](B& o) { o.RequestRemoveGraphic(true); }},
         off | B::REQUEST_REMOVE},
        {"hide then show: show wins",
         {[](B& o) { o.RequestHide(true); }, [](B& o) { o.RequestShow(true); }},
         off | B::REQUEST_SHOW},
        {"show then hide: hide wins",
         {[](B& o) { o.RequestShow(true); }, [](B& o) { o.RequestHide(true); }},
         off | B::REQUEST_HIDE},
        {"selection look replaces the look off",
         {[](B& o) { o.RequestSelectionLook(true); }},
         B::REQUEST_SELECTION_LOOK},
        {"a false value clears only its bit",
         {[](B& o) { o.RequestLookUpdate(true); }, [](B& o) { o.RequestDetailRefreshA(true); },
          [](B& o) { o.RequestLookUpdate(false); }},
         off | B::REQUEST_DETAIL_REFRESH_A},
        {"a false show keeps the removal",
         {[](B& o) { o.RequestRemoveGraphic(true); }, [](B& o) { o.RequestShow(false); }},
         off | B::REQUEST_REMOVE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per case, since requests pile up in the bank until a pass runs.
        SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
        for (const Step& step : c.steps) {
            step(*object);
        }
        EXPECT_EQ(object->GetPendingRequests(), c.word);
    }
}

TEST(BasicGameObjectGraphics, PassCarriesOutTheReadBank)
{
    struct SCase { const char* name; bool built; bool registered; uint32_t requests; const char* calls; };
    // The strings pin the order of a pass. A rebuild logs itself, then removes, builds and places.
    // Hiding comes after everything it carries, so a graphic rebuilt in the same pass still ends
    // up hidden. A removal swallows the hide but not the detail refreshes. Either detail bit runs
    // the pair DetailB, DetailA, hence four entries when both are set. Without registration an
    // unbuilt object gets its selection steps and nothing else.
    const SCase cases[] = {
        {"unbuilt: a position update builds",     false, true,  B::REQUEST_POSITION_UPDATE, "Build,Position"},
        {"unbuilt: a hide builds hidden",         false, true,  B::REQUEST_HIDE,            "Build,Position,Hide"},
        {"unbuilt, unregistered: only selection", false, false,
         B::REQUEST_SELECTION_LOOK | B::REQUEST_POSITION_UPDATE, "SelectionOn"},
        {"unbuilt, unregistered: look off",       false, false, B::REQUEST_SELECTION_LOOK_OFF, "SelectionOff"},
        {"removal comes first",                   true,  true,
         B::REQUEST_REMOVE | B::REQUEST_HIDE | B::REQUEST_DETAIL_REFRESH_A, "Remove,DetailB,DetailA"},
        {"hide with everything it carries",       true,  true,
         B::REQUEST_HIDE | B::REQUEST_REBUILD | B::REQUEST_LOOK_UPDATE | B::REQUEST_POSITION_UPDATE |
             B::REQUEST_SELECTION_LOOK_OFF,
         "Rebuild,Remove,Build,Position,Look,Position,SelectionOff,Hide"},
        {"rebuild",                               true,  true,  B::REQUEST_REBUILD, "Rebuild,Remove,Build,Position"},
        {"show, then look, position, selection",  true,  true,
         B::REQUEST_SHOW | B::REQUEST_LOOK_UPDATE | B::REQUEST_POSITION_UPDATE | B::REQUEST_SELECTION_LOOK,
         "Show,Look,Position,SelectionOn"},
        {"plain updates",                         true,  true,
         B::REQUEST_POSITION_UPDATE | B::REQUEST_SELECTION_LOOK_OFF, "Position,SelectionOff"},
        {"both detail refreshes run the pair twice", true, true,
         B::REQUEST_DETAIL_REFRESH_A | B::REQUEST_DETAIL_REFRESH_B, "DetailB,DetailA,DetailB,DetailA"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CRecordingGameObject> object = c.built ? MakeBuiltObject() : MakeRecordingObject();
        object->m_MakeNode = true;
        if (!c.built) {
            // Spends the construction's look-off request without building.
            object->WriteFlag(B::FLAG_REGISTERED, false);
            object->ApplyGraphicState(nullptr);
            object->ApplyGraphicState(nullptr);
            object->TakeCalls();
        }
        // WriteFlag changes the bit alone. SetRegistered would also queue a show or a hide and so
        // spoil the word asserted below.
        object->WriteFlag(B::FLAG_REGISTERED, c.registered);
        // Turns the word back into request calls, lowest bit first, so the requests enter through
        // the same methods other code uses. The removal bit has no case in the switch and is
        // handled after the loop.
        for (uint32_t bit = 1; bit <= B::REQUEST_DETAIL_REFRESH_B; bit <<= 1) {
            if ((c.requests & bit) == 0) {
                continue;
            }
            switch (bit) {
            case B::REQUEST_LOOK_UPDATE: object->RequestLookUpdate(true); break;
            case B::REQUEST_POSITION_UPDATE: object->RequestPositionUpdate(true); break;
            case B::REQUEST_REBUILD: object->RequestRebuild(true); break;
            case B::REQUEST_HIDE: object->RequestHide(true); break;
            case B::REQUEST_SHOW: object->RequestShow(true); break;
            case B::REQUEST_SELECTION_LOOK: object->RequestSelectionLook(true); break;
            case B::REQUEST_SELECTION_LOOK_OFF: object->RequestSelectionLookOff(true); break;
            case B::REQUEST_DETAIL_REFRESH_A: object->RequestDetailRefreshA(true); break;
            case B::REQUEST_DETAIL_REFRESH_B: object->RequestDetailRefreshB(true); break;
            default: break;
            }
        }
        if ((c.requests & B::REQUEST_REMOVE) != 0) {
            object->RequestRemoveGraphic(true);   // last: the others would turn it into a rebuild
        }
        // Guards the set-up: had the requests combined into another word, the call list below
        // would be testing a different case.
        ASSERT_EQ(object->GetPendingRequests(), c.requests);
        object->ApplyGraphicState(nullptr);
        EXPECT_EQ(object->TakeCalls(), c.calls);
        EXPECT_EQ(object->GetPendingRequests(), 0u);
        // A second pass with no new request must do nothing; otherwise the old bits would be
        // carried out again.
        object->ApplyGraphicState(nullptr);
        EXPECT_EQ(object->TakeCalls(), "") << "the read bank was cleared";
    }
}

TEST(BasicGameObjectGraphics, RequestMadeDuringAPassWaitsForTheNext)
{
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    // Makes the double ask for a look update from inside the build step, while the pass is already
    // under way.
    object->m_RequestDuringBuild = true;
    object->RequestPositionUpdate(true);
    object->ApplyGraphicState(nullptr);
    // No Look here although it was requested during the build: the request went to the bank that
    // the running pass does not read.
    EXPECT_EQ(object->TakeCalls(), "Build,Position");
    EXPECT_TRUE(object->IsLookUpdateRequested());
    object->m_RequestDuringBuild = false;
    object->ApplyGraphicState(nullptr);
    EXPECT_EQ(object->TakeCalls(), "Look");
}

TEST(BasicGameObjectGraphics, GraphicIsPlacedHungHiddenAndRemovedThroughTheSceneNode)
{
    CSectorMapper mapper;
    // Sectors of 8 tiles of 100 units are 800 units wide, so x = 100 falls in sector 0 and x = 900
    // in sector 1.
    ASSERT_EQ(mapper.Initialize(100, 100, 8, 8, 2, 2), S_OK);
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    object->m_MakeNode = true;
    object->SetPosition(SVector3{100.0f, 200.0f, 5.0f});
    object->SetRotation(SVector3{0.0f, 3.14159265f / 2.0f, 0.0f});
    object->ApplyGraphicState(nullptr);
    // This constructor adds a reference of its own, which keeps the node alive for the checks
    // after the object has dropped it.
    SmartPtr<CRecordingSceneNode> node(object->Node());
    ASSERT_TRUE(node);
    // Yaw of a quarter turn; the scene's second axis is the height.
    const float expected[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 100, 5, 200, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(node->m_Matrix[i], expected[i], 1e-5f) << i;
    }

    // Placement relative to the tile corner takes half a tile off.
    object->SetSectorMapper(&mapper);
    object->SetAbsoluteGraphicPlacement(false);
    // Called directly, without a pass. Half of a 100-unit tile is 50, so 100 and 200 become 50 and
    // 150.
    object->SetGraphicPosition(object->GetPosition(), object->GetRotation());
    EXPECT_FLOAT_EQ(node->m_Matrix[12], 50.0f);
    EXPECT_FLOAT_EQ(node->m_Matrix[14], 150.0f);

    object->RequestHide(true);
    object->ApplyGraphicState(nullptr);
    EXPECT_TRUE(node->IsHidden());
    object->RequestShow(true);
    object->ApplyGraphicState(nullptr);
    EXPECT_FALSE(node->IsHidden());

    // The graphic hangs under its sector's node and follows the object
    // across a sector border.
    ASSERT_EQ(mapper.InitSectorNodes(), S_OK);
    SmartPtr<CSceneNode> west;
    // The getter hands out a reference already counted. Attach takes it over without adding
    // another, which the count of 2 on the east node relies on.
    west.Attach(mapper.GetSectorNodeByIndex(0));
    SmartPtr<CSceneNode> east;
    east.Attach(mapper.GetSectorNodeByIndex(1));
    ASSERT_TRUE(west && east);
    object->SetPosition(SVector3{100.0f, 200.0f, 5.0f});
    object->ApplyGraphicState(nullptr);
    EXPECT_EQ(node->GetParent(), west.Get());
    // No request is made by hand: the move is enough for the next pass to hang the node under the
    // other sector.
    object->SetPosition(SVector3{900.0f, 200.0f, 5.0f});
    object->ApplyGraphicState(nullptr);
    EXPECT_EQ(node->GetParent(), east.Get());
    EXPECT_EQ(west->GetChildCount(), 0);
    // The three holders are the object, the east sector's node and the test.
    EXPECT_EQ(node->GetRefCount(), 3);
    EXPECT_EQ(east->GetRefCount(), 2) << "the reference taken for the lookup was given back";

    // The parent that holds the graphic lets go of it on removal.
    object->RequestRemoveGraphic(true);
    object->ApplyGraphicState(nullptr);
    EXPECT_EQ(node->m_Name, "REMOVED: Graphic");
    EXPECT_TRUE(node->IsHidden());
    EXPECT_EQ(east->GetChildCount(), 0);
    EXPECT_EQ(node->GetRefCount(), 1) << "only the test's reference is left";
    EXPECT_FALSE(object->IsGraphicBuilt());
    SmartPtr<CSceneNode> none;
    // GetGraphic returns a counted reference as well, hence Attach; after a removal it yields
    // null.
    none.Attach(object->GetGraphic());
    EXPECT_FALSE(none);
    mapper.RemoveObject(object.Get());
}

TEST(BasicGameObjectGraphics, DestructorReleasesTheGraphic)
{
    // Declared outside the block so that it outlives the object and can show what the destructor
    // did to the node.
    SmartPtr<CRecordingSceneNode> node;
    {
        SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
        object->m_MakeNode = true;
        object->RequestShow(true);
        object->ApplyGraphicState(nullptr);
        node.Reset(object->Node());
        // One reference belongs to the object and one to the test; the first must be gone after
        // the block.
        EXPECT_EQ(node->GetRefCount(), 2);
    }
    EXPECT_EQ(node->GetRefCount(), 1);
    EXPECT_TRUE(node->IsHidden());
}

TEST(BasicGameObjectGraphics, PassOffTheGameThreadWarnsAndCarriesOn)
{
    // Records a different thread as the game thread, which makes the test's own thread the wrong
    // one. The join makes sure this has happened before the pass starts.
    std::thread other([] { RecordGameThread(); });
    other.join();
    CTestLog log;
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    object->RequestPositionUpdate(true);
    object->ApplyGraphicState(nullptr);
    EXPECT_EQ(object->TakeCalls(), "Build,Position");
    // The recorded thread is shared state, so it is set back to this thread; later tests would
    // otherwise log the warning too.
    RecordGameThread();
    // The text searched for stops before the line number, so edits to the source that shift lines
    // do not break the test.
    EXPECT_NE(log.Read().find("WARNING: Function marked as game thread only is being used in a different thread.  "
                              "File: BasicGameObject, Line: "),
              std::string::npos);
}
