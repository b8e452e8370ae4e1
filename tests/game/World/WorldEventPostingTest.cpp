/*
 * Drives the world's posting methods through a real event centre and checks what reaches the
 * world's listener. The fixture puts a recording listener in the world's place, so a test sets the
 * game context, calls a Post method and then Deliver(), which runs the queue and hands back plain
 * copies of the events. The context, the three player slots and the recorded list are shared by
 * all fixture tests, and the expected values rest on those slot numbers. The level count rules and
 * the sender filter are called directly, with no event queued.
 */
#include "WorldTestSupport.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/OrvaneEventData.h"
#include "game/Defs/ImprovementType.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/WorldEventSenderFilter.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Player/ScopedAbilityTypes.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Makes slot 1 count as a computer player: in a networked game the owner guard passes it on the
// host and refuses it on a guest.
class CTestAIPlayer : public CPlayer
{
public:
    bool IsAI() const override { return true; }
};

// A copy taken while the event is dispatched, so that the tests can look at it after the queue has
// run. The fields below hasRecord keep their defaults unless the payload is of the matching record
// type.
struct SPosted
{
    std::string name;   // found back from the type id
    bool hasRecord;
    std::vector<SEndOfGameEntry> endOfGame;
    SSpawnUnitFields summon;
    std::string summonModifier;
    std::string buildName;   // a build request's name and tile
    // Stays -1 unless a build request was read successfully, so a failed read cannot pass for tile
    // (0, 0).
    int32_t buildX = -1;
    int32_t buildY = -1;
};

// An event whose name is not in this list is recorded as "?". A test that expects another event by
// name needs it added here.
const char* const KNOWN_EVENTS[] = {"Event_KillPlayer", "Event_EndTurn", "Event_StartTurn", "Event_EndOfGame",
                                    "Event_UpdateSpawnRating", "Event_UnitKilled", "Event_SpawnResourceHoard",
                                    "Event_SpawnUnit_SummonUnit", "Event_BuildWildImprovement"};

// Writes into the fixture's vector through a reference, so that vector must outlive the dispatches
// made to this listener.
class CWorldRecordingListener : public CEventListener
{
public:
    explicit CWorldRecordingListener(std::vector<SPosted>& posted)
        : CEventListener("world")
        , m_Posted(posted)
    {
    }

    void OnEvent(CEvent& event) override
    {
        // The six initialisers follow the member order of SPosted; buildX and buildY are left out
        // and take their -1 defaults.
        SPosted entry{"?", event.GetPayload() != nullptr, {}, {}, {}, {}};
        for (const char* name : KNOWN_EVENTS) {
            // The name is recovered by turning each known name into its type id and comparing that
            // with the event's id.
            if (MakeEventTypeID(name) == event.GetTypeID()) {
                entry.name = name;
            }
        }
        // A dynamic_cast of a null pointer gives null, so an event without a payload, such as
        // Event_EndTurn, passes through all three casts and leaves the defaults in place.
        if (const auto* record = dynamic_cast<const CEventData_EndOfGame*>(event.GetPayload())) {
            entry.endOfGame = record->GetEntries();
        }
        if (const auto* summon = dynamic_cast<const CEventData_SpawnUnit_SummonUnit*>(event.GetPayload())) {
            entry.summon = summon->GetFields();
            entry.summonModifier = summon->GetModifierName();
        }
        CImprovementBuildInfo request;
        const auto* build = dynamic_cast<const CEventData_BuildWildImprovement*>(event.GetPayload());
        // The null test must come first, as it keeps ReadBuildRequest() from being called through
        // a failed cast. The request's fields are used only after the call has answered 1.
        if (build != nullptr && build->ReadBuildRequest(request) == 1) {
            entry.buildName = request.Name;
            entry.buildX = request.GetTileX();
            entry.buildY = request.GetTileY();
        }
        m_Posted.push_back(entry);
    }

private:
    std::vector<SPosted>& m_Posted;
};

// Players: 0 the local human, 1 a computer player, 2 another human.
class WorldEventPostingTest : public WorldTest
{
protected:
    // The base set-up runs first because m_World is used below. The context has to be in place
    // before a Post method is called, since the guards depend on its game type and host flag.
    void SetUp() override
    {
        WorldTest::SetUp();
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        CGameEventCenter* center = GetGameEventCenter();
        ASSERT_NE(center, nullptr);
        center->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // The recording listener stands in for the world's own.
        if (m_World->Listener != nullptr) {
            // The old listener is unregistered while the world still points at it, because its id
            // is read through that pointer.
            center->UnregisterListener(m_World->Listener->GetListenerID());
            m_World->Listener = nullptr;
        }
        auto* listener = new CWorldRecordingListener(m_Posted);
        ASSERT_NE(center->RegisterListener(listener), INVALID_LISTENER_ID);
        // The world posts to the id of its Listener, so registering the recorder is not enough:
        // this assignment is what directs the world's events to it.
        m_World->Listener = listener;

        // The slots are asserted because the tests name players by number: a shift by one would
        // turn the computer player's cases into a human's.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        ASSERT_EQ(m_World->AddPlayer(new CTestAIPlayer()), 1);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 2);
        m_World->LocalPlayerIndex = 0;
    }

    void TearDown() override
    {
        // The context is a member of this fixture, so the global pointer to it is taken back
        // before the fixture is destroyed.
        SetGameContext(nullptr);
        WorldTest::TearDown();
    }

    // Clears the record before running the queue, so the answer holds just what was delivered by
    // this call. It is returned by value and stays unchanged when the next call clears m_Posted.
    std::vector<SPosted> Deliver()
    {
        m_Posted.clear();
        GetGameEventCenter()->ProcessQueue();
        return m_Posted;
    }

    CTestGameContext m_Context;
    std::vector<SPosted> m_Posted;
};

TEST_F(WorldEventPostingTest, NetworkedGuardsFollowGameTypeHostAndPlayer)
{
    enum { LOCAL = 0, AI = 1, OTHER = 2 };
    struct SCase
    {
        int32_t gameType;
        bool host;
        int32_t player;
        int32_t ownerGuard;   // G1: spawn rating, training, guardian, summon
        int32_t hostGuard;    // G2: unit killed, resource hoard
    };
    const int32_t NET = IGameContext::GAME_NETWORKED;
    const int32_t STD = IGameContext::GAME_STANDARD;
    // A standard game passes both guards for all three players. In a networked game the host guard
    // looks at the machine alone, while the owner guard passes the local player anywhere and the
    // computer player on the host. So {NET, true, OTHER} gives 0 and 1: the host may not speak for
    // another human, yet still reports killed units and hoards.
    const SCase cases[] = {
        {STD, false, LOCAL, 1, 1}, {STD, false, AI, 1, 1}, {STD, false, OTHER, 1, 1},
        {NET, true, LOCAL, 1, 1},  {NET, true, AI, 1, 1},  {NET, true, OTHER, 0, 1},
        {NET, false, LOCAL, 1, 0}, {NET, false, AI, 0, 0}, {NET, false, OTHER, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.gameType) + " host " + std::to_string(c.host) + " player " +
                     std::to_string(c.player));
        m_Context.m_GameType = c.gameType;
        m_Context.m_Host = c.host;
        EXPECT_EQ(m_World->PassesOwnerGuard(c.player), c.ownerGuard);
        // A Post method answers with its guard's result, so a refused post gives 0 and must also
        // leave nothing in the queue, which the name list below confirms.
        EXPECT_EQ(m_World->PostUpdateSpawnRating(3, c.player), c.ownerGuard);
        EXPECT_EQ(m_World->PostUnitKilled(7, "Grunt", "Knight", 1, c.player), c.hostGuard);
        EXPECT_EQ(m_World->PostSpawnResourceHoard("Hoard", 4, 5, "Iron", 0, "", 0, 0), c.hostGuard);

        // Built in the order of the three posts above. Comparing whole lists catches an event that
        // is missing, doubled or out of order; a guest acting for the computer player expects an
        // empty list.
        std::vector<std::string> expected;
        if (c.ownerGuard) {
            expected.push_back("Event_UpdateSpawnRating");
        }
        if (c.hostGuard) {
            expected.push_back("Event_UnitKilled");
            expected.push_back("Event_SpawnResourceHoard");
        }
        std::vector<std::string> names;
        for (const SPosted& posted : Deliver()) {
            names.push_back(posted.name);
            EXPECT_TRUE(posted.hasRecord);
        }
        EXPECT_EQ(names, expected);
    }
}

TEST_F(WorldEventPostingTest, EndTurnIsPostedOncePerTurn)
{
    EXPECT_EQ(m_World->PostEndTurn(), 1);
    // The second call is refused before anything has been delivered, so the flag is set by posting
    // and not by the event's arrival.
    EXPECT_EQ(m_World->PostEndTurn(), 0);
    std::vector<SPosted> posted = Deliver();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, "Event_EndTurn");
    EXPECT_FALSE(posted[0].hasRecord);

    // The start of the next turn clears the flag.
    m_World->EndTurnPosted = 0;
    EXPECT_EQ(m_World->PostEndTurn(), 1);
    EXPECT_EQ(Deliver().size(), 1u);
}

TEST_F(WorldEventPostingTest, EndOfGameIsPostedOnceWithTheMajorPlayers)
{
    m_World->GetPlayer(1)->SetScore(40);
    m_World->GetPlayer(1)->SetVictoryType(3);
    // Turning player 2 into the wild creatures leaves players 0 and 1 as the major ones, and the
    // count is set by hand to agree with that.
    m_World->GetPlayer(2)->SetControllerKind(CPlayer::CONTROLLER_WILD_CREATURES);
    m_World->MajorPlayerCount = 2;

    EXPECT_EQ(m_World->PostEndOfGame(), 1);
    EXPECT_EQ(m_World->PostEndOfGame(), 0);
    std::vector<SPosted> posted = Deliver();
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0].endOfGame.size(), 2u);
    // Entries come in slot order, and the score and victory code are those set on player 1 above.
    EXPECT_EQ(posted[0].endOfGame[0].player, 0);
    EXPECT_EQ(posted[0].endOfGame[1].player, 1);
    EXPECT_EQ(posted[0].endOfGame[1].score, 40);
    EXPECT_EQ(posted[0].endOfGame[1].victoryCode, 3);
}

TEST_F(WorldEventPostingTest, WithoutCentreNothingIsPostedAndTheFlagsStayClear)
{
    DestroyGameEventCenter();
    m_World->Listener = nullptr;   // went with the centre
    // With no centre the posts answer 0 instead of failing, and the flags checked below stay 0, so
    // a refused post does not use up the one post allowed.
    EXPECT_EQ(m_World->PostEndTurn(), 0);
    EXPECT_EQ(m_World->PostEndOfGame(), 0);
    EXPECT_EQ(m_World->PostKillPlayer(1), 0);
    EXPECT_EQ(m_World->EndTurnPosted.load(), 0);
    EXPECT_EQ(m_World->EndOfGamePosted, 0);
    // Puts a centre back so that the fixture's teardown finds one, as it does after the other
    // tests.
    CreateGameEventCenter();
}

TEST_F(WorldEventPostingTest, WorldWithoutListenerPostsToNobody)
{
    CEventListener* listener = m_World->Listener;
    m_World->Listener = nullptr;
    EXPECT_EQ(m_World->GetListenerID(), -1);
    // The answer 1 means the event was posted, not that somebody received it: with listener id -1
    // the post succeeds and the delivery brings nothing.
    EXPECT_EQ(m_World->PostKillPlayer(1), 1);
    EXPECT_TRUE(Deliver().empty());
    m_World->Listener = listener;
    EXPECT_EQ(m_World->GetListenerID(), int32_t(listener->GetListenerID()));
}

TEST(WorldEventLevelRules, SummonAndGuardianLevelCounts)
{
    struct SCase
    {
        int32_t levels;
        int32_t bonus;
        int32_t expected;
    };
    // The bonus is added and a reduced count stops at 1: 3 with -5 gives 1, not -2. A bonus of 0
    // leaves the count alone, so 0 stays 0 and is not lifted to 1. Sums beyond the 32-bit range
    // are held too: INT32_MAX with 5 stays INT32_MAX, and 3 with INT32_MIN gives 1.
    const SCase summons[] = {{3, -2, 1}, {3, -3, 1}, {3, -5, 1}, {3, 2, 5}, {3, 0, 3}, {5, -1, 4},
                             {1, -1, 1}, {0, 0, 0}, {INT32_MAX, 5, INT32_MAX}, {3, INT32_MIN, 1}};
    for (const SCase& c : summons) {
        EXPECT_EQ(CWorld::AdjustSummonedLevelCount(c.levels, c.bonus), c.expected)
            << c.levels << " with bonus " << c.bonus;
    }
    // A guardian has at least one level, so 0 and -4 both become 1 while 6 is kept.
    const std::pair<int32_t, int32_t> guardians[] = {{0, 1}, {-4, 1}, {1, 1}, {6, 6}};
    for (const auto& [levels, expected] : guardians) {
        EXPECT_EQ(CWorld::GetGuardianLevelCount(levels), expected) << levels;
    }
}

TEST_F(WorldEventPostingTest, SummonedLevelCountReadsThePlayersBonus)
{
    CScopedAbilityTypes abilityTypes{"A_SummonedBonusLevels"};
    m_World->GetPlayer(1)->AdjustAbility("A_SummonedBonusLevels", -2.7f);
    m_World->GetPlayer(2)->AdjustAbility("A_SummonedBonusLevels", 2.0f);
    EXPECT_EQ(m_World->GetSummonedLevelCount(1, 3), 1);   // truncated to -2
    // 3 levels plus the bonus of 2; player 0 below has no bonus and keeps 3.
    EXPECT_EQ(m_World->GetSummonedLevelCount(2, 3), 5);
    EXPECT_EQ(m_World->GetSummonedLevelCount(0, 3), 3);
    EXPECT_EQ(m_World->GetSummonedLevelCount(17, 3), 3);  // no such player
}

TEST_F(WorldEventPostingTest, SenderFilterRefusesHostOnlyCheatAndForeignEvents)
{
    struct SCase
    {
        const char* event;
        int32_t sender;
        // The player the event names, or -1 when it names none.
        int32_t named;
        bool cheats;
        int32_t expected;
    };
    const int32_t LOCAL = COrvaneEventData::LOCAL_SENDER;
    // The local sender is accepted for both events tried here. For a remote sender the named
    // player matters: Event_RenameCity from 2 passes when it names 2 and fails when it names 1,
    // and Event_DestroyForest passes with nobody named. Naming oneself does not help with an event
    // kept to the host, as Event_KillPlayer from 2 naming 2 shows.
    const SCase cases[] = {
        {"Event_EndTurn", LOCAL, -1, false, 1},
        {"Event_EndTurn", 2, -1, false, 0},
        {"Event_KillPlayer", 2, 2, true, 0},
        {"Event_UnitKilled", 1, -1, true, 0},
        {"Event_SpawnResourceHoard", 1, -1, false, 0},
        {"Event_SpawnUnit", 2, -1, false, 0},
        // A networked game takes no cheats, whatever the host's switch.
        {"Event_SpawnUnit", 2, -1, true, 0},
        {"Event_CheatTeleport", 1, 1, true, 0},
        {"Event_SpawnNPC", LOCAL, -1, false, 1},
        {"Event_RenameCity", 2, 2, false, 1},
        {"Event_RenameCity", 2, 1, false, 0},
        {"Event_UpdateSpawnRating", 2, 0, false, 0},
        {"Event_DestroyForest", 2, -1, false, 1},
        {"Event_PlayerRequestTaxRate", 1, 1, false, 1},
        {"Event_PlayerRequestTaxRate", 1, 0, false, 0},
    };
    for (const SCase& c : cases) {
        m_Context.m_Cheats = c.cheats;
        const int32_t index = CGameEventCenter::FindEventIndex(c.event);
        // A name the centre does not know would give a negative index, and the filter's answer for
        // it would say nothing about the rule under test.
        ASSERT_GE(index, 0) << c.event;
        EXPECT_EQ(IsWorldEventAllowedFromSender(index, c.sender, c.named), c.expected)
            << c.event << " from " << c.sender << " naming " << c.named << " cheats " << c.cheats;
    }
}
} // namespace

// The map's "SummonUnit" posts the summon for the caster's owner on the
// tile, from the machine that speaks for that owner only.
TEST_F(WorldEventPostingTest, MapSummonIsPostedForTheCastersOwnerByItsMachine)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetInternalName("Mod_CallWolves", 1);
    // The fields cross over on their way into the event: UnitClass arrives as unitTypeName, StrVal
    // as the unit's name, and StrVal2 "Champion" as unitClass 3. No value is set, which is why
    // level 1 is expected.
    for (const auto& [tag, text] : {std::pair{"ModType", "Map"}, std::pair{"Attribute", "SummonUnit"},
                                    std::pair{"UnitClass", "Unit_Wolf"}, std::pair{"StrVal", "Grey Wolf"},
                                    std::pair{"StrVal2", "Champion"}}) {
        modifier->SetField(tag, text);
    }
    UnitPtr<CUnit> caster(new CUnit(nullptr, nullptr, nullptr));
    caster->SetObjectID(70);
    const struct
    {
        int32_t gameType;
        bool host;
        int32_t owner;   // -1: no caster
        bool posted;
    } cases[] = {
        {IGameContext::GAME_STANDARD, false, 2, true},  {IGameContext::GAME_STANDARD, false, -1, false},
        {IGameContext::GAME_NETWORKED, true, 1, true},  {IGameContext::GAME_NETWORKED, false, 1, false},
        {IGameContext::GAME_NETWORKED, false, 0, true}, {IGameContext::GAME_NETWORKED, true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gameType) + " host " + std::to_string(c.host) + " owner " +
                     std::to_string(c.owner));
        m_Context.m_GameType = c.gameType;
        m_Context.m_Host = c.host;
        caster->SetOwner(c.owner);
        // A new instance for each case keeps the acting unit of an earlier case from reaching the
        // one without a caster.
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        if (c.owner >= 0) {
            instance->SetActingUnit(caster.get());
        }
        m_World->ApplyGameModifier_Map(instance.Get(), 6, 4, 0);
        const std::vector<SPosted> posted = Deliver();
        // Stops the test on a wrong count, because the checks below index posted[0].
        ASSERT_EQ(posted.size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_EQ(posted[0].name, "Event_SpawnUnit_SummonUnit");
            EXPECT_EQ(posted[0].summon.owner, c.owner);
            EXPECT_EQ(posted[0].summon.unitTypeName, "Unit_Wolf");
            EXPECT_EQ(posted[0].summon.name, "Grey Wolf");
            EXPECT_EQ(posted[0].summon.unitClass, 3);
            EXPECT_EQ(posted[0].summon.level, 1) << "no value: level 1";
            EXPECT_EQ(posted[0].summon.column, 6);
            EXPECT_EQ(posted[0].summon.row, 4);
            EXPECT_EQ(posted[0].summonModifier, "Mod_CallWolves");
        }
    }
}

TEST_F(WorldEventPostingTest, OutpostModuleIsBuiltOnTheOutpostsTileUnderItsOwnName)
{
    // Supplies the text looked up for the module's name. The request must carry this text and not
    // the internal name "Imp_Watchtower".
    CTestTextTables texts("[TABLEALIAS General]\n[OutpostModule] Outpost Module\n");
    SmartPtr<CImprovementType> watchtower(new CImprovementType());
    watchtower->SetKeepAlive(0);
    watchtower->SetInternalName("Imp_Watchtower", 1);
    // The last two numbers are the tile (4, 9) that the build request has to repeat.
    SmartPtr<CCountedObject> outpost(new CCountedObject(7, 4, 9));
    // A guest's module goes to the host like any wild improvement: no guard
    // holds it back on either side.
    for (const bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "guest");
        m_Context.m_GameType = IGameContext::GAME_NETWORKED;
        m_Context.m_Host = host;
        ASSERT_EQ(m_World->PostBuildOutpostModule(0, watchtower.Get(), outpost.Get()), 1);
        const std::vector<SPosted> posted = Deliver();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].name, "Event_BuildWildImprovement");
        EXPECT_EQ(posted[0].buildName, "Outpost Module");
        EXPECT_EQ(posted[0].buildX, 4);
        EXPECT_EQ(posted[0].buildY, 9);
    }
    // A null improvement type or a null outpost is refused with 0, and the empty delivery shows
    // that nothing was queued before the refusal.
    EXPECT_EQ(m_World->PostBuildOutpostModule(0, nullptr, outpost.Get()), 0);
    EXPECT_EQ(m_World->PostBuildOutpostModule(0, watchtower.Get(), nullptr), 0);
    EXPECT_TRUE(Deliver().empty());
}
