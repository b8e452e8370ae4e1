// The design page's stat rows against their breakdown cards, on the live
// headless game: a card's total is the row's value, and the physical attack
// lists the weapon the design was handed.
#include "game/Screens/UnitScreens/UnitDesignWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "tests/game/Screens/InfoCards/InfoCardRowReading.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class UnitDesignStatCardsTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        new CInfoCardSaveWnd(&m_Root);
        m_Kingdom = new CKingdomWnd(&m_Root);
        m_Kingdom->LoadResources();
        for (int32_t pass = 0; pass < 50 && m_Kingdom->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Kingdom->PollResources(), 0);
        m_Page = GetUnitDesignWnd();
        ASSERT_NE(m_Page, nullptr);
        m_Page->LoadResources();
        for (int32_t pass = 0; pass < 50 && m_Page->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Page->PollResources(), 0);
        m_Cards = new CInfoCardWnd(&m_Root);
        m_Cards->Initialize();
        ASSERT_NE(m_Cards->GetListGrid(), nullptr);
    }

    // The card's rows for the stat of the unit.
    std::vector<SCardRow> CardRows(CUnit* unit, const std::string& stat)
    {
        SmartPtr<CUnitStatBreakdownInfoCard> card(new CUnitStatBreakdownInfoCard(unit, stat.c_str()));
        card->SetupInfoCard(m_Cards);
        return ReadCardRows(m_Cards->GetListGrid());
    }

    CKingdomWnd* m_Kingdom = nullptr;
    CUnitDesignWnd* m_Page = nullptr;
    CInfoCardWnd* m_Cards = nullptr;   // the root's child, deleted with it
};
} // namespace

// The physical attack on the page and the combined attack of the card
// editor and the level-up window are sums over attack types; each attack
// type is a stat of its own.
TEST_F(UnitDesignStatCardsTest, AttackCardsTotalAsTheirRows)
{
    m_Page->OpenDesign(m_World->GetPlayer(m_Local), nullptr);
    CUnit* unit = m_Page->GetPreviewUnit();
    ASSERT_NE(unit, nullptr);
    SmartPtr<CGameItemType> weapon;
    weapon.Attach(m_Page->GetDesign()->GetEquipmentInSlot(7));
    ASSERT_TRUE(weapon) << "the design's weapon";
    const std::vector<std::string>& names = m_Page->GetStatNames();
    ASSERT_NE(std::find(names.begin(), names.end(), "UnitStat_CombinedPhysicalAttack"), names.end());
    std::vector<std::string> stats = {"UnitStat_CombinedPhysicalAttack", "UnitStat_CombinedAttack"};
    UnitStatTypeList attacks;
    GetAttackStatTypes(attacks);
    for (const SmartPtr<CUnitStatType>& attack : attacks) {
        stats.emplace_back(attack->GetInternalName());
    }
    for (const std::string& stat : stats) {
        SCOPED_TRACE(stat);
        const std::vector<SCardRow> rows = CardRows(unit, stat);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].type, LargeSingleStat);
        EXPECT_EQ(rows[0].second, CUnit::FormatWholeNumberRoundedUp(unit->GetUnitStat(stat.c_str())));
    }
    for (const char* combined : {"UnitStat_CombinedPhysicalAttack", "UnitStat_CombinedAttack"}) {
        SCOPED_TRACE(combined);
        EXPECT_GT(unit->GetUnitStat(combined), 0.0f);
        const std::vector<SCardRow> rows = CardRows(unit, combined);
        const bool weaponListed = std::any_of(rows.begin(), rows.end(), [&](const SCardRow& row) {
            return row.type == SingleStat && row.first == weapon->GetDisplayName();
        });
        EXPECT_TRUE(weaponListed) << weapon->GetDisplayName();
    }
}
