// The stat breakdown cards over the install's layouts: the texts of one
// source, a unit stat's rows with an attribute's lines, the keys, an army's
// members, the physical defence table against the pierce defence and the
// combined attack per attack type.
#include "game/Screens/InfoCards/ArmyStatBreakdownInfoCard.h"
#include "game/Screens/InfoCards/StatBreakdownRows.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/InfoCards/UnitStatBreakdownTables.h"

#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/InfoCards/InfoCardRowReading.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The comparison is on the whole ARGB word, alpha byte included, so the same green at another
// opacity counts as uncoloured.
constexpr uint32_t BREAKDOWN_GREEN = 0xFF00FF00;
constexpr uint32_t BREAKDOWN_RED = 0xFFFF0000;

// How a table cell is coloured: better, worse or left as the layout has it.
enum EBreakdownCellColour
{
    // Also the value for a cell whose row kind has no colour read, so it does not prove that the
    // text is uncoloured there.
    CELL_PLAIN,
    CELL_BETTER,
    CELL_WORSE,
};

// Maps the two exact highlight colours to a verdict. Anything else, such as the layout's own text
// colour, falls through to CELL_PLAIN, which keeps the tests independent of what that colour is.
EBreakdownCellColour ClassifyBreakdownColour(uint32_t argb)
{
    return argb == BREAKDOWN_GREEN ? CELL_BETTER : argb == BREAKDOWN_RED ? CELL_WORSE : CELL_PLAIN;
}

// One cell of a grid row: its line type, its texts and its colour.
struct SBreakdownGridCell
{
    // Stays -1 when the entry is not an info card row, with both texts empty and the colour plain.
    int32_t type = -1;
    std::string first;
    std::string second;
    EBreakdownCellColour colour = CELL_PLAIN;
};

// Reads one entry by its concrete row class. The two divided classes give one text and a colour;
// other info card rows go through ReadCardRow, which gives two texts and no colour.
SBreakdownGridCell ReadBreakdownGridCell(const CCustomListBoxEntry* entry)
{
    SBreakdownGridCell cell;
    // A dynamic_cast of a null pointer gives null, so a null entry and a foreign entry both end in
    // the default cell below.
    const auto* row = dynamic_cast<const CInfoCardEntryWnd*>(entry);
    if (row == nullptr) {
        return cell;
    }
    cell.type = row->GetLineType();
    // A divided cell carries its amount in its title control, so the text lands in "first" and
    // "second" stays empty. That is why the table tests look for a column's "+2" in
    // cells[1].first, but for the pierce amount in cells[0].second.
    if (const auto* divided = dynamic_cast<const CInfoCardDividedSingleStatEntryWnd*>(row)) {
        cell.first = CardRowText(*divided, CInfoCardDividedSingleStatEntryWnd::CONTROL_TITLE);
        cell.colour =
            ClassifyBreakdownColour(CardRowColour(*divided, CInfoCardDividedSingleStatEntryWnd::CONTROL_TITLE));
    } else if (const auto* large = dynamic_cast<const CInfoCardDividedLargeSingleStatEntryWnd*>(row)) {
        cell.first = CardRowText(*large, CInfoCardDividedLargeSingleStatEntryWnd::CONTROL_TITLE);
        cell.colour =
            ClassifyBreakdownColour(CardRowColour(*large, CInfoCardDividedLargeSingleStatEntryWnd::CONTROL_TITLE));
    } else {
        // The leading cell of a table line takes this path: its name goes to "first" and the
        // pierce amount to "second", for example "Helm" and "+2". The colour keeps its default.
        const SCardRow read = ReadCardRow(row);
        cell.first = read.first;
        cell.second = read.second;
    }
    return cell;
}

// Opens the grid nested in one card line and reads its cells from left to right. A line that is
// null, or is not a grid line, gives an empty vector, so callers check the size before they index.
std::vector<SBreakdownGridCell> ReadBreakdownGridCells(const CCustomListBoxEntry* entry)
{
    std::vector<SBreakdownGridCell> cells;
    const auto* line = dynamic_cast<const CInfoCardListGridEntryWnd*>(entry);
    const CCustomListGrid* inner = line != nullptr ? line->GetInnerGrid() : nullptr;
    // The null test sits in the loop condition so that a line without an inner grid skips the loop
    // instead of needing its own return.
    for (uint32_t index = 0; inner != nullptr && index < inner->GetEntryCount(); ++index) {
        cells.push_back(ReadBreakdownGridCell(inner->GetEntry(index)));
    }
    return cells;
}

// A label-and-value line read as its two texts (spacers left out).
std::pair<std::string, std::string> ReadBreakdownLabelLine(const CCustomListBoxEntry* entry)
{
    std::vector<std::string> texts;
    for (const SBreakdownGridCell& cell : ReadBreakdownGridCells(entry)) {
        // Cells of another line type are passed over, so the position of a spacer between label
        // and value does not matter to the tests.
        if (cell.type == SingleLine) {
            texts.push_back(cell.first);
        }
    }
    // Exactly two texts make a valid line. With one or three the result is a pair of empty
    // strings, which fails the comparison with an expected label rather than matching half of it.
    return texts.size() == 2 ? std::make_pair(texts[0], texts[1]) : std::make_pair(std::string(), std::string());
}

// An indented line: its first and second texts.
std::pair<std::string, std::string> ReadBreakdownIndentedLine(const CCustomListBoxEntry* entry)
{
    // Rows of another class give two empty strings. CombinedAttackOfAUnit depends on this, since
    // it calls the function on all rows of the card, headings and dividers included.
    const auto* row = dynamic_cast<const CInfoCardIndentedSingleStatEntryWnd*>(entry);
    if (row == nullptr) {
        return {};
    }
    // The control names run against the reading order here: the value control holds the attack
    // type's name and the title control its amount, so a line reads as "Attack", "+5". Swapping
    // them would turn all the expected pairs round.
    return {CardRowText(*row, CInfoCardIndentedSingleStatEntryWnd::CONTROL_VALUE),
            CardRowText(*row, CInfoCardIndentedSingleStatEntryWnd::CONTROL_TITLE)};
}

// A source with an amount alone; percentage, factor and per-level value keep the defaults of
// SStatBreakdownEntry.
SStatBreakdownEntry FlatSource(const char* name, float value)
{
    SStatBreakdownEntry entry;
    entry.description = name;
    entry.value = value;
    return entry;
}

// The percentage is a fraction, so 0.25 is shown as 25%. The amount is given separately and is not
// worked out from it, which lets a test choose the two independently.
SStatBreakdownEntry ShareSource(const char* name, float percent, float value)
{
    SStatBreakdownEntry entry = FlatSource(name, value);
    entry.percent = percent;
    return entry;
}

// Builds a small set of stat types, one unit type and a real card window for the tests below. The
// names, descriptions and modifiers defined here are the source of many expected texts, so a
// change to them must be carried into the tests.
class StatBreakdownInfoCardTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        // Loaded before any card is built, so that the string table is filled when the cards look
        // up their labels.
        GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/UnitStats.str").c_str());
        // These flags mark which stats are physical defences or attacks. Fire is an attack without
        // the physical flag, and the two display stats, UnitStat_CombinedAttack and
        // UnitStat_DefenseDisplay, carry no flags at all.
        const char* physicalDefense = "<IsPhysicalStat>1</IsPhysicalStat><IsDefenseStat>1</IsDefenseStat>";
        const char* physicalAttack = "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1</IsAttackStat>";
        ReadXml("<UnitStatTypes>" + Stat("UnitStat_HitPoints", "Hit Points", "") + Stat("UnitStat_Moves", "Moves", "") +
                Stat("UnitStat_Sight", "Sight", "") + Stat("UnitStat_Strength", "Strength", "") +
                Stat("UnitStat_WeightCapacity", "Weight Capacity", "") +
                Stat("UnitStat_Intelligence", "Intelligence", "") + Stat("UnitStat_ExpBonus", "Learning", "") +
                Stat("UnitStat_MagicPower", "Magic Power", "") + Stat("UnitStat_MagicResist", "Magic Resist", "") +
                Stat("UnitStat_Defense", "Defense", physicalDefense) +
                Stat("UnitStat_Defense_Crush", "Crush Defense", physicalDefense) +
                Stat("UnitStat_Defense_Pierce", "Pierce Defense", physicalDefense) +
                Stat("UnitStat_Attack", "Attack", physicalAttack) +
                Stat("UnitStat_Attack_Pierce", "Pierce Attack", physicalAttack) +
                Stat("UnitStat_Attack_Fire", "Fire Attack", "<IsAttackStat>1</IsAttackStat>") +
                Stat("UnitStat_CombinedAttack", "Combined Attack", "") +
                Stat("UnitStat_DefenseDisplay", "Defense Display", "") + "</UnitStatTypes>");
        // The multipliers come back as shares in the tables: 1.1 on pierce reads as 10%, 1.05 on
        // defense as 5% and 1.2 on crush as 20%. The two flat attack values, 2 and 1, come back as
        // "+2" and "+1".
        ReadXml("<UnitTypes><UnitType InternalName='Shieldwall'><DisplayName>Shieldwall</DisplayName>" +
                Modifier("UnitStat_Defense_Pierce", "<Multiplier>1.1</Multiplier>") +
                Modifier("UnitStat_Defense_Crush", "<Multiplier>1.2</Multiplier>") +
                Modifier("UnitStat_Defense", "<Multiplier>1.05</Multiplier>") +
                Modifier("UnitStat_Attack", "<Value>2</Value>") +
                Modifier("UnitStat_Attack_Pierce", "<Value>1</Value>") +
                Modifier("UnitStat_Attack_Fire", "<Multiplier>1.5</Multiplier>") + "</UnitType></UnitTypes>");
        // Must follow both ReadXml calls, because it finishes the definitions they read. A fatal
        // failure here or below makes googletest skip the test body, so no test runs on
        // half-loaded definitions.
        ASSERT_NE(FinishLoadingAllDefinitions(), 0);
        m_Window = std::make_unique<CInfoCardWnd>(&m_Top);
        m_Window->Initialize();
        ASSERT_NE(m_Window->GetListGrid(), nullptr) << "the card window's layout has its list";
    }

    // Runs even when SetUp stopped early, hence the check for a window. The window goes before the
    // base class tears down, since it was built on the base's m_Top.
    void TearDown() override
    {
        if (m_Window) {
            m_Window->DeleteAllChildren();
        }
        m_Window.reset();
        // Comes after the reset, so that deletions put off while the window and its rows were
        // destroyed are carried out while the base fixture still stands.
        RunDeferredDeletion(1);
        ResourceRowTest::TearDown();
    }

    // Derives the texts that the tests look for: display name "Sight" gives the description "About
    // Sight.", and the internal name gives the icon "UnitStat_Sight.png". Nothing is escaped, so
    // the arguments must already be valid inside XML.
    static std::string Stat(const char* name, const char* display, const char* flags)
    {
        return std::string("<UnitStatType InternalName='") + name + "'><DisplayName>" + display +
               "</DisplayName><Description>About " + display + ".</Description><Icon>" + name + ".png</Icon>" + flags +
               "</UnitStatType>";
    }
    // The amount is passed as a finished element, either a Value to add or a Multiplier, and is
    // pasted in unchanged.
    static std::string Modifier(const char* stat, const char* amount)
    {
        return std::string("<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>") +
               stat + "</StrVal>" + amount + "</GameModifier>";
    }

    // Dereferences without a check; the last assertion in SetUp is what guarantees the list.
    CCustomListGrid& Grid() { return *m_Window->GetListGrid(); }
    // A snapshot of the rows at this moment. After another card is set up it has to be read again,
    // as the army test does.
    std::vector<SCardRow> Rows() { return ReadCardRows(&Grid()); }
    // The same index names the same line here and in Rows(). The live entry is needed for nested
    // grids and indented lines, which have readers of their own above.
    CCustomListBoxEntry* Row(uint32_t index) { return Grid().GetEntry(index); }

    // Returns a borrowed pointer that the caller must not release. An unknown name gives null, and
    // the tests dereference the result at once, so they may pass no name that SetUp has not
    // defined.
    static CUnitStatType* StatType(const char* name)
    {
        CUnitStatType* type = FindUnitStatType(name);
        if (type != nullptr) {
            type->Release();   // the list keeps it for the test
        }
        return type;
    }

    // A unit of the Shieldwall type with stored values, which the test holds.
    UnitPtr<CUnit> MakeStatUnit(int32_t id, const std::vector<std::pair<const char*, float>>& stats)
    {
        UnitPtr<CUnit> unit = MakeUnit(0, id);
        SmartPtr<CUnitType> type;
        // Attach takes over the reference that the lookup returned, so the smart pointer releases
        // it at the end of this function. StatType does the same by hand.
        type.Attach(FindUnitTypeByName("Shieldwall"));
        unit->SetUnitType(type.Get());
        for (const auto& [stat, value] : stats) {
            unit->SetStoredStat(stat, value);
        }
        return unit;
    }

    std::unique_ptr<CInfoCardWnd> m_Window;
};
} // namespace

TEST(StatBreakdownEntryTexts, FormatEachKindOfSource)
{
    struct SCase
    {
        const char* name;
        SStatBreakdownEntry entry;
        const char* nameText;
        const char* valueText;
    };
    // Fills all the fields that affect the text, in the order amount, percentage, factor, per
    // level. A factor of 1 stands for no factor, and 0 for no percentage or per-level part.
    auto make = [](float value, float percent, float multiplier, float perLevel) {
        SStatBreakdownEntry entry;
        entry.description = "Rage";
        entry.value = value;
        entry.percent = percent;
        entry.multiplier = multiplier;
        entry.perLevelValue = perLevel;
        return entry;
    };
    // The rules are best seen where they meet. An amount of 4 with a factor of 1.5 reads "x 1.5"
    // and the 4 is not shown, while 10% with 2 per level puts both notes after the name,
    // percentage first.
    const SCase cases[] = {
        {"a fraction keeps one decimal", make(2.5f, 0.0f, 1.0f, 0.0f), "Rage", "+2.5"},
        {"a whole gain has no decimals", make(3.0f, 0.0f, 1.0f, 0.0f), "Rage", "+3"},
        {"a loss carries its own sign", make(-1.0f, 0.0f, 1.0f, 0.0f), "Rage", "-1"},
        {"nothing added reads 0, unsigned", make(0.0f, 0.0f, 1.0f, 0.0f), "Rage", "0"},
        {"a factor replaces the amount", make(4.0f, 0.0f, 1.5f, 0.0f), "Rage", "x 1.5"},
        {"a percentage follows the name", make(2.0f, 0.25f, 1.0f, 0.0f), "Rage (25%)", "+2"},
        {"a gain per level", make(1.5f, 0.0f, 1.0f, 0.5f), "Rage (+0.5 per level)", "+1.5"},
        {"a loss per level", make(-3.0f, 0.0f, 1.0f, -1.0f), "Rage (-1 per level)", "-3"},
        {"percentage, then per level", make(1.0f, 0.1f, 1.0f, 2.0f), "Rage (10%) (+2 per level)", "+1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a text left over from the previous case cannot make
        // this one pass.
        std::string nameText;
        std::string valueText;
        FormatStatBreakdownEntry(c.entry, nameText, valueText);
        EXPECT_EQ(nameText, c.nameText);
        EXPECT_EQ(valueText, c.valueText);
    }
}

// The attack type's own name stands for the source; a percentage stays,
// the per-level part does not.
TEST_F(StatBreakdownInfoCardTest, AttackTypeTextsNameTheType)
{
    // FormatStatBreakdownEntry would name this source "Rage (25%) (+1 per level)". Here the name
    // is replaced by the display name "Fire Attack" from SetUp, the share is kept and the
    // per-level note is dropped.
    SStatBreakdownEntry entry = ShareSource("Rage", 0.25f, 2.0f);
    entry.perLevelValue = 1.0f;
    std::string nameText;
    std::string valueText;
    FormatAttackTypeBreakdownEntry("UnitStat_Attack_Fire", entry, nameText, valueText);
    EXPECT_EQ(nameText, "Fire Attack (25%)");
    EXPECT_EQ(valueText, "+2");
}

// Every breakdown card is a tooltip of its own, even of the same unit and
// stat; without a unit the card is empty and writes nothing. The army card
// is keyed by the leader's id and stat, -1 without a leader.
TEST_F(StatBreakdownInfoCardTest, KeysOfTheCards)
{
    UnitPtr<CUnit> unit = MakeStatUnit(41, {});
    const CUnitStatBreakdownInfoCard first(unit.get(), "UnitStat_Strength");
    const CUnitStatBreakdownInfoCard second(unit.get(), "UnitStat_Strength");
    // A copy must get a key of its own as well; if it took over the key of its source, the two
    // would count as the same tooltip.
    const CUnitStatBreakdownInfoCard copy(first);
    EXPECT_EQ(first.GetCardKind(), INFO_CARD_UNIT_STAT_BREAKDOWN);
    // rfind with position 0 is a test for a prefix. The part after the last underscore differs
    // from card to card, so the test leaves its form open.
    EXPECT_EQ(first.GetText().rfind("41_UnitStat_Strength_", 0), 0u) << first.GetText();
    EXPECT_NE(first.GetText(), second.GetText());
    EXPECT_NE(first.GetText(), copy.GetText());
    EXPECT_FALSE(first.IsSameToolTip(&second));
    EXPECT_FALSE(first.IsSameToolTip(&copy));

    CUnitStatBreakdownInfoCard empty(nullptr, "UnitStat_Strength");
    EXPECT_EQ(empty.GetText(), "");
    EXPECT_TRUE(empty.IsEmpty());
    empty.SetupInfoCard(m_Window.get());
    EXPECT_EQ(Grid().GetEntryCount(), 0u);

    const CArmyStatBreakdownInfoCard army(unit.get(), "UnitStat_HitPoints");
    EXPECT_EQ(army.GetCardKind(), INFO_CARD_ARMY_STAT_BREAKDOWN);
    EXPECT_EQ(army.GetText(), "41_UnitStat_HitPoints_Army");
    // Unlike the unit card, the army card still has a key without a leader, with -1 in place of
    // the id, yet it writes no rows either.
    CArmyStatBreakdownInfoCard noArmy(nullptr, "UnitStat_HitPoints");
    EXPECT_EQ(noArmy.GetText(), "-1_UnitStat_HitPoints_Army");
    noArmy.SetupInfoCard(m_Window.get());
    EXPECT_EQ(Grid().GetEntryCount(), 0u);
}

// A stat without sources: its total, one divider, its description.
TEST_F(StatBreakdownInfoCardTest, AStatWithoutSourcesShowsTotalAndDescription)
{
    UnitPtr<CUnit> unit = MakeStatUnit(7, {});
    CUnitStatBreakdownInfoCard card(unit.get(), "UnitStat_Sight");
    card.SetupInfoCard(m_Window.get());
    const std::vector<SCardRow> rows = Rows();
    // Checked with ASSERT because the lines after it index into the rows. With no sources there is
    // one divider, not a pair around an empty block.
    ASSERT_EQ(CardRowTypes(rows), (std::vector<int32_t>{LargeSingleStat, DividerLine, Text}));
    EXPECT_EQ(rows[0].first, "Sight");
    EXPECT_EQ(rows[0].second, "0");
    EXPECT_EQ(rows[0].icon, "UnitStat_Sight.png");
    EXPECT_EQ(rows[2].first, "About Sight.");
    for (uint32_t index = 0; index < Grid().GetEntryCount(); ++index) {
        EXPECT_GE(Row(index)->GetWidth(), 200) << "row " << index;
    }
}

// Strength 16: the base as its one source, then what strength adds: the
// melee attack at (16 - 10) x "StrengthMultOnAttack", the weight capacity
// at 16 x "StrengthMultOnWeight".
TEST_F(StatBreakdownInfoCardTest, StrengthShowsItsSourcesAndWhatItAdds)
{
    struct SCase
    {
        float perPointOnAttack;
        const char* melee;
    };
    // Both passes fill the same grid and expect exactly seven rows, so the second also checks that
    // SetupInfoCard replaces the rows of the card before it. At 0.5 a point the melee line is 6 x
    // 0.5 = 3, at 0.25 it is 1.5; the weight line is 16 x 0.5 = 8 in both.
    for (const SCase& c : {SCase{0.5f, "3"}, SCase{0.25f, "1.5"}}) {
        SCOPED_TRACE(c.melee);
        m_Defs->StrengthMultOnAttack = c.perPointOnAttack;
        m_Defs->StrengthMultOnWeight = 0.5f;
        UnitPtr<CUnit> unit = MakeStatUnit(7, {{"UnitStat_Strength", 16.0f}});
        CUnitStatBreakdownInfoCard card(unit.get(), "UnitStat_Strength");
        card.SetupInfoCard(m_Window.get());
        const std::vector<SCardRow> rows = Rows();
        ASSERT_EQ(CardRowTypes(rows), (std::vector<int32_t>{LargeSingleStat, DividerLine, SingleStat, DividerLine, Text,
                                                            ListGrid, ListGrid}));
        EXPECT_EQ(rows[0].second, "16");
        EXPECT_EQ(rows[2].first, "Base");
        EXPECT_EQ(rows[2].second, "+16");
        EXPECT_EQ(rows[4].first, "About Strength.");
        EXPECT_EQ(ReadBreakdownLabelLine(Row(5)), std::make_pair(std::string("Melee attack"), std::string(c.melee)));
        EXPECT_EQ(ReadBreakdownLabelLine(Row(6)),
                  std::make_pair(std::string("Weight Capacity bonus"), std::string("8")));
    }
}

TEST_F(StatBreakdownInfoCardTest, IntelligenceNamesWhatItFeeds)
{
    // Unlike strength, no base of 10 is taken off: the full 5 points count, so the factors 1, 1
    // and 0.5 give 5, 5 and 2.5. The uneven last factor shows that each line uses its own setting.
    m_Defs->IntelligenceMultOnExperience = 1.0f;
    m_Defs->IntelligenceMultOnMagicPower = 1.0f;
    m_Defs->IntelligenceMultOnMagicResist = 0.5f;
    UnitPtr<CUnit> unit = MakeStatUnit(7, {{"UnitStat_Intelligence", 5.0f}});
    CUnitStatBreakdownInfoCard card(unit.get(), "UnitStat_Intelligence");
    card.SetupInfoCard(m_Window.get());
    // Five rows as on the strength card, namely total, divider, base, divider and description,
    // then the three lines at 5 to 7.
    ASSERT_EQ(Grid().GetEntryCount(), 8u);
    EXPECT_EQ(ReadBreakdownLabelLine(Row(5)), std::make_pair(std::string("Learning"), std::string("5")));
    EXPECT_EQ(ReadBreakdownLabelLine(Row(6)), std::make_pair(std::string("Magic Power bonus"), std::string("5")));
    EXPECT_EQ(ReadBreakdownLabelLine(Row(7)), std::make_pair(std::string("Magic Resist bonus"), std::string("2.5")));
}

// A name no stat type has: the warning as the tools match it, no rows.
TEST_F(StatBreakdownInfoCardTest, AnUnknownStatWritesNothing)
{
    UnitPtr<CUnit> unit = MakeStatUnit(7, {});
    // Created before the card, so that a warning from either its construction or its setup falls
    // within the log's lifetime.
    CTestLog log;
    CUnitStatBreakdownInfoCard card(unit.get(), "UnitStat_Nonesuch");
    card.SetupInfoCard(m_Window.get());
    EXPECT_EQ(Grid().GetEntryCount(), 0u);
    EXPECT_NE(log.Read().find("WARNING: CUnitStatBreakdownInfoCard::SetupInfoCard called with invalid unit stat "
                              "tyep UnitStat_Nonesuch"),
              std::string::npos);
}

// Three members at 7 of 10, 4 of 6 and 2 of 2 hit points: three rows,
// "current/maximum"; moves and sight bare, a summed stat signed.
TEST_F(StatBreakdownInfoCardTest, AnArmyShowsEveryMember)
{
    // Set to zero so that no global bonus shifts the maximum hit points that the test works out by
    // hand.
    m_Defs->GlobalHitPointsBonus = 0.0f;
    auto* leader = new CUnit(nullptr, nullptr, nullptr);
    leader->SetKeepAlive(0);   // the world's list holds it
    leader->SetObjectID(30);
    leader->SetName("Leader");
    m_World->AddUnit(leader);
    std::vector<UnitPtr<CUnit>> members;
    for (const char* name : {"Ash", "Birch"}) {
        // The size is read before the new member goes in, so the ids are 31 and 32, clear of the
        // leader's 30.
        members.push_back(MakeUnit(0, 31 + int32_t(members.size())));
        members.back()->SetName(name);
        ASSERT_EQ(leader->AddArmyMember(members.back().get(), 0), 1);
    }
    struct SMember
    {
        CUnit* unit;
        int32_t hitPoints;
        int32_t maxHitPoints;
    };
    for (const SMember& member :
         {SMember{leader, 7, 10}, SMember{members[0].get(), 4, 6}, SMember{members[1].get(), 2, 2}}) {
        // The stat adds two points a level to the stored value.
        member.unit->SetStoredStat("UnitStat_HitPoints", float(member.maxHitPoints - 2 * member.unit->GetLevel()));
        member.unit->SetStoredStat("UnitStat_Strength", 3.0f);
        member.unit->SetMaxHitPoints(member.maxHitPoints);
        member.unit->SetHitPoints(member.hitPoints);
    }

    // The expected rows come from the same query on the leader, so the test follows the order in
    // which it lists the members rather than fixing one.
    std::vector<SArmyStatEffect> expected;
    const float total = leader->GetArmyStat("UnitStat_HitPoints", &expected);
    CArmyStatBreakdownInfoCard card(leader, "UnitStat_HitPoints");
    card.SetupInfoCard(m_Window.get());
    std::vector<SCardRow> rows = Rows();
    ASSERT_EQ(CardRowTypes(rows), (std::vector<int32_t>{LargeSingleStat, DividerLine, SingleStat, SingleStat,
                                                        SingleStat, DividerLine, Text}));
    EXPECT_EQ(rows[0].second, CUnit::FormatWholeNumberRoundedUp(total));
    ASSERT_EQ(expected.size(), 3u);
    // The loop compares the card with GetArmyStat, and the two could agree on a wrong figure. This
    // flag ties one row to numbers written out here: the leader's 7 current and 10 maximum hit
    // points.
    bool sevenOfTen = false;
    for (size_t i = 0; i < expected.size(); ++i) {
        const SCardRow& row = rows[2 + i];
        EXPECT_EQ(row.first, expected[i].name);
        EXPECT_EQ(row.second,
                  std::to_string(expected[i].hitPoints) + "/" + CUnit::FormatWholeNumberRoundedUp(expected[i].value));
        sevenOfTen = sevenOfTen || (row.first == "Leader" && row.second == "7/10");
    }
    EXPECT_TRUE(sevenOfTen) << "the leader at 7 of 10";

    CArmyStatBreakdownInfoCard strength(leader, "UnitStat_Strength");
    strength.SetupInfoCard(m_Window.get());
    // Read again because the strength card has refilled the grid. Three members at 3 give a total
    // of 9, and their rows carry a sign, unlike the hit point rows.
    rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].second, "9");
    EXPECT_EQ(rows[2].second, "+3");
}

// Pierce sources against the other columns: a larger share green, a smaller
// red, by percentage for a share and by amount for a flat source; a column
// without the source "-".
TEST_F(StatBreakdownInfoCardTest, DefenseTableColoursAgainstPierce)
{
    // The totals are handed in with the lists and do not match the sums on purpose of the check:
    // the pierce sources add up to 4 while its total is 14, and the table has to show the 14.
    StatBreakdownMap lists;
    lists["UnitStat_Defense_Pierce"] = {
        {ShareSource("Shield", 0.1f, 1.0f), FlatSource("Helm", 2.0f), FlatSource("Cloak", 1.0f)}, 14.0f, 0};
    lists["UnitStat_Defense_Crush"] = {{ShareSource("Shield", 0.2f, 2.0f), FlatSource("Helm", 3.0f)}, 15.0f, 0};
    lists["UnitStat_Defense"] = {{ShareSource("Shield", 0.05f, 0.5f), FlatSource("Helm", 1.0f)}, 14.0f, 0};
    WritePhysicalDefenseBreakdownRows(*m_Window, Grid(), *StatType("UnitStat_DefenseDisplay"), lists);

    // totals, divider, Shield, Helm, Cloak, divider, footer
    ASSERT_EQ(Grid().GetEntryCount(), 7u);
    std::vector<SBreakdownGridCell> cells = ReadBreakdownGridCells(Row(0));
    ASSERT_EQ(cells.size(), 3u) << "the pierce total, then Defense and Crush in name order";
    EXPECT_EQ(cells[0].first, "Defense Display");
    EXPECT_EQ(cells[0].second, "14");
    EXPECT_EQ(cells[1].first, "14");
    EXPECT_EQ(cells[1].colour, CELL_PLAIN);
    EXPECT_EQ(cells[2].first, "15");
    EXPECT_EQ(cells[2].colour, CELL_BETTER);

    struct SLine
    {
        const char* name;
        const char* pierce;
        const char* defense;
        EBreakdownCellColour defenseColour;
        const char* crush;
        EBreakdownCellColour crushColour;
    };
    // The share in "Shield (10%)" is the pierce one, and the other columns are judged against it:
    // 5% is worse, 20% better. Helm has no share, so its amounts decide, 1 and 3 against 2. Cloak
    // is missing elsewhere and stays uncoloured.
    const SLine lines[] = {
        {"Shield (10%)", "+1", "+0.5", CELL_WORSE, "+2", CELL_BETTER},
        {"Helm", "+2", "+1", CELL_WORSE, "+3", CELL_BETTER},
        {"Cloak", "+1", "-", CELL_PLAIN, "-", CELL_PLAIN},
    };
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i].name);
        cells = ReadBreakdownGridCells(Row(2 + i));
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[0].first, lines[i].name);
        EXPECT_EQ(cells[0].second, lines[i].pierce);
        EXPECT_EQ(cells[1].first, lines[i].defense);
        EXPECT_EQ(cells[1].colour, lines[i].defenseColour);
        EXPECT_EQ(cells[2].first, lines[i].crush);
        EXPECT_EQ(cells[2].colour, lines[i].crushColour);
    }
    // The last line doubles as the column legend: the description stands under the pierce column
    // and the names of the other two defences under theirs.
    cells = ReadBreakdownGridCells(Row(6));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].first, "About Defense Display.");
    EXPECT_EQ(cells[1].first, "Defense");
    EXPECT_EQ(cells[2].first, "Crush Defense");
}

// A source only another column has: "-" under pierce, its own column red,
// a column that also has it green, a column with it neutral "-" and spent.
TEST_F(StatBreakdownInfoCardTest, DefenseSourcesPierceLacksFollow)
{
    StatBreakdownMap lists;
    lists["UnitStat_Defense_Pierce"] = {{FlatSource("Base", 10.0f)}, 10.0f, 0};
    lists["UnitStat_Defense"] = {
        {FlatSource("Base", 10.0f), FlatSource("Charm", 4.0f), FlatSource("Ward", 3.0f)}, 17.0f, 0};
    lists["UnitStat_Defense_Crush"] = {
        {FlatSource("Base", 10.0f), FlatSource("Charm", 2.0f), FlatSource("Ward", 0.0f)}, 12.0f, 0};
    WritePhysicalDefenseBreakdownRows(*m_Window, Grid(), *StatType("UnitStat_DefenseDisplay"), lists);

    // totals, divider, Base, Charm, Ward, divider, footer
    ASSERT_EQ(Grid().GetEntryCount(), 7u);
    struct SLine
    {
        const char* name;
        const char* defense;
        EBreakdownCellColour defenseColour;
        const char* crush;
        EBreakdownCellColour crushColour;
    };
    // Colours turn round for sources that pierce lacks: the column that brings up Charm is red
    // although it gains 4, and the crush column that shares it is green with 2. Ward's 0 in crush
    // reads "-" without colour.
    const SLine lines[] = {
        {"Charm", "+4", CELL_WORSE, "+2", CELL_BETTER},
        {"Ward", "+3", CELL_WORSE, "-", CELL_PLAIN},
    };
    // Starts at row 3 because Base, the one source pierce has, takes row 2. The seven rows
    // asserted above also show that Charm and Ward are not listed a second time for the crush
    // column.
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(lines[i].name);
        const std::vector<SBreakdownGridCell> cells = ReadBreakdownGridCells(Row(3 + i));
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[0].first, lines[i].name);
        EXPECT_EQ(cells[0].second, "-");
        EXPECT_EQ(cells[1].first, lines[i].defense);
        EXPECT_EQ(cells[1].colour, lines[i].defenseColour);
        EXPECT_EQ(cells[2].first, lines[i].crush);
        EXPECT_EQ(cells[2].colour, lines[i].crushColour);
    }
}

// Pierce sources that change nothing anywhere: the first stands alone when
// nothing else is shown, and none when another line is.
TEST_F(StatBreakdownInfoCardTest, NeutralPierceLinesShowOnceWhenAlone)
{
    for (const bool withChange : {false, true}) {
        SCOPED_TRACE(withChange ? "beside a change" : "alone");
        // The row writer is called directly here, without a card's SetupInfoCard, so the grid is
        // emptied by hand. Otherwise the second pass would count the rows of the first as well.
        Grid().RemoveAllEntries();
        StatBreakdownMap lists;
        lists["UnitStat_Defense_Pierce"] = {{FlatSource("Base", 0.0f), FlatSource("Rest", 0.0f)}, 0.0f, 0};
        lists["UnitStat_Defense"] = {{FlatSource("Base", 0.0f), FlatSource("Rest", 0.0f)}, 0.0f, 0};
        // Both passes end with five rows, but for different reasons. Alone, Base is kept and Rest
        // dropped; beside Helm, both neutral lines go and Helm takes the one place.
        if (withChange) {
            lists["UnitStat_Defense_Pierce"].entries.push_back(FlatSource("Helm", 2.0f));
        }
        WritePhysicalDefenseBreakdownRows(*m_Window, Grid(), *StatType("UnitStat_DefenseDisplay"), lists);
        ASSERT_EQ(Grid().GetEntryCount(), 5u) << "totals, divider, one line, divider, footer";
        EXPECT_EQ(ReadBreakdownGridCells(Row(2))[0].first, withChange ? "Helm" : "Base");
    }
}

// Without a pierce defence the totals compare with 0 and every source is
// one the reference lacks.
TEST_F(StatBreakdownInfoCardTest, DefenseTableWithoutPierce)
{
    StatBreakdownMap lists;
    lists["UnitStat_Defense"] = {{FlatSource("Helm", 2.0f)}, 2.0f, 0};
    WritePhysicalDefenseBreakdownRows(*m_Window, Grid(), *StatType("UnitStat_DefenseDisplay"), lists);
    ASSERT_EQ(Grid().GetEntryCount(), 5u);
    std::vector<SBreakdownGridCell> cells = ReadBreakdownGridCells(Row(0));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].second, "0");
    // The same gain of 2 has opposite colours in the two lines: as a total it beats the reference
    // of 0 and is green, as a source that pierce lacks it is red in the line below.
    EXPECT_EQ(cells[1].colour, CELL_BETTER);
    cells = ReadBreakdownGridCells(Row(2));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].first, "Helm");
    EXPECT_EQ(cells[1].first, "+2");
    EXPECT_EQ(cells[1].colour, CELL_WORSE);
}

// A source of two attack types: one source line, an indented line for each
// type in name order, and the later type does not list it again; a neutral
// match is dropped; a percentage names its share.
TEST_F(StatBreakdownInfoCardTest, CombinedAttackListsEachSourceOncePerType)
{
    StatBreakdownMap lists;
    // Sword is in all three lists with 3, 2 and 0, so it covers both the grouping and the dropped
    // neutral match. The total of 13 is passed in separately, here 10 + 3 + 0.
    lists["UnitStat_Attack"] = {
        {FlatSource("Base", 5.0f), FlatSource("Sword", 3.0f), ShareSource("Rage", 0.25f, 2.0f)}, 10.0f, 0};
    lists["UnitStat_Attack_Fire"] = {{FlatSource("Sword", 2.0f), FlatSource("Torch", 1.0f)}, 3.0f, 0};
    lists["UnitStat_Attack_Pierce"] = {{FlatSource("Sword", 0.0f)}, 0.0f, 0};
    WriteCombinedAttackBreakdownRows(*m_Window, Grid(), *StatType("UnitStat_CombinedAttack"), lists, 13.0f);

    const std::vector<SCardRow> rows = Rows();
    ASSERT_EQ(CardRowTypes(rows),
              (std::vector<int32_t>{LargeSingleStat, DividerLine, SingleStat, IndentedSingleStat, SingleStat,
                                    IndentedSingleStat, IndentedSingleStat, SingleStat, IndentedSingleStat, SingleStat,
                                    IndentedSingleStat, DividerLine, Text}));
    EXPECT_EQ(rows[0].first, "Combined Attack");
    EXPECT_EQ(rows[0].second, "13");
    using Line = std::pair<std::string, std::string>;
    EXPECT_EQ(rows[2].first, "Base");
    // The heading line names the source and leaves its value empty; the amounts stand on the
    // indented lines below it.
    EXPECT_EQ(rows[2].second, "");
    EXPECT_EQ(ReadBreakdownIndentedLine(Row(3)), Line("Attack", "+5"));
    EXPECT_EQ(rows[4].first, "Sword");
    EXPECT_EQ(ReadBreakdownIndentedLine(Row(5)), Line("Attack", "+3"));
    EXPECT_EQ(ReadBreakdownIndentedLine(Row(6)), Line("Fire Attack", "+2"));
    EXPECT_EQ(rows[7].first, "Rage");
    EXPECT_EQ(ReadBreakdownIndentedLine(Row(8)), Line("Attack (25%)", "+2"));
    EXPECT_EQ(rows[9].first, "Torch");
    EXPECT_EQ(ReadBreakdownIndentedLine(Row(10)), Line("Fire Attack", "+1"));
    EXPECT_EQ(rows[12].first, "About Combined Attack.");
}

// Through a unit: the attack it has no flat value for (fire, raised by half
// by its type) adds its total and no lines; its type's bonuses to the two
// physical attacks share one source line.
TEST_F(StatBreakdownInfoCardTest, CombinedAttackOfAUnit)
{
    UnitPtr<CUnit> unit = MakeStatUnit(7, {{"UnitStat_Attack", 5.0f}});
    CUnitStatBreakdownInfoCard card(unit.get(), "UnitStat_CombinedAttack");
    card.SetupInfoCard(m_Window.get());
    const std::vector<SCardRow> rows = Rows();
    ASSERT_FALSE(rows.empty());
    // Taken from the unit's own stats instead of a literal, so the check is that the card adds up
    // the three attacks, fire included, before rounding up.
    EXPECT_EQ(rows[0].second, CUnit::FormatWholeNumberRoundedUp(unit->GetUnitStat("UnitStat_Attack") +
                                                                unit->GetUnitStat("UnitStat_Attack_Pierce") +
                                                                unit->GetUnitStat("UnitStat_Attack_Fire")));
    // Counted, not just found: a second heading would mean that the pierce attack listed the unit
    // type again instead of joining the line of the plain attack.
    int32_t shieldwallLines = 0;
    for (uint32_t index = 0; index < Grid().GetEntryCount(); ++index) {
        const auto [first, second] = ReadBreakdownIndentedLine(Row(index));
        EXPECT_EQ(first.find("Fire"), std::string::npos) << "no fire lines";
        if (rows[index].type == SingleStat && rows[index].first == "Shieldwall") {
            ++shieldwallLines;
            EXPECT_EQ(ReadBreakdownIndentedLine(Row(index + 1)),
                      std::make_pair(std::string("Attack"), std::string("+2")));
            EXPECT_EQ(ReadBreakdownIndentedLine(Row(index + 2)),
                      std::make_pair(std::string("Pierce Attack"), std::string("+1")));
        }
    }
    EXPECT_EQ(shieldwallLines, 1);
}

// Through a unit: its type's shares of the defences, measured against the
// pierce share of 10 %.
TEST_F(StatBreakdownInfoCardTest, DefenseTableOfAUnit)
{
    // All three defences store 10, so that the differences in the Shieldwall line come from the
    // type's multipliers alone. For pierce, 10% of 10 gives the "+1" checked below.
    UnitPtr<CUnit> unit = MakeStatUnit(
        7, {{"UnitStat_Defense_Pierce", 10.0f}, {"UnitStat_Defense", 10.0f}, {"UnitStat_Defense_Crush", 10.0f}});
    CUnitStatBreakdownInfoCard card(unit.get(), "UnitStat_DefenseDisplay");
    card.SetupInfoCard(m_Window.get());
    // The line is searched for by its text, since the unit may bring other sources before it.
    // Without this flag the test would pass when no line matched and none of the inner checks ran.
    bool found = false;
    for (uint32_t index = 0; index < Grid().GetEntryCount(); ++index) {
        const std::vector<SBreakdownGridCell> cells = ReadBreakdownGridCells(Row(index));
        if (cells.size() == 3 && cells[0].first == "Shieldwall (10%)") {
            found = true;
            EXPECT_EQ(cells[0].second, "+1");
            EXPECT_EQ(cells[1].colour, CELL_WORSE) << "Defense gains 5 %";
            EXPECT_EQ(cells[2].colour, CELL_BETTER) << "Crush gains 20 %";
        }
    }
    EXPECT_TRUE(found);
}
