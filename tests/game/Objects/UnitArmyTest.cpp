// Armies, standing orders, battles, disbanding and dungeons of units in a
// live headless game.
#include "tests/game/Objects/ArmyTestWorld.h"

#include "game/Defs/DungeonType.h"
#include "game/Defs/DungeonTypeList.h"
#include "game/Objects/Dungeon.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/IGameContext.h"
#include "tests/engine/Core/TestLog.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
// Bundles the creation arguments that differ between the units of these tests, so that a case
// table can name a whole unit with one constant. Tile and owner are left out: MakeKind takes the
// tile and gives the unit to player 0.
struct SArmyUnitKind
{
    const char* type;
    int32_t level;
    bool champion;
    bool sovereign;
};

class UnitArmyTest : public CArmyTestWorld
{
protected:
    // The unit belongs to player 0, so army limits that matter to it have to be set for owner 0.
    UnitRef MakeKind(const SArmyUnitKind& kind, int32_t x, int32_t y)
    {
        return MakeUnit(0, x, y, kind.type, kind.level, kind.champion, kind.sovereign);
    }

    // Sets the owner's "A_MaxArmySize" to exactly value.
    void SetMaxArmySize(int32_t owner, int32_t value)
    {
        CPlayer* player = m_World->GetPlayer(owner);
        ASSERT_NE(player, nullptr);
        // AdjustAbility adds to the value, so the difference is passed: going from 3 to 4 adds 1,
        // going from 3 to 0 adds -3. Calling it twice with the same value therefore changes
        // nothing the second time.
        player->AdjustAbility("A_MaxArmySize", float(value) - player->GetAbilityValue("A_MaxArmySize"));
        ASSERT_EQ(m_World->GetPlayerMaxArmySize(owner), value);
    }
};

const SArmyUnitKind ARMY_MILITIA_L1{"Militia", 1, false, false};
const SArmyUnitKind ARMY_MILITIA_L5{"Militia", 5, false, false};
const SArmyUnitKind ARMY_MILITIA_L9{"Militia", 9, false, false};
const SArmyUnitKind ARMY_CHAMPION_L2{"Human_Male", 2, true, false};
const SArmyUnitKind ARMY_CHAMPION_L3{"Human_Male", 3, true, false};
const SArmyUnitKind ARMY_CHAMPION_L5{"Human_Male", 5, true, false};
const SArmyUnitKind ARMY_CHAMPION_L9{"Human_Male", 9, true, false};
// The sovereign carries the champion flag as well, so its precedence over ARMY_CHAMPION_L9 must
// come from the sovereign flag and not from being a champion or from its level.
const SArmyUnitKind ARMY_SOVEREIGN_L1{"Sovereign_Human_Male", 1, true, true};

} // namespace

// Who calls JoinArmyWith does not settle who leads; the two units are ranked. Both outcomes are
// covered, so the joiner may end up as leader or as member.
TEST_F(UnitArmyTest, WhoLeadsWhenAUnitJoinsAnother)
{
    struct SCase
    {
        const char* what;
        SArmyUnitKind joiner;
        SArmyUnitKind other;
        bool joinerLeads;
    };
    // The ranking the cases pin down: sovereign before champion, champion before plain unit, then
    // the higher level. A level-2 champion leads a level-5 militia, but among militia level 9
    // leads level 1. On a full tie the unit being joined keeps the lead.
    const SCase cases[] = {
        {"a level-2 champion joins a level-5 militia", ARMY_CHAMPION_L2, ARMY_MILITIA_L5, true},
        {"a level-5 militia joins a level-2 champion", ARMY_MILITIA_L5, ARMY_CHAMPION_L2, false},
        {"a level-5 champion joins a level-3 champion", ARMY_CHAMPION_L5, ARMY_CHAMPION_L3, true},
        {"equal champions keep the leader", ARMY_CHAMPION_L3, ARMY_CHAMPION_L3, false},
        {"a level-9 militia joins a level-1 militia", ARMY_MILITIA_L9, ARMY_MILITIA_L1, true},
        {"the sovereign joins a level-9 champion", ARMY_SOVEREIGN_L1, ARMY_CHAMPION_L9, true},
        {"a level-9 champion joins the sovereign", ARMY_CHAMPION_L9, ARMY_SOVEREIGN_L1, false},
    };
    for (const SCase& c : cases) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y)) << c.what;
        UnitRef joiner = MakeKind(c.joiner, x, y);
        UnitRef other = MakeKind(c.other, x, y);
        ASSERT_TRUE(joiner && other) << c.what;
        ASSERT_EQ(joiner->JoinArmyWith(other.Get()), 1) << c.what;
        CUnit* leader = c.joinerLeads ? joiner.Get() : other.Get();
        CUnit* member = c.joinerLeads ? other.Get() : joiner.Get();
        // The member count leaves the leader out, so an army of two reports 1 here.
        EXPECT_EQ(leader->GetArmyMemberCount(), 1u) << c.what;
        EXPECT_EQ(member->GetArmy(), leader) << c.what;
        EXPECT_EQ(leader->GetArmy(), nullptr) << c.what;
        // Unlike GetArmyMemberCount, this count includes the leader, and it can be asked of a
        // member: one leader plus one member gives 2.
        EXPECT_EQ(member->GetArmyCount(), 2) << c.what;
        // Joining again returns 0 whichever of the two became leader, since the call is repeated
        // from the same unit in cases where it leads and in cases where it is a member.
        EXPECT_EQ(joiner->JoinArmyWith(other.Get()), 0) << c.what << ": already one army";
    }
}

TEST_F(UnitArmyTest, ALeaderLeavingHandsItsArmyToTheMemberChosenToLead)
{
    struct SCase
    {
        const char* what;
        std::vector<SArmyUnitKind> members;
        // Index into members, which are added in that order. The order matters for ties: of two
        // level-3 champions, the one at index 0 is expected.
        size_t expectedLeader;
    };
    const SCase cases[] = {
        {"a champion before a higher militia", {ARMY_MILITIA_L5, ARMY_CHAMPION_L2, ARMY_MILITIA_L1}, 1},
        {"of equal champions the first", {ARMY_CHAMPION_L3, ARMY_CHAMPION_L3, ARMY_MILITIA_L9}, 0},
        {"the higher of plain units", {ARMY_MILITIA_L1, ARMY_MILITIA_L5, ARMY_MILITIA_L1}, 1},
    };
    // Zero lifts the limit. The armies below hold four units, a leader and three members, and
    // should not depend on the limit player 0 starts with.
    SetMaxArmySize(0, 0);
    for (const SCase& c : cases) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y)) << c.what;
        UnitRef leader = MakeKind(ARMY_MILITIA_L1, x, y);
        std::vector<UnitRef> members;
        for (const SArmyUnitKind& kind : c.members) {
            members.push_back(MakeKind(kind, x, y));
            // AddArmyMember leaves the level-1 militia in the lead even over a champion.
            // JoinArmyWith would rank the units and hand the lead over at once, leaving no
            // succession to test.
            ASSERT_EQ(leader->AddArmyMember(members.back().Get(), 1), 1) << c.what;
        }
        SmartPtr<CUnit> chosen;
        // The choice is asked for before the leader leaves, to show that asking changes nothing
        // yet and that LeaveArmy below settles on the same unit.
        chosen.Attach(leader->ChooseArmyLeader());
        EXPECT_EQ(chosen.Get(), members[c.expectedLeader].Get()) << c.what;

        ASSERT_EQ(leader->LeaveArmy(), 1) << c.what;
        CUnit* successor = members[c.expectedLeader].Get();
        EXPECT_EQ(leader->GetArmyMemberCount(), 0u) << c.what;
        EXPECT_EQ(successor->GetArmy(), nullptr) << c.what;
        // The successor stops counting as a member once it leads: three members become one leader
        // with two members.
        EXPECT_EQ(successor->GetArmyMemberCount(), c.members.size() - 1) << c.what;
        for (const UnitRef& member : members) {
            if (member.Get() != successor) {
                EXPECT_EQ(member->GetArmy(), successor) << c.what;
            }
        }
        // Members are off the map, but a leader that gives up its army stays registered there as a
        // single unit.
        EXPECT_TRUE(leader->IsRegistered()) << c.what;
        // A member leaves on its own; a unit in no army cannot.
        CUnit* last = members.back().Get() != successor ? members.back().Get() : members.front().Get();
        // The back member is taken unless it has just become the leader, in which case the front
        // one is. An ordinary member leaving needs no successor.
        EXPECT_EQ(last->LeaveArmy(), 1) << c.what;
        EXPECT_EQ(last->GetArmy(), nullptr) << c.what;
        EXPECT_TRUE(last->IsRegistered()) << c.what;
        EXPECT_EQ(last->GetTileX(), successor->GetTileX()) << c.what;
    }
    CTestLog log;
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef alone = MakeKind(ARMY_MILITIA_L1, x, y);
    // Refusal is reported in two ways, a return of 0 and a logged warning. The warning names
    // LeaveArmyAndSetDest, so the text searched for differs from the method called here.
    EXPECT_EQ(alone->LeaveArmy(), 0);
    EXPECT_NE(log.Read().find("WARNING: LeaveArmyAndSetDest called on a unit in army list"), std::string::npos);
}

// The limit applies to the merged army, both leaders included. With limit 4, armies of one member
// each make 1 + 1 + 2 = 4 units and merge; with two members each they make 2 + 2 + 2 = 6 and are
// refused.
TEST_F(UnitArmyTest, TheOwnersArmySizeLimitsAMerge)
{
    struct SCase
    {
        int32_t maxSize;
        int32_t joinerMembers;
        int32_t otherMembers;
        int32_t joined;
    };
    const SCase cases[] = {
        {4, 1, 1, 1},   // four units
        {4, 2, 2, 0},   // six units
        {4, 0, 2, 1},   // four units
        {4, 0, 3, 0},   // five units
        {0, 2, 2, 1},   // no limit
    };
    for (const SCase& c : cases) {
        // The limit is set before the armies are built. The largest army built under limit 4 has a
        // leader and three members, so building it does not break the limit; only the merge can.
        SetMaxArmySize(0, c.maxSize);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef joiner = MakeUnit(0, x, y);
        UnitRef other = MakeUnit(0, x, y);
        std::vector<UnitRef> extra;
        for (int32_t i = 0; i < c.joinerMembers + c.otherMembers; ++i) {
            extra.push_back(MakeUnit(0, x, y));
            // The first joinerMembers units go to the joiner and the rest to the other army. With
            // 1 and 1, unit 0 joins the joiner and unit 1 the other.
            CUnit* into = i < c.joinerMembers ? joiner.Get() : other.Get();
            ASSERT_EQ(into->AddArmyMember(extra.back().Get(), 1), 1);
        }
        const std::string what = "limit " + std::to_string(c.maxSize) + ", " + std::to_string(c.joinerMembers) +
                                 " + " + std::to_string(c.otherMembers) + " members";
        EXPECT_EQ(joiner->JoinArmyWith(other.Get()), c.joined) << what;
        // The members after a merge are the members of both sides plus the joiner, which gives up
        // its lead because the units are of equal rank. For 0 and 2 members that is 0 + 2 + 1 = 3.
        const uint32_t total = uint32_t(c.joinerMembers + c.otherMembers + 1);
        EXPECT_EQ(other->GetArmyMemberCount(), c.joined != 0 ? total : uint32_t(c.otherMembers)) << what;
        // A refused merge must leave both armies as they were, so the joiner keeps its members;
        // after a successful one it leads nobody.
        EXPECT_EQ(joiner->GetArmyMemberCount(), c.joined != 0 ? 0u : uint32_t(c.joinerMembers)) << what;
    }
}

// A member that died since the last turn leaves its army at the owner's turn
// step; the living stay.
TEST_F(UnitArmyTest, TheTurnStepTakesDeadMembersOutOfTheirArmy)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    // A champion, so that it keeps the lead when the two militia join it through JoinArmyWith,
    // which ranks the units.
    UnitRef leader = MakeKind(ARMY_CHAMPION_L5, x, y);
    UnitRef fallen = MakeKind(ARMY_MILITIA_L1, x, y);
    UnitRef living = MakeKind(ARMY_MILITIA_L1, x, y);
    ASSERT_TRUE(leader && fallen && living);
    ASSERT_EQ(fallen->JoinArmyWith(leader.Get()), 1);
    ASSERT_EQ(living->JoinArmyWith(leader.Get()), 1);
    ASSERT_EQ(leader->GetArmyMemberCount(), 2u);
    fallen->SetHitPoints(0);
    // Runs the unit step of player 0 directly instead of a whole turn, so the change in the army
    // can be put down to this step.
    m_World->GetPlayer(0)->UpdateUnitsForTurn();
    EXPECT_EQ(leader->GetArmyMemberCount(), 1u);
    EXPECT_EQ(fallen->GetArmy(), nullptr);
    EXPECT_EQ(living->GetArmy(), leader.Get());
}

namespace
{
// Reports a campaign game with whatever definition the test hands it. It reports GAME_CAMPAIGN
// unconditionally, so a game that is no campaign is expressed by setting no context at all.
class CCreatureArmyCampaign : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_CAMPAIGN; }
    CCampaignDef* GetCampaign() const override { return campaign; }

    // Must stay valid for as long as this object is the game context. It starts as null, so the
    // test assigns it before installing the context.
    CCampaignDef* campaign = nullptr;   // borrowed from the test
};
} // namespace

// Two creatures meeting at the end of a move join into an army, unless the
// campaign being played keeps creatures out of armies.
TEST_F(UnitArmyTest, ACampaignDecidesWhetherMeetingCreaturesFormAnArmy)
{
    const int32_t creatures = m_World->WildCreaturesPlayerIndex;
    ASSERT_TRUE(m_World->HasCreatureFaction(creatures));
    SetMaxArmySize(creatures, 0);
    CCampaignDef scenario;
    CCreatureArmyCampaign campaign;
    campaign.campaign = &scenario;
    struct SCase
    {
        const char* what;
        bool inCampaign;
        const char* formArmies;
        bool joined;
    };
    // The first case holds "0" in the definition but sets no context, which shows that the field
    // counts only while a campaign is being played.
    const SCase cases[] = {
        {"not a campaign", false, "0", true},
        {"a campaign keeping creatures apart", true, "0", false},
        {"a campaign letting creatures form armies", true, "1", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef mover = MakeUnit(creatures, x, y);
        UnitRef other = MakeUnit(creatures, x + 1, y);
        ASSERT_TRUE(mover && other);
        // The mover is sent to the tile of the other creature, so that the meeting reported below
        // happens at its destination and not on the way.
        ASSERT_EQ(mover->SetDestinationTile(x + 1, y), 1);
        ASSERT_EQ(scenario.SetField("CreaturesFormArmies", c.formArmies), 1);
        // The context points at locals of this test, so it is installed just for the one call and
        // cleared right after. The check in between is an EXPECT on purpose worth keeping: a
        // failing ASSERT would return and leave the pointer behind.
        SetGameContext(c.inCampaign ? &campaign : nullptr);
        // The return is 1 in all three cases, so it does not tell whether an army was formed; the
        // member counts below do.
        EXPECT_EQ(mover->OnMeetUnit(other.Get(), other->GetPosition(), CMobileGameObject::COLLISION_ARRIVAL), 1);
        SetGameContext(nullptr);
        // Either creature may lead, so the two counts are added: an army of two gives 1 + 0 or 0 +
        // 1, two separate units give 0.
        EXPECT_EQ(mover->GetArmyMemberCount() + other->GetArmyMemberCount(), c.joined ? 1u : 0u);
    }
}

TEST_F(UnitArmyTest, StandingOrdersToggleAndAFortifiedJoinerHandsItsFortificationOn)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(0, x, y);
    unit->ToggleGuard();
    EXPECT_EQ(unit->GetOrderState(), CUnit::ORDER_GUARDING);
    EXPECT_EQ(unit->GetOrderFlag(CUnit::ACTION_GUARD), 1);
    // The orders exclude one another: fortifying a guarding unit replaces the order and clears the
    // guard flag, without guard being toggled off first.
    unit->ToggleFortify();
    EXPECT_EQ(unit->GetOrderState(), CUnit::ORDER_FORTIFIED);
    EXPECT_EQ(unit->GetOrderFlag(CUnit::ACTION_FORTIFY), 1);
    EXPECT_EQ(unit->GetOrderFlag(CUnit::ACTION_GUARD), 0);
    // Setting the state directly must clear the matching flag too, since state and flags describe
    // the same order.
    unit->SetOrderState(CUnit::ORDER_NONE);
    EXPECT_EQ(unit->GetOrderState(), CUnit::ORDER_NONE);
    EXPECT_EQ(unit->GetOrderFlag(CUnit::ACTION_FORTIFY), 0);

    // The champion takes the lead over the fortified militia, and with it
    // the fortification; the member stands fortified through its leader.
    unit->SetOrderState(CUnit::ORDER_FORTIFIED);
    UnitRef champion = MakeKind(ARMY_CHAMPION_L2, x, y);
    ASSERT_EQ(champion->JoinArmyWith(unit.Get()), 1);
    ASSERT_EQ(unit->GetArmy(), champion.Get());
    EXPECT_EQ(champion->GetOrderState(), CUnit::ORDER_FORTIFIED);
    EXPECT_EQ(unit->GetOrderState(), CUnit::ORDER_NONE);
    // The unit's own state is ORDER_NONE by now, so this query has to follow the army link up to
    // the leader.
    EXPECT_TRUE(unit->IsInOrderState3Chain());
    // The champion inherited the order, so this toggle switches it off, and the member loses it at
    // the same moment because it held no order of its own.
    champion->ToggleFortify();
    EXPECT_FALSE(unit->IsInOrderState3Chain());
}

TEST_F(UnitArmyTest, ADisbandedUnitReturnsItsTroopsToTheNearestOwnCity)
{
    SmartPtr<CCity> city = MakeCity(0, "Reserve");
    ASSERT_TRUE(city);
    const int32_t x = city->GetHubTileX() + 1;
    const int32_t y = city->GetHubTileY();
    // Taken before any unit is disbanded. The later sums are relative to it and add up over the
    // whole test.
    const uint32_t reserve = city->GetTroopReserve();

    UnitRef single = MakeUnit(0, x, y);
    // The expected reserves below rest on this figure: every unit made with MakeUnit's defaults
    // brings back 4 troops.
    ASSERT_EQ(single->GetTroopCount(), 4);
    // Has to be in place before the disbanding, or the report item would not be counted.
    CScopedRecordingPresentation recording;
    single->DisbandUnit(0, 1, nullptr);
    EXPECT_TRUE(single->IsDestroyed());
    EXPECT_EQ(single->GetDestructionCause(), CUnit::DESTRUCTION_DISBANDED);
    EXPECT_EQ(city->GetTroopReserve(), reserve + 4);
    EXPECT_EQ(recording.m_Presentation.Count("ShowTextReportItem"), 1u);

    // With disbandArmy the whole army goes, successor after successor.
    SetMaxArmySize(0, 0);
    UnitRef leader = MakeUnit(0, x, y);
    UnitRef first = MakeUnit(0, x, y);
    UnitRef second = MakeUnit(0, x, y);
    ASSERT_EQ(leader->AddArmyMember(first.Get(), 1), 1);
    ASSERT_EQ(leader->AddArmyMember(second.Get(), 1), 1);
    leader->DisbandUnit(1, 0, nullptr);
    EXPECT_TRUE(leader->IsDestroyed());
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(second->IsDestroyed());
    // Four troops from the single unit and 3 x 4 from the army of three: 4 + 12 = 16.
    EXPECT_EQ(city->GetTroopReserve(), reserve + 16);

    // Without it the successor leads what is left.
    UnitRef lead2 = MakeUnit(0, x, y);
    UnitRef heir = MakeKind(ARMY_CHAMPION_L2, x, y);
    UnitRef rest = MakeUnit(0, x, y);
    ASSERT_EQ(lead2->AddArmyMember(rest.Get(), 1), 1);
    // The heir is added after the other member, so it must succeed by being a champion and not by
    // its place in the army.
    ASSERT_EQ(lead2->AddArmyMember(heir.Get(), 1), 1);
    lead2->DisbandUnit(0, 0, nullptr);
    EXPECT_TRUE(lead2->IsDestroyed());
    EXPECT_FALSE(heir->IsDestroyed());
    EXPECT_EQ(rest->GetArmy(), heir.Get());

    // The sovereign and a transport are never disbanded.
    UnitRef sovereign = MakeKind(ARMY_SOVEREIGN_L1, x, y);
    // Called with disbandArmy set, so the refusal covers the stronger form of the call too.
    sovereign->DisbandUnit(1, 0, nullptr);
    EXPECT_FALSE(sovereign->IsDestroyed());
    UnitRef boat = MakeUnit(0, x, y);
    boat->SetTransport(1);
    boat->DisbandUnit(1, 0, nullptr);
    EXPECT_FALSE(boat->IsDestroyed());
}

// The battle is fought at once and its results applied: the side that
// loses is gone (each of its troops credited to the winner's player), the
// attacker pays for its step, and its player is at war with the defender's.
TEST_F(UnitArmyTest, InitiatedBattleIsFoughtAndItsLosersRemoved)
{
    struct SCase
    {
        const char* what;
        std::vector<float> attackers;   // attack of each unit, leader first
        std::vector<float> defenders;
        bool attackMember;              // the attack names a member, not the leader
        int32_t attackerWins;
    };
    const SCase cases[] = {
        {"stronger attacker", {500.0f}, {1.0f}, false, 1},
        {"stronger defender", {1.0f}, {500.0f}, false, 0},
        {"attacking a member fights its army", {500.0f, 500.0f}, {1.0f, 1.0f}, true, 1},
    };
    // Both sides need the limit lifted, since the third case gives each player an army.
    SetMaxArmySize(0, 0);
    SetMaxArmySize(1, 0);
    for (const SCase& c : cases) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y)) << c.what;
        std::vector<UnitRef> attackers;
        std::vector<UnitRef> defenders;
        for (float attack : c.attackers) {
            attackers.push_back(MakeUnit(0, x, y));
            attackers.back()->SetStoredStat("UnitStat_Attack", attack);
            attackers.back()->RefreshStats();
            // The first unit made becomes the leader; the later ones are added to it. The
            // defenders are built the same way.
            if (attackers.size() > 1) {
                ASSERT_EQ(attackers.front()->AddArmyMember(attackers.back().Get(), 1), 1);
            }
        }
        for (float attack : c.defenders) {
            defenders.push_back(MakeUnit(1, x + 1, y));
            defenders.back()->SetStoredStat("UnitStat_Attack", attack);
            defenders.back()->RefreshStats();
            if (defenders.size() > 1) {
                ASSERT_EQ(defenders.front()->AddArmyMember(defenders.back().Get(), 1), 1);
            }
        }
        CPlayer* attackerOwner = m_World->GetPlayer(0);
        CPlayer* defenderOwner = m_World->GetPlayer(1);
        const int32_t attackerKills = attackerOwner->GetTroopsKilled();
        const int32_t defenderKills = defenderOwner->GetTroopsKilled();
        // A known number of moves, so that the price of the step can be checked exactly below.
        attackers.front()->SetMovesLeft(16);

        // The back of the list is a member when there are two defenders. Naming it must still
        // bring its leader into the battle, which is why all defenders are expected to be gone.
        CUnit* target = c.attackMember ? defenders.back().Get() : defenders.front().Get();
        int32_t started = 0;
        // Returns 1 when the attacker wins and 0 when it loses. A loss is thus told from an attack
        // that did not take place by started, not by the return value.
        EXPECT_EQ(attackers.front()->InitiateBattle(target, nullptr, 5, &started), c.attackerWins) << c.what;
        EXPECT_EQ(started, 1) << c.what;
        EXPECT_EQ(m_World->BattlesInProgress.load(), 0) << c.what;
        // The step costs the 5 passed to InitiateBattle, 16 - 5 = 11, and it is charged in the
        // lost battle as well.
        EXPECT_EQ(attackers.front()->GetMovesLeft(), 11) << c.what;
        EXPECT_TRUE(attackerOwner->IsAtWarWith(1)) << c.what;
        const std::vector<UnitRef>& losers = c.attackerWins != 0 ? defenders : attackers;
        const std::vector<UnitRef>& winners = c.attackerWins != 0 ? attackers : defenders;
        int32_t killed = 0;
        for (const UnitRef& unit : losers) {
            EXPECT_TRUE(unit->IsDestroyed()) << c.what;
            // The vectors still hold references, so a destroyed unit can be asked for its troops
            // after it has left the game.
            killed += unit->GetTroopCount(0);
        }
        for (const UnitRef& unit : winners) {
            EXPECT_FALSE(unit->IsDestroyed()) << c.what;
        }
        // The winner's player gains the troops of the whole losing side, and the loser's player
        // gains nothing, even though it fought.
        EXPECT_EQ(attackerOwner->GetTroopsKilled() - attackerKills, c.attackerWins != 0 ? killed : 0) << c.what;
        EXPECT_EQ(defenderOwner->GetTroopsKilled() - defenderKills, c.attackerWins != 0 ? 0 : killed) << c.what;
    }
}

TEST_F(UnitArmyTest, AnUnescortedCaravanIsCaughtWithoutABattle)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("Trader"));
    ASSERT_TRUE(type);
    SmartPtr<CMobileGameObject> made;
    made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_CARAVAN, 1, "Trader", x + 1, y, type.Get(), 1, 1,
                                           -1, -1, -1));
    // CreateUnitByClass hands back the more general object type. The cast gives null if the object
    // is not a unit, which the next check catches.
    UnitRef caravan(dynamic_cast<CUnit*>(made.Get()));
    ASSERT_TRUE(caravan);
    ASSERT_TRUE(caravan->IsCaravan());
    UnitRef raider = MakeUnit(0, x, y);
    raider->SetMovesLeft(16);

    // No battle is fought: nothing could win against this one.
    caravan->SetStoredStat("UnitStat_Attack", 5000.0f);
    caravan->RefreshStats();
    int32_t started = 0;
    EXPECT_EQ(raider->InitiateBattle(caravan.Get(), nullptr, 8, &started), 1);
    // Started is still 1: the attack counts as carried out, and it brings war with the caravan's
    // owner, although no battle took place.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(caravan->IsDestroyed());
    EXPECT_FALSE(raider->IsDestroyed());
    EXPECT_TRUE(m_World->GetPlayer(0)->IsAtWarWith(1));
    EXPECT_EQ(m_World->BattlesInProgress.load(), 0);
}

TEST_F(UnitArmyTest, AUnitEntersADungeonByNameAndLeavesOnlyByItsName)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CDungeonType> type;
    type.Attach(FindDungeonType("Dungeon_Cavern"));
    ASSERT_TRUE(type);
    SmartPtr<CDungeon> dungeon;
    dungeon.Attach(m_World->CreateDungeon("Test_Barrow", x + 1, y, type.Get(), 0));
    ASSERT_TRUE(dungeon);
    UnitRef explorer = MakeKind(ARMY_CHAMPION_L2, x, y);

    // An empty name gives -1, which callers can tell from the 0 for a name that matches no
    // dungeon.
    EXPECT_EQ(explorer->EnterDungeonByName(""), -1);
    EXPECT_EQ(explorer->EnterDungeonByName("No_Such_Dungeon"), 0);
    EXPECT_EQ(explorer->GetDungeon(), nullptr);
    EXPECT_EQ(explorer->LeaveDungeon("Test_Barrow", SVector3{}), 0) << "in no dungeon";
    ASSERT_EQ(explorer->EnterDungeonByName(dungeon->GetName().c_str()), 1);
    EXPECT_EQ(explorer->GetDungeon(), dungeon.Get());
    // Inside a dungeon the unit is off the map, as a member of an army is; leaving registers it
    // again.
    EXPECT_FALSE(explorer->IsRegistered());
    EXPECT_EQ(dungeon->PeekExplorer(), explorer.Get());

    // A wrong name is refused without side effects: the explorer is still inside, so the right
    // name can succeed afterwards.
    EXPECT_EQ(explorer->LeaveDungeon("Some_Other_Name", SVector3{}), 0);
    EXPECT_EQ(explorer->GetDungeon(), dungeon.Get());
    EXPECT_EQ(explorer->LeaveDungeon(dungeon->GetName().c_str(), SVector3{}), 1);
    EXPECT_EQ(explorer->GetDungeon(), nullptr);
    // Leaving clears the room as well as the dungeon; -1 stands for being in no room.
    EXPECT_EQ(explorer->GetDungeonRoomIndex(), -1);
    EXPECT_TRUE(explorer->IsRegistered());
    EXPECT_EQ(dungeon->PeekExplorer(), nullptr);
}

TEST_F(UnitArmyTest, AMemberStepsOnlyWhereItsArmyLetsIt)
{
    struct SCase
    {
        const char* what;
        bool transport;
        int32_t stepX;        // from the leader's tile
        int32_t leaderMoves;
        int32_t memberMoves;
        int32_t allowed;
    };
    // Two rules apply. An ordinary member depends on its leader's moves and not on its own: 8 and
    // 0 allow a step two tiles away, 0 and 8 forbid even one. A passenger is the reverse: it needs
    // moves of its own, its transport's do not matter, and it may go no further than one tile.
    const SCase cases[] = {
        {"an army member moves on its leader's moves", false, 2, 8, 0, 1},
        {"a leader without moves holds its members", false, 1, 0, 8, 0},
        {"a passenger steps next to its transport", true, 1, 0, 8, 1},
        {"a passenger goes no further", true, 2, 8, 8, 0},
        {"a passenger without moves stays", true, 1, 8, 0, 0},
    };
    for (const SCase& c : cases) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y)) << c.what;
        UnitRef leader = MakeUnit(0, x, y);
        UnitRef member = MakeUnit(0, x, y);
        leader->SetTransport(c.transport ? 1 : 0);
        ASSERT_EQ(leader->AddArmyMember(member.Get(), 1), 1) << c.what;
        leader->SetMovesLeft(c.leaderMoves);
        member->SetMovesLeft(c.memberMoves);
        EXPECT_EQ(member->CanArmyMemberEnterTile(x + c.stepX, y), c.allowed) << c.what;
    }
}

// A dissolved army leaves its members alone on the map: on the leader's
// tile when it keeps it, else together on a free tile beside it.
TEST_F(UnitArmyTest, ADissolvedArmyPutsItsMembersBackOnTheMap)
{
    for (const int32_t keepTile : {1, 0}) {
        SCOPED_TRACE(keepTile != 0 ? "kept tile" : "a free tile beside");
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef leader = MakeUnit(0, x, y);
        UnitRef first = MakeUnit(0, x, y);
        UnitRef second = MakeUnit(0, x, y);
        ASSERT_EQ(leader->AddArmyMember(first.Get(), 1), 1);
        ASSERT_EQ(leader->AddArmyMember(second.Get(), 1), 1);
        ASSERT_FALSE(first->IsRegistered()) << "a member is off the map";

        leader->DissolveArmy(keepTile);
        // The checks look at the state after pending events have been delivered, so effects of the
        // dissolving that arrive as events are covered too.
        DeliverEvents();
        EXPECT_EQ(leader->GetArmyMemberCount(), 0u);
        EXPECT_FALSE(leader->IsArmy());
        for (const UnitRef& member : {first, second}) {
            EXPECT_EQ(member->GetArmy(), nullptr);
            EXPECT_TRUE(member->IsRegistered());
            EXPECT_FALSE(member->IsDestroyed());
        }
        // The former members share a tile without forming an army again.
        EXPECT_EQ(first->GetTileX(), second->GetTileX());
        EXPECT_EQ(first->GetTileY(), second->GetTileY());
        const int32_t dx = std::abs(first->GetTileX() - x);
        const int32_t dy = std::abs(first->GetTileY() - y);
        if (keepTile != 0) {
            EXPECT_EQ(dx + dy, 0);
        } else {
            // The larger of the two distances is 1 for all eight neighbouring tiles, diagonals
            // included, and 0 for the leader's own tile. For a diagonal neighbour dx + dy would be
            // 2.
            EXPECT_EQ(std::max(dx, dy), 1);
        }
        EXPECT_EQ(leader->GetTileX(), x) << "the leader stays";
    }
}

// The army changes sides with its unit; a creature leaves its wildland only
// when it is taken from the wildlands player.
TEST_F(UnitArmyTest, ANewOwnerTakesTheArmyAndFreesAWildlandsCreature)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef leader = MakeUnit(0, x, y);
    UnitRef member = MakeUnit(0, x, y);
    ASSERT_EQ(leader->AddArmyMember(member.Get(), 1), 1);
    const int32_t hitPoints = leader->GetHitPoints();
    // Called on the leader alone; the member follows through the army, which stays together under
    // the new owner.
    leader->SetOwner(1);
    EXPECT_EQ(member->GetOwner(), 1);
    EXPECT_EQ(member->GetArmy(), leader.Get());
    EXPECT_EQ(leader->GetHitPoints(), hitPoints);
    EXPECT_FALSE(leader->IsDestroyed());

    const int32_t wildlands = m_World->WildlandsPlayerIndex;
    // The index is -1 when there is no such player, and it is used as an owner below.
    ASSERT_NE(wildlands, -1);
    struct SCase
    {
        const char* what;
        int32_t from;
        int32_t keyAfter;
    };
    const SCase cases[] = {
        {"a creature of the wildlands", wildlands, -1},
        {"a unit of another player", 1, 7},
    };
    for (const SCase& c : cases) {
        UnitRef unit = MakeUnit(c.from, x + 1, y);
        ASSERT_TRUE(unit) << c.what;
        // Both units get the same key and the same new owner, so the previous owner is the one
        // thing that decides whether the key is reset to -1 or stays 7.
        unit->SetWildlandsKey(7);
        unit->SetOwner(0);
        EXPECT_EQ(unit->GetOwner(), 0) << c.what;
        EXPECT_EQ(unit->GetWildlandsKey(), c.keyAfter) << c.what;
    }
}

TEST_F(UnitArmyTest, JoiningACityKeepsAChampionStationedAndUsesUpOtherUnits)
{
    SmartPtr<CCity> city = MakeCity(0, "Haven");
    ASSERT_TRUE(city);
    // Units stationed in the city are counted through this object, so its group count shows who
    // really entered.
    CSelectableObject* hub = HubGroup(*city);
    ASSERT_NE(hub, nullptr);
    const int32_t x = city->GetHubTileX() + 1;
    const int32_t y = city->GetHubTileY();

    UnitRef champion = MakeKind(ARMY_CHAMPION_L2, x, y);
    champion->JoinCity(city.Get());
    EXPECT_TRUE(champion->IsInThisCity(city.Get()));
    EXPECT_FALSE(champion->IsDestroyed());

    // A plain unit's army enters first; the unit itself is used up.
    UnitRef settler = MakeUnit(0, x, y);
    UnitRef escort = MakeUnit(0, x, y);
    ASSERT_EQ(settler->AddArmyMember(escort.Get(), 1), 1);
    settler->JoinCity(city.Get());
    EXPECT_TRUE(settler->IsDestroyed());
    EXPECT_TRUE(escort->IsInThisCity(city.Get()));
    // The champion and the escort make 2; the settler was used up and is not counted.
    EXPECT_EQ(hub->GetGroupedObjectCount(), 2u);

    // Entering by the hub's tile or the city's id, and not at all where no
    // city stands.
    UnitRef byTile = MakeUnit(0, x, y);
    // Unlike JoinCity, entering does not use up a plain unit: both this one and the next are added
    // to the hub's group.
    EXPECT_EQ(byTile->EnterCityAtTile(city->GetHubTileX(), city->GetHubTileY()), 1);
    UnitRef byId = MakeUnit(0, x, y);
    EXPECT_EQ(byId->EnterCityByID(city->GetCityID()), 1);
    UnitRef nowhere = MakeUnit(0, x, y);
    // The tile next to the hub, where the unit already stands, holds no city, so it stays outside.
    EXPECT_EQ(nowhere->EnterCityAtTile(x, y), 0);
    EXPECT_EQ(nowhere->EnterCity(nullptr), 0);
    // Two from before plus byTile and byId make 4; the two refused attempts added nothing.
    EXPECT_EQ(hub->GetGroupedObjectCount(), 4u);
}
