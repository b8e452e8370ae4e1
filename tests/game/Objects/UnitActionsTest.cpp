// A unit's numbered actions on a live sample game: whether they are
// permitted, their validation texts, and carrying them out.
#include "game/Objects/Unit.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/IsUnitValidSpellTarget.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ArmyTestWorld.h"
#include "tests/game/World/GameEndTestDoubles.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int32_t OWNER = 0;
constexpr int32_t RIVAL = 1;
// These two are levels for SetRelationLevel, not player indexes like the two above.
constexpr int32_t AT_WAR = 2;
constexpr int32_t AT_PEACE = 6;

// Adds to the army test world what the action tests share: the acting player and a table of
// recognisable warning texts. Tests use a unit's validation text to tell which rule refused it.
class UnitActionsTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so its failure is
        // checked again here before the world is used.
        ASSERT_FALSE(HasFatalFailure());
        m_Owner = m_World->GetPlayer(OWNER);
        ASSERT_NE(m_Owner, nullptr);
        ASSERT_NE(m_World->GetPlayer(RIVAL), nullptr);
        // Each warning reads as "text " plus its own key, so a comparison with the text proves
        // which warning was chosen, not just that there was one.
        for (const char* key :
             {"CantDisbandSov", "CityBuildOwnedTile", "CityBuildEmptyTile", "Warning", "CityBuildCityTooClose",
              "CityBuildImpassableTerrain", "CityBuildInvalidTerrain", "CityBuildNoGrain",
              "CityBuildNotEnoughResource", "OutpostBuildOutpostTooClose", "UnitModifier_PerkNotChampion",
              "UnitModfier_PerkAlreadyOn"}) {
            m_Texts.Set("Warnings", key, std::string("text ") + key);
        }
        // This replaces the text set in the loop. The spacing warning takes two numbers, and the
        // format makes both visible in the result.
        m_Texts.Set("Warnings", "OutpostBuildOutpostTooClose", "%d apart, %d away");
    }

    // An open tile with two more open ones east of it.
    void OpenTile(int32_t& x, int32_t& y)
    {
        // A fatal assertion needs a function returning void, so the tile comes back through the
        // two references.
        ASSERT_TRUE(FindOpenRow(x, y));
    }

    // An empty land tile of the player's territory two or more tiles from
    // (x, y).
    bool FindTerritoryTile(int32_t player, int32_t x, int32_t y, int32_t& outX, int32_t& outY) const
    {
        // Scans the 11 by 11 square around the centre row by row from the lowest y; the first tile
        // that passes is the answer.
        for (int32_t dy = -5; dy <= 5; ++dy) {
            for (int32_t dx = -5; dx <= 5; ++dx) {
                // One axis at two or more is enough: (2, 0) and (1, -2) count as apart, (1, 1)
                // does not.
                const bool apart = std::abs(dx) >= 2 || std::abs(dy) >= 2;
                if (apart && m_World->GetTileOwner(x + dx, y + dy) == player &&
                    m_World->GetTileTerrainVariant(x + dx, y + dy) != 0 &&
                    m_World->MapData->GetTileTerrainCategory(x + dx, y + dy) == TERRAIN_CATEGORY_LAND &&
                    m_World->IsTileEmpty(x + dx, y + dy, true, true, true, true, false, false, false, true, true)) {
                    // The results are written only on success; on false the caller's values stay
                    // as they were.
                    outX = x + dx;
                    outY = y + dy;
                    return true;
                }
            }
        }
        return false;
    }

    // Looked up again in SetUp for each test, and not released by the fixture.
    CPlayer* m_Owner = nullptr;
    CTestTextTables m_Texts;
};
} // namespace

// Runs a table through CanPerformAction with the second argument as 0 for showing the action and 1
// for ordering it. The unit stands alone, so the third argument, which lets army members answer,
// has nobody else to ask.
TEST_F(UnitActionsTest, FixedActionsAnswerTheSameForEveryUnit)
{
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef unit = MakeUnit(OWNER, x, y);
    ASSERT_TRUE(unit);
    struct SCase { const char* name; int32_t action; int32_t command; bool allowed; };
    const SCase cases[] = {
        {"cancel channeling, display", 21, 0, true},
        {"cancel channeling, order", 21, 1, true},
        {"cast a spell, display", 22, 0, false},
        {"cast a spell, order", 22, 1, false},
        {"no action", 0, 0, false},
        {"harvest", 11, 0, false},
        {"information, order", 13, 1, true},
        {"computer-player information, order", 15, 1, false},
        {"rename outside a campaign", 26, 0, true},
        {"equipment window of a non-champion", 20, 0, false},
        {"build a town without the unlock", 1, 0, false},
        {"guard, its own action", 18, 0, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unit->CanPerformAction(c.action, c.command, 1), c.allowed);
    }
    // A rival's unit takes no orders from here.
    UnitRef rival = MakeUnit(RIVAL, x + 1, y);
    ASSERT_TRUE(rival);
    // The same action is still allowed for display, which shows that the refusal below comes from
    // the order flag and not from the action.
    EXPECT_TRUE(rival->CanPerformAction(CUnit::ACTION_GUARD, 0, 0));
    EXPECT_FALSE(rival->CanPerformAction(CUnit::ACTION_GUARD, 1, 0));
}

// Keeps the unit type, the unlock and the city fixed while changing first the position and then
// the relation, so each refusal has one possible cause.
TEST_F(UnitActionsTest, LaySiegeNeedsACityBesideItAtWar)
{
    SmartPtr<CCity> city = MakeCity(RIVAL, "Besieged");
    ASSERT_TRUE(city);
    const int32_t hubX = city->GetHubTileX();
    const int32_t hubY = city->GetHubTileY();
    // Pike companies are drilled for sieges.
    UnitRef beside = MakeUnit(OWNER, hubX - 1, hubY, "Pike_Company");
    UnitRef corner = MakeUnit(OWNER, hubX - 1, hubY - 1, "Pike_Company");
    ASSERT_TRUE(beside);
    ASSERT_TRUE(corner);

    m_Owner->SetRelationLevel(RIVAL, AT_WAR);
    // The action belongs to the player's unlocks, so it has to be opened before a positive answer
    // can be expected.
    m_Owner->UnlockUnitAction("LaySiege");
    EXPECT_TRUE(beside->CanPerformAction(CUnit::ACTION_LAY_SIEGE, 0, 0));
    EXPECT_FALSE(corner->CanPerformAction(CUnit::ACTION_LAY_SIEGE, 0, 0)) << "a corner is not beside";

    m_Owner->SetRelationLevel(RIVAL, AT_PEACE);
    // The unit has not moved since it was allowed to lay siege; only the relation went from 2 to
    // 6.
    EXPECT_FALSE(beside->CanPerformAction(CUnit::ACTION_LAY_SIEGE, 0, 0)) << "not at war";
}

// Asks the same unit before and after it joins an army, then a third unit that is inside a city.
// The first two positive answers are the baseline: without them a later refusal could come from a
// missing unlock.
TEST_F(UnitActionsTest, OnlyAUnitAloneOutsideCitiesFortifiesOrExplores)
{
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef leader = MakeUnit(OWNER, x, y);
    UnitRef member = MakeUnit(OWNER, x, y);
    ASSERT_TRUE(leader);
    ASSERT_TRUE(member);
    m_Owner->UnlockUnitAction("Fortify");
    EXPECT_TRUE(member->CanPerformAction(CUnit::ACTION_FORTIFY, 0, 0));
    EXPECT_TRUE(member->CanPerformAction(CUnit::ACTION_AUTO_EXPLORE, 0, 0));

    ASSERT_EQ(leader->AddArmyMember(member.Get(), 1), 1);
    // Membership alone changes the answer: the unit is still on the same tile with the same owner.
    EXPECT_FALSE(member->CanPerformAction(CUnit::ACTION_FORTIFY, 0, 0));
    EXPECT_FALSE(member->CanPerformAction(CUnit::ACTION_AUTO_EXPLORE, 0, 0));
    EXPECT_TRUE(leader->CanPerformAction(CUnit::ACTION_FORTIFY, 0, 0)) << "the leader is in no army";

    SmartPtr<CCity> city = MakeCity(OWNER, "Keep");
    ASSERT_TRUE(city);
    UnitRef inside = MakeUnit(OWNER, city->GetHubTileX(), city->GetHubTileY());
    ASSERT_TRUE(inside);
    // Entering must have succeeded, as the refusal below rests on the unit being in the city and
    // not merely on its hub tile.
    ASSERT_EQ(inside->EnterCity(city.Get()), 1);
    EXPECT_FALSE(inside->CanPerformAction(CUnit::ACTION_FORTIFY, 0, 0));
}

// Follows an army of a militia leader and a pioneer through asking, validating and performing. The
// army flag decides whether members may answer for the leader, and the build must then use up the
// member that can do it, not the unit that received the order.
TEST_F(UnitActionsTest, AnArmyActsThroughTheFirstMemberThatMay)
{
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef leader = MakeUnit(OWNER, x, y);
    UnitRef pioneer = MakeUnit(OWNER, x, y, "Pioneer");
    ASSERT_TRUE(leader);
    ASSERT_TRUE(pioneer);
    ASSERT_EQ(leader->AddArmyMember(pioneer.Get(), 1), 1);

    // With the army flag at 0 the leader answers for itself and may not build; with 1, on the next
    // line, the pioneer's ability is enough.
    EXPECT_FALSE(leader->CanPerformAction(CUnit::ACTION_BUILD_TOWN, 0, 0));
    EXPECT_TRUE(leader->CanPerformAction(CUnit::ACTION_BUILD_TOWN, 0, 1));
    EXPECT_FALSE(leader->CanPerformAction(CUnit::ACTION_PROPOSE, 0, 1)) << "a proposal is never the army's";
    std::string text;
    std::string name;
    // The sixth argument is the army flag, so the improvement name that comes back is the
    // pioneer's, although the leader was asked.
    EXPECT_EQ(leader->ValidateActionAtOwnTile(CUnit::ACTION_BUILD_IMPROVEMENT, 0, 1, &text, -1, 1, &name), 1)
        << text;
    EXPECT_EQ(name, "Outpost");

    // The leader cannot build: its pioneer does, on the leader's tile, and
    // leaves the army as it settles.
    EXPECT_EQ(leader->PerformUnitAction(CUnit::ACTION_BUILD_IMPROVEMENT, 0, -1), 1);
    // The build takes effect through the event queue. The tile and the units are looked at only
    // after delivery.
    DeliverEvents();
    SmartPtr<CImprovement> built;
    built.Attach(m_World->GetImprovementAtTile(x, y));
    EXPECT_TRUE(built);
    EXPECT_TRUE(pioneer->IsDestroyed());
    EXPECT_FALSE(leader->IsDestroyed());
    // The pioneer was the only member, so its settling takes the count from 1 to 0.
    EXPECT_EQ(leader->GetArmyMemberCount(), 0u);
}

// The sovereign may not disband while a member of its army could, so the refusal shows that the
// request was not passed on. The recording presentation counts the windows and boxes that the
// calls would open.
TEST_F(UnitActionsTest, DisbandingIsNeverHandedToTheArmy)
{
    CScopedRecordingPresentation recording;
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef sovereign = MakeUnit(OWNER, x, y, "Sovereign_Human_Male", 1, true, true);
    UnitRef member = MakeUnit(OWNER, x, y);
    ASSERT_TRUE(sovereign);
    ASSERT_TRUE(member);
    ASSERT_TRUE(sovereign->IsSovereign());
    ASSERT_EQ(sovereign->AddArmyMember(member.Get(), 1), 1);
    // The sample game decides who the local player is, so the expected number of boxes is derived
    // from it instead of fixed.
    const bool local = m_World->LocalPlayerIndex == OWNER;

    std::string text;
    // The army flag is 0 here. PerformUnitAction below has no such argument, and its 0 is what
    // shows that performing does not hand the order to the member either.
    EXPECT_EQ(sovereign->ValidateActionAtOwnTile(CUnit::ACTION_DISBAND, 0, 1, &text, -1, 0, nullptr), 0);
    EXPECT_EQ(text, "text CantDisbandSov");
    EXPECT_EQ(recording.m_Presentation.Count("ShowMessageBox"), 0u) << "no box when asked quietly";

    EXPECT_EQ(sovereign->PerformUnitAction(CUnit::ACTION_DISBAND, 0, -1), 0);
    EXPECT_EQ(recording.m_Presentation.Count("OpenUnitActionScreen"), 0u);
    // A refused order is explained in a box only to the local player: 1 if the owner is local,
    // otherwise 0. The quiet validation above added none to this count.
    EXPECT_EQ(recording.m_Presentation.Count("ShowMessageBox"), local ? 1u : 0u);

    // A plain unit asks for the confirmation; a city guardian may not go.
    EXPECT_EQ(member->LeaveArmy(), 1);
    // The result 1 means that the confirmation was opened, not that the unit is gone. That is why
    // the same unit can still be made a guardian below.
    EXPECT_EQ(member->PerformUnitAction(CUnit::ACTION_DISBAND, 0, -1), 1);
    EXPECT_EQ(recording.m_Presentation.Count("OpenUnitActionScreen"), 1u);
    member->SetCityGuardian(1);
    EXPECT_EQ(member->ValidateActionAtOwnTile(CUnit::ACTION_DISBAND, 0, 1, nullptr, -1, 0, nullptr), 0);
}

// Takes one build order through its three outcomes: refused on foreign land, carried out on an
// open tile, and refused again on that tile once the outpost stands there.
TEST_F(UnitActionsTest, APioneerBuildsItsOutpostOnOpenLandOnly)
{
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef pioneer = MakeUnit(OWNER, x, y, "Pioneer");
    ASSERT_TRUE(pioneer);
    EXPECT_EQ(pioneer->GetUnlockedImprovementName(), "Outpost");

    // On a rival's land the pioneer is refused with the owned-tile text.
    SmartPtr<CCity> rivalCity = MakeCity(RIVAL, "Rivalry");
    ASSERT_TRUE(rivalCity);
    // Ownership of the land has to be worked out again after the city is made, so that
    // FindTerritoryTile can find tiles belonging to the rival.
    m_World->RebuildTerritoryOwnership();
    int32_t rivalX = 0;
    int32_t rivalY = 0;
    ASSERT_TRUE(FindTerritoryTile(RIVAL, rivalCity->GetHubTileX(), rivalCity->GetHubTileY(), rivalX, rivalY));
    std::string text;
    std::string name;
    // ValidateAction is given the tile to judge, so the pioneer can stay where it is. The
    // improvement's name is filled in even when the answer is 0.
    EXPECT_EQ(pioneer->ValidateAction(CUnit::ACTION_BUILD_IMPROVEMENT, rivalX, rivalY, 1, 0, &text, -1, 0, &name),
              0);
    EXPECT_EQ(text, "text CityBuildOwnedTile");
    EXPECT_EQ(name, "Outpost");

    ASSERT_EQ(pioneer->ValidateActionAtOwnTile(CUnit::ACTION_BUILD_IMPROVEMENT, 0, 1, &text, -1, 0, &name), 1)
        << text;
    EXPECT_EQ(pioneer->PerformUnitAction(CUnit::ACTION_BUILD_IMPROVEMENT, 0, -1), 1);
    // The new outpost and the pioneer's end both show only after the queued build has been
    // delivered.
    DeliverEvents();
    SmartPtr<CImprovement> built;
    built.Attach(m_World->GetImprovementAtTile(x, y));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->GetOwner(), OWNER);
    EXPECT_TRUE(pioneer->IsDestroyed()) << "the pioneers settle in what they built";

    // Now the tile is taken.
    UnitRef second = MakeUnit(OWNER, x, y, "Pioneer");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->ValidateActionAtOwnTile(CUnit::ACTION_BUILD_IMPROVEMENT, 0, 1, &text, -1, 0, nullptr), 0);
    EXPECT_EQ(text, "text CityBuildEmptyTile");
}

// Builds one outpost, attaches it to a city, and then tries a second site under two spacing
// settings. Only outposts that belong to a city take part in the spacing rule, so the attachment
// must come before the second validation.
TEST_F(UnitActionsTest, OutpostsOfACityKeepTheirSpacing)
{
    SmartPtr<CCity> home = MakeCity(OWNER, "Home");
    ASSERT_TRUE(home);
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef pioneer = MakeUnit(OWNER, x, y, "Pioneer");
    ASSERT_TRUE(pioneer);
    ASSERT_EQ(pioneer->PerformUnitAction(CUnit::ACTION_BUILD_IMPROVEMENT, 0, -1), 1);
    DeliverEvents();
    SmartPtr<CImprovement> outpost;
    outpost.Attach(m_World->GetImprovementAtTile(x, y));
    ASSERT_TRUE(outpost);
    EXPECT_FALSE(outpost->IsCityOwnedAndUnupgradable()) << "a wild outpost does not count";
    // Joined to the city, the outpost counts for the spacing.
    ASSERT_EQ(home->AddImprovement(outpost.Get(), 0, 0, 0, 0), 1);
    ASSERT_TRUE(outpost->IsCityOwnedAndUnupgradable());

    COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    // The definitions are global and used by more than this test. The value is kept here so that
    // the last line can put it back.
    const int32_t spacing = defs->MinDistancesBetweenOutposts;
    defs->MinDistancesBetweenOutposts = 4;
    // Two tiles east is known to be open from OpenTile, and it fixes the distance to the first
    // outpost at 2.
    UnitRef second = MakeUnit(OWNER, x + 2, y, "Pioneer");
    ASSERT_TRUE(second);
    std::string text;
    EXPECT_EQ(second->ValidateActionAtOwnTile(CUnit::ACTION_BUILD_IMPROVEMENT, 0, 1, &text, -1, 0, nullptr), 0);
    // The first number is the required spacing and the second the distance found: 4 and 2.
    EXPECT_EQ(text, "4 apart, 2 away");
    // A distance equal to the spacing is enough: 2 away is not closer than 2, so the same tile is
    // now accepted.
    defs->MinDistancesBetweenOutposts = 2;
    EXPECT_EQ(second->ValidateActionAtOwnTile(CUnit::ACTION_BUILD_IMPROVEMENT, 0, 1, &text, -1, 0, nullptr), 1)
        << text;
    defs->MinDistancesBetweenOutposts = spacing;
}

// Sends build messages straight to the units' listeners, going round PerformUnitAction and its
// checks. The listener therefore has to compare each message with what the unit may do and where
// it stands before it builds.
TEST_F(UnitActionsTest, TheHostBuildsOnlyWhatTheUnitWasOffered)
{
    CTestLog log;
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef militia = MakeUnit(OWNER, x, y);
    UnitRef pioneer = MakeUnit(OWNER, x + 2, y, "Pioneer");
    ASSERT_TRUE(militia);
    ASSERT_TRUE(pioneer);
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    // The target tile travels in the record's position vector, and the message goes to one unit's
    // own listener. The record is handed over to the event and not deleted here; delivery follows
    // at once, so each call is complete on return.
    const auto forge = [&](CUnit& unit, int32_t tileX, int32_t tileY) {
        auto* record = new CEventData_GenericUnitMsg("BuildImprovement", "Outpost", -1,
                                                     SVector3(float(tileX), float(tileY), 0.0f), 1, 0);
        record->SetSenderPlayer(OWNER);
        centre->PostTo(unit.GetListenerId(), CEvent("Event_GenericUnitMsg", record));
        DeliverEvents();
    };
    // The first message names the militia's own tile, so only the missing build action can refuse
    // it. The second goes to a pioneer standing at x + 2 but names x + 1, so only the place can.
    forge(*militia, x, y);
    forge(*pioneer, x + 1, y);
    SmartPtr<CImprovement> none;
    none.Attach(m_World->GetImprovementAtTile(x, y));
    EXPECT_FALSE(none) << "a militia has no build action";
    none.Attach(m_World->GetImprovementAtTile(x + 1, y));
    EXPECT_FALSE(none) << "a build away from the builder";
    // One error for each refused message, which shows that both reached a listener and were not
    // simply lost.
    EXPECT_EQ(log.Count("ERROR: CUnitListener: unit"), 2u);
    // A builder is used up only by a build that happens, so both units must survive the refusals.
    EXPECT_FALSE(militia->IsDestroyed());
    EXPECT_FALSE(pioneer->IsDestroyed());
}

TEST_F(UnitActionsTest, ConversionWinsBelowTheOdds)
{
    struct SCase { const char* name; int32_t chance; int32_t casterLevel; int32_t targetLevel; int32_t roll; bool won; };
    // The rows fit one rule: the roll's remainder by 100 must be below the chance plus the
    // caster's level minus the target's. For 60 with 5 over 3 the limit is 62, so 161 wins with 61
    // and 62 loses. A sum of 100 or more, such as 90 + 20 - 1 = 109, cannot lose. A negative roll
    // wraps round: -1 becomes 99 and loses, -50 becomes 50 and wins.
    const SCase cases[] = {
        {"60, 5 over 3: remainder 0", 60, 5, 3, 100, true},
        {"60, 5 over 3: remainder 61", 60, 5, 3, 161, true},
        {"60, 5 over 3: remainder 62", 60, 5, 3, 62, false},
        {"60, 5 over 3: remainder 99", 60, 5, 3, 32699, false},
        {"99, equal: remainder 98", 99, 4, 4, 98, true},
        {"99, equal: remainder 99", 99, 4, 4, 99, false},
        {"100 never loses", 100, 4, 4, 99, true},
        {"above 100 never loses", 90, 20, 1, 99, true},
        {"a negative roll counts from the top", 60, 5, 3, -1, false},
        {"a negative roll: remainder 50", 60, 5, 3, -50, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CUnit::IsConversionWon(c.chance, c.casterLevel, c.targetLevel, c.roll), c.won);
    }

    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    // Levels 5 and 3 repeat the table's first rows, so the limit for a chance of 60 is again 62.
    UnitRef caster = MakeUnit(OWNER, x, y, "Militia", 5);
    UnitRef target = MakeUnit(RIVAL, x + 1, y, "Militia", 3);
    ASSERT_TRUE(caster);
    ASSERT_TRUE(target);
    // Without a caster the attempt fails even at a chance of 100.
    EXPECT_EQ(target->TryConversion(nullptr, 100, 1), 0);
    // A roll of 62 is the lowest that fails here, and the owner must stay as it was. The roll of
    // 61 further down is the highest that succeeds and hands the unit to the caster's player.
    EXPECT_EQ(target->TryConversion(caster.Get(), 60, 62), 0);
    EXPECT_EQ(target->GetOwner(), RIVAL);
    EXPECT_EQ(target->TryConversion(caster.Get(), 60, 61), 1);
    EXPECT_EQ(target->GetOwner(), OWNER);
}

// Compares a plain unit with a champion for one modifier that grants an ability and one that
// changes a stat. The ability is refused for two different reasons, and the warning text tells
// them apart.
TEST_F(UnitActionsTest, AnItemsAbilityReachesOnlyAChampionWithoutIt)
{
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef plain = MakeUnit(OWNER, x, y);
    UnitRef champion = MakeUnit(OWNER, x + 1, y, "NPC_Hero_Maelis", 1, true);
    ASSERT_TRUE(plain);
    ASSERT_TRUE(champion);
    ASSERT_TRUE(champion->IsChampion());
    SmartPtr<COrvaneGameModifier> unlock(new COrvaneGameModifier());
    unlock->SetKeepAlive(0);
    unlock->SetModType("Unit", 1);
    unlock->Attribute = "UnlockUnitAbility";
    // The value names the ability. The option looked up further down uses the same name, which is
    // what makes the champion's second request a repeat.
    unlock->StrVal = "History_Scholar";
    SmartPtr<COrvaneGameModifier> stat(new COrvaneGameModifier());
    stat->SetKeepAlive(0);
    stat->SetModType("Unit", 1);
    stat->Attribute = "AdjustUnitStat";

    std::string warning;
    // Only the ability modifier is restricted: a stat change, or no modifier at all, is accepted
    // for a unit that is no champion.
    EXPECT_EQ(plain->CanReceiveModifier(stat.Get(), &warning), 1);
    EXPECT_EQ(plain->CanReceiveModifier(nullptr, &warning), 1);
    EXPECT_EQ(plain->CanReceiveModifier(unlock.Get(), &warning), 0);
    EXPECT_EQ(warning, "text UnitModifier_PerkNotChampion");
    // The warning pointer is optional, and this acceptance shows that the later refusal comes from
    // the added ability and not from the champion.
    EXPECT_EQ(champion->CanReceiveModifier(unlock.Get(), nullptr), 1);

    SmartPtr<CAbilityBonusOption> option;
    option.Attach(FindAbilityBonusOption("History_Scholar"));
    ASSERT_TRUE(option);
    ASSERT_EQ(champion->AddAbilityBonusOption(option.Get()), 1);
    EXPECT_EQ(champion->HasAbilityOption(option.Get()), 1);
    EXPECT_EQ(plain->HasAbilityOption(option.Get()), 0);
    EXPECT_EQ(champion->CanReceiveModifier(unlock.Get(), &warning), 0);
    EXPECT_EQ(warning, "text UnitModfier_PerkAlreadyOn");
}

// Drives the visitor by hand over three units on one tile. It counts each unit that the spell may
// target and, when given a list, also stores it there in the order of the visits.
TEST_F(UnitActionsTest, ASpellClickedOnATileCollectsTheUnitsItMayTarget)
{
    // A ward for friendly units only.
    SmartPtr<CSpellDef> ward;
    if (CSpellRepository* spells = GetSpellRepository()) {
        ward.Attach(spells->FindSpell("Spell_WardOfClarity"));
    }
    ASSERT_TRUE(ward);
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef caster = MakeUnit(OWNER, x, y);
    UnitRef rival = MakeUnit(RIVAL, x + 1, y);
    UnitRef first = MakeUnit(OWNER, x + 1, y);
    UnitRef second = MakeUnit(OWNER, x + 1, y);
    ASSERT_TRUE(caster && rival && first && second);

    std::vector<CBasicGameObject*> targets;
    {
        CIsUnitValidSpellTarget collect(caster.Get(), ward.Get(), &targets);
        // The rival is visited first, so a wrongly accepted unit would appear as targets[0] and
        // push the count to 3.
        for (CUnit* unit : {rival.Get(), first.Get(), second.Get()}) {
            collect.Visit(unit);
        }
        // A null object is turned down and must not raise the count, which is read on the next
        // line.
        EXPECT_FALSE(collect.Test(nullptr));
        EXPECT_EQ(collect.GetCount(), 2u);
    }
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], first.Get());
    EXPECT_EQ(targets[1], second.Get());
    // The stored pointers carry references that the owner of the list has to give back.
    ReleaseAllAndClear(targets);

    // Counting alone needs no list; without a spell nothing qualifies.
    CIsUnitValidSpellTarget count(caster.Get(), ward.Get(), nullptr);
    count.Visit(first.Get());
    EXPECT_EQ(count.GetCount(), 1u);
    CIsUnitValidSpellTarget none(caster.Get(), nullptr, nullptr);
    none.Visit(first.Get());
    EXPECT_EQ(none.GetCount(), 0u);
}

// Sends command numbers as the action bar does, each with a key state: 1 for a press, 0 for a
// release. Every command is tried in an order that lets a wrong reaction be seen before the right
// one changes the state.
TEST_F(UnitActionsTest, TheActionBarCommandsActOnlyForTheLocalPlayersUnits)
{
    CScopedRecordingPresentation recording;
    // The local player is set explicitly, because commands to units of other players are ignored
    // and the whole test depends on which unit counts as local.
    m_World->LocalPlayerIndex = OWNER;
    m_Owner->UnlockUnitAction("Fortify");
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef own = MakeUnit(OWNER, x, y);
    UnitRef rival = MakeUnit(RIVAL, x + 2, y);
    ASSERT_TRUE(own && rival);

    // Command numbers are a numbering of their own: disbanding is command 19 here but action 27 in
    // the call recorded at the end.
    const int32_t COMMAND_FORTIFY = 17;
    const int32_t COMMAND_DISBAND = 19;
    const int32_t COMMAND_AUTO_EXPLORE = 8;
    rival->HandleUnitCommand(COMMAND_FORTIFY, 1);
    EXPECT_FALSE(rival->IsInOrderState3Chain());
    // The key state 2 must do nothing; if it toggled the order, the real press below would switch
    // it off again.
    own->HandleUnitCommand(COMMAND_FORTIFY, 2);
    EXPECT_FALSE(own->IsInOrderState3Chain()) << "neither a press nor a release";
    own->HandleUnitCommand(COMMAND_FORTIFY, 1);
    EXPECT_TRUE(own->IsInOrderState3Chain());
    own->HandleUnitCommand(COMMAND_FORTIFY, 1);
    EXPECT_FALSE(own->IsInOrderState3Chain()) << "a second press leaves the fortification";

    // Auto-explore toggles on the key's release.
    own->HandleUnitCommand(COMMAND_AUTO_EXPLORE, 0);
    EXPECT_EQ(own->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_EXPLORE);
    EXPECT_EQ(own->GetOrderFlag(6), 1);
    own->HandleUnitCommand(COMMAND_AUTO_EXPLORE, 0);
    // Only the leaving of the explore mode is required here, together with its order flag going
    // back to 0.
    EXPECT_NE(own->GetMoveModeCode(), CMobileGameObject::MOVE_MODE_EXPLORE);
    EXPECT_EQ(own->GetOrderFlag(6), 0);

    rival->HandleUnitCommand(COMMAND_DISBAND, 1);
    // The rival's command comes first, while the count is still 0, so the single screen counted
    // below can only be the own unit's.
    EXPECT_EQ(recording.m_Presentation.Count("OpenUnitActionScreen"), 0u);
    own->HandleUnitCommand(COMMAND_DISBAND, 1);
    ASSERT_EQ(recording.m_Presentation.Count("OpenUnitActionScreen"), 1u);
    // The recorded call holds the unit's id, the action number and a final 0, separated by bars.
    EXPECT_EQ(recording.m_Presentation.m_Calls.back(),
              "OpenUnitActionScreen " + std::to_string(own->GetObjectID()) + "|27|0");
}

// An immobilised unit takes no step: while it channels and while an
// "Immobilize" modifier holds it. A caravan on its route never fortifies
// and walks on its own orders.
TEST_F(UnitActionsTest, ImmobilisedUnitsStayAndCaravansNeverFortify)
{
    int32_t x = 0;
    int32_t y = 0;
    OpenTile(x, y);
    UnitRef unit = MakeUnit(OWNER, x, y);
    ASSERT_TRUE(unit);
    // The unit gets moves first, so that the refusals below cannot be put down to an empty
    // allowance.
    unit->SetMovesLeft(8);
    ASSERT_TRUE(unit->CanMove());
    unit->BeginChannelling(2, nullptr);
    EXPECT_FALSE(unit->CanMove()) << "channelling";
    unit->CancelChanneling();
    EXPECT_TRUE(unit->CanMove());

    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->ModType = "Unit";
    modifier->Attribute = "Immobilize";
    // A duration of 1 is used up by the single UpdateTemporaryModifiers call below.
    modifier->Duration = 1;
    SmartPtr<COrvaneGameModifierInstance> hold;
    // The unit holds an instance made from the modifier, not the modifier itself.
    hold.Attach(CreateGameModifierInstance(modifier.Get()));
    ASSERT_EQ(unit->AddTemporaryModifier(hold.Get()), 1);
    EXPECT_FALSE(unit->CanMove()) << "held by the modifier";
    unit->UpdateTemporaryModifiers();
    EXPECT_TRUE(unit->CanMove()) << "the modifier ran out";

    SmartPtr<CUnitType> traderType;
    traderType.Attach(FindUnitTypeByName("Trader"));
    ASSERT_TRUE(traderType);
    SmartPtr<CMobileGameObject> made;
    made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_CARAVAN, OWNER, "Trader", x + 1, y,
                                           traderType.Get(), 1, 1, -1, -1, -1));
    // The world returns a mobile object of the class asked for by code. The cast gives null if
    // that is not a unit, which the next line catches.
    UnitRef caravan(dynamic_cast<CUnit*>(made.Get()));
    ASSERT_TRUE(caravan);
    EXPECT_TRUE(caravan->IsAutomated());
    EXPECT_FALSE(unit->IsAutomated());
    m_Owner->UnlockUnitAction("Fortify");
    // Both units have the same owner and so the same unlock. The plain unit's positive answer
    // shows that it works, leaving the caravan itself as the reason for the refusal below.
    EXPECT_TRUE(unit->CanPerformAction(CUnit::ACTION_FORTIFY, 0, 0));
    EXPECT_FALSE(caravan->CanPerformAction(CUnit::ACTION_FORTIFY, 0, 0));
    EXPECT_TRUE(caravan->CanPerformAction(CUnit::ACTION_GUARD, 0, 0));
}
