// The info cards' stat, threat, improvement and spell rows over the
// install's layouts with fake fonts (10 pixels a character): every row
// binds its controls by name, the short stat row colours its value
// against its base and follows its width, the single stat row moves its
// first text when it has no icon, the measured widths the card window fits
// itself to, the threat shield and the spell's head.
#include "game/Screens/InfoCards/InfoCardImprovementRows.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardSpellInfoEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardThreatLevelEntryWnd.h"

#include "engine/DrawManager.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Spells/SpellDef.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Full alpha and no colour: what the threat shield shows while no value is set.
constexpr uint32_t STAT_ROWS_OPAQUE_BLACK = 0xFF000000;

// Adds the English text tables and a list for the rows to the base fixture, which supplies the
// root window and the definitions the tests use.
class InfoCardStatRowsTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the rows and their list live
        // wholly within it.
        ResourceRowTest::SetUp();
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        // Some tests compare words as the player reads them, such as "Threat Level: Threatening",
        // so the English tables are loaded.
        for (const char* table : {"InfoCardWnd.str", "OrvaneDefs.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        m_List = new CCustomListBox(&m_Root, 1);
        m_List->SetOwnsEntries(false);
    }

    void TearDown() override
    {
        // The rows go before the list they were made in. No row here is a cell of another, so
        // their order among themselves does not matter.
        m_Rows.clear();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ResourceRowTest::TearDown();
    }

public:
    // Public because MakeStatRow, a free function, calls it from outside the class. The reference
    // stays good until m_Rows is cleared, however many rows follow.
    template <class TRow> TRow& Make()
    {
        m_Rows.push_back(std::make_unique<TRow>(m_List));
        return static_cast<TRow&>(*m_Rows.back());
    }

protected:

    // The width the rows measure: the fake font's 10 pixels a character
    // and the one pixel the font wrapper adds to every text.
    static int32_t Measured(const CInfoCardEntryWnd& row, uint32_t control, const char* text)
    {
        // Measured in the font of the control that shows the text, so the expected sums still hold
        // if two controls of a row use different fonts.
        return GetDrawManager()->GetFontManager()->MeasureText(row.GetControl(control)->GetFontName(), text);
    }

    static bool OwnHidden(const CInfoCardEntryWnd& row, uint32_t control)
    {
        return row.GetControl(control)->IsHidden(false);
    }

    static uint32_t TextColour(const CInfoCardEntryWnd& row, uint32_t control)
    {
        const MWin* window = row.GetControl(control);
        // A control that is not there reads as 0, so a check against a real colour fails without
        // stopping the whole run on a null pointer.
        return window != nullptr ? window->GetTextColor() : 0;
    }

    CCustomListBox* m_List = nullptr;
    std::vector<std::unique_ptr<CInfoCardEntryWnd>> m_Rows;
};

// A free function template, so that its address for a given row class fits a plain function
// pointer. The case table can then list row classes of different types in one column.
template <class TRow> CInfoCardEntryWnd& MakeStatRow(InfoCardStatRowsTest& test)
{
    return test.Make<TRow>();
}
} // namespace

TEST_F(InfoCardStatRowsTest, EveryRowBindsItsLayoutsControlsAndTakesItsBacksSize)
{
    using Maker = CInfoCardEntryWnd& (*)(InfoCardStatRowsTest&);
    struct SCase
    {
        const char* name;
        Maker make;
        int32_t lineType;
        // The order matters: the place of a name in this list is the index GetControl must find it
        // under. The CONTROL_ constants and the bare indices used in other tests depend on it.
        std::vector<const char*> controls;
        const char* back;   // the control the row takes its size from
    };
    // Some rows bind their back as control 0, while others, like the single stat, do not bind it
    // at all; that is why the back has a column of its own.
    const SCase cases[] = {
        {"single stat", &MakeStatRow<CInfoCardSingleStatEntryWnd>,
         SingleStat,
         {"InfoCard_Stat_Entry_Icon", "InfoCard_Stat_Entry_Value", "InfoCard_Stat_Entry_Title",
          "InfoCard_Stat_Entry_Value2"},
         "InfoCard_Stat_Entry_Back"},
        {"short stat", &MakeStatRow<CInfoCardShortStatEntryWnd>,
         ShortStat, {"InfoCard_Stat_Entry_Back", "InfoCard_Stat_Entry_Icon", "InfoCard_Stat_Entry_Value"},
         "InfoCard_Stat_Entry_Back"},
        {"threat", &MakeStatRow<CInfoCardThreatLevelEntryWnd>,
         ThreatLevel, {"InfoCard_Stat_Entry_Back", "Main_Context_CR_Shield_Tint"}, "InfoCard_Stat_Entry_Back"},
        {"unit stat", &MakeStatRow<CInfoCardUnitStatEntryWnd>,
         UnitStat, {"InfoCard_Stat_Entry_Back", "InfoCard_Stat_Entry_Icon", "InfoCard_Stat_Entry_Value"},
         "InfoCard_Stat_Entry_Back"},
        {"spell effect",
         &MakeStatRow<CInfoCardSpellEffectEntryWnd>, SpellEffect,
         {"InfoCard_Stat_Entry_Icon", "InfoCard_Stat_Entry_Value"}, "InfoCard_Stat_Entry_Back"},
        {"indented stat",
         &MakeStatRow<CInfoCardIndentedSingleStatEntryWnd>,
         IndentedSingleStat,
         {"InfoCard_Indented_Stat_Entry_Back", "InfoCard_Indented_Stat_Entry_Icon",
          "InfoCard_Indented_Stat_Entry_Value", "InfoCard_Indented_Stat_Entry_Title"},
         "InfoCard_Indented_Stat_Entry_Back"},
        {"divided stat",
         &MakeStatRow<CInfoCardDividedSingleStatEntryWnd>,
         DividedSingleStat, {"InfoCard_Stat_Entry_Back", "InfoCard_Stat_Entry_Title"}, "InfoCard_Stat_Entry_Back"},
        {"large stat",
         &MakeStatRow<CInfoCardLargeSingleStatEntryWnd>,
         LargeSingleStat,
         {"InfoCard_Stat_Entry_Icon", "InfoCard_Stat_Entry_Value", "InfoCard_Stat_Entry_Title",
          "InfoCard_Stat_Entry_Icon_Overlay"},
         "InfoCard_Stat_Entry_Back"},
        {"divided large stat",
         &MakeStatRow<CInfoCardDividedLargeSingleStatEntryWnd>,
         DividedLargeSingleStat,
         {"InfoCard_Stat_Entry_Back", "InfoCard_Stat_Entry_Title", "InfoCard_Stat_Entry_Image"},
         "InfoCard_Stat_Entry_Back"},
        {"title with value",
         &MakeStatRow<CInfoCardTitleWithValueEntryWnd>,
         TitleWithValue, {"Improvement_Tip_Title", "Improvement_Tip_Value"}, "Improvement_Tip_Title_Back"},
        {"upgrade differences",
         &MakeStatRow<CInfoCardImprovementUpgradeDifferencesEntryWnd>,
         ImprovementUpgradeDifferences,
         {"Improvement_Tip_Title", "Improvement_Tip_Value", "Improvement_Tip_Arrow", "Improvement_Tip_Value2"},
         "Improvement_Tip_Title_Back"},
        {"text and value",
         &MakeStatRow<CInfoCardImprovementTextAndValueEntryWnd>,
         ImprovementTextAndValue, {"Improvement_Tip_Title", "Improvement_Tip_Value"},
         "Improvement_Tip_Title_Back"},
        {"spell info", &MakeStatRow<CInfoCardSpellInfoEntryWnd>,
         SpellInfo,
         {"Spell_Details_Entry_Back", "Spell_Details_Entry_Title", "Main_Action_Type_Title",
          "Spell_Details_Entry_Image", "Main_Action_Details_Title"},
         "Spell_Details_Entry_Back"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CInfoCardEntryWnd& row = c.make(*this);
        EXPECT_EQ(row.GetLineType(), c.lineType);
        EXPECT_FALSE(row.IsInUse());
        for (uint32_t index = 0; index < c.controls.size(); ++index) {
            const MWin* control = row.GetControl(index);
            // The name is streamed from the table, as a missing control could not say which one it
            // was.
            ASSERT_NE(control, nullptr) << c.controls[index];
            // Wrapped in a std::string so that the characters are compared and not two addresses.
            EXPECT_EQ(control->GetName(), std::string(c.controls[index]));
        }
        // Looked up by name in the window tree, since the back is not among the bound controls of
        // every row.
        const MWin* back = row.FindDescendantByName(c.back);
        ASSERT_NE(back, nullptr);
        // A back without a width would let the comparison below pass for a row that had taken no
        // size either.
        EXPECT_GT(back->GetWidth(), 0);
        EXPECT_EQ(row.GetWidth(), back->GetWidth());
        EXPECT_EQ(row.GetHeight(), back->GetHeight());
    }
}

TEST_F(InfoCardStatRowsTest, ShortStatColoursItsValueAgainstItsBase)
{
    // One call of SetStat: with makeBase the number in the text becomes the base, without it the
    // number is compared with the base kept from an earlier step.
    struct SStep { const char* text; bool makeBase; uint32_t colour; };
    constexpr uint32_t EQUAL = 0;   // stands for the layout's colour
    struct SCase { const char* name; std::vector<SStep> steps; };
    // Only the number at the start of a text counts: "12 (+0)" reads as 12 and equals its base,
    // "8/10" reads as 8 and beats 7. "n/a" reads as 0, below a base of 3. As a base it is also 0,
    // and "-1" is lower because the sign counts.
    const SCase cases[] = {
        {"a base alone is equal", {{"12", true, EQUAL}}},
        {"higher is green", {{"12", true, EQUAL}, {"15", false, 0xFF32C832}}},
        {"lower is red", {{"12", true, EQUAL}, {"9", false, 0xFFE10000}}},
        {"the same again is equal", {{"12", true, EQUAL}, {"12 (+0)", false, EQUAL}}},
        {"leading digits count, the rest not", {{"7", true, EQUAL}, {"8/10", false, 0xFF32C832}}},
        {"no digits count as 0", {{"3", true, EQUAL}, {"n/a", false, 0xFFE10000}}},
        {"no digits against base 0", {{"n/a", true, EQUAL}, {"-1", false, 0xFFE10000}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new row for each case, so that no base is left over from the one before. This destroys
        // the earlier row, whose reference went out of scope with its loop pass.
        m_Rows.clear();
        auto& row = Make<CInfoCardShortStatEntryWnd>();
        const uint32_t equal = row.GetEqualColour();
        // If the layout's colour were one of these two, a wrong comparison could still show the
        // expected colour.
        ASSERT_NE(equal, CInfoCardShortStatEntryWnd::HIGHER_COLOUR);
        ASSERT_NE(equal, CInfoCardShortStatEntryWnd::LOWER_COLOUR);
        for (const SStep& step : c.steps) {
            row.SetStat("", step.text, step.makeBase);
            // The text is shown exactly as given; only the comparison takes the number out of it.
            EXPECT_STREQ(row.GetStaticText(CInfoCardShortStatEntryWnd::CONTROL_VALUE), step.text);
            EXPECT_EQ(TextColour(row, CInfoCardShortStatEntryWnd::CONTROL_VALUE),
                      step.colour == EQUAL ? equal : step.colour)
                << step.text;
        }
    }
}

TEST_F(InfoCardStatRowsTest, ShortAndUnitStatRowsFollowTheirValuesWidth)
{
    auto& shortStat = Make<CInfoCardShortStatEntryWnd>();
    auto& unitStat = Make<CInfoCardUnitStatEntryWnd>();
    for (CInfoCardEntryWnd* row : std::vector<CInfoCardEntryWnd*>{&shortStat, &unitStat}) {
        // Index 2 is the value in both rows, which is what lets one loop serve two classes.
        const MWin* value = row->GetControl(2);
        ASSERT_NE(value, nullptr);
        // Everything but the value's control, then the text and its insets.
        const int32_t rest = int32_t(row->GetWidth()) - int32_t(value->GetWidth());
        // The text offset is kept free on both sides of the text, so it counts twice.
        const int32_t insets = 2 * value->GetTextOffsetX();
        // The setters differ: the short stat takes a flag that makes the value its base, the unit
        // stat has no base.
        if (row == &shortStat) {
            shortStat.SetStat("", "12345", true);
        } else {
            unitStat.SetStat("", "12345");
        }
        // Five characters at 10 pixels. Were the measured width 0, the sums below would hold for a
        // row that ignores its text.
        ASSERT_GE(Measured(*row, 2, "12345"), 50);
        // The part outside the value was measured before the text was set and must stay the same:
        // all of the change in width goes to the value's control.
        EXPECT_EQ(int32_t(row->GetWidth()), rest + Measured(*row, 2, "12345") + insets);
        EXPECT_EQ(int32_t(value->GetWidth()), Measured(*row, 2, "12345") + insets) << "the text is not cut";
        EXPECT_STREQ(row->GetStaticText(2), "12345");
        row->Reset();
        EXPECT_STREQ(row->GetStaticText(2), "");
    }
}

TEST_F(InfoCardStatRowsTest, ShortStatTooltipSitsOnItsIconAndValue)
{
    using ShortStat = CInfoCardShortStatEntryWnd;
    auto& row = Make<CInfoCardShortStatEntryWnd>();
    // The row hands its tooltip on to the controls that cover it, so it shows over the icon as
    // well as over the value.
    row.SetToolTipText("Gold per turn");
    for (uint32_t control : {ShortStat::CONTROL_ICON, ShortStat::CONTROL_VALUE}) {
        EXPECT_STREQ(row.GetControl(control)->GetToolTipText(), "Gold per turn") << control;
    }
    SmartPtr<CToolTipData> tip(CToolTipData::CToolTipDataWithText("Breakdown", 3));
    row.SetToolTipData(tip.Get());
    for (uint32_t control : {ShortStat::CONTROL_ICON, ShortStat::CONTROL_VALUE}) {
        SmartPtr<CToolTipData> shown;
        shown.Attach(row.GetControl(control)->GetToolTipData());
        // Both controls must share the very object that was passed in, not a copy with the same
        // text.
        EXPECT_EQ(shown.Get(), tip.Get()) << control;
    }
    // Null takes the tooltip away: the control then returns null again and not an empty text.
    row.SetToolTipText(nullptr);
    EXPECT_EQ(row.GetControl(CInfoCardShortStatEntryWnd::CONTROL_VALUE)->GetToolTipText(), nullptr);
}

TEST_F(InfoCardStatRowsTest, SingleStatWithoutIconMovesItsFirstTextAndResetClearsBoth)
{
    auto& row = Make<CInfoCardSingleStatEntryWnd>();
    // Read from the new row, before a setter can change them; the end of the test compares the
    // reset row with these.
    const uint32_t valueColour = TextColour(row, CInfoCardSingleStatEntryWnd::CONTROL_VALUE);
    const uint32_t titleColour = TextColour(row, CInfoCardSingleStatEntryWnd::CONTROL_TITLE);

    // The arguments are icon, first text and second text. The name goes to CONTROL_VALUE and the
    // amount to CONTROL_TITLE, the reverse of what the constants suggest.
    row.SetStat("Icon_Gold.png", "Gold", "12");
    EXPECT_STREQ(row.GetStaticText(CInfoCardSingleStatEntryWnd::CONTROL_VALUE), "Gold");
    EXPECT_STREQ(row.GetStaticText(CInfoCardSingleStatEntryWnd::CONTROL_TITLE), "12");
    EXPECT_STREQ(row.GetStaticText(CInfoCardSingleStatEntryWnd::CONTROL_VALUE2), "");
    const int32_t iconX = row.GetControl(CInfoCardSingleStatEntryWnd::CONTROL_VALUE)->GetX();
    const int32_t gold = Measured(row, CInfoCardSingleStatEntryWnd::CONTROL_VALUE, "Gold");
    const int32_t twelve = Measured(row, CInfoCardSingleStatEntryWnd::CONTROL_TITLE, "12");
    ASSERT_GE(gold, 40);
    // The second text, the first text, the place where the first begins and 15 pixels more. With
    // "Gold" at 41 and "12" at 21 that is 77 plus the control's x.
    EXPECT_EQ(row.GetContentWidth(), twelve + gold + iconX + 15);

    row.Reset();
    row.SetStat(nullptr, "Upkeep", "3");
    // Without an icon the name moves to CONTROL_VALUE2, and CONTROL_VALUE must be left empty or
    // two names would show. The row remembers which control it used.
    EXPECT_EQ(row.GetFirstTextControl(), CInfoCardSingleStatEntryWnd::CONTROL_VALUE2);
    EXPECT_STREQ(row.GetStaticText(CInfoCardSingleStatEntryWnd::CONTROL_VALUE2), "Upkeep");
    EXPECT_STREQ(row.GetStaticText(CInfoCardSingleStatEntryWnd::CONTROL_VALUE), "");
    // The sum has to start from the x of the control now in use; the x of CONTROL_VALUE would give
    // the width of a row with an icon.
    const int32_t bareX = row.GetControl(CInfoCardSingleStatEntryWnd::CONTROL_VALUE2)->GetX();
    EXPECT_EQ(row.GetContentWidth(), Measured(row, CInfoCardSingleStatEntryWnd::CONTROL_TITLE, "3") +
                                         Measured(row, CInfoCardSingleStatEntryWnd::CONTROL_VALUE2, "Upkeep") +
                                         bareX + 15);

    // The colours follow whichever control holds the first text.
    row.SetValueColor(0xFF102030);
    // SetValueColor colours the first text, which at this point is in CONTROL_VALUE2, while this
    // setter colours the second, in CONTROL_TITLE.
    row.SetStatTitleColor(0xFF405060);
    EXPECT_EQ(TextColour(row, CInfoCardSingleStatEntryWnd::CONTROL_VALUE2), 0xFF102030u);
    EXPECT_EQ(TextColour(row, CInfoCardSingleStatEntryWnd::CONTROL_TITLE), 0xFF405060u);

    row.Reset();
    using Single = CInfoCardSingleStatEntryWnd;
    for (uint32_t control : {Single::CONTROL_VALUE, Single::CONTROL_VALUE2, Single::CONTROL_TITLE}) {
        EXPECT_STREQ(row.GetStaticText(control), "") << control;
    }
    // The colour was read from CONTROL_VALUE but is expected in CONTROL_VALUE2: after a reset both
    // places for the first text show the same colour.
    EXPECT_EQ(TextColour(row, CInfoCardSingleStatEntryWnd::CONTROL_VALUE2), valueColour);
    EXPECT_EQ(TextColour(row, CInfoCardSingleStatEntryWnd::CONTROL_TITLE), titleColour);
}

TEST_F(InfoCardStatRowsTest, LargeAndIndentedStatsKeepTheirSecondWidthWhenNoneIsGiven)
{
    auto& large = Make<CInfoCardLargeSingleStatEntryWnd>();
    auto& indented = Make<CInfoCardIndentedSingleStatEntryWnd>();
    const int32_t largeX = large.GetControl(CInfoCardLargeSingleStatEntryWnd::CONTROL_VALUE)->GetX();
    const int32_t indentedX = indented.GetControl(CInfoCardIndentedSingleStatEntryWnd::CONTROL_VALUE)->GetX();

    // The large row gets its texts through this free function, the indented one through its own
    // SetStat. The same texts go to both and must give the same kind of sum.
    SetInfoCardRowTexts(&large, "Icon_Attack.png", "Attack", "12");
    indented.SetStat("Icon_Attack.png", "Attack", "12");
    EXPECT_STREQ(large.GetStaticText(CInfoCardLargeSingleStatEntryWnd::CONTROL_VALUE), "Attack");
    EXPECT_STREQ(large.GetStaticText(CInfoCardLargeSingleStatEntryWnd::CONTROL_TITLE), "12");
    EXPECT_STREQ(indented.GetStaticText(CInfoCardIndentedSingleStatEntryWnd::CONTROL_TITLE), "12");
    const int32_t largeValue = Measured(large, CInfoCardLargeSingleStatEntryWnd::CONTROL_TITLE, "12");
    const int32_t indentedValue = Measured(indented, CInfoCardIndentedSingleStatEntryWnd::CONTROL_TITLE, "12");
    // Measures a name in the font of the control that shows it, so the sums below can be written
    // for any name.
    auto largeName = [&](const char* text) {
        return Measured(large, CInfoCardLargeSingleStatEntryWnd::CONTROL_VALUE, text);
    };
    auto indentedName = [&](const char* text) {
        return Measured(indented, CInfoCardIndentedSingleStatEntryWnd::CONTROL_VALUE, text);
    };
    ASSERT_GE(largeValue, 20);
    EXPECT_EQ(large.GetContentWidth(), largeValue + largeName("Attack") + largeX + 15);
    EXPECT_EQ(indented.GetContentWidth(), indentedValue + indentedName("Attack") + indentedX + 15);

    // A name alone: the value's earlier width stays in the sum.
    SetInfoCardRowTexts(&large, nullptr, "Defence", nullptr);
    indented.SetStat(nullptr, "Defence", nullptr);
    // "Defence" measures 71 and replaces the 61 of "Attack", but the 21 of the earlier "12" still
    // counts although no second text was passed.
    EXPECT_EQ(large.GetContentWidth(), largeValue + largeName("Defence") + largeX + 15);
    EXPECT_EQ(indented.GetContentWidth(), indentedValue + indentedName("Defence") + indentedX + 15);
    // Only the width is kept: the old amount must not stay on screen.
    EXPECT_STREQ(large.GetStaticText(CInfoCardLargeSingleStatEntryWnd::CONTROL_TITLE), "");

    // Another row class takes the texts without widths; null is no row.
    auto& single = Make<CInfoCardSingleStatEntryWnd>();
    SetInfoCardRowTexts(&single, nullptr, "Range", "4");
    // Here a null icon does not move the name to CONTROL_VALUE2, as the row's own SetStat would;
    // it stays in CONTROL_VALUE.
    EXPECT_STREQ(single.GetStaticText(CInfoCardSingleStatEntryWnd::CONTROL_VALUE), "Range");
    SetInfoCardRowTexts(nullptr, nullptr, "Range", "4");
}

TEST_F(InfoCardStatRowsTest, SpellEffectWidthIsItsTextPastItsOffset)
{
    auto& row = Make<CInfoCardSpellEffectEntryWnd>();
    const int32_t x = row.GetControl(CInfoCardSpellEffectEntryWnd::CONTROL_VALUE)->GetX();
    row.SetEffect("Icon_Frost.png", "Frozen");
    // One text and no second column, so the 15 pixels of the stat rows are missing here: "Frozen"
    // measures 61, and the control's x is added.
    EXPECT_EQ(row.GetContentWidth(), Measured(row, CInfoCardSpellEffectEntryWnd::CONTROL_VALUE, "Frozen") + x);
    row.Reset();
    // An empty text adds nothing, not even the single pixel a text gets, so the control's x is all
    // that remains.
    EXPECT_EQ(row.GetContentWidth(), x);
    EXPECT_STREQ(row.GetStaticText(CInfoCardSpellEffectEntryWnd::CONTROL_VALUE), "");
}

TEST_F(InfoCardStatRowsTest, DividedTitlesRestoreTheirColourOnReset)
{
    auto& divided = Make<CInfoCardDividedSingleStatEntryWnd>();
    auto& dividedLarge = Make<CInfoCardDividedLargeSingleStatEntryWnd>();
    // Each row's colour is read before it is overwritten. The rows have layouts of their own, so
    // the two colours need not be the same.
    const uint32_t dividedColour = TextColour(divided, CInfoCardDividedSingleStatEntryWnd::CONTROL_TITLE);
    const uint32_t largeColour = TextColour(dividedLarge, CInfoCardDividedLargeSingleStatEntryWnd::CONTROL_TITLE);
    divided.SetTitle("Defence");
    divided.SetTitleColor(0xFFFF0000);
    dividedLarge.SetTitleAndImage("Upkeep", "Icon_Gold.png");
    dividedLarge.SetTitleColor(0xFFFF0000);
    EXPECT_STREQ(divided.GetStaticText(CInfoCardDividedSingleStatEntryWnd::CONTROL_TITLE), "Defence");
    EXPECT_STREQ(dividedLarge.GetStaticText(CInfoCardDividedLargeSingleStatEntryWnd::CONTROL_TITLE), "Upkeep");
    divided.Reset();
    dividedLarge.Reset();
    EXPECT_STREQ(divided.GetStaticText(CInfoCardDividedSingleStatEntryWnd::CONTROL_TITLE), "");
    EXPECT_EQ(TextColour(divided, CInfoCardDividedSingleStatEntryWnd::CONTROL_TITLE), dividedColour);
    EXPECT_EQ(TextColour(dividedLarge, CInfoCardDividedLargeSingleStatEntryWnd::CONTROL_TITLE), largeColour);
}

TEST_F(InfoCardStatRowsTest, ThreatShieldTakesTheLevelsColourAndIsBlackOnceReset)
{
    // Each entry gives the lowest value of a level, its name and its colour as red, green, blue. A
    // value takes the highest level it reaches: 80 passes 75 and is Threatening, 10 reaches only 0
    // and is Harmless.
    m_Defs->SetField("ThreatLevelDef", "0:Harmless:160,160,160");
    m_Defs->SetField("ThreatLevelDef", "75:Threatening:230,200,40");
    auto& row = Make<CInfoCardThreatLevelEntryWnd>();
    const MWin* shield = row.GetControl(CInfoCardThreatLevelEntryWnd::CONTROL_SHIELD);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetTintColor(), STAT_ROWS_OPAQUE_BLACK) << "a new row shows black until a value is set";

    row.SetThreatValue(80);
    EXPECT_EQ(row.GetLevelName(), "Threatening");
    // 230, 200, 40 is E6, C8, 28 in hex, with full alpha in front.
    EXPECT_EQ(shield->GetTintColor(), 0xFFE6C828u);
    // The tooltip is asked for explicitly after the value is set. It sits on the row's back, while
    // the tint is on the shield.
    row.UpdateShieldToolTip();
    EXPECT_STREQ(row.GetControl(CInfoCardThreatLevelEntryWnd::CONTROL_BACK)->GetToolTipText(),
                 "Threat Level: Threatening");

    row.SetThreatValue(10);
    EXPECT_EQ(row.GetLevelName(), "Harmless");
    EXPECT_EQ(shield->GetTintColor(), 0xFFA0A0A0u);

    // The row held a level here, so this shows that the colour and the level's name are both
    // cleared.
    row.Reset();
    EXPECT_EQ(shield->GetTintColor(), STAT_ROWS_OPAQUE_BLACK);
    EXPECT_EQ(row.GetLevelName(), "");

    row.SetShieldColor(0.0f, 1.0f, 0.0f, 0.5f);
    // Set directly, without a level. The alpha of 0.5 becomes 80 in hex and goes on top, before
    // red 00, green FF and blue 00.
    EXPECT_EQ(shield->GetTintColor(), 0x8000FF00u);
}

TEST_F(InfoCardStatRowsTest, UpgradeDifferenceHidesTheOldValueForANewBuilding)
{
    auto& row = Make<CInfoCardImprovementUpgradeDifferencesEntryWnd>();
    using Row = CInfoCardImprovementUpgradeDifferencesEntryWnd;
    // The layout's colour for the new value, which the default colour must bring back later on.
    const uint32_t captured = TextColour(row, Row::CONTROL_VALUE2);

    // An upgrade: title, old value, new value, the new value's colour, and false because the
    // building already stands. The old value and the arrow therefore show.
    row.SetDifference("Gold", "2", "4", INFO_CARD_HIGHER_COLOUR, false);
    EXPECT_STREQ(row.GetStaticText(Row::CONTROL_TITLE), "Gold");
    EXPECT_STREQ(row.GetStaticText(Row::CONTROL_VALUE), "2");
    EXPECT_STREQ(row.GetStaticText(Row::CONTROL_VALUE2), "4");
    EXPECT_EQ(TextColour(row, Row::CONTROL_VALUE2), INFO_CARD_HIGHER_COLOUR);
    EXPECT_FALSE(OwnHidden(row, Row::CONTROL_VALUE));
    EXPECT_FALSE(OwnHidden(row, Row::CONTROL_ARROW));

    row.SetDifference("Food", "", "3", INFO_CARD_DEFAULT_COLOUR, true);
    // The call before had coloured the new value, so this passes only if the default colour
    // restores the layout's own.
    EXPECT_EQ(TextColour(row, Row::CONTROL_VALUE2), captured);
    // A new building has no earlier value to compare with, so the old value and the arrow between
    // the two are hidden and the new value stands alone.
    EXPECT_TRUE(OwnHidden(row, Row::CONTROL_VALUE));
    EXPECT_TRUE(OwnHidden(row, Row::CONTROL_ARROW));
    EXPECT_FALSE(OwnHidden(row, Row::CONTROL_VALUE2));

    row.Reset();
    for (uint32_t control : {Row::CONTROL_TITLE, Row::CONTROL_VALUE, Row::CONTROL_VALUE2}) {
        EXPECT_STREQ(row.GetStaticText(control), "") << control;
    }

    // The plain title-and-value row has no second value, so it needs only its two texts set and
    // cleared.
    auto& titled = Make<CInfoCardTitleWithValueEntryWnd>();
    titled.SetTitleAndValue("Upkeep", "2");
    EXPECT_STREQ(titled.GetStaticText(CInfoCardTitleWithValueEntryWnd::CONTROL_VALUE), "2");
    titled.Reset();
    EXPECT_STREQ(titled.GetStaticText(CInfoCardTitleWithValueEntryWnd::CONTROL_TITLE), "");
}

TEST_F(InfoCardStatRowsTest, SpellInfoNamesItsKindAndIgnoresANullSpell)
{
    struct SCase { const char* name; const char* type; const char* label; };
    // Only the tactical kind has a label of its own here; the other two share "Strategic".
    const SCase cases[] = {
        {"tactical (1)", "Tactical", "Tactical"},
        {"strategic (0)", "Strategic", "Strategic"},
        {"universal (2) shows as strategic", "Universal", "Strategic"},
    };
    // One row serves all the cases, so each spell has to replace the texts of the one before.
    auto& row = Make<CInfoCardSpellInfoEntryWnd>();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CSpellDef> spell(new CSpellDef());
        spell->SetKeepAlive(0);
        spell->SetField("DisplayName", "Frost Ward");
        spell->SetField("Description", "Slows the foes around the caster.");
        spell->SetField("SpellType", c.type);
        row.SetSpell(spell.Get());
        EXPECT_STREQ(row.GetStaticText(CInfoCardSpellInfoEntryWnd::CONTROL_TITLE), "Frost Ward");
        EXPECT_STREQ(row.GetStaticText(CInfoCardSpellInfoEntryWnd::CONTROL_TYPE), c.label);
        EXPECT_STREQ(row.GetStaticText(CInfoCardSpellInfoEntryWnd::CONTROL_DETAILS),
                     "Slows the foes around the caster.");
    }
    row.SetSpell(nullptr);
    // A null spell changes nothing: the last spell's title is still there, and only Reset below
    // clears the row.
    EXPECT_STREQ(row.GetStaticText(CInfoCardSpellInfoEntryWnd::CONTROL_TITLE), "Frost Ward");
    row.Reset();
    for (uint32_t control : {CInfoCardSpellInfoEntryWnd::CONTROL_TITLE, CInfoCardSpellInfoEntryWnd::CONTROL_TYPE,
                             CInfoCardSpellInfoEntryWnd::CONTROL_DETAILS}) {
        EXPECT_STREQ(row.GetStaticText(control), "") << control;
    }
}

TEST_F(InfoCardStatRowsTest, ValuesStayAtTheRightEdgeWhenACardNarrowsItsRows)
{
    // A card gives every row one width; the value column must end at the
    // row's right edge, whatever that width, and keep its own width.
    auto& single = Make<CInfoCardSingleStatEntryWnd>();
    auto& large = Make<CInfoCardLargeSingleStatEntryWnd>();
    auto& upgrade = Make<CInfoCardImprovementUpgradeDifferencesEntryWnd>();
    struct SCase { const char* name; CInfoCardEntryWnd* row; uint32_t control; };
    const SCase cases[] = {
        {"single stat value", &single, CInfoCardSingleStatEntryWnd::CONTROL_TITLE},
        {"large stat value", &large, CInfoCardLargeSingleStatEntryWnd::CONTROL_TITLE},
        {"new value of an upgrade", &upgrade, CInfoCardImprovementUpgradeDifferencesEntryWnd::CONTROL_VALUE2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MWin* value = c.row->GetControl(c.control);
        // The distance from the value to the row's right edge in the layout. Were it 4 pixels, the
        // value would have to end at 176 in a 180-pixel row and at 296 in a 300-pixel one.
        const int32_t gap = int32_t(c.row->GetWidth()) - (value->GetX() + value->GetWidth());
        const int32_t width = value->GetWidth();
        // The same row takes one width after the other, so a shift that was added again at each
        // relayout would show at the second.
        for (int32_t rowWidth : {180, 300}) {
            c.row->SetRectAndRelayout(rowWidth, c.row->GetHeight(), 0, 0);
            EXPECT_EQ(value->GetX() + value->GetWidth(), rowWidth - gap) << rowWidth;
            EXPECT_EQ(value->GetWidth(), width) << rowWidth;
        }
    }
}

TEST_F(InfoCardStatRowsTest, TwoTextRowsShareTheirWidthAndCutNeitherTextWhenBothFit)
{
    // A value wider than its layout's column ("High taxes" in the tax card's
    // head) and a long name must both show whole in a row that has room for
    // them; narrowed below its content width the row cuts the name, never
    // the value, and the value never leaves the row.
    auto& single = Make<CInfoCardSingleStatEntryWnd>();
    auto& large = Make<CInfoCardLargeSingleStatEntryWnd>();
    auto& indented = Make<CInfoCardIndentedSingleStatEntryWnd>();
    using Single = CInfoCardSingleStatEntryWnd;
    using Large = CInfoCardLargeSingleStatEntryWnd;
    using Indented = CInfoCardIndentedSingleStatEntryWnd;
    struct SCase
    {
        const char* name;
        CInfoCardEntryWnd* row;
        const char* icon;
        const char* first;
        // Null when the row has a name only; nothing is then measured or compared for the second
        // text.
        const char* second;
        // Not the same for every case of one class: the single stat shows its name in
        // CONTROL_VALUE with an icon and in CONTROL_VALUE2 without.
        uint32_t firstControl;
        uint32_t secondControl;
    };
    // The single stat row is used by two cases, one with an icon and one without, so the second
    // meets a row whose width and texts were already changed.
    const SCase cases[] = {
        {"single, a wide value", &single, "Icon_Gold.png", "Tax", "1234567890", Single::CONTROL_VALUE,
         Single::CONTROL_TITLE},
        {"single without icon, a long name", &single, nullptr, "Iron ore shows on the map", nullptr,
         Single::CONTROL_VALUE2, Single::CONTROL_TITLE},
        {"large, the tax card's head", &large, "Icon_Gold.png", "Taxes", "High taxes", Large::CONTROL_VALUE,
         Large::CONTROL_TITLE},
        {"indented, both long", &indented, "Icon_Gold.png", "From the guild hall", "+150%",
         Indented::CONTROL_VALUE, Indented::CONTROL_TITLE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The card window keeps each row's layout size as it makes it.
        if (c.row->GetDefaultWidth() == -1) {
            // Stored only while there is no default: at its second use the single row has the last
            // width tried on it, and storing that would lose the layout's.
            c.row->SetDefaultSize(c.row->GetWidth(), c.row->GetHeight());
        }
        // Reset clears the texts and RestoreDefaultSize brings back the width. Both are needed, as
        // the gap below is measured against the default width.
        c.row->Reset();
        c.row->RestoreDefaultSize();
        if (c.row == &single) {
            single.SetStat(c.icon, c.first, c.second);
        } else if (c.row == &large) {
            SetInfoCardRowTexts(&large, c.icon, c.first, c.second);
        } else {
            indented.SetStat(c.icon, c.first, c.second);
        }
        const MWin* first = c.row->GetControl(c.firstControl);
        const MWin* second = c.row->GetControl(c.secondControl);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        const int32_t firstNeed = Measured(*c.row, c.firstControl, c.first);
        const int32_t secondNeed = c.second != nullptr ? Measured(*c.row, c.secondControl, c.second) : 0;
        // The value's distance from the right edge at the layout's width, with the texts already
        // set. The loop expects the same distance at every width.
        const int32_t gap = int32_t(c.row->GetDefaultWidth()) - (second->GetX() + second->GetWidth());
        // Read once, before the row is resized, so that all the widths below are derived from the
        // same number.
        const int32_t content = c.row->GetContentWidth();
        // The layout's width, the content's exactly, one with 60 pixels to spare and one 30 too
        // narrow. The row goes through them in turn, so it must widen and narrow again properly.
        for (int32_t rowWidth : {int32_t(c.row->GetDefaultWidth()), content, content + 60, content - 30}) {
            SCOPED_TRACE(rowWidth);
            c.row->SetRectAndRelayout(rowWidth, c.row->GetHeight(), 0, 0);
            EXPECT_EQ(second->GetX() + second->GetWidth(), rowWidth - gap) << "the value keeps to the right edge";
            // This holds at the narrowest width too, where the 30 missing pixels have to come out
            // of the name.
            EXPECT_GE(int32_t(second->GetWidth()), secondNeed) << "the value is never cut";
            // If the value keeps its width and its place at the right edge, the name's control has
            // to give way, or the two texts would overlap.
            EXPECT_LE(first->GetX() + first->GetWidth(), int32_t(second->GetX())) << "the name stops at the value";
            if (secondNeed > 0) {
                EXPECT_EQ(second->GetFullText(), c.second) << "the value shows on one line, whole";
            }
            // Nothing is asked of the name when the row is too narrow. That can happen at the
            // layout's own width too, if the texts need more.
            if (rowWidth >= content) {
                EXPECT_GE(int32_t(first->GetWidth()), firstNeed) << "both fit: the name is whole";
                // A name set while its control was narrower was wrapped
                // there: the wider control shows it on one line.
                EXPECT_EQ(first->GetFullText(), c.first);
            }
        }
    }
    // The card window's resize: SetRectAndRelayout, then Relayout.
    SetInfoCardRowTexts(&large, "Icon_Gold.png", "Taxes", "High taxes");
    // The content width is the tightest at which both texts must be whole, so a sharing that is
    // off by a pixel fails here.
    large.SetRectAndRelayout(large.GetContentWidth(), large.GetHeight(), 0, 0);
    // The second pass must not undo the sharing of the first, for instance by putting the columns
    // back to their layout widths.
    large.Relayout();
    EXPECT_GE(int32_t(large.GetControl(Large::CONTROL_VALUE)->GetWidth()),
              Measured(large, Large::CONTROL_VALUE, "Taxes"));
    EXPECT_GE(int32_t(large.GetControl(Large::CONTROL_TITLE)->GetWidth()),
              Measured(large, Large::CONTROL_TITLE, "High taxes"));
}
