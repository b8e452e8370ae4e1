/*
 * Checks which tiles a tactical spell may be cast on, and which reason a refusal gives. The
 * fixture loads small spell definitions from XML and makes text keys answer with themselves, so a
 * refusal can be compared as a key. In the table test each row puts the units back on their
 * places, arranges the few tiles it needs and then asks ValidateTacticalTarget. Reserved and
 * blocked tiles, laid terrain and tile spells are not undone between rows, so the rows that change
 * the ground use tiles that no other row reads. The two shorter tests cover the ignored range, the
 * terrain reason and the check for ground that is already enchanted.
 */
#include "game/Spells/TacticalTargetChecks.h"

#include "game/Events/SpellEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Target checks on the started 12 x 12 battle: the caster A of the attacker,
// and beside E the units a case may call onto the field, each waiting on
// its own tile of the last column when not in play.
class TacticalTargetChecksTest : public CTacticalMoveTestWorld
{
protected:
    // Column 11 on the 12 x 12 map. It is six columns from the caster's usual tile (5, 5), beyond
    // the range 3 of Bolt, so a waiting unit does not disturb a row.
    static constexpr int32_t WAITING_COLUMN = MAP_SIZE - 1;

    void SetUp() override
    {
        CTacticalMoveTestWorld::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the failure is asked for
        // here before anything is built on the battle.
        ASSERT_FALSE(HasFatalFailure());
        // A std::string, not a literal, because the spell rows below join their parts with +.
        const std::string tactical = "<SpellType>Tactical</SpellType>";
        const std::string offensive = tactical + "<SpellClass>Offensive</SpellClass>";
        // The spells differ mainly in the one field a check reads: target type, range, radius,
        // creature type or terrain. Bolt also carries a unit modifier, so that casting it leaves
        // something on the unit for the stacking row to find. Ward and WardWide lay the same
        // attribute and differ in their radius.
        LoadSpells({
            {"Bolt", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Range>3</Range>" +
                         ModifierXml("<ModType>Unit</ModType><Attribute>Mark</Attribute>")},
            {"Burst", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Radius>1</Radius>"},
            {"BurstFF", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType><Radius>1</Radius>"
                                    "<AllowFriendlyFireInRadius>1</AllowFriendlyFireInRadius>"},
            {"Tame", offensive + "<SpellTargetType>EnemyUnit</SpellTargetType>"
                                 "<SpellTargetCreatureType>Beast</SpellTargetCreatureType>"},
            {"Silence", offensive + "<SpellTargetType>EnemyCaster</SpellTargetType>"},
            // The weapon's reach decides a ranged attack, not the spell's range.
            {"Arrow", offensive + "<IsRangedAttack>1</IsRangedAttack><SpellTargetType>EnemyUnit</SpellTargetType>"
                                  "<Range>3</Range>"},
            {"Mend", tactical + "<SpellClass>Defensive</SpellClass><SpellTargetType>FriendlyUnit</SpellTargetType>"
                                "<Range>2</Range>"},
            {"Boon", tactical + "<SpellClass>Defensive</SpellClass>"
                                "<SpellTargetType>FriendlyChampion</SpellTargetType>"},
            {"Wall", tactical + "<SpellClass>Terraform</SpellClass><SpellTargetType>EmptyTile</SpellTargetType>"},
            {"Ward", tactical + "<SpellClass>Defensive</SpellClass><SpellTargetType>NeutralGround</SpellTargetType>" +
                         ModifierXml("<ModType>Map</ModType><Attribute>Glow</Attribute><ApplyToTile>1</ApplyToTile>")},
            {"WardWide", tactical + "<SpellClass>Defensive</SpellClass>"
                                    "<SpellTargetType>NeutralGround</SpellTargetType><Radius>1</Radius>" +
                             ModifierXml("<ModType>Map</ModType><Attribute>Glow</Attribute>"
                                         "<ApplyToTile>1</ApplyToTile>")},
            {"Drown", tactical + "<SpellClass>Other</SpellClass><ValidTerrainCategory>Water</ValidTerrainCategory>"},
            {"Lure", tactical + "<SpellClass>Other</SpellClass>"
                                "<SpellTargetTileOccupied>Enemy</SpellTargetTileOccupied>"},
        });
        ASSERT_FALSE(HasFatalFailure());
        // A refusal answers with its key, so that a case sees which one was given.
        m_Texts.SetKeysAsTexts(
            "Spellcasting",
            {"CantStack", "CantStackTile", "InvalidEmptyNeedEnemy", "InvalidEmptyNeedFriendly",
             "InvalidEnemyNeedFriendlyOrEmpty", "InvalidFriendlyNeedEnemyOrEmpty", "InvalidNoValidEnemies",
             "InvalidNoValidEnemiesCasting", "InvalidOccupiedNeedEmpty", "InvalidRange",
             "InvalidSpellCreatureTypeTarget", "InvalidSpellTarget", "InvalidTargetFriendly", "InvalidTargetType",
             "InvalidTargetTypeEnemyCaster", "InvalidTargetTypeEnemyTrainedUnit", "InvalidTargetTypeFriendlyChampion",
             "InvalidTargetTypeFriendlyChampionOrSov", "InvalidTargetTypeFriendlyTrainedUnit", "InvalidTerraform",
             "InvalidTile", "InvalidTileType", "InvalidTooClose"});
        // This text has a place for an argument, so it cannot simply be its own key: the test must
        // see the terrain's display name put into it.
        m_Texts.Set("Spellcasting", "InvalidTerrainType", "InvalidTerrainType %s");
    }

    // Lays the spell's modifiers at the tile as the caster's cast would.
    void CastAt(const char* spell, int32_t x, int32_t y, int32_t castID)
    {
        // No target check is made here, so a test can lay a spell wherever it needs one. Callers
        // within a test give each cast an ID of its own.
        STacticalCastRecord cast;
        cast.castID = castID;
        cast.x = x;
        cast.y = y;
        // One tile is worked on, even for a spell with a radius. The area test relies on this to
        // enchant only the centre of WardWide.
        ApplyTacticalSpellAtTile(*Spell(spell), A(), x, y, nullptr, cast, 0);
    }

    // A terrain type of the category (by its name) and display name laid on
    // the tile.
    void LayTerrain(int32_t x, int32_t y, const char* name, const char* category, const char* displayName)
    {
        SmartPtr<CTerrainType> type(new CTerrainType());
        type->SetKeepAlive(0);
        type->SetInternalName(name, 1);
        type->SetField("Category", category);
        // The display name can differ from the internal name, which lets a test tell which of the
        // two a refusal text shows.
        type->SetField("DisplayName", displayName);
        type->SetField("PassableByLandUnits", "1");
        // If this fails, only the helper is left. The calling row still runs its expectations,
        // with the failure already recorded.
        ASSERT_EQ(Map().ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type.Get(), 0, nullptr), 1);
    }

    CTestTextTables m_Texts;
};
} // namespace

// The rows run in order in one battle. Each is checked twice, with and without a string for the
// reason, as asking for the text must not change the answer.
TEST_F(TacticalTargetChecksTest, CaseTableOfSpellCasterAndTarget)
{
    // The units a case may call: E, and more of either side.
    CTacticalUnit* enemy = &E();
    CTacticalUnit* friendly = AddUnitBeside(A(), WAITING_COLUMN, 1);
    CTacticalUnit* champion = AddUnitBeside(A(), WAITING_COLUMN, 2, "Human_Male", true);
    // The wolf is the unit that Tame accepts as a Beast; a plain enemy is refused by the same
    // spell.
    CTacticalUnit* beast = AddUnitBeside(E(), WAITING_COLUMN, 3, "Monster_Wolf");
    CTacticalUnit* marked = AddUnitBeside(E(), WAITING_COLUMN, 4);
    CTacticalUnit* channelling = AddUnitBeside(E(), WAITING_COLUMN, 5);
    // The pointers are dereferenced from here on, so a unit that could not be added ends the test.
    ASSERT_TRUE(friendly && champion && beast && marked && channelling);
    // The index in this list is also the waiting row: enemy waits at (11, 0), friendly at (11, 1),
    // and so on to channelling at (11, 5). A new unit must be added here too, or it stays where
    // the previous row left it.
    const std::vector<CTacticalUnit*> waiting = {enemy, friendly, champion, beast, marked, channelling};
    ASSERT_EQ(champion->IsChampion(), 1);
    // Channelling is begun on the world unit behind the tactical one, once for the whole table.
    // Silence accepts this unit and refuses the plain enemy.
    channelling->GetWorldUnit()->BeginChannelling(2, nullptr);
    // The marked enemy took a Bolt before.
    Place(*marked, 7, 7);
    // The spell stays with the unit and not with the tile: a later row moves the unit to (7, 5),
    // where a second Bolt is still refused with CantStack.
    CastAt("Bolt", 7, 7, 1);
    ASSERT_EQ(marked->HasSpell(*Spell("Bolt")), 1);

    // The caster stands at (5, 5); every case uses tiles of its own.
    struct SCase
    {
        const char* name;
        const char* spell;
        // Run after all units are back on their places, so it only states what differs from that
        // layout.
        std::function<void()> setUp;
        int32_t x;
        int32_t y;
        int32_t answer;
        // Compared only when the answer is 0; accepted rows leave it empty.
        const char* reason;
    };
    const auto nothing = [] {};
    // The inner lambda copies the unit and the tile, since it runs long after put has returned and
    // references to its parameters would dangle.
    const auto put = [](CTacticalUnit* unit, int32_t x, int32_t y) { return [=] { Place(*unit, x, y); }; };
    // Distances count from the caster at (5, 5). Bolt has range 3, so (8, 5) is accepted and (9,
    // 5), four tiles off, is refused. Mend has range 2 and still reaches (7, 7), two tiles off on
    // both axes. Arrow is refused at (7, 5) although its own range is 3. MAP_SIZE as x is the
    // first column past the map, as the last one is MAP_SIZE - 1.
    const SCase cases[] = {
        {"enemy in range", "Bolt", put(enemy, 8, 5), 8, 5, 1, ""},
        {"enemy out of range", "Bolt", put(enemy, 9, 5), 9, 5, 0, "InvalidRange"},
        {"off the map", "Bolt", nothing, MAP_SIZE, 0, 0, "InvalidTile"},
        {"reserved tile", "Bolt", [] { GetTacticalSectorMapper()->ReserveTiles(6, 4, 0); }, 6, 4, 0,
         "InvalidTile"},
        {"empty tile, nobody near", "Bolt", nothing, 7, 8, 0, "InvalidNoValidEnemies"},
        {"empty tile next to the caster", "Bolt", nothing, 6, 6, 0, "InvalidTooClose"},
        {"own unit", "Bolt", put(friendly, 7, 5), 7, 5, 0, "InvalidEmptyNeedEnemy"},
        {"enemy already carries the spell", "Bolt", put(marked, 7, 5), 7, 5, 0, "CantStack"},
        {"radius over a friend", "Burst",
         [=] {
             // The target tile holds an enemy, but radius 1 around (8, 8) also takes in the friend
             // at (9, 8), and that alone brings the refusal.
             Place(*enemy, 8, 8);
             Place(*friendly, 9, 8);
         },
         8, 8, 0, "InvalidEmptyNeedEnemy"},
        {"radius over a friend, friendly fire allowed", "BurstFF",
         [=] {
             // The same layout as in the row before; only the spell's friendly fire field differs,
             // and the answer turns from 0 to 1.
             Place(*enemy, 8, 8);
             Place(*friendly, 9, 8);
         },
         8, 8, 1, ""},
        {"creature type matches", "Tame", put(beast, 6, 5), 6, 5, 1, ""},
        {"creature type differs", "Tame", put(enemy, 6, 5), 6, 5, 0, "InvalidSpellCreatureTypeTarget"},
        {"caster not channelling", "Silence", put(enemy, 6, 5), 6, 5, 0, "InvalidTargetTypeEnemyCaster"},
        {"channelling caster", "Silence", put(channelling, 6, 5), 6, 5, 1, ""},
        {"ranged attack within the weapon's reach", "Arrow", put(enemy, 6, 5), 6, 5, 1, ""},
        {"ranged attack beyond the weapon, within the spell's range", "Arrow", put(enemy, 7, 5), 7, 5, 0,
         "InvalidRange"},
        {"heal a friend", "Mend", put(friendly, 7, 7), 7, 7, 1, ""},
        {"heal an enemy", "Mend", put(enemy, 7, 7), 7, 7, 0, "InvalidEmptyNeedFriendly"},
        {"heal nobody", "Mend", nothing, 7, 7, 0, "InvalidTargetFriendly"},
        {"heal oneself", "Mend", nothing, 5, 5, 1, ""},
        {"boon on a trained unit", "Boon", put(friendly, 6, 5), 6, 5, 0, "InvalidTargetTypeFriendlyChampion"},
        {"boon on a champion", "Boon", put(champion, 6, 5), 6, 5, 1, ""},
        {"wall on an empty tile", "Wall", nothing, 2, 8, 1, ""},
        {"wall on a unit", "Wall", put(enemy, 2, 8), 2, 8, 0, "InvalidOccupiedNeedEmpty"},
        {"wall on a rock", "Wall", [this] { Map().SetTileBlocked(2, 9, 1); }, 2, 9, 0, "InvalidTerraform"},
        {"ward on fresh ground", "Ward", nothing, 3, 2, 1, ""},
        {"ward where it already lies", "Ward", [this] { CastAt("Ward", 3, 3, 7); }, 3, 3, 0, "CantStackTile"},
        {"water spell on land", "Drown", nothing, 1, 2, 0, "InvalidTileType"},
        {"water spell on water", "Drown", [this] { LayTerrain(1, 3, "Lake", "Water", "Lake"); }, 1, 3, 1, ""},
        {"lure on an empty tile", "Lure", nothing, 4, 2, 0, "InvalidEmptyNeedEnemy"},
        {"lure on a friend", "Lure", put(friendly, 4, 2), 4, 2, 0, "InvalidFriendlyNeedEnemyOrEmpty"},
        {"lure on an enemy", "Lure", put(enemy, 4, 2), 4, 2, 1, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place(A(), 5, 5);
        // Without this a row would see the units of the one before. "heal an enemy" leaves the
        // enemy on (7, 7), for example, and "heal nobody" needs that very tile empty.
        for (size_t index = 0; index < waiting.size(); ++index) {
            Place(*waiting[index], WAITING_COLUMN, int32_t(index));
        }
        // Has to follow the reset above, which would otherwise undo the row's placements.
        c.setUp();
        SmartPtr<CSpellDef> spell = Spell(c.spell);
        ASSERT_TRUE(spell);
        std::string reason;
        // The last argument 0 keeps the spell's range in force.
        EXPECT_EQ(ValidateTacticalTarget(*spell, &A(), c.x, c.y, &reason, 0), c.answer);
        if (c.answer == 0) {
            EXPECT_EQ(reason, c.reason);
        }
        // Without a text the answer is the same.
        EXPECT_EQ(ValidateTacticalTarget(*spell, &A(), c.x, c.y, nullptr, 0), c.answer);
    }

    // A fallen caster casts nowhere.
    Place(*friendly, 6, 5);
    // Done after the table, because the rows need this unit alive. The target (7, 5) is empty at
    // this point, yet the reason is the general InvalidSpellTarget and none of those for an empty
    // tile.
    friendly->SetDestroyed(true, false);
    std::string reason;
    EXPECT_EQ(ValidateTacticalTarget(*Spell("Bolt"), friendly, 7, 5, &reason, 0), 0);
    EXPECT_EQ(reason, "InvalidSpellTarget");
}

TEST_F(TacticalTargetChecksTest, IgnoredRangeAndTheFormattedTerrainReason)
{
    // Opposite corners, eleven tiles apart on both axes, so Bolt with its range of 3 can only pass
    // when the range is ignored.
    Place(A(), 0, 0);
    Place(E(), 11, 11);
    SmartPtr<CSpellDef> bolt = Spell("Bolt");
    EXPECT_EQ(ValidateTacticalTarget(*bolt, &A(), 11, 11, nullptr, 1), 1);
    EXPECT_EQ(ValidateTacticalTarget(*bolt, &A(), 11, 11, nullptr, 0), 0);

    // Drown asks for the category Water, so Land is refused. The terrain check is called directly
    // here, and its reason must name "Green Grass", not the internal name "Meadow".
    LayTerrain(4, 4, "Meadow", "Land", "Green Grass");
    std::string reason;
    EXPECT_EQ(IsValidTacticalTerrain(*Spell("Drown"), *m_Battle, 4, 4, &reason), 0);
    EXPECT_EQ(reason, "InvalidTerrainType Green Grass");
}

TEST_F(TacticalTargetChecksTest, AreaIsEnchantedOnlyWhenEveryTileIs)
{
    SmartPtr<CSpellDef> ward = Spell("Ward");
    SmartPtr<CSpellDef> wide = Spell("WardWide");
    // Asked before the cast as well, so that the 1 further down can only come from the cast.
    EXPECT_EQ(IsTacticalAreaAlreadyEnchanted(*ward, *m_Battle, 5, 5), 0);
    CastAt("Ward", 5, 5, 1);
    EXPECT_EQ(IsTacticalAreaAlreadyEnchanted(*ward, *m_Battle, 5, 5), 1);
    // Ward has no radius, so a single tile is its whole area and one cast enchants it.
    EXPECT_EQ(IsTacticalAreaAlreadyEnchanted(*ward, *m_Battle, 6, 6), 0) << "laid elsewhere";

    // The wide ward at its centre alone leaves its area open; laid on every
    // tile of it, the area is enchanted. Another spell's mark does not count.
    CastAt("WardWide", 6, 6, 2);
    // Radius 1 takes in the neighbours of (6, 6) as well, and these carry no mark yet, so one
    // marked tile is not enough.
    EXPECT_EQ(IsTacticalAreaAlreadyEnchanted(*wide, *m_Battle, 6, 6), 0);
    STacticalCastRecord cast;
    cast.castID = 3;
    cast.x = 6;
    cast.y = 6;
    std::vector<STacticalApplyEntry> out;
    // This call covers the whole radius, including the centre that already has the mark of cast 2.
    // The entries it returns in out are not looked at.
    ApplyTacticalSpellInRadius(*wide, A(), 6, 6, cast, out, 0);
    EXPECT_EQ(IsTacticalAreaAlreadyEnchanted(*wide, *m_Battle, 6, 6), 1);
    // Both wards lay the attribute Glow, so the 0 shows that the check goes by the spell and not
    // by the attribute.
    EXPECT_EQ(IsTacticalAreaAlreadyEnchanted(*ward, *m_Battle, 6, 6), 0);
}
