#include "game/Screens/UnitScreens/TradeEquipmentActions.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
TradeAction MakeTradeAction(int32_t code, const char* key)
{
    TradeAction action;
    action.code = code;
    action.buttonText = key;
    action.toolTipText = key;
    return action;
}

TradeAction MakeHiddenTradeAction()
{
    TradeAction action;
    action.hidden = 1;
    return action;
}

// Buy (5) or buy and equip (6) for the buyer: disabled with
// "CannotBuyNotEnoughGold" when the owner cannot pay; a buy and equip
// that can be paid is further checked by the buyer's champion.
TradeAction MakeTradeBuyAction(int32_t code, const STradeActionSituation& situation, const CUnit* buyer)
{
    TradeAction action = MakeTradeAction(code, code == TRADE_ACTION_BUY ? "Buy" : "Buy&Equip");
    if (CanBuyTradeItem(buyer, situation.itemType, situation.city) == 0) {
        action.enabled = 0;
        action.toolTipText = "CannotBuyNotEnoughGold";
        return action;
    }
    if (code == TRADE_ACTION_BUY_AND_EQUIP) {
        SetTradeEquipActionState(action, buyer, situation.itemType, 1);
    }
    return action;
}

// Unequip for a marked row; else Equip, checked by the unit's champion
// when active, disabled when not.
TradeAction MakeTradeEquipToggleAction(const STradeActionSituation& situation, const CUnit* unit, bool active)
{
    if (situation.rowEquipped != 0) {
        return MakeTradeAction(TRADE_ACTION_UNEQUIP, "Unequip");
    }
    TradeAction action = MakeTradeAction(TRADE_ACTION_EQUIP, "Equip");
    if (!active) {
        action.enabled = 0;
        return action;
    }
    SetTradeEquipActionState(action, unit, situation.itemType, 1);
    return action;
}
} // namespace

// | situation                         | first              | second                       | third                        |
// | shop row (own side is the shop)   | Buy (other unit)   | Buy and equip, active        | Equip for the other, inactive|
// | own row, other side the shop      | Sell               | Buy and equip, inactive      | Equip or unequip, active     |
// | two units                         | Trade              | Trade and equip (other unit) | Equip or unequip, active     |
// | equip-only, no shop side          | Equip or unequip   | hidden                       | hidden                       |
std::vector<TradeAction> BuildTradeActions(const STradeActionSituation& situation)
{
    std::vector<TradeAction> actions;
    const bool shopSide = situation.ownSideIsShop != 0 || situation.otherSideIsShop != 0;
    if (situation.equipOnly != 0) {
        if (!shopSide) {
            actions.push_back(MakeTradeEquipToggleAction(situation, situation.ownUnit, true));
            actions.push_back(MakeHiddenTradeAction());
            actions.push_back(MakeHiddenTradeAction());
        }
        return actions;
    }
    if (situation.ownSideIsShop != 0) {
        // A shop row is a type, never a worn item: its Equip only shows
        // what the buyer could do after buying.
        STradeActionSituation shopRow = situation;
        shopRow.rowEquipped = 0;
        actions.push_back(MakeTradeBuyAction(TRADE_ACTION_BUY, situation, situation.otherUnit));
        actions.push_back(MakeTradeBuyAction(TRADE_ACTION_BUY_AND_EQUIP, situation, situation.otherUnit));
        actions.push_back(MakeTradeEquipToggleAction(shopRow, situation.otherUnit, false));
        return actions;
    }
    if (situation.otherSideIsShop != 0) {
        actions.push_back(MakeTradeAction(TRADE_ACTION_SELL, "Sell"));
        TradeAction buyAndEquip = MakeTradeAction(TRADE_ACTION_BUY_AND_EQUIP, "Buy&Equip");
        buyAndEquip.enabled = 0;
        actions.push_back(buyAndEquip);
        actions.push_back(MakeTradeEquipToggleAction(situation, situation.ownUnit, true));
        return actions;
    }
    actions.push_back(MakeTradeAction(TRADE_ACTION_TRADE, "Trade"));
    TradeAction tradeAndEquip = MakeTradeAction(TRADE_ACTION_TRADE_AND_EQUIP, "Trade&Equip");
    SetTradeEquipActionState(tradeAndEquip, situation.otherUnit, situation.itemType, 1);
    actions.push_back(tradeAndEquip);
    actions.push_back(MakeTradeEquipToggleAction(situation, situation.ownUnit, true));
    return actions;
}

int32_t GetTradeActionIndexOfButton(uint32_t control)
{
    for (uint32_t i = 0; i < TRADE_ACTION_BUTTON_COUNT; ++i) {
        if (TRADE_ACTION_BUTTONS[i] == control) {
            return int32_t(i);
        }
    }
    return -1;
}

const char* GetTradeEquipReasonKey(int32_t reason)
{
    switch (reason) {
    case 0:
        return "Equip";
    case 2:
        return "CannotEquip";
    case 4:
        return "CannotEquipEncumberance";
    case 5:
        return "CannotEquipLevelRequirement";
    case 6:
        return "CannotEquipMaxAccessories";
    case 7:
        return "CannotEquipAccessoryAlreadyEquipped";
    default:
        // No type, or a unit type that cannot use the item: the champion
        // would refuse the order, so the button says so instead of
        // promising an equip that never happens.
        return "CannotUse";
    }
}

void ApplyTradeEquipReason(TradeAction& action, int32_t reason, int32_t enabled)
{
    action.toolTipText = GetTradeEquipReasonKey(reason);
    action.enabled = reason == 0 ? enabled : 0;
}

void SetTradeEquipActionState(TradeAction& action, const CUnit* unit, CGameItemType* itemType, int32_t enabled)
{
    const auto* champion = dynamic_cast<const CChampion*>(unit);
    int32_t reason = 3;
    if (champion != nullptr) {
        champion->CanEquip(itemType, &reason);
    }
    ApplyTradeEquipReason(action, reason, enabled);
}

int32_t CanBuyTradeItem(const CUnit* buyer, const CGameItemType* itemType, const CCity* city)
{
    const CPlayer* owner = buyer != nullptr ? PeekWorldPlayer(buyer->GetOwner()) : nullptr;
    if (owner == nullptr || itemType == nullptr) {
        return 0;
    }
    // Gold may run negative (upkeep into debt): a debtor buys nothing, not
    // even what costs nothing, and a debt under one gold would truncate to
    // 0. Else whole gold, held within an int, against the price.
    const float gold = owner->GetGold();
    if (gold < 0.0f) {
        return 0;
    }
    return int32_t(std::min(gold, 2147483520.0f)) >= CUnit::GetItemShopPrice(itemType, city, 0) ? 1 : 0;
}

bool IsTradeItemWearable(const CGameItemType* itemType)
{
    if (itemType == nullptr) {
        return false;
    }
    if (itemType->GetIsAccessory() != 0) {
        return true;
    }
    // As the champion decides it: a slot kind it can be worn in.
    for (int32_t slot : itemType->GetSlotTypeList()) {
        if (slot >= 0 && slot < CChampion::SLOT_KIND_NONE) {
            return true;
        }
    }
    return false;
}

int32_t DecideTradeEquipToggle(const CUnit* unit, const CGameItem* item, int32_t equippedMark)
{
    const auto* champion = dynamic_cast<const CChampion*>(unit);
    const CGameItemType* type = item != nullptr ? item->PeekItemType() : nullptr;
    if (champion == nullptr || type == nullptr) {
        return TRADE_TOGGLE_NOTHING;
    }
    if (type->GetIsAccessory() != 0) {
        if (equippedMark != 0) {
            return TRADE_TOGGLE_UNEQUIP_ACCESSORY;
        }
        if (champion->HasAccessoryNamed(type->GetInternalName())) {
            return TRADE_TOGGLE_NO_STACKING;
        }
        return champion->CanEquipItem(item, nullptr) != 0 ? TRADE_TOGGLE_EQUIP_ACCESSORY : TRADE_TOGGLE_NOTHING;
    }
    if (!IsTradeItemWearable(type)) {
        return TRADE_TOGGLE_NOTHING;
    }
    if (equippedMark != 0) {
        return TRADE_TOGGLE_UNEQUIP_ITEM;
    }
    return champion->CanEquipItem(item, nullptr) != 0 ? TRADE_TOGGLE_EQUIP_ITEM : TRADE_TOGGLE_NOTHING;
}

void CollectTradeSlotMates(const CChampion& champion, const CGameItemType& itemType, std::vector<CGameItem*>& out)
{
    const size_t first = out.size();
    for (int32_t slot : itemType.GetSlotTypeList()) {
        CGameItem* worn = champion.GetEquippedItem(slot);
        if (worn == nullptr) {
            continue;
        }
        // A two-handed weapon fills two slots: it goes once.
        if (std::find(out.begin() + std::ptrdiff_t(first), out.end(), worn) != out.end()) {
            worn->Release();
            continue;
        }
        out.push_back(worn);
    }
}

void MarkTradeAutoEquip(STradeAutoEquip& state, const CGameItemType* itemType, const CUnit* receiver,
                        const CUnit* sideOneUnit)
{
    if (!IsTradeItemWearable(itemType)) {
        return;
    }
    const bool sideOne = receiver != nullptr && receiver == sideOneUnit;
    state.definitionIndex = itemType->GetSequenceNumber();
    state.pendingSideOne = sideOne ? 1 : 0;
    state.pendingSideTwo = sideOne ? 0 : 1;
}
