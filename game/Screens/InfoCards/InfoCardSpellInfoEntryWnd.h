#pragma once

#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <cstdint>

class CCustomListBox;
class CSpellDef;

// Line type 28: a spell's head on its card: its two-layer icon, its name,
// "Tactical" or "Strategic" (table "InfoCardWnd") and its description.
// Layout "screens/InfoCardSpellInfoEntryWnd.zudedo", the size of control 0.
//
// Threads: main thread.
class CInfoCardSpellInfoEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_TYPE = 2;      // "Main_Action_Type_Title"
    static constexpr uint32_t CONTROL_IMAGE = 3;     // a CMultiLayerPictureFrame
    static constexpr uint32_t CONTROL_DETAILS = 4;   // the description, mouse-transparent

    explicit CInfoCardSpellInfoEntryWnd(CCustomListBox* list);
    ~CInfoCardSpellInfoEntryWnd() override;

    // Nothing for a null spell. The spell is only read.
    void SetSpell(const CSpellDef* spell);
    void Reset() override;
};
