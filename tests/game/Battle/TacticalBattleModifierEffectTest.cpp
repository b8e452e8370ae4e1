/*
 * Applies game modifiers to the units and tiles of a tactical battle and checks where the units
 * stand and which tiles are blocked afterwards. Each test turns a modifier definition into an
 * instance, hands it to one of the world's apply methods, and reads the outcome back from the
 * battle units or the battle itself. The caster and target units are shared through the inherited
 * test world, so the tests put them on known tiles before relying on their positions.
 */
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TacticalBattleModifierEffectTest : public CTacticalMoveTestWorld
{
protected:
    // Builds the definition from text fields, as a tactical unit modifier. The transport test
    // cannot use this helper because its modifier has the type Map and needs an acting unit.
    static SmartPtr<COrvaneGameModifierInstance> MakeInstance(const char* attribute, const char* value)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetInternalName("Mod_Test", 1);
        modifier->SetField("ModType", "TacticalUnit");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("Value", value);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        return instance;
    }
};

// A unit thrown to a random tile lands on a free tile of the battle map when
// the roll lets it, and stays where it is when it does not.
TEST_F(TacticalBattleModifierEffectTest, RandomTileMoveLandsOnAFreeTileWhenTheRollAllows)
{
    // Against the chance of 0.5, seed 0 is expected to pass the roll and seed 32767 to fail it,
    // which makes both outcomes repeatable.
    const struct
    {
        int32_t seed;
        bool moves;
    } cases[] = {{0, true}, {32767, false}};
    for (const auto& c : cases) {
        // The first case moves the unit, so it has to go back to 9,2 or the second case could not
        // tell that it stayed.
        Place(E(), 9, 2);
        SmartPtr<COrvaneGameModifierInstance> throwIt = MakeInstance("ChanceToMoveTargetToRandomTile", "0.5");
        // The seed must be set before the modifier is applied, since the roll happens during that
        // call.
        throwIt->SetRollSeed(c.seed);
        m_World->ApplyGameModifier_TacticalUnit(throwIt.Get(), &E());
        const int32_t x = E().CBasicGameObject::GetTileX();
        const int32_t y = E().CBasicGameObject::GetTileY();
        if (!c.moves) {
            EXPECT_EQ(x, 9) << "seed " << c.seed;
            EXPECT_EQ(y, 2) << "seed " << c.seed;
            continue;
        }
        // The landing tile is random, so the bounds are checked instead of one exact tile.
        EXPECT_GE(x, 0);
        EXPECT_LT(x, m_Battle->GetWidth());
        EXPECT_GE(y, 0);
        EXPECT_LT(y, m_Battle->GetHeight());
        EXPECT_FALSE(x == A().CBasicGameObject::GetTileX() && y == A().CBasicGameObject::GetTileY())
            << "never onto another unit";
    }
}
} // namespace

namespace
{
// "TransportUnit" cast in a battle moves the caster's battle unit onto the
// tile when it is free and on the battle map; otherwise it stays.
TEST_F(TacticalBattleModifierEffectTest, TransportUnitMovesTheCastersBattleUnitOntoAFreeTile)
{
    struct SCase
    {
        const char* name;
        int32_t x;
        int32_t y;
        bool moves;
    };
    // The second row depends on the enemy being placed at 9,2 in the loop below; the third fails
    // on its row of -1.
    const SCase cases[] = {
        {"a free tile", 4, 4, true},
        {"another unit's tile", 9, 2, false},
        {"off the battle map", 0, -1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place(A(), 1, 1);
        Place(E(), 9, 2);
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetInternalName("Mod_Transport", 1);
        modifier->SetField("ModType", "Map");
        modifier->SetField("Attribute", "TransportUnit");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        // The call below passes just the destination tile, so the unit to move is found through
        // the acting unit, which is a world unit and not the battle unit.
        instance->SetActingUnit(A().GetWorldUnit());
        m_World->ApplyGameModifier_Map(instance.Get(), c.x, c.y, 1);
        EXPECT_EQ(A().CBasicGameObject::GetTileX(), c.moves ? c.x : 1);
        EXPECT_EQ(A().CBasicGameObject::GetTileY(), c.moves ? c.y : 1);
    }
}
} // namespace

namespace
{
// A spell's on-kill effects follow the strike that brings the target's
// battle unit down, at the fallen unit's tile; a strike that leaves it
// standing brings none.
TEST_F(TacticalBattleModifierEffectTest, OnKillEffectsFollowTheKillingStrike)
{
    const std::string xml = "<Spells><SpellDef InternalName='Spell_TestReaping'>"
                            "<GameModifier><ModType>Unit</ModType><Attribute>CurHealth</Attribute>"
                            "<Value>-1</Value></GameModifier>"
                            "<GameModifier><ModType>Map</ModType><Attribute>BlockTile</Attribute><Radius>1</Radius>"
                            "<ApplyIfSpellTargetKilled>1</ApplyIfSpellTargetKilled></GameModifier>"
                            "</SpellDef></Spells>";
    ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "reaping.xml", nullptr, nullptr, 0), S_OK);
    SmartPtr<CSpellDef> spell;
    spell.Attach(GetSpellRepository()->FindSpell("Spell_TestReaping"));
    ASSERT_NE(spell.Get(), nullptr);
    spell->OnEndLoadData();
    ASSERT_EQ(spell->GetOnKillModifiers().size(), 1u);
    // The strike is the first modifier in the XML, so the order of the two entries there matters.
    const auto* strike = dynamic_cast<const COrvaneGameModifier*>(spell->GetModifiers().front());
    Place(A(), 1, 1);
    Place(E(), 9, 2);
    // The strike takes 1 point: 5 leaves 4 and the unit stands, while 1 leaves 0 and it falls. The
    // surviving case must run first, because nothing in the loop unblocks tiles or raises the
    // fallen unit.
    for (const int32_t hitPoints : {5, 1}) {
        SCOPED_TRACE(hitPoints);
        E().SetHitPoints(hitPoints);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateTacticalSpellModifierInstance(strike, *spell.Get(), A(), &E()));
        // Only the strike is applied here, so a blocked tile can come only from the on-kill effect
        // it triggers.
        m_World->ApplyGameModifierToTacticalObject(instance.Get(), &E(), nullptr);
        // Tile 10,3 is diagonal to 9,2, one column and one row away, and so within the radius of
        // 1. The target never stands on it, so its own presence cannot make the tile count as
        // blocked.
        EXPECT_EQ(m_Battle->IsTileBlocked(10, 3) != 0, hitPoints == 1) << "the tile beside the fallen unit";
    }
}
} // namespace
