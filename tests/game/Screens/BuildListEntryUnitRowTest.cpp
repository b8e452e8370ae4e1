// The train unit window's rows: a design the city can train shows its
// turns, one it cannot is greyed with the reason on its card; the card's
// production cost counts any fraction as a whole point; the equipment
// shows as icons.
#include "game/Screens/BuildListEntryWnd.h"

#include "game/City/CityBuildingManager.h"
#include "game/City/CityTrainingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Screens/BuildListTraitEntry.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "tests/game/Screens/TrainUnitWndFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
class BuildListEntryUnitRowTest : public CTrainUnitWndTest
{
protected:
    std::unique_ptr<CBuildListEntryWnd> MakeRow(const char* design, CCity* city)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(design));
        EXPECT_TRUE(type) << design;
        return std::make_unique<CBuildListEntryWnd>(m_Train->GetList(), type.Get(), city, nullptr);
    }

    // The unit-type card on the row's back; null when there is none.
    static SmartPtr<CUnitTypeInfoCard> CardOf(const CBuildListEntryWnd& row)
    {
        const MWin* back = row.GetControl(CBuildListEntryWnd::CONTROL_BACK);
        SmartPtr<CToolTipData> tip;
        if (back != nullptr) {
            tip.Attach(back->GetToolTipData());
        }
        return SmartPtr<CUnitTypeInfoCard>(dynamic_cast<CUnitTypeInfoCard*>(tip.Get()));
    }
};

TEST_F(BuildListEntryUnitRowTest, AnUntrainableDesignIsGreyedWithItsReason)
{
    struct SCase
    {
        const char* design;
        int32_t trainable;
        const char* subtext;
    };
    // The sample's militia carries metal the new kingdom has none of.
    const SCase cases[] = {
        {"Human_Male", 1, "2 turns"},
        {"Militia", 0, "Cannot be trained here"},
    };
    SmartPtr<CCity> city = MakeCity(m_Local, "Rowhold");
    ASSERT_TRUE(city);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.design);
        std::unique_ptr<CBuildListEntryWnd> row = MakeRow(test.design, city.Get());
        EXPECT_EQ(row->IsTrainable(), test.trainable);
        EXPECT_EQ(row->GetSubtext(), test.subtext);
        EXPECT_EQ(row->GetTurnsText(), test.subtext);
        EXPECT_EQ(row->IsControlDisabled(CBuildListEntryWnd::CONTROL_IMAGE), test.trainable == 0);
        if (test.trainable == 0) {
            EXPECT_EQ(row->GetImageTint(), CBuildListEntryWnd::GREYED_TINT);
            EXPECT_FALSE(row->GetCantTrainReason().empty());
        } else {
            EXPECT_TRUE(row->GetCantTrainReason().empty());
        }
        // The reason is the card's warning; the card is rebuilt once when
        // shown, since the reason changes without its key.
        SmartPtr<CUnitTypeInfoCard> card = CardOf(*row);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetText(), test.design);
        EXPECT_EQ(card->GetWarningText(), row->GetCantTrainReason());
        EXPECT_TRUE(card->GetRefreshOnce());
    }
}

// The card's "ProductionCost" is the training cost rounded up.
TEST_F(BuildListEntryUnitRowTest, TheCardsProductionCostRoundsUp)
{
    struct SCase
    {
        float cost;
        const char* shown;
    };
    const SCase cases[] = {{12.2f, "Production cost: 13"}, {12.0f, "Production cost: 12"}, {0.4f, "Production cost: 1"}};
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.cost);
        SmartPtr<CCity> city = MakeCity(m_Local, "Costhold");
        ASSERT_TRUE(city);
        CCityTrainingManager* training = city->GetBuildingManager()->GetTrainingManager();
        const float base = MakeRow("Human_Male", city.Get())->GetUnitInTraining()->GetTotalCost();
        ASSERT_GT(base, 0.0f);
        // The city's multiplier brought to cost / base.
        training->AddTrainingDiscount(1.0f - test.cost / base);
        std::unique_ptr<CBuildListEntryWnd> row = MakeRow("Human_Male", city.Get());
        ASSERT_NEAR(row->GetUnitInTraining()->GetTotalCost(), test.cost, 0.001f);
        SmartPtr<CUnitTypeInfoCard> card = CardOf(*row);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->GetExtraText(), test.shown);
    }
}

// The design's own equipment, one icon each, in a shown grid; none: hidden.
TEST_F(BuildListEntryUnitRowTest, TheEquipmentShowsAsIcons)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Gearhold");
    ASSERT_TRUE(city);
    for (const char* design : {"Militia", "Human_Male"}) {
        SCOPED_TRACE(design);
        std::unique_ptr<CBuildListEntryWnd> row = MakeRow(design, city.Get());
        CCustomListBox* grid = row->GetUpgradeList();
        ASSERT_NE(grid, nullptr);
        const CUnitType* type = row->GetTrainingUnitType();
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(grid->GetEntryCount(), uint32_t(type->GetEquipmentCount()));
        EXPECT_EQ(grid->IsHidden(false), type->GetEquipmentCount() == 0);
        for (uint32_t i = 0; i < grid->GetEntryCount(); ++i) {
            auto* icon = dynamic_cast<CBuildListTraitEntry*>(grid->GetEntry(i));
            ASSERT_NE(icon, nullptr);
            SmartPtr<CGameItemType> item;
            item.Attach(type->GetEquipmentByIndex(int32_t(i)));
            EXPECT_EQ(icon->GetItemType(), item.Get());
        }
    }
}
} // namespace
