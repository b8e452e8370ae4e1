/*
 * Tests the manager that creates game objects through replaceable factories, keeps them in one
 * list per class and frees them by reference count. The fixture installs factories that make small
 * test objects, and each of these enters itself in a set of live objects, so a test can ask
 * whether an object was freed without touching it. A creator gives back an object with two
 * references, one for the list and one for the caller, and most tests turn on which of them is
 * released before a deletion pass, a purge or a full clear. TearDown empties the lists and fails
 * if anything is still alive.
 */
#include "game/Objects/GameObjectManager.h"

#include "engine/BasicGameObject.h"
#include "engine/SectorMapper.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "game/Objects/WorldSectorMapper.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Every test object alive, so a test can ask whether one was freed without
// touching it.
std::set<const void*> g_LiveObjects;

// Compares the address and does not follow it, so it may be asked about a freed object. Ask before
// creating further objects, since a new one can be given the same address.
bool IsAlive(const void* object)
{
    return g_LiveObjects.count(object) != 0;
}

// Enters the live set when built and leaves it when destroyed. RemoveGraphic counts its calls and
// still runs the base version, so the usual clean-up takes place.
class CManagerTestObject : public CBasicGameObject
{
public:
    explicit CManagerTestObject(int32_t kind = 1)
    {
        SetKind(kind);
        g_LiveObjects.insert(this);
    }
    ~CManagerTestObject() override { g_LiveObjects.erase(this); }

    void RemoveGraphic() override
    {
        ++removeGraphicCalls;
        CBasicGameObject::RemoveGraphic();
    }

    int32_t removeGraphicCalls = 0;
};

// The counterpart of CManagerTestObject for creators that need a mobile object. The movement type
// is fixed at construction, which is how a test gets a water unit.
class CManagerTestUnit : public CMobileGameObject
{
public:
    explicit CManagerTestUnit(int32_t movementType)
    {
        SetMovementType(movementType);
        g_LiveObjects.insert(this);
    }
    ~CManagerTestUnit() override { g_LiveObjects.erase(this); }

    void RemoveGraphic() override
    {
        ++removeGraphicCalls;
        CMobileGameObject::RemoveGraphic();
    }

    int32_t removeGraphicCalls = 0;
};

class CTestCloth : public CTerrainClothMapObject
{
public:
    CTestCloth() { g_LiveObjects.insert(this); }
    ~CTestCloth() override { g_LiveObjects.erase(this); }
};

// What the unit hooks saw; the unit's movement type comes from the
// construction's notSovereign slot so a test can ask for a water unit.
struct SUnitHookLog
{
    // Levels and restore values are kept in call order, so the length of each list also tells how
    // often the hook ran.
    std::vector<int32_t> levels;
    std::vector<int32_t> restores;
    int32_t listeners = 0;
};
// Global because the hooks are lambdas that capture nothing and need a place to write to. A test
// that compares exact counts has to reset it before each case.
SUnitHookLog g_UnitHooks;

// The champion creators pass the test's movement type as their third argument, and it arrives here
// in the construction arguments.
CMobileGameObject* MakeUnit(const SUnitConstruction& args)
{
    return new CManagerTestUnit(args.notSovereign);
}

// Installs the units with their hooks, and the terrain cloth and tactical unit constructors too.
// It also clears the hook log, so each test starts with empty records.
void InstallUnitFactories()
{
    g_UnitHooks = SUnitHookLog();
    SGameObjectFactories& factories = GetGameObjectFactories();
    // Every unit class gets the same constructor, so no creator fails for want of one, whichever
    // class it asks for.
    for (int32_t unitClass = 0; unitClass < UNIT_CLASS_COUNT; ++unitClass) {
        factories.constructUnit[unitClass] = &MakeUnit;
    }
    factories.setUnitLevel = [](CMobileGameObject*, int32_t level, int32_t restore) {
        g_UnitHooks.levels.push_back(level);
        g_UnitHooks.restores.push_back(restore);
    };
    factories.createUnitListener = [](CMobileGameObject*) -> int32_t {
        ++g_UnitHooks.listeners;
        return 1;
    };
    factories.constructForest = []() -> CTerrainClothMapObject* { return new CTestCloth(); };
    factories.constructTerrainCloth = []() -> CTerrainClothMapObject* { return new CTestCloth(); };
    factories.constructTacticalUnit = []() -> CMobileGameObject* { return new CManagerTestUnit(0); };
}

CBasicGameObject* MakeMapObject()
{
    return new CManagerTestObject();
}

// Installs a test constructor for every class of map object but the units
// and the terrain cloth objects.
void InstallMapObjectFactories()
{
    // The kinds set here are the ones the creation test expects back, such as 3 for an improvement
    // and 10 for a dungeon. Mountains, world props and rivers share MakeMapObject and keep the
    // default kind 1.
    SGameObjectFactories& factories = GetGameObjectFactories();
    factories.constructImprovement = [](CImprovementType*, int32_t) -> CBasicGameObject* {
        return new CManagerTestObject(3);
    };
    factories.constructMountain = &MakeMapObject;
    factories.constructGoodieHut = [](CGoodieHutType*) -> CBasicGameObject* {
        return new CManagerTestObject(9);
    };
    factories.constructDungeon = [](CDungeonType*) -> CBasicGameObject* {
        return new CManagerTestObject(10);
    };
    factories.constructQuestLocation = [](CQuestLocationType*) -> CBasicGameObject* {
        return new CManagerTestObject(11);
    };
    // Takes the kind from the creator instead of fixing it, which lets the test tell a shard, kind
    // 12, from a resource hoard, kind 13.
    factories.constructResourceHoard = [](CResourceType*, int32_t kind) -> CBasicGameObject* {
        return new CManagerTestObject(kind);
    };
    factories.constructWorldProp = &MakeMapObject;
    factories.constructRiver = &MakeMapObject;
    factories.constructCityTile = [](CCity*, int32_t, int32_t, int32_t, int32_t) -> CBasicGameObject* {
        return new CManagerTestObject(14);
    };
}

// Freeing depends on how many passes an object has been through, so the tests state exact numbers
// of passes.
void RunDeletionPasses(int32_t passes)
{
    for (int32_t pass = 0; pass < passes; ++pass) {
        DeleteDestroyedGameObjects();
    }
}

class GameObjectManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from empty factories, so a constructor that an earlier test replaced or removed
        // has no effect on the next one.
        ResetGameObjectFactories();
        InstallMapObjectFactories();
        InstallUnitFactories();
    }

    // Whatever a test leaves in the lists goes here: an object still alive
    // afterwards is a reference that never balanced.
    void TearDown() override
    {
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        // The tactical test registers a mapper from its own stack, which is gone by now, so the
        // pointer must not reach the next test.
        SetTacticalSectorMapper(nullptr);
        EXPECT_TRUE(g_LiveObjects.empty()) << g_LiveObjects.size() << " objects outlived the manager";
        // Cleared after the check, so one leaked object does not make the following tests fail as
        // well.
        g_LiveObjects.clear();
    }
};

}  // namespace

TEST_F(GameObjectManagerTest, CreateListsTheObjectWithOneReferenceForTheCaller)
{
    CSectorMapper givenMapper;
    struct SCase
    {
        const char* name;
        std::function<CBasicGameObject*()> create;
        EManagedObjectList list;
        int32_t kind;
        CSectorMapper* mapper;   // the world mapper is null in these tests
    };
    const SCase cases[] = {
        {"improvement", [] { return CreateImprovementObject(nullptr, 11, "Farm", -1); },
         MANAGED_LIST_IMPROVEMENTS, 3, nullptr},
        {"mountain", [] { return CreateMountainObject(12, "Peak"); }, MANAGED_LIST_MOUNTAINS, 1, nullptr},
        {"goodie hut on a given map", [&] { return CreateGoodieHutObject(nullptr, 13, "Hut", &givenMapper); },
         MANAGED_LIST_GOODIE_HUTS, 9, &givenMapper},
        {"dungeon", [] { return CreateDungeonObject(nullptr, 14, "Cave"); }, MANAGED_LIST_DUNGEONS, 10,
         nullptr},
        {"quest location", [] { return CreateQuestLocationObject(nullptr, 15, "Shrine"); },
         MANAGED_LIST_QUEST_LOCATIONS, 11, nullptr},
        {"shard", [] { return CreateShardObject(nullptr, 16, "Shard"); }, MANAGED_LIST_SHARDS, 12, nullptr},
        {"resource hoard", [] { return CreateResourceHoardObject(nullptr, 17, "Hoard"); },
         MANAGED_LIST_RESOURCE_HOARDS, 13, nullptr},
        {"world prop on a given map", [&] { return CreateWorldPropObject(18, "Statue", &givenMapper); },
         MANAGED_LIST_WORLD_PROPS, 1, &givenMapper},
        {"river", [] { return CreateRiverObject(19, "River"); }, MANAGED_LIST_RIVER_OBJECTS, 1, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBasicGameObject* object = c.create();
        ASSERT_NE(object, nullptr);
        // One reference belongs to the list and one to the caller. The release at the end of the
        // loop gives back the caller's, and TearDown drops the list's.
        EXPECT_EQ(object->GetRefCount(), 2);
        EXPECT_EQ(object->GetKeepAlive(), 1);
        EXPECT_EQ(object->GetKind(), c.kind);
        EXPECT_EQ(object->GetSectorMapper(), c.mapper);
        // Each case uses a list of its own, so the count is 1 although the objects of earlier
        // cases are still listed.
        EXPECT_EQ(GetManagedObjectCount(c.list), 1);
        EXPECT_TRUE(IsManagedObject(c.list, object));
        EXPECT_FALSE(object->GetName().empty());
        EXPECT_NE(object->GetObjectID(), -1);
        object->Release();
    }
}

TEST_F(GameObjectManagerTest, TerrainClothCreatorsSetKindAndTerrainType)
{
    CSectorMapper tacticalMapper;
    struct SCase
    {
        const char* name;
        std::function<CTerrainClothMapObject*()> create;
        EManagedObjectList list;
        int32_t kind;
        int32_t terrainTypeId;
        CSectorMapper* mapper;
    };
    const SCase cases[] = {
        {"forest on a tactical map", [&] { return CreateForestObject(1, "Wood", &tacticalMapper); },
         MANAGED_LIST_FORESTS, 5, 0, &tacticalMapper},
        {"swamp", [&] { return CreateSwampObject(2, "Fen", &tacticalMapper); }, MANAGED_LIST_SWAMPS, 7, 7,
         &tacticalMapper},
        {"terrain object", [] { return CreateTerrainClothMapObject(3, "Hills", 4); },
         MANAGED_LIST_TERRAIN_OBJECTS, 6, 4, nullptr},
    };
    // Replaces the plain cloth object with one that sets kind 5 itself, as the forest case
    // expects. No test constructor sets the 7 of the swamp or the 6 of the terrain object, so
    // those do not come from here. The replacement has to be in place before the loop calls the
    // creators.
    GetGameObjectFactories().constructForest = []() -> CTerrainClothMapObject* {
        auto* forest = new CTestCloth();
        forest->SetKind(5);
        return forest;
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTerrainClothMapObject* object = c.create();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetKind(), c.kind);
        EXPECT_EQ(object->GetTerrainTypeId(), c.terrainTypeId);
        EXPECT_EQ(object->GetSectorMapper(), c.mapper);
        EXPECT_EQ(object->GetRefCount(), 2);
        EXPECT_TRUE(IsManagedObject(c.list, object));
        object->Release();
    }
}

TEST_F(GameObjectManagerTest, UnitCreatorsGiveListenersByClassAndId)
{
    // The movement type travels in the construction (see MakeUnit).
    using UnitCreator = CMobileGameObject* (*)(int32_t id, int32_t movementType);
    // The unit and caravan creators have no parameter for a movement type, so these two ignore it
    // and their cases pass 0. The lambdas capture nothing, which is what lets them convert to the
    // plain function pointer.
    const UnitCreator unit = [](int32_t id, int32_t) {
        return CreateUnitObject(id, "U", nullptr, nullptr, nullptr, 3);
    };
    const UnitCreator caravan = [](int32_t id, int32_t) {
        return CreateCaravanObject(id, "C", nullptr, nullptr, nullptr, 3);
    };
    const UnitCreator npcChamp = [](int32_t id, int32_t type) {
        return CreateNPCChampObject(id, "N", type, nullptr, nullptr, nullptr, 3);
    };
    const UnitCreator champion = [](int32_t id, int32_t type) {
        return CreateChampionObject(id, "H", type, nullptr, nullptr, nullptr, 3);
    };
    struct SCase
    {
        const char* name;
        UnitCreator create;
        int32_t id;
        int32_t movementType;
        int32_t listeners;   // placed on the world map exactly when it listens
        bool water;
    };
    const SCase cases[] = {
        {"unit without id: a stand-in off the map", unit, -1, 0, 0, false},
        {"unit with id", unit, 40, 0, 1, false},
        {"caravan without id still listens", caravan, -1, 0, 1, false},
        {"NPC champion without id still listens", npcChamp, -1, 0, 1, false},
        {"champion without id", champion, -1, 0, 0, false},
        {"water champion with id", champion, 41, CMobileGameObject::MOVEMENT_TYPE_WATER, 1, true},
    };
    // A real world mapper is needed here, because without one a unit on the map and a unit off it
    // would both show a null mapper.
    CSectorMapper* worldMapper = CreateWorldSectorMapper(100, 4, 2, 2);
    ASSERT_NE(worldMapper, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, since the checks below compare the whole log and not its growth.
        g_UnitHooks = SUnitHookLog();
        CMobileGameObject* unit = c.create(c.id, c.movementType);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetObjectID(), c.id);
        EXPECT_EQ(g_UnitHooks.listeners, c.listeners);
        // A unit with id -1 has no listener and must have no mapper, while the caravan with id -1
        // listens and must be on the world map.
        EXPECT_EQ(unit->GetSectorMapper(), c.listeners != 0 ? worldMapper : nullptr);
        // A single entry in each list means the hook ran exactly once per creation, with the level
        // 3 given by the creators above and a restore value of 1.
        EXPECT_EQ(g_UnitHooks.levels, std::vector<int32_t>{3});
        EXPECT_EQ(g_UnitHooks.restores, std::vector<int32_t>{1});
        EXPECT_EQ(unit->IsWaterObject(), c.water);
        EXPECT_EQ(unit->GetRefCount(), 2);
        EXPECT_TRUE(IsManagedObject(MANAGED_LIST_UNITS, unit));
        unit->Release();
    }
    // The caller's references are gone, but the list still holds the units of all six cases.
    EXPECT_EQ(GetManagedObjectCount(MANAGED_LIST_UNITS), 6);
    // The world's clearing order: nothing may keep the mapper that goes.
    DetachObjectsFromSectorMapper(worldMapper);
    DestroyWorldSectorMapper();
}

TEST_F(GameObjectManagerTest, TacticalUnitsGoToTheTacticalMapAndArePurgedAtOnce)
{
    CTestLog log;
    CSectorMapper tacticalMapper;
    SetTacticalSectorMapper(&tacticalMapper);
    // The three units differ in what holds them and in their state: Fallen is destroyed and
    // released, Standing is released but not destroyed, and StillHeld is destroyed while the test
    // keeps its reference.
    CMobileGameObject* fallen = CreateTacticalUnitObject(1, "Fallen");
    CMobileGameObject* standing = CreateTacticalUnitObject(2, "Standing");
    CMobileGameObject* stillHeld = CreateTacticalUnitObject(3, "StillHeld");
    ASSERT_NE(fallen, nullptr);
    EXPECT_EQ(fallen->GetSectorMapper(), &tacticalMapper);
    fallen->SetDestroyed(true, true);
    stillHeld->SetDestroyed(true, true);
    fallen->Release();
    standing->Release();

    // The map views' graphic pass leaves the tactical units to their battle.
    fallen->RequestRemoveGraphic(true);
    RemoveFlaggedObjectGraphics();
    // The cast is valid because the tactical factory makes CManagerTestUnit objects. The list
    // still holds the unit at this point, so it can be read after the release above.
    EXPECT_EQ(static_cast<CManagerTestUnit*>(fallen)->removeGraphicCalls, 0);

    // One call is enough to purge a tactical unit, unlike the deletion pass for the other objects,
    // which lets a destroyed one wait through eleven passes.
    DeleteDestroyedTacticalUnits();
    EXPECT_FALSE(IsAlive(fallen));
    EXPECT_TRUE(IsManagedObject(MANAGED_LIST_TACTICAL_UNITS, standing));
    EXPECT_FALSE(IsManagedObject(MANAGED_LIST_TACTICAL_UNITS, stillHeld));
    // A holder left is warned about, and keeps a live object until it lets go.
    EXPECT_EQ(log.Count("WARNING: TacticalObject 'StillHeld' (id 3) is still held elsewhere"), 1u);
    ASSERT_TRUE(IsAlive(stillHeld));
    // The list has given up its reference although the unit lives on, so the one left is the
    // test's own.
    EXPECT_EQ(stillHeld->GetRefCount(), 1);
    stillHeld->Release();
    EXPECT_FALSE(IsAlive(stillHeld));
}

TEST_F(GameObjectManagerTest, CityTileObjectKeepsTheNameAndIdItsConstructorGave)
{
    CBasicGameObject* tile = CreateCityTileObject(nullptr, 3, 4, 1, 0);
    ASSERT_NE(tile, nullptr);
    // The creator takes neither a name nor an id, so -1 and the empty name are what the test
    // object was built with.
    EXPECT_EQ(tile->GetObjectID(), -1);
    EXPECT_EQ(tile->GetName(), "");
    EXPECT_EQ(tile->GetRefCount(), 2);
    EXPECT_TRUE(IsManagedObject(MANAGED_LIST_CITY_TILE_OBJECTS, tile));
    tile->Release();
}

TEST_F(GameObjectManagerTest, ClassWithoutConstructorFailsWithErrorAndListsNothing)
{
    CTestLog log;
    // Takes away the constructors that SetUp installed, so each creator below finds none for its
    // class.
    ResetGameObjectFactories();
    EXPECT_EQ(CreateMountainObject(1, "Peak"), nullptr);
    EXPECT_EQ(CreateUnitObject(2, "Unit", nullptr, nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(CreateTacticalUnitObject(3, "Tactical"), nullptr);
    EXPECT_EQ(log.Count("ERROR: CreateMountainObject"), 1u);
    EXPECT_EQ(log.Count("ERROR: CreateUnitObject"), 1u);

    // A constructor that cannot make its object fails the same way.
    GetGameObjectFactories().constructRiver = []() -> CBasicGameObject* { return nullptr; };
    EXPECT_EQ(CreateRiverObject(4, "River"), nullptr);
    EXPECT_EQ(log.Count("ERROR: CreateRiverObject"), 1u);
    // A failed creation must not leave an entry behind, so every list is checked and not just
    // those of the creators called.
    for (int32_t list = 0; list < MANAGED_LIST_COUNT; ++list) {
        EXPECT_EQ(GetManagedObjectCount(static_cast<EManagedObjectList>(list)), 0) << list;
    }
}

TEST_F(GameObjectManagerTest, DeletionPassFreesAfterMoreThanTenDestroyedPasses)
{
    struct SCase
    {
        const char* name;
        int32_t id;
        bool destroy;
        bool callerKeeps;
        // A destroyed object is still listed after eleven passes and goes at the twelfth. An
        // orphan, held by the list alone and without an id, spends one pass on being marked as
        // destroyed, so it is still listed after twelve and goes at the thirteenth.
        int32_t passes;
        // Listed and alive are separate answers: an object that the caller still holds leaves the
        // list at the twelfth pass but lives on until it is released.
        bool listed;
        bool alive;
        bool destroyedAfter;
    };
    const SCase cases[] = {
        {"destroyed, eleven passes", 7, true, false, 11, true, true, true},
        {"destroyed, freed at the twelfth", 7, true, false, 12, false, false, true},
        {"destroyed but held: leaves the list", 7, true, true, 12, false, true, true},
        {"orphan without id: marked, then counted", -1, false, false, 12, true, true, true},
        {"orphan without id: freed at the thirteenth", -1, false, false, 13, false, false, true},
        {"with an id, held by the list only: stays", 7, false, false, 30, true, true, false},
        {"without id but held by the caller: left alone", -1, false, true, 30, true, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* object = static_cast<CManagerTestObject*>(CreateMountainObject(c.id, "Peak"));
        ASSERT_NE(object, nullptr);
        if (c.destroy) {
            object->SetDestroyed(true, true);
        }
        if (!c.callerKeeps) {
            object->Release();
        }
        RunDeletionPasses(c.passes);
        EXPECT_EQ(IsManagedObject(MANAGED_LIST_MOUNTAINS, object), c.listed);
        // Fatal on purpose, because the next check reads the object and must not run if it was
        // freed too early.
        ASSERT_EQ(IsAlive(object), c.alive);
        if (c.alive) {
            EXPECT_EQ(object->IsDestroyed(), c.destroyedAfter);
        }
        if (c.callerKeeps) {
            // The object outlives its list entry and goes with the last holder.
            object->Release();
            if (!c.listed) {
                EXPECT_FALSE(IsAlive(object));
            }
        }
        // Frees what the cases that stay listed leave behind, so each case begins with empty lists
        // and an empty live set.
        DestroyAllGameObjects();
        EXPECT_TRUE(g_LiveObjects.empty());
    }
}

TEST_F(GameObjectManagerTest, DeletionPassRemovesEveryVisitedObjectsGraphic)
{
    auto* kept = static_cast<CManagerTestObject*>(CreateMountainObject(7, "Kept"));
    auto* held = static_cast<CManagerTestObject*>(CreateMountainObject(8, "Held"));
    // With this release the list becomes the only holder, and that is what makes the pass visit
    // the object.
    kept->Release();
    RunDeletionPasses(3);
    // Held only by its list: losing its graphic each pass is all that happens.
    EXPECT_EQ(kept->removeGraphicCalls, 3);
    EXPECT_FALSE(kept->IsDestroyed());
    // Held by the caller as well: not visited at all.
    EXPECT_EQ(held->removeGraphicCalls, 0);
    held->Release();
}

TEST_F(GameObjectManagerTest, FreedObjectLeavesItsSectorMapperWithBalancedReferences)
{
    CSectorMapper mapper;
    // The mapper has to be set up before an object can be filed in it.
    ASSERT_EQ(mapper.Setup(100, 100, 4, 4, 2, 2), S_OK);
    CBasicGameObject* prop = CreateWorldPropObject(21, "Statue", &mapper);
    ASSERT_NE(prop, nullptr);
    // Placing the prop on a tile files it in the mapper, which takes references of its own; the
    // count therefore rises above the two of the list and the caller.
    prop->SetTilePosition(2, 3, 0.0f, 0.0f, false);
    ASSERT_EQ(mapper.GetFiledObjectCount(), 1);
    const int32_t filedCount = prop->GetRefCount();
    EXPECT_GT(filedCount, 2);
    prop->Release();
    prop->SetDestroyed(true, true);

    RunDeletionPasses(11);
    EXPECT_TRUE(IsAlive(prop));
    EXPECT_EQ(mapper.GetFiledObjectCount(), 1);

    // The twelfth pass takes the prop out of the mapper and frees it. References held by the
    // mapper do not count as an outside holder; if they did, the prop would just leave the list
    // and live on.
    DeleteDestroyedGameObjects();
    EXPECT_FALSE(IsAlive(prop));
    EXPECT_EQ(mapper.GetFiledObjectCount(), 0);
}

TEST_F(GameObjectManagerTest, DestroyAllGameObjectsEmptiesTheListsAndFreesTheObjects)
{
    CSectorMapper mapper;
    ASSERT_EQ(mapper.Setup(100, 100, 4, 4, 2, 2), S_OK);
    // Each object is held differently: Released and the city tile end up with the list alone, Held
    // stays with the caller, and Filed is kept by the mapper after the caller lets go.
    CBasicGameObject* released = CreateMountainObject(1, "Released");
    CBasicGameObject* held = CreateDungeonObject(nullptr, 2, "Held");
    CBasicGameObject* filed = CreateGoodieHutObject(nullptr, 3, "Filed", &mapper);
    CBasicGameObject* orphan = CreateCityTileObject(nullptr, 0, 0, 0, 0);
    filed->SetTilePosition(1, 1, 0.0f, 0.0f, false);
    released->Release();
    filed->Release();
    orphan->Release();

    DestroyAllGameObjects();
    for (int32_t list = 0; list < MANAGED_LIST_COUNT; ++list) {
        EXPECT_EQ(GetManagedObjectCount(static_cast<EManagedObjectList>(list)), 0) << list;
    }
    EXPECT_FALSE(IsAlive(released));
    EXPECT_FALSE(IsAlive(orphan));
    // The other holders keep theirs until they let go, and no longer.
    ASSERT_TRUE(IsAlive(held));
    EXPECT_EQ(held->GetRefCount(), 1);
    held->Release();
    EXPECT_FALSE(IsAlive(held));
    ASSERT_TRUE(IsAlive(filed));
    // Clearing the lists leaves the mapper's entry in place, unlike the deletion pass, so the
    // object is freed when the mapper drops it.
    mapper.ClearAllObjects();
    EXPECT_FALSE(IsAlive(filed));
}

TEST_F(GameObjectManagerTest, DetachClearsOnlyTheGivenSectorMapper)
{
    CSectorMapper going;
    CSectorMapper staying;
    CSectorMapper unused;
    CBasicGameObject* onGoing = CreateWorldPropObject(1, "A", &going);
    CBasicGameObject* onStaying = CreateGoodieHutObject(nullptr, 2, "B", &staying);

    // A mapper that no object uses comes first, to show that detaching it leaves the other two
    // assignments alone.
    DetachObjectsFromSectorMapper(&unused);
    EXPECT_EQ(onGoing->GetSectorMapper(), &going);
    EXPECT_EQ(onStaying->GetSectorMapper(), &staying);

    DetachObjectsFromSectorMapper(&going);
    EXPECT_EQ(onGoing->GetSectorMapper(), nullptr);
    EXPECT_EQ(onStaying->GetSectorMapper(), &staying);
    onGoing->Release();
    onStaying->Release();
}

TEST_F(GameObjectManagerTest, GraphicPassCarriesOutRequestedRemovalsOnly)
{
    auto* asked = static_cast<CManagerTestObject*>(CreateRiverObject(1, "Asked"));
    auto* quiet = static_cast<CManagerTestObject*>(CreateRiverObject(2, "Quiet"));
    asked->RequestRemoveGraphic(true);
    // An explicit false has to count as no request, so this object must keep its graphic.
    quiet->RequestRemoveGraphic(false);
    RemoveFlaggedObjectGraphics();
    EXPECT_EQ(asked->removeGraphicCalls, 1);
    EXPECT_EQ(quiet->removeGraphicCalls, 0);
    asked->Release();
    quiet->Release();
}

TEST_F(GameObjectManagerTest, SummaryDumpsFifteenListsAndFourteenCounts)
{
    CTestLog log;
    CBasicGameObject* mountain = CreateMountainObject(1, "Peak");
    mountain->SetDestroyed(true, true);
    // Released at once, so it is held by its list alone and is not destroyed. It counts towards
    // the two mountains but not towards the destroyed ones.
    CreateMountainObject(2, "Other")->Release();

    DumpGameObjectManagerSummary();
    EXPECT_EQ(log.Count("<< GAME OBJECT MANAGER LIST: "), 15u);
    EXPECT_EQ(log.Count("<< GAME OBJECT MANAGER LIST: Mountain   Number of objs: 2\n"), 1u);
    // Only the destroyed one that something besides its list holds.
    EXPECT_EQ(log.Count("NUMBER OF DESTROYED Mountain OBJECTS: 1\n"), 1u);
    EXPECT_EQ(log.Count("NUMBER OF DESTROYED Unit OBJECTS: 0\n"), 1u);

    const std::string text = log.Read();
    const size_t summary = text.find("GameObjectManager Summary:\n");
    ASSERT_NE(summary, std::string::npos);
    std::istringstream countLines(text.substr(summary));
    std::vector<std::string> lines;
    for (std::string line; std::getline(countLines, line);) {
        lines.push_back(line);
    }
    // The closing line break adds no empty line when reading this way, so 15 also shows that
    // nothing is logged after the last count.
    ASSERT_EQ(lines.size(), 15u);   // the heading and fourteen count lines
    EXPECT_NE(lines[1].find("Units: 0"), std::string::npos);
    EXPECT_NE(lines[3].find("Mountains: 2"), std::string::npos);
    EXPECT_NE(lines[4].find("Swamps: 0"), std::string::npos);
    EXPECT_NE(lines[14].find("CityTileObjects: 0"), std::string::npos);
    mountain->Release();
}
