/*
 * Drives a group node that draws, updates and picks several figures as one stack, checked through
 * recording members that count what reaches them. Cases run PreRender, Render and PostRender
 * through one helper and then read counters, matrices and reference counts. The cloth map state
 * sits behind one global query, and ground heights come from the global world object, so the cases
 * that use either set it up and take it down themselves. The numbers expected follow from offsets
 * given to AddMember, the map's heights and the group's own placement. One case draws on a second
 * thread while the list changes.
 */
#include "game/Graphics/MultiCharacterGraphic.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataRecords.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/World/World.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Lives at file scope because the query handed to SetClothMapShownQuery is a free function without
// arguments, which has nowhere else to read its answer from.
bool g_GroupTestClothMap = false;

bool IsGroupTestClothMapShown()
{
    return g_GroupTestClothMap;
}

// A pickable member that counts its updates and draws, keeps the world
// matrix and render pass it was drawn with and the ray it was tested with,
// and answers one hit.
class CRecordingMember : public CSceneNode, public CSelectableObjectNode
{
public:
    // Hands out the second base itself. Its subobject has an address of its own, so the
    // static_cast matters: a plain this stored through the void pointer would be read as the wrong
    // type.
    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        if (out != nullptr && interfaceId == IID_SELECTABLE_OBJECT_NODE) {
            // The caller owns this reference and has to release it. Every other id, and a null
            // out, goes on to CSceneNode.
            AddRef();
            *out = static_cast<CSelectableObjectNode*>(this);
            return true;
        }
        return CSceneNode::QueryInterface(interfaceId, out);
    }
    HRESULT Update(float /*seconds*/) override
    {
        ++updates;
        return S_OK;
    }
    HRESULT Render(IRenderContext* /*context*/) override
    {
        ++draws;
        // Copied by value, since the pointer leads to the render state's current world matrix,
        // which moves on with the next thing drawn.
        drawnAt = *GetRenderStateManager()->GetWorld();
        drawnPass = GetRenderPass();
        return S_OK;
    }
    // Adds exactly one hit per call, so the length of the results equals the number of members the
    // group asked. The origin is kept as received, which shows how far the group moved the ray for
    // this member.
    bool IntersectRay(const GFXVector3& origin, const GFXVector3& /*direction*/,
                 std::vector<SMeshRayHit>& results) override
    {
        testedFrom.push_back(origin);
        results.push_back(SMeshRayHit{origin.x, origin.y, origin.z, 1.0f});
        return true;
    }

    int32_t updates = 0;
    int32_t draws = 0;
    GFXMatrix drawnAt;
    // Starts at a pass no case sets, so a member that was never drawn cannot pass for one drawn in
    // pass 3.
    int32_t drawnPass = -1;
    std::vector<GFXVector3> testedFrom;
};

// The world map's cloth map shown or not for one test.
class CScopedClothMap
{
public:
    // Installs the query but leaves the flag alone; the cloth map counts as hidden until
    // Show(true), because the flag starts false and the destructor puts it back.
    CScopedClothMap() { SetClothMapShownQuery(IsGroupTestClothMapShown); }
    ~CScopedClothMap()
    {
        // Runs also when an ASSERT leaves the test early, so a later test does not inherit this
        // query.
        SetClothMapShownQuery(nullptr);
        g_GroupTestClothMap = false;
    }
    void Show(bool shown) { g_GroupTestClothMap = shown; }
};

// Five recording members at x = 0, 10, 20, 30 and 40, unturned, with level of detail index -1.
// Their own list of references keeps the counters readable whatever the group does with its
// members.
struct SGroupOfFive
{
    SGroupOfFive()
    {
        for (int32_t index = 0; index < 5; ++index) {
            members.emplace_back(new CRecordingMember());
            const float offset[3] = {10.0f * float(index), 0.0f, 0.0f};
            group->AddMember(members.back().Get(), offset, 0.0f, -1);
        }
    }

    // The initialiser runs before the constructor's body, so the group exists by the time the loop
    // adds to it.
    SmartPtr<CMultiCharacterGraphic> group{new CMultiCharacterGraphic()};
    std::vector<SmartPtr<CRecordingMember>> members;
};

// The three calls belong together in this order. Render is checked with EXPECT and not ASSERT, so
// PostRender still closes what PreRender opened when Render fails.
void DrawGroup(CMultiCharacterGraphic& group, CScene& scene)
{
    group.PreRender(&scene);
    EXPECT_EQ(group.Render(&scene), S_OK);
    group.PostRender(&scene);
}

// Looks at the cosine in m[0] and the sine in m[2], because either alone can miss a turn. Half a
// turn leaves a sine of about 9e-8, under the limit, but a cosine of -1. A turn of 0.00005 leaves
// the cosine within the limit, but would show a sine of 5e-5.
bool IsTurned(const GFXMatrix& matrix)
{
    return std::fabs(matrix.m[0] - 1.0f) > 1e-7f || std::fabs(matrix.m[2]) > 1e-7f;
}
} // namespace

TEST(MultiCharacterGraphic, OnTheClothMapOnlyTheFirstMemberIsDrawnUpdatedAndPicked)
{
    CScopedClothMap clothMap;
    std::unique_ptr<CScene> scene(CreateScene());
    SGroupOfFive five;
    GFXMatrix placed;
    SetTranslationMatrix(placed.m, 500.0f, 0.0f, 700.0f);
    five.group->SetLocalMatrix(&placed);
    five.group->SetRenderPass(3);

    struct SCase { const char* name; bool clothMap; int32_t counted; };
    // The cloth map case comes first, so the second one also shows that the stack returns to five
    // figures once the map is switched back.
    const SCase cases[] = {
        {"cloth map: the stack shows as one figurine", true, 1},
        {"back on the normal map: all five", false, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        clothMap.Show(c.clothMap);
        for (SmartPtr<CRecordingMember>& member : five.members) {
            // Both cases use the same five members, so the counters start again from zero;
            // otherwise the first member would read 2 in the second case.
            member->updates = member->draws = 0;
            member->testedFrom.clear();
        }
        EXPECT_EQ(five.group->Update(0.1f), S_OK);
        DrawGroup(*five.group, *scene);
        std::vector<SMeshRayHit> hits;
        // The ray is given in the group's own space: the group stands at x = 500, yet the member
        // at offset 0 receives the origin's x as 0. The member at offset 30 receives -30.
        EXPECT_TRUE(five.group->IntersectRay({0.0f, 50.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hits));
        EXPECT_EQ(hits.size(), size_t(c.counted));
        for (int32_t index = 0; index < 5; ++index) {
            const CRecordingMember& member = *five.members[size_t(index)];
            const int32_t expected = index < c.counted ? 1 : 0;
            EXPECT_EQ(member.updates, expected) << index;
            EXPECT_EQ(member.draws, expected) << index;
            // An ASSERT, because testedFrom[0] is read further down and must exist.
            ASSERT_EQ(member.testedFrom.size(), size_t(expected)) << index;
            if (expected == 0) {
                continue;
            }
            EXPECT_EQ(member.drawnPass, 3);
            // The figurine stands at the group's own place; each figure of
            // the stack at its offset, and the ray comes to it moved back.
            const float x = c.clothMap ? 0.0f : 10.0f * float(index);
            // On the normal map the last member is drawn at 500 + 40 = 540; as a figurine the
            // first one is drawn at 500.
            EXPECT_FLOAT_EQ(member.drawnAt.m[12], 500.0f + x);
            EXPECT_FLOAT_EQ(member.drawnAt.m[14], 700.0f);
            EXPECT_FLOAT_EQ(member.testedFrom[0].x, -x);
        }
    }
}

// With the graphics thread the game thread changes a stack while it is
// drawn: members joining moved the list's storage under the drawing, and
// leaving ones could be let go of mid-draw. The drawing takes the list as
// it stands, each member held.
TEST(MultiCharacterGraphic, AStackChangedWhileAnotherThreadDrawsItDrawsWhatItHolds)
{
    std::unique_ptr<CScene> scene(CreateScene());
    SGroupOfFive five;
    std::atomic<bool> done{false};
    std::atomic<int32_t> frames{0};
    // Captures locals by reference, so it must be joined before any of them goes out of scope.
    std::thread drawing([&] {
        while (!done.load()) {
            DrawGroup(*five.group, *scene);
            // Counted after PostRender, so a changed number means that a whole frame has ended.
            ++frames;
        }
    });
    for (int32_t round = 0; round < 200; ++round) {
        // Every change lands between or during the other thread's frames.
        const int32_t seen = frames.load();
        // Waits for at least one finished frame in each round. Over 200 rounds that makes at least
        // 200 frames, which the last check of the test relies on.
        while (frames.load() == seen) {
            std::this_thread::yield();
        }
        // Held here only until the round ends. On odd rounds the group drops this same member
        // again, so after the round only a drawing still under way can be keeping it alive.
        SmartPtr<CRecordingMember> joining(new CRecordingMember());
        const float offset[3] = {float(round), 0.0f, 0.0f};
        five.group->AddMember(joining.Get(), offset, 0.0f, -1);
        five.group->SetMemberRotation(0, 0.01f * float(round));
        if (round % 2 == 1) {
            // Takes the member that has just joined, never one of the first five, so members[0] is
            // there for every frame.
            five.group->RemoveMember(five.group->GetMemberCount() - 1);
        }
    }
    done.store(true);
    drawing.join();
    // 5 to begin with, 200 joined and 100 left on the odd rounds: 105.
    EXPECT_EQ(five.group->GetMemberCount(), 105u);
    // The draw counter is a plain integer written by the other thread; it may be read here because
    // join() has ended that thread.
    EXPECT_GE(five.members[0]->draws, 200);
}

TEST(MultiCharacterGraphic, FadedOutAndHiddenMembersAreNeitherDrawnNorPicked)
{
    std::unique_ptr<CScene> scene(CreateScene());
    // Makes the two slots before values are put in them. Slot 0 at 0.5 still shows its member,
    // while slot 1 at 0.001 counts as faded out.
    scene->SetLODCalculatorCount(2);
    scene->SetLODValue(0, 0.5f);
    scene->SetLODValue(1, 0.001f);
    SmartPtr<CMultiCharacterGraphic> group(new CMultiCharacterGraphic());
    ASSERT_EQ(group->Initialize(scene.get()), S_OK);
    SmartPtr<CRecordingMember> near(new CRecordingMember());
    SmartPtr<CRecordingMember> faded(new CRecordingMember());
    SmartPtr<CRecordingMember> hidden(new CRecordingMember());
    const float offset[3] = {5.0f, 0.0f, 0.0f};
    // The last argument ties a member to a slot: 0 for near, 1 for faded. The hidden one has -1,
    // so it is its own hidden flag that keeps it from being drawn.
    group->AddMember(near.Get(), offset, 0.0f, 0);
    group->AddMember(faded.Get(), offset, 0.0f, 1);
    group->AddMember(hidden.Get(), offset, 0.0f, -1);
    hidden->SetHidden(true);

    DrawGroup(*group, *scene);
    std::vector<SMeshRayHit> hits;
    group->IntersectRay({0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hits);
    EXPECT_EQ(near->draws, 1);
    EXPECT_EQ(faded->draws, 0);
    EXPECT_EQ(hidden->draws, 0);
    EXPECT_EQ(near->testedFrom.size(), 1u);
    EXPECT_TRUE(faded->testedFrom.empty());

    // Alone, a member is tested with the ray as it came.
    SmartPtr<CMultiCharacterGraphic> single(new CMultiCharacterGraphic());
    // The node now belongs to two groups at once. Its record is cleared next, because the first
    // group's ray is still in it.
    single->AddMember(near.Get(), offset, 0.0f, -1);
    near->testedFrom.clear();
    EXPECT_TRUE(single->IntersectRay({1.0f, 2.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, hits));
    ASSERT_EQ(near->testedFrom.size(), 1u);
    // Moved back by the offset of 5 the origin would read -4; with a single member it stays 1.
    EXPECT_FLOAT_EQ(near->testedFrom[0].x, 1.0f);
}

TEST(MultiCharacterGraphic, MembersStandOnTheirOwnGroundAndTurnOnlyPastTheThreshold)
{
    // Four tiles along x, the second one raised 3 units.
    CreateWorldObject();
    auto* map = new CMapData();
    map->AddRef();
    // Tiles are 100 wide, so x = 50 is the middle of the first and x = 150 the middle of the
    // second. The raised columns give height 3 at 150 and leave 0 at 50.
    ASSERT_EQ(map->Initialize(4, 1, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    for (uint32_t row = 0; row < 3; ++row) {
        for (uint32_t column = 2; column <= 4; ++column) {
            map->GetVertex(column, row)->m_FinalHeight = 3.0f;
        }
    }
    GetWorld()->MapData = map;

    SmartPtr<CMultiCharacterGraphic> group(new CMultiCharacterGraphic());
    GFXMatrix placed;
    SetTranslationMatrix(placed.m, 50.0f, 0.0f, 50.0f);
    group->SetWorldMatrix(placed.m);
    struct SCase { const char* name; float x; float rotation; float height; bool turned; };
    // A member's height is the ground below it less the ground below the group: 3 - 0 = 3 for the
    // one at offset 100. The first two rows enclose the turn threshold, which lies somewhere from
    // 0.00005 up to 0.001.
    const SCase cases[] = {
        {"same tile, a turn too small to count", 0.0f, 0.00005f, 0.0f, false},
        {"same tile, turned", 0.0f, 0.001f, 0.0f, true},
        {"on the hill next door", 100.0f, 0.0f, 3.0f, false},
        {"on the hill, turned half way", 100.0f, 3.14159265f, 3.0f, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CSceneNode> member(new CSceneNode());
        const float offset[3] = {c.x, 0.0f, 0.0f};
        group->AddMember(member.Get(), offset, c.rotation, -1);
        // Members pile up over the cases, so the rows of the table become members 0 to 3; the
        // checks after the loop pick 0 and 2 by that order.
        const uint32_t last = group->GetMemberCount() - 1;
        const GFXMatrix matrix = group->GetMemberMatrix(last);
        EXPECT_FLOAT_EQ(matrix.m[12], c.x);
        EXPECT_FLOAT_EQ(matrix.m[13], c.height);
        EXPECT_EQ(IsTurned(matrix), c.turned);
    }

    // The group moving up onto the hill: the figure beside it, back on the
    // flat, now stands 3 lower than the group's tile.
    SetTranslationMatrix(placed.m, 150.0f, 0.0f, 50.0f);
    // Only the group moves, and the members follow without being added again. Member 0 now shares
    // the group's tile, 3 - 3 = 0, and member 2 stands at x = 250 on flat ground, 0 - 3 = -3.
    group->SetWorldMatrix(placed.m);
    EXPECT_FLOAT_EQ(group->GetBaseHeight(), 3.0f);
    EXPECT_FLOAT_EQ(group->GetMemberMatrix(0).m[13], 0.0f);
    EXPECT_FLOAT_EQ(group->GetMemberMatrix(2).m[13], -3.0f);
    // Released before the world goes, as the group takes its heights from the world's map.
    group.Reset();
    DestroyWorldObject();
}

// A window's figure comes from the world map's builder, its group made for
// the world map's ground; the window then stands it on no map. It must not
// keep the height of the world map's terrain where the window's origin
// falls, nor show as a figurine while the world map shows its cloth map.
TEST(MultiCharacterGraphic, AGroupTakenOffTheMapStandsAtZeroAndIsNeverAFigurine)
{
    // The world map's ground 3 high everywhere.
    CreateWorldObject();
    auto* map = new CMapData();
    map->AddRef();
    ASSERT_EQ(map->Initialize(4, 1, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
    for (uint32_t row = 0; row < 3; ++row) {
        for (uint32_t column = 0; column <= 4; ++column) {
            map->GetVertex(column, row)->m_FinalHeight = 3.0f;
        }
    }
    GetWorld()->MapData = map;
    CScopedClothMap clothMap;
    // Stays shown for both cases, so the difference between one figure and five comes from the map
    // kind alone.
    clothMap.Show(true);
    std::unique_ptr<CScene> scene(CreateScene());

    struct SCase { const char* name; int32_t kind; float height; int32_t drawn; };
    const SCase cases[] = {
        {"on the world map: its ground, one figurine", 0, 3.0f, 1},
        {"on no map: at 0, every figure", -1, 0.0f, 5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New members for each case, so the draw counts start at zero without a reset.
        SGroupOfFive five;
        // Set after the five have joined, so the change has to reach members already in the group
        // and not only later ones.
        five.group->SetMapKind(c.kind);
        // The group is given no world matrix here and its base height reads 0 on both kinds. The
        // members' matrices therefore carry the whole ground height: 3 - 0 on the map, 0 off it.
        EXPECT_FLOAT_EQ(five.group->GetBaseHeight(), 0.0f);
        for (uint32_t index = 0; index < 5; ++index) {
            EXPECT_FLOAT_EQ(five.group->GetMemberMatrix(index).m[13], c.height) << index;
        }
        DrawGroup(*five.group, *scene);
        for (int32_t index = 0; index < 5; ++index) {
            EXPECT_EQ(five.members[size_t(index)]->draws, index < c.drawn ? 1 : 0) << index;
        }
    }
    DestroyWorldObject();
}

TEST(MultiCharacterGraphic, ClampingKeepsTheBoxOfASpreadGroupWithin120)
{
    SmartPtr<CMultiCharacterGraphic> group(new CMultiCharacterGraphic());
    CBoundingBox figureBox;
    figureBox.InitFromMinMax({-5.0f, 0.0f, -5.0f}, {5.0f, 20.0f, 5.0f});
    // With a figure 10 wide the centres at -100 and 100 give a box from -105 to 105, which is 210
    // across.
    const float offsets[2][3] = {{-100.0f, 0.0f, -100.0f}, {100.0f, 0.0f, 100.0f}};
    for (const float* offset : offsets) {
        SmartPtr<CSceneNode> figure(new CSceneNode());
        figure->SetLocalBoundingBox(&figureBox);
        group->AddMember(figure.Get(), offset, 0.0f, -1);
    }
    struct SCase { const char* name; bool clamp; float extent; };
    const SCase cases[] = {
        {"clamped", true, 120.0f},
        {"spread over 210", false, 210.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        group->SetClampBounds(c.clamp);
        // The flag is set first and the box worked out after it. Going from clamped back to 210
        // shows that each calculation starts from the members and not from the box before it.
        EXPECT_EQ(group->RecalculateBoundingBox(), S_OK);
        const CBoundingBox* box = group->GetBoundingBox(nullptr);
        EXPECT_FLOAT_EQ(box->GetExtent(0), c.extent);
        EXPECT_FLOAT_EQ(box->GetExtent(2), c.extent);
        // The limit applies to the ground plane; the top stays at the figure's 20 in both cases.
        EXPECT_FLOAT_EQ(box->GetMax().y, 20.0f);
    }
}

TEST(MultiCharacterGraphic, MembersAreHeldAndIndexesOutsideAreIgnored)
{
    SmartPtr<CMultiCharacterGraphic> group(new CMultiCharacterGraphic());
    SmartPtr<CSceneNode> first(new CSceneNode());
    SmartPtr<CSceneNode> second(new CSceneNode());
    const float offset[3] = {1.0f, 2.0f, 3.0f};
    // A null member is skipped without taking up an index, so the count below is 2 and first has
    // index 0.
    group->AddMember(nullptr, offset, 0.0f, 4);
    group->AddMember(first.Get(), offset, 0.5f, 4);
    group->AddMember(second.Get(), offset, 0.0f, 7);
    EXPECT_EQ(group->GetMemberCount(), 2u);
    // One reference is the local pointer's, the other the group's.
    EXPECT_EQ(first->GetRefCount(), 2);

    // Outside the two: null, false, 0 and -1, and nothing changes.
    float out[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_EQ(group->GetMember(10), nullptr);
    EXPECT_FALSE(group->GetMemberOffset(10, out));
    // The 9 put in beforehand shows that a refused call leaves the output untouched, so a caller
    // has to look at the result before using it.
    EXPECT_FLOAT_EQ(out[0], 9.0f);
    EXPECT_FLOAT_EQ(group->GetMemberRotation(10), 0.0f);
    EXPECT_EQ(group->GetMemberLODLevel(10), -1);
    group->RemoveMember(10);
    group->SetMemberOffset(10, offset);
    group->SetMemberRotation(10, 1.0f);
    EXPECT_EQ(group->GetMemberCount(), 2u);

    // Another group takes them over at its own offset, unturned.
    SmartPtr<CMultiCharacterGraphic> other(new CMultiCharacterGraphic());
    const float shift[3] = {10.0f, 0.0f, -1.0f};
    // Offsets are added, 1 + 10 = 11 and 3 - 1 = 2, and level indexes are carried over, but the
    // rotation of 0.5 is not. The source keeps its members, so first ends up with three holders.
    other->AddMembersFrom(group.Get(), shift);
    ASSERT_EQ(other->GetMemberCount(), 2u);
    ASSERT_TRUE(other->GetMemberOffset(0, out));
    EXPECT_FLOAT_EQ(out[0], 11.0f);
    EXPECT_FLOAT_EQ(out[2], 2.0f);
    EXPECT_FLOAT_EQ(other->GetMemberRotation(0), 0.0f);
    EXPECT_EQ(other->GetMemberLODLevel(1), 7);
    EXPECT_EQ(first->GetRefCount(), 3);
    // A plain node has no members to give and is ignored.
    other->AddMembersFrom(first.Get(), shift);
    EXPECT_EQ(other->GetMemberCount(), 2u);

    // Scaled first and moved after: 11 * 2 + 1 = 23. The other order would give 24.
    other->ScaleMemberOffsets(2.0f);
    other->MoveMemberOffsets(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(other->GetMemberOffset(1, out));
    EXPECT_FLOAT_EQ(out[0], 23.0f);
    EXPECT_FLOAT_EQ(other->GetMemberMatrix(1).m[12], 23.0f);

    // Later members move down one index, so second is found at 0 from here on.
    group->RemoveMember(0);
    EXPECT_EQ(first->GetRefCount(), 2);
    SmartPtr<CSceneNode> left;
    // GetMember returns a reference the caller owns; Attach takes it over without adding another.
    // It has to be dropped before second's count is read, which would otherwise be 3.
    left.Attach(group->GetMember(0));
    EXPECT_EQ(left.Get(), second.Get());
    left.Reset();
    other->RemoveAllMembers(true, true);
    EXPECT_EQ(other->GetMemberCount(), 0u);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 2);
}

TEST(MultiCharacterGraphic, TheFactoryMakesARegisteredGroupAnsweringItsFaces)
{
    InitializeSceneNodeRegistry();
    std::unique_ptr<CScene> scene(CreateScene());
    // Without a scene nothing is made.
    EXPECT_EQ(CreateMultiCharacterGraphic(nullptr, 0), nullptr);
    SmartPtr<CMultiCharacterGraphic> group;
    group.Attach(CreateMultiCharacterGraphic(scene.get(), 1));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetMapKind(), 1);
    EXPECT_TRUE(group->IsInitialized());
    // The caller's reference, taken over by Attach, and one more held elsewhere.
    EXPECT_EQ(group->GetRefCount(), 2);
    for (uint32_t id : {IID_MULTI_CHARACTER_GRAPHIC, IID_SELECTABLE_OBJECT_NODE}) {
        void* out = nullptr;
        ASSERT_TRUE(group->QueryInterface(id, &out)) << id;
        EXPECT_EQ(group->GetRefCount(), 3);
        // Gives back what QueryInterface added, so the next id again starts from 2. Released
        // through the group because out has no type here and the count is shared.
        group->Release();
    }
    // The last local reference goes before the registry is shut down.
    group.Reset();
    ShutdownSceneNodeRegistry();
}

// TEST_F names the suite after its fixture class, so this empty class gives the character tests a
// suite of their own.
class MultiCharacterGraphicCharacters : public UnitCharacterTestFixture
{
};

TEST_F(MultiCharacterGraphicCharacters, CharactersLearnTheirPlaceAndLetGoOfTheirExtrasWhenRemoved)
{
    SmartPtr<CCharacterGraphic> first = Make();
    SmartPtr<CCharacterGraphic> second = Make();
    ASSERT_TRUE(first && second);
    SmartPtr<CSceneNode> anchor(new CSceneNode());
    SmartPtr<CSceneNode> hud(new CSceneNode());
    second->SetAnchorNode(anchor.Get());
    second->SetHUDGraphic(hud.Get());
    // One reference here and one held by the character.
    EXPECT_EQ(anchor->GetRefCount(), 2);

    SmartPtr<CMultiCharacterGraphic> group(new CMultiCharacterGraphic());
    const float offset[3] = {0.0f, 0.0f, 0.0f};
    group->AddMember(first.Get(), offset, 0.0f, -1);
    group->AddMember(second.Get(), offset, 0.0f, -1);
    EXPECT_EQ(first->GetStackIndex(), 0);
    EXPECT_EQ(second->GetStackIndex(), 1);

    // The local pointer still keeps the second character alive, so the anchor and the HUD node are
    // let go by the removal itself and not by a destructor.
    group->RemoveMember(1);
    EXPECT_EQ(anchor->GetRefCount(), 1);
    EXPECT_EQ(hud->GetRefCount(), 1);
    EXPECT_EQ(group->GetMemberCount(), 1u);
    // Empties the group as well, taking the remaining member with it.
    group->ReleaseResources();
    EXPECT_EQ(group->GetMemberCount(), 0u);
}
