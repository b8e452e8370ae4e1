/*
 * Checks a world's life from creation to destruction: the state a fresh one has, what Clear
 * releases and puts back, how ids and player slots are handed out, and what the global accessors
 * answer once the world is gone. The counting subclasses raise one of two shared static counters
 * when built and lower it when destroyed, so zero after Clear shows that the world dropped its
 * last references. The expected start values stand in one table, which ExpectStartState compares
 * against both a new and a cleared world. A listener that records its callbacks shows the order in
 * which a clear notifies others.
 */
#include "WorldTestSupport.h"

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/City/City.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/Road.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IWorldClearListener.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// A record that counts its live instances, for the lists of records.
class CCountedRecord : public CCoreRefCount
{
public:
    CCountedRecord() { ++s_Live; }
    ~CCountedRecord() override { --s_Live; }
    // The fixture's SetUp zeroes CCountedObject's counter but not this one, so here the
    // destructors alone bring it back to zero.
    static inline int32_t s_Live = 0;
};

// A road counted with the records.
class CCountedRoad : public CRoad
{
public:
    CCountedRoad() { ++CCountedRecord::s_Live; }
    ~CCountedRoad() override { --CCountedRecord::s_Live; }
};

// A modifier instance counted with the records.
class CCountedModifierInstance : public COrvaneGameModifierInstance
{
public:
    CCountedModifierInstance() : COrvaneGameModifierInstance(nullptr) { ++CCountedRecord::s_Live; }
    ~CCountedModifierInstance() override { --CCountedRecord::s_Live; }
};

// A game item counted with the records.
class CCountedItem : public CGameItem
{
public:
    CCountedItem() : CGameItem(nullptr) { ++CCountedRecord::s_Live; }
    ~CCountedItem() override { --CCountedRecord::s_Live; }
};

// A world prop counted with the objects; deleted with its last reference.
class CCountedProp : public CWorldProp
{
public:
    CCountedProp()
    {
        ++CCountedObject::s_Live;
        SetKeepAlive(0);
    }
    // Counting in CCountedObject also puts the prop under the fixture's TearDown check, which
    // expects that counter to be zero once the world is destroyed.
    ~CCountedProp() override { --CCountedObject::s_Live; }
};

// A wildlands area counted with the records.
class CCountedWildlands : public CWildlandsInstance
{
public:
    CCountedWildlands() { ++CCountedRecord::s_Live; }
    ~CCountedWildlands() override { --CCountedRecord::s_Live; }
};

// A mountain and a river piece counted with the map objects; without the
// keep-alive mark the world's release frees them.
class CCountedMountain : public CMountain
{
public:
    CCountedMountain()
    {
        SetKeepAlive(0);
        ++CCountedObject::s_Live;
    }
    ~CCountedMountain() override { --CCountedObject::s_Live; }
};

class CCountedRiverObject : public CRiverObject
{
public:
    CCountedRiverObject()
    {
        SetKeepAlive(0);
        ++CCountedObject::s_Live;
    }
    ~CCountedRiverObject() override { --CCountedObject::s_Live; }
};

// Each callback appends its own word and a comma, so the string keeps the order of the calls
// across several clears.
class CRecordingClearListener : public IWorldClearListener
{
public:
    void OnDropGameMessageData() override { calls += "message,"; }
    void OnResetBattleState() override { calls += "battle,"; }
    void OnResetTriggers() override { calls += "triggers,"; }
    void OnReleaseUnusedGraphics() override { calls += "graphics,"; }
    void OnResetPerGameCaches() override { calls += "caches,"; }
    std::string calls;
};

// One row of the start table. The getter widens flags, atomics and counters alike to int64_t, so a
// single loop can compare them; the name is printed when a row fails.
struct SWorldField
{
    const char* name;
    std::function<int64_t(const CWorld&)> get;
    int64_t expected;
};

// Every scalar the world starts a game with; Clear must give the same back
// except where a game's set-up changes it (NoGameLoaded).
const std::vector<SWorldField>& StartFields()
{
    // Built on the first call and shared by later ones, which makes the returned reference valid
    // for the rest of the run.
    static const std::vector<SWorldField> fields = {
        {"WorldReady", [](const CWorld& w) { return w.WorldReady.load(); }, 1},
        {"BattlesInProgress", [](const CWorld& w) { return w.BattlesInProgress.load(); }, 0},
        {"IsWorldInitialized", [](const CWorld& w) { return w.IsWorldInitialized; }, 0},
        {"IsGameRunning", [](const CWorld& w) { return w.IsGameRunning; }, 0},
        {"IsClearing", [](const CWorld& w) { return w.IsClearing; }, 0},
        {"HasGameStarted", [](const CWorld& w) { return w.HasGameStarted; }, 0},
        {"EndTurnPosted", [](const CWorld& w) { return w.EndTurnPosted.load(); }, 0},
        {"TurnNumber", [](const CWorld& w) { return w.TurnNumber; }, 1},
        {"LastAutosaveTurn", [](const CWorld& w) { return w.LastAutosaveTurn; }, 1},
        {"GameEndState", [](const CWorld& w) { return w.GameEndState.load(); }, -1},
        {"EmptyLandTilesPending", [](const CWorld& w) { return w.EmptyLandTilesPending; }, 1},
        {"PlayerCount", [](const CWorld& w) { return w.PlayerCount; }, 0},
        {"LocalPlayerIndex", [](const CWorld& w) { return w.LocalPlayerIndex; }, -1},
        {"WildCreaturesPlayerIndex", [](const CWorld& w) { return w.WildCreaturesPlayerIndex; }, -1},
        {"WildlandsPlayerIndex", [](const CWorld& w) { return w.WildlandsPlayerIndex; }, -1},
        {"GetNumPlayers", [](const CWorld& w) { return w.GetNumPlayers(); }, 32},
        {"WildlandsCount", [](const CWorld& w) { return w.WildlandsCount.load(); }, 0},
        {"MajorPlayerCount", [](const CWorld& w) { return w.MajorPlayerCount; }, 0},
        {"NextUnitID", [](const CWorld& w) { return w.NextUnitID; }, 0},
        {"NextImprovementID", [](const CWorld& w) { return w.NextImprovementID; }, 0},
        {"NextCityID", [](const CWorld& w) { return w.NextCityID; }, 0},
        {"NextSwampID", [](const CWorld& w) { return w.NextSwampID; }, 0},
        {"NextDynastyID", [](const CWorld& w) { return w.NextDynastyID; }, 0},
        {"MusicArrangementLevel", [](const CWorld& w) { return w.MusicArrangementLevel; }, 1},
        {"AmbientSoundStep", [](const CWorld& w) { return w.AmbientSoundStep; }, -1},
        {"BattleTileX", [](const CWorld& w) { return w.BattleTileX; }, -1},
        {"BattleTileY", [](const CWorld& w) { return w.BattleTileY; }, -1},
        {"TutorialPhase", [](const CWorld& w) { return w.TutorialPhase; }, 0},
        {"EndTurnState", [](const CWorld& w) { return w.EndTurnState; }, 0},
        {"spawn ratings x 1000",
         [](const CWorld& w) {
             // Four floats are folded into one integer row: ratings of 1.0 each add up to 4.0, and
             // times 1000 that is 4000. The check is on the sum, not on the single ratings.
             return int64_t((w.NPCSpawnRating + w.CreatureSpawnRating + w.QuestSpawnRating +
                             w.GoodieHutSpawnRating) * 1000.0f);
         },
         4000},
    };
    return fields;
}

// NoGameLoaded is left to the callers because it differs: 0 after construction, 1 after Clear. The
// checks are EXPECTs, so one wrong field does not hide the others.
void ExpectStartState(const CWorld& world)
{
    for (const SWorldField& field : StartFields()) {
        EXPECT_EQ(field.get(world), field.expected) << field.name;
    }
    // GetNumPlayers is 32 even in an empty world and says nothing about who is there, so each slot
    // is asked for its player.
    for (int32_t i = 0; i < CWorld::MAX_PLAYERS; ++i) {
        EXPECT_EQ(world.GetPlayer(i), nullptr) << "slot " << i;
    }
}
}

TEST_F(WorldTest, ConstructionLeavesAResetWorldReadyForAGame)
{
    ExpectStartState(*m_World);
    EXPECT_EQ(m_World->NoGameLoaded, 0) << "the set-up of the next game clears it";
    EXPECT_EQ(m_World->MusicArrangement, "Arrangement1");
    // Which theme was chosen is left open; it only has to be set.
    EXPECT_FALSE(m_World->MusicTheme.empty());
}

// The values 0, 10 and 12 share a theme while 1 and 11 differ, so the table does not repeat every
// ten values. A negative value must give a theme too: -1 gives the same one as 11.
TEST(WorldMusic, ThemeTableMapsRandomValues)
{
    const struct
    {
        int32_t value;
        const char* theme;
    } cases[] = {
        {0, "MapTheme15"}, {1, "MapSubtle2"}, {3, "EvilSubtle1"}, {10, "MapTheme15"},
        {11, "MapTheme12"}, {12, "MapTheme15"}, {32767, "MapTheme5"}, {-1, "MapTheme12"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(GetMapThemeForRandomValue(c.value), c.theme) << c.value;
    }
}

TEST_F(WorldTest, ClearBetweenGamesFreesEverythingAndResets)
{
    CRecordingClearListener listener;
    AddWorldClearListener(&listener);
    // The same world is used for every round, so anything left over from one game shows in the
    // next. AddPlayer, for example, must hand out slot 0 again each time.
    for (int32_t game = 0; game < 100; ++game) {
        SCOPED_TRACE(game);
        CWorld& w = *m_World;
        // A game's worth of state.
        w.AddUnit(MakeUnit(1));
        w.AddBoat(MakeUnit(2));
        w.AddTacticalUnit(MakeUnit(0));
        w.AddImprovement(MakeImprovement(3));
        w.AddTileEffectImprovement(MakeImprovement(4));
        w.AddMountain(new CCountedMountain());
        w.AddGoodieHut(MakeHut(6), false);
        w.AddGoodieHut(MakeHut(7), true);
        w.AddQuestLocation(new CCountedQuestLocation(8, 0, 0));
        w.AddDungeon(MakeDungeon(9));
        w.AddShard(MakeShard(10));
        w.AddResourceHoard(MakeHoard(11));
        // One prop for each value of the flag; the counts below ask GetNumWorldProps for both.
        w.AddWorldProp(new CCountedProp(), false);
        w.AddWorldProp(new CCountedProp(), true);
        w.AddRiverObject(new CCountedRiverObject());
        w.AddItem(new CCountedItem());
        w.AddRoad(new CCountedRoad());
        w.AddDynastyMember(new CCountedRecord());
        // The city, the improvements and the player have no live counter, so only the emptied
        // lists and slots show that the clear dealt with them.
        w.AddCity(new CCity(game));
        w.GameModifierInstances.push_back(new CCountedModifierInstance());
        // This list is filled directly and not through an Add method, so the test takes the list's
        // reference itself. The wildlands list below is handled the same way.
        w.GameModifierInstances.back()->AddRef();
        w.WildlandsInstances.push_back(new CCountedWildlands());
        w.WildlandsInstances.back()->AddRef();
        w.SetMapDefinition(new CCountedRecord());
        EXPECT_EQ(w.AddPlayer(new CPlayer()), 0);
        w.LocalPlayerIndex = 0;
        // These values differ from the start table on purpose of the comparison: a reset that is
        // left out of Clear shows up, such as TurnNumber staying at 17 instead of going back to 1.
        w.NextUnitID = 40;
        w.NextCityID = 3;
        w.TurnNumber = 17;
        w.GameEndState = 2;
        w.IsGameRunning = 1;
        w.TutorialPhase = 4;
        w.NamedValues["Gold"] = 2.0f;
        w.MapName = "Highmoor Vale";
        w.RoadNetworks[3] = 3;

        w.Clear();

        w.LocalPlayerIndex = -1;   // set by the game's set-up, not by the clear
        ExpectStartState(w);
        EXPECT_EQ(w.NoGameLoaded, 1);
        // Counts are not negative, so a sum of zero means that each list is empty.
        EXPECT_EQ(w.GetNumUnits() + w.GetNumCities() + w.GetNumImprovements() + w.GetNumGoodieHuts() +
                      w.GetNumQuestLocations() + w.GetNumDungeons() + w.GetNumShards() +
                      w.GetNumResourceHoards() + w.GetNumWorldProps(false) + w.GetNumWorldProps(true),
                  0);
        EXPECT_TRUE(w.Items.empty() && w.Roads.empty() && w.DynastyMembers.empty() && w.Boats.empty());
        EXPECT_TRUE(w.NamedValues.empty() && w.MapName.empty() && w.RoadNetworks.empty());
        EXPECT_EQ(w.MapDefinition, nullptr);
        // Each round makes thirteen objects on this counter and six on the records' counter. Both
        // must be back at zero, since emptied lists alone would not reveal a reference that was
        // never released.
        EXPECT_EQ(CCountedObject::s_Live, 0);
        EXPECT_EQ(CCountedRecord::s_Live, 0);
    }
    // The listener is a local and TearDown destroys the world after it is gone, so it has to be
    // taken off here. An ASSERT inside the loop would return early and leave a dead address
    // registered.
    RemoveWorldClearListener(&listener);
    // One clear writes 8 + 7 + 9 + 9 + 7 = 40 characters. The other 15 are the first two words of
    // the second clear, so the prefix also shows that the order starts over.
    EXPECT_EQ(listener.calls.substr(0, 55), "message,battle,triggers,graphics,caches,message,battle,");
}

// ClaimObjectID returns the id and moves the counter it gets by reference. A negative request
// takes the counter's value and steps it; any other request is granted as it is, even below the
// counter.
TEST(WorldIds, ClaimObjectIDKeepsLaterAutomaticIdsUnique)
{
    const struct
    {
        const char* name;
        int32_t counter;
        int32_t requested;
        int32_t id;
        // One above the claimed id, unless the counter was already higher: with the counter at 5,
        // a request for 9 gives 10 and a request for 2 leaves 5. The largest int32_t has no
        // successor, so there the counter stops on that id itself.
        int32_t counterAfter;
    } cases[] = {
        {"none takes the counter", 5, -1, 5, 6},
        {"explicit above lifts the counter", 5, 9, 9, 10},
        {"explicit equal lifts by one", 5, 5, 5, 6},
        {"explicit below leaves it", 5, 2, 2, 5},
        {"bad negative taken as none", 5, -7, 5, 6},
        {"largest id does not wrap", 0, 2147483647, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t counter = c.counter;
        EXPECT_EQ(CWorld::ClaimObjectID(counter, c.requested), c.id);
        EXPECT_EQ(counter, c.counterAfter);
    }
    // An explicit id followed by automatic ones never hands it out again.
    int32_t counter = 0;
    // A braced list evaluates its elements from left to right, so the calls run as written:
    // claiming 1 lifts the counter from 0 to 2, then the automatic ids 2 and 3 follow.
    std::vector<int32_t> ids = {CWorld::ClaimObjectID(counter, 1), CWorld::ClaimObjectID(counter, -1),
                                CWorld::ClaimObjectID(counter, -1)};
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(WorldTest, PlayerSlotsRunOutAfterThirtyTwo)
{
    for (int32_t i = 0; i < CWorld::MAX_PLAYERS; ++i) {
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), i);
    }
    // The 33rd player is refused with -1, and the count stays at 32.
    EXPECT_EQ(m_World->AddPlayer(new CPlayer()), -1);
    EXPECT_EQ(m_World->PlayerCount, CWorld::MAX_PLAYERS);
    // The player was built without an index, so the 31 it reports comes from being added.
    EXPECT_EQ(m_World->GetPlayer(31)->GetPlayerIndex(), 31);
}

TEST_F(WorldTest, SeamsAnswerFromTheWorldWhileItExists)
{
    ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
    m_World->LocalPlayerIndex = 0;

    EXPECT_EQ(GetGameObjectPlayerQueries().GetLocalPlayerIndex(), 0);
    EXPECT_TRUE(GetGameObjectPlayerQueries().IsLocalPlayer(0));
    EXPECT_NE(PeekWorldPlayer(0), nullptr);
    EXPECT_EQ(PeekWorldPlayer(1), nullptr);
    // The colour the map objects draw a player in.
    uint32_t argb = 0;
    EXPECT_TRUE(m_World->GetPlayerDisplayColor(0, argb));
    // The top byte of the colour is its alpha, and 0xFF there means fully opaque.
    EXPECT_EQ(argb >> 24, 0xFFu) << "an opaque colour";
    // A value no earlier call left behind, so a write by the failing call would be noticed.
    argb = 7;
    EXPECT_FALSE(m_World->GetPlayerDisplayColor(1, argb)) << "no player there";
    EXPECT_EQ(argb, 7u) << "left as it was";

    // From here on m_World points to a destroyed world, so the rest of the test uses free
    // functions only. Without a world they must still answer: -1 for the local player and null for
    // a slot.
    DestroyWorldObject();
    EXPECT_EQ(GetGameObjectPlayerQueries().GetLocalPlayerIndex(), -1);
    EXPECT_EQ(PeekWorldPlayer(0), nullptr);
    CreateWorldObject();   // for TearDown
}

TEST_F(WorldTest, ClearingAnEmptyWorldTwiceIsHarmless)
{
    m_World->Clear();
    m_World->Clear();
    // LocalPlayerIndex was never set in this test, so it still has its start value and needs no
    // reset by hand before the comparison.
    ExpectStartState(*m_World);
}
