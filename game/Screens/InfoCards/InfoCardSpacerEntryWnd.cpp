#include "game/Screens/InfoCards/InfoCardSpacerEntryWnd.h"

CInfoCardSpacerEntryWnd::CInfoCardSpacerEntryWnd(CCustomListBox* list)
    : CInfoCardEntryWnd(list, InfoCardLineType::Spacer)
{
    static constexpr const char* NAMES[] = {"InfoCard_Spacer_Entry_Back"};
    BuildRow("InfoCardSpacerEntryWnd", LAYOUT, NAMES, 1, nullptr, CONTROL_BACK);
    // Nothing to draw or hit: the row is only a gap.
    SetMouseTransparent(true);
    SetSelectable(false);
}

CInfoCardSpacerEntryWnd::~CInfoCardSpacerEntryWnd() = default;

void CInfoCardSpacerEntryWnd::Reset() {}
