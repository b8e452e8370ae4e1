// An ability option's card over the install's layouts: what each modifier
// reads as, the extra text beside the title, the spells only a spell rank
// lists (and which of them a unit would learn), and the rarity line.
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"

#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardSpellInfoEntryWnd.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Screens/InfoCards/DefinitionCardTestSupport.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A spell the flame rank grants (its prerequisite names the rank), with
// the extra fields given.
std::string GrantedSpellXml(const char* name, const std::string& fields)
{
    return SpellXml(name, std::string("<DisplayName>") + name +
                              "</DisplayName><Prereq><Type>AbilityBonusOption</Type><Target>unit</Target>"
                              "<Attribute>Test_Rank_Flame</Attribute></Prereq>" +
                              fields);
}

class AbilityBonusOptionInfoCardTest : public DefinitionCardTest
{
protected:
    void SetUp() override
    {
        DefinitionCardTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/OrvaneDefs.str").c_str());
        ReadXml("<UnitStatTypes><UnitStatType InternalName='UnitStat_Attack'><DisplayName>Attack</DisplayName>"
                "</UnitStatType></UnitStatTypes>");
        ReadXml("<AbilityBonuses>"
                "<AbilityBonus InternalName='Test_SpellRanks'><AbilityBonusType>Unit_Spell_Rank</AbilityBonusType>"
                "<AbilityBonusOption InternalName='Test_Rank_Flame'><DisplayName>Flame Rank</DisplayName>"
                "<RarityDisplay>Rare</RarityDisplay>"
                "<GameModifier><ModType>Unit</ModType><Attribute>BreathFire</Attribute></GameModifier>"
                "</AbilityBonusOption></AbilityBonus>"
                "<AbilityBonus InternalName='Test_Levels'><AbilityBonusType>Unit_Level</AbilityBonusType>"
                "<AbilityBonusOption InternalName='Test_Trait_Flame'><DisplayName>Flame Trait</DisplayName>"
                "</AbilityBonusOption></AbilityBonus></AbilityBonuses>");
        // Each spell names the flame rank; the last also the level trait.
        ReadXml("<Spells>" + GrantedSpellXml("Test_Spark", "<AutoUnlock>1</AutoUnlock>") +
                GrantedSpellXml("Test_Veiled", "<AutoUnlock>1</AutoUnlock><HideInZarididorur>1</HideInZarididorur>") +
                GrantedSpellXml("Test_Crowned", "<AutoUnlock>1</AutoUnlock><CasterMustBeSov>1</CasterMustBeSov>") +
                GrantedSpellXml("Test_Locked", "") +
                GrantedSpellXml("Test_Lore", "<AutoUnlock>1</AutoUnlock><Prereq><Type>Tech</Type>"
                                             "<Target>player</Target><Attribute>Tech_Lore</Attribute></Prereq>") +
                SpellXml("Test_Trained", "<Prereq><Type>AbilityBonusOption</Type><Target>unit</Target>"
                                         "<Attribute>Test_Trait_Flame</Attribute></Prereq>") +
                "</Spells>");
        ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    }

    static SmartPtr<CAbilityBonusOption> Option(const char* name)
    {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name));
        EXPECT_TRUE(option) << name;
        return option;
    }

    // What the player reads, with the spell rows by their titles and the
    // wrapped modifier lines by their texts.
    std::vector<std::string> CardLines(CInfoCardToolTipBase& card)
    {
        std::vector<std::string> lines;
        for (const CInfoCardEntryWnd* row : Build(card)) {
            if (row != nullptr && row->GetLineType() == SpellInfo) {
                lines.push_back(std::string("Spell ") +
                                row->GetStaticText(CInfoCardSpellInfoEntryWnd::CONTROL_TITLE));
            } else if (row != nullptr && row->GetLineType() == SingleLineWrappable) {
                lines.push_back("Wrap " + static_cast<const CInfoCardWrappedTextEntryWnd*>(row)->GetStoredText());
            } else {
                lines.push_back(Describe(row));
            }
        }
        return lines;
    }

    std::vector<std::string> SpellLines(CInfoCardToolTipBase& card)
    {
        std::vector<std::string> spells;
        for (const std::string& line : CardLines(card)) {
            if (line.rfind("Spell ", 0) == 0) {
                spells.push_back(line.substr(6));
            }
        }
        return spells;
    }
};
} // namespace

TEST_F(AbilityBonusOptionInfoCardTest, AModifierReadsAsWhatItProvidesOrItsStatChange)
{
    struct SCase
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> fields;
        const char* shown;
    };
    const SCase cases[] = {
        {"a multiplier alone in percent", {{"StrVal", "UnitStat_Attack"}, {"Multiplier", "1.25"}}, "+25% Attack"},
        {"a value hides the multiplier",
         {{"StrVal", "UnitStat_Attack"}, {"Value", "2"}, {"Multiplier", "1.25"}},
         "+2 Attack"},
        {"a fraction", {{"StrVal", "UnitStat_Attack"}, {"Value", "2.5"}}, "+2.5 Attack"},
        {"a loss", {{"StrVal", "UnitStat_Attack"}, {"Value", "-1"}}, "-1 Attack"},
        {"a lower multiplier", {{"StrVal", "UnitStat_Attack"}, {"Multiplier", "0.5"}}, "-50% Attack"},
        {"provides wins", {{"StrVal", "UnitStat_Attack"}, {"Value", "2"}, {"Provides", "Hits harder"}},
         "Hits harder"},
        {"no change: the attribute", {{"StrVal", "UnitStat_Attack"}}, "AdjustUnitStat"},
        {"an unknown stat: the attribute", {{"StrVal", "UnitStat_Nothing"}, {"Value", "3"}}, "AdjustUnitStat"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetKeepAlive(0);
        modifier->SetField("ModType", "Unit");
        modifier->SetField("Attribute", "AdjustUnitStat");
        for (const auto& [field, value] : c.fields) {
            modifier->SetField(field, value);
        }
        EXPECT_EQ(CAbilityBonusOptionInfoCard::DescribeModifier(*modifier), c.shown);
    }
}

// The title, a line a modifier, then the granted spells a card on its own
// lists: those whose only requirement is the rank itself, hidden ones left
// out; rows at least 250 wide.
TEST_F(AbilityBonusOptionInfoCardTest, ASpellRankListsItsSpellsAfterItsLines)
{
    CAbilityBonusOptionInfoCard card(Option("Test_Rank_Flame").Get(), nullptr);
    EXPECT_EQ(card.GetText(), "Test_Rank_Flame");
    EXPECT_EQ(card.GetCardKind(), INFO_CARD_ABILITY_BONUS_OPTION);
    EXPECT_TRUE(card.HasTitleTint());
    const std::vector<std::string> expected = {"Title Flame Rank", "Wrap BreathFire", "Divider", "Spell Test_Spark",
                                               "Spell Test_Crowned", "Spell Test_Locked"};
    EXPECT_EQ(CardLines(card), expected);
    for (const CInfoCardEntryWnd* row : Rows()) {
        EXPECT_GE(row->GetWidth(), CAbilityBonusOptionInfoCard::MIN_WIDTH) << Describe(row);
    }

    // A trait of another kind lists no spell, though one names it.
    CAbilityBonusOptionInfoCard trait(Option("Test_Trait_Flame").Get(), nullptr);
    EXPECT_EQ(CardLines(trait), (std::vector<std::string>{"Title Flame Trait"}));
}

// For a unit: a sovereign's spell only for a sovereign, a spell without
// "AutoUnlock" only once its owner unlocked it; a technology the owner
// lacks keeps its spell off.
TEST_F(AbilityBonusOptionInfoCardTest, AUnitSeesTheSpellsItWouldLearn)
{
    UnitPtr<CUnit> unit = MakeUnit(0, 31);
    CAbilityBonusOptionInfoCard card(Option("Test_Rank_Flame").Get(), unit.get());
    EXPECT_EQ(SpellLines(card), (std::vector<std::string>{"Test_Spark"}));
    Player(0).UnlockSpell("Test_Locked");
    EXPECT_EQ(SpellLines(card), (std::vector<std::string>{"Test_Spark", "Test_Locked"}));

    // A unit nobody owns unlocks nothing.
    UnitPtr<CUnit> stray = MakeUnit(-1, 32);
    CAbilityBonusOptionInfoCard strayCard(Option("Test_Rank_Flame").Get(), stray.get());
    EXPECT_EQ(SpellLines(strayCard), (std::vector<std::string>{"Test_Spark"}));
}

// The extra text stands at the right of the title, right-aligned; the
// rarity, when asked for, closes the card in its colour.
TEST_F(AbilityBonusOptionInfoCardTest, ExtraTextBesideTheTitleAndTheRarityLast)
{
    m_Defs->SetField("RarityDisplay", "Common: 255,255,255");
    m_Defs->SetField("RarityDisplay", "Rare: 40,120,255");
    CAbilityBonusOptionInfoCard card(Option("Test_Trait_Flame").Get(), nullptr);
    card.SetExtraText("12 gold");
    card.SetShowRarity(true);
    EXPECT_EQ(CardLines(card),
              (std::vector<std::string>{"Grid | Title Flame Trait | Spacer | Line 12 gold", "Line Common"}));
    const std::vector<CInfoCardEntryWnd*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    const CCustomListGrid* cells = static_cast<CInfoCardListGridEntryWnd*>(rows[0])->GetInnerGrid();
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->GetEntryCount(), 3u);
    EXPECT_EQ(static_cast<CInfoCardListGridEntryWnd*>(rows[0])->GetStretchIndex(), 0) << "the title stretches";
    const auto* spacer = static_cast<const CInfoCardEntryWnd*>(cells->GetEntry(1));
    EXPECT_EQ(spacer->GetWidth(), CAbilityBonusOptionInfoCard::EXTRA_TEXT_GAP);
    const auto* cost = static_cast<const CInfoCardEntryWnd*>(cells->GetEntry(2));
    EXPECT_EQ(cost->GetControl(0)->GetTextFormatFlags(), 2);
    // An option without a rarity tag takes the first rarity's.
    EXPECT_EQ(rows[1]->GetControl(0)->GetTextColor(), 0xFFFFFFFFu);

    CAbilityBonusOptionInfoCard rare(Option("Test_Rank_Flame").Get(), nullptr);
    rare.SetShowRarity(true);
    const std::vector<std::string> lines = CardLines(rare);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Line Rare");
    EXPECT_EQ(Rows().back()->GetControl(0)->GetTextColor(), InfoCardColourToARGB(40 / 255.0f, 120 / 255.0f, 1, 1));
}

// Clear lets go of the option and the unit: the card then empties the
// window and writes nothing.
TEST_F(AbilityBonusOptionInfoCardTest, AClearedCardWritesNothing)
{
    UnitPtr<CUnit> unit = MakeUnit(0, 41);
    SmartPtr<CAbilityBonusOption> option = Option("Test_Rank_Flame");
    const int32_t unitRefs = unit->GetRefCount();
    const int32_t optionRefs = option->GetRefCount();
    CAbilityBonusOptionInfoCard card(option.Get(), unit.get());
    EXPECT_EQ(unit->GetRefCount(), unitRefs + 1);
    EXPECT_EQ(option->GetRefCount(), optionRefs + 1);
    card.SetExtraText("5");
    card.SetShowRarity(true);
    ASSERT_FALSE(Build(card).empty());
    card.Clear();
    EXPECT_EQ(unit->GetRefCount(), unitRefs);
    EXPECT_EQ(option->GetRefCount(), optionRefs);
    EXPECT_TRUE(card.GetExtraText().empty());
    EXPECT_FALSE(card.GetShowRarity());
    EXPECT_TRUE(Build(card).empty());

    CAbilityBonusOptionInfoCard none(nullptr, nullptr);
    EXPECT_TRUE(Build(none).empty());
}
