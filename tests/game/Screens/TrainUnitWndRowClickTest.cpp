// The train unit window's rows chosen by the pointer, as the player clicks
// them: a click on the icons of a design's equipment chooses that design's
// row like a click beside them, and a double click there trains it.
#include "game/Screens/TrainUnitWnd.h"

#include "engine/GUI/MWinMessages.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityTrainingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Objects/Unit.h"
#include "tests/game/Screens/TrainUnitWndFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TrainUnitWndRowClickTest : public CTrainUnitWndTest
{
protected:
    // A mouse message to the unit list at a window's centre, routed as
    // the window tree routes it (a point local to the list).
    void SendAtCentreOf(MWin* window, uint32_t code)
    {
        CCustomListBox* list = m_Train->GetList();
        int32_t x = int32_t(window->GetWidth()) / 2;
        int32_t y = int32_t(window->GetHeight()) / 2;
        window->LocalToScreen(x, y);
        list->ScreenToLocal(x, y);
        list->CallMessageCallback(MakeMWinMessage(code, list->GetId()), 0, PackGuiPoint(x, y));
    }

    // The row scrolled into view; null when it stays hidden.
    CBuildListEntryWnd* ShownRowOf(const char* title)
    {
        CBuildListEntryWnd* row = RowOf(title);
        if (row == nullptr) {
            return nullptr;
        }
        m_Train->GetList()->ScrollToEntry(row);
        m_Train->GetList()->LayoutRows();
        return row->IsHidden(false) ? nullptr : row;
    }

    // The designs in the city's training queue, front to back.
    static std::vector<std::string> QueuedDesigns(const CCity& city)
    {
        std::vector<std::string> designs;
        const CCityTrainingManager* training = city.GetBuildingManager()->GetTrainingManager();
        for (int32_t i = 0; i < training->GetQueueLength(); ++i) {
            SmartPtr<CUnitInTraining> entry;
            entry.Attach(training->GetUnitInTraining(i));
            designs.push_back(entry->GetUnit()->GetUnitType()->GetInternalName());
        }
        return designs;
    }
};

// Each equipment icon of the sample's equipped designs (one the new city
// can train, others it cannot) chooses its row from whatever row was
// chosen before, and the window shows that design; the Trader, first in
// the list, is chosen as the window opens.
TEST_F(TrainUnitWndRowClickTest, AClickOnARowsEquipmentChoosesTheRow)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Clickhold");
    ASSERT_TRUE(city);
    Open(city.Get());
    CCustomListBox* list = m_Train->GetList();
    CBuildListEntryWnd* first = RowOf("Trader");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(list->GetSelectedEntry(), first);
    for (const char* title : {"Militia", "Pioneer", "Shieldbearers"}) {
        CBuildListEntryWnd* row = ShownRowOf(title);
        ASSERT_NE(row, nullptr) << title;
        CCustomListBox* grid = row->GetUpgradeList();
        ASSERT_NE(grid, nullptr);
        ASSERT_FALSE(grid->IsHidden(false)) << title << " shows its equipment";
        for (uint32_t icon = 0; icon < grid->GetEntryCount(); ++icon) {
            SCOPED_TRACE(std::string(title) + ", icon " + std::to_string(icon));
            list->SetSelectedEntry(first, true, false);
            ASSERT_EQ(m_Train->GetShownRow(), first);
            SendAtCentreOf(grid->GetEntry(icon), MWIN_LEFT_CLICK);
            EXPECT_EQ(list->GetSelectedEntry(), row);
            EXPECT_EQ(m_Train->GetShownRow(), row);
        }
    }
}

// A double click on a trainable design's equipment trains that design, not
// the row chosen before.
TEST_F(TrainUnitWndRowClickTest, ADoubleClickOnARowsEquipmentTrainsItsDesign)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Doublehold");
    ASSERT_TRUE(city);
    Open(city.Get());
    CBuildListEntryWnd* row = ShownRowOf("Pioneer");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->IsTrainable(), 1);
    const std::string design = row->GetTrainingUnitType()->GetInternalName();
    ASSERT_GT(row->GetUpgradeList()->GetEntryCount(), 0u);
    SendAtCentreOf(row->GetUpgradeList()->GetEntry(0), MWIN_LEFT_DOUBLE_CLICK);
    DeliverQueuedEvents();
    EXPECT_EQ(QueuedDesigns(*city), std::vector<std::string>{design});
}
} // namespace
