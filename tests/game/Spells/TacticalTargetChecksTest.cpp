#include "game/Spells/TacticalTargetChecks.h"

#include "tests/game/Battle/FakeTacticalBattle.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
class TacticalTargetChecksTest : public CSpellDefinitionsTest
{
protected:
    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        const std::string tactical = "<SpellType>Tactical</SpellType>";
        LoadSpells(SpellXml("Bolt", tactical + "<SpellClass>Offensive</SpellClass>"
                                               "<SpellTargetType>EnemyUnit</SpellTargetType><Range>3</Range>") +
                   SpellXml("Burst", tactical + "<SpellClass>Offensive</SpellClass>"
                                                "<SpellTargetType>EnemyUnit</SpellTargetType><Radius>1</Radius>") +
                   SpellXml("BurstFF", tactical + "<SpellClass>Offensive</SpellClass>"
                                                  "<SpellTargetType>EnemyUnit</SpellTargetType><Radius>1</Radius>"
                                                  "<AllowFriendlyFireInRadius>1</AllowFriendlyFireInRadius>") +
                   SpellXml("Tame", tactical + "<SpellClass>Offensive</SpellClass>"
                                               "<SpellTargetType>EnemyUnit</SpellTargetType>"
                                               "<SpellTargetCreatureType>Beast</SpellTargetCreatureType>") +
                   SpellXml("Silence", tactical + "<SpellClass>Offensive</SpellClass>"
                                                  "<SpellTargetType>EnemyCaster</SpellTargetType>") +
                   SpellXml("Arrow", tactical + "<SpellClass>Offensive</SpellClass><IsRangedAttack>1</IsRangedAttack>"
                                                "<SpellTargetType>EnemyUnit</SpellTargetType><Range>1</Range>") +
                   SpellXml("Mend", tactical + "<SpellClass>Defensive</SpellClass>"
                                               "<SpellTargetType>FriendlyUnit</SpellTargetType><Range>2</Range>") +
                   SpellXml("Boon", tactical + "<SpellClass>Defensive</SpellClass>"
                                               "<SpellTargetType>FriendlyChampion</SpellTargetType>") +
                   SpellXml("Wall", tactical + "<SpellClass>Terraform</SpellClass>"
                                               "<SpellTargetType>EmptyTile</SpellTargetType>") +
                   SpellXml("Ward", tactical + "<SpellClass>Defensive</SpellClass>"
                                               "<SpellTargetType>NeutralGround</SpellTargetType>") +
                   SpellXml("Drown", tactical + "<SpellClass>Other</SpellClass>"
                                                "<ValidTerrainCategory>Water</ValidTerrainCategory>") +
                   SpellXml("Lure", tactical + "<SpellClass>Other</SpellClass>"
                                               "<SpellTargetTileOccupied>Enemy</SpellTargetTileOccupied>"));
    }

    CKeyTextTables m_Texts;
};
} // namespace

TEST_F(TacticalTargetChecksTest, CaseTableOfSpellCasterAndTarget)
{
    // The caster (owner 0) stands at (10, 10) unless a case moves it.
    struct SCase
    {
        const char* name;
        const char* spell;
        std::function<void(CFakeTacticalBattle&, CFakeTacticalUnit&)> setUp;
        int32_t x;
        int32_t y;
        int32_t answer;
        const char* reason;
    };
    const auto nothing = [](CFakeTacticalBattle&, CFakeTacticalUnit&) {};
    const SCase cases[] = {
        {"enemy in range", "Bolt", [](auto& b, auto&) { b.AddUnit(1, 13, 10); }, 13, 10, 1, ""},
        {"enemy out of range", "Bolt", [](auto& b, auto&) { b.AddUnit(1, 14, 10); }, 14, 10, 0, "InvalidRange"},
        {"off the map", "Bolt", nothing, 32, 0, 0, "InvalidTile"},
        {"reserved tile", "Bolt", [](auto& b, auto&) { b.reservedTiles.push_back({11, 10}); }, 11, 10, 0,
         "InvalidTile"},
        {"destroyed caster", "Bolt", [](auto&, auto& c) { c.destroyed = 1; }, 11, 10, 0, "InvalidSpellTarget"},
        {"empty tile, nobody near", "Bolt", nothing, 12, 12, 0, "InvalidNoValidEnemies"},
        {"empty tile next to the caster", "Bolt", nothing, 11, 11, 0, "InvalidTooClose"},
        {"own unit", "Bolt", [](auto& b, auto&) { b.AddUnit(0, 12, 10); }, 12, 10, 0, "InvalidEmptyNeedEnemy"},
        {"enemy already carries the spell", "Bolt",
         [](auto& b, auto&) { b.AddUnit(1, 12, 10).spellHashes.push_back(HashDefName("Bolt")); }, 12, 10, 0,
         "CantStack"},
        {"radius over a friend", "Burst",
         [](auto& b, auto&) {
             b.AddUnit(1, 20, 20);
             b.AddUnit(0, 21, 20);
         },
         20, 20, 0, "InvalidEmptyNeedEnemy"},
        {"radius over a friend, friendly fire allowed", "BurstFF",
         [](auto& b, auto&) {
             b.AddUnit(1, 20, 20);
             b.AddUnit(0, 21, 20);
         },
         20, 20, 1, ""},
        {"creature type matches", "Tame", [](auto& b, auto&) { b.AddUnit(1, 11, 10).monsterClass = 0; }, 11, 10, 1,
         ""},
        {"creature type differs", "Tame", [](auto& b, auto&) { b.AddUnit(1, 11, 10).monsterClass = 4; }, 11, 10, 0,
         "InvalidSpellCreatureTypeTarget"},
        {"caster not channelling", "Silence", [](auto& b, auto&) { b.AddUnit(1, 11, 10); }, 11, 10, 0,
         "InvalidTargetTypeEnemyCaster"},
        {"channelling caster", "Silence", [](auto& b, auto&) { b.AddUnit(1, 11, 10).channeling = 1; }, 11, 10, 1,
         ""},
        {"ranged attack reaches the weapon's range", "Arrow",
         [](auto& b, auto& c) {
             c.weaponRange = 4.0f;
             b.AddUnit(1, 14, 10);
         },
         14, 10, 1, ""},
        {"ranged attack beyond the weapon", "Arrow",
         [](auto& b, auto& c) {
             c.weaponRange = 4.0f;
             b.AddUnit(1, 15, 10);
         },
         15, 10, 0, "InvalidRange"},
        {"heal a friend", "Mend", [](auto& b, auto&) { b.AddUnit(0, 12, 12); }, 12, 12, 1, ""},
        {"heal an enemy", "Mend", [](auto& b, auto&) { b.AddUnit(1, 12, 12); }, 12, 12, 0,
         "InvalidEmptyNeedFriendly"},
        {"heal nobody", "Mend", nothing, 12, 12, 0, "InvalidTargetFriendly"},
        {"heal oneself", "Mend", nothing, 10, 10, 1, ""},
        {"boon on a trained unit", "Boon", [](auto& b, auto&) { b.AddUnit(0, 11, 10); }, 11, 10, 0,
         "InvalidTargetTypeFriendlyChampion"},
        {"boon on a champion", "Boon", [](auto& b, auto&) { b.AddUnit(0, 11, 10).champion = 1; }, 11, 10, 1, ""},
        {"wall on an empty tile", "Wall", nothing, 14, 14, 1, ""},
        {"wall on a unit", "Wall", [](auto& b, auto&) { b.AddUnit(1, 14, 14); }, 14, 14, 0,
         "InvalidOccupiedNeedEmpty"},
        {"wall on a rock", "Wall", [](auto& b, auto&) { b.blockedTiles.push_back({14, 14}); }, 14, 14, 0,
         "InvalidTerraform"},
        {"ward on fresh ground", "Ward", nothing, 5, 5, 1, ""},
        {"ward where it already lies", "Ward", [](auto& b, auto&) { b.tileModifiers.push_back({5, 5, "Ward", 7}); },
         5, 5, 0, "CantStackTile"},
        {"water spell on land", "Drown", nothing, 3, 3, 0, "InvalidTileType"},
        {"water spell on water", "Drown", [](auto& b, auto&) { b.categories[{3, 3}] = 1; }, 3, 3, 1, ""},
        {"lure on an empty tile", "Lure", nothing, 3, 3, 0, "InvalidEmptyNeedEnemy"},
        {"lure on a friend", "Lure", [](auto& b, auto&) { b.AddUnit(0, 3, 3); }, 3, 3, 0,
         "InvalidFriendlyNeedEnemyOrEmpty"},
        {"lure on an enemy", "Lure", [](auto& b, auto&) { b.AddUnit(1, 3, 3); }, 3, 3, 1, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeTacticalBattle battle;
        CFakeTacticalUnit& caster = battle.AddUnit(0, 10, 10);
        c.setUp(battle, caster);
        SmartPtr<CSpellDef> spell = Spell(c.spell);
        ASSERT_TRUE(spell);
        std::string reason;
        EXPECT_EQ(ValidateTacticalTarget(*spell, &caster, c.x, c.y, &reason, 0), c.answer);
        if (c.answer == 0) {
            EXPECT_EQ(reason, c.reason);
        }
        // Without a text the answer is the same.
        EXPECT_EQ(ValidateTacticalTarget(*spell, &caster, c.x, c.y, nullptr, 0), c.answer);
    }
}

TEST_F(TacticalTargetChecksTest, IgnoredRangeAndTheFormattedTerrainReason)
{
    CFakeTacticalBattle battle;
    CFakeTacticalUnit& caster = battle.AddUnit(0, 0, 0);
    battle.AddUnit(1, 30, 30);
    SmartPtr<CSpellDef> bolt = Spell("Bolt");
    EXPECT_EQ(ValidateTacticalTarget(*bolt, &caster, 30, 30, nullptr, 1), 1);
    EXPECT_EQ(ValidateTacticalTarget(*bolt, &caster, 30, 30, nullptr, 0), 0);

    SmartPtr<CSpellDef> drown = Spell("Drown");
    std::string reason;
    EXPECT_EQ(IsValidTacticalTerrain(*drown, battle, 4, 4, &reason), 0);
    EXPECT_EQ(reason, "InvalidTerrainType Green Grass");
}

TEST_F(TacticalTargetChecksTest, AreaIsEnchantedOnlyWhenEveryTileIs)
{
    CFakeTacticalBattle battle;
    SmartPtr<CSpellDef> ward = Spell("Ward");
    EXPECT_EQ(IsTacticalAreaAlreadyEnchanted(*ward, battle, 5, 5), 0);
    battle.tileModifiers.push_back({5, 5, "Ward", 1});
    EXPECT_EQ(IsTacticalAreaAlreadyEnchanted(*ward, battle, 5, 5), 1);
    battle.tileModifiers.back().spell = "Other";
    EXPECT_EQ(IsTacticalAreaAlreadyEnchanted(*ward, battle, 5, 5), 0);
}
