// The unit rows of the train unit window: CBuildListEntryWnd filled with a
// unit design the city may train, its equipment in the small grid.
#include "game/Screens/BuildListEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Screens/BuildListTraitEntry.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace
{
const char* UnitRowText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 1, 0);
    return text != nullptr ? text : "";
}

// The whole production points a design costs, as the card prints it: any
// fraction counts as a point more (12.2 is 13).
int64_t WholeTrainingCost(float cost)
{
    if (!std::isfinite(cost)) {
        return 0;
    }
    return int64_t(std::ceil(double(cost)));
}
} // namespace

void CBuildListEntryWnd::SetUnit(CUnitType* unitType, CCity* city, CUnitGroupingType* grouping)
{
    if (unitType == nullptr || city == nullptr) {
        return;
    }
    // A display-only training: its unit is in none of the world's lists
    // and takes nothing from the city's troop reserve.
    m_UnitInTraining.Attach(CUnitInTraining::CreatePreview(unitType, city, grouping));
    m_City = city;
    m_Trainable = 1;
    m_CantTrainReason.clear();
    FillTraits(unitType);

    CUnit* unit = GetTrainingUnit();
    if (unit != nullptr) {
        if (GetControl(CONTROL_IMAGE) != nullptr) {
            // A generated portrait is a texture, not a data file.
            ShowUnitPortrait(*this, CONTROL_IMAGE, unit, true, "CBuildListEntryWnd");
        }
        if (GetControl(CONTROL_NAME) != nullptr) {
            SetStaticText(CONTROL_NAME, unitType->GetDisplayName().c_str());
        }
    }

    const bool trainable =
        m_UnitInTraining && m_UnitInTraining->CanTrainInCity(city, &m_CantTrainReason) != 0;
    if (!trainable) {
        m_Trainable = 0;
        m_TurnsText = UnitRowText("TrainUnitWnd", "EntryCantTrain");
        SetControlDisabled(CONTROL_IMAGE, true, true);
        SetImageTint(GREYED_TINT);
    } else {
        m_CantTrainReason.clear();
        SetControlDisabled(CONTROL_IMAGE, false, false);
        const int32_t turns = m_UnitInTraining->GetOwnTurnsToTrain(city);
        if (turns == -1) {
            m_TurnsText = UnitRowText("BuildListWnd", "NoProductionTurns");
        } else {
            m_TurnsText = FormatScreenTextOrBare(
                "TrainUnitWnd: EntryTrainTurns", UnitRowText("TrainUnitWnd", "EntryTrainTurns"),
                {SFormatArg::Int(turns), SFormatArg::Text(UnitRowText("General", "Turns"))});
        }
    }
    SetSubtext(m_TurnsText.c_str());

    // The design's card: the production cost (whole points) as its note
    // and, for a design the city cannot train, why as its warning.
    if (GetControl(CONTROL_BACK) != nullptr) {
        const float cost = m_UnitInTraining ? m_UnitInTraining->GetTotalCost() : 0.0f;
        const std::string costText = FormatScreenTextOrBare(
            "UnitTypeInfoCard: ProductionCost", UnitRowText("UnitTypeInfoCard", "ProductionCost"),
            {SFormatArg::Int(WholeTrainingCost(cost))});
        SmartPtr<CUnitTypeInfoCard> card(new (std::nothrow)
                                             CUnitTypeInfoCard(unitType, city->GetOwnerPlayerId(), grouping));
        if (card) {
            card->SetExtraText(costText.c_str());
            card->SetWarningText(m_CantTrainReason.c_str());
            // The note and the warning change with the city while the key
            // stays: the shown card is rebuilt once.
            card->SetRefreshOnce(true);
        }
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
}

void CBuildListEntryWnd::FillTraits(CUnitType* unitType)
{
    CCustomListBox* grid = GetUpgradeList();
    if (grid == nullptr || unitType == nullptr) {
        return;
    }
    grid->RemoveAllEntries();
    for (int32_t index = 0; index < unitType->GetEquipmentCount(); ++index) {
        SmartPtr<CGameItemType> item;
        item.Attach(unitType->GetEquipmentByIndex(index));
        if (!item) {
            continue;
        }
        if (auto* entry = new (std::nothrow) CBuildListTraitEntry(grid, item.Get())) {
            grid->AddEntry(entry, 0, false);
        }
    }
    if (grid->GetEntryCount() == 0) {
        grid->Hide();
        return;
    }
    grid->Show();
    grid->LayoutRows();
    // Window sizes are 16-bit: a grid of very many icons is cut there.
    const int32_t width = std::clamp<int32_t>(grid->GetSummedRowWidth(), 0, INT16_MAX);
    SetChildRect(grid, width, grid->GetHeight(), grid->GetX(), grid->GetY());
    grid->RefreshLayout(true);
}

CUnitInTraining* CBuildListEntryWnd::GetUnitInTraining() const
{
    return m_UnitInTraining.Get();
}

CUnitType* CBuildListEntryWnd::GetTrainingUnitType() const
{
    const CUnit* unit = GetTrainingUnit();
    return unit != nullptr ? unit->GetUnitType() : nullptr;
}

CUnit* CBuildListEntryWnd::GetTrainingUnit() const
{
    return m_UnitInTraining ? m_UnitInTraining->GetUnit() : nullptr;
}
