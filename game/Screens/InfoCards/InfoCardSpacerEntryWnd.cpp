#include "game/Screens/InfoCards/InfoCardSpacerEntryWnd.h"

CInfoCardSpacerEntryWnd::CInfoCardSpacerEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("InfoCardSpacerEntryWnd");
    // Nothing to draw or hit: the row is only a gap.
    SetMouseTransparent(true);
    SetSelectable(false);
}
