/*
 * Fills one row of a custom list with a resource's icon, name and value, and hangs a city
 * breakdown card on the row's back control as its tooltip. The constructor loads the layout and
 * keeps the value's original colour; SetResource and SetTitle then store their data and go through
 * Update, which redraws the row and ends in RefreshValue. The compare setters call RefreshValue
 * alone, since they change just the number and its colour. Controls are looked up and tested
 * before use, so a row without its layout stays harmlessly empty.
 */
#include "game/Screens/MainResourcesEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/ResourceType.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenPictures.h"

#include <vector>

namespace
{
constexpr const char* CONTEXT_ROW_WINDOW_NAME = "MainResourcesEntryWnd";
// A name's position here becomes its control index, so the order must match the CONTROL_
// constants; the assertion below checks the count, not the order.
constexpr const char* CONTEXT_ROW_CONTROL_NAMES[] = {
    "Main_Context_Details_Title",
    "Main_Context_Details_Value",
    "Main_Context_Details_Entry_Icon",
    "Main_Context_Details_Entry_Back",
};
static_assert(sizeof(CONTEXT_ROW_CONTROL_NAMES) / sizeof(CONTEXT_ROW_CONTROL_NAMES[0]) ==
              CMainResourcesEntryWnd::CONTROL_COUNT);

// Said once for every row made from the layout.
bool g_ContextRowControlsWarned = false;
} // namespace

CMainResourcesEntryWnd::CMainResourcesEntryWnd(CCustomListBox* list, int32_t width) : CCustomListBoxEntry(list)
{
    SetName(CONTEXT_ROW_WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CONTEXT_ROW_CONTROL_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    if (!g_ContextRowControlsWarned) {
        if (WarnMissingControls("CMainResourcesEntryWnd", CONTEXT_ROW_CONTROL_NAMES, CONTROL_COUNT, "the rows leave it out") > 0) {
            g_ContextRowControlsWarned = true;
        }
    }
    if (MWin* back = GetControl(CONTROL_BACK)) {
        // A negative width keeps the width the layout gives.
        if (width >= 0) {
            SetChildRect(back, width, back->GetHeight(), back->GetX(), back->GetY());
        }
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // Read before any RefreshValue, which overwrites the text colour; this copy brings it back
    // when compare mode ends.
    if (const MWin* value = GetControl(CONTROL_VALUE)) {
        m_LayoutValueColour = value->GetTextColor();
    }
    // The card hangs on the back control, so the controls drawn over it must let the mouse
    // through.
    SetControlMouseTransparent(CONTROL_TITLE, true, false);
    SetControlMouseTransparent(CONTROL_VALUE, true, false);
    SetControlMouseTransparent(CONTROL_ICON, true, false);
}

CMainResourcesEntryWnd::~CMainResourcesEntryWnd()
{
    DropCard();
}

void CMainResourcesEntryWnd::SetResource(CResourceType* type, float value, CCity* city, float secondValue,
                                         bool noSign)
{
    m_Type.Reset(type);
    m_Value = value;
    m_SecondValue = secondValue;
    m_NoSign = noSign;
    // A title left by SetTitle would otherwise hide the new type's display name.
    m_Title.clear();
    Update(city);
}

// Null counts as empty, and an empty title gives way to the type's name. No city is passed, so an
// existing card stays as it is.
void CMainResourcesEntryWnd::SetTitle(const char* text)
{
    m_Title = text != nullptr ? text : "";
    Update(nullptr);
}

void CMainResourcesEntryWnd::SetCompareValue(float value)
{
    m_CompareValue = value;
    RefreshValue();
}

void CMainResourcesEntryWnd::SetCompareMode(bool on)
{
    m_CompareMode = on;
    RefreshValue();
}

void CMainResourcesEntryWnd::Update(CCity* city)
{
    if (GetControl(CONTROL_VALUE) != nullptr) {
        HideControl(CONTROL_VALUE, false, false);
    }
    const CResourceType* type = m_Type.Get();
    if (GetControl(CONTROL_ICON) != nullptr) {
        const std::string icon =
            type != nullptr ? ResolveScreenPicture("CMainResourcesEntryWnd", type->GetIcon()) : std::string();
        SetPictureFrame(CONTROL_ICON, icon.c_str(), true);
        SetControlTintColor(CONTROL_ICON, 0xFFFFFFFFu, false);
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        const char* title = !m_Title.empty() || type == nullptr ? m_Title.c_str() : type->GetDisplayName().c_str();
        SetStaticText(CONTROL_TITLE, title);
    }
    RefreshValue();
    if (type != nullptr && city != nullptr && GetControl(CONTROL_BACK) != nullptr) {
        m_City.Reset(city);
        // The card is kept while city and resource type are both the same; a change in either
        // makes a new one.
        if (!m_Card || m_Card->GetCityId() != city->GetCityID() ||
            m_Card->GetResourceName() != type->GetType()) {
            m_Card = SmartPtr<CCityResourceBreakdownInfoCard>(
                new CCityResourceBreakdownInfoCard(city, type->GetType().c_str()));
        }
        // The figures may have moved while the key stays: rebuilt once.
        m_Card->SetRefreshOnce(true);
        SetControlToolTip(CONTROL_BACK, m_Card.Get());
    }
}

void CMainResourcesEntryWnd::RefreshValue()
{
    MWin* value = GetControl(CONTROL_VALUE);
    if (value == nullptr) {
        return;
    }
    const bool percentage = ShowsPercentage(m_Type.Get());
    // Both numbers stay stored, so switching the mode back and forth loses neither.
    const float shown = m_CompareMode ? m_CompareValue : m_Value;
    SetStaticText(CONTROL_VALUE, FormatValue(shown, percentage, m_NoSign).c_str());
    value->SetTextColor(m_CompareMode ? CompareColour(m_Value, m_CompareValue, percentage) : m_LayoutValueColour);
}

void CMainResourcesEntryWnd::ReleaseEntry()
{
    DropCard();
    m_Type.Reset();
    m_City.Reset();
}

bool CMainResourcesEntryWnd::ShowsPercentage(const CResourceType* type)
{
    // Unrest is counted from 0 to 100: a share of the city, not an amount.
    return type != nullptr && type->HasFlag(CResourceType::FLAG_UNREST) != 0;
}

// With value 12 the result is "+12", as a percentage "12%", and with noSign "12" in both cases.
// Zero and negative values return the formatted number alone, without a percent sign.
std::string CMainResourcesEntryWnd::FormatValue(float value, bool percentage, bool noSign)
{
    std::string number;
    FormatNumber(number, value, 0, false);
    if (value <= 0.0f || noSign) {
        return number;
    }
    return percentage ? number + "%" : "+" + number;
}

// For value 10 against a compare value of 8, an amount gets the loss colour and a percentage the
// gain colour.
uint32_t CMainResourcesEntryWnd::CompareColour(float value, float compareValue, bool percentage)
{
    // A percentage resource (unrest) is better lower, every other higher.
    if (value > compareValue) {
        return percentage ? SCREEN_COLOUR_GAIN : SCREEN_COLOUR_LOSS;
    }
    return percentage ? SCREEN_COLOUR_LOSS : SCREEN_COLOUR_GAIN;
}

// Takes the tooltip off the control before giving up the reference. A second call does nothing, so
// the destructor may follow ReleaseEntry.
void CMainResourcesEntryWnd::DropCard()
{
    if (m_Card) {
        if (GetControl(CONTROL_BACK) != nullptr) {
            SetControlToolTip(CONTROL_BACK, nullptr);
        }
        m_Card.Reset();
    }
}
