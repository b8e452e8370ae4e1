// The tactical map view's orders on a started battle: the right click's
// ladder (attack in reach, approach out of reach, an own unit stops the
// walk, an empty tile in the range walks there) and the spells cast at once.

#include "game/Screens/TacticalMapViewWindow.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalBattle.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/Spells/SpellDef.h"
#include "tests/game/Screens/TacticalMapViewFixture.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TacticalMapViewOrdersTest : public CTacticalMapViewTest
{
protected:
    void SetUp() override
    {
        CTacticalMapViewTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        BuildBattlefield();
        Place(A(), 2, 5);
        A().SetMovesLeft(3);
        m_View->SelectUnit(&A());
    }
};
} // namespace

// The enemy within reach is struck; one out of reach becomes the unit's
// path target; a unit of the own side only stops the walk under way.
TEST_F(TacticalMapViewOrdersTest, TheRightClickLadderAttacksApproachesOrStops)
{
    CTacticalUnit* friendly = AddUnitBeside(A(), 2, 8);
    ASSERT_NE(friendly, nullptr);
    struct SCase
    {
        const char* name;
        bool onFriend;
        int32_t enemyX;
        CTacticalUnit* meleeTarget;
        CTacticalUnit* approachTarget;
        bool stillWalking;
    };
    const SCase cases[] = {
        {"enemy in reach", false, 3, &E(), nullptr, false},
        {"enemy out of reach", false, 9, nullptr, &E(), true},
        {"own unit", true, 9, nullptr, nullptr, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place(A(), 2, 5);
        Place(E(), c.enemyX, 5);
        A().CancelMove();
        A().SetApproachTarget(nullptr);
        A().SetLastMeleeTarget(nullptr);
        A().SetCanMove(1);
        A().SetCanAttack(1);
        A().SetMovesLeft(3);
        if (c.onFriend) {
            // A walk planned before the click, which the click stops.
            ASSERT_EQ(A().SetPathToTile(2, 2), 1);
            ASSERT_TRUE(A().HasDestination());
        }
        CTacticalUnit* target = c.onFriend ? friendly : &E();
        m_View->GiveRightClickOrder(PickOf(target, target->GetTileX(), target->GetTileY()));
        EXPECT_EQ(A().GetLastMeleeTarget(), c.meleeTarget);
        EXPECT_EQ(A().GetApproachTarget(), c.approachTarget);
        EXPECT_EQ(A().HasDestination(), c.stillWalking);
        EXPECT_TRUE(m_View->IsDefaultMode());
    }
}

// An empty tile outside the movement area plays a click and orders nothing;
// one inside it is walked to.
TEST_F(TacticalMapViewOrdersTest, AnEmptyTileIsWalkedToOnlyInsideTheRange)
{
    Place(E(), 9, 9);
    m_View->GiveRightClickOrder(PickOf(nullptr, 10, 5));
    EXPECT_FALSE(A().HasDestination());
    EXPECT_TRUE(m_View->IsDefaultMode());

    m_View->GiveRightClickOrder(PickOf(nullptr, 4, 5));
    EXPECT_TRUE(A().HasDestination());
    EXPECT_EQ(A().GetDestination(), CGridPoint(4, 5));
    EXPECT_EQ(m_View->GetTileHighlight()->IsShown(), 0);
}

// A spell for every enemy (target kind 6) goes off at once, and so does one
// whose range for the caster is 0; a spell with a range enters targeting.
TEST_F(TacticalMapViewOrdersTest, SpellsWithoutATargetOrARangeAreCastAtOnce)
{
    const std::string offensive = "<SpellType>Tactical</SpellType><SpellClass>Offensive</SpellClass>";
    LoadSpells({
        {"ViewAllEnemies", offensive + "<SpellTargetType>AllEnemyUnits</SpellTargetType><Range>4</Range>"},
        {"ViewNoRange", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Range>0</Range>"},
        {"ViewRanged", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Range>3</Range>"},
    });
    Place(E(), 9, 5);
    struct SCase
    {
        const char* spell;
        bool castAtOnce;
    };
    for (const SCase& c : {SCase{"ViewAllEnemies", true}, SCase{"ViewNoRange", true}, SCase{"ViewRanged", false}}) {
        SCOPED_TRACE(c.spell);
        m_View->SetDefaultMode();
        A().SetCastThisTurn(0);
        A().SetCanAttack(1);
        A().SetCanMove(1);
        const SmartPtr<CSpellDef> spell = Spell(c.spell);
        m_View->BeginSpellCast(spell.Get());
        EXPECT_EQ(A().HasCastThisTurn(), c.castAtOnce ? 1 : 0);
        EXPECT_EQ(m_View->IsSpellTargetMode(), !c.castAtOnce);
        EXPECT_EQ(m_View->GetSpellRangeHighlight()->IsShown(), c.castAtOnce ? 0 : 1);
    }
}

// In spell targeting a right click only leaves it.
TEST_F(TacticalMapViewOrdersTest, ARightClickWhileTargetingLeavesTheTargeting)
{
    LoadSpells({{"ViewBolt", "<SpellType>Tactical</SpellType><SpellClass>Offensive</SpellClass>"
                             "<SpellTargetType>EnemyUnit</SpellTargetType><Range>3</Range>"}});
    Place(E(), 3, 5);
    m_View->BeginSpellCast(Spell("ViewBolt").Get());
    ASSERT_TRUE(m_View->IsSpellTargetMode());
    m_View->GiveRightClickOrder(PickOf(&E(), 3, 5));
    EXPECT_TRUE(m_View->IsDefaultMode());
    EXPECT_EQ(m_View->GetHeldSpell(), nullptr);
    EXPECT_EQ(A().GetLastMeleeTarget(), nullptr) << "the click only left the targeting";
}
