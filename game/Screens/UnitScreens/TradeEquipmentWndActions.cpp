// The trade window's item panel: its three buttons from the action rules
// (TradeEquipmentActions.h), what each posts to the units, double click,
// drag and drop between the two lists, and the equip of a received item.
// Nothing here changes a unit: every effect is one of the unit's requests,
// and the window redraws when the unit code reports the change.
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/GameItemType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/ScreenRandom.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitScreens/TradeEquipmentActions.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceSounds.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// One of three numbered sounds ("GoldPouch_1".."3"), drawn from the
// screens' generator so that the game's own sequence never moves.
void PlayTradeCoinSound(const char* prefix)
{
    char name[64];
    std::snprintf(name, sizeof(name), "%s_%d", prefix, int(DrawScreenRandomBelow(3) + 1));
    PlayNamedSound(name);
}
} // namespace

void CTradeEquipmentWnd::BuildActions(CUnitDesignEntryWnd* row)
{
    const int32_t side = row != nullptr ? GetSideOfRow(row) : 0;
    if (side == 0) {
        m_Actions.clear();
        for (uint32_t control : TRADE_ACTION_BUTTONS) {
            HideControl(control, true, false);
        }
        return;
    }
    const int32_t otherSide = side == 1 ? 2 : 1;
    STradeActionSituation situation;
    situation.equipOnly = m_EquipOnlyMode;
    situation.ownSideIsShop = side == 1 ? m_SideOneIsShop : m_SideTwoIsShop;
    situation.otherSideIsShop = side == 1 ? m_SideTwoIsShop : m_SideOneIsShop;
    situation.rowEquipped = row->IsChosen();
    situation.itemType = row->PeekItemType();
    situation.ownUnit = GetSideUnit(side);
    situation.otherUnit = GetSideUnit(otherSide);
    situation.city = m_City.Get();
    m_Actions = BuildTradeActions(situation);

    for (uint32_t i = 0; i < TRADE_ACTION_BUTTON_COUNT; ++i) {
        const uint32_t control = TRADE_ACTION_BUTTONS[i];
        if (i >= m_Actions.size()) {
            HideControl(control, true, false);
            continue;
        }
        const TradeAction& action = m_Actions[i];
        SetButtonText(control, action.buttonText.empty() ? "" : GetString(action.buttonText.c_str(), 0, 0));
        SetControlDisabled(control, action.enabled == 0, true);
        SetControlToolTipText(control, action.toolTipText.empty() ? "" : GetString(action.toolTipText.c_str(), 0, 0),
                              TOOLTIP_WINDOW_BASIC);
        HideControl(control, action.hidden != 0, false);
    }
}

void CTradeEquipmentWnd::RunButtonAction(uint32_t control)
{
    const int32_t index = GetTradeActionIndexOfButton(control);
    CUnitDesignEntryWnd* row = m_SelectedRow;
    if (index < 0 || size_t(index) >= m_Actions.size() || row == nullptr) {
        return;
    }
    const int32_t side = m_SelectionOnSideOne != 0 ? 1 : 2;
    m_RememberedRowIndex = GetRowIndex(row, SideList(side));
    CUnit* own = GetSideUnit(side);
    CUnit* other = GetSideUnit(side == 1 ? 2 : 1);
    // A disabled button takes no click, but an action run otherwise must
    // not do what its button refused.
    const TradeAction action = m_Actions[size_t(index)];
    if (action.enabled == 0 || action.hidden != 0) {
        return;
    }
    switch (action.code) {
    case TRADE_ACTION_TRADE:
        TradeItem(row, own, other, 0);
        break;
    case TRADE_ACTION_TRADE_AND_EQUIP:
        TradeItem(row, own, other, 1);
        break;
    case TRADE_ACTION_EQUIP:
    case TRADE_ACTION_UNEQUIP:
        ToggleEquip(row, own, 1);
        break;
    case TRADE_ACTION_BUY:
        BuyItem(row, other, 0);
        break;
    case TRADE_ACTION_BUY_AND_EQUIP:
        BuyItem(row, other, 1);
        break;
    case TRADE_ACTION_SELL:
        SellItem(row, own);
        break;
    default:
        break;
    }
}

void CTradeEquipmentWnd::TradeItem(CUnitDesignEntryWnd* row, CUnit* from, CUnit* to, int32_t equipAfter)
{
    if (row == nullptr || from == nullptr || to == nullptr) {
        return;
    }
    SmartPtr<CGameItem> item;
    item.Attach(row->GetGameItem());
    const CGameItemType* type = item ? item->PeekItemType() : nullptr;
    if (type == nullptr) {
        return;
    }
    // A worn item comes off first; the hand-over, posted after it, then
    // finds it among the carried items.
    if (row->IsChosen() != 0) {
        if (type->GetIsAccessory() != 0) {
            from->RequestUnequipAccessoryById(item->GetItemID());
        } else {
            from->UnequipItemObject(item.Get());
        }
    }
    // By id: the item the player chose goes, not another of its type.
    from->RequestTradeItemToUnit(item.Get(), to);
    if (equipAfter != 0) {
        MarkTradeAutoEquip(m_AutoEquip, type, to, m_SideOneUnit);
    }
    ClearItemPanel();
}

void CTradeEquipmentWnd::BuyItem(CUnitDesignEntryWnd* row, CUnit* buyer, int32_t equipAfter)
{
    CCity* city = m_City.Get();
    const CGameItemType* type = row != nullptr ? row->PeekItemType() : nullptr;
    if (type == nullptr || buyer == nullptr || city == nullptr) {
        return;
    }
    // The one test of the gold before the purchase is posted: a double
    // click reaches here with the buttons' state unread.
    if (CanBuyTradeItem(buyer, type, city) == 0) {
        return;
    }
    buyer->RequestPurchaseItem(type->GetInternalName(), city, 1);
    PlayTradeCoinSound("GoldPouch");
    if (equipAfter != 0) {
        // The buyer's side waits for the item, whichever side shows it.
        MarkTradeAutoEquip(m_AutoEquip, type, buyer, m_SideOneUnit);
    }
}

void CTradeEquipmentWnd::SellItem(CUnitDesignEntryWnd* row, CUnit* seller)
{
    CCity* city = m_City.Get();
    if (row == nullptr || seller == nullptr || city == nullptr) {
        return;
    }
    if (row->IsChosen() != 0) {
        ToggleEquip(row, seller, 0);
    }
    SmartPtr<CGameItem> item;
    item.Attach(row->GetGameItem());
    const CGameItemType* type = item ? item->PeekItemType() : nullptr;
    // A city that does not buy the item (selling price 0) only had it
    // taken off.
    if (type == nullptr || CUnit::GetItemShopPrice(type, city, 1) == 0) {
        return;
    }
    seller->RequestSellItem(item.Get(), city);
    PlayTradeCoinSound("GoldCoins");
    ClearItemPanel();
}

void CTradeEquipmentWnd::ToggleEquip(CUnitDesignEntryWnd* row, CUnit* unit, int32_t rebuildActions)
{
    if (row == nullptr || unit == nullptr) {
        return;
    }
    SmartPtr<CGameItem> item;
    item.Attach(row->GetGameItem());
    const CGameItemType* type = item ? item->PeekItemType() : nullptr;
    auto* champion = dynamic_cast<CChampion*>(unit);
    switch (DecideTradeEquipToggle(unit, item.Get(), row->IsChosen())) {
    case TRADE_TOGGLE_UNEQUIP_ACCESSORY:
        unit->RequestUnequipAccessoryById(item->GetItemID());
        row->SetChosen(0);
        break;
    case TRADE_TOGGLE_NO_STACKING: {
        row->SetChosen(0);
        const std::string text = FormatScreenTextOrBare(
            "CTradeEquipmentWnd: NoStackingMsg", GetString("NoStackingMsg", 0, 0),
            {SFormatArg::Text(unit->GetName().c_str()), SFormatArg::Text(type->GetDisplayName().c_str())});
        const char* icon = type->GetIconFile(nullptr);
        const std::string picture =
            icon != nullptr && icon[0] != '\0' ? std::string(CUnitDesignEntryWnd::ITEM_ICON_FOLDER) + icon : "";
        GetGamePresentation().ShowMessageBox(GetString("NoStacking", 0, 0), text.c_str(), picture.c_str(), 1);
        break;
    }
    case TRADE_TOGGLE_EQUIP_ACCESSORY:
        unit->RequestEquipAccessoryById(item->GetItemID());
        row->SetChosen(1);
        break;
    case TRADE_TOGGLE_EQUIP_ITEM: {
        // What the item pushes off its slots loses its mark now, before the
        // unit reports the change.
        std::vector<CGameItem*> mates;
        CollectTradeSlotMates(*champion, *type, mates);
        for (CGameItem* mate : mates) {
            if (CUnitDesignEntryWnd* mateRow = FindRowOfItem(row->GetOwnerList(), mate)) {
                mateRow->SetChosen(0);
            }
            mate->Release();
        }
        unit->RequestEquipItem(type->GetSlotType(0), item.Get());
        row->SetChosen(1);
        break;
    }
    case TRADE_TOGGLE_UNEQUIP_ITEM:
        unit->UnequipItemObject(item.Get());
        row->SetChosen(0);
        break;
    default:
        break;
    }
    if (rebuildActions != 0) {
        BuildActions(row);
    }
}

void CTradeEquipmentWnd::ActivateRow(CUnitDesignEntryWnd* row)
{
    PlayNamedSound("click_apply");
    const int32_t side = row != nullptr ? GetSideOfRow(row) : 0;
    if (side == 0) {
        return;
    }
    const bool shopRow = m_ShopMode != 0 && (side == 1 ? m_SideOneIsShop : m_SideTwoIsShop) != 0;
    if (shopRow) {
        BuyItem(row, GetSideUnit(side == 1 ? 2 : 1), 0);
        return;
    }
    m_RememberedRowIndex = GetRowIndex(row, SideList(side));
    ToggleEquip(row, GetSideUnit(side), 1);
}

void CTradeEquipmentWnd::BeginDrag(CUnitDesignEntryWnd* row)
{
    if (row == nullptr) {
        return;
    }
    m_DraggedRow = row;
    SelectRow(row, true);
}

void CTradeEquipmentWnd::DropDraggedRow(uint32_t control)
{
    CUnitDesignEntryWnd* row = m_DraggedRow;
    m_DraggedRow = nullptr;
    if (row == nullptr) {
        return;
    }
    const int32_t side = GetSideOfRow(row);
    const bool toSideTwo = control == CONTROL_LIST_2 && side == 1;
    const bool toSideOne = control == CONTROL_LIST_1 && side == 2;
    if (!toSideTwo && !toSideOne) {
        return;
    }
    PlayNamedSound("click_itemselect");
    // A side at the shop shows no unit: nothing is traded to or from it.
    if (toSideTwo) {
        TradeItem(row, m_SideOneUnit, m_SideTwoUnit, 0);
    } else {
        TradeItem(row, m_SideTwoUnit, m_SideOneUnit, 0);
    }
    row->SetDragging(false, false);
}

void CTradeEquipmentWnd::EquipReceivedItem(int32_t definitionIndex, CCustomListBox* list, CUnit* unit)
{
    if (list == nullptr || unit == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
        auto* row = dynamic_cast<CUnitDesignEntryWnd*>(list->GetEntry(i));
        if (row == nullptr) {
            continue;
        }
        SmartPtr<CGameItem> item;
        item.Attach(row->GetGameItem());
        const CGameItemType* type = item ? item->PeekItemType() : nullptr;
        if (type == nullptr || type->GetSequenceNumber() != definitionIndex) {
            continue;
        }
        if (row->IsChosen() == 0) {
            ToggleEquip(row, unit, 0);
        }
        return;
    }
}
