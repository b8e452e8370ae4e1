#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CToolTipData;

// A stat row of the screens' value lists (the city level-up window, the unit
// screens): an icon, a label and a value. The value can be coloured by the
// caller or against a base value kept by SetStatValue: green above it, red
// below, the layout's colour when equal. Screens attach an info card (or a
// text tooltip) to the row's back and icon.
//
// Layout "screens/InfoCardStatTitleEntryWnd.zudedo"; the row takes the size
// of its descendant "InfoCard_Stat_Entry_Back". A row whose layout is missing
// stays empty (logged once by the layout loader) and every setter is then a
// no-op.
//
// Ownership: the list the row is added to owns it (unless told otherwise);
// tooltip records are referenced by the controls that show them.
//
// Threads: main thread.
class CInfoCardStatTitleEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "InfoCardStatTitleEntryWnd";
    static constexpr const char* LAYOUT = "screens/InfoCardStatTitleEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;
    static constexpr uint32_t CONTROL_LABEL = 2;   // "InfoCard_Stat_Entry_Value"
    static constexpr uint32_t CONTROL_VALUE = 3;   // "InfoCard_Stat_Entry_Title"
    static constexpr uint32_t CONTROL_COUNT = 4;
    static constexpr uint32_t HIGHER_COLOUR = 0xFF32C832;   // ARGB (255, 50, 200, 50)
    static constexpr uint32_t LOWER_COLOUR = 0xFFE10000;    // ARGB (255, 225, 0, 0)
    // SetStat's colour for "the layout's colour".
    static constexpr int64_t DEFAULT_COLOUR = -1;

    explicit CInfoCardStatTitleEntryWnd(CCustomListBox* list);
    ~CInfoCardStatTitleEntryWnd() override;

    // The layout file the row loads, for windows that preload it.
    static const char* GetLayoutName() { return LAYOUT; }

    // icon: a picture name from data (checked with ResolveScreenPicture; null
    // or empty leaves the icon empty). colour: ARGB for the value's text, or
    // DEFAULT_COLOUR (-1) for the colour the layout gave it.
    void SetStat(const char* icon, const char* label, const char* valueText, int64_t colour = DEFAULT_COLOUR);
    // The value printed with "%ld". With makeBase the value becomes the base
    // and shows in the layout's colour; without it the value is coloured
    // against the base (0 until a base was made).
    void SetStatValue(const char* icon, const char* label, int32_t value, bool makeBase);
    // The same record on the back and the icon (a reference each); null
    // removes theirs.
    void SetToolTipData(CToolTipData* toolTip);
    // A plain text tooltip on the back and the icon; null or empty removes it.
    void SetToolTipText(const char* text);

    int32_t GetBaseValue() const { return m_BaseValue; }
    uint32_t GetEqualColour() const { return m_EqualColour; }
    bool IsLayoutLoaded() const { return m_LayoutLoaded; }

private:
    void SetIconAndTexts(const char* icon, const char* label, const char* valueText);

    int32_t m_BaseValue = 0;
    uint32_t m_EqualColour = 0xFFFFFFFF;   // the value's colour as the layout gave it
    bool m_LayoutLoaded = false;
};

// "screens/InfoCardStatTitleEntryWnd.zudedo", for windows that preload the
// row's layout (the card window, the level-up window).
const char* GetInfoCardStatTitleEntryLayout();
