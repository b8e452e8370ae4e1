/*
 * Shows one resource as a list row and opens the kingdom window when the row is clicked. The
 * constructor loads the layout, takes the row's size from its back control and stores the value
 * colour in a static that all rows share. SetResource then refills the row: icon, width, text,
 * colour, and either plain tooltips or a card that calls back into SetupGenericInfoCard for its
 * lines. Controls are looked up by index and checked for null at each use, because a row whose
 * layout failed to load still exists and can still be filled.
 */
#include "game/Screens/GlobalResourceStatEntry.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StaticText.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Shell/ScreenOpeners.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* RESOURCE_ROW_LAYOUT_FILE = "screens/GlobalResourceStatEntryWnd.zudedo";
constexpr const char* RESOURCE_ROW_WINDOW_NAME = "GlobalResourceStatEntry";
// Indexed by CONTROL_BACK, CONTROL_ICON and CONTROL_VALUE, so the order here must match those
// constants.
constexpr const char* RESOURCE_ROW_CONTROL_NAMES[] = {
    "Resource_Stat_Entry_Back",
    "Resource_Stat_Entry_Icon",
    "Resource_Stat_Entry_Value",
};
// The ledger's sub-pages a row opens.
constexpr int32_t RESOURCE_ROW_LEDGER_CITIES = 0;
constexpr int32_t RESOURCE_ROW_LEDGER_MANA = 1;
constexpr int32_t RESOURCE_ROW_LEDGER_GOLD = 2;
constexpr int32_t RESOURCE_ROW_CARD_PLACEMENT = 1;

// A layout's size as it was made, else as it is now.
int32_t ResourceRowLayoutWidth(const MWin* control)
{
    return control->GetDesignWidth() != 0 ? control->GetDesignWidth() : control->GetWidth();
}

int32_t ResourceRowLedgerPage(const std::string& name)
{
    // The match is exact and case-sensitive. Every other name, "Research" and the empty one
    // included, falls through to the cities page.
    if (name == "Mana") {
        return RESOURCE_ROW_LEDGER_MANA;
    }
    if (name == "Gold") {
        return RESOURCE_ROW_LEDGER_GOLD;
    }
    return RESOURCE_ROW_LEDGER_CITIES;
}

// The row's controls the layout lacks, said once for every row made from it.
bool g_ResourceRowControlsWarned = false;
} // namespace

// Opaque white until a row finds a value control in its layout.
uint32_t CGlobalResourceStatEntry::s_ValueColour = 0xFFFFFFFFu;

CGlobalResourceStatEntry::CGlobalResourceStatEntry(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(RESOURCE_ROW_WINDOW_NAME);
    for (uint32_t index = CONTROL_BACK; index <= CONTROL_VALUE; ++index) {
        SetControlName(RESOURCE_ROW_CONTROL_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(RESOURCE_ROW_LAYOUT_FILE))) {
        return;
    }
    // The flag is set inside the loop without leaving it, so the first incomplete row names all
    // its missing controls and later rows stay silent.
    if (!g_ResourceRowControlsWarned) {
        for (uint32_t index = CONTROL_BACK; index <= CONTROL_VALUE; ++index) {
            if (GetControl(index) == nullptr) {
                g_ResourceRowControlsWarned = true;
                EchoDebugMessage("WARNING: CGlobalResourceStatEntry: the layout has no control '%s'; the rows "
                                 "leave it out",
                                 RESOURCE_ROW_CONTROL_NAMES[index]);
            }
        }
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (const MWin* value = GetControl(CONTROL_VALUE)) {
        // Read straight after loading, before any SetValueColor can tint this row, so it is the
        // layout's own colour that gets remembered.
        s_ValueColour = value->GetTextColor();
    }
}

CGlobalResourceStatEntry::~CGlobalResourceStatEntry()
{
    // The card was built with a pointer to this row and may outlive it through a control's tooltip
    // reference, so the link has to be cut here.
    DropCard();
}

// Empties only what is drawn. The resource name, number, tooltips and card stay as they were until
// the next SetResource.
void CGlobalResourceStatEntry::Clear()
{
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, "");
    }
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, "", true);
    }
    SetPosition(0, 0);
}

void CGlobalResourceStatEntry::SetResource(const char* icon, const char* valueText, const char* tooltipText,
                                           const char* resourceName, int32_t intValue, int32_t cardFlag)
{
    m_IntValue = intValue;
    // A null name becomes the empty one, and a row with an empty name opens nothing when clicked.
    m_ResourceName = resourceName != nullptr ? resourceName : "";
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, ResolveIcon(icon).c_str(), true);
    }
    // Null or empty text skips the resize, so the row keeps the width of its last fill while the
    // text itself is still blanked below.
    const bool hasValue = valueText != nullptr && valueText[0] != '\0';
    if (hasValue) {
        ResizeToValue(valueText);
    }
    if (MWin* value = GetControl(CONTROL_VALUE)) {
        SetStaticText(CONTROL_VALUE, valueText != nullptr ? valueText : "");
        // Undoes a tint left by SetValueColor, so a caller that wants a tint must apply it after
        // each fill.
        value->SetTextColor(s_ValueColour);
    }
    // A pooled row may carry the other kind of tooltip from its last fill.
    DropCard();
    // Plain tooltips sit on the icon and the value, the card on the back and the value. Clearing
    // all three covers whichever kind the last fill used.
    for (uint32_t index : {CONTROL_BACK, CONTROL_ICON, CONTROL_VALUE}) {
        if (MWin* control = GetControl(index)) {
            control->SetToolTipData(nullptr);
        }
    }
    if (cardFlag == 0) {
        for (uint32_t index : {CONTROL_ICON, CONTROL_VALUE}) {
            if (GetControl(index) != nullptr) {
                SetControlToolTipText(index, tooltipText, TOOLTIP_WINDOW_BASIC);
            }
        }
        return;
    }
    // The row is the card's subject: the card gets its lines from this row's SetupGenericInfoCard,
    // using the name stored above.
    m_Card = SmartPtr<CGenericInfoCard>(new CGenericInfoCard(this, 0, 1));
    m_Card->SetPlacement(RESOURCE_ROW_CARD_PLACEMENT);
    m_Card->SetMinWidth(CARD_MIN_LINE_WIDTH);
    // The value covers most of the back and takes its own clicks (0x8036):
    // it carries the card too, so that the card shows over it.
    for (uint32_t index : {CONTROL_BACK, CONTROL_VALUE}) {
        if (GetControl(index) != nullptr) {
            SetControlToolTip(index, m_Card.Get());
        }
    }
    // The icon carries no tooltip in this mode, so it lets the mouse through to the back, which
    // has the card.
    SetControlMouseTransparent(CONTROL_ICON, true, true);
}

void CGlobalResourceStatEntry::SetIntResource(const char* icon, int64_t value, const char* tooltipText,
                                              const char* resourceName, int32_t intValue, int32_t cardFlag)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters and a terminator, so 32
    // bytes never cut it.
    char text[32];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    SetResource(icon, text, tooltipText, resourceName, intValue, cardFlag);
}

void CGlobalResourceStatEntry::SetToolTipData(CToolTipData* toolTip)
{
    for (uint32_t index : {CONTROL_ICON, CONTROL_VALUE}) {
        if (GetControl(index) != nullptr) {
            SetControlToolTip(index, toolTip);
        }
    }
}

// The colour lasts until the next SetResource, which puts the shared layout colour back.
void CGlobalResourceStatEntry::SetValueColor(float r, float g, float b, float a)
{
    MWin* value = GetControl(CONTROL_VALUE);
    if (dynamic_cast<StaticText*>(value) == nullptr) {
        return;
    }
    value->SetTextColor(PackScreenColour(r, g, b, a));
}

void CGlobalResourceStatEntry::SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    // The same names that choose the ledger page choose the breakdown. Any other name, the empty
    // one included, goes to the general breakdown.
    if (m_ResourceName == "Gold") {
        AppendGoldBreakdown(window, listGrid);
    } else if (m_ResourceName == "Mana") {
        AppendManaBreakdown(window, listGrid);
    } else {
        AppendResourceBreakdown(window, listGrid);
    }
}

intptr_t CGlobalResourceStatEntry::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                 uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_LEFT_CLICK:
        if (m_Clickable && !m_ResourceName.empty()) {
            // Research has a tab of its own here instead of a ledger page.
            if (m_ResourceName == "Research") {
                OpenKingdomTab1(false);
            } else {
                OpenKingdomEconomyPage(ResourceRowLedgerPage(m_ResourceName));
            }
        }
        return 1;
    case StaticText::MSG_CLICKED:
        // The low 16 bits of the message hold the index of the control that was clicked. Clicks
        // from controls other than the value are left unhandled.
        if ((message & 0xFFFFu) != CONTROL_VALUE) {
            return 0;
        }
        // The value always opens the ledger, research included, clickable
        // or not.
        if (!m_ResourceName.empty()) {
            OpenKingdomEconomyPage(ResourceRowLedgerPage(m_ResourceName));
        }
        return 1;
    case MWIN_HOVER: {
        CCustomListBox* list = GetOwnerList();
        // A row that is already hot returns 0, so repeated hover messages do not set it again. A
        // row without a list still returns 1 but marks nothing.
        if (!m_Clickable || (list != nullptr && list->GetHotEntry() == this)) {
            return 0;
        }
        if (list != nullptr) {
            list->SetHotEntry(this, true);
        }
        return 1;
    }
    default:
        return 0;
    }
}

int32_t CGlobalResourceStatEntry::MeasureValueText(const char* text) const
{
    const MWin* value = GetControl(CONTROL_VALUE);
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    if (value == nullptr || fonts == nullptr) {
        return 0;
    }
    // Uses the value control's own font, so the width matches what that control will draw.
    return fonts->MeasureText(value->GetFontName(), text);
}

void CGlobalResourceStatEntry::ResizeToValue(const char* valueText)
{
    MWin* back = GetControl(CONTROL_BACK);
    MWin* value = GetControl(CONTROL_VALUE);
    if (back == nullptr || value == nullptr) {
        return;
    }
    const int32_t textWidth = MeasureValueText(valueText);
    // The design widths differ by the fixed part of the row beside the value. With a back of 100,
    // a value of 60 and text 35 wide, the row becomes 100 - 60 + 35 + 10 = 85. Starting from the
    // design widths and not the current ones keeps repeated fills from building on earlier
    // resizes.
    const int32_t width = ResourceRowLayoutWidth(back) - ResourceRowLayoutWidth(value) + textWidth + VALUE_MARGIN;
    if (width <= 0) {
        return;
    }
    SetChildRect(back, width, back->GetHeight(), back->GetX(), back->GetY());
    // The value's own box follows its text, or the text would be cut at the
    // layout's width however wide the row grew.
    if (textWidth > 0) {
        // A measured width of 0, as when no fonts are available, leaves the value's box alone
        // instead of shrinking it to the bare margin.
        SetChildRect(value, textWidth + VALUE_MARGIN, value->GetHeight(), value->GetX(), value->GetY());
    }
    // The row itself takes the back's new width, keeping its height and position.
    SetRectAndRelayout(width, GetHeight(), GetX(), GetY());
}

const std::string& CGlobalResourceStatEntry::ResolveIcon(const char* icon)
{
    const std::string name = icon != nullptr ? icon : "";
    // The flag is needed because m_IconName starts empty: without it a first call with a null or
    // empty name would look already resolved. A failed lookup is remembered too, so it is not
    // repeated until the name changes.
    if (!m_IconResolved || name != m_IconName) {
        m_IconName = name;
        m_IconPicture = ResolveScreenPicture("CGlobalResourceStatEntry", name);
        m_IconResolved = true;
    }
    // The reference is to a member, so its content changes with the next call that gives another
    // name.
    return m_IconPicture;
}

void CGlobalResourceStatEntry::DropCard()
{
    if (m_Card) {
        // Detach before the reset: dropping this reference does not destroy a card that a control
        // still holds, and that card would keep pointing at the row.
        m_Card->DetachSubject();
        m_Card.Reset();
    }
}
