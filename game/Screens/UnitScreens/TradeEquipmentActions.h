#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CChampion;
class CGameItem;
class CGameItemType;
class CUnit;

// The rules of the trade equipment window's item panel that need no window:
// which three actions a selected row offers, when each is enabled and why
// not, whether a buyer can pay, what an equip toggle does, which worn items
// a newly worn one takes off, and which side waits to equip a received item.
// The window (CTradeEquipmentWnd, TradeEquipmentWndActions.cpp) turns them
// into buttons and unit requests; the unit details screen's equipment tab
// shares the equip reasons. Tests call them on bare units.
//
// Texts are carried as key names of the string table "TradeEquipmentWnd";
// the window looks them up when it fills its buttons.
//
// Threads: game thread (they read units, champions and players).

// The action codes of TradeAction::code.
enum ETradeActionCode : int32_t
{
    TRADE_ACTION_NONE = 0,
    TRADE_ACTION_TRADE = 1,
    TRADE_ACTION_TRADE_AND_EQUIP = 2,
    TRADE_ACTION_EQUIP = 3,
    TRADE_ACTION_UNEQUIP = 4,
    TRADE_ACTION_BUY = 5,
    TRADE_ACTION_BUY_AND_EQUIP = 6,
    TRADE_ACTION_SELL = 7
};

// The panel's buttons: the first action goes to the first of these, the
// second to the second, the third to the third.
constexpr uint32_t TRADE_ACTION_BUTTON_COUNT = 3;
constexpr uint32_t TRADE_ACTION_BUTTONS[TRADE_ACTION_BUTTON_COUNT] = {21, 20, 19};

// One action of the item panel.
struct TradeAction
{
    int32_t code = TRADE_ACTION_NONE;
    int32_t enabled = 1;
    int32_t hidden = 0;
    std::string buttonText;    // a key of table "TradeEquipmentWnd"; empty for none
    std::string toolTipText;   // a key of table "TradeEquipmentWnd"; empty for none
};

// What the panel knows of the selected row, seen from the side whose list
// holds it ("own"); the other side is "other". Everything is borrowed.
struct STradeActionSituation
{
    int32_t equipOnly = 0;
    int32_t ownSideIsShop = 0;
    int32_t otherSideIsShop = 0;
    int32_t rowEquipped = 0;                 // the row's chosen (equipped) mark
    CGameItemType* itemType = nullptr;       // the row's type, or its item's type
    const CUnit* ownUnit = nullptr;          // null on the shop side
    const CUnit* otherUnit = nullptr;        // null on the shop side
    const CCity* city = nullptr;             // the window's city, may be null
};

// The actions for the row, first to third (see the table in the .cpp):
// three of them, or none in equip-only mode with a shop side.
std::vector<TradeAction> BuildTradeActions(const STradeActionSituation& situation);

// The action index (0..2) behind one of TRADE_ACTION_BUTTONS; -1 for
// another control.
int32_t GetTradeActionIndexOfButton(uint32_t control);

// The key explaining a CChampion::CanEquip reason: "Equip" for 0,
// "CannotEquip" 2, "CannotEquipEncumberance" 4,
// "CannotEquipLevelRequirement" 5, "CannotEquipMaxAccessories" 6,
// "CannotEquipAccessoryAlreadyEquipped" 7, and "CannotUse" for 1, 3 and
// any other value: a click would change nothing.
const char* GetTradeEquipReasonKey(int32_t reason);

// An equip action under the reason: 0 sets the "Equip" tooltip and the
// enabled state asked for; every other reason disables it with the
// reason's key as tooltip. The button text stays.
void ApplyTradeEquipReason(TradeAction& action, int32_t reason, int32_t enabled);
// ApplyTradeEquipReason with the unit's champion's CanEquip answer for the
// type. A unit that is no champion (or none) cannot equip: reason 3.
void SetTradeEquipActionState(TradeAction& action, const CUnit* unit, CGameItemType* itemType, int32_t enabled);

// The buyer's owner's gold truncated to a whole number is at least the
// type's buying price at the city: 1, else 0. Negative gold buys nothing,
// not even a free item. 0 without a buyer, an owner or a type.
int32_t CanBuyTradeItem(const CUnit* buyer, const CGameItemType* itemType, const CCity* city);

// The type can be worn in a slot (0..11) or as an accessory: only then
// does an equip after a trade or purchase wait for the item.
bool IsTradeItemWearable(const CGameItemType* itemType);

// What an equip toggle of an item row does for the unit.
enum ETradeEquipToggle : int32_t
{
    TRADE_TOGGLE_NOTHING = 0,
    TRADE_TOGGLE_UNEQUIP_ACCESSORY,   // RequestUnequipAccessoryById; the mark cleared
    TRADE_TOGGLE_NO_STACKING,         // an accessory of that type is worn: the mark cleared, "NoStacking" shown
    TRADE_TOGGLE_EQUIP_ACCESSORY,     // RequestEquipAccessoryById; the mark set
    TRADE_TOGGLE_EQUIP_ITEM,          // slot mates unmarked, RequestEquipItem (first slot); the mark set
    TRADE_TOGGLE_UNEQUIP_ITEM         // UnequipItemObject; the mark cleared
};
// By the row's mark: only a champion equips, an item the champion refuses
// (CanEquipItem) is not put on, an item without a type does nothing.
int32_t DecideTradeEquipToggle(const CUnit* unit, const CGameItem* item, int32_t equippedMark);

// The worn items that wearing an item of the type takes off: for each slot
// of the type, the champion's item in it, each item once, in slot order;
// a reference each for the caller.
void CollectTradeSlotMates(const CChampion& champion, const CGameItemType& itemType, std::vector<CGameItem*>& out);

// The equip that waits for a received item: the definition index
// (CDataDefObject::GetSequenceNumber) of its type and the side that equips
// it when its item list is next refilled.
struct STradeAutoEquip
{
    int32_t definitionIndex = -1;
    int32_t pendingSideOne = 0;
    int32_t pendingSideTwo = 0;
};
// After a trade or purchase with equip: the side showing the receiver
// waits (side one when the receiver is sideOneUnit, else side two), the
// other side's wait is dropped. Nothing for a type that is not wearable.
void MarkTradeAutoEquip(STradeAutoEquip& state, const CGameItemType* itemType, const CUnit* receiver,
                        const CUnit* sideOneUnit);
