/*
 * Covers the object's behaviour apart from its graphic: tiles and distances, hit points and
 * destruction, attached effects, ownership and sight, saving and loading, and sounds. Most tests
 * build a recording double, put it in a known state and compare the result with a table of cases.
 * Where the object works with a sector mapper, the test also takes it out of the mapper again.
 * Effect manager, deselect handler and sound factory are installed globally, so a test that sets
 * one resets it to null before it ends.
 */
#include "engine/BasicGameObject.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GameObjectDeselect.h"
#include "engine/RecordingEffectManager.h"
#include "engine/SectorMapper.h"
#include "engine/SoundEmitter.h"
#include "engine/TileVisibilityGrid.h"
#include "tests/engine/BasicGameObjectTestDoubles.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using TileSetOf = std::set<std::pair<int32_t, int32_t>>;

// 4 x 4 sectors of 8 x 8 tiles of 100 units: a 32 x 32 tile map.
class CTestMapper
{
public:
    // Uses EXPECT because the ASSERT macros return from the function on failure, which a
    // constructor does not allow. One tile size serves both axes.
    explicit CTestMapper(int32_t tileSize = 100, int32_t sectorWidth = 8, int32_t sectorHeight = 8,
                         int32_t across = 4, int32_t down = 4)
    {
        EXPECT_EQ(m_Mapper.Initialize(tileSize, tileSize, sectorWidth, sectorHeight, across, down), S_OK);
    }
    CSectorMapper m_Mapper;
};
} // namespace

TEST(BasicGameObject, WorldPositionToTile)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase { const char* name; bool mapper; float x; int32_t tile; };
    // The limits sit in unusual places. -0.5 still counts as tile 0, but -1 is off the map even
    // though -1 / 100 would truncate to 0. With 50-unit tiles 199.9 / 50 = 3.998 gives 3. A huge
    // coordinate is first held at the int32 maximum and then divided by 100, giving 21474836.
    const SCase cases[] = {
        {"just below 0 truncates to 0",   false, -0.5f,  0},
        {"-1 is off the map",              false, -1.0f, -1},
        {"no mapper divides by 100",       false, 199.9f, 1},
        {"mapper of 50-unit tiles",        true,  199.9f, 3},
        {"mapper, just below 0",           true,  -0.5f,  0},
        {"mapper, -1",                     true,  -1.0f, -1},
        {"not a number is no tile",        false, nan,   -1},
        {"huge saturates, never wraps",    false, 1e20f, std::numeric_limits<int32_t>::max() / 100},
        {"hugely negative is no tile",     true,  -1e20f, -1},
    };
    CTestMapper map(50);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
        if (c.mapper) {
            object->SetSectorMapper(&map.m_Mapper);
        }
        // The same value goes to both axes, so each case checks x and y together.
        object->SetPosition(SVector3{c.x, c.x, 0.0f});
        EXPECT_EQ(object->GetTileX(), c.tile);
        EXPECT_EQ(object->GetTileY(), c.tile);
        object->SetSectorMapper(nullptr);
        // The map is shared by all cases, so each object leaves it before the next one is made.
        // The cases without a mapper come through here too.
        map.m_Mapper.RemoveObject(object.Get());
    }
}

TEST(BasicGameObject, ComputeTileDistanceMetrics)
{
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t small = std::numeric_limits<int32_t>::min();
    struct SCase { const char* name; int32_t x1, y1, x2, y2, metric, distance; };
    // For the offset (3,4) the three metrics give 3 + 4 = 7, the root of 25 = 5, and the larger
    // part, 4. Metric 7 is not a known one and falls back to the last of these. In the saturating
    // case each axis differs by 4294967295, more than an int32 holds, so both the differences and
    // their sum need a wider type before the result is capped.
    const SCase cases[] = {
        {"manhattan",                   0, 0, 3, 4, 1, 7},
        {"euclidean",                   0, 0, 3, 4, 2, 5},
        {"chebyshev",                   0, 0, 3, 4, 0, 4},
        {"unknown metric is chebyshev", 0, 0, -3, 4, 7, 4},
        {"euclidean truncates",         0, 0, 1, 1, 2, 1},
        {"same tile",                   5, 5, 5, 5, 1, 0},
        {"manhattan saturates",         small, small, big, big, 1, big},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CBasicGameObject::ComputeTileDistance(c.x1, c.y1, c.x2, c.y2, c.metric), c.distance);
    }
}

TEST(BasicGameObject, DistanceToNullIsMinusOneAndToItselfZero)
{
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    object->SetPosition(SVector3{250.0f, 50.0f, 0.0f});
    for (int32_t metric : {0, 1, 2}) {
        // Null gives -1, a value no real distance can take, so a caller can tell it from 0, the
        // distance to the object itself.
        EXPECT_EQ(object->GetDistanceTo(nullptr, metric), -1);
        EXPECT_EQ(object->GetDistanceTo(object.Get(), metric), 0);
    }
}

TEST(BasicGameObject, ChangeHitPoints)
{
    struct SCase { const char* name; int32_t hitPoints, maximum, delta, result; bool destroyed; };
    // The result is held between 0 and the maximum, and reaching 0 destroys the object: 40 - 100
    // becomes 0, not -60. An object with maximum 0 is the exception, since 0 + 5 is capped back to
    // 0 without destroying it. In the last case 90 plus the int32 maximum would wrap to a negative
    // number in 32 bits and look like death.
    const SCase cases[] = {
        {"capped at the maximum",          95, 100,  10, 100, false},
        {"reaching 0 destroys",            40, 100, -100,  0, true},
        {"exactly 0 destroys",             40, 100, -40,   0, true},
        {"maximum 0 caps, never destroys",  0,   0,   5,   0, false},
        {"plain damage",                   40, 100, -15,  25, false},
        {"no overflow near int32 max",     90, 100, std::numeric_limits<int32_t>::max(), 100, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
        object->SetMaxHitPoints(c.maximum);
        object->SetHitPoints(c.hitPoints);
        EXPECT_EQ(object->ChangeHitPoints(c.delta), c.result);
        // The returned value and the stored one must agree, so callers may use either.
        EXPECT_EQ(object->GetHitPoints(), c.result);
        EXPECT_EQ(object->IsDestroyed(), c.destroyed);
    }
}

namespace
{
// Global because the handler is a plain function pointer and cannot carry a test's state. The
// pointers are not counted, so they are compared only while the object lives. Each test that uses
// the list clears it first.
std::vector<CBasicGameObject*> g_Deselected;

bool RecordDeselect(CBasicGameObject* object, bool)
{
    g_Deselected.push_back(object);
    return true;
}

// Logs state changes and removals in the order they arrive, so tests can compare which handles
// were touched and in what sequence.
class CObjectEffectsManager : public CRecordingEffectManager
{
public:
    void SetEffectState(EffectHandle effect, uint8_t state, int32_t) override { m_States.emplace_back(effect, state); }
    int32_t RemoveEffect(EffectHandle effect) override
    {
        m_Removed.push_back(effect);
        return 1;
    }

    std::vector<std::pair<EffectHandle, int32_t>> m_States;
    std::vector<EffectHandle> m_Removed;
};
} // namespace

TEST(BasicGameObject, DestructionDeselectsEndsEffectsAndHappensOnce)
{
    CObjectEffectsManager effects;
    SetEffectManager(&effects);
    SetDeselectGameObjectHandler(&RecordDeselect);
    g_Deselected.clear();
    {
        SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
        // The manager must already be installed, since ending an effect goes through it.
        object->GetAttachedEffects().Add(7);
        object->GetAttachedEffects().Add(9);
        object->SetSelectedLook(true);

        object->SetDestroyed(true, true);
        EXPECT_TRUE(object->IsDestroyed());
        EXPECT_FALSE(object->IsSelected());
        EXPECT_EQ(g_Deselected, std::vector<CBasicGameObject*>{object.Get()});
        // Each effect is first set to state 1 and then removed, both in the order of adding.
        EXPECT_EQ(effects.m_States, (std::vector<std::pair<EffectHandle, int32_t>>{{7, 1}, {9, 1}}));
        EXPECT_EQ(effects.m_Removed, (std::vector<EffectHandle>{7, 9})) << "the effects end with the object";
        EXPECT_TRUE(object->GetAttachedEffects().IsEmpty());
        EXPECT_TRUE(object->IsRemoveRequested());

        // A second destruction changes nothing.
        object->RequestRemoveGraphic(false);
        object->SetDestroyed(true, true);
        EXPECT_FALSE(object->IsRemoveRequested());
        EXPECT_EQ(g_Deselected.size(), 1u);
    }
    // The list was emptied at destruction: nothing more is removed.
    EXPECT_EQ(effects.m_Removed.size(), 2u);
    // Both globals are reset at the end; the effect manager is a local, and its pointer would
    // dangle after the test.
    SetDeselectGameObjectHandler(nullptr);
    SetEffectManager(nullptr);
}

TEST(BasicGameObject, AttachedEffectListRemovesItsEffectsWhenClearedOrDestroyed)
{
    CObjectEffectsManager effects;
    SetEffectManager(&effects);
    {
        CAttachedEffectList list;
        list.Add(3);
        list.Add(EFFECT_HANDLE_NONE);   // no effect: ignored
        // 0 is a real handle and must not be mistaken for "none", so it shows up among the
        // removals.
        list.Add(0);                    // the manager's first handle
        list.Add(4);
        list.Clear();
        EXPECT_EQ(effects.m_Removed, (std::vector<EffectHandle>{3, 0, 4}));
        // Added after Clear and never removed by hand, so the 5 in the next check can only come
        // from the list's destructor.
        list.Add(5);
    }
    EXPECT_EQ(effects.m_Removed, (std::vector<EffectHandle>{3, 0, 4, 5}));
    // Emptying a list removes effects without a state change first, unlike destroying an object,
    // which sets state 1 beforehand.
    EXPECT_TRUE(effects.m_States.empty());
    SetEffectManager(nullptr);
}

TEST(BasicGameObject, DroppingOrRebuildingTheGraphicEndsTheObjectsEffects)
{
    CObjectEffectsManager effects;
    SetEffectManager(&effects);
    {
        SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
        object->GetAttachedEffects().Add(11);
        // Called directly, not as a request. Effects hang on the graphic, so those of the old one
        // must end before a new one takes its place, and the list must be empty for the next Add.
        object->RebuildGraphic(nullptr);
        EXPECT_EQ(effects.m_Removed, std::vector<EffectHandle>{11});
        EXPECT_TRUE(object->GetAttachedEffects().IsEmpty());
        object->GetAttachedEffects().Add(12);
        object->RemoveGraphic();
        EXPECT_EQ(effects.m_Removed, (std::vector<EffectHandle>{11, 12}));
    }
    EXPECT_EQ(effects.m_Removed.size(), 2u) << "nothing is left for the destructor";
    SetEffectManager(nullptr);
}

TEST(BasicGameObject, KnownByPlayers)
{
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    // The object has no owner yet, so its owner equals the -1 asked about. A bare comparison with
    // the owner would answer true here.
    EXPECT_FALSE(object->IsKnownByPlayer(-1)) << "even an object without owner";
    object->AddKnownByPlayer(-1);
    EXPECT_TRUE(object->GetKnownByPlayers().empty());
    object->SetOwner(2);
    object->AddKnownByPlayer(5);
    // Player 2 was never added: the owner knows the object without being in the set.
    EXPECT_TRUE(object->IsKnownByPlayer(2));
    EXPECT_TRUE(object->IsKnownByPlayer(5));
    EXPECT_FALSE(object->IsKnownByPlayer(3));
    EXPECT_FALSE(object->IsKnownByPlayer(-1));
}

TEST(BasicGameObject, FacingTileAndRotation)
{
    struct SCase { int32_t facing, dx, dy; float yaw; };
    // Despite its name this is pi / 4, an eighth of a full turn, the step between neighbouring
    // facings.
    const float quarter = 3.14159265f / 4.0f;
    // Position (550,750) is tile (5,7). Facing 3 has offset (-1,+1) and so looks at (4,8) with a
    // yaw of 3 * pi / 4, about 2.356. Facings 8, 9 and -1 have no neighbour and give back the
    // object's own tile.
    const SCase cases[] = {
        {0, 0, -1, 0.0f},         {1, -1, -1, quarter},     {2, -1, 0, 2 * quarter},
        {3, -1, 1, 3 * quarter},  {4, 0, 1, 4 * quarter},   {5, 1, 1, 5 * quarter},
        {6, 1, 0, 6 * quarter},   {7, 1, -1, 7 * quarter},  {8, 0, 0, -1.0f},
        {9, 0, 0, -1.0f},         {-1, 0, 0, -1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.facing);
        SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
        object->SetPosition(SVector3{550.0f, 750.0f, 0.0f});
        // A yaw of -1 belongs to none of the eight facings, so it shows whether SetFacing left the
        // rotation alone.
        object->SetRotation(SVector3{0.0f, -1.0f, 0.0f});
        object->SetFacing(c.facing);
        int32_t x = 0;
        int32_t y = 0;
        object->GetFacingTile(x, y);
        EXPECT_EQ(x, 5 + c.dx);
        EXPECT_EQ(y, 7 + c.dy);
        // Facings outside 0-7 leave the rotation alone.
        EXPECT_NEAR(object->GetRotation().y, c.yaw, 1e-5f);
        EXPECT_TRUE(object->IsPositionUpdateRequested());
    }
}

TEST(BasicGameObject, DirectionToTileAndPosition)
{
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    object->SetPosition(SVector3{550.0f, 550.0f, 0.0f});
    // 8 stands for "already there", next to the real directions 0 to 7.
    EXPECT_EQ(object->GetDirectionToTile(5, 5), 8);
    EXPECT_EQ(object->GetDirectionToTile(5, 0), 0);
    // Tile (0,9) lies 5 to one side and 4 to the other, not on an exact diagonal, and still yields
    // the diagonal direction 3.
    EXPECT_EQ(object->GetDirectionToTile(0, 9), 3);
    EXPECT_EQ(object->GetDirectionToTile(9, 0), 7);
    CTestLog log;
    // Without a mapper the call warns but still answers: (950,950) is tile (9,9) at 100 units a
    // tile, ahead on both axes, so 5.
    EXPECT_EQ(object->GetDirectionTo(SVector3{950.0f, 950.0f, 0.0f}), 5);
    EXPECT_NE(log.Read().find("WARNING: CBasicGameObject:GetDirectionTo - Sector Mapper is NULL"),
              std::string::npos);
}

TEST(BasicGameObject, PickTileNearOffersOnlyTheClippedSquare)
{
    CTestMapper map;
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    object->SetSectorMapper(&map.m_Mapper);
    object->SetTilePosition(10, 10, 0.0f, 0.0f, false);

    // With radius 0 the square is just the asked tile, which is itself excluded, so nothing can be
    // offered.
    EXPECT_TRUE(object->PickTileNear(0, 0, 0, false, false).IsUnset()) << "radius 0";
    EXPECT_TRUE(object->PickTileNear(0, 0, 0, true, false).IsUnset()) << "radius 0, tested";

    // Radius 1 in the corner: (0,0) itself is excluded, the rest is clipped.
    const TileSetOf corner = {{1, 0}, {0, 1}, {1, 1}};
    for (bool tested : {false, true}) {
        SCOPED_TRACE(tested ? "tested" : "drawn");
        // The double accepts exactly these tiles as enterable, so the tested variant has the same
        // candidates as the drawn one.
        object->m_Enterable = corner;
        TileSetOf seen;
        // The pick is random, so it is repeated often enough for all three candidates to turn up.
        // Equality with the set also proves that no tile outside it was offered.
        for (int i = 0; i < 200; ++i) {
            const CGridPoint tile = object->PickTileNear(0, 0, 1, tested, false);
            seen.insert({tile.m_X, tile.m_Y});
        }
        EXPECT_EQ(seen, corner);
    }

    // Only one tile passes the test: it is found whatever the shuffle.
    object->m_Enterable = {{31, 30}};
    const CGridPoint only = object->PickTileNear(31, 31, 2, true, true);
    EXPECT_EQ(only, CGridPoint(31, 30));
    object->m_Enterable.clear();
    EXPECT_TRUE(object->PickTileNear(31, 31, 2, true, false).IsUnset()) << "nothing enterable";
    map.m_Mapper.RemoveObject(object.Get());
}

TEST(BasicGameObject, PickTileNearGivesUpWhenEveryTileIsExcluded)
{
    // A map one tile wide and two high: the asked tile and the object's own
    // are the whole square.
    CTestMapper map(100, 1, 2, 1, 1);
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    object->SetSectorMapper(&map.m_Mapper);
    object->SetTilePosition(0, 1, 0.0f, 0.0f, false);
    // Both tiles would pass the enter test, so it is the exclusion alone that leaves nothing to
    // pick.
    object->m_Enterable = {{0, 0}, {0, 1}};
    for (bool tested : {false, true}) {
        SCOPED_TRACE(tested ? "tested" : "drawn");
        EXPECT_TRUE(object->PickTileNear(0, 0, 1, tested, false).IsUnset());
        // The radius must be cut to the map before tiles are counted or listed; uncut, the square
        // would be 2000001 tiles on a side. The drawn variant must also notice that no candidate
        // exists instead of drawing again for ever.
        EXPECT_TRUE(object->PickTileNear(0, 0, 1000000, tested, false).IsUnset());
    }
    // Off the map entirely: an empty square.
    EXPECT_TRUE(object->PickTileNear(5, 5, 1, false, false).IsUnset());
    map.m_Mapper.RemoveObject(object.Get());
}

TEST(BasicGameObject, SaveLoadRoundTrip)
{
    // Makes 0 the local player and the only human one, for as long as this object lives.
    CInstalledPlayerQueries players(0, {0});
    SmartPtr<CRecordingGameObject> saved = MakeRecordingObject();
    saved->SetName("Vale Keep");
    saved->SetSecondText("second");
    saved->SetThirdText("");
    saved->SetObjectID(41);
    saved->SetOwner(3);
    saved->SetKind(9);
    saved->SetFacing(5);
    saved->SetSightRadius(4);
    saved->SetInfluenceRadius(2);
    saved->SetInfluenceSource(6);
    saved->SetInfluenceStrength(1.5f);
    saved->SetExertsInfluence(true);
    saved->SetMaxHitPoints(80);
    saved->SetHitPoints(55);
    saved->SetSightTile(7, 8);
    // Set to a value that must not come back: a sector index belongs to the mapper the object was
    // filed in.
    saved->SetSectorIndex(12);
    saved->IncrementCounter();
    saved->IncrementCounter();
    // Added out of order; the set sorts them, so the loaded set is compared as {1, 4}.
    saved->AddKnownByPlayer(4);
    saved->AddKnownByPlayer(1);
    saved->SetPosition(SVector3{725.5f, 810.25f, 3.0f});
    saved->SetHidden(true);   // no mapper: UpdateHidden keeps the flag
    saved->SetRegistered(false);
    const std::vector<uint8_t> bytes = SaveToBytes(*saved, 230);

    // A new object rather than the saved one, so a field that the record does not carry shows its
    // constructed value.
    SmartPtr<CRecordingGameObject> loaded = MakeRecordingObject();
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    EXPECT_EQ(loaded->GetName(), "Vale Keep");
    EXPECT_EQ(loaded->GetSecondText(), "second");
    EXPECT_EQ(loaded->GetThirdText(), "");
    EXPECT_EQ(loaded->GetObjectID(), 41);
    EXPECT_EQ(loaded->GetOwner(), 3);
    EXPECT_EQ(loaded->GetKind(), 9);
    EXPECT_EQ(loaded->GetFacing(), 5);
    // Facing 5 gives 5 * pi / 4, so facing and rotation agree again after loading.
    EXPECT_NEAR(loaded->GetRotation().y, 5 * 3.14159265f / 4.0f, 1e-5f);
    EXPECT_EQ(loaded->GetSightRadius(), 4);
    EXPECT_EQ(loaded->GetInfluenceRadius(), 2);
    EXPECT_EQ(loaded->GetInfluenceSource(), 6);
    EXPECT_FLOAT_EQ(loaded->GetInfluenceStrength(), 1.5f);
    EXPECT_FALSE(loaded->GetExertsInfluence()) << "not saved: as constructed";
    EXPECT_EQ(loaded->GetHitPoints(), 55);
    EXPECT_EQ(loaded->GetMaxHitPoints(), 80);
    EXPECT_EQ(loaded->GetSightTileX(), 7);
    EXPECT_EQ(loaded->GetSightTileY(), 8);
    EXPECT_EQ(loaded->GetSectorIndex(), -1) << "the loader files the object anew";
    EXPECT_EQ(loaded->GetCounter(), 2);
    EXPECT_EQ(loaded->GetKnownByPlayers(), (std::set<int32_t>{1, 4}));
    EXPECT_FLOAT_EQ(loaded->GetPosition().x, 725.5f);
    EXPECT_FLOAT_EQ(loaded->GetPosition().y, 810.25f);
    EXPECT_FLOAT_EQ(loaded->GetPosition().z, 3.0f);
    EXPECT_FALSE(loaded->IsRegistered());
    EXPECT_TRUE(loaded->IsHidden());
    EXPECT_NE(loaded->GetSerial(), saved->GetSerial()) << "serials are never saved";
}

// Saving is a read: the hidden flag is written as it stands, never worked
// out again, so a game that saves plays on exactly as one that does not
// (the computer players skip hidden units when they weigh threats).
TEST(BasicGameObject, SavingLeavesTheHiddenFlagAsItStands)
{
    CInstalledPlayerQueries players(0, {0});
    CTestMapper map;
    SmartPtr<CRecordingGameObject> saved = MakeRecordingObject();
    // With a mapper the hidden flag could be worked out anew, and for an object of the local
    // player the answer would be "shown". That makes a change of the flag during saving visible
    // here.
    saved->SetSectorMapper(&map.m_Mapper);
    saved->SetOwner(0);        // the local player's own: working it out would show it
    saved->SetHidden(true);
    const std::vector<uint8_t> bytes = SaveToBytes(*saved, 230);
    EXPECT_TRUE(saved->IsHidden());

    SmartPtr<CRecordingGameObject> loaded = MakeRecordingObject();
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    EXPECT_TRUE(loaded->IsHidden());
}

TEST(BasicGameObject, LoadRefusesTruncatedAndHostileRecords)
{
    SmartPtr<CRecordingGameObject> saved = MakeRecordingObject();
    saved->SetName("Keep");
    saved->AddKnownByPlayer(2);
    const std::vector<uint8_t> bytes = SaveToBytes(*saved, 230);
    // The known-by count is the 17th value after the 8-byte header.
    const size_t countOffset = 8 + 16 * 4;

    struct SCase { const char* name; std::vector<uint8_t> bytes; };
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 6);
    std::vector<uint8_t> hugeCount = bytes;
    // The last of the count's four bytes is the highest in little-endian order, so a count of 1
    // becomes 0x7F000001, over two thousand million entries. It has to be refused before memory is
    // set aside for it.
    hugeCount[countOffset + 3] = 0x7F;
    std::vector<uint8_t> pastEnd = bytes;
    pastEnd[countOffset] = 60;   // within the sane limit, beyond the bytes left
    const SCase cases[] = {
        {"truncated", truncated},
        {"huge known-by count", hugeCount},
        {"count past the end", pastEnd},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        SmartPtr<CRecordingGameObject> loaded = MakeRecordingObject();
        // Values that differ from the saved ones, so a load that stored part of the record before
        // failing would be noticed. The object must come out of a refused load exactly as it went
        // in.
        loaded->SetName("unchanged");
        loaded->AddKnownByPlayer(9);
        EXPECT_EQ(LoadFromBytes(*loaded, c.bytes), 0);
        EXPECT_EQ(loaded->GetName(), "unchanged");
        EXPECT_EQ(loaded->GetKnownByPlayers(), std::set<int32_t>{9});
        // A refusal is also logged as an error, not just returned as 0.
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
}

TEST(BasicGameObject, RegistrationRequestsShowOrHide)
{
    CTestMapper map;
    // The local player's own objects are never hidden in fog.
    CInstalledPlayerQueries players(0, {0});
    struct SCase { const char* name; float x; bool registered; bool show; bool hide; bool selectionOff; };
    // Registering asks for a show only if the object stands on the map; x = -500 is off it and
    // asks for a hide instead. Unregistering hides the object and takes away its selection as
    // well.
    const SCase cases[] = {
        {"registered inside the map", 150.0f,  true,  true,  false, false},
        {"registered off the map",    -500.0f, true,  false, true,  false},
        {"unregistered",              150.0f,  false, false, true,  true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
        object->SetPosition(SVector3{c.x, 150.0f, 0.0f});
        object->SetSectorMapper(&map.m_Mapper);
        object->SetOwner(0);
        // Besides selecting the object, this replaces the look-off request that construction
        // leaves behind. Without it the look-off check would be true in every case.
        object->SetSelectedLook(true);
        object->SetRegistered(c.registered);
        EXPECT_EQ(object->IsShowRequested(), c.show);
        EXPECT_EQ(object->IsHideRequested(), c.hide);
        EXPECT_EQ(object->IsSelectionLookOffRequested(), c.selectionOff);
        EXPECT_EQ(object->IsSelected(), !c.selectionOff);
        map.m_Mapper.RemoveObject(object.Get());
    }
}

TEST(BasicGameObject, SightOfAHumanOwnerReachesTheVisibilityGrid)
{
    CTestMapper map;
    CInstalledPlayerQueries players(0, {0});
    CTileVisibilityGrid* grid = map.m_Mapper.GetVisibilityGrid();
    ASSERT_NE(grid, nullptr);

    SmartPtr<CRecordingGameObject> scout = MakeRecordingObject();
    scout->SetSectorMapper(&map.m_Mapper);
    scout->SetSightRadius(2);
    scout->SetOwner(0);
    // Radius 2 around (10,10) covers 8..12 on both axes. It is a square: the corner (12,12) is
    // seen, although it lies farther off than (13,10) does in the straight line's first unseen
    // step.
    scout->SetTilePosition(10, 10, 0.0f, 0.0f, true);
    EXPECT_TRUE(grid->IsTileVisible(12, 12, 0));
    EXPECT_FALSE(grid->IsTileVisible(13, 10, 0));
    EXPECT_EQ(scout->GetSightTileX(), 10);

    // A foreign object is hidden exactly where the local player does not see.
    SmartPtr<CRecordingGameObject> stranger = MakeRecordingObject();
    stranger->SetSectorMapper(&map.m_Mapper);
    stranger->SetOwner(1);
    // Tile (11,11) is inside the scout's 8..12 square and (20,20) is outside, so the flag has to
    // turn with the move.
    stranger->SetTilePosition(11, 11, 0.0f, 0.0f, false);
    EXPECT_FALSE(stranger->UpdateHidden());
    stranger->SetTilePosition(20, 20, 0.0f, 0.0f, false);
    EXPECT_TRUE(stranger->UpdateHidden());
    EXPECT_TRUE(stranger->IsHiddenFromLocalPlayer());

    // Moving the scout moves its sight; the old square goes dark.
    scout->SetTilePosition(20, 19, 0.0f, 0.0f, true);
    EXPECT_TRUE(grid->IsTileVisible(20, 20, 0));
    EXPECT_FALSE(grid->IsTileVisible(10, 10, 0));
    // UpdateHidden is not called on the stranger after the scout's move, so a stale flag would
    // still read true here.
    EXPECT_FALSE(stranger->IsHidden()) << "the mapper refreshed the hidden flags around the new sight";

    // A computer owner has no sight source.
    scout->SetOwner(1);
    EXPECT_FALSE(grid->IsTileVisible(20, 20, 0));
    EXPECT_EQ(grid->GetNumSightSources(), 0);

    scout->UpdateSightSource(true);
    // With no source left, the remembered sight tile goes back to -1.
    EXPECT_EQ(scout->GetSightTileX(), -1);
    map.m_Mapper.RemoveObject(scout.Get());
    map.m_Mapper.RemoveObject(stranger.Get());
}

TEST(BasicGameObject, RemoveFromWorldLeavesTheMapperAndReleasesWhatItHolds)
{
    CTestMapper map;
    SmartPtr<CRecordingGameObject> attached = MakeRecordingObject();
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    object->SetSectorMapper(&map.m_Mapper);
    object->SetTilePosition(3, 3, 0.0f, 0.0f, false);
    // Makes sure the object really was filed, so that the -1 after the removal means something.
    ASSERT_NE(object->GetSectorIndex(), -1);
    object->AttachObject(attached.Get());
    EXPECT_EQ(attached->GetRefCount(), 2);

    // One call has to undo everything: leave the mapper, give back the attached object's reference
    // and ask for the graphic's removal. The counts below catch a reference that is left over or
    // dropped twice.
    object->RemoveFromWorld();
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(object->GetSectorMapper(), nullptr);
    EXPECT_EQ(object->GetSectorIndex(), -1);
    EXPECT_EQ(object->GetRefCount(), 1) << "only the test's reference is left";
    EXPECT_EQ(attached->GetRefCount(), 1);
    EXPECT_TRUE(object->IsRemoveRequested());
}

namespace
{
struct SSoundLog
{
    std::vector<std::string> calls;
};
// Global because the object gets its emitter from a factory function, which leaves the test no
// direct way to reach it.
SSoundLog g_SoundLog;

class CRecordingSoundEmitter : public CSoundEmitter
{
public:
    int32_t Play(const char* name, int32_t) override
    {
        g_SoundLog.calls.push_back(std::string("Play ") + name);
        return 1;
    }
    int32_t PlayUnpositioned(const char* name, int32_t) override
    {
        g_SoundLog.calls.push_back(std::string("PlayFlat ") + name);
        return 1;
    }
    // Not logged, so a stop before playing does not appear in the expected lists.
    int32_t StopIfPlaying() override { return 0; }
    void SetPosition(float x, float y, float z) override
    {
        // The casts cut the floats to whole numbers, which keeps the expected strings short: 100.0
        // is logged as 100.
        g_SoundLog.calls.push_back("Position " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                                   std::to_string(int(z)));
    }
    void SetDistances(float maximum, float minimum) override
    {
        g_SoundLog.calls.push_back("Distances " + std::to_string(int(maximum)) + " " +
                                   std::to_string(int(minimum)));
    }
    int32_t Stop() override
    {
        g_SoundLog.calls.push_back("Stop");
        return 1;
    }
    // The method is const but returns a plain pointer, hence the cast. Any non-null value will do,
    // as the test only checks that there is a handle.
    void* GetHandle() const override { return const_cast<CRecordingSoundEmitter*>(this); }
};

CSoundEmitter* MakeRecordingEmitter()
{
    return new CRecordingSoundEmitter;
}
} // namespace

TEST(BasicGameObject, SoundsPlayOnlyForLiveMobileObjects)
{
    SmartPtr<CRecordingGameObject> object = MakeRecordingObject();
    object->m_Mobile = true;
    object->PlaySound("Horn", 0);
    EXPECT_FALSE(object->HasSoundEmitter()) << "no sound system: silent";
    EXPECT_EQ(object->GetSoundHandle(), nullptr);

    // Installed only now, after the first PlaySound has shown that an object without a factory
    // gets no emitter.
    SetSoundEmitterFactory(&MakeRecordingEmitter);
    g_SoundLog.calls.clear();
    object->SetPosition(SVector3{100.0f, 200.0f, 7.0f});
    object->PlaySound("Horn", 0);
    // One axis order everywhere: x, height, then the map's y.
    EXPECT_EQ(g_SoundLog.calls,
              (std::vector<std::string>{"Play Horn", "Position 100 7 200", "Distances 10000 300"}));
    EXPECT_NE(object->GetSoundHandle(), nullptr);

    g_SoundLog.calls.clear();
    // Three separate reasons for silence: an empty name, an object that is not mobile and a
    // destroyed one. m_Mobile is switched back on before the destruction so that the last call
    // fails for one reason only. The object already has its emitter, so a missing one cannot
    // explain the empty log.
    object->PlaySound("", 0);
    object->m_Mobile = false;
    object->PlaySound("Horn", 0);
    object->m_Mobile = true;
    object->SetDestroyed(true, false);
    object->PlaySound("Horn", 0);
    EXPECT_TRUE(g_SoundLog.calls.empty());
    SetSoundEmitterFactory(nullptr);
}
