/*
 * Runs a production queue row: it shows a unit's portrait, progress and remaining turns, and turns
 * a click on the remove button into a cancel request. SetTraining must come before SetCity,
 * because the turns are worked out from both and SetCity does nothing until a training is held.
 * The constructor and Setup keep that order, and ReleaseEntry drops both references so that the
 * row can wait for its next Setup.
 */
#include "game/Screens/MainTrainUnitEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Screens/MedallionBox.h"
#include "game/World/World.h"

#include <new>

namespace
{
bool IsTrainingRowLocalPlayer(int32_t player)
{
    const CWorld* world = GetWorld();
    // The test for 0 or more keeps an owner of -1 from matching a LocalPlayerIndex of -1.
    return world != nullptr && player >= 0 && player == world->LocalPlayerIndex;
}
} // namespace

CMainTrainUnitEntryWnd::CMainTrainUnitEntryWnd(CCustomListBox* list, CUnitInTraining* training, CCity* city)
    : CMainImageScrollProgressEntryWnd(list)
{
    SetTraining(training);
    SetCity(city);
    SetDragEnabled(true);
}

CMainTrainUnitEntryWnd::~CMainTrainUnitEntryWnd() = default;

void CMainTrainUnitEntryWnd::Setup(CCustomListBox* list, CUnitInTraining* training, CCity* city)
{
    SetOwnerList(list);
    SetParent(list);
    SetTraining(training);
    SetCity(city);
}

void CMainTrainUnitEntryWnd::SetTraining(CUnitInTraining* training)
{
    if (training == nullptr) {
        return;
    }
    m_Training.Reset(training);
    if (GetControl(CONTROL_TURNS_BACK) != nullptr) {
        HideControl(CONTROL_TURNS_BACK, true, false);
    }
    SetProgress(training->GetProgress(), training->GetTotalCost());
    CUnit* unit = training->GetUnit();
    if (unit != nullptr) {
        if (CMedallionBox* image = GetImage()) {
            image->SetUnit(unit);
            SmartPtr<CUnitType> type;
            type.Attach(training->GetUnitType());
            SmartPtr<CUnitTypeInfoCard> card;
            if (type) {
                // A failed allocation leaves the card empty, and the image is then given null.
                card.Reset(new (std::nothrow)
                               CUnitTypeInfoCard(type.Get(), training->GetOwnerIndex(), unit->GetGroupingType()));
            }
            image->SetToolTipData(card.Get());
        }
    }
    ShowRemoveButton(unit != nullptr && IsTrainingRowLocalPlayer(unit->GetOwner()) ? 0 : 1);
}

void CMainTrainUnitEntryWnd::SetCity(CCity* city)
{
    if (city == nullptr || m_Training.Get() == nullptr) {
        return;
    }
    m_City.Reset(city);
    char buffer[16];
    SetTurnsText(FormatTurns(m_Training->GetTurnsUntilTrained(city), buffer, sizeof(buffer)));
}

void CMainTrainUnitEntryWnd::ReleaseEntry()
{
    m_Training.Reset();
    m_City.Reset();
}

intptr_t CMainTrainUnitEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (IsRemoveClick(message)) {
        CCity* city = m_City.Get();
        if (m_Training.Get() != nullptr && city != nullptr && IsTrainingRowLocalPlayer(city->GetOwnerPlayerId())) {
            // The index is looked up at the click, since the queue may have changed after the row
            // was filled. With a negative index no request is sent, but the click still counts as
            // handled.
            const int32_t index = city->GetTrainingQueueIndex(m_Training.Get());
            if (index >= 0) {
                city->RequestCancelTraining(index);
            }
        }
        return 1;
    }
    return CMainImageScrollProgressEntryWnd::HandleMessage(window, message, param, data);
}
