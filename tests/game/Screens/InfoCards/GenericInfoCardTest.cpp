// The generic card over the install's layouts: the rows it writes without a
// subject (a title, or an icon's large stat row; a divider and the text
// under a text), the subject that writes the rows itself, the common width
// of at least 150 pixels, and a window without a list grid.
#include "game/Screens/InfoCards/GenericInfoCard.h"

#include "engine/GUI/CustomListGrid.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "tests/game/Screens/InfoCards/InfoCardRowReading.h"
#include "tests/game/hud/HUDWindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A subject that writes spacer rows of the given widths and notes what it
// was handed.
class CSpacerSubject : public IGenericInfoCardSubject
{
public:
    explicit CSpacerSubject(std::vector<int32_t> widths) : m_Widths(std::move(widths)) {}

    void SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid) override
    {
        m_Window = window;
        m_Grid = listGrid;
        m_RowsBefore = listGrid->GetEntryCount();
        for (int32_t width : m_Widths) {
            if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(Spacer)) {
                row->SetRectAndRelayout(width, row->GetHeight(), row->GetX(), row->GetY());
                listGrid->AddEntry(row, 0, false);
            }
        }
    }

    std::vector<int32_t> m_Widths;
    CInfoCardWnd* m_Window = nullptr;
    CCustomListGrid* m_Grid = nullptr;
    uint32_t m_RowsBefore = 0;
};

class GenericInfoCardTest : public HUDWindowTest
{
protected:
    void SetUp() override
    {
        HUDWindowTest::SetUp();
        m_Window = std::make_unique<CInfoCardWnd>(&m_Top);
        m_Window->Initialize();
        ASSERT_NE(m_Window->GetListGrid(), nullptr) << "the card window's layout has its list";
    }

    void TearDown() override
    {
        // A window's destructor leaves its children: the layout's controls go first.
        if (m_Window) {
            m_Window->DeleteAllChildren();
        }
        m_Window.reset();
        HUDWindowTest::TearDown();
    }

    // The card's rows, written afresh (the window frees its rows first).
    std::vector<SCardRow> Build(CGenericInfoCard& card)
    {
        for (CInfoCardEntryWnd* row : m_Window->GetRowCache()) {
            row->SetInUse(false);
        }
        card.SetupInfoCard(m_Window.get());
        return ReadCardRows(m_Window->GetListGrid());
    }

    std::vector<int32_t> RowWidths() const
    {
        std::vector<int32_t> widths;
        const CCustomListGrid* grid = m_Window->GetListGrid();
        for (uint32_t index = 0; index < grid->GetEntryCount(); ++index) {
            widths.push_back(grid->GetEntry(index)->GetWidth());
        }
        return widths;
    }

    std::unique_ptr<CInfoCardWnd> m_Window;
};
} // namespace

TEST_F(GenericInfoCardTest, WithoutASubjectTheTitleOrIconComesFirstAndTheTextUnderADivider)
{
    struct SCase
    {
        const char* name;
        const char* icon;
        const char* title;
        const char* text;
        std::vector<int32_t> types;
    };
    const SCase cases[] = {
        {"nothing at all", "", "", "", {Title}},
        {"a title and a text", "", "Oak", "A tall tree.", {Title, DividerLine, Text}},
        {"an icon and a title", "Icon_Gold.png", "Gold", "", {LargeSingleStat}},
        {"an icon, a title and a text", "Icon_Gold.png", "Gold", "Coins.", {LargeSingleStat, DividerLine, Text}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CGenericInfoCard> card(new CGenericInfoCard(c.icon, c.title, c.text, 0));
        const std::vector<SCardRow> rows = Build(*card);
        ASSERT_EQ(CardRowTypes(rows), c.types);
        EXPECT_EQ(rows[0].first, c.title);
        EXPECT_EQ(rows[0].icon, c.icon);
        if (rows.size() == 3) {
            EXPECT_EQ(rows[2].first, c.text);
        }
    }
}

// The title row may widen for a long title, never past the list.
TEST_F(GenericInfoCardTest, ALongTitleIsHeldToTheListsWidth)
{
    const std::string title(80, 'w');
    SmartPtr<CGenericInfoCard> card(new CGenericInfoCard(title.c_str(), "", 0));
    ASSERT_EQ(Build(*card).size(), 1u);
    const int32_t gridWidth = m_Window->GetListGrid()->GetWidth();
    EXPECT_LE(m_Window->GetListGrid()->GetEntry(0)->GetWidth(), gridWidth);
    EXPECT_GT(m_Window->GetListGrid()->GetEntry(0)->GetWidth(), 0);
}

TEST_F(GenericInfoCardTest, TheFitWidthFlagGivesEveryRowTheWidestWidthAndAtLeast150)
{
    struct SCase
    {
        const char* name;
        int32_t fitWidth;
        std::vector<int32_t> widths;
        std::vector<int32_t> expected;
    };
    const SCase cases[] = {
        {"all narrower than 150", 1, {40, 90}, {150, 150}},
        {"one wider", 1, {40, 210, 90}, {210, 210, 210}},
        {"without the flag the rows keep theirs", 0, {40, 90}, {40, 90}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSpacerSubject subject(c.widths);
        SmartPtr<CGenericInfoCard> card(new CGenericInfoCard(&subject, 0, c.fitWidth));
        Build(*card);
        EXPECT_EQ(RowWidths(), c.expected);
        EXPECT_EQ(card->FitWidthToRows(), c.fitWidth != 0);
    }
}

// The subject writes into the emptied list of the window it is handed; a
// subject gone (detached) leaves the card empty but harmless.
TEST_F(GenericInfoCardTest, TheSubjectWritesIntoTheEmptiedList)
{
    SmartPtr<CGenericInfoCard> plain(new CGenericInfoCard("Oak", "A tall tree.", 0));
    ASSERT_EQ(Build(*plain).size(), 3u);
    CSpacerSubject subject({60});
    SmartPtr<CGenericInfoCard> card(new CGenericInfoCard(&subject, 1, 0));
    EXPECT_EQ(CardRowTypes(Build(*card)), (std::vector<int32_t>{Spacer}));
    EXPECT_EQ(subject.m_Window, m_Window.get());
    EXPECT_EQ(subject.m_Grid, m_Window->GetListGrid());
    EXPECT_EQ(subject.m_RowsBefore, 0u) << "the earlier card's rows are gone";
    EXPECT_TRUE(card->HasTitleTint());

    card->DetachSubject();
    EXPECT_EQ(CardRowTypes(Build(*card)), (std::vector<int32_t>{Title})) << "an empty title";
}

// Every constructor makes a kind-0 card that is rebuilt at every show and
// never counts as empty, whatever Clear does.
TEST_F(GenericInfoCardTest, EveryCardIsRebuiltAlwaysAndNeverEmpty)
{
    CSpacerSubject subject({});
    SmartPtr<CGenericInfoCard> cards[] = {
        SmartPtr<CGenericInfoCard>(new CGenericInfoCard(&subject, 0, 1)),
        SmartPtr<CGenericInfoCard>(new CGenericInfoCard("Oak", "", 0)),
        SmartPtr<CGenericInfoCard>(new CGenericInfoCard("Icon_Gold.png", "", "", 0)),
    };
    for (const SmartPtr<CGenericInfoCard>& card : cards) {
        EXPECT_EQ(card->GetCardKind(), INFO_CARD_GENERIC);
        EXPECT_EQ(card->GetRefresh(), 1);
        EXPECT_EQ(card->GetWindowKind(), TOOLTIP_WINDOW_INFO_CARD);
        card->Clear();
        EXPECT_FALSE(card->IsEmpty());
        float colour[4] = {};
        card->GetTitleTintColor(colour);
        EXPECT_EQ(InfoCardColourToARGB(colour[0], colour[1], colour[2], colour[3]), 0xFF000000u);
    }
    EXPECT_FALSE(cards[1]->HasTitleTint());
    EXPECT_EQ(cards[1]->GetTitle(), "Oak") << "Clear keeps what the card was made with";
}

TEST_F(GenericInfoCardTest, AWindowWithoutAListGetsNoRows)
{
    CInfoCardWnd bare(&m_Top);   // not initialised: no list grid
    ASSERT_EQ(bare.GetListGrid(), nullptr);
    CSpacerSubject subject({40});
    SmartPtr<CGenericInfoCard> card(new CGenericInfoCard(&subject, 0, 1));
    card->SetupInfoCard(&bare);
    card->SetupInfoCard(nullptr);
    EXPECT_EQ(subject.m_Window, nullptr) << "the subject is not asked";
    EXPECT_TRUE(bare.GetRowCache().empty());
}
