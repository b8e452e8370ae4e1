/*
 * Checks the conditions a spell definition puts on casting: enough shards in the player's stock,
 * and prerequisites aimed at a unit or a player. Shard costs are compared with the player's mana
 * resources, and a shortfall is reported as a text looked up in the text tables. The prerequisite
 * queries differ in how much they look at, so the same spell can pass one and fail another.
 */
#include "game/Spells/SpellDef.h"

#include "game/Defs/AbilityBonusOption.h"
#include "game/Player/Player.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/Spells/SpellTestSupport.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class SpellDefRequirementsTest : public CSpellDefinitionsTest
{
protected:
    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        LoadSpells(SpellXml("Pyre", "<FireShards>2</FireShards><DeathShards>1</DeathShards>") +
                   SpellXml("Plain", "<DisplayName>Plain</DisplayName>") +
                   SpellXml("Drilled", "<Prereq><Type>AbilityBonusOption</Type><Target>unit</Target>"
                                       "<Attribute>Opt_Drill</Attribute></Prereq>") +
                   SpellXml("Learned", "<Prereq><Type>Tech</Type><Target>player</Target>"
                                       "<Attribute>Tech_Lore</Attribute></Prereq>"));
        // Each key serves as its own text, so the tests can compare a reported reason with the key
        // name.
        m_Texts.SetKeysAsTexts("MainImageScrollSubWnd", {"NoAirShards", "NoEarthShards", "NoFireShards",
                                                         "NoWaterShards", "NoLifeShards", "NoDeathShards"});
    }

    CTestTextTables m_Texts;
};
} // namespace

TEST_F(SpellDefRequirementsTest, ShardsShortNameTheLastKindShortUnlessWaived)
{
    // Declared before the player, so the resource definitions outlive it.
    CTestPlayerDefinitions definitions;
    definitions.AddResource("FireMana", {});
    definitions.AddResource("DeathMana", {});
    SmartPtr<CSpellDef> pyre = Spell("Pyre");
    // Plain is looked up here too, because later lines use the result of that lookup without a
    // check.
    ASSERT_TRUE(pyre && Spell("Plain"));
    CPlayer player;
    std::string reason;
    EXPECT_EQ(pyre->HasShardsToCast(nullptr, &reason), 0);
    // Both kinds are short, and the reason names death, not fire: a later shortfall overwrites an
    // earlier one. The reason pointer is optional, as the next query shows.
    EXPECT_EQ(pyre->HasShardsToCast(&player, &reason), 0);
    EXPECT_EQ(reason, "NoDeathShards");
    EXPECT_EQ(pyre->HasShardsToCast(&player, nullptr), 0);
    EXPECT_EQ(Spell("Plain")->HasShardsToCast(&player, nullptr), 1);

    player.AdjustResource("FireMana", 2.0f, 0, 0.0f, 0);
    EXPECT_EQ(pyre->HasShardsToCast(&player, nullptr), 0) << "still short of death";
    // 1.5 counts as 1, which just covers the single death shard.
    player.AdjustResource("DeathMana", 1.5f, 0, 0.0f, 0);
    EXPECT_EQ(pyre->HasShardsToCast(&player, nullptr), 1);
    // Fire drops from 2 to 1.9, which counts as 1 against a cost of 2. Death is still covered, so
    // the reason now names fire.
    player.AdjustResource("FireMana", -0.1f, 0, 0.0f, 0);
    EXPECT_EQ(pyre->HasShardsToCast(&player, &reason), 0) << "mana counts as a whole number";
    EXPECT_EQ(reason, "NoFireShards");

    player.SetShardCostWaived(1);
    // Cleared first, so that an empty string afterwards proves the waived check wrote no reason.
    reason.clear();
    EXPECT_EQ(pyre->HasShardsToCast(&player, &reason), 1);
    EXPECT_TRUE(reason.empty());
}

TEST_F(SpellDefRequirementsTest, PrerequisitesByTargetAndTheForgivenOption)
{
    CPlayer player;
    // Only borrowed by the queries: they may live on the stack.
    CAbilityBonusOption drill;
    // The spell asks for Opt_Drill, so this spelling also shows that option names match regardless
    // of case.
    drill.SetInternalName("opt_drill", 1);
    CAbilityBonusOption other;
    other.SetInternalName("Opt_March", 1);

    SmartPtr<CSpellDef> plain = Spell("Plain");
    ASSERT_TRUE(plain && Spell("Drilled") && Spell("Learned"));
    EXPECT_EQ(plain->ArePrerequisitesMet(&player, nullptr), 1);
    // Without a player the full test fails even for a spell that has no prerequisites.
    EXPECT_EQ(plain->ArePrerequisitesMet(nullptr, nullptr), 0);
    EXPECT_EQ(plain->ArePlayerPrerequisitesMet(&player), 1);

    SmartPtr<CSpellDef> drilled = Spell("Drilled");
    // The requirement is aimed at a unit and none is given, so it fails here; naming the drill
    // option in the next query forgives it, while naming another option does not.
    EXPECT_EQ(drilled->ArePrerequisitesMet(&player, nullptr), 0);
    EXPECT_EQ(drilled->ArePrerequisitesMetForOption(&drill, &player, nullptr), 1);
    EXPECT_EQ(drilled->ArePrerequisitesMetForOption(&other, &player, nullptr), 0);
    // An option's card on its own asks without a player or a unit: only
    // the option itself is forgiven, a player's requirement fails.
    EXPECT_EQ(drilled->ArePrerequisitesMetForOption(&drill, nullptr, nullptr), 1);
    EXPECT_EQ(drilled->ArePrerequisitesMetForOption(&other, nullptr, nullptr), 0);
    // The spell needs a technology, which the drill option cannot stand in for.
    EXPECT_EQ(Spell("Learned")->ArePrerequisitesMetForOption(&drill, nullptr, nullptr), 0);
    EXPECT_EQ(drilled->RequiresAbilityBonusOption(&drill), 1);
    EXPECT_EQ(drilled->RequiresAbilityBonusOption(&other), 0);
    EXPECT_EQ(drilled->RequiresAbilityBonusOption(nullptr), 0);

    // A technology no player can know yet fails the full test; the player
    // test of race, allegiance and options does not look at it.
    SmartPtr<CSpellDef> learned = Spell("Learned");
    // The same spell and player give opposite answers, so a pass from the player test does not
    // mean that all prerequisites are met.
    EXPECT_EQ(learned->ArePrerequisitesMet(&player, nullptr), 0);
    EXPECT_EQ(learned->ArePlayerPrerequisitesMet(&player), 1);
}
