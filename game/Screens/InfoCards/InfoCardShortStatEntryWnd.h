#pragma once

#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <cstdint>

class CCustomListBox;
class CToolTipData;

// Line type 4, the short stat row of the info cards and of the screens'
// stat lists: an icon and a value beside it. The value can be kept as a
// base that later values are coloured against: green above it, red below,
// the layout's colour when equal. The row's width follows the value's text.
//
// Layout "screens/InfoCardStatEntryWnd.zudedo", the size of control 0. A
// row whose layout is missing stays empty (the loader logs it) and its
// setters do nothing for the missing controls.
//
// Threads: main thread.
class CInfoCardShortStatEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardStatEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;
    static constexpr uint32_t CONTROL_VALUE = 2;
    static constexpr uint32_t HIGHER_COLOUR = INFO_CARD_HIGHER_COLOUR;
    static constexpr uint32_t LOWER_COLOUR = INFO_CARD_LOWER_COLOUR;

    explicit CInfoCardShortStatEntryWnd(CCustomListBox* list);
    ~CInfoCardShortStatEntryWnd() override;

    // The value's leading integer (0 without one) becomes the base when
    // makeBase is set, and is coloured against the base. The icon is a
    // picture file the caller has checked; null or empty leaves none.
    void SetStat(const char* icon, const char* valueText, bool makeBase);
    void SetValueColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // The same tooltip on the icon and the value (a reference each for a
    // record; null or empty removes theirs).
    void SetToolTipText(const char* text);
    void SetToolTipData(CToolTipData* toolTip);
    // Picture 1 cleared, text 2 empty.
    void Reset() override;

    int32_t GetBaseValue() const { return m_BaseValue; }
    uint32_t GetEqualColour() const { return m_EqualColour; }

private:
    int32_t m_BaseValue = 0;
    uint32_t m_EqualColour = 0xFFFFFFFF;   // the value's colour as the layout gave it
};
