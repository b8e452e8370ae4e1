#include "game/Battle/AttackRolls.h"

#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Spells/SpellTestSupport.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A caster on a small world of its own player, and spells whose effects
// mix what strikes at once with what does not.
class SpellEffectListTest : public CSpellDefinitionsTest
{
protected:
    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        const std::string strike =
            ModifierXml("<ModType>Unit</ModType><Attribute>CurHealth</Attribute><Value>-7.5</Value>") +
            ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                        "<AttackStat>UnitStat_Attack</AttackStat><Value>-6</Value>") +
            ModifierXml("<ModType>Unit</ModType><Attribute>CurHealth</Attribute><Value>-20</Value>"
                        "<Duration>3</Duration><PerTurn>1</PerTurn>") +
            ModifierXml("<ModType>Unit</ModType><Attribute>CurHealth</Attribute><Value>-9</Value>"
                        "<ApplyToCaster>1</ApplyToCaster>") +
            ModifierXml("<ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                        "<StrVal>UnitStat_Attack</StrVal><Value>-4</Value>");
        LoadSpells(SpellXml("Blast", "<IsResistable>1</IsResistable>" + strike +
                                         ModifierXml("<ModType>Unit</ModType><Attribute>DefendableDamage</Attribute>"
                                                     "<AttackStat>UnitStat_Fire</AttackStat><Value>-2</Value>"
                                                     "<IsForSpellResist>1</IsForSpellResist>")) +
                   SpellXml("Balm", ModifierXml("<ModType>Unit</ModType><Attribute>CurHealth</Attribute>"
                                                "<Value>5</Value>")));
        m_Grid = std::make_unique<CTestGrid>();
        m_Grid->Build(std::vector<std::string>(12, std::string(12, 'L')));
        CreateWorldObject();
        m_World = GetWorld();
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 3, 3), nullptr);
        m_World->AddPlayer(new CPlayer());
        m_World->AddUnit(caster.get());
    }

    void TearDown() override
    {
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        m_Grid.reset();
        CSpellDefinitionsTest::TearDown();
    }

    std::unique_ptr<CTestGrid> m_Grid;
    CWorld* m_World = nullptr;
    UnitPtr<CSpellTestUnit> caster{new CSpellTestUnit(0, 5, 5)};
};
} // namespace

// Only instant health and damage on the target count, each rounded half
// up; only the one naming an attack stat is an entry of its own; damage
// that can be defended asks for a strike.
TEST_F(SpellEffectListTest, StrikeTakesInstantHealthAndDamageOnTheTarget)
{
    SmartPtr<CSpellDef> blast = Spell("Blast");
    ASSERT_TRUE(blast);
    int32_t needsStrike = 0;
    SpellEffectList effects;
    EXPECT_FLOAT_EQ(BuildSpellEffectList(caster.get(), nullptr, blast.Get(), needsStrike, effects, 0), 8.0f + 6.0f);
    EXPECT_EQ(needsStrike, 1);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(effects[0].amount, 6.0f);
    EXPECT_EQ(effects[0].statName, "UnitStat_Attack");

    // The resisted form uses the spell's resist list.
    needsStrike = 0;
    effects.clear();
    EXPECT_FLOAT_EQ(BuildSpellEffectList(caster.get(), nullptr, blast.Get(), needsStrike, effects, 1), 2.0f);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].statName, "UnitStat_Fire");
}

// A spell whose effects name no attack stat stands as one entry of its sum.
TEST_F(SpellEffectListTest, EffectsWithoutStatsBecomeOneEntry)
{
    SmartPtr<CSpellDef> balm = Spell("Balm");
    ASSERT_TRUE(balm);
    int32_t needsStrike = 0;
    SpellEffectList effects;
    EXPECT_FLOAT_EQ(BuildSpellEffectList(caster.get(), nullptr, balm.Get(), needsStrike, effects, 0), 5.0f);
    EXPECT_EQ(needsStrike, 0);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(effects[0].amount, 5.0f);
    EXPECT_TRUE(effects[0].statName.empty());
    EXPECT_FLOAT_EQ(BuildSpellEffectList(caster.get(), nullptr, nullptr, needsStrike, effects, 0), 0.0f);
}
