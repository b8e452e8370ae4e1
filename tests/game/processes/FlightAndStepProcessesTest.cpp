/*
 * Checks short processes that act on scene nodes, units and sight over time: curved flights, a
 * figure thrown back, single-step unit changes and a delayed sight update. The flight tests build
 * the same spline a second time and compare the moved node or figure with it at a given moment.
 * Helper classes count time-outs and sight updates, so a test can tell one call from none or
 * several. The manager is advanced by chosen milliseconds that land just before, on or after a
 * limit, because the processes differ in how they treat a remaining time of exactly 0.
 */
#include "game/processes/AnimateFlyBackProcess.h"
#include "game/processes/ProjectileSceneNodeProcess.h"
#include "game/processes/UnitStepProcesses.h"
#include "game/processes/UpdateFOWProcess.h"

#include "engine/BasicGameObject.h"
#include "engine/CatmullRomSplineMotionPath.h"
#include "engine/Core/IProcessTimeoutListener.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/Unit.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The flight runs from P1 to P2. P0 and P3 lie outside it and just shape the curve at its two
// ends.
const float P0[3] = {-10.0f, 0.0f, 0.0f};
const float P1[3] = {0.0f, 0.0f, 0.0f};
const float P2[3] = {10.0f, 4.0f, 20.0f};
const float P3[3] = {20.0f, 4.0f, 20.0f};

// A process told when a time-out beside another process runs out.
class CTimeoutCounter : public CProcess, public IProcessTimeoutListener
{
public:
    CTimeoutCounter() : CProcess(99) {}
    void OnProcessTimeout(CProcessTimeout*) override { ++m_Told; }
    int32_t m_Told = 0;
};

// The translation a node's world matrix carries.
GFXVector3 Translation(CSceneNode& node)
{
    // The translation sits in elements 12 to 14, the fourth group of four.
    GFXMatrix world;
    node.GetWorldMatrix(&world);
    return GFXVector3{world.m[12], world.m[13], world.m[14]};
}

// Where the process's path stands at time t.
GFXVector3 PathAt(float t, float flight)
{
    SmartPtr<ICatmullRomSplineMotionPath> path;
    path.Attach(CreateCatmullRomSplineMotionPath());
    // The outer points share the times of their inner neighbours, 0 and the flight time, so the
    // values of t in between cover the stretch from P1 to P2. With a flight of 1.0, t = 0.5 is the
    // middle of that stretch in time.
    path->AddPoint(GFXVector3{P0[0], P0[1], P0[2]}, 0.0f);
    path->AddPoint(GFXVector3{P1[0], P1[1], P1[2]}, 0.0f);
    path->AddPoint(GFXVector3{P2[0], P2[1], P2[2]}, flight);
    path->AddPoint(GFXVector3{P3[0], P3[1], P3[2]}, flight);
    GFXVector3 at;
    path->Evaluate(t, &at, nullptr);
    return at;
}

// A game object whose sight updates are counted.
class CSightCounter : public CBasicGameObject
{
public:
    void UpdateSightSource(bool remove) override
    {
        // Keeps the flag of each call, so the length of the list is the number of updates and its
        // entries tell applying from removing.
        m_Updates.push_back(remove);
        // Puts the sight on the tile the object stands on, which is the state the sight process
        // compares against.
        SetSightTile(GetTileX(), GetTileY());
    }
    std::vector<bool> m_Updates;
};
} // namespace

TEST(ProjectileSceneNodeProcess, FliesThePathAndLetsTheNodeGoAtTheEnd)
{
    CProcessManager processes;
    SmartPtr<CSceneNode> parent(new CSceneNode());
    SmartPtr<CSceneNode> node(new CSceneNode());
    parent->AddChild(node.Get());
    // With the flags 1, 1 the end hides the node and takes it from its parent; the next test
    // passes 0, 0 and finds the node still visible.
    SmartPtr<CProjectileSceneNodeProcess> flight(
        new CProjectileSceneNodeProcess(node.Get(), P0, P1, P2, P3, 1.0f, 1, 1, 0, nullptr, nullptr));
    processes.AddProcess(flight);

    // Updates are in milliseconds and the flight time is in seconds, so 500 is compared with the
    // path at 0.5.
    processes.Update(500);
    const GFXVector3 half = PathAt(0.5f, 1.0f);
    const GFXVector3 at = Translation(*node);
    EXPECT_FLOAT_EQ(at.x, half.x);
    EXPECT_FLOAT_EQ(at.y, half.y);
    EXPECT_FLOAT_EQ(at.z, half.z);
    EXPECT_FALSE(node->IsHidden());

    processes.Update(500);
    EXPECT_FALSE(flight->IsDead()) << "a remaining time of exactly 0 is still drawn";
    // After 1000 ms the remaining time is exactly 0 and the flight goes on; these 16 ms take it
    // below 0 and end it.
    processes.Update(16);
    EXPECT_TRUE(flight->IsDead());
    EXPECT_TRUE(node->IsHidden());
    EXPECT_EQ(node->GetParent(), nullptr);
    EXPECT_EQ(flight->GetNode(), nullptr) << "the node goes at the end";
}

TEST(ProjectileSceneNodeProcess, AFlightOfNoTimeOrWithoutNodeEndsWithoutMoving)
{
    struct SCase
    {
        const char* name;
        float flight;
        bool withNode;
    };
    const SCase cases[] = {{"flight time 0", 0.0f, true}, {"no node", 1.0f, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CProcessManager processes;
        SmartPtr<CSceneNode> node(new CSceneNode());
        SmartPtr<CProcess> flight(new CProjectileSceneNodeProcess(c.withNode ? node.Get() : nullptr, P0, P1, P2, P3,
                                                                  c.flight, 0, 0, 0, nullptr, nullptr));
        processes.AddProcess(flight);
        // A pass of 0 ms separates the two cases: a flight time of 0 is not yet overrun and lives
        // on, while a missing node ends the process whatever the time.
        processes.Update(0);
        EXPECT_EQ(flight->IsDead(), !c.withNode) << "no time passed";
        processes.Update(16);
        EXPECT_TRUE(flight->IsDead());
        // The node still stands at its origin, so a flight without length has not placed it
        // anywhere along the path.
        EXPECT_FLOAT_EQ(Translation(*node).x, 0.0f);
        EXPECT_FALSE(node->IsHidden()) << "not asked to hide";
    }
}

TEST(ProjectileSceneNodeProcess, ItsTimeOutTellsTheListenerOnceAndHoldsIt)
{
    CProcessManager processes;
    SmartPtr<CSceneNode> node(new CSceneNode());
    SmartPtr<CTimeoutCounter> listener(new CTimeoutCounter());
    // The flight of 30 s outlasts the time-out of 20000 ms, so the listener is told by the
    // time-out and not by the end of the flight.
    SmartPtr<CProcess> flight(
        new CProjectileSceneNodeProcess(node.Get(), P0, P1, P2, P3, 30.0f, 1, 1, 20000, listener, nullptr));
    CTimeoutCounter* raw = listener.Get();
    // From here the raw pointer is valid just as long as the flight keeps its reference, which the
    // count of 1 confirms.
    listener.Reset();
    processes.AddProcess(flight);
    EXPECT_EQ(raw->GetRefCount(), 1) << "the flight holds the listener";
    // One millisecond short of the time-out; the next update reaches 20000 exactly and tells the
    // listener.
    processes.Update(19999);
    EXPECT_EQ(raw->m_Told, 0);
    processes.Update(1);
    // Brings the total to 25000 ms with the flight still running, so a time-out that repeated
    // itself in that time would show as a second call.
    processes.Update(5000);
    EXPECT_EQ(raw->m_Told, 1);
}

TEST(AnimateFlyBackProcess, MovesItsFigureFromWhereItStood)
{
    CProcessManager processes;
    // A group of two figures; the second is thrown back.
    SmartPtr<CMultiCharacterGraphic> figures(new CMultiCharacterGraphic());
    const float starts[2][3] = {{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 50.0f}};
    for (const float* start : starts) {
        SmartPtr<CSceneNode> figure(new CSceneNode());
        figures->AddMember(figure.Get(), start, 0.0f, -1);
    }
    // Index 1 picks the second figure, whose start offset is read in the constructor, before any
    // update.
    SmartPtr<CAnimateFlyBackProcess> flyBack(
        new CAnimateFlyBackProcess(figures.Get(), 1, P0, P1, P2, P3, 1.0f, 0, 0));
    EXPECT_FLOAT_EQ(flyBack->GetStartPosition()[0], 100.0f);
    processes.AddProcess(flyBack);
    processes.Update(250);
    const GFXVector3 quarter = PathAt(0.25f, 1.0f);
    // The path is added to the start offset and does not replace it: x is 100 plus the path's x at
    // 0.25 s. The start's y is 0, so the path's y stands alone.
    const std::vector<float> moved = {100.0f + quarter.x, quarter.y, 50.0f + quarter.z};
    std::vector<float> offset(3);
    ASSERT_TRUE(figures->GetMemberOffset(1, offset.data()));
    EXPECT_EQ(offset, moved);
    // The finishing update moves nothing more, and the other figure never.
    processes.Update(800);
    EXPECT_TRUE(flyBack->IsDead());
    ASSERT_TRUE(figures->GetMemberOffset(1, offset.data()));
    EXPECT_EQ(offset, moved);
    ASSERT_TRUE(figures->GetMemberOffset(0, offset.data()));
    EXPECT_EQ(offset, (std::vector<float>{0.0f, 0.0f, 0.0f}));

    // A node that is no group is left alone; the process runs out its time.
    SmartPtr<CSceneNode> plain(new CSceneNode());
    SmartPtr<CProcess> still(new CAnimateFlyBackProcess(plain.Get(), 0, P0, P1, P2, P3, 0.5f, 0, 0));
    processes.AddProcess(still);
    // 400 of 500 ms, so the process is still alive with nothing to move; the later 200 ms take it
    // past its end.
    processes.Update(400);
    EXPECT_FALSE(still->IsDead());
    EXPECT_FLOAT_EQ(Translation(*plain).x, 0.0f);
    processes.Update(200);
    EXPECT_TRUE(still->IsDead());
}

TEST(UnitStepProcesses, ActOnUnitsInTheirFirstUpdateAndEnd)
{
    CProcessManager processes;
    UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
    SmartPtr<CBasicGameObject> other(new CSightCounter());
    // Makes this object something other than a unit for the processes, which check the kind before
    // they act.
    other->SetKind(3);

    SmartPtr<CProcess> status(new CUnitSetAnimationStatusProcess(unit.get(), 12));
    SmartPtr<CProcess> move(new CUnitMoveToTileProcess(unit.get(), 4, 5));
    SmartPtr<CProcess> notAUnit(new CUnitSetAnimationStatusProcess(other.Get(), 12));
    SmartPtr<CProcess> notMoved(new CUnitMoveToTileProcess(other.Get(), 4, 5));
    // The move is not added to the manager itself. It waits behind the status process and takes
    // its place in the pass that removes it, which is why the tile is checked after the second
    // update.
    status->AppendProcess(move);
    processes.AddProcess(status);
    processes.AddProcess(notAUnit);
    processes.AddProcess(notMoved);
    processes.Update(16);
    EXPECT_EQ(unit->GetAnimationStatus(), 12);
    EXPECT_TRUE(status->IsDead());
    EXPECT_TRUE(notAUnit->IsDead());
    EXPECT_TRUE(notMoved->IsDead());
    EXPECT_NE(other->GetTileX(), 4) << "any other kind only ends";
    processes.Update(16);
    EXPECT_EQ(unit->GetTileX(), 4) << "the follow-up puts the unit on its tile";
    EXPECT_EQ(unit->GetTileY(), 5);
    EXPECT_TRUE(move->IsDead());
}

TEST(UpdateFOWProcess, TheStopFlagEndsAtOnceWhenTheSightIsInPlace)
{
    // The frames are the milliseconds of each pass, and updatedFrame is the index of the pass from
    // which one update must be counted.
    struct SCase
    {
        const char* name;
        int32_t stop;
        bool sightInPlace;
        std::vector<uint32_t> frames;
        size_t updatedFrame;   // 99: never
    };
    // In the second case 200 + 149 = 349 ms gives no update yet, and the last millisecond reaches
    // 350 and does. Unlike the flights above, this countdown acts at exactly 0.
    const SCase cases[] = {
        {"in place, stop flag: nothing", 1, true, {16}, 99},
        {"in place, no stop flag: after 350 ms", 0, true, {200, 149, 1}, 2},
        {"moved on, stop flag: after 350 ms", 1, false, {350}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CProcessManager processes;
        SmartPtr<CSightCounter> unit(new CSightCounter());
        unit->SetTilePosition(3, 3, 0.0f, 0.0f, false);
        // The object stands on tile 3, 3, so a sight tile of 2, 3 means that it has moved on since
        // its sight was last set.
        unit->SetSightTile(c.sightInPlace ? 3 : 2, 3);
        SmartPtr<CProcess> update(
            new CUpdateFOWProcess(unit.Get(), CUpdateFOWProcess::DEFAULT_COUNTDOWN_MS, 0, c.stop));
        processes.AddProcess(update);
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            processes.Update(c.frames[frame]);
            // Comparing with >= also checks the later passes, so a second update would fail. The
            // index 99 lies beyond the frame lists and keeps the expected count at 0.
            EXPECT_EQ(unit->m_Updates.size(), frame >= c.updatedFrame ? 1u : 0u) << "frame " << frame;
        }
        // Holds for the first case too, where the process ends after 16 ms without having updated
        // anything.
        EXPECT_TRUE(update->IsDead());
        if (!unit->m_Updates.empty()) {
            EXPECT_FALSE(unit->m_Updates[0]) << "vision argument 0 applies the sight";
        }
    }
}
