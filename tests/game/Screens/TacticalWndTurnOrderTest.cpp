#include "game/Screens/TacticalWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalTurnOrder.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/TacticalUnitToolTipData.h"
#include "game/Screens/TacticalTurnCardEntryWnd.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/processes/ProcessTypes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/World/SmallSpellWorld.h"
#include "tests/game/Screens/TacticalScreenTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
class TacticalWndTurnOrderTest : public CTacticalScreenTestWorld
{
protected:
    // Enough units that the coming turns outnumber the strip's four cards.
    void AddUnits(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            const CTacticalUnit& side = i % 2 == 0 ? A() : E();
            ASSERT_NE(AddUnitBeside(side, 1 + i, i % 2 == 0 ? 8 : 10), nullptr) << i;
        }
    }

    // The strip fitted for a card capacity of 4, whatever the card's
    // height: the next-card slot three and a half cards down.
    void FitForFourCards()
    {
        MWin* slot = Screen().GetControl(CTacticalWnd::CONTROL_NEXT_CARD);
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(Screen().GetTurnList(), nullptr);
        const int32_t height = Screen().GetTurnCardHeight();
        ASSERT_GT(height, 0);
        slot->SetPosition(slot->GetX(), 3 * height + height / 2);
        Screen().FitTurnList();
        ASSERT_EQ(Screen().GetTurnCardCapacity(), 4);
    }

    // The unit ids of the coming turns of living units, nearest first.
    std::vector<int32_t> ComingLivingUnits() const
    {
        std::vector<int32_t> ids;
        for (const auto& entry : m_Battle->GetTurnOrder().GetWaitingEntries()) {
            if (entry->GetUnit() != nullptr && entry->GetUnit()->GetHitPoints() > 0) {
                ids.push_back(entry->GetUnit()->GetObjectID());
            }
        }
        return ids;
    }

    // The cards' unit ids from the bottom of the list (the nearest turn) up.
    std::vector<int32_t> CardsFromBottom() const
    {
        std::vector<int32_t> ids;
        CCustomListBox* list = Screen().GetTurnList();
        for (uint32_t i = list->GetEntryCount(); i-- > 0;) {
            auto* card = dynamic_cast<CTacticalTurnCardEntryWnd*>(list->GetEntry(i));
            ids.push_back(card != nullptr ? card->GetUnitID() : -1);
        }
        return ids;
    }

    CTacticalTurnCardEntryWnd* Card(uint32_t index) const
    {
        return dynamic_cast<CTacticalTurnCardEntryWnd*>(Screen().GetTurnList()->GetEntry(index));
    }
};
} // namespace

TEST(TacticalWndTurnOrder, TheListFitsAboveTheNextCard)
{
    struct SCase
    {
        const char* name;
        int32_t nextCardY, cardHeight;
        int32_t capacity, listHeight, listY;
    };
    const SCase cases[] = {
        {"the example", 100, 32, 4, 128, 4},
        {"exactly three cards above", 96, 32, 4, 128, 0},
        {"less than a card above", 31, 32, 1, 32, 31},
        {"slot at the top", 0, 32, 1, 32, 0},
        // A card of no height fits once instead of dividing by zero.
        {"card height 0", 100, 0, 1, 0, 100},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t capacity = -1;
        int32_t listHeight = -1;
        int32_t listY = -1;
        CTacticalWnd::ComputeTurnListFit(c.nextCardY, c.cardHeight, &capacity, &listHeight, &listY);
        EXPECT_EQ(capacity, c.capacity);
        EXPECT_EQ(listHeight, c.listHeight);
        EXPECT_EQ(listY, c.listY);
    }
}

TEST_F(TacticalWndTurnOrderTest, FittingPlacesTheLastRowOnTheNextCardSlot)
{
    FitForFourCards();
    ASSERT_FALSE(HasFatalFailure());
    const CCustomListBox& list = *Screen().GetTurnList();
    const int32_t height = Screen().GetTurnCardHeight();
    const int32_t slotY = Screen().GetControl(CTacticalWnd::CONTROL_NEXT_CARD)->GetY();
    EXPECT_EQ(list.GetHeight(), 4 * height);
    EXPECT_EQ(list.GetY() + list.GetHeight() - height, slotY);
}

TEST_F(TacticalWndTurnOrderTest, TheStripShowsTheNearestTurnsNearestAtTheBottom)
{
    AddUnits(9);
    ASSERT_FALSE(HasFatalFailure());
    FitForFourCards();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int32_t> coming = ComingLivingUnits();
    ASSERT_GE(coming.size(), 10u);

    Screen().RefreshTurnOrder();
    EXPECT_EQ(CardsFromBottom(), std::vector<int32_t>(coming.begin(), coming.begin() + 4));

    // A refresh builds the strip anew rather than adding to it.
    Screen().RefreshTurnOrder();
    EXPECT_EQ(CardsFromBottom(), std::vector<int32_t>(coming.begin(), coming.begin() + 4));
}

TEST_F(TacticalWndTurnOrderTest, AFallenUnitLeavesNoGap)
{
    AddUnits(9);
    ASSERT_FALSE(HasFatalFailure());
    FitForFourCards();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int32_t> coming = ComingLivingUnits();
    ASSERT_GE(coming.size(), 6u);

    // The second coming unit falls: the third takes its card, the fifth
    // comes in at the top. The nearest one falling makes the next one the
    // bottom card.
    CTacticalUnit* fallen = m_Battle->GetTacticalUnitByID(coming[1]);
    ASSERT_NE(fallen, nullptr);
    fallen->SetHitPoints(0);
    Screen().RefreshTurnOrder();
    EXPECT_EQ(CardsFromBottom(), (std::vector<int32_t>{coming[0], coming[2], coming[3], coming[4]}));

    m_Battle->GetTacticalUnitByID(coming[0])->SetHitPoints(0);
    Screen().RefreshTurnOrder();
    EXPECT_EQ(CardsFromBottom(), (std::vector<int32_t>{coming[2], coming[3], coming[4], coming[5]}));
}

TEST_F(TacticalWndTurnOrderTest, ACardOutlivesItsTurnEntry)
{
    FitForFourCards();
    ASSERT_FALSE(HasFatalFailure());
    Screen().RefreshTurnOrder();
    ASSERT_GT(Screen().GetTurnList()->GetEntryCount(), 0u);
    CTacticalTurnCardEntryWnd* card = Card(Screen().GetTurnList()->GetEntryCount() - 1);
    ASSERT_NE(card, nullptr);
    CTacticalUnit* unit = m_Battle->GetTacticalUnitByID(card->GetUnitID());
    ASSERT_NE(unit, nullptr);

    // The order frees the entry the card was made for; the card holds the
    // unit, not the entry.
    m_Battle->GetTurnOrder().RemoveUnitEvents(unit);
    EXPECT_EQ(card->GetTacticalUnit(), unit);
    EXPECT_EQ(card->GetWorldUnit(), unit->GetWorldUnit());
    EXPECT_EQ(card->GetKind(), InitiativeEvent::KIND_UNIT_TURN);

    // Once the battle lets its units go, the card finds none.
    m_Battle->Reset();
    EXPECT_EQ(card->GetTacticalUnit(), nullptr);
    EXPECT_EQ(card->GetWorldUnit(), nullptr);
    SmartPtr<CUnit> none;
    none.Attach(card->GetUnit());
    EXPECT_FALSE(none);
}

TEST_F(TacticalWndTurnOrderTest, HighlightingMarksTheUnitsCardsOnce)
{
    AddUnits(3);
    ASSERT_FALSE(HasFatalFailure());
    FitForFourCards();
    ASSERT_FALSE(HasFatalFailure());
    Screen().RefreshTurnOrder();
    CCustomListBox& list = *Screen().GetTurnList();
    ASSERT_GE(list.GetEntryCount(), 2u);
    CTacticalTurnCardEntryWnd* nearest = Card(list.GetEntryCount() - 1);
    CTacticalTurnCardEntryWnd* other = Card(0);
    ASSERT_TRUE(nearest != nullptr && other != nullptr);
    ASSERT_NE(nearest->GetUnitID(), other->GetUnitID());
    const auto selected = [](const CTacticalTurnCardEntryWnd* card) {
        return card->IsControlChecked(CTacticalTurnCardEntryWnd::CONTROL_BACK);
    };
    MWin* nextCard = Screen().GetControl(CTacticalWnd::CONTROL_NEXT_CARD);
    ASSERT_NE(nextCard, nullptr);
    // Whatever looks the layout gives the slot, its state is kept.
    nextCard->SetImageStates(MWin::HAS_IMAGE_NORMAL | MWin::HAS_IMAGE_PRESSED | MWin::HAS_IMAGE_MOUSE_OVER);

    // The nearest turn's unit is the next card's: that card turns hot.
    CTacticalUnit* next = nearest->GetTacticalUnit();
    Screen().HighlightTurnUnit(next);
    EXPECT_TRUE(selected(nearest));
    EXPECT_FALSE(selected(other));
    EXPECT_EQ(nextCard->GetImageState(), 3);

    // The same unit again changes nothing, even where something else moved
    // the next card's state meanwhile.
    nextCard->SetImageState(1);
    Screen().HighlightTurnUnit(next);
    EXPECT_EQ(nextCard->GetImageState(), 1);

    Screen().HighlightTurnUnit(other->GetTacticalUnit());
    EXPECT_FALSE(selected(nearest));
    EXPECT_TRUE(selected(other));
    EXPECT_EQ(nextCard->GetImageState(), 1);

    Screen().ClearTurnHighlight();
    EXPECT_FALSE(selected(other));
    // Cleared, the same unit highlights again.
    Screen().HighlightTurnUnit(next);
    EXPECT_EQ(nextCard->GetImageState(), 3);
}

// A unit's turn shows its hit points, green for the local player's unit and
// red for the other's; a charged cast shows the spell instead of a bar. The
// card in the strip and the next-card slot show alike.
TEST_F(TacticalWndTurnOrderTest, ACardShowsItsUnitOrItsSpell)
{
    CTestLog log;
    LoadSpells({{"Test_Meteor", "<Image>Meteor.png</Image>"}});
    m_World->LocalPlayerIndex = A().GetOwner();
    A().SetHitPoints(3);
    UnitTurnInitiativeEvent ownTurn(&A(), 1, 1.0f);
    UnitTurnInitiativeEvent enemyTurn(&E(), 1, 1.0f);
    DelayedUnitSpellcastInitiativeEvent cast(&E(), Spell("Test_Meteor").Get(), 1, 1.0f);
    const auto tipOf = [](const MWin* control) {
        SmartPtr<CToolTipData> tip;
        tip.Attach(control != nullptr ? control->GetToolTipData() : nullptr);
        return tip;
    };
    struct SCase
    {
        const char* name;
        InitiativeEvent* event;
        bool barShown;
        uint32_t barTint;
    };
    const SCase cases[] = {
        {"own unit", &ownTurn, true, CTacticalWnd::OWN_BAR_TINT},
        {"enemy unit", &enemyTurn, true, CTacticalWnd::OTHER_BAR_TINT},
        {"charged cast", &cast, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CTacticalUnit& unit = *c.event->GetUnit();
        CTacticalTurnCardEntryWnd card(nullptr, c.event);
        Screen().SetNextTurnCard(c.event);
        const struct
        {
            const classEditFieldWin& window;
            uint32_t bar;
            uint32_t tipControl;
        } shown[] = {
            {card, CTacticalTurnCardEntryWnd::CONTROL_STATUS, CTacticalTurnCardEntryWnd::CONTROL_IMAGE},
            {Screen(), CTacticalWnd::CONTROL_NEXT_CARD_HP_STATUS, CTacticalWnd::CONTROL_NEXT_CARD},
        };
        for (const auto& where : shown) {
            // The control's own state: the windows themselves stay hidden.
            ASSERT_NE(where.window.GetControl(where.bar), nullptr);
            EXPECT_EQ(!where.window.GetControl(where.bar)->IsHidden(false), c.barShown);
            SmartPtr<CToolTipData> tip = tipOf(where.window.GetControl(where.tipControl));
            if (!c.barShown) {
                EXPECT_NE(dynamic_cast<CSpellDefInfoCard*>(tip.Get()), nullptr);
                continue;
            }
            EXPECT_EQ(where.window.GetControl(where.bar)->GetTintColor(), c.barTint);
            const auto* bar = dynamic_cast<const Slider*>(where.window.GetControl(where.bar));
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->GetValue(), unit.GetHitPoints());
            EXPECT_EQ(bar->GetMaximum(), unit.GetMaxHitPoints());
            const auto* unitTip = dynamic_cast<const CTacticalUnitToolTipData*>(tip.Get());
            ASSERT_NE(unitTip, nullptr);
            EXPECT_EQ(unitTip->GetTacticalUnitId(), unit.GetObjectID());
        }
    }
    EXPECT_EQ(log.Count("WARNING: CTacticalTurnCardEntryWnd: the layout"), 0u) << log.Read();
}

// The first refresh of a battle shows the order as it stands; every later
// one slides the list in, replacing a slide still running, and the slide
// ends on the current unit and the next turn.
TEST_F(TacticalWndTurnOrderTest, LaterRefreshesSlideTheListIn)
{
    std::unique_ptr<CSmallWorldShell> shell;
    if (GetBasicGameShell() == nullptr) {
        shell = std::make_unique<CSmallWorldShell>();
    }
    CProcessManager& processes = *GetBasicGameShell()->GetProcessManager();
    CScopedRecordingPresentation recording;
    const auto slides = [&processes] {
        std::vector<SmartPtr<CProcess>> found;
        processes.FindProcessesOfType(ProcessType::TACTICAL_INITIATIVE_LIST, found, 1,
                                      ProcessType::TACTICAL_INITIATIVE_LIST);
        return found.size();
    };
    Screen().RefreshTurnOrder();
    EXPECT_EQ(slides(), 0u);
    Screen().RefreshTurnOrder();
    Screen().RefreshTurnOrder();
    EXPECT_EQ(slides(), 1u);

    const InitiativeEvent* next = m_Battle->GetTurnOrder().GetWaitingEntries().front().get();
    for (int32_t ms = 0; ms < 3000 && slides() != 0; ms += 10) {
        processes.Update(10);
    }
    EXPECT_EQ(slides(), 0u);
    const std::vector<std::string>& calls = recording.m_Presentation.m_Calls;
    const auto called = [&calls](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(called("ShowTacticalTurnUnit " + std::to_string(m_Battle->GetCurrentUnit()->GetObjectID())));
    EXPECT_TRUE(called("HandleTacticalInitiativeEvent " + std::to_string(next->GetKind()) + "|" +
                       std::to_string(next->GetTurnIndex())));
    processes.RemoveAll(1);
}

// The strip's cards stay while what they show is unchanged: the screen
// keeps the one on show until the unit's battle hit points change. A unit
// with no combat traits and no effects on it shows no effect headers; a
// card whose tactical unit has left the battle still shows the unit.
TEST_F(TacticalWndTurnOrderTest, CardTooltipsCompareByWhatTheyShow)
{
    LoadSpells({{"Test_Meteor", "<DisplayName>Meteor</DisplayName><Description>Falls.</Description>"}});
    CInfoCardWnd window(nullptr);
    window.Initialize();
    ASSERT_NE(window.GetListGrid(), nullptr);
    CTacticalUnitToolTipData first(&A());
    CTacticalUnitToolTipData again(&A());
    first.SetupInfoCard(&window);
    EXPECT_EQ(window.GetListGrid()->GetEntryCount(), 2u) << "the header and the stats only";
    EXPECT_TRUE(first.IsSameToolTip(&again));
    A().SetHitPoints(A().GetHitPoints() - 1);
    EXPECT_FALSE(first.IsSameToolTip(&again)) << "the battle's hit points changed";
    first.SetupInfoCard(&window);
    EXPECT_TRUE(first.IsSameToolTip(&again));
    CTacticalUnitToolTipData enemy(&E());
    EXPECT_FALSE(first.IsSameToolTip(&enemy));
    const CUnitToolTipData worldCard(A().GetWorldUnit(), 0);
    EXPECT_FALSE(first.IsSameToolTip(&worldCard)) << "the world map's card is another kind";

    const int32_t id = A().GetObjectID();
    CTacticalUnitToolTipData gone(&A());
    A().SetObjectID(id + 1000);
    {
        CTestLog log;
        gone.SetupInfoCard(&window);
        EXPECT_EQ(log.Count("WARNING: CTacticalUnitToolTipData::AddEffectLines: tactical unit"), 1u) << log.Read();
    }
    A().SetObjectID(id);
    EXPECT_EQ(window.GetListGrid()->GetEntryCount(), 2u);

    // A spell's card is keyed by the spell alone, whoever casts it.
    CSpellDefInfoCard meteor("Test_Meteor", nullptr, A().GetWorldUnit());
    const CSpellDefInfoCard uncast("test_meteor", nullptr, nullptr);
    EXPECT_TRUE(meteor.IsSameToolTip(&uncast));
    EXPECT_FALSE(meteor.IsSameToolTip(&first));
    // No unit, nothing at all.
    EXPECT_TRUE(CTacticalUnitToolTipData(nullptr).IsEmpty());
    // A window's destructor leaves its children: the layout's controls go first.
    window.DeleteAllChildren();
}
