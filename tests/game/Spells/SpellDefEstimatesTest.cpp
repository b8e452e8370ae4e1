/*
 * Checks the damage estimate a spell definition gives for a caster, in its rolled, maximum and
 * minimum forms. The spells share one set of modifiers and differ in class, type, ranged flag or
 * the caster's cooldown, so an estimate of 0 can be traced to that difference. The fixture puts
 * the caster into a live world, because the estimate depends on whether the unit may cast. Set-up
 * loads the spells, then builds map, world and player; tear-down drops the world before the map it
 * points to.
 */
#include "game/Spells/SpellDef.h"

#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/World/SmallSpellWorld.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Damage now: a fixed -7.5 and a roll of 4 to 7; a lasting drain and a stat
// change do not count.
const std::string ESTIMATE_MODIFIERS =
    ModifierXml("<ModType>Unit</ModType><Attribute>CurHealth</Attribute><Value>-7.5</Value>") +
    ModifierXml("<ModType>Unit</ModType><Attribute>defendabledamage</Attribute><MinValue>4</MinValue>"
                "<MaxValue>7</MaxValue>") +
    ModifierXml("<ModType>Unit</ModType><Attribute>CurHealth</Attribute><Value>-20</Value><Duration>2</Duration>") +
    ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>UnitStat_Attack</StrVal>"
                "<Value>-9</Value>");

// The caster stands on a real 12 x 12 world whose player it belongs to: the
// estimate asks the unit whether it may cast, which asks its player.
class SpellDefEstimatesTest : public CSpellDefinitionsTest
{
protected:
    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        // Cooling is defined exactly like Blast; only the cooldown put on the caster below tells
        // them apart. Shot is Quake plus the ranged flag.
        LoadSpells(SpellXml("Blast", "<SpellClass>Offensive</SpellClass>" + ESTIMATE_MODIFIERS) +
                   SpellXml("Mend", "<SpellClass>Defensive</SpellClass>" + ESTIMATE_MODIFIERS) +
                   SpellXml("Quake", "<SpellClass>Offensive</SpellClass><SpellType>Strategic</SpellType>" +
                                         ESTIMATE_MODIFIERS) +
                   SpellXml("Shot", "<SpellClass>Offensive</SpellClass><SpellType>Strategic</SpellType>"
                                    "<IsRangedAttack>1</IsRangedAttack>" +
                                        ESTIMATE_MODIFIERS) +
                   SpellXml("Cooling", "<SpellClass>Offensive</SpellClass>" + ESTIMATE_MODIFIERS));
        m_Grid = std::make_unique<CTestGrid>();
        m_Grid->Build(std::vector<std::string>(12, std::string(12, 'L')));
        CreateWorldObject();
        m_World = GetWorld();
        // This reference goes with the pointer stored in MapData, since the grid helper still
        // holds the same map.
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
        // A fatal failure here leaves SetUp early; GoogleTest then skips the test body but still
        // runs TearDown.
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 3, 3), nullptr);
        m_World->AddPlayer(new CPlayer());
        caster->SetCanCastSpells(1);
        caster->SetSpellCooldown("Cooling", 2);
        m_World->AddUnit(caster.get());
    }

    // The world must go before the grid is reset, because its MapData points at the grid's map.
    void TearDown() override
    {
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        m_Grid.reset();
        CSpellDefinitionsTest::TearDown();
    }

    std::unique_ptr<CTestGrid> m_Grid;
    // Not owned here: CreateWorldObject makes the world and DestroyWorldObject ends it.
    CWorld* m_World = nullptr;
    UnitPtr<CSpellTestUnit> caster{new CSpellTestUnit(0, 5, 5)};
};
} // namespace

TEST_F(SpellDefEstimatesTest, OffensiveTacticalSpellsSumTheirDamageNowRoundedHalfUp)
{
    SmartPtr<CSpellDef> blast = Spell("Blast");
    ASSERT_TRUE(blast);
    // The rolled value: 8 for the fixed -7.5 and 4 to 7 for the roll. The
    // fixed modifier has no maximum or minimum of its own (0).
    EXPECT_FLOAT_EQ(blast->EstimateMaxValue(caster.get()), 7.0f);
    EXPECT_FLOAT_EQ(blast->EstimateMinValue(caster.get()), 4.0f);
    // The roll varies, so only its range of 12 to 15 can be checked. Counting the drain of 20 or
    // the stat change of 9 as damage would push the sum past 15.
    const float rolled = blast->EstimateValue(caster.get());
    EXPECT_GE(rolled, 8.0f + 4.0f);
    EXPECT_LE(rolled, 8.0f + 7.0f);

    struct SCase
    {
        const char* spell;
        CUnit* unit;
        const char* why;
    };
    const SCase nothing[] = {
        {"Blast", nullptr, "no unit"},
        {"Mend", caster.get(), "not an offensive spell"},
        {"Quake", caster.get(), "a world-map spell"},
        {"Shot", caster.get(), "a ranged attack asks the full checks, which no unit passes without equipment"},
        {"Cooling", caster.get(), "the caster may not cast it now"},
    };
    for (const SCase& c : nothing) {
        SCOPED_TRACE(c.why);
        SmartPtr<CSpellDef> spell = Spell(c.spell);
        ASSERT_TRUE(spell);
        EXPECT_FLOAT_EQ(spell->EstimateValue(c.unit), 0.0f);
        EXPECT_FLOAT_EQ(spell->EstimateMaxValue(c.unit), 0.0f);
    }

    // The SmartPtr keeps the definition usable, so the call that gave 7 above can be repeated with
    // only the repository gone.
    DestroySpellRepository();
    EXPECT_FLOAT_EQ(blast->EstimateMaxValue(caster.get()), 0.0f) << "no spell repository";
}
