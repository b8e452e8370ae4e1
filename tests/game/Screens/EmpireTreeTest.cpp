// The empire tree beside the world map: its headers, cards and member
// rows, what it shows and hides, over the main game window of a live
// headless game on the null device.

#include "game/Screens/EmpireTreeEntries.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomToolTipWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/MainGameWnd.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using Base = CEmpireTreeBaseEntryWnd;
using Card = CEmpireTreeLargeEntryWnd;
using Header = CEmpireTreeCategoryHeaderEntryWnd;

class EmpireTreeTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(Tree(), nullptr);
        m_Window->ClearEmpireTree();
    }

    CCustomListBox* Tree() const { return m_Window->GetEmpireTreeList(); }

    // The rows the list shows now, in order.
    std::vector<CCustomListBoxEntry*> Shown() const
    {
        std::vector<CCustomListBoxEntry*> rows;
        CCustomListBox* tree = Tree();
        for (uint32_t i = 0; i < tree->GetShownEntryCount(); ++i) {
            rows.push_back(tree->GetShownEntry(i));
        }
        return rows;
    }

    bool IsShownRow(const CCustomListBoxEntry* row) const
    {
        const std::vector<CCustomListBoxEntry*> rows = Shown();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }

    Header* HeaderOf(int32_t category) const
    {
        Header* header = nullptr;
        m_Window->FindEmpireTreeHeader(category, &header);
        return header;
    }

    std::vector<int32_t> ShownHeaderCategories() const
    {
        std::vector<int32_t> categories;
        for (CCustomListBoxEntry* row : Shown()) {
            if (auto* header = dynamic_cast<Header*>(row)) {
                categories.push_back(header->GetCategory());
            }
        }
        return categories;
    }

    SmartPtr<CCity> MakeCity(const char* name)
    {
        int32_t x = 0;
        int32_t y = 0;
        SmartPtr<CCity> city;
        if (FindOpenRow(x, y)) {
            city.Attach(m_World->CreateCity(m_Local, name, -1, x + 1, y, nullptr, 0, 0, 0, -1, 0, 1));
        }
        EXPECT_TRUE(city) << name;
        return city;
    }

    UnitRef MakeLoneUnit()
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        return MakeUnit(m_Local, x, y);
    }

    static bool IsButtonShown(const classEditFieldWin& row, uint32_t control)
    {
        const MWin* button = row.GetControl(control);
        return button != nullptr && !button->IsHidden(false);
    }

    // The mouse resting on the centre of a row, as the window system's
    // hover reaches the tree: the list hit-tests its rows itself.
    void HoverRow(const CCustomListBoxEntry& row) const
    {
        const platform::RECT& rect = row.GetScreenRect();
        int32_t x = (rect.left + rect.right) / 2;
        int32_t y = (rect.top + rect.bottom) / 2;
        Tree()->ScreenToLocal(x, y);
        Tree()->CallMessageCallback(MakeMWinMessage(MWIN_HOVER, Tree()->GetId()), 0, PackGuiPoint(x, y));
    }
};

// Takes every tooltip shown at once, keeping the record.
class CRecordingToolTipWin : public CCustomToolTipWin
{
public:
    CRecordingToolTipWin() : CCustomToolTipWin(3) {}
    int SetToolTip(int32_t, int32_t, int32_t, int32_t, const platform::RECT*, CToolTipData* tip) override
    {
        shownTip = tip;
        return 1;
    }
    void AvoidCursor(int32_t, int32_t) override {}
    int ShowToolTipWindow(bool show) override { return show ? 1 : 0; }
    bool UsesDelay() const override { return false; }

    const CToolTipData* shownTip = nullptr;
};
} // namespace

// Outside a campaign the headers alone show nothing; the first city makes
// only the cities' header and its card appear.
TEST_F(EmpireTreeTest, NoHeaderWithoutEntriesAndTheFirstCityShowsOnlyItsOwn)
{
    m_Window->CreateEmpireTreeHeaders();
    m_Window->RelayoutEmpireTree();
    EXPECT_EQ(Tree()->GetEntryCount(), 5u);
    EXPECT_TRUE(Shown().empty());

    SmartPtr<CCity> city = MakeCity("Firsthold");
    ASSERT_TRUE(city);
    m_Window->AddEmpireTreeCity(city.Get(), 1);
    Card* card = m_Window->FindEmpireTreeCity(city.Get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ShownHeaderCategories(), std::vector<int32_t>{Base::CATEGORY_CITIES});
    const std::vector<CCustomListBoxEntry*> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], HeaderOf(Base::CATEGORY_CITIES));
    EXPECT_EQ(shown[1], card);
    EXPECT_EQ(card->GetCategory(), Base::CATEGORY_CITIES);
}

// The sovereign's card comes first under the armies' header whatever came
// before it; other cards go to the end of their category.
TEST_F(EmpireTreeTest, TheSovereignsCardIsFirstUnderItsHeader)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(LocalPlayer()->GetSovereign());
    ASSERT_TRUE(sovereign);
    UnitRef first = MakeLoneUnit();
    UnitRef second = MakeLoneUnit();
    m_Window->AddEmpireTreeUnit(first.Get(), 1);
    m_Window->AddEmpireTreeUnit(second.Get(), 1);
    m_Window->AddEmpireTreeUnit(sovereign.Get(), 1);

    CCustomListBox* tree = Tree();
    const uint32_t header = m_Window->FindEmpireTreeHeader(Base::CATEGORY_UNITS, nullptr);
    ASSERT_LT(header + 3, tree->GetEntryCount());
    EXPECT_EQ(tree->GetEntry(header + 1), m_Window->FindEmpireTreeUnit(sovereign.Get()));
    EXPECT_EQ(tree->GetEntry(header + 2), m_Window->FindEmpireTreeUnit(first.Get()));
    EXPECT_EQ(tree->GetEntry(header + 3), m_Window->FindEmpireTreeUnit(second.Get()));
}

// Folding the armies hides their cards and the unfolded member rows, but
// the header stays; unfolding brings them back.
TEST_F(EmpireTreeTest, FoldingACategoryKeepsItsHeader)
{
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(3, x, y);
    ASSERT_EQ(army.size(), 3u);
    m_Window->AddEmpireTreeUnit(army[0].Get(), 1);
    auto* card = dynamic_cast<Card*>(m_Window->FindEmpireTreeUnit(army[0].Get()));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->GetChildren().size(), 2u);
    card->Expand();
    Header* header = HeaderOf(Base::CATEGORY_UNITS);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(Shown().size(), 4u) << "header, card and both members";

    header->HandleMessage(header, MakeMWinMessage(MWIN_BUTTON_CLICKED, Header::CONTROL_HIDE), 0, 0);
    EXPECT_FALSE(header->IsExpanded());
    EXPECT_EQ(Shown(), std::vector<CCustomListBoxEntry*>{header});
    EXPECT_FALSE(IsButtonShown(*header, Header::CONTROL_HIDE));
    EXPECT_TRUE(IsButtonShown(*header, Header::CONTROL_SHOW));

    header->HandleMessage(header, MakeMWinMessage(MWIN_BUTTON_CLICKED, Header::CONTROL_BUTTON), 0, 0);
    EXPECT_TRUE(header->IsExpanded());
    EXPECT_EQ(Shown().size(), 4u);
}

// A guarding unit leaves the tree's view at the next refresh (an army
// with its leader's card); the sovereign never does; cancelling brings the
// unit back.
TEST_F(EmpireTreeTest, AGuardingUnitIsHiddenButNeverTheSovereign)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(LocalPlayer()->GetSovereign());
    ASSERT_TRUE(sovereign);
    UnitRef guard = MakeLoneUnit();
    m_Window->AddEmpireTreeUnit(guard.Get(), 1);
    m_Window->AddEmpireTreeUnit(sovereign.Get(), 1);
    Base* guardCard = m_Window->FindEmpireTreeUnit(guard.Get());
    Base* sovereignCard = m_Window->FindEmpireTreeUnit(sovereign.Get());
    ASSERT_NE(guardCard, nullptr);
    ASSERT_NE(sovereignCard, nullptr);

    guard->SetGuarding(1);
    sovereign->SetGuarding(1);
    EXPECT_NE(m_World->TreeRefreshRequested.load(), 0) << "a standing order asks for a refresh";
    m_Window->RefreshEmpireTree();
    EXPECT_EQ(m_World->TreeRefreshRequested.load(), 0);
    EXPECT_FALSE(IsShownRow(guardCard));
    EXPECT_TRUE(IsShownRow(sovereignCard));
    EXPECT_EQ(m_Window->FindEmpireTreeUnit(guard.Get()), guardCard) << "hidden, not removed";

    guard->SetGuarding(0);
    m_Window->RefreshEmpireTree();
    EXPECT_TRUE(IsShownRow(guardCard));
}

// What never gets an entry: a city's defence summon, a unit of another
// player, anything while a saved game loads, a member joining an army
// without a card.
TEST_F(EmpireTreeTest, WhatNeverGetsAnEntry)
{
    UnitRef summon = MakeLoneUnit();
    summon->SetCityGuardian(1);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef foreign = MakeUnit(1 - m_Local, x, y);
    m_Window->AddEmpireTreeUnit(summon.Get(), 1);
    m_Window->AddEmpireTreeUnit(foreign.Get(), 1);

    UnitRef leader = MakeLoneUnit();
    UnitRef joiner = MakeLoneUnit();
    m_Window->AddEmpireTreeArmyMember(joiner.Get(), leader.Get());

    SmartPtr<CCity> city = MakeCity("Loadhold");
    ASSERT_TRUE(city);
    UnitRef loaded = MakeLoneUnit();
    m_World->IsLoadingGame = 1;
    m_Window->AddEmpireTreeCity(city.Get(), 1);
    m_Window->AddEmpireTreeUnit(loaded.Get(), 1);
    m_World->IsLoadingGame = 0;

    EXPECT_EQ(Tree()->GetEntryCount(), 0u) << "not even the headers";
    m_Window->AddEmpireTreeUnit(loaded.Get(), 1);
    EXPECT_NE(m_Window->FindEmpireTreeUnit(loaded.Get()), nullptr) << "once the load is done";
}

// A new card is folded: its one member shows as a dot and the show
// button; unfolding and folding swap the buttons and the member row's
// visibility; the last member gone hides both buttons and the dot.
TEST_F(EmpireTreeTest, ACardsButtonsFollowItsMembers)
{
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(2, x, y);
    ASSERT_EQ(army.size(), 2u);
    m_Window->AddEmpireTreeUnit(army[0].Get(), 1);
    auto* card = dynamic_cast<Card*>(m_Window->FindEmpireTreeUnit(army[0].Get()));
    ASSERT_NE(card, nullptr);
    Base* member = m_Window->FindEmpireTreeUnit(army[1].Get());
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetEntryKind(), Base::KIND_SMALL);
    EXPECT_TRUE(card->IsCollapsed());
    EXPECT_TRUE(IsButtonShown(*card, Card::CONTROL_SHOW));
    EXPECT_FALSE(IsButtonShown(*card, Card::CONTROL_HIDE));
    EXPECT_EQ(card->GetDotCount(), 1u);
    EXPECT_FALSE(IsShownRow(member));

    card->HandleMessage(card, MakeMWinMessage(MWIN_BUTTON_CLICKED, Card::CONTROL_SHOW), 0, 0);
    EXPECT_TRUE(IsShownRow(member));
    EXPECT_FALSE(IsButtonShown(*card, Card::CONTROL_SHOW));
    EXPECT_TRUE(IsButtonShown(*card, Card::CONTROL_HIDE));
    card->HandleMessage(card, MakeMWinMessage(MWIN_BUTTON_CLICKED, Card::CONTROL_HIDE), 0, 0);
    EXPECT_FALSE(IsShownRow(member));

    m_Window->RemoveEmpireTreeUnit(army[1].Get());
    EXPECT_TRUE(card->GetChildren().empty());
    EXPECT_EQ(card->GetDotCount(), 0u);
    EXPECT_FALSE(IsButtonShown(*card, Card::CONTROL_SHOW));
    EXPECT_FALSE(IsButtonShown(*card, Card::CONTROL_HIDE));
    EXPECT_EQ(m_Window->FindEmpireTreeUnit(army[1].Get()), nullptr);
}

// The last card of a category going hides its header; a refresh removes
// the cards of destroyed units in one pass and keeps the header of the
// category that still holds one.
TEST_F(EmpireTreeTest, TheLastCardGoneHidesItsHeader)
{
    UnitRef unit = MakeLoneUnit();
    m_Window->AddEmpireTreeUnit(unit.Get(), 1);
    ASSERT_EQ(ShownHeaderCategories(), std::vector<int32_t>{Base::CATEGORY_UNITS});
    m_Window->RemoveEmpireTreeUnit(unit.Get());
    m_Window->RelayoutEmpireTree();
    EXPECT_TRUE(ShownHeaderCategories().empty());

    std::vector<UnitRef> units;
    for (int i = 0; i < 3; ++i) {
        units.push_back(MakeLoneUnit());
        m_Window->AddEmpireTreeUnit(units.back().Get(), 1);
    }
    units[0]->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);
    units[2]->WriteFlag(CBasicGameObject::FLAG_DESTROYED, true);
    m_Window->RefreshEmpireTree();
    EXPECT_EQ(m_Window->FindEmpireTreeUnit(units[0].Get()), nullptr);
    EXPECT_NE(m_Window->FindEmpireTreeUnit(units[1].Get()), nullptr);
    EXPECT_EQ(m_Window->FindEmpireTreeUnit(units[2].Get()), nullptr);
    units[0]->WriteFlag(CBasicGameObject::FLAG_DESTROYED, false);
    units[2]->WriteFlag(CBasicGameObject::FLAG_DESTROYED, false);
    EXPECT_EQ(ShownHeaderCategories(), std::vector<int32_t>{Base::CATEGORY_UNITS});
}

// The pointer resting on a card reaches its button, whose hover goes to
// the row's tooltip request: the card's own record shows (a city's card,
// an army's); so does a member row's, unfolded under its army.
TEST_F(EmpireTreeTest, RestingOnARowShowsItsCard)
{
    CRecordingToolTipWin tips;
    const bool madeManager = GetToolTipManager() == nullptr;
    CreateToolTipManager()->RegisterToolTipWindow(tips.GetWindowKind(), &tips);
    SmartPtr<CCity> city = MakeCity("Firsthold");
    ASSERT_TRUE(city);
    m_Window->AddEmpireTreeCity(city.Get(), 1);
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(2, x, y);
    ASSERT_EQ(army.size(), 2u);
    m_Window->AddEmpireTreeUnit(army[0].Get(), 1);
    auto* armyCard = dynamic_cast<Card*>(m_Window->FindEmpireTreeUnit(army[0].Get()));
    ASSERT_NE(armyCard, nullptr);
    armyCard->HandleMessage(armyCard, MakeMWinMessage(MWIN_BUTTON_CLICKED, Card::CONTROL_SHOW), 0, 0);
    m_Window->RelayoutEmpireTree();

    Base* rows[] = {m_Window->FindEmpireTreeCity(city.Get()), armyCard,
                    m_Window->FindEmpireTreeUnit(army[1].Get())};
    for (Base* row : rows) {
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(IsShownRow(row));
        ASSERT_NE(row->GetTreeToolTip(), nullptr) << row->GetName();
        tips.shownTip = nullptr;
        HoverRow(*row);
        EXPECT_EQ(tips.shownTip, row->GetTreeToolTip()) << row->GetName() << " " << row->GetToolTipText();
    }
    GetToolTipManager()->UnregisterToolTipWindow(&tips);
    if (madeManager) {
        ReleaseToolTipManager();
    }
}

// An idle city's bonus icons fill from the first: amounts below 1 are
// skipped and the rest move up.
TEST(EmpireTreeIdleBonusTest, AmountsBelowOneAreSkippedAndTheRestMoveUp)
{
    struct SCase
    {
        float gold, research, growth;
        std::vector<int32_t> expected;
    };
    const SCase cases[] = {
        {0.0f, 0.0f, 5.0f, {Card::BONUS_GROWTH}},
        {10.0f, 0.0f, 0.0f, {Card::BONUS_GOLD}},
        {0.5f, 20.0f, 1.0f, {Card::BONUS_RESEARCH, Card::BONUS_GROWTH}},
        {10.0f, 20.0f, 3.0f, {Card::BONUS_GOLD, Card::BONUS_RESEARCH, Card::BONUS_GROWTH}},
        {0.9f, -4.0f, 0.0f, {}},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Card::ChooseIdleBonuses(c.gold, c.research, c.growth), c.expected)
            << c.gold << " " << c.research << " " << c.growth;
    }
}
