/*
 * Implements what the empire tree's rows share, together with the category header, the member row
 * and the dot. A row holds at most one unit, city, quest or wildlands key; IsValid, GetFilterValue
 * and the tooltip all answer from it, and changing it goes through ReleaseEntry, which also drops
 * the tooltip. Refresh builds a tooltip record ahead of time, and a later hover hands that record
 * to the tooltip manager through ShowTreeToolTip. A header's Toggle changes the list's filter
 * values, and ApplyFilter then LayoutRows bring the rows in line. Constructors name the controls,
 * load the layout and only then touch controls by number.
 */
#include "game/Screens/EmpireTreeEntries.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Quests/QuestData.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"
#include "game/Screens/MainImageScrollItemEntry.h"
#include "game/Screens/MainImageScrollSubWnd.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/MapSelection.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{

constexpr uint32_t TINT_GREEN = 0xFF00FF00u;
constexpr uint32_t TINT_YELLOW = 0xFFFFFF00u;
constexpr uint32_t TINT_GREY = 0xFF4D4D4Du;

// A row's size from the named window of its layout, when it has one.
void TakeSizeOf(CCustomListBoxEntry& row, const char* name)
{
    // Without a window of that name the row keeps the size it had.
    if (const MWin* back = row.FindDescendantByName(name)) {
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
}

void HideNamed(CCustomListBoxEntry& row, const char* name)
{
    if (MWin* window = row.FindDescendantByName(name)) {
        window->Hide();
    }
}

// An empty name for a null unit, so the member row's constructor can pass its argument on
// unchecked.
std::string PortraitOf(CUnit* unit)
{
    std::string name;
    if (unit != nullptr) {
        unit->GetPortraitImage(name);
    }
    return name;
}

} // namespace

// ---- CEmpireTreeBaseEntryWnd ----

CEmpireTreeBaseEntryWnd::CEmpireTreeBaseEntryWnd(CCustomListBox* list, int32_t entryKind)
    : CCustomListBoxEntry(list), m_EntryKind(entryKind)
{
}

CEmpireTreeBaseEntryWnd::~CEmpireTreeBaseEntryWnd()
{
    ReleaseEntry();
}

// Overrides the key the row was inserted with while the unit or its chain is in order state 2. A
// member row with key 2 then answers 6 and stays hidden even under an expanded card; once the
// state ends it answers 2 again, with no key to restore.
uint32_t CEmpireTreeBaseEntryWnd::GetFilterValue() const
{
    // The sovereign stays in sight whatever its orders: it is the one unit
    // the player must always find.
    if (m_Unit != nullptr && !m_Unit->IsSovereign() && m_Unit->IsInOrderState2Chain()) {
        return FILTER_HIDDEN;
    }
    return GetFilterKey();
}

// The first object found decides, and the campaign flag counts only for a row with none. A unit or
// city must still exist and belong to the local player, a quest must be active, and a wildlands
// area must still be found in the world and be unconquered.
bool CEmpireTreeBaseEntryWnd::IsValid() const
{
    const int32_t local = GetLocalPlayerIndex();
    if (m_Unit != nullptr) {
        return !m_Unit->IsDestroyed() && m_Unit->GetOwner() == local;
    }
    if (m_City != nullptr) {
        return !m_City->IsBeingRemoved() && m_City->GetOwnerPlayerId() == local;
    }
    if (m_Quest != nullptr) {
        return m_Quest->GetState() == CQuestData::STATE_ACTIVE;
    }
    if (m_WildlandsKey != NO_WILDLANDS) {
        const CWildlandsInstance* area = FindWildlands();
        return area != nullptr && area->IsConquered() == 0;
    }
    return m_IsCampaignLog != 0;
}

// Sets the flag alone: an object already held is not dropped and still comes first in IsValid.
// Setting an object afterwards clears the flag through ReleaseEntry.
void CEmpireTreeBaseEntryWnd::SetCampaignLog(int32_t on)
{
    m_IsCampaignLog = on;
}

bool CEmpireTreeBaseEntryWnd::IsHeaderForCategory(int32_t /*category*/) const
{
    return false;
}

void CEmpireTreeBaseEntryWnd::SetUnit(CUnit* unit)
{
    ReleaseEntry();
    if (unit != nullptr) {
        unit->AddRef();
        m_Unit = unit;
    }
}

void CEmpireTreeBaseEntryWnd::SetCity(CCity* city)
{
    ReleaseEntry();
    if (city != nullptr) {
        city->AddRef();
        m_City = city;
    }
}

void CEmpireTreeBaseEntryWnd::SetQuest(CQuestData* quest)
{
    ReleaseEntry();
    if (quest != nullptr) {
        quest->AddRef();
        m_Quest = quest;
    }
}

void CEmpireTreeBaseEntryWnd::SetWildlandsKey(int32_t key)
{
    ReleaseEntry();
    m_WildlandsKey = key;
}

// Each pointer is nulled once released, so a call before removal followed by the one in the
// destructor releases nothing twice.
void CEmpireTreeBaseEntryWnd::ReleaseEntry()
{
    if (m_Unit != nullptr) {
        m_Unit->Release();
        m_Unit = nullptr;
    }
    if (m_City != nullptr) {
        m_City->Release();
        m_City = nullptr;
    }
    if (m_Quest != nullptr) {
        m_Quest->Release();
        m_Quest = nullptr;
    }
    m_WildlandsKey = NO_WILDLANDS;
    m_IsCampaignLog = 0;
    ClearTreeToolTip();
}

// Looked up anew at each call, since the row holds no reference on the area. Callers use the
// pointer at once and do not keep it.
CWildlandsInstance* CEmpireTreeBaseEntryWnd::FindWildlands() const
{
    const CWorld* world = GetWorld();
    if (world == nullptr || m_WildlandsKey == NO_WILDLANDS) {
        return nullptr;
    }
    return world->FindWildlandsTileObjectByKey(m_WildlandsKey);
}

std::string CEmpireTreeBaseEntryWnd::GetToolTipText() const
{
    return m_ToolTip != nullptr ? m_ToolTip->GetText() : std::string();
}

void CEmpireTreeBaseEntryWnd::SetTreeToolTip(CToolTipData* tip)
{
    // A record comes at count 0: the row's reference is its own.
    if (tip != nullptr) {
        tip->AddRef();
    }
    // The old record is released only after the new one has been referenced. Passing the record
    // already held takes its count from 1 to 2 and back to 1 instead of destroying it.
    if (m_ToolTip != nullptr) {
        m_ToolTip->Release();
    }
    m_ToolTip = tip;
}

void CEmpireTreeBaseEntryWnd::SetTreeToolTipText(const std::string& text)
{
    // Empty text becomes no record at all, so a hover answers 0 rather than opening an empty box.
    SetTreeToolTip(text.empty() ? nullptr : CToolTipData::CToolTipDataWithText(text.c_str(), 0));
}

intptr_t CEmpireTreeBaseEntryWnd::ShowTreeToolTip(uint32_t anchorControl)
{
    CToolTipManager* manager = GetToolTipManager();
    if (manager == nullptr || m_ToolTip == nullptr) {
        return 0;
    }
    int32_t x = 0;
    int32_t y = 0;
    GetGuiCursorPosition(x, y);
    const MWin* anchor = GetControl(anchorControl);
    const platform::RECT& rect = anchor != nullptr ? anchor->GetScreenRect() : GetScreenRect();
    // A reference for the length of the call keeps the record alive even if showing it leads to a
    // Refresh that clears the row's own.
    SmartPtr<CToolTipData> tip(m_ToolTip);
    manager->ShowToolTip(x, y, x, y, &rect, tip.Get());
    return 1;
}

void CEmpireTreeBaseEntryWnd::HandleDrop(uintptr_t /*data*/)
{
    // The cast turns away a dragged window that is not an item row of the strip. A drop on a city,
    // quest or wildlands card ends here too, as only a unit can take the item.
    auto* item = dynamic_cast<CMainImageScrollItemEntry*>(MWin::GetDraggedWindow());
    CMainImageScrollSubWnd* strip = GetMainImageScrollSubWnd();
    if (item == nullptr || strip == nullptr || m_Unit == nullptr) {
        return;
    }
    // The hand-over may rebuild the tree, and this row with it.
    SmartPtr<CUnit> target(m_Unit);
    strip->TradeDraggedItem(item, target.Get());
}

void CEmpireTreeBaseEntryWnd::ShowHitPoints(uint32_t sliderControl, uint32_t tint)
{
    if (m_Unit == nullptr || GetControl(sliderControl) == nullptr) {
        return;
    }
    // The range is set before the value, so the current hit points are placed against this unit's
    // maximum.
    const int32_t maximum = int32_t(m_Unit->GetUnitStat("UnitStat_HitPoints"));
    SetControlRange(sliderControl, maximum, 0);
    SetControlValue(sliderControl, m_Unit->GetHitPoints());
    SetControlTintColor(sliderControl, tint, false);
}

// ---- CEmpireTreeCategoryHeaderEntryWnd ----

CEmpireTreeCategoryHeaderEntryWnd::CEmpireTreeCategoryHeaderEntryWnd(CCustomListBox* list, int32_t category)
    : CEmpireTreeBaseEntryWnd(list, KIND_HEADER), m_Category(category)
{
    SetName("EmpireTreeCategoryHeaderEntryWnd");
    SetControlName("Empire_Tree_Large_Entry_Back", CONTROL_BACK);
    SetControlName("Empire_Tree_Title", CONTROL_TITLE);
    SetControlName("Empire_Tree_Large_Card_Button", CONTROL_BUTTON);
    SetControlName("Empire_Tree_Large_Card_Show_Button", CONTROL_SHOW);
    SetControlName("Empire_Tree_Large_Card_Hide_Button", CONTROL_HIDE);
    // On failure the row stays in being, but without size, title or routed buttons. The GetControl
    // checks elsewhere let its other methods run without the controls.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    RouteButtonMessagesToSelf();
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        // The category number is part of the string's key: category 3 asks for "Category3".
        const char* title = GetStringFormatted("Category%d", category, 1, 0);
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    ShowButtons();
}

// At most one of the two buttons shows: Hide while the category is expanded, which is how a header
// starts, and Show while it is folded.
void CEmpireTreeCategoryHeaderEntryWnd::ShowButtons()
{
    if (GetControl(CONTROL_SHOW) != nullptr) {
        HideControl(CONTROL_SHOW, m_Expanded != 0, false);
    }
    if (GetControl(CONTROL_HIDE) != nullptr) {
        HideControl(CONTROL_HIDE, m_Expanded == 0, false);
    }
}

void CEmpireTreeCategoryHeaderEntryWnd::Toggle()
{
    m_Expanded = m_Expanded != 0 ? 0 : 1;
    ShowButtons();
    CCustomListBox* list = GetOwnerList();
    if (list == nullptr) {
        return;
    }
    // Folding category 3 takes 3 out of the list's filter values, so its cards and the member rows
    // keyed 3 drop out together. Cards keep their own collapsed state and come back as they were.
    // The header must be inserted with a key that stays in the filter, or it would vanish with its
    // category.
    if (m_Expanded != 0) {
        list->AddFilterValue(uint32_t(m_Category), false);
    } else {
        list->RemoveFilterValue(uint32_t(m_Category), false);
    }
    list->ApplyFilter();
    list->LayoutRows();
}

intptr_t CEmpireTreeCategoryHeaderEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                          uintptr_t /*data*/)
{
    if (GetMWinCode(message) != MWIN_BUTTON_CLICKED) {
        return 0;
    }
    // The low 16 bits of the message carry the control number. A click from another control of the
    // row is consumed as well, but toggles nothing.
    const uint32_t control = message & 0xFFFFu;
    if (control == CONTROL_BUTTON || control == CONTROL_SHOW || control == CONTROL_HIDE) {
        Toggle();
    }
    return 1;
}

// ---- CEmpireTreeDotEntryWnd ----

CEmpireTreeDotEntryWnd::CEmpireTreeDotEntryWnd(CCustomListBox* grid, uint32_t colour)
    : CCustomListBoxEntry(grid), m_Colour(colour != 0 ? colour : CEmpireTreeLargeEntryWnd::DOT_RED)
{
    SetName("EmpireTreeDotEntryWnd");
    SetControlName("Empire_Tree_Dot", CONTROL_DOT);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    TakeSizeOf(*this, "Empire_Tree_Dot_Back");
    SetTintColorIfChanged(m_Colour);
}

intptr_t CEmpireTreeDotEntryWnd::HandleMessage(MWin* /*window*/, uint32_t /*message*/, uintptr_t /*param*/,
                                               uintptr_t /*data*/)
{
    return 0;
}

// ---- CEmpireTreeSmallEntryWnd ----

CEmpireTreeSmallEntryWnd::CEmpireTreeSmallEntryWnd(CCustomListBox* list, CEmpireTreeLargeEntryWnd* parentCard,
                                                   CUnit* unit)
    : CEmpireTreeBaseEntryWnd(list, KIND_SMALL), m_ParentCard(parentCard)
{
    // The unit is set before the rest because ShowHitPoints reads it from the row; set later, the
    // bar would get neither range nor value here.
    SetUnit(unit);
    SetName("EmpireTreeSmallEntryWnd");
    SetControlName("Empire_Tree_Small_Card_Button", CONTROL_BUTTON);
    SetControlName("Empire_Tree_Small_Card_Image", CONTROL_IMAGE);
    SetControlName("Empire_Tree_Large_Small_Card_Status_Bar_1", CONTROL_STATUS_BAR);
    SetControlName("Empire_Tree_Small_Card_Glow", CONTROL_GLOW);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    RouteButtonMessagesToSelf();
    TakeSizeOf(*this, "Empire_Tree_Small_Entry_Back");
    HideNamed(*this, "Empire_Tree_Small_Card_Shade");
    SetControlTintColor(CONTROL_GLOW, TINT_YELLOW, false);
    ShowHitPoints(CONTROL_STATUS_BAR, TINT_GREEN);
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_IMAGE, PortraitOf(unit).c_str(), false);
    }
}

void CEmpireTreeSmallEntryWnd::Refresh()
{
    // Cleared before the checks, so a row whose unit is lost or destroyed does not go on showing
    // the old card.
    ClearTreeToolTip();
    CUnit* unit = GetUnit();
    if (!IsValid() || unit == nullptr || unit->IsDestroyed()) {
        return;
    }
    if (GetControl(CONTROL_STATUS_BAR) != nullptr) {
        SetControlValue(CONTROL_STATUS_BAR, unit->GetHitPoints());
    }
    // If the allocation fails, null is passed on and the row simply has no tooltip until the next
    // Refresh.
    SetTreeToolTip(new (std::nothrow) CUnitToolTipData(unit, unit->IsArmy() ? 1 : 0));
    SetControlTintColor(CONTROL_GLOW, unit->GetMovesLeft() <= 0 ? TINT_GREY : TINT_YELLOW, false);
}

intptr_t CEmpireTreeSmallEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                 uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        // The local reference keeps the unit alive through the call, even if the selection causes
        // this row to be removed.
        if ((message & 0xFFFFu) == CONTROL_BUTTON && GetUnit() != nullptr) {
            // The army or city holding the unit is what the map selects.
            SmartPtr<CUnit> unit(GetUnit());
            ::SelectUnit(unit.Get(), 0);
        }
        return 1;
    case MWIN_BUTTON_RIGHT_CLICKED:
    case 0x802C:
    case 0x8050:
        return 1;
    // Consumed whether or not HandleDrop could use what was dropped.
    case MWIN_DRAG_DROP:
        HandleDrop(data);
        return 1;
    default:
        return 0;
    }
}

// UINT32_MAX is none of the row's control numbers, so ShowTreeToolTip finds no anchor control and
// uses the row's own rectangle.
int CEmpireTreeSmallEntryWnd::OnToolTipRequest(int32_t index, MWin* /*control*/, int32_t /*x*/, int32_t /*y*/)
{
    // The row's controls carry no tooltips of their own; the hover of its
    // button comes here, never to HandleMessage.
    return index >= 0 ? 0 : int(ShowTreeToolTip(UINT32_MAX));
}
