/*
 * Runs the page that lists the local player's active enchantments under four column buttons, with
 * a mana total below. PollResources waits for the row layout and then lets Initialize create the
 * controls and find the list box, which has to happen before Show can fill it. Show makes fresh
 * rows and then adds up their upkeep, while Hide and ReleaseResources empty the list again. Column
 * clicks arrive in HandleMessage and go to SortByColumn, which reorders the rows already there.
 */
#include "game/Screens/EnchantmentListWnd.h"

#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "game/Player/Player.h"
#include "game/Screens/EnchantmentListEntryWnd.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/ScreenColours.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
// Indexed by control number, with the column buttons first: a column's number is also the number
// of its button.
constexpr const char* ENCHANTMENT_LIST_CONTROL_NAMES[CEnchantmentListWnd::CONTROL_COUNT] = {
    "Enchantments_Filter_Button_1", "Enchantments_Filter_Button_3", "Enchantments_Filter_Button_4",
    "Enchantments_Filter_Button_5", "Enchantments_List_Back",       "Enchantments_Totals_Title",
    "Enchantments_Totals_Value",
};
// Each pair holds the text keys of a column's caption and tooltip, in column order.
constexpr const char* ENCHANTMENT_COLUMN_CAPTIONS[CEnchantmentListWnd::COLUMN_COUNT][2] = {
    {"SpellColumn", "SpellTooltip"},
    {"TargetColumn", "TargetTooltip"},
    {"DispelColumn", "DispelTooltip"},
    {"ManaColumn", "ManaTooltip"},
};
// The dispel column has no order of its own: its button only flips its flag.
constexpr CustomListCompareFn ENCHANTMENT_COLUMN_ORDERS[CEnchantmentListWnd::COLUMN_COUNT] = {
    CompareEnchantmentRowsByName, CompareEnchantmentRowsByTarget, nullptr, CompareEnchantmentRowsByMana};

// The layout's own text colour for the total, kept so that UpdateTotals can go back to it after
// showing a loss. It is shared by all instances of the page.
uint32_t g_EnchantmentTotalsColour = 0xFFFFFFFFu;
} // namespace

CEnchantmentListWnd::CEnchantmentListWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
}

CEnchantmentListWnd::~CEnchantmentListWnd() = default;

// Can be reached from both PollResources and SetMessageData, so a second call returns at once.
// That also keeps the totals colour from being read again after UpdateTotals may have changed it.
void CEnchantmentListWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(ENCHANTMENT_LIST_CONTROL_NAMES[index], index);
    }
    // When the page comes here by polling the layout is already in; a call from SetMessageData may
    // be earlier and has to fetch it.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls("CEnchantmentListWnd", ENCHANTMENT_LIST_CONTROL_NAMES, CONTROL_COUNT);
    for (uint32_t column = 0; column < COLUMN_COUNT; ++column) {
        // A layout without one of the buttons costs only that column's caption and tooltip.
        if (GetControl(column) == nullptr) {
            continue;
        }
        const char* caption = GetString(ENCHANTMENT_COLUMN_CAPTIONS[column][0], 0, 0);
        const char* tip = GetString(ENCHANTMENT_COLUMN_CAPTIONS[column][1], 0, 0);
        SetButtonText(column, caption != nullptr ? caption : "");
        SetControlToolTipText(column, tip != nullptr ? tip : "", TOOLTIP_WINDOW_BASIC);
    }
    if (auto* dispel = dynamic_cast<PushButton*>(GetControl(CONTROL_DISPEL_COLUMN))) {
        dispel->EnableHoverImage(false);
    }
    // Null when the layout has no such list box, so users of m_List check it first; RebuildRows
    // leaves that to Show.
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    if (GetControl(CONTROL_TOTALS_TITLE) != nullptr) {
        const char* title = GetString("TotalManaTitle", 0, 0);
        SetStaticText(CONTROL_TOTALS_TITLE, title != nullptr ? title : "");
    }
    if (const MWin* totals = GetControl(CONTROL_TOTALS_VALUE)) {
        g_EnchantmentTotalsColour = totals->GetTextColor();
    }
    classEditFieldWin::Initialize();
}

// Each row holds a reference to its enchantment, so a hidden page does not keep its rows; Show
// builds them anew.
void CEnchantmentListWnd::Hide(bool notifyParent)
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    classEditFieldWin::Hide(notifyParent);
}

// The rows come before the totals, because the total is summed from the rows. Without a list or a
// world the rows are skipped and the totals still get written.
void CEnchantmentListWnd::Show()
{
    if (m_List != nullptr && GetWorld() != nullptr) {
        RebuildRows();
    }
    UpdateTotals();
    classEditFieldWin::Show();
}

void CEnchantmentListWnd::LoadResources()
{
    // Queued ahead because the row constructor loads this layout while Show is filling the list.
    QueueExtraLayouts(m_RowLayoutQueued, {CEnchantmentListEntryWnd::LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CEnchantmentListWnd::PollResources()
{
    // Answering 0 keeps the page waiting, so it is not shown before its rows can be laid out.
    if (!AreExtraLayoutsReady({CEnchantmentListEntryWnd::LAYOUT_FILE})) {
        return 0;
    }
    // The controls are made once the layout is in: the base answers 0
    // without them.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

// The data is neither read nor kept; its arrival only makes sure that the controls exist.
void CEnchantmentListWnd::SetMessageData(CMessageData* data)
{
    if (data != nullptr && !IsInitialized()) {
        Initialize();
    }
}

// Adds up the existing rows again. Enchantments gained or lost since the last Show do not change
// the rows here.
void CEnchantmentListWnd::Refresh()
{
    UpdateTotals();
}

void CEnchantmentListWnd::OnFirstShow()
{
    classEditFieldWin::OnFirstShow();
}

void CEnchantmentListWnd::ReleaseResources()
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    classEditFieldWin::ReleaseResources();
}

// Returns 1 for messages used up here and 0 for the rest, without asking the base class. Plain
// mouse moves and clicks are swallowed, and a button click counts as handled only if it came from
// a column button.
intptr_t CEnchantmentListWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_MOUSE_MOVE || code == MWIN_LEFT_CLICK || code == MWIN_RIGHT_CLICK) {
        return 1;
    }
    if (code == MWIN_BUTTON_CLICKED) {
        const uint32_t control = message & 0xFFFFu;
        if (control < COLUMN_COUNT) {
            SortByColumn(control);
            return 1;
        }
        return 0;
    }
    if (code == CCustomListBox::MSG_ROW_CLICKED) {
        // Rows carry a button, not a selection.
        if (m_List != nullptr) {
            m_List->ClearSelection();
        }
        return 1;
    }
    return 0;
}

// Shows the upkeep spent and the income before upkeep. With a net income of 5 and rows costing 2
// and 1.5, spent is 3.5 and the second number 8.5. Without a player the net is 0 and both numbers
// are equal.
void CEnchantmentListWnd::UpdateTotals()
{
    float spent = 0.0f;
    if (m_List != nullptr) {
        for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
            if (auto* row = dynamic_cast<CEnchantmentListEntryWnd*>(m_List->GetEntry(index))) {
                spent += row->GetManaUpkeep();
            }
        }
    }
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    // The realm's mana per turn after the upkeep; with the upkeep added back
    // it is what the realm draws before its enchantments take their share.
    const float net = player != nullptr ? player->GetResourcePerTurn("Mana", 0) : 0.0f;
    if (GetControl(CONTROL_TOTALS_VALUE) == nullptr) {
        return;
    }
    std::string spentText;
    std::string grossText;
    FormatNumber(spentText, spent, 1, false);
    FormatNumber(grossText, net + spent, 1, false);
    const std::string text = spentText + " / " + grossText;
    SetStaticText(CONTROL_TOTALS_VALUE, text.c_str());
    // The colour follows the net income, not the second number: a net of -1 with 4 spent shows 4
    // and 3, yet in the loss colour.
    SetControlTextColor(CONTROL_TOTALS_VALUE, net < 0.0f ? SCREEN_COLOUR_LOSS : g_EnchantmentTotalsColour);
}

void CEnchantmentListWnd::SortByColumn(uint32_t column)
{
    if (column >= COLUMN_COUNT) {
        return;
    }
    // Each column has its own flag, and sorting by one column leaves the others as they were. The
    // flag flips before the list is checked, so it changes even when there is nothing to sort.
    m_Directions[column] = m_Directions[column] != 0 ? 0 : 1;
    if (m_List != nullptr && ENCHANTMENT_COLUMN_ORDERS[column] != nullptr) {
        m_List->SortEntries(ENCHANTMENT_COLUMN_ORDERS[column], m_Directions[column] == 1 ? 1 : 0);
    }
}

CCustomListBox* CEnchantmentListWnd::GetListBox() const
{
    return m_List;
}

int32_t CEnchantmentListWnd::GetColumnDirection(uint32_t column) const
{
    return column < COLUMN_COUNT ? m_Directions[column] : 0;
}

// The caller must make sure that both the list and the world exist, as Show does; neither is
// checked here.
void CEnchantmentListWnd::RebuildRows()
{
    // Clearing first prevents a repeated Show from listing the same enchantments twice.
    m_List->RemoveAllEntries();
    CPlayer* player = GetWorld()->GetLocalPlayer();
    if (player != nullptr) {
        for (uint32_t index = 0; index < player->GetNumActiveEnchantments(); ++index) {
            SmartPtr<CActiveEnchantment> enchantment;
            // The local pointer holds the enchantment while the row is built; the row then has its
            // own reference and outlives this one.
            enchantment.Attach(player->GetActiveEnchantment(index));
            if (!enchantment) {
                continue;
            }
            // If the allocation fails, this enchantment is left out and the loop goes on with the
            // next.
            if (auto* row = new (std::nothrow)
                    CEnchantmentListEntryWnd(m_List, enchantment.Get(), player->GetPlayerIndex())) {
                m_List->AddEntry(row, 0, false);
            }
        }
    }
    // Done once after the loop, and also without a player, so that an emptied list is laid out
    // too.
    m_List->LayoutRows();
}
