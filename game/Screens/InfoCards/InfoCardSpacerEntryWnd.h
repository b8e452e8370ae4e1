#pragma once

#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <cstdint>

class CCustomListBox;

// Line type 14: an empty row that only takes room. A list of side-by-side
// rows puts one first so that the others end flush with its far edge; a
// card's title tint puts one of negative width to bring the flow back to
// the left edge. The caller sizes it (SetSize). Layout
// "screens/InfoCardSpacerEntryWnd.zudedo", control 0
// "InfoCard_Spacer_Entry_Back" (its size); mouse-transparent.
//
// Threads: main thread.
class CInfoCardSpacerEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardSpacerEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;

    explicit CInfoCardSpacerEntryWnd(CCustomListBox* list);
    ~CInfoCardSpacerEntryWnd() override;

    // Nothing to clear.
    void Reset() override;
};
