#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A short stat row of the info cards and the screens' stat lists: an icon
// and a value beside it. The value can be kept as a base that later values
// are coloured against: green above it, red below, the layout's colour when
// equal. The row's width follows the value's text.
//
// Threads: main thread.
class CInfoCardShortStatEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;
    static constexpr uint32_t CONTROL_VALUE = 2;
    static constexpr uint32_t HIGHER_COLOUR = 0xFF32C832;   // ARGB (255, 50, 200, 50)
    static constexpr uint32_t LOWER_COLOUR = 0xFFE10000;    // ARGB (255, 225, 0, 0)

    explicit CInfoCardShortStatEntryWnd(CCustomListBox* list);

    // The value's leading integer (0 without one) becomes the base when
    // makeBase is set, and is coloured against the base. The icon is a
    // picture file the caller has checked; null or empty leaves none.
    void SetStat(const char* icon, const char* valueText, bool makeBase);
    void SetValueColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    int32_t GetBaseValue() const { return m_BaseValue; }

private:
    int32_t m_BaseValue = 0;
    uint32_t m_EqualColour = 0;   // the value's colour as the layout gave it
};
