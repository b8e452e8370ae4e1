// The Equipment tab of the unit details screen: the unit's items in four
// groups, the item panel, the one action button (Use, Equip, Unequip) and
// the equipped marks.
#include "game/Screens/UnitScreens/UnitDetailsWnd.h"

#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/GameItemType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/MainUnitVitalsSubWnd.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/Research/BreakthroughUnlockedHeaderEntry.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitScreens/TradeEquipmentActions.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Shell/GameStart.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace
{
// The tooltip window kind of a plain text tooltip.
constexpr int32_t DETAILS_EQUIPMENT_TEXT_TIP = 1;

// A colour byte of the item art as a picture tint; data outside 0..255 is
// held at the ends.
float DetailsEquipmentTint(int32_t value)
{
    // Clamping comes before the division, so the result stays within 0 to 1: 128 gives about 0.5,
    // and 300 counts as 255 and gives 1.0.
    return float(std::clamp(value, 0, 255)) / 255.0f;
}

// The item picture's file under the items folder; empty for none, so that
// no layer asks for a file named after the folder.
std::string DetailsEquipmentPicture(const std::string& file)
{
    return file.empty() ? std::string() : std::string(CUnitDesignEntryWnd::ITEM_ICON_FOLDER) + file;
}

// Rows of a list that does not own them: out of the list, then deleted with
// their controls.
template <typename TRow>
void DetailsEquipmentDeleteRows(CCustomListBox* list, std::vector<TRow*>& rows)
{
    // A row leaves the list before it is deleted, or the list would keep a pointer to freed
    // memory. With a null list the rows are still deleted, so cleaning up does not depend on the
    // control. The vector is emptied at the end, which makes a second call harmless.
    for (TRow* row : rows) {
        if (row == nullptr) {
            continue;
        }
        if (list != nullptr) {
            list->ForgetEntry(row);
        }
        row->DeleteAllChildren();
        delete row;
    }
    rows.clear();
}

// The row's game item, held; null for a row without one.
SmartPtr<CGameItem> DetailsEquipmentRowItem(const CUnitDesignEntryWnd* row)
{
    SmartPtr<CGameItem> item;
    if (row != nullptr) {
        // Attach takes over the reference that GetGameItem hands out instead of adding another
        // one.
        item.Attach(row->GetGameItem());
    }
    return item;
}

// A width or height for a row: 16 bits, never negative.
uint16_t DetailsEquipmentExtent(int32_t value)
{
    // The lower bound is 1 rather than 0, so a header as wide as its list still leaves a filler of
    // width 1. The upper bound keeps the cast from wrapping: 70000 becomes 32767, where a bare
    // cast would give 4464.
    return uint16_t(std::clamp(value, 1, 32767));
}
} // namespace

// ---- Called by the page ----

void CUnitDetailsWnd::RefreshEquipment(bool rebuild)
{
    // Without a rebuild the list is neither refilled nor reselected here; only the marks step at
    // the end runs.
    if (!m_Unit) {
        return;
    }
    CCustomListGrid* list = GetEquipmentList();
    if (rebuild && list != nullptr) {
        FillEquipmentList();
        // The index was remembered against the former list, which may have been longer: with 6
        // entries now, a remembered 9 becomes 5. The count includes headers and spacers. For an
        // empty list the index is left alone, and SelectItemRowAt then finds nothing to select.
        const uint32_t count = list->GetEntryCount();
        if (count > 0) {
            m_RememberedRowIndex = std::clamp(m_RememberedRowIndex, 0, int32_t(count - 1));
        }
        // This comes after FillEquipmentList has tried to keep the selected item, so the row found
        // from the remembered index has the last word on the selection and the item panel.
        SelectItemRowAt(m_RememberedRowIndex, true);
    }
    RefreshEquippedMarks();
}

// Refills the list from the unit's present equipment. Item rows live on in the pool and are only
// handed new items, while headers and spacers are deleted and made anew. The selection is
// therefore followed by item and not by row pointer: the same row object may show something else
// afterwards.
void CUnitDetailsWnd::FillEquipmentList()
{
    CCustomListGrid* list = GetEquipmentList();
    if (list == nullptr || !m_Unit) {
        return;
    }
    const uint32_t scroll = list->GetScrollIndex();
    // The selected row's item before the pool hands its rows new items.
    const SmartPtr<CGameItem> selectedItem = DetailsEquipmentRowItem(m_SelectedEquipmentRow);
    // Rewinding the pool index lets TakeEquipmentRow hand out the existing rows from the start.
    // The list is emptied before any of them is taken, so a row cannot end up in it twice.
    m_EquipmentPoolNext = 0;
    list->RemoveAllEntries();
    DeleteEquipmentSectionRows();

    std::vector<SDetailsEquipmentEntry> groups[DETAILS_ITEM_GROUP_COUNT];
    CollectDetailsEquipment(*m_Unit, groups);

    CUnitDesignEntryWnd* reselected = nullptr;
    for (int32_t group = 0; group < DETAILS_ITEM_GROUP_COUNT; ++group) {
        if (groups[group].empty()) {
            continue;
        }
        AddItemGroupHeader(list, STRING_TABLE, DETAILS_ITEM_GROUP_TITLES[group], m_EquipmentSectionRows);
        // Entries in the DETAILS_ITEM_OTHER group are never marked as chosen, even if they say
        // they are equipped.
        for (const SDetailsEquipmentEntry& entry : groups[group]) {
            // Null means that the allocation failed. Only this item is left out, and the rest of
            // the list is still filled.
            CUnitDesignEntryWnd* row = TakeEquipmentRow(list, entry.item.Get());
            if (row == nullptr) {
                continue;
            }
            list->AddEntry(row, 0, false);
            // Every state is written: a pooled row may come from another group.
            row->SetChosen(group != DETAILS_ITEM_OTHER && entry.equipped != 0 ? 1 : 0);
            row->SetDisabled(entry.disabled != 0, true);
            row->SetItemCardPlacement(INFO_CARD_BELOW_RIGHT);
            // The items themselves are compared, not their types, so two items of one type are
            // told apart.
            if (selectedItem && entry.item.Get() == selectedItem.Get()) {
                reselected = row;
            }
        }
        if (group != DETAILS_ITEM_OTHER) {
            AddEquipmentSpacer(list, list->GetWidth());
        }
    }
    // The scroll index was read before the list was emptied. It is put back only once the new rows
    // are laid out, and the second layout places them for that position.
    list->LayoutRows();
    list->SetScrollIndex(scroll);
    list->LayoutRows();
    if (reselected != nullptr) {
        // SetSelectedEntry marks the row in the list, while SelectItemRow brings the item panel,
        // the encumbrance bars and the stat preview into line with it.
        list->SetSelectedEntry(reselected, false, false);
        SelectItemRow(reselected);
    } else if (m_SelectedEquipmentRow != nullptr) {
        // The item left the unit (used, traded): its row now shows another.
        ClearItemPanel();
    }
}

// Puts the panel into its state for no item. The name, picture and text controls are tested first,
// so a layout without them works too. Only the panel is touched: the list's own selection and
// m_ItemActions stay as they are.
void CUnitDetailsWnd::ClearItemPanel()
{
    m_SelectedEquipmentRow = nullptr;
    if (GetControl(CONTROL_ITEM_NAME) != nullptr) {
        SetStaticText(CONTROL_ITEM_NAME, "");
    }
    if (GetControl(CONTROL_ITEM_PICTURE) != nullptr) {
        ClearMultilayerPictureFrameLayers(CONTROL_ITEM_PICTURE);
    }
    if (GetControl(CONTROL_ITEM_TEXT) != nullptr) {
        SetFormattedText(CONTROL_ITEM_TEXT, " ");
    }
    HideControl(CONTROL_ACTION_BUTTON, true, false);
}

// Selects the first item row at or after the index; headers, fillers and spacers are entries too,
// but fail the cast. With searchBackward it then looks towards the start. In a list of header,
// filler, item, spacer, index 0 selects entry 2, and index 3 finds nothing ahead and goes back to
// entry 2. Without any item row the selection stays unchanged.
void CUnitDetailsWnd::SelectItemRowAt(int32_t index, bool searchBackward)
{
    CCustomListGrid* list = GetEquipmentList();
    if (list == nullptr || index < 0) {
        return;
    }
    const int32_t count = int32_t(list->GetEntryCount());
    for (int32_t at = index; at < count; ++at) {
        if (auto* row = dynamic_cast<CUnitDesignEntryWnd*>(list->GetEntry(uint32_t(at)))) {
            list->SetSelectedEntry(row, false, false);
            SelectItemRow(row);
            return;
        }
    }
    if (!searchBackward) {
        return;
    }
    // The start is held at the last entry, so an index past the end reads nothing out of range.
    // For an empty list it is -1 and the loop does not run.
    for (int32_t at = std::min(index, count - 1); at >= 0; --at) {
        if (auto* row = dynamic_cast<CUnitDesignEntryWnd*>(list->GetEntry(uint32_t(at)))) {
            list->SetSelectedEntry(row, false, false);
            SelectItemRow(row);
            return;
        }
    }
}

// Frees the rows the tab owns. The selected row is a pointer into the pool, so it is dropped
// before the pool is deleted, and the pool index returns to 0 to match the empty pool. The rows go
// even if the controls are not ready; only clearing the panel needs those.
void CUnitDetailsWnd::ClearEquipmentState()
{
    m_ItemActions.clear();
    CCustomListGrid* list = GetEquipmentList();
    if (list != nullptr) {
        list->RemoveAllEntries();
    }
    m_SelectedEquipmentRow = nullptr;
    DetailsEquipmentDeleteRows(list, m_EquipmentRowPool);
    DeleteEquipmentSectionRows();
    m_EquipmentPoolNext = 0;
    if (AreControlsReady()) {
        ClearItemPanel();
    }
}

intptr_t CUnitDetailsWnd::HandleEquipmentMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                 uintptr_t data)
{
    CCustomListGrid* list = GetEquipmentList();
    switch (GetMWinCode(message)) {
    case CCustomListBox::MSG_ROW_SELECTED: {
        // The data is cast back to the base entry type first and only then narrowed to an item
        // row. Headers and spacers become null here and, like rows of another list, are answered
        // with 0 for not handled.
        auto* row = dynamic_cast<CUnitDesignEntryWnd*>(reinterpret_cast<CCustomListBoxEntry*>(data));
        if (row == nullptr || list == nullptr || row->GetOwnerList() != list) {
            return 0;
        }
        SelectItemRow(row);
        return 1;
    }
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED: {
        auto* entry = reinterpret_cast<CCustomListBoxEntry*>(data);
        auto* row = dynamic_cast<CUnitDesignEntryWnd*>(entry);
        if (list == nullptr || entry == nullptr || entry->GetOwnerList() != list) {
            return 0;
        }
        // A double click on a header or spacer still counts as handled, but it starts no action
        // and sets the remembered index back to 0.
        m_RememberedRowIndex = row != nullptr ? std::max(0, list->IndexOfEntry(row)) : 0;
        if (row != nullptr) {
            PerformItemAction(row, true);
        }
        return 1;
    }
    case MWIN_BUTTON_CLICKED:
        // The low 16 bits of the message hold the id of the clicked control.
        if ((message & 0xFFFFu) != CONTROL_ACTION_BUTTON) {
            return 0;
        }
        RunFirstItemAction();
        return 1;
    default:
        return 0;
    }
}

// ---- The item panel ----

void CUnitDetailsWnd::ShowItemPanel(CUnitDesignEntryWnd* row)
{
    m_SelectedEquipmentRow = row;
    CGameItemType* type = row != nullptr ? row->PeekItemType() : nullptr;
    // A null row and a row without an item type both empty the panel. ClearItemPanel also sets
    // m_SelectedEquipmentRow back to null, which undoes the assignment above.
    if (type == nullptr) {
        ClearItemPanel();
    } else {
        const char* modelType = m_Unit ? m_Unit->GetArtKey() : nullptr;
        // An empty art key is turned into null, so that the calls below see one single form of "no
        // model".
        if (modelType != nullptr && modelType[0] == '\0') {
            modelType = nullptr;
        }
        if (GetControl(CONTROL_ITEM_NAME) != nullptr) {
            SetStaticText(CONTROL_ITEM_NAME, type->GetDisplayName().c_str());
        }
        if (GetControl(CONTROL_ITEM_PICTURE) != nullptr) {
            const char* icon = type->GetIconFile(modelType);
            const std::string iconFile = DetailsEquipmentPicture(icon != nullptr ? icon : "");
            // The background goes on layer 0 in the item's tint, the icon on layer 1 in its own
            // colours. Without an icon the background is dropped as well, so no bare backdrop is
            // shown.
            const std::string backFile =
                iconFile.empty() ? std::string() : DetailsEquipmentPicture(type->GetIconBackgroundFile(modelType));
            SetMultilayerPictureFrame(CONTROL_ITEM_PICTURE, 0, backFile.c_str(),
                                      DetailsEquipmentTint(type->GetTintR(modelType)),
                                      DetailsEquipmentTint(type->GetTintG(modelType)),
                                      DetailsEquipmentTint(type->GetTintB(modelType)), 1.0f, nullptr);
            SetMultilayerPictureFrame(CONTROL_ITEM_PICTURE, 1, iconFile.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        }
        if (GetControl(CONTROL_ITEM_TEXT) != nullptr) {
            SetFormattedText(CONTROL_ITEM_TEXT, type->GetDescription().c_str());
        }
    }
    // ClearItemPanel may just have hidden the button. For a null row this call only empties the
    // actions and the button stays hidden; for any other row it decides again whether the button
    // shows.
    BuildItemActions(row);
}

void CUnitDetailsWnd::SelectItemRow(CUnitDesignEntryWnd* row)
{
    // A row outside any list is refused. The pool can hold rows that the latest fill did not need,
    // and these may still show an item the unit no longer has.
    if (row == nullptr || row->GetOwnerList() == nullptr) {
        return;
    }
    ShowItemPanel(row);
    const CGameItemType* preview = row->PeekItemType();
    UpdateEncumbrance(preview);
    // With false, the stat rows already in the list only get new values; they are not added a
    // second time.
    UpdateStatRows(false, preview);
}

void CUnitDetailsWnd::BuildItemActions(CUnitDesignEntryWnd* row)
{
    m_ItemActions.clear();
    if (row == nullptr) {
        return;
    }
    // The action depends on the row's chosen mark, so that mark must be up to date before this
    // call. The action is stored even if the button control is absent.
    m_ItemActions.push_back(BuildDetailsItemAction(row->PeekItemType(), row->IsChosen() != 0, m_Unit.Get()));
    const SDetailsItemAction& first = m_ItemActions.front();
    if (GetControl(CONTROL_ACTION_BUTTON) == nullptr) {
        return;
    }
    SetButtonText(CONTROL_ACTION_BUTTON, DetailsText(first.label.c_str()));
    SetControlDisabled(CONTROL_ACTION_BUTTON, first.enabled == 0, true);
    // A reason is finished text and wins over the tooltip, which is a text name that still has to
    // be looked up. An action with neither writes an empty tip, so the previous item's tip does
    // not linger.
    const char* tip = !first.reasonText.empty() ? first.reasonText.c_str()
                      : first.tooltip.empty()   ? ""
                                                : DetailsText(first.tooltip.c_str());
    SetControlToolTipText(CONTROL_ACTION_BUTTON, tip, DETAILS_EQUIPMENT_TEXT_TIP);
    HideControl(CONTROL_ACTION_BUTTON, first.hidden != 0, false);
}

// ---- Actions ----

void CUnitDetailsWnd::PerformItemAction(CUnitDesignEntryWnd* row, bool rebuild)
{
    auto* champion = dynamic_cast<CChampion*>(m_Unit.Get());
    // The held reference keeps the item alive for the whole action, even if a request makes the
    // unit let go of it. A null row yields no item and ends at the test below, as does any unit
    // that is not a champion.
    const SmartPtr<CGameItem> held = DetailsEquipmentRowItem(row);
    CGameItem* item = held.Get();
    CGameItemType* type = item != nullptr ? item->PeekItemType() : nullptr;
    if (champion == nullptr || type == nullptr) {
        return;
    }
    switch (DecideTradeEquipToggle(champion, item, row->IsChosen())) {
    case TRADE_TOGGLE_UNEQUIP_ACCESSORY:
        champion->RequestUnequipAccessoryById(item->GetItemID());
        row->SetChosen(0);
        break;
    case TRADE_TOGGLE_NO_STACKING:
        // Nothing is asked of the champion in this case; the row is left unmarked and a message
        // box gives the reason.
        row->SetChosen(0);
        ShowNoStackingMessage(*champion, *type);
        break;
    case TRADE_TOGGLE_EQUIP_ACCESSORY:
        champion->RequestEquipAccessoryById(item->GetItemID());
        row->SetChosen(1);
        break;
    case TRADE_TOGGLE_EQUIP_ITEM: {
        // The slot mates come off with the request: their rows show it at
        // once, before the unit reports the change.
        std::vector<CGameItem*> mates;
        // Each collected item comes with a reference, which is released in the loop whether or not
        // the item has a row in this list.
        CollectTradeSlotMates(*champion, *type, mates);
        for (CGameItem* mate : mates) {
            if (CUnitDesignEntryWnd* mateRow = FindEquipmentRowOfItem(mate)) {
                mateRow->SetChosen(0);
            }
            mate->Release();
        }
        // The item goes to the first slot type of its list. front() needs at least one entry, so
        // this case must be chosen only for types that have a slot.
        champion->RequestEquipItem(type->GetSlotTypeList().front(), item);
        row->SetChosen(1);
        break;
    }
    case TRADE_TOGGLE_UNEQUIP_ITEM:
        champion->UnequipItemObject(item);
        row->SetChosen(0);
        break;
    default:
        break;
    }
    if (rebuild) {
        // The switch may just have changed the row's mark, and the button is built from it: after
        // an equip, the action is the one for a chosen row.
        BuildItemActions(row);
    }
}

void CUnitDetailsWnd::RefreshEquippedMarks()
{
    CTradeEquipmentWnd::RefreshEquippedMarks(GetEquipmentList(), m_Unit.Get());
}

void CUnitDetailsWnd::AddItemGroupHeader(CCustomListBox* list, const char* table, const char* titleName,
                                         std::vector<CCustomListBoxEntry*>& ownedRows)
{
    if (list == nullptr || titleName == nullptr) {
        return;
    }
    const char* text = GetTableString(table, titleName, 1, 0);
    auto* header = new (std::nothrow) CBreakthroughUnlockedHeaderEntry(list, text != nullptr ? text : "");
    if (header == nullptr) {
        return;
    }
    // The caller's vector gets each row before the list does, because the list does not own its
    // rows and the vector is what they are later deleted from.
    ownedRows.push_back(header);
    list->AddEntry(header, 0, false);
    auto* lineEnd = new (std::nothrow) CCustomListBoxEntry(list);
    if (lineEnd == nullptr) {
        return;
    }
    // The filler takes up the rest of the header's line, so the first item starts on a new one: a
    // list 400 wide with a header of 250 gets a filler of 150.
    lineEnd->SetSize(DetailsEquipmentExtent(int32_t(list->GetWidth()) - int32_t(header->GetWidth())), 1);
    ownedRows.push_back(lineEnd);
    list->AddEntry(lineEnd, 0, false);
}

// ---- Helpers ----

CCustomListGrid* CUnitDetailsWnd::GetEquipmentList() const
{
    // Null if the control is absent or of another kind, which is why the callers test the result.
    return dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_EQUIPMENT_LIST));
}

// Hands out pooled rows in order and grows the pool only when they run out. With 5 pooled rows, a
// fill of 3 items uses the first three and leaves two out of the list, while a fill of 7 reuses
// five and creates two. The pool keeps ownership, so callers must not delete the row.
CUnitDesignEntryWnd* CUnitDetailsWnd::TakeEquipmentRow(CCustomListGrid* list, CGameItem* item)
{
    if (m_EquipmentPoolNext < m_EquipmentRowPool.size()) {
        CUnitDesignEntryWnd* row = m_EquipmentRowPool[m_EquipmentPoolNext++];
        row->SetGameItem(item, nullptr);
        return row;
    }
    auto* row = new (std::nothrow) CUnitDesignEntryWnd(list, this, item, nullptr);
    if (row == nullptr) {
        return nullptr;
    }
    m_EquipmentRowPool.push_back(row);
    m_EquipmentPoolNext = m_EquipmentRowPool.size();
    return row;
}

void CUnitDetailsWnd::DeleteEquipmentSectionRows()
{
    DetailsEquipmentDeleteRows(GetEquipmentList(), m_EquipmentSectionRows);
}

void CUnitDetailsWnd::AddEquipmentSpacer(CCustomListGrid* list, int32_t width)
{
    auto* spacer = new (std::nothrow) CCustomListBoxEntry(list);
    if (spacer == nullptr) {
        return;
    }
    spacer->SetSize(DetailsEquipmentExtent(width), 1);
    m_EquipmentSectionRows.push_back(spacer);
    list->AddEntry(spacer, 0, false);
}

CUnitDesignEntryWnd* CUnitDetailsWnd::FindEquipmentRowOfItem(const CGameItem* item) const
{
    return CTradeEquipmentWnd::FindRowOfItem(GetEquipmentList(), item);
}

void CUnitDetailsWnd::RunFirstItemAction()
{
    CCustomListGrid* list = GetEquipmentList();
    if (list == nullptr) {
        return;
    }
    auto* row = dynamic_cast<CUnitDesignEntryWnd*>(list->GetSelectedEntry());
    if (row == nullptr) {
        return;
    }
    // The place is noted before the action runs, since a later rebuild in RefreshEquipment selects
    // from this index. A negative result for a row that is not found becomes 0.
    m_RememberedRowIndex = std::max(0, list->IndexOfEntry(row));
    // A greyed button takes no click; a scripted one does nothing either.
    if (m_ItemActions.empty() || m_ItemActions.front().enabled == 0) {
        return;
    }
    switch (m_ItemActions.front().kind) {
    case DETAILS_ACTION_EQUIP:
    case DETAILS_ACTION_UNEQUIP:
        PerformItemAction(row, true);
        break;
    case DETAILS_ACTION_USE:
        if (m_Unit) {
            // The temporary holder lives until the end of the full expression, so the item stays
            // referenced throughout the call.
            CMainUnitVitalsSubWnd::ActivateInventoryItem(DetailsEquipmentRowItem(row).Get(), m_Unit.Get(), 0);
        }
        break;
    default:
        break;
    }
}

void CUnitDetailsWnd::ShowNoStackingMessage(const CUnit& champion, CGameItemType& type)
{
    SmartPtr<CMessageBoxData> box(new (std::nothrow) CMessageBoxData());
    if (!box) {
        return;
    }
    box->SetTitle(DetailsText("NoStacking"));
    const std::string text =
        FormatScreenTextOrBare("CUnitDetailsWnd: NoStackingMsg", DetailsText("NoStackingMsg"),
                               {SFormatArg::Text(champion.GetDisplayName() != nullptr ? champion.GetDisplayName() : ""), SFormatArg::Text(type.GetDisplayName().c_str())});
    box->SetMessageText(text.c_str());
    // The icon is asked for without a model here, unlike in ShowItemPanel, which passes the unit's
    // art key.
    const char* icon = type.GetIconFile(nullptr);
    box->SetPicture(DetailsEquipmentPicture(icon != nullptr ? icon : "").c_str());
    box->SetExtraText("");
    QueueGamePopup(POPUP_MESSAGE_BOX, box.Get(), true);
}
