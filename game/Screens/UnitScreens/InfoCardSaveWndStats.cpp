// The card editor's six stats with their breakdown cards, and the card
// unit's training costs.
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/UnitTrainingCosts.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/UnitSceneViewWindow.h"

#include <cstdio>
#include <new>
#include <string>
#include <utility>

// The stats and the cost grid are recomputed from the card unit at each refresh. Without a unit
// type or a card unit both are skipped and the controls keep what they last showed, while the
// scene view and the base still refresh.
void CInfoCardSaveWnd::Refresh()
{
    if (m_UnitType && m_CardUnit) {
        ShowStats();
        FillCostGrid();
    }
    if (m_CardView != nullptr) {
        m_CardView->ApplyPostEffectSettings();
    }
    classEditFieldWin::Refresh();
}

// Reads m_CardUnit without a test, so the caller checks it first, as Refresh does. Five of the
// values come from the unit's own stat formatter; the moves are worked out by CalculateMaxMoves
// and written by FormatMovePoints.
void CInfoCardSaveWnd::ShowStats()
{
    CUnit& unit = *m_CardUnit;
    const auto whole = [&unit](const char* stat) { return unit.FormatUnitStat(stat, nullptr); };
    ShowStat("UnitStat_HitPoints", CONTROL_HIT_POINTS_VALUE, CONTROL_HIT_POINTS_TITLE, CONTROL_HIT_POINTS_IMAGE,
             whole("UnitStat_HitPoints"));
    ShowStat("UnitStat_CombinedAttack", CONTROL_ATTACK_VALUE, CONTROL_ATTACK_TITLE, CONTROL_ATTACK_IMAGE,
             whole("UnitStat_CombinedAttack"));
    ShowStat("UnitStat_DefenseDisplay", CONTROL_DEFENSE_VALUE, CONTROL_DEFENSE_TITLE, CONTROL_DEFENSE_IMAGE,
             whole("UnitStat_DefenseDisplay"));
    ShowStat("UnitStat_Moves", CONTROL_MOVES_VALUE, CONTROL_MOVES_TITLE, CONTROL_MOVES_IMAGE,
             FormatMovePoints(unit.CalculateMaxMoves()));
    ShowStat("UnitStat_CombatSpeed", CONTROL_SPEED_VALUE, CONTROL_SPEED_TITLE, CONTROL_SPEED_IMAGE,
             whole("UnitStat_CombatSpeed"));
    ShowStat("UnitStat_Sight", CONTROL_SIGHT_VALUE, CONTROL_SIGHT_TITLE, CONTROL_SIGHT_IMAGE,
             whole("UnitStat_Sight"));
    // Attack and defence show the unit's strongest kinds.
    for (const auto& [control, icon] : {std::pair<uint32_t, const std::string*>{CONTROL_ATTACK_IMAGE, &unit.GetAttackIcon()},
                                        std::pair<uint32_t, const std::string*>{CONTROL_DEFENSE_IMAGE,
                                                                                &unit.GetDefenseIcon()}}) {
        const std::string file = ResolveScreenPicture(CLASS_NAME, *icon);
        if (GetControl(control) != nullptr) {
            SetPictureFrame(control, file.c_str(), true);
        }
    }
}

// The value is written before the card is made, so a failed allocation costs only the breakdown
// card and the number still shows. One card serves the title, the value and the picture alike.
void CInfoCardSaveWnd::ShowStat(const char* statName, uint32_t valueControl, uint32_t titleControl,
                                uint32_t imageControl, const std::string& value)
{
    SetStaticText(valueControl, value.c_str());
    // The controls take their own references.
    SmartPtr<CToolTipData> card(new (std::nothrow) CUnitStatBreakdownInfoCard(m_CardUnit.Get(), statName));
    if (!card) {
        return;
    }
    for (uint32_t control : {titleControl, valueControl, imageControl}) {
        SetControlToolTip(control, card.Get());
    }
}

// Walks the control ids from CONTROL_MOVES_TITLE to CONTROL_SIGHT_IMAGE as one run. A stat control
// numbered outside that run would keep its card, and with it the card unit, so the ids must stay
// together.
void CInfoCardSaveWnd::ClearStatCards()
{
    // The cards hold the card unit: gone with it.
    for (uint32_t control = CONTROL_MOVES_TITLE; control <= CONTROL_SIGHT_IMAGE; ++control) {
        if (GetControl(control) != nullptr) {
            SetControlToolTip(control, nullptr);
        }
    }
}

void CInfoCardSaveWnd::FillCostGrid()
{
    if (m_CostGrid == nullptr) {
        return;
    }
    m_CostGrid->RemoveAllEntries();
    TTrainingCosts costs;
    // From here to ReleaseTrainingCosts the table has to be given back, so the loop leaves by
    // break and continue and never returns.
    FillCostsFromUnit(costs, m_CardUnit.Get(), nullptr);
    // The resources in definition order: the table is keyed by address,
    // which would order the rows differently from run to run.
    const int32_t count = GetResourceTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(index));
        // An index without a type is treated like a resource the unit does not cost: neither gets
        // a row.
        const auto found = type ? costs.find(type.Get()) : costs.end();
        if (found == costs.end()) {
            continue;
        }
        auto* row = new (std::nothrow) CInfoCardShortStatEntryWnd(m_CostGrid);
        if (row == nullptr) {
            // Out of memory ends the list early, but the costs are still released and the rows
            // already added are laid out.
            break;
        }
        char amount[32];
        // Costs are fractional and shown rounded to whole numbers: 12.4 reads "12" and 12.6 reads
        // "13".
        std::snprintf(amount, sizeof(amount), "%.0f", double(found->second));
        row->SetStat(ResolveScreenPicture(CLASS_NAME, type->GetIcon()).c_str(), amount, true);
        row->SetToolTipText(type->GetDisplayName().c_str());
        m_CostGrid->AddEntry(row, 0, false);
    }
    ReleaseTrainingCosts(costs);
    m_CostGrid->LayoutRows();
}
