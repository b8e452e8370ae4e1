/*
 * Asks CSpellWorldTargetRules about targets on a small real world and compares the answer, the
 * reason key and, for cities, the reason text. The fixture loads its own spells from a table,
 * builds the map, places the units and hands out land; CheckUnit and CheckTile then put one
 * question each with a new rules object and an empty reason. The first test walks a table of cases
 * over that fixed scene. The other two change one thing at a time, such as a cooldown, an ability
 * or a city's output, and ask again.
 */
#include "game/Spells/SpellWorldTargetRules.h"

#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellTargetReason.h"
#include "game/World/WorldSeams.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Defs/ScopedResourceTypes.h"
#include "tests/game/World/SmallSpellWorld.h"
#include "tests/game/Player/ScopedAbilityTypes.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t CASTER_PLAYER = 0;
constexpr int32_t ENEMY_PLAYER = 1;   // the wild creatures: fair game
constexpr int32_t PEACE_PLAYER = 2;

// Each entry is the spell's name, a bar and the XML of its fields. SetUp splits at the first bar,
// so the name can't hold one. The names come back in the case table and in the stacking checks,
// where a modifier is matched to its spell by name.
const char* const TARGET_RULE_SPELLS[] = {
    "Buff|<SpellTargetType>FriendlyUnit</SpellTargetType><SpellClass>Defensive</SpellClass><Range>3</Range>",
    "Bolt|<SpellTargetType>EnemyUnit</SpellTargetType><SpellClass>Offensive</SpellClass><Range>3</Range>",
    "Interrupt|<SpellTargetType>EnemyCaster</SpellTargetType><SpellClass>Offensive</SpellClass>",
    "Hero|<SpellTargetType>FriendlyChampion</SpellTargetType>",
    "Anything|<SpellTargetType>Any</SpellTargetType>",
    "Grove|<SpellTargetType>FriendlyUnit</SpellTargetType><RequiredTerrainType>Marsh</RequiredTerrainType>"
    "<RequiredTerrainTypeMaxDist>3</RequiredTerrainTypeMaxDist>",
    "Wood|<SpellTargetType>FriendlyUnit</SpellTargetType><RequiredTerrainType>Forest</RequiredTerrainType>"
    "<RequiredTerrainTypeMaxDist>3</RequiredTerrainTypeMaxDist>",
    "Border|<SpellTargetType>EnemyUnit</SpellTargetType><SpellTargetZOCType>Enemy</SpellTargetZOCType>",
    "Claim|<SpellTargetType>FriendlyTerritory</SpellTargetType><SpellClass>Other</SpellClass>",
    "Blight|<SpellTargetType>EmptyTile</SpellTargetType><SpellClass>Other</SpellClass>",
    "Bounty|<SpellTargetType>FriendlyCity</SpellTargetType><SpellClass>ImpResourceBooster</SpellClass>"
    "<CityTargetResourcePrereq>Iron</CityTargetResourcePrereq>",
    "Scout|<SpellTargetType>FOWTerritory</SpellTargetType><SpellClass>Other</SpellClass>",
    "Crowd|<SpellTargetType>Any</SpellTargetType><SpellTargetTileOccupied>Empty</SpellTargetTileOccupied>",
};

// The checks on the small real world: the caster's friend, a champion, the
// wild creatures on their own land behind a spell ward, a channelling unit
// of a player at peace, a forest two tiles from the friend, territory of the
// caster and the creatures, and one unexplored tile in the local player's
// sight.
class SpellWorldTargetRulesTest : public CSmallSpellWorldTest
{
protected:
    void SetUp() override
    {
        CSmallSpellWorldTest::SetUp();
        std::string xml;
        for (const char* entry : TARGET_RULE_SPELLS) {
            const std::string text(entry);
            // An entry without a bar would not stop here: npos + 1 wraps to 0, so the whole text
            // would serve as both name and fields.
            const size_t bar = text.find('|');
            xml += SpellXml(text.substr(0, bar).c_str(), text.substr(bar + 1));
        }
        // Read before LoadSpells, which also runs the end-of-load steps for the definitions. The
        // display name differs from the internal one, so the city test can tell which of them
        // reaches the message.
        ReadXml("<ResourceTypes><ResourceType InternalName='Iron'><Type>Iron</Type><DisplayName>Iron Ore"
                "</DisplayName></ResourceType></ResourceTypes>");
        LoadSpells(xml);
        m_Texts.Set("Spellcasting", "InvalidCityMustProduceResource", "Needs %s!");
        std::vector<std::string> rows(SMALL_WORLD_TILES, std::string(SMALL_WORLD_TILES, 'L'));
        // Row 4, column 8 lies two columns and one row from the friend on (6, 5), within the 3
        // tiles that the spell Wood allows. No tile is a marsh, which is what Grove asks for.
        rows[4][8] = 'F';
        BuildSmallWorld(rows, 3);
        m_World->WildCreaturesPlayerIndex = ENEMY_PLAYER;
        // The case table relies on the edge of this sight: (3, 3), four columns and rows away, is
        // explored, while (2, 2), five away, is not.
        SeeAround(7, 7, 4.0f);
        for (CUnit* unit : {caster.get(), friendUnit.get(), enemy.get(), peaceUnit.get(), hero.get()}) {
            m_World->AddUnit(unit);
        }
        // The second own tile is the one the caster stands on, so Claim can be tried both there
        // and on (4, 4). The creatures' tile lies under the enemy, while the unit at peace on (8,
        // 5) stands on land without an owner.
        OwnTile(4, 4, CASTER_PLAYER);
        OwnTile(5, 5, CASTER_PLAYER);
        OwnTile(7, 5, ENEMY_PLAYER);
        // A unit waiting out a cast time is a caster to interrupt.
        peaceUnit->BeginChannelling(2, nullptr);
        // The ward matters to the tile check: Bolt on the enemy as a unit passes, but Bolt on its
        // tile (7, 5) is refused as protected. Without the assertion a ward that failed to attach
        // would show up only as a puzzling row in the table.
        ASSERT_EQ(enemy->AddTemporaryModifier(Instance("Unit", "ProtectFromSpells", "Ward").Get()), 1);
    }
    // An instance of a one-field modifier, granted by the spell of that name.
    static SmartPtr<COrvaneGameModifierInstance> Instance(const char* type, const char* attribute,
                                                          const char* spell)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", type);
        modifier->SetField("Attribute", attribute);
        SmartPtr<COrvaneGameModifierInstance> instance;
        // Attach takes over the reference that the factory returns and adds none.
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        // Name and source type together mark the modifier as the work of a spell. That is how a
        // unit holding an instance from Buff is refused a second Buff with CantStack.
        instance->SetSourceName(spell);
        instance->SetSourceType(CSpellDef::TYPE_ID);
        return instance;
    }
    // Key and text are copied out as strings, since the reason object ends with the check that
    // filled it.
    struct SAnswer
    {
        int32_t answer;
        std::string key;
        std::string text;
    };
    // The caster is the same unit in each check and a null target is passed on as it is. The spell
    // is dereferenced without a test, so its name must be one from the table.
    SAnswer CheckUnit(const char* spellName, const CUnit* target)
    {
        SmartPtr<CSpellDef> spell = Spell(spellName);
        CSpellTargetReason reason;
        const int32_t answer = CSpellWorldTargetRules(*spell, *m_World).ValidateTarget(*caster, target, &reason);
        return {answer, reason.GetKey(), reason.GetText()};
    }
    SAnswer CheckTile(const char* spellName, int32_t x, int32_t y)
    {
        SmartPtr<CSpellDef> spell = Spell(spellName);
        CSpellTargetReason reason;
        // The rules object lives for this one call, so changes a test makes to units, land or
        // texts between two checks count in the next one.
        const int32_t answer = CSpellWorldTargetRules(*spell, *m_World).ValidateTargetTile(caster.get(), x, y, &reason);
        return {answer, reason.GetKey(), reason.GetText()};
    }

    UnitPtr<CSpellTestUnit> caster{new CSpellTestUnit(CASTER_PLAYER, 5, 5)};
    UnitPtr<CSpellTestUnit> friendUnit{new CSpellTestUnit(CASTER_PLAYER, 6, 5)};
    UnitPtr<CSpellTestUnit> enemy{new CSpellTestUnit(ENEMY_PLAYER, 7, 5)};
    UnitPtr<CSpellTestUnit> peaceUnit{new CSpellTestUnit(PEACE_PLAYER, 8, 5)};
    UnitPtr<CSpellTestUnit> hero{new CSpellTestUnit(CASTER_PLAYER, 6, 6, true)};
    CTestTextTables m_Texts;
};

TEST_F(SpellWorldTargetRulesTest, CaseTableOfUnitAndTileTargets)
{
    // Unit targets of the world map; a null unit means the tile (x, y).
    struct SCase
    {
        // With a unit set, x and y are ignored. An empty key means that a refusal must come
        // without a reason, or that the target is accepted.
        const char* name;
        const char* spell;
        CUnit* unit;
        int32_t x, y;
        int32_t answer;
        const char* key;
    };
    // The hero already carries Buff before the table runs. Buff is therefore refused on him, while
    // the spell Hero, which has left nothing on him, still passes.
    ASSERT_EQ(hero->AddTemporaryModifier(Instance("Unit", "Blessed", "Buff").Get()), 1);
    // Range goes by the larger of the two offsets. From the caster on (5, 5), the tile (8, 8) is 3
    // away, so Buff gets past its range of 3 and fails for want of a friend; (9, 9) is 4 away and
    // fails on range, without a key.
    const SCase cases[] = {
        {"friendly buff on a friend", "Buff", friendUnit.get(), 0, 0, 1, ""},
        {"friendly buff on an enemy", "Buff", enemy.get(), 0, 0, 0, "InvalidTargetTypeFriendly"},
        {"bolt on a friend gives no reason", "Bolt", friendUnit.get(), 0, 0, 0, ""},
        {"bolt on an enemy at war", "Bolt", enemy.get(), 0, 0, 1, ""},
        {"bolt on a player at peace", "Bolt", peaceUnit.get(), 0, 0, 0, ""},
        {"enemy caster: a channelling unit at peace", "Interrupt", peaceUnit.get(), 0, 0, 1, ""},
        {"enemy caster: not channelling", "Interrupt", enemy.get(), 0, 0, 0, ""},
        {"enemy caster: same owner kept refused", "Interrupt", friendUnit.get(), 0, 0, 0, ""},
        {"champion spell on a trained unit", "Hero", friendUnit.get(), 0, 0, 0,
         "InvalidTargetTypeFriendlyChampion"},
        {"champion spell on a champion", "Hero", hero.get(), 0, 0, 1, ""},
        {"the spell is already on the target", "Buff", hero.get(), 0, 0, 0, "CantStack"},
        {"Any never passes as a unit target", "Anything", friendUnit.get(), 0, 0, 0, ""},
        {"unknown required terrain", "Grove", friendUnit.get(), 0, 0, 0, "SpellTooFarFromRequiredTerrain"},
        {"required terrain two tiles away", "Wood", friendUnit.get(), 0, 0, 1, ""},
        {"enemy zone of control on enemy land", "Border", enemy.get(), 0, 0, 1, ""},
        {"enemy zone of control on open land", "Border", peaceUnit.get(), 0, 0, 0, "InvalidZOCType_Enemy"},
        {"null target", "Buff", nullptr, -1, -1, 0, ""},
        {"tile of a friend", "Buff", nullptr, 6, 5, 1, ""},
        {"tile of an enemy", "Buff", nullptr, 7, 5, 0, "InvalidTargetTypeFriendly"},
        {"empty tile for a unit spell", "Buff", nullptr, 8, 8, 0, "InvalidTargetTypeFriendly"},
        {"out of range: distance 4 of 3", "Buff", nullptr, 9, 9, 0, ""},
        {"Any accepts any tile", "Anything", nullptr, 3, 3, 1, ""},
        {"own territory on the caster's tile", "Claim", nullptr, 5, 5, 0, "InvalidFriendlyTerritoryOnCaster"},
        {"own territory elsewhere", "Claim", nullptr, 4, 4, 1, ""},
        {"foreign territory", "Claim", nullptr, 7, 5, 0, "InvalidFriendlyTerritory"},
        {"offensive into a protected tile", "Bolt", nullptr, 7, 5, 0, "InvalidTargetIsProtected"},
        {"unexplored tile", "Anything", nullptr, 2, 2, 0, "InvalidFOW"},
        {"unexplored tile for a fog spell", "Scout", nullptr, 2, 2, 1, ""},
        {"explored tile for a fog spell", "Scout", nullptr, 3, 3, 0, "InvalidFOWHidden"},
        {"empty tile skips the tile stacking test", "Blight", nullptr, 3, 3, 1, ""},
        {"empty tile occupied", "Blight", nullptr, 6, 5, 0, "InvalidOccupiedNeedEmpty"},
        {"occupancy Empty on a unit", "Crowd", nullptr, 6, 5, 0, "InvalidOccupiedNeedEmpty"},
        {"no city on the tile", "Bounty", nullptr, 3, 3, 0, "InvalidCityFriendly"},
    };
    // This mark gives the Blight row on (3, 3) its point: the spell passes although its own
    // modifier lies there. The other rows on that tile use other spells.
    m_World->PlaceGameModifierOnTile(3, 3, Instance("Map", "Blight", "Blight").Get(), 0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The negative x tells a null unit target from a tile target: the null row with x -1 goes
        // to CheckUnit, a null unit with (6, 5) goes to CheckTile.
        const SAnswer got = c.unit != nullptr || c.x < 0 ? CheckUnit(c.spell, c.unit) : CheckTile(c.spell, c.x, c.y);
        EXPECT_EQ(got.answer, c.answer);
        EXPECT_EQ(got.key, c.key);
    }
}

TEST_F(SpellWorldTargetRulesTest, CooldownRefusesWithoutReasonAndSovereignReachesFurther)
{
    // Registers the ability for this test, ahead of the AdjustAbility call that names it.
    CScopedAbilityTypes abilityTypes{"A_SpellRange"};
    caster->SetSpellCooldown("Buff", 2);
    EXPECT_EQ(CheckUnit("Buff", friendUnit.get()).answer, 0);
    EXPECT_EQ(CheckUnit("Buff", friendUnit.get()).key, "");

    SmartPtr<CSpellDef> buff = Spell("Buff");
    // This unit is not added to the world; the range check gets its starting tile as arguments.
    UnitPtr<CSpellTestUnit> sovereign(new CSpellTestUnit(CASTER_PLAYER, 0, 0, false, true));
    const CSpellWorldTargetRules rules(*buff, *m_World);
    // From (0, 0) to (5, 5) is a distance of 5 against a range of 3.
    EXPECT_EQ(rules.IsTileInRange(*sovereign, 0, 0, 5, 5), 0);
    m_World->GetPlayer(CASTER_PLAYER)->AdjustAbility("A_SpellRange", 2.0f);
    // The ability adds 2 to the range, so 3 + 2 reaches distance 5 but not the 6 of the next line.
    // The rules object is older than the bonus, which shows that the ability is read at each call.
    EXPECT_EQ(rules.IsTileInRange(*sovereign, 0, 0, 5, 5), 1);
    EXPECT_EQ(rules.IsTileInRange(*sovereign, 0, 0, 6, 0), 0);
    // An ordinary caster gets nothing from the ability. He stands on (5, 5) himself, so the
    // refusal also shows that the passed starting tile counts and not the unit's position.
    EXPECT_EQ(rules.IsTileInRange(*caster, 0, 0, 5, 5), 0);
}

TEST_F(SpellWorldTargetRulesTest, CityReasonsAreFormattedThroughTheCheckedFormatter)
{
    CCity* city = FoundCity(CASTER_PLAYER, 4, 4);
    ASSERT_NE(city, nullptr);
    // The city is the caster's own, so the owner test passes and the missing iron is what refuses
    // it.
    SAnswer got = CheckTile("Bounty", 4, 4);
    EXPECT_EQ(got.answer, 0);
    EXPECT_EQ(got.key, "InvalidCityMustProduceResource");
    EXPECT_EQ(got.text, "Needs Iron Ore!");

    // A table entry that reads a number where a text is given falls back
    // to our own text.
    CTestLog log;
    // The argument is a text, so a %d must not reach the formatter with it. The fallback keeps the
    // resource's name in the message and leaves an error in the log.
    m_Texts.Set("Spellcasting", "InvalidCityMustProduceResource", "Needs %d!");
    got = CheckTile("Bounty", 4, 4);
    EXPECT_EQ(got.text, "The city must produce Iron Ore.");
    EXPECT_GT(log.Count("ERROR: spell target reason"), 0u);

    ReadXml(MakeResourceTypesXml({"Iron"}));
    CityResourceData* iron = city->NewCityResourceData("Iron", 0.0f);
    ASSERT_NE(iron, nullptr);
    // The city's iron entry starts at 0; with a base of 2 the requirement is met and the same tile
    // is accepted.
    iron->AddToBase(2.0f);
    EXPECT_EQ(CheckTile("Bounty", 4, 4).answer, 1);
    ASSERT_NE(FoundCity(PEACE_PLAYER, 9, 8), nullptr);
    // Another player's city gives the same key as a tile with no city at all.
    EXPECT_EQ(CheckTile("Bounty", 9, 8).key, "InvalidCityFriendly");
}
} // namespace
