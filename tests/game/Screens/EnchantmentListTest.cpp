// The ledger's enchantment page on the main game window's live game: the
// rows of the local player's enchantments, sorting by column, the totals
// line and the dispel question, whose answer finds its row again by the
// enchantment the row shows.
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/CancelEnchanmentMsgData_EnchantmentList.h"
#include "game/Screens/EnchantmentListEntryWnd.h"
#include "game/Screens/EnchantmentListWnd.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/EnchantmentTarget.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "engine/Core/StringUtils.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"
#include "tests/game/Screens/OpenLandCityTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
constexpr int32_t DISPEL_QUESTION_KIND = 61;

class EnchantmentListTest : public CMainScreenPanelTest
{
protected:
    EnchantmentListTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetOrvanePopupManager(&m_Manager);
        // The game may start with enchantments of its own: the tests count
        // from none.
        while (LocalPlayer()->GetNumActiveEnchantments() != 0) {
            ASSERT_EQ(LocalPlayer()->RemoveEnchantmentAt(0), 1);
        }
        m_Page = new CEnchantmentListWnd(&m_Root);
        m_Page->LoadResources();
        ASSERT_NE(m_Page->PollResources(), 0);
        m_Page->Initialize();
        ASSERT_NE(m_Page->GetListBox(), nullptr);
    }

    void TearDown() override
    {
        while (m_Manager.GetQueueLength() != 0) {
            m_Manager.RemoveRequestAt(0);
        }
        SetOrvanePopupManager(nullptr);
        CMainScreenPanelTest::TearDown();
    }

    // A lasting spell of the local player on the target, held by the player.
    SmartPtr<CActiveEnchantment> Enchant(std::unique_ptr<SEnchantmentTarget> target)
    {
        SmartPtr<CActiveEnchantment> enchantment(new CActiveEnchantment());
        SmartPtr<CSpellDef> spell;
        if (CSpellRepository* spells = GetSpellRepository()) {
            spell.Attach(spells->FindSpell("Spell_WardOfClarity"));
        }
        EXPECT_TRUE(spell);
        enchantment->SetSpell(spell.Get());
        enchantment->AddTarget(std::move(target));
        EXPECT_EQ(LocalPlayer()->AddEnchantment(enchantment.Get()), 1);
        return enchantment;
    }

    SmartPtr<CActiveEnchantment> EnchantUnit(CUnit& unit)
    {
        return Enchant(std::make_unique<SEnchantmentTarget>(nullptr, &unit));
    }
    SmartPtr<CActiveEnchantment> EnchantCity(CCity& city)
    {
        return Enchant(std::make_unique<SEnchantmentTarget>(nullptr, &city));
    }
    SmartPtr<CActiveEnchantment> EnchantTile(int32_t x, int32_t y)
    {
        return Enchant(std::make_unique<SEnchantmentTarget>(nullptr, x, y));
    }

    CCustomListBox& List() const { return *m_Page->GetListBox(); }

    CEnchantmentListEntryWnd* Row(uint32_t index) const
    {
        return dynamic_cast<CEnchantmentListEntryWnd*>(List().GetEntry(index));
    }

    // The rows' enchantments in list order.
    std::vector<const CActiveEnchantment*> Order() const
    {
        std::vector<const CActiveEnchantment*> order;
        for (uint32_t i = 0; i < List().GetEntryCount(); ++i) {
            order.push_back(Row(i) != nullptr ? Row(i)->GetEnchantment() : nullptr);
        }
        return order;
    }

    void ClickColumn(uint32_t column)
    {
        m_Page->HandleMessage(m_Page, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(column)), 0, 0);
    }

    CCancelEnchanmentMsgData_EnchantmentList* AskDispel(CEnchantmentListEntryWnd& row)
    {
        row.HandleMessage(&row, MakeMWinMessage(MWIN_BUTTON_CLICKED, CEnchantmentListEntryWnd::CONTROL_DISPEL), 0, 0);
        CCancelEnchanmentMsgData_EnchantmentList* box = nullptr;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            const CPopupRequest& request = m_Manager.GetRequestAt(i);
            if (request.m_PopupId == DISPEL_QUESTION_KIND) {
                box = dynamic_cast<CCancelEnchanmentMsgData_EnchantmentList*>(request.GetMessageData());
            }
        }
        return box;
    }

    std::string TotalsText() const
    {
        const char* text = m_Page->GetStaticText(CEnchantmentListWnd::CONTROL_TOTALS_VALUE);
        return text != nullptr ? text : "";
    }

    COrvanePopupManager m_Manager;
    CEnchantmentListWnd* m_Page = nullptr;   // a child of m_Root
};

// Sorting by target puts unit targets first, then cities, then the rest
// (tiles), each kind by its target text; the second click turns it round.
// The dispel column only flips its flag and leaves the order.
TEST_F(EnchantmentListTest, SortingByTargetGoesUnitsCitiesThenTheRest)
{
    SmartPtr<CCity> city = MakeOpenLandCity(*m_World, m_Taken, m_Local, "Brightwater");
    ASSERT_TRUE(city);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(m_Local, x, y);
    ASSERT_TRUE(unit);
    SmartPtr<CActiveEnchantment> tileFar = EnchantTile(9, 4);
    SmartPtr<CActiveEnchantment> onCity = EnchantCity(*city);
    SmartPtr<CActiveEnchantment> onUnit = EnchantUnit(*unit);
    SmartPtr<CActiveEnchantment> tileNear = EnchantTile(3, 2);
    m_Page->Show();
    ASSERT_EQ(List().GetEntryCount(), 4u);

    struct SCase { const CActiveEnchantment* enchantment; int32_t kind; std::string text; };
    const SCase kinds[] = {
        {onUnit.Get(), CEnchantmentListEntryWnd::TARGET_UNIT, unit->GetDisplayName()},
        {onCity.Get(), CEnchantmentListEntryWnd::TARGET_CITY, "Brightwater"},
        {tileNear.Get(), CEnchantmentListEntryWnd::TARGET_OTHER, "3, 2"},
        {tileFar.Get(), CEnchantmentListEntryWnd::TARGET_OTHER, "9, 4"},
    };
    ClickColumn(CEnchantmentListWnd::CONTROL_TARGET_COLUMN);
    EXPECT_EQ(m_Page->GetColumnDirection(CEnchantmentListWnd::CONTROL_TARGET_COLUMN), 1);
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kinds[i].text);
        ASSERT_NE(Row(i), nullptr);
        EXPECT_EQ(Row(i)->GetEnchantment(), kinds[i].enchantment);
        EXPECT_EQ(Row(i)->GetTargetKind(), kinds[i].kind);
        EXPECT_EQ(Row(i)->GetTargetText(), kinds[i].text);
    }

    const std::vector<const CActiveEnchantment*> ascending = Order();
    ClickColumn(CEnchantmentListWnd::CONTROL_TARGET_COLUMN);
    EXPECT_EQ(Order(), (std::vector<const CActiveEnchantment*>{ascending.rbegin(), ascending.rend()}));

    const std::vector<const CActiveEnchantment*> before = Order();
    ClickColumn(CEnchantmentListWnd::CONTROL_DISPEL_COLUMN);
    EXPECT_EQ(m_Page->GetColumnDirection(CEnchantmentListWnd::CONTROL_DISPEL_COLUMN), 1);
    EXPECT_EQ(Order(), before);
    ClickColumn(CEnchantmentListWnd::CONTROL_DISPEL_COLUMN);
    EXPECT_EQ(m_Page->GetColumnDirection(CEnchantmentListWnd::CONTROL_DISPEL_COLUMN), 0);
    EXPECT_EQ(Order(), before);
}

// No leaves the row and the enchantment. Yes, after the page was rebuilt
// while the box was open (its rows are new ones), removes the row showing
// that enchantment and asks the host once: the enchantment ends when the
// event arrives, the other stays.
TEST_F(EnchantmentListTest, TheDispelAnswerFindsItsRowByTheEnchantment)
{
    SmartPtr<CActiveEnchantment> first = EnchantTile(4, 4);
    SmartPtr<CActiveEnchantment> second = EnchantTile(6, 6);
    m_Page->Show();
    ASSERT_EQ(List().GetEntryCount(), 2u);
    ASSERT_EQ(Row(1)->GetEnchantment(), second.Get());

    SmartPtr<CCancelEnchanmentMsgData_EnchantmentList> box(AskDispel(*Row(1)));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_YES_NO);
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_NO);
    DeliverQueuedEvents();
    EXPECT_EQ(List().GetEntryCount(), 2u);
    EXPECT_EQ(LocalPlayer()->GetNumActiveEnchantments(), 2u);

    m_Page->Show();   // rebuilt while the box is open
    ASSERT_EQ(List().GetEntryCount(), 2u);
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    ASSERT_EQ(List().GetEntryCount(), 1u);
    EXPECT_EQ(Row(0)->GetEnchantment(), first.Get());
    DeliverQueuedEvents();
    ASSERT_EQ(LocalPlayer()->GetNumActiveEnchantments(), 1u);
    SmartPtr<CActiveEnchantment> left;
    left.Attach(LocalPlayer()->GetActiveEnchantment(0));
    EXPECT_EQ(left.Get(), first.Get());
}

// An enchantment that ended before the answer: one warning, the list and
// the player's enchantments unchanged.
TEST_F(EnchantmentListTest, AnEnchantmentGoneBeforeTheAnswerChangesNothing)
{
    SmartPtr<CActiveEnchantment> kept = EnchantTile(4, 4);
    SmartPtr<CActiveEnchantment> ending = EnchantTile(6, 6);
    m_Page->Show();
    SmartPtr<CCancelEnchanmentMsgData_EnchantmentList> box(AskDispel(*Row(1)));
    ASSERT_TRUE(box);
    ASSERT_EQ(LocalPlayer()->RemoveEnchantmentAt(1), 1);

    CTestLog log;
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    DeliverQueuedEvents();
    EXPECT_EQ(log.Count("WARNING: "), 1u);
    EXPECT_EQ(log.Count("the enchantment ended before the answer"), 1u);
    EXPECT_EQ(List().GetEntryCount(), 2u);
    EXPECT_EQ(LocalPlayer()->GetNumActiveEnchantments(), 1u);
}

// With no enchantments the list is empty and the totals read 0 against the
// mana there is, whole numbers without a decimal part.
TEST_F(EnchantmentListTest, TotalsWithoutEnchantments)
{
    m_Page->Show();
    EXPECT_EQ(List().GetEntryCount(), 0u);
    std::string net;
    FormatNumber(net, LocalPlayer()->GetResourcePerTurn("Mana", 0), 1, false);
    EXPECT_EQ(TotalsText(), "0 / " + net);

    // The row's upkeep counts as spent, and adds back into what there is.
    SmartPtr<CActiveEnchantment> ward = EnchantTile(2, 2);
    m_Page->Show();
    ASSERT_EQ(List().GetEntryCount(), 1u);
    const float upkeep = ward->GetMaintenanceCost("Mana");
    std::string spent;
    std::string gross;
    FormatNumber(spent, upkeep, 1, false);
    FormatNumber(gross, LocalPlayer()->GetResourcePerTurn("Mana", 0) + upkeep, 1, false);
    EXPECT_EQ(TotalsText(), spent + " / " + gross);
}
} // namespace
