// The kingdom window's victory page over a live headless game on the null
// device (the local human and two computer rivals it has met): the
// timeline with and without a turn limit, the ratings of the details list,
// the rivals counted as destroyed and allied, the relation colours, the
// tower stages, the paths' bars without their definitions, a layout
// without the page's controls and the faction's traits.
#include "game/Screens/Popups/KingdomVictorySubWnd.h"

#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/Slider.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/ImprovementType.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Screens/KingdomReportSubWnd.h"
#include "game/Screens/Popups/KingdomVictoryDetailsEntryWnd.h"
#include "game/Screens/Popups/KingdomVictoryFactionEntryWnd.h"
#include "game/Screens/Popups/KingdomVictoryTraitEntryWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/KingdomPagesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using V = CKingdomVictorySubWnd;

// The fixture works on the page owned by the kingdom report, not on one of its own. Its readers
// turn a control that is missing or of the wrong kind into a marker value, so such a control fails
// a comparison instead of being dereferenced.
class KingdomVictorySubWndTest : public CKingdomPagesTest
{
protected:
    // The order matters: the base fixture brings up the game, the report loads and polls its
    // resources, and only then is it initialized and asked for its page. The page is initialized
    // last, before any test calls Show on it.
    void SetUp() override
    {
        CKingdomPagesTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a half-built game.
        ASSERT_FALSE(HasFatalFailure());
        CKingdomReportSubWnd* report = GetKingdomReportSubWnd();
        ASSERT_NE(report, nullptr);
        report->LoadResources();
        ASSERT_NE(report->PollResources(), 0);
        report->Initialize();
        m_Page = report->GetVictoryPage();
        ASSERT_NE(m_Page, nullptr);
        m_Page->Initialize();
    }

    std::string Text(uint32_t control) const
    {
        const char* text = m_Page->GetStaticText(control);
        // The marker keeps a missing text apart from an empty one. The timeline test expects ""
        // for a blank line, which an absent control would otherwise satisfy.
        return text != nullptr ? text : "<none>";
    }

    // The bar's range and value.
    std::pair<int32_t, int32_t> Bar(uint32_t control) const
    {
        // The cast gives null both for an absent control and for one that is no slider. Either
        // then reads as (-99, -99), the maximum coming first in the pair.
        const auto* bar = dynamic_cast<const Slider*>(m_Page->GetControl(control));
        return bar != nullptr ? std::make_pair(bar->GetMaximum(), bar->GetValue()) : std::make_pair(-99, -99);
    }

    std::string ToolTip(uint32_t control) const
    {
        const MWin* window = m_Page->GetControl(control);
        // Here, unlike in Text, a missing window and a window without a tooltip both read as the
        // empty string.
        const char* text = window != nullptr ? window->GetToolTipText() : nullptr;
        return text != nullptr ? text : "";
    }

    // The local player's rating brought to the value.
    void SetAbility(const char* name, float value)
    {
        // AdjustAbility takes a change, not a new value, so the current rating is subtracted
        // first: from 3 to 7 it is given 4. The check below then confirms that the sum landed on
        // the wanted value.
        Local()->AdjustAbility(name, value - Local()->GetAbilityValue(name));
        ASSERT_FLOAT_EQ(Local()->GetAbilityValue(name), value) << name;
    }

    // The rival's regard for the local player.
    void SetRegard(int32_t index, float level)
    {
        SmartPtr<CPlayerRelationsType> relation;
        relation.Attach(Player(index)->GetRelationWith(m_Local));
        ASSERT_TRUE(relation);
        relation->SetValue(level);
    }

    CKingdomVictorySubWnd* m_Page = nullptr;   // the kingdom report's
};
} // namespace

TEST_F(KingdomVictorySubWndTest, TheTimelineShowsTheSeasonsLeftOrNoLimit)
{
    struct SCase
    {
        const char* name;
        bool campaign;
        int32_t limit;
        int32_t turn;
        const char* seasonsLeft;
        const char* season;
        std::pair<int32_t, int32_t> bar;
    };
    // With a limit the count is limit less turn: 40 - 4 gives 36, and 4 - 4 still shows a 0. Past
    // the limit, turn 5 of 3, the count goes blank instead of negative and the bar stops at its
    // maximum of 3. The bar pair of the row without a limit is never compared.
    const SCase cases[] = {
        {"no turn limit", true, 0, 4, "", "", {-99, -99}},
        {"limit ahead", false, 40, 4, "36 seasons remaining", "Season 4", {40, 4}},
        {"the last season", false, 4, 4, "0 seasons remaining", "Season 4", {4, 4}},
        {"turn past the limit", false, 3, 5, "", "Season 5", {3, 3}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.campaign) {
            UseCampaign();
        } else {
            // The rows share one game, so the rows with a limit clear the context explicitly and
            // do not depend on what the campaign row left behind.
            SetGameContext(nullptr);
        }
        m_World->TurnLimitOverride = c.limit;
        m_World->TurnNumber = c.turn;
        // Read ahead of Show because without a turn limit the expected bar is whatever it held
        // before, not a fixed pair.
        const std::pair<int32_t, int32_t> before = Bar(V::CONTROL_TIMELINE_BAR);
        m_Page->Show();
        EXPECT_EQ(Text(V::CONTROL_NAME_TITLE), "Timeline");
        EXPECT_EQ(Text(V::CONTROL_SEASONS_LEFT), c.seasonsLeft);
        EXPECT_EQ(Text(V::CONTROL_SEASON), c.season);
        if (c.campaign) {
            EXPECT_EQ(Text(V::CONTROL_DATE), "No turn limit");
            EXPECT_EQ(Bar(V::CONTROL_TIMELINE_BAR), before) << "left untouched";
        } else {
            EXPECT_EQ(Text(V::CONTROL_DATE), m_World->FormatGameDate(c.turn));
            EXPECT_EQ(Bar(V::CONTROL_TIMELINE_BAR), c.bar);
        }
    }
}

TEST_F(KingdomVictorySubWndTest, TheDetailsShowTheRealmAndItsRatings)
{
    struct SCase
    {
        const char* name;
        float questing;
        float champions;
        const char* questText;
        const char* championText;
    };
    // The champion texts fit twice the truncated rating less one: 3 gives 5, 0 gives -1, and 2.5
    // gives 2 * 2 - 1 = 3, where truncating after the doubling would give 4. Quest ratings are
    // truncated too, and those outside the table, 7 and -1 here, share the text of level 5.
    const SCase cases[] = {
        {"quest level 7 reads as 5", 7.0f, 3.0f, "Quests seek you out at every turn",
         "Champion level 5"},
        {"a negative quest level reads as 5", -1.0f, 1.0f, "Quests seek you out at every turn",
         "Champion level 1"},
        {"quest level 3, truncated", 3.9f, 0.0f, "Quests come to you often", "Champion level -1"},
        {"quest level 0", 0.0f, 2.5f, "No quests are offered to you", "Champion level 3"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetAbility("A_QuestingRating", c.questing);
        SetAbility("A_NPCSpawnRating", c.champions);
        m_Page->Show();
        using D = CKingdomVictoryDetailsEntryWnd;
        const std::vector<std::string> titles = RowTexts<D>(m_Page->GetDetailsList(), D::CONTROL_TITLE);
        // Fatal, since the lines below index the rows by position. The last two rows carry their
        // whole message in the title and leave the value empty.
        ASSERT_EQ(titles.size(), 5u);
        EXPECT_EQ(titles[0], "Population");
        EXPECT_EQ(titles[1], "Settlements");
        EXPECT_EQ(titles[2], "Power");
        EXPECT_EQ(titles[3], c.championText);
        EXPECT_EQ(titles[4], c.questText);
        const std::vector<std::string> values = RowTexts<D>(m_Page->GetDetailsList(), D::CONTROL_VALUE);
        EXPECT_EQ(values[1], std::to_string(Local()->GetNumCities()));
        EXPECT_EQ(values[2], std::to_string(Local()->GetPowerRating()));
        EXPECT_EQ(values[3], "");
        EXPECT_EQ(values[4], "");
    }
    EXPECT_EQ(Text(V::CONTROL_FACTION_NAME), Local()->GetFactionShortName());
}

// Regard 9.9 is no alliance, 10 is; a destroyed rival reads "Dead" in the
// conquest list and leaves the diplomatic one.
TEST_F(KingdomVictorySubWndTest, RivalsCountAsDestroyedAndAllied)
{
    using F = CKingdomVictoryFactionEntryWnd;
    // The two levels sit on either side of the threshold, so a regard rounded up to 10 would
    // wrongly count a second ally.
    SetRegard(m_Other, 9.9f);
    SetRegard(m_Third, 10.0f);
    m_Page->Show();
    EXPECT_EQ(Text(V::CONTROL_DIPLOMATIC_STATUS_TITLE), "1 of 2 realms allied");
    EXPECT_EQ(Bar(V::CONTROL_DIPLOMATIC_BAR), std::make_pair(2, 1));
    EXPECT_EQ(Text(V::CONTROL_CONQUEST_STATUS_TITLE), "0 of 2 realms destroyed");
    const std::vector<std::string> regards = RowTexts<F>(m_Page->GetDiplomaticList(), F::CONTROL_VALUE);
    EXPECT_EQ(regards, (std::vector<std::string>{"Close", "Allied"})) << "the General table's relation texts";

    // The rival killed is the allied one. Its death therefore lowers both numbers of the
    // diplomatic title, from 1 of 2 to 0 of 1, while the conquest list keeps its row and still
    // counts 2 realms.
    Player(m_Third)->SetDead(1);
    m_Page->Show();
    const std::vector<std::string> names = RowTexts<F>(m_Page->GetConquestList(), F::CONTROL_TITLE);
    const std::vector<std::string> values = RowTexts<F>(m_Page->GetConquestList(), F::CONTROL_VALUE);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(names[1], Player(m_Third)->GetFactionShortName());
    EXPECT_EQ(values[0], std::to_string(Player(m_Other)->GetPowerRating()));
    EXPECT_EQ(values[1], "Dead");
    EXPECT_EQ(Text(V::CONTROL_CONQUEST_STATUS_TITLE), "1 of 2 realms destroyed");
    EXPECT_EQ(Bar(V::CONTROL_CONQUEST_BAR), std::make_pair(2, 1));
    EXPECT_EQ(RowTexts<F>(m_Page->GetDiplomaticList(), F::CONTROL_TITLE),
              (std::vector<std::string>{Player(m_Other)->GetFactionShortName()}));
    EXPECT_EQ(Text(V::CONTROL_DIPLOMATIC_STATUS_TITLE), "0 of 1 realms allied");
}

TEST_F(KingdomVictorySubWndTest, RelationColoursHoldTheLevelToTheTable)
{
    struct SCase
    {
        const char* name;
        float level;
        uint32_t packed;
    };
    // Levels are truncated to a table entry, so 9.9 takes the colour of 9. Those outside the table
    // take its nearest end: 40 matches 11 and -3 matches 0. Not-a-number needs a rule of its own,
    // as it fails every ordered comparison and has no defined conversion to an integer; it gets
    // the colour of 0.
    const SCase cases[] = {
        {"not met", 0.0f, 0xFF8B8B8Bu},    {"9.9 is close", 9.9f, 0xFF34FF8Au}, {"ally", 10.0f, 0xFF72FE00u},
        {"team", 11.0f, 0xFF72FE00u},      {"above the table", 40.0f, 0xFF72FE00u},
        {"below the table", -3.0f, 0xFF8B8B8Bu}, {"not a number", std::nanf(""), 0xFF8B8B8Bu},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        float rgba[4];
        V::GetRelationColor(c.level, rgba);
        EXPECT_EQ(CKingdomVictoryFactionEntryWnd::PackColor(rgba[0], rgba[1], rgba[2], rgba[3]), c.packed);
    }
    // Arguments run red, green, blue, alpha, but alpha lands in the top byte. Each is held to
    // 0..1: 1.5 becomes FF, 0.5 rounds up from 127.5 to 80 hex, and both -1 and not-a-number
    // become 00.
    EXPECT_EQ(CKingdomVictoryFactionEntryWnd::PackColor(1.5f, 0.5f, -1.0f, std::nanf("")), 0x00FF8000u);
}

TEST_F(KingdomVictorySubWndTest, ATowerShowsItsStageOfConstruction)
{
    SmartPtr<CImprovementType> tower(new CImprovementType());
    tower->SetKeepAlive(0);
    tower->SetInternalName("TowerOfTest", 1);
    tower->SetField("DisplayName", "The Test Tower");
    struct SCase
    {
        const char* name;
        int32_t needed;
        int32_t done;
        int32_t stage;
        const char* toolTip;
    };
    // Stage 0 is no labour, 1 is under half, 2 is from half up to completion, 3 is complete.
    // Labour itself decides stage 1, not the percentage: 3 of 1000 truncates to 0% yet counts as
    // begun. A need of zero or less reads as not begun whatever was done, so it never serves as a
    // divisor.
    const SCase cases[] = {
        {"not begun", 100, 0, 0, "The Test Tower: not begun"},
        {"begun, under a whole percent", 1000, 3, 1, "The Test Tower: 0% built"},
        {"49 %", 100, 49, 1, "The Test Tower: 49% built"},
        {"50 %", 100, 50, 2, "The Test Tower: 50% built"},
        {"99 %", 100, 99, 2, "The Test Tower: 99% built"},
        {"100 %", 100, 100, 3, "The Test Tower stands complete."},
        {"more than needed", 100, 250, 3, "The Test Tower stands complete."},
        {"nothing needed", 0, 10, 0, "The Test Tower: not begun"},
        {"a negative need", -100, 50, 0, "The Test Tower: not begun"},
        {"negative labour", 100, -5, 0, "The Test Tower: not begun"},
    };
    // The control and the image prefix below must name the same tower: both use offset 1, which
    // relies on the tower controls having consecutive ids.
    const uint32_t control = V::CONTROL_TOWER_1 + 1;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Called directly with its numbers, so the stages can be tried without a tower under
        // construction in the game.
        m_Page->SetConstructionIcon(control, V::TOWER_IMAGE_PREFIXES[1], c.needed, c.done, tower.Get());
        const auto* frame = dynamic_cast<const classEFFrame*>(m_Page->GetControl(control));
        ASSERT_NE(frame, nullptr);
        const std::string suffix = "VictorySubWnd_TowerOfTheSword_" + std::to_string(c.stage) + ".png";
        const std::string& file = frame->GetPictureFile();
        EXPECT_GE(file.size(), suffix.size());
        // Only the end of the path is compared, leaving its folder free. The std::min keeps the
        // unsigned subtraction from wrapping when the path is shorter than the suffix, which would
        // make substr throw.
        EXPECT_EQ(file.substr(file.size() - std::min(file.size(), suffix.size())), suffix) << file;
        EXPECT_EQ(ToolTip(control), c.toolTip);
    }
}

// The sample data defines neither the paths' technologies, quests, towers
// nor the great spell: each bar rests at its default and no tooltip claims
// a path done.
TEST_F(KingdomVictorySubWndTest, PathsWithoutTheirDefinitionsRestAtTheStart)
{
    m_Page->Show();
    // A maximum of 0 means nothing is defined to count. The percentage tooltips below must still
    // read 0% over such an empty range, neither dividing by it nor reporting it as complete.
    EXPECT_EQ(Bar(V::CONTROL_QUEST_RESEARCH_BAR), std::make_pair(0, 0));
    for (uint32_t bar : {V::CONTROL_QUEST1_BAR, V::CONTROL_QUEST2_BAR, V::CONTROL_QUEST3_BAR}) {
        EXPECT_EQ(Bar(bar), std::make_pair(1, 0)) << bar;
    }
    EXPECT_EQ(Bar(V::CONTROL_SPELL_RESEARCH_BAR), std::make_pair(0, 0));
    EXPECT_EQ(ToolTip(V::CONTROL_SPELL_RESEARCH_BAR), "0% researched");
    EXPECT_EQ(Bar(V::CONTROL_CONSTRUCTION_BAR), std::make_pair(0, 0));
    EXPECT_EQ(ToolTip(V::CONTROL_CONSTRUCTION_BAR), "0% of the towers built");
    EXPECT_EQ(Bar(V::CONTROL_CASTING_BAR).first, 0);
    EXPECT_EQ(ToolTip(V::CONTROL_CASTING_BAR), "The spell is not being cast.");
    EXPECT_EQ(Text(V::CONTROL_QUEST1_TITLE), "The first quest of mastery");
    EXPECT_EQ(Text(V::CONTROL_SPELL_TITLE), "The Spell of Making");
}

// A layout without the page's controls (the traits row's, here): every one
// missing is named in a warning, and the page fills what it has.
TEST_F(KingdomVictorySubWndTest, ALayoutWithoutThePagesControlsWarnsAndShowsNothing)
{
    // Opened before the page exists, so that warnings from its loading and initialization are
    // counted as well.
    CTestLog log;
    auto* page = new CKingdomVictorySubWnd(nullptr);
    // Has to precede LoadResources, which would otherwise load the page's usual layout.
    page->SetLayoutFile(CKingdomVictoryTraitEntryWnd::LAYOUT_FILE);
    page->LoadResources();
    page->Initialize();
    page->Show();
    EXPECT_EQ(page->GetDetailsList(), nullptr);
    EXPECT_EQ(page->GetStaticText(V::CONTROL_DATE), nullptr);
    const char* warning = "WARNING: CKingdomVictorySubWnd: the layout has no control";
    EXPECT_EQ(log.Count(std::string(warning) + " 'Kingdom_Victory_Details_List'"), 1u);
    // One warning for each control the page looks up, so this number changes with the page's set
    // of controls. The check above shows that a missing control is reported once, not again on
    // Show.
    EXPECT_EQ(log.Count(warning), 47u);
    // The page was made without a parent, so the test frees it itself, its children first.
    page->DeleteAllChildren();
    delete page;
}

// Each of the faction's options found becomes a trait row, its description
// the tooltip of the whole row; a name no option has gives none. (The
// options join the loaded faction: last of the suite, whose definitions go
// with it.)
TEST_F(KingdomVictorySubWndTest, TheFactionsOptionsBecomeTraitRows)
{
    SmartPtr<CFactionConfig> faction;
    faction.Attach(Local()->GetFaction());
    ASSERT_TRUE(faction);
    // The unknown name goes in first: it must be skipped without ending the list, or the valid
    // option after it would get no row.
    faction->AddAbilityBonusOption("NoSuchOption");
    faction->AddAbilityBonusOption("History_Scholar");
    m_Page->Show();
    using T = CKingdomVictoryTraitEntryWnd;
    EXPECT_EQ(RowTexts<T>(m_Page->GetTraitsList(), T::CONTROL_TITLE), (std::vector<std::string>{"Scholar"}));
    const auto* row = dynamic_cast<const T*>(m_Page->GetTraitsList()->GetEntry(0));
    ASSERT_NE(row, nullptr);
    // The description is set on each of the row's controls, so it shows wherever the pointer rests
    // on the row.
    for (uint32_t control : {T::CONTROL_BACK, T::CONTROL_ICON, T::CONTROL_TITLE}) {
        const MWin* window = row->GetControl(control);
        ASSERT_NE(window, nullptr) << control;
        const char* toolTip = window->GetToolTipText();
        EXPECT_STREQ(toolTip != nullptr ? toolTip : "", "Raised among books; the mana flows more freely.")
            << control;
    }
}
