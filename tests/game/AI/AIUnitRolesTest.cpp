/*
 * Checks how the AI sorts unit types into roles and how those roles feed its counts and training
 * choices. The first fixture builds unit types from small XML elements, so that classification
 * runs on loaded data; the second places units by hand in a test world, lets player 0 give its
 * orders and then reads the role counts and training inputs. Roles are stored on the shared unit
 * types, so both the threads of one test and the teardown of the second fixture have to respect
 * that sharing.
 */
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "tests/game/AI/AITestWorld.h"
#include "tests/game/Defs/GameItemTypeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
// Item types of each kind the roles look at, and unit types read from
// small elements.
class AIUnitRoles : public CGameItemTypeTest
{
protected:
    void SetUp() override
    {
        CGameItemTypeTest::SetUp();
        // Bow and Staff carry two Type elements, so their first type alone does not tell them from
        // Sword. Sword is a weapon of neither ranged kind, which lets a row hold equipment and
        // still end as a fighter.
        ReadXml("<GameItemTypes>"
                "<GameItemType InternalName='Bow'><Type>Weapon</Type><Type>Defense</Type>"
                "<WeaponType>Bow</WeaponType><CanBeEquipped>1</CanBeEquipped></GameItemType>"
                "<GameItemType InternalName='Staff'><Type>Weapon</Type><Type>Defense</Type>"
                "<WeaponType>Staff</WeaponType><CanBeEquipped>1</CanBeEquipped></GameItemType>"
                "<GameItemType InternalName='Pony'><Type>Mount</Type><CanBeEquipped>1</CanBeEquipped></GameItemType>"
                "<GameItemType InternalName='Sword'><Type>Weapon</Type><WeaponType>OneHanded</WeaponType>"
                "<CanBeEquipped>1</CanBeEquipped></GameItemType>"
                "</GameItemTypes>");
    }

    // Wraps the body in a UnitType element, loads it and looks the result up by name. Both strings
    // are pasted in unescaped, so they must already be valid XML. A failed lookup shows as an
    // empty pointer, which the callers assert on.
    static SmartPtr<CUnitType> ReadUnit(const std::string& name, const std::string& body)
    {
        ReadXml("<UnitTypes><UnitType InternalName='" + name + "'>" + body + "</UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name.c_str()));
        return type;
    }
};

const char* const BUILD_TOWN =
    "<GameModifier><ModType>Unit</ModType><Attribute>UnlockAction</Attribute><StrVal>BuildTown</StrVal></GameModifier>";
} // namespace

// The first test that holds decides: trader, founder, scout, then the first
// bow, staff or mount in the equipment list, else fighter.
TEST_F(AIUnitRoles, UnitTypesByTheirLists)
{
    struct SCase { const char* name; std::string body; int32_t role; };
    // Rows mix clues on purpose to pin the order of the tests: Caravan, Settlers and Rangers also
    // hold a bow or a pony, yet the earlier test wins. HorseArchers and Lancers own the same two
    // items in opposite order and get different roles, while in Archers the sword decides nothing
    // and the search goes on to the bow.
    const SCase cases[] = {
        {"Caravan", "<IsCaravan>1</IsCaravan><Equipment>Bow</Equipment>", CAIOpponent::ROLE_TRADER},
        {"Settlers", std::string(BUILD_TOWN) + "<Equipment>Pony</Equipment>", CAIOpponent::ROLE_FOUNDER},
        {"Rangers", "<Ability>Scout</Ability><Equipment>Bow</Equipment>", CAIOpponent::ROLE_SCOUT},
        {"Archers", "<Equipment>Sword</Equipment><Equipment>Bow</Equipment>", CAIOpponent::ROLE_RANGED},
        {"Magi", "<Equipment>Staff</Equipment>", CAIOpponent::ROLE_RANGED},
        {"HorseArchers", "<Equipment>Bow</Equipment><Equipment>Pony</Equipment>", CAIOpponent::ROLE_RANGED},
        {"Lancers", "<Equipment>Pony</Equipment><Equipment>Bow</Equipment>", CAIOpponent::ROLE_MOUNTED},
        {"Swords", "<Equipment>Sword</Equipment>", CAIOpponent::ROLE_FIGHTER},
        {"Peasants", "<DisplayName>Peasants</DisplayName>", CAIOpponent::ROLE_FIGHTER},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<CUnitType> type = ReadUnit(c.name, c.body);
        ASSERT_TRUE(type);
        EXPECT_EQ(CAIOpponent::ClassifyUnitType(type.Get()), c.role);
    }
    // No type gives no role, rather than falling through to fighter.
    EXPECT_EQ(CAIOpponent::ClassifyUnitType(nullptr), CAIOpponent::ROLE_NONE);
}

// The unit types are shared: players classifying at once write each role
// once, and a role already set is never written again.
TEST_F(AIUnitRoles, ClassifiedOnceForEveryPlayer)
{
    const SmartPtr<CUnitType> lancers = ReadUnit("Lancers", "<Equipment>Pony</Equipment>");
    const SmartPtr<CUnitType> set = ReadUnit("Guards", "<Equipment>Bow</Equipment>");
    ASSERT_TRUE(lancers && set);
    // The bow alone would make this type ranged, so a fighter role that survives the threads shows
    // that the stored value was respected.
    set->SetAIUnitRole(CAIOpponent::ROLE_FIGHTER);
    std::vector<std::thread> players;
    for (int i = 0; i < 4; ++i) {
        players.emplace_back([] { CAIOpponent::ClassifyUnitTypes(); });
    }
    // Joining first makes the threads' writes visible to the checks below; destroying a thread
    // that is still joinable would end the program.
    for (std::thread& player : players) {
        player.join();
    }
    EXPECT_EQ(lancers->GetAIUnitRole(), CAIOpponent::ROLE_MOUNTED);
    EXPECT_EQ(CAIOpponent::GetUnitTypeRole(set.Get()), CAIOpponent::ROLE_FIGHTER);
    EXPECT_EQ(CAIOpponent::GetUnitTypeRole(nullptr), CAIOpponent::ROLE_NONE);
}

namespace
{
// The test world with the event centre, unit types of three roles and a
// city of player 0.
class AIUnitCount : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        m_Trader.Attach(FindOrCreateUnitType("Test_Trader"));
        m_Scout.Attach(FindOrCreateUnitType("Test_Scout"));
        m_Fighter.Attach(FindOrCreateUnitType("Test_Fighter"));
        ASSERT_TRUE(m_Trader && m_Scout && m_Fighter);
        // Trader and scout get one deciding mark each; the fighter type is left bare and reaches
        // its role by default.
        ASSERT_EQ(m_Trader->SetField("IsCaravan", "1"), 1);
        m_Scout->SetAbility("Scout");
        m_City = new CCity(9);
        m_World->AddCity(m_City);
        ASSERT_EQ(Self().AddCity(m_City, 1), 1);
    }

    // Units refer to their types, so the world is emptied before the type pointers are dropped and
    // the registry is released. The base teardown comes last, mirroring the setup.
    void TearDown() override
    {
        m_World->Clear();
        DestroyGameEventCenter();
        m_Trader = nullptr;
        m_Scout = nullptr;
        m_Fighter = nullptr;
        ReleaseAllUnitTypes();
        AITestWorld::TearDown();
    }

    // Enters the unit in the world, the sector mapper and its owner's list, after its id, owner
    // and position are set. The returned pointer is borrowed.
    CUnit* PlaceTyped(CUnitType* type, int32_t owner, int32_t id)
    {
        auto* unit = new CUnit(type, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        // The centre of tile 2, 2 at 100 to a tile: 2 * 100 + 50. All units share this tile.
        unit->SetPosition(250.0f, 250.0f, 0.0f);
        m_World->AddUnit(unit);
        m_Mapper->AddObject(unit);
        m_World->GetPlayer(owner)->AddUnit(unit);
        return unit;
    }

    SmartPtr<CUnitType> m_Trader;
    SmartPtr<CUnitType> m_Scout;
    SmartPtr<CUnitType> m_Fighter;
    CCity* m_City = nullptr;
};
} // namespace

// Unit orders count the own living units by role, anew each turn: another
// player's units and destroyed ones are not counted; the settlers and
// scouts per city follow.
TEST_F(AIUnitCount, OrdersCountTheUnitsByRole)
{
    PlaceTyped(m_Trader.Get(), 0, 1);
    PlaceTyped(m_Scout.Get(), 0, 2);
    PlaceTyped(m_Fighter.Get(), 0, 3);
    // The destroyed unit stays in its player's list, so the count has to skip it by its flag.
    PlaceTyped(m_Fighter.Get(), 0, 4)->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);
    PlaceTyped(m_Fighter.Get(), 1, 5);
    Self().OrderUnits();
    // The second call exposes counts that are not reset: the lone trader would then read 2.
    Self().OrderUnits();
    EXPECT_EQ(Self().GetUnitRoleCount(CAIOpponent::ROLE_TRADER), 1);
    EXPECT_EQ(Self().GetUnitRoleCount(CAIOpponent::ROLE_SCOUT), 1);
    EXPECT_EQ(Self().GetUnitRoleCount(CAIOpponent::ROLE_FIGHTER), 1);
    EXPECT_EQ(Self().GetUnitRoleCount(CAIOpponent::ROLE_FOUNDER), 0);
    EXPECT_EQ(Self().GetUnitRoleCount(99), 0);
    const CAIOpponent::STrainingInputs inputs = Self().GatherTrainingInputs();
    // One scout over the single city gives 1.0; no founder was placed, so the settlers' figure is
    // 0.
    EXPECT_FLOAT_EQ(inputs.scoutsPerCity, 1.0f);
    EXPECT_FLOAT_EQ(inputs.settlersPerCity, 0.0f);
    EXPECT_EQ(inputs.traderCount, 1);
}

// With 201 units the player trains nothing anywhere; nothing is posted.
TEST_F(AIUnitCount, TwoHundredAndOneUnitsTrainNothing)
{
    for (int32_t id = 1; id <= 201; ++id) {
        PlaceTyped(m_Fighter.Get(), 0, id);
    }
    // No orders have run here, so the unit total does not depend on the role counts.
    const CAIOpponent::STrainingInputs inputs = Self().GatherTrainingInputs();
    EXPECT_EQ(inputs.unitCount, 201u);
    // Compared with a count taken beforehand, so events queued during setup do not matter.
    const size_t before = GetGameEventCenter()->GetQueuedCount();
    EXPECT_EQ(Self().ChooseUnitTraining(m_City), 0);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), before);
}
