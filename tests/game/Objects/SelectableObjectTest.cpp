/*
 * Exercises selectable map objects: grouping and unloading, the selection ring, saving, owner
 * relations and the search for cities, together with the cloth object that draws terrain on the
 * map. Reference counts are asserted throughout, because groups, rings and returned cities each
 * hold or hand over references. The plain tests need no world, while the fixtures supply a bare
 * world, a test world with ring hooks, or a live game with a map and cities. The ring hooks are
 * plain functions that share state through globals, which the fixture resets around each test.
 */
#include "game/Defs/FactionConfig.h"
#include "game/Objects/SelectableObject.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "tests/engine/BasicGameObjectTestDoubles.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Map/MapTestTerrain.h"
#include "tests/game/Objects/ArmyTestWorld.h"
#include "tests/game/Objects/ObjectsTestWorld.h"
#include "tests/game/World/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The returned pointer holds the object's one reference, which is the baseline of the counts
// below: 1 when the object is alone, 2 once a group holds it. An owner of -1 means no owner.
SmartPtr<CTestSelectable> MakeSelectable(int32_t kind = 1, int32_t owner = -1)
{
    return SmartPtr<CTestSelectable>(new CTestSelectable(kind, owner));
}

// The rings the factory built in this test; each keeps the test's reference.
std::vector<CRecordingCursor*> g_Cursors;

// The second reference passes to the object that asked for the ring and is dropped when its
// graphic is removed. The first keeps the ring readable after that, so a test can still check its
// count, which should then be 1.
CSelectionCursorNode* MakeRecordingCursor(const SSelectionCursorRequest&)
{
    CRecordingCursor* cursor = new CRecordingCursor();
    cursor->AddRef();   // the test's
    cursor->AddRef();   // the object's
    g_Cursors.push_back(cursor);
    return cursor;
}

// The query is installed as a plain function pointer and cannot carry state, so its answer is kept
// here and changed by the tests.
bool g_ClothMapShown = false;
bool ClothMapShown()
{
    return g_ClothMapShown;
}

// Installs the ring factory and the cloth-map query for one test.
class CSelectionCursorTest : public ::testing::Test
{
protected:
    // The globals are cleared before the hooks go in, so a ring or a cloth-map setting from an
    // earlier test cannot reach this one.
    void SetUp() override
    {
        g_Cursors.clear();
        g_ClothMapShown = false;
        SetSelectionCursorFactory(&MakeRecordingCursor);
        SetClothMapShownQuery(&ClothMapShown);
    }
    void TearDown() override
    {
        // The hooks are taken out before the recorded rings are released, so nothing can add to
        // the list while it is being emptied.
        SetSelectionCursorFactory(nullptr);
        SetClothMapShownQuery(nullptr);
        for (CRecordingCursor* cursor : g_Cursors) {
            cursor->Release();
        }
        g_Cursors.clear();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so a world exists for the
    // whole test.
    CScopedTestWorld m_World;
};
}

TEST(SelectableObjectGroup, JoiningFollowsTheOwnerRules)
{
    // The joined column is used twice: as the expected return value and as the number of
    // references the group adds. A refused member therefore stays registered with count 1, a
    // joined one is unregistered with count 2. Ownership passes from member to group only when the
    // group has none: -1 and 3 give 3, while a mixed group of owner 1 stays with 1.
    struct SCase { const char* name; int32_t groupOwner; int32_t memberOwner; bool mixed; int joined; int32_t ownerAfter; };
    const SCase cases[] = {
        {"owner-less group takes the owner", -1, 3, false, 1, 3},
        {"same owner joins", 2, 2, false, 1, 2},
        {"other owner refused", 1, 2, false, 0, 1},
        {"mixed owners allowed", 1, 2, true, 1, 1},
        {"owner-less member joins an owned group", 1, -1, false, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTestSelectable> group = MakeSelectable(2, c.groupOwner);
        SmartPtr<CTestSelectable> member = MakeSelectable(2, c.memberOwner);
        group->SetMixedOwnerGroup(c.mixed);
        EXPECT_EQ(group->AddToGroup(member.Get()), c.joined);
        EXPECT_EQ(group->GetOwner(), c.ownerAfter);
        EXPECT_EQ(group->IsInGroup(member.Get()), c.joined);
        // A member leaves the map and is held by the group.
        EXPECT_EQ(member->IsRegistered(), c.joined == 0);
        EXPECT_EQ(member->GetRefCount(), 1 + c.joined);
        group->RemoveAllGroupedObjects();
    }
}

TEST(SelectableObjectGroup, RefusesNullSelfAndSecondJoin)
{
    SmartPtr<CTestSelectable> group = MakeSelectable(2, 1);
    SmartPtr<CTestSelectable> member = MakeSelectable(2, 1);
    EXPECT_EQ(group->AddToGroup(nullptr), 0);
    EXPECT_EQ(group->AddToGroup(group.Get()), 0);
    EXPECT_EQ(group->AddToGroup(member.Get()), 1);
    // The repeated join must leave no trace: still one entry and two references, the test's and
    // the group's. An extra reference here would keep the member alive after it leaves the group.
    EXPECT_EQ(group->AddToGroup(member.Get()), 0);
    EXPECT_EQ(group->GetGroupedObjectCount(), 1u);
    EXPECT_EQ(member->GetRefCount(), 2);
}

TEST(SelectableObjectGroup, DescriptionIsSingularOnlyForOne)
{
    const char* expected[] = {" (contains 0 objects)", " (contains 1 object)", " (contains 2 objects)"};
    SmartPtr<CTestSelectable> group = MakeSelectable(2, 1);
    std::vector<SmartPtr<CTestSelectable>> members;
    // The text is checked before the next member joins, so on each pass the group holds exactly
    // count members. The member added on the last pass is not described.
    for (uint32_t count = 0; count < 3; ++count) {
        SCOPED_TRACE(count);
        EXPECT_EQ(group->GetGroupDescription(), expected[count]);
        members.push_back(MakeSelectable(2, 1));
        ASSERT_EQ(group->AddToGroup(members.back().Get()), 1);
    }
}

TEST(SelectableObjectGroup, RemovingReleasesEveryMember)
{
    SmartPtr<CTestSelectable> group = MakeSelectable(2, 1);
    std::vector<SmartPtr<CTestSelectable>> members;
    for (int i = 0; i < 4; ++i) {
        members.push_back(MakeSelectable(2, 1));
        ASSERT_EQ(group->AddToGroup(members.back().Get()), 1);
    }
    // Later members move down to close the gap: after index 1 goes, members[2] answers at index 1
    // and index 3 lies past the end.
    group->RemoveGroupedObject(1);
    group->RemoveGroupedObject(9);   // outside: nothing
    EXPECT_EQ(group->GetGroupedObjectCount(), 3u);
    EXPECT_EQ(members[1]->GetRefCount(), 1);
    {
        // GetGroupedObject hands out a reference, which Attach takes over. The block drops it
        // before the counts are checked below; otherwise members[2] would still stand at 2.
        SmartPtr<CBasicGameObject> second;
        second.Attach(group->GetGroupedObject(1));
        SmartPtr<CBasicGameObject> none;
        none.Attach(group->GetGroupedObject(3));
        ASSERT_NE(second.Get(), nullptr);
        EXPECT_EQ(second.Get(), members[2].Get());
        EXPECT_EQ(none.Get(), nullptr);
    }
    group->RemoveAllGroupedObjects();
    EXPECT_EQ(group->IsGroupEmpty(), 1);
    // An emptied group still counts as a group, so HasGroup does not tell whether there are
    // members; IsGroupEmpty does.
    EXPECT_EQ(group->HasGroup(), 1);
    for (const SmartPtr<CTestSelectable>& member : members) {
        EXPECT_EQ(member->GetRefCount(), 1);
    }
}

// The program's world, bare: players set by hand, no map.
class SelectableObjectWorldTest : public WorldTest
{
};

TEST_F(SelectableObjectWorldTest, UnloadPutsLiveMembersOnTheTile)
{
    SmartPtr<CTestSelectable> group = MakeSelectable(2, 1);
    SmartPtr<CTestSelectable> alive = MakeSelectable(2, 1);
    SmartPtr<CTestSelectable> dead = MakeSelectable(2, 1);
    ASSERT_EQ(group->AddToGroup(alive.Get()), 1);
    ASSERT_EQ(group->AddToGroup(dead.Get()), 1);
    // The member is destroyed while inside the group, which still holds it. Unloading must release
    // it like the others but must not place it on the map.
    dead->SetDestroyed(true, false);

    // Refusals keep the group.
    EXPECT_EQ(group->UnloadGroup(-1, 4, -1, -1, -1), 0);
    EXPECT_EQ(group->UnloadGroup(3, -1, -1, -1, -1), 0);
    // The world is taken away to reach the refusal for a missing world and made again below, so
    // the same two-member group then goes through the successful unload.
    DestroyWorldObject();
    EXPECT_EQ(group->UnloadGroup(3, 4, -1, -1, -1), 0) << "no world";
    EXPECT_EQ(group->GetGroupedObjectCount(), 2u);

    CreateWorldObject();
    // The third argument is the facing given to the unloaded members, here 6. Both members leave
    // the group, and their counts fall back to 1 whether or not they were placed.
    EXPECT_EQ(group->UnloadGroup(3, 4, 6, -1, -1), 1);
    EXPECT_EQ(group->IsGroupEmpty(), 1);
    EXPECT_EQ(alive->GetTileX(), 3);
    EXPECT_EQ(alive->GetTileY(), 4);
    EXPECT_EQ(alive->GetFacing(), 6);
    EXPECT_TRUE(alive->IsRegistered());
    EXPECT_FALSE(dead->IsRegistered());
    EXPECT_EQ(alive->GetRefCount(), 1);
    EXPECT_EQ(dead->GetRefCount(), 1);
    // The group is empty by now, so a call that would otherwise succeed returns 0.
    EXPECT_EQ(group->UnloadGroup(3, 4, -1, -1, -1), 0);
}

// The owner's allegiance answers from the owner player itself: a kingdom,
// an empire, neither without a faction or without the player.
TEST_F(SelectableObjectWorldTest, TheOwnersAllegianceComesFromThePlayer)
{
    struct SCase { const char* allegiance; int kingdom; int empire; };
    const SCase cases[] = {{"Kingdom", 1, 0}, {"Empire", 0, 1}, {nullptr, 0, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.allegiance != nullptr ? c.allegiance : "no faction");
        auto* player = new CPlayer();
        // Each pass adds another player to the same world, so the object is given the index
        // returned here rather than a fixed one. Three players are added in all, which is why
        // index 7 below names nobody.
        const int32_t index = m_World->AddPlayer(player);
        ASSERT_GE(index, 0);
        if (c.allegiance != nullptr) {
            SmartPtr<CFactionConfig> faction(new CFactionConfig());
            faction->SetKeepAlive(0);
            faction->SetAllegiance(c.allegiance);
            // The local faction pointer ends with this block, so the answers below rest on what
            // the player kept of it.
            player->SetFaction(faction.Get(), 0);
        }
        SmartPtr<CTestSelectable> object = MakeSelectable(2, index);
        EXPECT_EQ(object->IsOwnerKingdom(), c.kingdom);
        EXPECT_EQ(object->IsOwnerEmpire(), c.empire);
    }
    SmartPtr<CTestSelectable> ownerless = MakeSelectable(2, 7);
    EXPECT_EQ(ownerless->IsOwnerKingdom(), 0);
    EXPECT_EQ(ownerless->IsOwnerEmpire(), 0);
}

TEST(SelectableObject, SaveLoadKeepsWaterFlagAndMapLayer)
{
    // The values differ from those of a fresh object, which has no water flag, the world layer and
    // owner -1. A load that reported success without reading them would be noticed.
    SmartPtr<CTestSelectable> saved = MakeSelectable(2, 4);
    saved->SetWaterObject(true);
    saved->SetMapLayer(CSelectableObject::MAP_LAYER_TACTICAL);
    saved->SetName("Galley");
    const std::vector<uint8_t> bytes = SaveToBytes(*saved, 230);

    SmartPtr<CTestSelectable> loaded = MakeSelectable();
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    EXPECT_TRUE(loaded->IsWaterObject());
    EXPECT_EQ(loaded->GetMapLayer(), CSelectableObject::MAP_LAYER_TACTICAL);
    EXPECT_EQ(loaded->GetOwner(), 4);
    EXPECT_EQ(loaded->GetName(), "Galley");

    // Cut short: the load fails and the flags keep their values.
    SmartPtr<CTestSelectable> cut = MakeSelectable();
    // Dropping the last four bytes cuts the end of the record, so the load fails late, after
    // earlier parts could be read. The water flag and layer must still not be half applied.
    const std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 4);
    EXPECT_EQ(LoadFromBytes(*cut, shorter), 0);
    EXPECT_FALSE(cut->IsWaterObject());
    EXPECT_EQ(cut->GetMapLayer(), CSelectableObject::MAP_LAYER_WORLD);
    EXPECT_EQ(saved->Save(nullptr), 0);
    EXPECT_EQ(saved->Load(nullptr), 0);
}

TEST_F(CSelectionCursorTest, NoRingBeforeTheGraphicIsBuilt)
{
    SmartPtr<CTestSelectable> object = MakeSelectable(2, 1);
    // Asking for the look is not enough: without a graphic the factory is not called. The selected
    // state set below is remembered, and BuildGraphic then makes the ring without another call to
    // show it.
    object->ShowSelectionLook();
    EXPECT_TRUE(g_Cursors.empty());
    EXPECT_EQ(object->PeekSelectionCursor(), nullptr);
    // Built while selected: the ring comes with the graphic.
    object->SetSelectedLook(true);
    object->BuildGraphic(nullptr);
    EXPECT_EQ(g_Cursors.size(), 1u);
    EXPECT_EQ(object->PeekSelectionCursor(), g_Cursors[0]);
    object->RemoveGraphic();
}

TEST_F(CSelectionCursorTest, RingHeightTintAndName)
{
    struct SCase { const char* name; bool water; bool cloth; float height; };
    // The object stands at height 7, which appears in no row: the ring takes its height from the
    // terrain, the water constant or the cloth map. The last row sets both flags to show that the
    // cloth map wins over water.
    const SCase cases[] = {
        {"land object on the terrain (none: height 0)", false, false, 0.0f},
        {"water object floats", true, false, CSelectableObject::WATER_CURSOR_HEIGHT},
        {"cloth map lays it flat", true, true, 0.0f},
    };
    m_World.AddPlayer();
    // This second player has index 1, the owner used below. Its colour 0x80FF4000 is alpha, red,
    // green, blue, while the tint is red first: 0xFF gives 1.0, 0x40 gives 64/255 and the alpha
    // 0x80 gives 128/255 at index 3.
    m_World.AddPlayer(0x80FF4000u);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_ClothMapShown = c.cloth;
        SmartPtr<CTestSelectable> object = MakeSelectable(2, 1);
        object->SetName("Scout");
        object->SetWaterObject(c.water);
        object->SetPosition(250.0f, 350.0f, 7.0f);
        object->BuildGraphic(nullptr);
        object->ShowSelectionLook();
        ASSERT_FALSE(g_Cursors.empty());
        // The list grows with each pass, so the last entry is this pass's ring. The plain pointer
        // stays valid after RemoveGraphic because the list still holds a reference.
        const CRecordingCursor* cursor = g_Cursors.back();
        EXPECT_EQ(object->PeekSelectionCursor(), cursor);
        EXPECT_EQ(cursor->m_Name, "SelectionCursor_Scout");
        // Elements 12 to 14 of the matrix are the translation, so the ring stands at the object's
        // x and z with its own height between them.
        EXPECT_FLOAT_EQ(cursor->m_Matrix[12], 250.0f);
        EXPECT_FLOAT_EQ(cursor->m_Matrix[13], c.height);
        EXPECT_FLOAT_EQ(cursor->m_Matrix[14], 350.0f);
        EXPECT_FLOAT_EQ(cursor->m_Tint[0], 1.0f);
        EXPECT_FLOAT_EQ(cursor->m_Tint[1], 64.0f / 255.0f);
        EXPECT_FLOAT_EQ(cursor->m_Tint[3], 128.0f / 255.0f);
        object->RemoveGraphic();
        EXPECT_EQ(object->PeekSelectionCursor(), nullptr);
        EXPECT_EQ(cursor->GetRefCount(), 1);   // the test's only
    }
}

TEST_F(CSelectionCursorTest, OwnerlessRingIsDarkRedAndHidingKeepsIt)
{
    SmartPtr<CTestSelectable> object = MakeSelectable(2, -1);
    object->BuildGraphic(nullptr);
    object->ShowSelectionLook();
    ASSERT_EQ(g_Cursors.size(), 1u);
    // With no owner there is no player colour to use, so a fixed red of 154/255 with full alpha
    // takes its place.
    EXPECT_FLOAT_EQ(g_Cursors[0]->m_Tint[0], 154.0f / 255.0f);
    EXPECT_FLOAT_EQ(g_Cursors[0]->m_Tint[3], 1.0f);
    object->HideSelectionLook();
    EXPECT_TRUE(g_Cursors[0]->m_Hidden);
    object->ShowSelectionLook();
    // Hiding keeps the ring attached to the object, so showing it again must reuse it. A second
    // entry would mean that the factory had been called again.
    EXPECT_EQ(g_Cursors.size(), 1u);   // shown again, not rebuilt
    EXPECT_FALSE(g_Cursors[0]->m_Hidden);
}

TEST_F(CSelectionCursorTest, RingHangsUnderItsSectorNode)
{
    CSectorMapper mapper;
    ASSERT_EQ(mapper.Initialize(100, 100, 4, 4, 2, 2), S_OK);
    ASSERT_EQ(mapper.InitSectorNodes(), S_OK);
    SmartPtr<CSceneNode> sector;
    sector.Attach(mapper.GetSectorNodeByIndex(3));
    ASSERT_TRUE(sector);
    {
        // The object lives in an inner block so that it is gone before the mapper, which is
        // destroyed at the end of the test.
        SmartPtr<CTestSelectable> object = MakeSelectable(2, 1);
        // The mapper is set before the tile, so that placing the object at (5, 5) can find its
        // sector. The ring is later hung under the node of that sector, index 3.
        object->SetSectorMapper(&mapper);
        object->SetTilePosition(5, 5, 0.0f, 0.0f, false);
        ASSERT_EQ(object->GetSectorIndex(), 3);
        object->BuildGraphic(nullptr);
        object->ShowSelectionLook();
        ASSERT_EQ(g_Cursors.size(), 1u);
        EXPECT_EQ(g_Cursors[0]->GetParent(), sector.Get());
        EXPECT_EQ(sector->GetChildCount(), 1);
        object->RemoveGraphic();
        EXPECT_EQ(sector->GetChildCount(), 0);
        EXPECT_EQ(g_Cursors[0]->GetRefCount(), 1);
        // The object is taken out of the mapper before its last pointer goes, so the mapper is not
        // left listing an object that has ended.
        mapper.RemoveObject(object.Get());
    }
}


TEST_F(SelectableObjectWorldTest, CursorTexturesFollowTheRelation)
{
    ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
    ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 1);
    COrvaneDefs* defs = CreateGlobalDefs();
    ASSERT_NE(defs, nullptr);
    defs->SelectionCursorTextureOwner = "own";
    defs->SelectionCursorTextureEnemy = "enemy";
    defs->SelectionCursorTextureEnemyAnimated = "enemyAnim";
    defs->SelectionCursorTextureNeutral = "neutral";
    defs->SelectionCursorTextureFriendly = "friend";

    struct SCase { const char* name; int32_t local; int32_t owner; int32_t level; const char* texture; };
    // Relation levels 1 and 2 count as war, 0 and 7 as neutral and 8 as friendly. The two players
    // are shared by the rows, so a level set in one row is still there in the next. Level 1 cannot
    // be moved away from, so its row must stay behind the others that set a level.
    const SCase cases[] = {
        {"own object", 0, 0, 0, "own"},
        {"level 0 neutral", 0, 1, 0, "neutral"},
        {"level 7 neutral", 0, 1, 7, "neutral"},
        {"level 8 friendly", 0, 1, 8, "friend"},
        {"war level 2", 0, 1, 2, "enemy"},
        {"war level 1 (it holds: last)", 0, 1, 1, "enemy"},
        {"no local player", -1, 1, 8, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CInstalledPlayerQueries players(c.local, {});
        // The relation is set from the local player towards the owner, so it is skipped when there
        // is no local player or when the object is the local player's own.
        if (c.local != -1 && c.local != c.owner) {
            ASSERT_EQ(m_World->GetPlayer(c.local)->SetRelationLevel(c.owner, c.level), 1);
        }
        SmartPtr<CTestSelectable> object = MakeSelectable(2, c.owner);
        std::string texture;
        std::string tintable;
        std::string animated;
        object->GetSelectionCursorTextures(texture, tintable, animated);
        EXPECT_EQ(texture, c.texture);
        // The animated texture is filled for an enemy alone; the other relations leave it empty.
        EXPECT_EQ(animated, std::string(c.texture) == "enemy" ? "enemyAnim" : "");
    }
    defs->Release();
    ReleaseGlobalDefs();
}

TEST(SelectableObject, NearestCityPrefersItsOwnContinent)
{
    // Row 0 is one continent, row 2 another, water between. From (0, 0) the
    // city at (5, 0) is 5 tiles away, the one at (0, 2) 2 tiles and 1000 for
    // lying on another continent.
    {
        CScopedTestWorld world;
        CMapData& map = world.MakeMap(12, 3);
        for (uint32_t x = 0; x < 12; ++x) {
            // Row 1 gets -1, no continent, and row 2 gets id 2, so the two cities lie on different
            // land although they are close.
            map.SetTileContinentID(x, 1, -1);
            map.SetTileContinentID(x, 2, 2);
        }
        CCity* home = AddCityAt(*world, 1, 5, 0, 0);
        CCity* across = AddCityAt(*world, 2, 0, 2, 0);
        SmartPtr<CTestSelectable> object = MakeSelectable(2, 0);
        uint32_t distance = 0;
        // A found city comes back with a reference that the caller must release. The far city
        // costs 2 + 1000 = 1002 against 5, so the one on the same continent wins.
        CCity* city = object->FindNearestCityToTile(distance, 0, 0, false, nullptr);
        EXPECT_EQ(city, home);
        EXPECT_EQ(distance, 5u);
        EXPECT_EQ(home->GetRefCount(), 2);   // the world's and the caller's
        if (city != nullptr) {
            city->Release();
        }

        // Skipping that city gives the other, at its distance plus 1000:
        // another continent weighs, it does not bar.
        city = object->FindNearestCityToTile(distance, 0, 0, false, home);
        EXPECT_EQ(city, across);
        EXPECT_EQ(distance, 1002u);
        if (city != nullptr) {
            city->Release();
        }
        // Wanting only the object's own owner's cities: another owner's give none.
        object->SetOwner(7);
        // A search that finds nothing sets the distance to NO_CITY_DISTANCE instead of leaving the
        // 1002 from the call before. The counts of 1 below show that cities looked at and passed
        // over keep no extra reference.
        EXPECT_EQ(object->FindNearestCityToTile(distance, 0, 0, true, nullptr), nullptr);
        EXPECT_EQ(distance, CSelectableObject::NO_CITY_DISTANCE);
        EXPECT_EQ(home->GetRefCount(), 1) << "the world's only";
        EXPECT_EQ(across->GetRefCount(), 1) << "the world's only";
    }
    // Without a world there is no city.
    SmartPtr<CTestSelectable> object = MakeSelectable(2, 0);
    uint32_t distance = 0;
    EXPECT_EQ(object->FindNearestCityToTile(distance, 0, 0, false, nullptr), nullptr);
    EXPECT_EQ(distance, CSelectableObject::NO_CITY_DISTANCE);
}

// Real cities of a live game: only those of an owner at war count.
class SelectableObjectLiveTest : public CArmyTestWorld
{
};

TEST_F(SelectableObjectLiveTest, HostileCityIsTheNearestOfAnOwnerAtWar)
{
    SmartPtr<CCity> own = MakeCity(0, "Own");
    SmartPtr<CCity> peaceful = MakeCity(1, "Peaceful");
    SmartPtr<CCity> hostile = MakeCity(2, "Hostile");
    ASSERT_TRUE(own && peaceful && hostile);
    CPlayer* player = m_World->GetPlayer(0);
    // Level 5 is not war, so the first search finds no city although two other owners have one.
    // Lowering player 2 to level 1 then makes that player's city the single candidate.
    ASSERT_EQ(player->SetRelationLevel(1, 5), 1);
    ASSERT_EQ(player->SetRelationLevel(2, 5), 1);
    SmartPtr<CTestSelectable> object = MakeSelectable(2, 0);
    object->SetTilePosition(own->GetHubTileX(), own->GetHubTileY(), 0.0f, 0.0f, false);
    uint32_t distance = 0;
    EXPECT_EQ(object->FindNearestHostileCity(distance), nullptr) << "nobody at war";
    EXPECT_EQ(distance, CSelectableObject::NO_CITY_DISTANCE);

    ASSERT_EQ(player->SetRelationLevel(2, 1), 1);
    CCity* city = object->FindNearestHostileCity(distance);
    EXPECT_EQ(city, hostile.Get());
    // Distance is the larger of the two tile differences, not their sum: 6 across and 3 down would
    // be 6. The object stands on its own city's hub tile, so that tile serves as the starting
    // point.
    EXPECT_EQ(int32_t(distance), std::max(std::abs(hostile->GetHubTileX() - own->GetHubTileX()),
                                          std::abs(hostile->GetHubTileY() - own->GetHubTileY())));
    if (city != nullptr) {
        city->Release();
    }

    SmartPtr<CTestSelectable> ownerless = MakeSelectable(2, -1);
    EXPECT_EQ(ownerless->FindNearestHostileCity(distance), nullptr) << "no owner player";
}

TEST(TerrainClothMapObject, IconFramesFollowTheTileClass)
{
    struct SCase { int32_t tileClass; int32_t first; int32_t second; };
    // Id 7 on tile (5, 4): (id + x) & 1 = 0, (id + y) & 1 = 1.
    const SCase cases[] = {
        {0, 0, 1}, {1, 0, 3}, {2, 2, 3}, {3, 3, 3}, {4, 3, 1}, {5, 3, 0}, {6, 2, 0}, {7, 0, 0},
        {0x8000, 2, 2}, {0x8001, 2, 1}, {0x8002, 1, 2}, {0x8003, 1, 1}, {8, 1, 2}, {42, 1, 2},
    };
    // With a world, the class would be replaced by the edge class of the object's tile, and the
    // table would test the map instead of the class given.
    ASSERT_EQ(GetWorld(), nullptr) << "without a world the class stays as set";
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tileClass);
        CTerrainClothMapObject cloth;   // kept alive: never deleted by a release
        cloth.SetTileClass(c.tileClass);
        EXPECT_EQ(cloth.GetKind(), 6);
        // The id and the tile are set before the frames are asked for, because their parities take
        // part in the result.
        cloth.SetObjectID(7);
        cloth.SetTilePosition(5, 4, 0.0f, 0.0f, false);
        // Tiles are 100 units wide and objects stand at the centre: 5 * 100 + 50 = 550.
        EXPECT_FLOAT_EQ(cloth.GetPosition().x, 550.0f);
        int32_t first = -1;
        int32_t second = -1;
        cloth.GetIconFrames(first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(cloth.GetTileClass(), c.tileClass);
    }
}

TEST(TerrainClothMapObject, NamesTheTerrainTypeOfItsId)
{
    CScopedTerrainTypes types;
    types.Add("Land", {{"Category", "Land"}});
    const CTerrainType* swamp = types.Add("Swamp", {{"Category", "Land"}});
    types.Finish();
    CTerrainClothMapObject cloth;   // kept alive: never deleted by a release
    cloth.SetTerrainTypeId(swamp->GetTerrainIndex());
    EXPECT_STREQ(cloth.GetTerrainTypeName(), "Swamp");
    // An id below or beyond the known types gives a null name, not an empty one, so callers have
    // to check before using it as text.
    for (int32_t unknown : {-1, 99}) {
        cloth.SetTerrainTypeId(unknown);
        EXPECT_EQ(cloth.GetTerrainTypeName(), nullptr) << unknown;
    }
}

TEST(SelectableObject, PositionsNearlyEqualWithinTolerance)
{
    struct SCase { SVector3 a; SVector3 b; int equal; };
    // The tolerance lies between the two small differences: 0.00005 passes and 0.001 does not. The
    // last row has the second value lower by 0.1, so a comparison that ignored negative
    // differences would fail it.
    const SCase cases[] = {
        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, 1},
        {{1.0f, 2.0f, 3.0f}, {1.00005f, 2.0f, 3.0f}, 1},
        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.001f, 3.0f}, 0},
        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 2.9f}, 0},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(ArePositionsNearlyEqual(c.a, c.b), c.equal);
    }
}

// A group may enter a tile its members' movement kind passes, on the map only.
TEST_F(SelectableObjectLiveTest, GroupEntersOnlyTilesItsMembersPass)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    int32_t waterX = -1;
    int32_t waterY = -1;
    // Both loop conditions test waterX, so the search ends at the first water tile, row by row,
    // and the pair is not overwritten by a later one.
    for (int32_t row = 0; row < m_World->GetMapHeight() && waterX == -1; ++row) {
        for (int32_t column = 0; column < m_World->GetMapWidth() && waterX == -1; ++column) {
            if (m_World->MapData->GetTileTerrainCategory(column, row) == TERRAIN_CATEGORY_WATER) {
                waterX = column;
                waterY = row;
            }
        }
    }
    ASSERT_NE(waterX, -1) << "the sample map has water";

    SmartPtr<CTestSelectable> group = MakeSelectable(2, 0);
    // An empty group has no movement kind to test, so it is refused even on open land. The same
    // group is allowed onto the neighbouring open tile once a unit has joined.
    EXPECT_EQ(group->CanGroupEnterTile(x, y), 0) << "no members";
    UnitRef foot = MakeUnit(0, x, y);
    ASSERT_TRUE(foot);
    ASSERT_EQ(group->AddToGroup(foot.Get()), 1);
    EXPECT_EQ(group->CanGroupEnterTile(x + 1, y), 1);
    EXPECT_EQ(group->CanGroupEnterTile(waterX, waterY), 0);
    EXPECT_EQ(group->CanGroupEnterTile(-1, y), 0);
    // The map width is one past the last column, so with -1 above both horizontal edges are
    // covered.
    EXPECT_EQ(group->CanGroupEnterTile(m_World->GetMapWidth(), y), 0);
    group->RemoveAllGroupedObjects();
}

// On the map the cloth takes the world's edge class of its tile.
TEST_F(SelectableObjectLiveTest, ClothTakesItsTilesEdgeClass)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    CTerrainClothMapObject cloth;   // kept alive: never deleted by a release
    cloth.SetTilePosition(x, y, 0.0f, 0.0f, false);
    // The class is set after the tile, so this value cannot have been replaced by SetTilePosition.
    // The later calls must bring in the world's edge class in its place.
    cloth.SetTileClass(0x8003);
    int32_t first = -1;
    int32_t second = -1;
    cloth.GetIconFrames(first, second);
    EXPECT_EQ(cloth.GetTileClass(), m_World->GetTileEdgeClass(x, y));
    cloth.SetTilePosition(-5, y, 0.0f, 0.0f, false);
    cloth.GetIconFrames(first, second);
    // Off the map the class becomes 8 instead of keeping the one from the previous tile. The frame
    // table above lists 8 as well, so the cloth still gets valid icon frames there.
    EXPECT_EQ(cloth.GetTileClass(), 8) << "off the map: no edge class";
}
