#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"

#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/LayoutRecord.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr const char* SHORT_STAT_BACK = "InfoCard_Stat_Entry_Back";
constexpr const char* SHORT_STAT_ICON = "InfoCard_Stat_Entry_Icon";
constexpr const char* SHORT_STAT_VALUE = "InfoCard_Stat_Entry_Value";

SLayoutRecord ShortStatRecord(const char* name, const char* parent, int32_t type, const char* tag, int32_t left,
                              int32_t top, int32_t width, int32_t height)
{
    SLayoutRecord record;
    record.SetName(name);
    record.SetParentName(parent);
    record.SetType(type, tag);
    record.left = left;
    record.top = top;
    record.width = width;
    record.height = height;
    return record;
}

// The row's records, made by code: a back of 46 x 20, an 18 x 18 icon and
// the value's text in white beside it.
// Waits for: CInfoCardWnd (the info cards' row layouts; this row's
// "screens/InfoCardStatEntryWnd.zudedo" then takes the place of these
// records)
const std::vector<SLayoutRecord>& GetShortStatRecords()
{
    static const std::vector<SLayoutRecord> records = [] {
        std::vector<SLayoutRecord> list;
        list.push_back(ShortStatRecord(SHORT_STAT_BACK, "", LAYOUT_TYPE_FRAME, "Frame", 0, 0, 46, 20));
        SLayoutRecord icon =
            ShortStatRecord(SHORT_STAT_ICON, SHORT_STAT_BACK, LAYOUT_TYPE_PICTURE_FRAME, "PictureFrame", 1, 1, 18, 18);
        // A picture control draws its file through a painter of its own.
        icon.flags |= LAYOUT_FLAG_TEXTURE_PAINTER;
        icon.stretch = 1;
        list.push_back(icon);
        list.push_back(
            ShortStatRecord(SHORT_STAT_VALUE, SHORT_STAT_BACK, LAYOUT_TYPE_STATIC_TEXT, "StaticText", 21, 1, 24, 18));
        SLayoutRecord font =
            ShortStatRecord("InfoCard_Stat_Entry_ValueFont", SHORT_STAT_VALUE, LAYOUT_TYPE_FONT, "Font", 2, 0, 0, 0);
        font.SetFontFace("DejaVu Sans");
        font.fontHeight = -12;
        font.textColor = 0xFFFFFFFF;
        list.push_back(font);
        return list;
    }();
    return records;
}

int32_t MeasureShortStatText(const MWin& control, const char* text)
{
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    // Without fonts (tools, tests) a text measures 0, as a missing font does.
    return fonts != nullptr ? fonts->MeasureText(control.GetFontName(), text) : 0;
}
} // namespace

CInfoCardShortStatEntryWnd::CInfoCardShortStatEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("InfoCardShortStatEntryWnd");
    SetControlName(SHORT_STAT_BACK, CONTROL_BACK);
    SetControlName(SHORT_STAT_ICON, CONTROL_ICON);
    SetControlName(SHORT_STAT_VALUE, CONTROL_VALUE);
    // The records are static: the window only points at them.
    SetLayout(&GetShortStatRecords());
    SetControlsReady(true);
    CreateControlsFromLayout();
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (const MWin* value = GetControl(CONTROL_VALUE)) {
        m_EqualColour = value->GetTextColor();
    }
}

void CInfoCardShortStatEntryWnd::SetStat(const char* icon, const char* valueText, bool makeBase)
{
    const char* text = valueText != nullptr ? valueText : "";
    // strtol reads the leading integer and gives 0 without one.
    const int32_t value = int32_t(std::strtol(text, nullptr, 10));
    if (makeBase) {
        m_BaseValue = value;
    }
    MWin* valueControl = GetControl(CONTROL_VALUE);
    if (valueControl != nullptr) {
        SetControlTextColor(CONTROL_VALUE,
                            value > m_BaseValue ? HIGHER_COLOUR : (value < m_BaseValue ? LOWER_COLOUR : m_EqualColour));
        // The icon's width cancels out: the row is the value's text wider
        // than the rest of it.
        const int32_t width = int32_t(GetWidth()) - int32_t(valueControl->GetWidth()) +
                              MeasureShortStatText(*valueControl, text) + 2 * valueControl->GetTextOffsetX();
        if (width > 0 && width != int32_t(GetWidth())) {
            SetSize(uint16_t(width), uint16_t(GetHeight()));
        }
    }
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, icon != nullptr ? icon : "", true);
    }
    if (valueControl != nullptr) {
        SetStaticText(CONTROL_VALUE, text);
    }
}

void CInfoCardShortStatEntryWnd::SetValueColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    SetControlTextColor(CONTROL_VALUE,
                        (uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue));
}
