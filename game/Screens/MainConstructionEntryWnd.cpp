/*
 * Fills a production queue row from an improvement under construction and turns a click on its
 * remove button into a request to cancel it. SetImprovement reads the picture, turns and progress
 * at the time of the call, so it has to run again when they change. HandleMessage works on the
 * reference SetImprovement stored and leaves other messages to the base row.
 */
#include "game/Screens/MainConstructionEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/MedallionBox.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
bool IsConstructionRowLocal(const CImprovement& improvement)
{
    const CWorld* world = GetWorld();
    // An owner below 0 is ruled out, so an unowned improvement cannot match a LocalPlayerIndex
    // that is negative too.
    return world != nullptr && improvement.GetOwner() >= 0 && improvement.GetOwner() == world->LocalPlayerIndex;
}
} // namespace

CMainConstructionEntryWnd::CMainConstructionEntryWnd(CCustomListBox* list, CImprovement* improvement,
                                                     int32_t turnsAhead)
    : CMainImageScrollProgressEntryWnd(list)
{
    if (improvement != nullptr) {
        SetImprovement(improvement, turnsAhead);
    }
    SetDragEnabled(true);
}

CMainConstructionEntryWnd::~CMainConstructionEntryWnd() = default;

void CMainConstructionEntryWnd::SetImprovement(CImprovement* improvement, int32_t turnsAhead)
{
    // The reference is replaced even when the return below leaves the row's picture and texts as
    // they were.
    m_Improvement.Reset(improvement);
    if (improvement == nullptr || improvement->GetImprovementType(false) == nullptr) {
        return;
    }
    if (CMedallionBox* image = GetImage()) {
        image->SetUnit(improvement);
        // The type's card as the building's city will have it.
        SmartPtr<CCity> city;
        city.Attach(improvement->GetOwnerCity());
        SmartPtr<CImprovementTypeInfoCard> card(
            new CImprovementTypeInfoCard(improvement->GetImprovementType(false), true, true, city.Get()));
        image->SetToolTipData(card.Get());
    }
    const int32_t turns = improvement->GetTurnsToComplete();
    char buffer[16];
    // -1 is passed on as it is: adding 4 turns ahead would turn it into 3. Otherwise 5 turns of
    // its own after 4 ahead give 9.
    SetTurnsText(FormatTurns(turns == -1 ? -1 : turnsAhead + turns, buffer, sizeof(buffer)));
    // Negative values become 0 and fractions are cut, so 12.9 of 40.5 shows as 12 of 40.
    const float done = float(int32_t(std::max(0.0f, improvement->GetConstructionProgress())));
    const float total = float(int32_t(std::max(0.0f, improvement->GetConstructionCost())));
    SetProgress(done, total);
    ShowRemoveButton(IsConstructionRowLocal(*improvement) ? 0 : 1);
}

intptr_t CMainConstructionEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (!IsRemoveClick(message)) {
        return CMainImageScrollProgressEntryWnd::HandleMessage(window, message, param, data);
    }
    CImprovement* improvement = m_Improvement.Get();
    // The owner is tested again at the click, since it may have changed after the row was filled.
    // The click is consumed all the same.
    if (improvement == nullptr || !IsConstructionRowLocal(*improvement)) {
        return 1;
    }
    if (improvement->IsBuiltByPioneer() != 0) {
        const CWorld* world = GetWorld();
        if (CPlayer* owner = world != nullptr ? world->GetPlayer(improvement->GetOwner()) : nullptr) {
            owner->RequestDestroyPioneerImprovement(improvement, nullptr, 1);
        }
        return 1;
    }
    SmartPtr<CCity> city;
    city.Attach(improvement->GetOwnerCity());
    const CWorld* world = GetWorld();
    // The city has to belong to the local player as well, apart from the improvement's own owner.
    if (city.Get() != nullptr && world != nullptr && city->GetOwnerPlayerId() == world->LocalPlayerIndex) {
        city->RequestDestroyImprovement(improvement->GetObjectID(), 1, 1, 1, 0);
    }
    return 1;
}
