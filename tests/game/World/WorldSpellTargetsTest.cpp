/*
 * Asks the spell target rules, run against a real world, whether a spell may be cast on a unit or
 * a tile, and compares both the answer and the reason given for a refusal. SetUp loads one small
 * spell for each rule under test and places four units around a single forest tile, with part of
 * the map left unexplored. The tests go through Check, which builds the rules anew for every
 * question, so a change to the world or to a relation between players counts at the next call.
 */
#include "game/Spells/SpellWorldTargetRules.h"

#include "engine/TileVisibilityGrid.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellTargetReason.h"
#include "game/World/World.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The units below are built with these indices, and they are also used to look up the caster's
// player and to set its relations, so they must match the order of the world's players.
constexpr int32_t WORLD_CASTER_PLAYER = 0;
constexpr int32_t WORLD_CREATURE_PLAYER = 1;
constexpr int32_t WORLD_PEACE_PLAYER = 2;

// The target checks run on the real world: a 12 x 12 map with a forest two
// tiles east of the friend, the caster's player seeing the middle of it, the
// wild creatures and a player at peace.
class WorldSpellTargetsTest : public CSmallSpellWorldTest
{
protected:
    void SetUp() override
    {
        CSmallSpellWorldTest::SetUp();
        LoadSpells(
            SpellXml("Buff", "<SpellTargetType>FriendlyUnit</SpellTargetType><SpellClass>Defensive</SpellClass>"
                             "<Range>3</Range>") +
            SpellXml("Bolt", "<SpellTargetType>EnemyUnit</SpellTargetType><SpellClass>Offensive</SpellClass>"
                             "<Range>3</Range>") +
            SpellXml("Anything", "<SpellTargetType>Any</SpellTargetType>") +
            SpellXml("Wood", "<SpellTargetType>FriendlyUnit</SpellTargetType><RequiredTerrainType>Forest"
                             "</RequiredTerrainType><RequiredTerrainTypeMaxDist>3</RequiredTerrainTypeMaxDist>") +
            SpellXml("Blight", "<SpellTargetType>EmptyTile</SpellTargetType><SpellClass>Other</SpellClass>"));
        std::vector<std::string> rows(SMALL_WORLD_TILES, std::string(SMALL_WORLD_TILES, 'L'));
        // The row comes first: this is the tile at x 8, y 5.
        rows[5][8] = 'F';
        BuildSmallWorld(rows, 3);
        m_World->WildCreaturesPlayerIndex = WORLD_CREATURE_PLAYER;
        // The sight of 4 tiles around (6, 6) takes in (4, 4), about 2.8 tiles away, while (0, 0),
        // about 8.5 away, stays unexplored. The table below uses both.
        SeeAround(6, 6, 4.0f);
        for (CUnit* unit : {caster.get(), friendUnit.get(), creature.get(), peaceUnit.get()}) {
            m_World->AddUnit(unit);
        }
    }

    // An answer of 1 allows the cast and 0 refuses it. An empty key does not mean that the cast is
    // allowed: the bolt on a player at peace is refused without one.
    struct SAnswer
    {
        int32_t answer;
        std::string key;
    };
    // With a target the unit is checked and x and y are ignored; with a null target the tile at x,
    // y is checked instead.
    SAnswer Check(const char* spellName, const CUnit* target, int32_t x, int32_t y)
    {
        SmartPtr<CSpellDef> spell = Spell(spellName);
        CSpellTargetReason reason;
        const CSpellWorldTargetRules rules(*spell, *m_World);
        const int32_t answer = target != nullptr ? rules.ValidateTarget(*caster, target, &reason)
                                                 : rules.ValidateTargetTile(caster.get(), x, y, &reason);
        return {answer, reason.GetKey()};
    }

    UnitPtr<CSpellTestUnit> caster{new CSpellTestUnit(WORLD_CASTER_PLAYER, 5, 5)};
    UnitPtr<CSpellTestUnit> friendUnit{new CSpellTestUnit(WORLD_CASTER_PLAYER, 6, 5)};
    UnitPtr<CSpellTestUnit> creature{new CSpellTestUnit(WORLD_CREATURE_PLAYER, 7, 5)};
    UnitPtr<CSpellTestUnit> peaceUnit{new CSpellTestUnit(WORLD_PEACE_PLAYER, 6, 7)};
};

TEST_F(WorldSpellTargetsTest, CheckTableRowsHoldOnTheRealWorld)
{
    // Makes by hand what an earlier Buff would have left on the carrier. The instance names Buff
    // as its source, and by that a second Buff is refused as not stacking, even though the
    // modifier itself is just a mark.
    SmartPtr<COrvaneGameModifier> mark(new COrvaneGameModifier());
    mark->SetField("ModType", "Unit");
    mark->SetField("Attribute", "Blessed");
    SmartPtr<COrvaneGameModifierInstance> blessed;
    blessed.Attach(CreateGameModifierInstance(mark.Get()));
    blessed->SetSourceName("Buff");
    blessed->SetSourceType(CSpellDef::TYPE_ID);
    UnitPtr<CSpellTestUnit> carrier(new CSpellTestUnit(WORLD_CASTER_PLAYER, 4, 6));
    m_World->AddUnit(carrier.get());
    ASSERT_EQ(carrier->AddTemporaryModifier(blessed.Get()), 1);

    struct SCase
    {
        const char* name;
        const char* spell;
        CUnit* unit;
        int32_t x, y;
        int32_t answer;
        const char* key;
    };
    // The forest stands at (8, 5) and Wood allows a distance of 3. The friend at (6, 5) is 2
    // columns away and passes; the carrier at (4, 6) is 4 columns away and fails. The tile rows at
    // (6, 5) and (7, 5) are judged by the unit standing there.
    const SCase cases[] = {
        {"friendly buff on a friend", "Buff", friendUnit.get(), 0, 0, 1, ""},
        {"friendly buff on a creature", "Buff", creature.get(), 0, 0, 0, "InvalidTargetTypeFriendly"},
        {"bolt on the wild creatures", "Bolt", creature.get(), 0, 0, 1, ""},
        {"bolt on a player at peace", "Bolt", peaceUnit.get(), 0, 0, 0, ""},
        {"the spell is already on the target", "Buff", carrier.get(), 0, 0, 0, "CantStack"},
        {"forest two tiles away", "Wood", friendUnit.get(), 0, 0, 1, ""},
        {"forest too far", "Wood", carrier.get(), 0, 0, 0, "SpellTooFarFromRequiredTerrain"},
        {"tile of a friend", "Buff", nullptr, 6, 5, 1, ""},
        {"tile of a creature", "Buff", nullptr, 7, 5, 0, "InvalidTargetTypeFriendly"},
        {"unexplored tile", "Anything", nullptr, 0, 0, 0, "InvalidFOW"},
        {"explored empty tile", "Blight", nullptr, 4, 4, 1, ""},
        {"occupied tile", "Blight", nullptr, 6, 5, 0, "InvalidOccupiedNeedEmpty"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SAnswer got = Check(c.spell, c.unit, c.x, c.y);
        EXPECT_EQ(got.answer, c.answer);
        EXPECT_EQ(got.key, c.key);
    }
    // The world lets go of the carrier before the test does.
    DestroyWorldObject();
}

// An enemy spell reaches another player's unit only while the caster's player
// is at war with that player.
TEST_F(WorldSpellTargetsTest, AnEnemySpellNeedsAWarWithTheTargetsPlayer)
{
    CPlayer* casterPlayer = m_World->GetPlayer(WORLD_CASTER_PLAYER);
    ASSERT_NE(casterPlayer, nullptr);
    // The starting point: the two players are not at war yet, so the changes of the answer below
    // come from the relation alone.
    EXPECT_EQ(Check("Bolt", peaceUnit.get(), 0, 0).answer, 0);
    // Level 2 counts as war, as the next line makes sure, and level 5 further down ends it.
    casterPlayer->SetRelationLevel(WORLD_PEACE_PLAYER, 2);
    ASSERT_TRUE(casterPlayer->IsAtWarWith(WORLD_PEACE_PLAYER));
    EXPECT_EQ(Check("Bolt", peaceUnit.get(), 0, 0).answer, 1);
    casterPlayer->SetRelationLevel(WORLD_PEACE_PLAYER, 5);
    EXPECT_EQ(Check("Bolt", peaceUnit.get(), 0, 0).answer, 0) << "peace made again";
}
} // namespace
