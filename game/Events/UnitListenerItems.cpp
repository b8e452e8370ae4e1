// The unit's item orders: receiving, using, dropping, handing over, buying
// and selling items, and upgrading equipment. The deciding machine checks
// each order against its own state before applying it, so that a player
// cannot conjure items or gold.
#include "game/Events/UnitListener.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>

namespace
{
// The most items one hand-over or purchase may name.
constexpr int32_t MAX_ITEMS_PER_ORDER = 100;

// Gates the raw kind number of an "UpgradeEquipment" order before the deciding machine asks
// whether the upgrade can be paid for.
bool IsUpgradeKind(int32_t kind)
{
    return kind == CUnit::ACTION_UPGRADE_WEAPONS || kind == CUnit::ACTION_UPGRADE_ARMOR;
}

// The unit carries an item of the type (names compared without case).
bool HoldsItemOfType(const CUnit& unit, const char* typeName)
{
    SmartPtr<CGameItem> held;
    held.Attach(unit.FindPersonalItemByTypeName(typeName));
    return bool(held);
}

// The unit carries the item of that id, and it is of the type named
// (without case): an order naming one item moves or sells only that one.
bool HoldsItemWithId(const CUnit& unit, int32_t itemId, const char* typeName)
{
    SmartPtr<CGameItem> held;
    held.Attach(unit.FindPersonalItemById(itemId));
    // An item that is not held and an item without a type both give null here, so both answer
    // false.
    const CGameItemType* type = held ? held->PeekItemType() : nullptr;
    return type != nullptr && platform::EqualsNoCase(type->GetInternalName(), typeName);
}

// The accessory of that id the champion wears, with a reference; null for none.
CGameItem* FindWornAccessory(const CChampion& champion, int32_t itemId)
{
    // GetAccessory hands out a reference for each entry. The match keeps its reference and passes
    // it to the caller, who has to attach or release it; every other entry is released before the
    // loop goes on.
    for (uint32_t i = 0; i < champion.GetAccessoryCount(); ++i) {
        CGameItem* accessory = champion.GetAccessory(i);
        if (accessory != nullptr && accessory->GetItemID() == itemId) {
            return accessory;
        }
        if (accessory != nullptr) {
            accessory->Release();
        }
    }
    return nullptr;
}

// Why the deciding machine refuses a champion's equipment order, or null.
// carried: the personal item an equip order names (null when not held).
const char* ChampionItemOrderRefusal(const CChampion& champion, const std::string& order, int32_t slot,
                                     int32_t itemId, const std::string& typeName, const CGameItem* carried)
{
    // Four orders come through here. Equipping an item passes both the slot test and the
    // carried-item test, "UnequipItem" ends inside the slot test, "EquipAccessory" takes only the
    // carried-item test, and whatever is left is treated as taking an accessory off.
    const bool equip = order == CEventData_EquipItem::EVENT_NAME;
    if (equip || order == "UnequipItem") {
        // Valid slots run from 0 up to, but not including, SLOT_KIND_NONE. The accessory orders
        // arrive with slot -1 and must stay outside this block, or they would all be refused.
        if (slot < 0 || slot >= CChampion::SLOT_KIND_NONE) {
            return "the slot kind is out of range";
        }
        if (!equip) {
            return champion.HasItemWithSlotKind(slot) ? nullptr : "nothing is worn in that slot";
        }
    }
    if (equip || order == "EquipAccessory") {
        const CGameItemType* type = carried != nullptr ? carried->PeekItemType() : nullptr;
        if (type == nullptr) {
            return "the champion carries no such item";
        }
        // Accessories have their own order, so a plain equip turns them down even before looking
        // at the slot. The test after this one is its mirror: "EquipAccessory" accepts nothing but
        // accessories.
        if (equip && (type->GetIsAccessory() != 0 || !type->HasSlotType(slot))) {
            return "the item is not worn in that slot";
        }
        if (!equip && type->GetIsAccessory() == 0) {
            return "the item is no accessory";
        }
        return champion.CanEquipItem(carried, nullptr) != 0 ? nullptr : "the champion may not wear the item";
    }
    // Taking an accessory off.
    if (itemId != -1) {
        // An id other than -1 decides alone, and the type name is not looked at; the name counts
        // only when no id was given.
        SmartPtr<CGameItem> worn;
        worn.Attach(FindWornAccessory(champion, itemId));
        return worn ? nullptr : "the champion wears no accessory of that id";
    }
    return champion.HasAccessoryNamed(typeName.c_str()) ? nullptr : "the champion wears no accessory of that name";
}
} // namespace

// Logs the reason and marks the event refused, but does not stop the caller: each caller has to
// return by itself before it reaches the step that applies the order.
void CUnitListener::RefuseItemOrder(CEvent& event, const char* order, const char* why)
{
    EchoDebugMessage("%s: CUnitListener: \"%s\" for unit %d refused: %s", RefusalLevel(event), order,
                     m_Unit->GetObjectID(), why);
    SetOutcome(event, OUTCOME_REFUSED);
}

// Differs from RefuseItemOrder in its log level, which is a fixed ERROR instead of the one
// RefusalLevel picks for the event.
void CUnitListener::RefuseUnknownItemType(CEvent& event, const char* order)
{
    EchoDebugMessage("ERROR: CUnitListener: \"%s\" for unit %d refused: no item type of that name", order,
                     m_Unit->GetObjectID());
    SetOutcome(event, OUTCOME_REFUSED);
}

// Equip and use events are handled by their number; any other number goes on as a hand-over, where
// the cast of the payload filters out records of another type.
void CUnitListener::OnItemEvent(CEvent& event, int32_t which)
{
    if (event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    if (which == EVENT_EQUIP_ITEM) {
        const auto* record = dynamic_cast<const CEventData_EquipItem*>(event.GetPayload());
        if (record != nullptr) {
            OnChampionItemOrder(event, CEventData_EquipItem::EVENT_NAME, record->GetValue(), record->GetItemID(),
                                std::string());
        }
        return;
    }
    if (which == EVENT_USE_ITEM) {
        const auto* record = dynamic_cast<const CEventData_UseItem*>(event.GetPayload());
        if (record == nullptr) {
            return;
        }
        // The use has to stand first in this condition: it is the action itself and runs on every
        // machine. The second half only decides whether a failure counts as a refusal, so swapping
        // the two would stop the other machines from using the item.
        if (m_Unit->UsePersonalItemByName(record->GetItemName().c_str()) == 0 && IsDecidingMachine()) {
            RefuseItemOrder(event, "Event_UseItem", "no usable item of that name");
            return;
        }
        SetOutcome(event, OUTCOME_APPLIED);
        return;
    }
    const auto* record = dynamic_cast<const CEventData_TradeItemToUnit*>(event.GetPayload());
    CWorld* world = GetWorld();
    if (record == nullptr || world == nullptr) {
        return;
    }
    SmartPtr<CUnit> receiver;
    receiver.Attach(world->GetUnitByID(record->GetReceiverID()));
    // Older records name only a type: the first items of that type go.
    const bool byId = record->GetItemID() != -1;
    if (IsDecidingMachine()) {
        // A hand-over between two units of one owner that stand together,
        // of items the giver holds.
        const char* why = nullptr;
        // The order of these tests matters: the receiver must be known to exist before its owner
        // and tile are read. Only the first reason found is reported.
        if (!receiver || receiver.Get() == m_Unit) {
            why = "no other receiving unit";
        } else if (receiver->GetOwner() != m_Unit->GetOwner()) {
            // The distance counts diagonals as one step, and the same tile is fine too: from (4,
            // 4) a receiver at (5, 5) is at distance 1 and passes, while one at (6, 4) is at
            // distance 2 and is refused.
            why = "the receiver belongs to another player";
        } else if (CBasicGameObject::ComputeTileDistance(m_Unit->GetTileX(), m_Unit->GetTileY(), receiver->GetTileX(),
                                                         receiver->GetTileY(),
                                                         CBasicGameObject::METRIC_CHEBYSHEV) > 1) {
            why = "the receiver is not next to the unit";
        } else if (record->GetValue() < 0 || record->GetValue() > MAX_ITEMS_PER_ORDER) {
            // The count is checked for orders by id as well, although only a hand-over by type
            // uses it. Both ends are allowed, so 0 and 100 pass and 101 is refused.
            why = "the count is out of range";
        } else if (byId && !HoldsItemWithId(*m_Unit, record->GetItemID(), record->GetItemName().c_str())) {
            why = "the unit holds no item of that id and type";
        } else if (!byId && !HoldsItemOfType(*m_Unit, record->GetItemName().c_str())) {
            why = "the unit holds no item of that type";
        }
        if (why != nullptr) {
            RefuseItemOrder(event, "Event_TradeItemToUnit", why);
            return;
        }
    }
    if (byId) {
        m_Unit->GivePersonalItemToUnit(record->GetItemID(), receiver.Get());
    } else {
        m_Unit->GiveItemsOfTypeToUnit(record->GetItemName().c_str(), receiver.Get(), record->GetValue());
    }
    SetOutcome(event, OUTCOME_APPLIED);
}

// The result tells whether the command was an item command, not whether it succeeded: a refused
// order still returns true. False leaves the event untouched, so a caller can try other handlers.
// Branches that return early leave the outcome to the method they called or to the refusal; the
// rest share the ending below.
bool CUnitListener::OnItemCommand(CEvent& event, const CEventData_GenericUnitMsg& record)
{
    const std::string& command = record.GetCommand();
    const bool deciding = IsDecidingMachine();
    if (command == "AddPersonalItem" || command == "AddPersonalItemPopup") {
        OnAddPersonalItem(event, record, command == "AddPersonalItemPopup" ? 1 : 0);
    } else if (command == "RemovePersonalItem") {
        m_Unit->RemovePersonalItemById(record.GetValue(), 1);
    } else if (command == "UsePersonalItem") {
        if (m_Unit->UsePersonalItemById(record.GetValue()) == 0 && deciding) {
            RefuseItemOrder(event, "UsePersonalItem", "the unit holds no usable item of that id");
            return true;
        }
    } else if (command == "DropPersonalItem" || command == "TradePersonalItemToUnit") {
        if (m_Unit->DropPersonalItem(record.GetValue()) == 0 && deciding) {
            RefuseItemOrder(event, command.c_str(), "the unit holds no item of that id");
            return true;
        }
    } else if (command == "PurchaseItem" || command == "SellItem") {
        OnPurchaseOrSale(event, record, command == "PurchaseItem");
        return true;
    } else if (command == "UpgradeEquipment") {
        std::string why;
        // A wrong kind stops the condition before CanAffordEquipmentUpgrade can fill in a reason,
        // so the text stays empty and the fixed wording is logged instead.
        if (deciding && (!IsUpgradeKind(record.GetValue()) ||
                         m_Unit->CanAffordEquipmentUpgrade(record.GetValue(), &why) == 0)) {
            RefuseItemOrder(event, "UpgradeEquipment", why.empty() ? "not an upgrade kind" : why.c_str());
            return true;
        }
        m_Unit->UpgradeEquipment(record.GetValue());
    } else if (command == "UnequipItem") {
        // The record's value means a slot here, and -1 stands for "no item id". The accessory
        // orders below use the same value as an item id and pass -1 as the slot, so the two
        // arguments must not be swapped.
        OnChampionItemOrder(event, command, record.GetValue(), -1, std::string());
        return true;
    } else if (command == "EquipAccessory" || command == "UnequipAccessory") {
        OnChampionItemOrder(event, command, -1, record.GetValue(), record.GetText());
        return true;
    } else {
        return false;
    }
    // OnAddPersonalItem may have refused the event without telling this method; the test keeps
    // that refusal from being overwritten as applied.
    if (event.GetResult() != OUTCOME_REFUSED) {
        SetOutcome(event, OUTCOME_APPLIED);
    }
    return true;
}

// Common end of the equip and unequip orders. The deciding machine validates first and returns on
// a refusal; every machine that gets past that point makes the same change. The value is a slot
// kind and is used only by the two slot orders.
void CUnitListener::OnChampionItemOrder(CEvent& event, const std::string& order, int32_t value, int32_t itemId,
                                        const std::string& typeName)
{
    auto* champion = dynamic_cast<CChampion*>(m_Unit);
    if (champion == nullptr) {
        // Only champions wear items one by one; for any other unit the
        // order means nothing.
        if (IsDecidingMachine()) {
            RefuseItemOrder(event, order.c_str(), "the unit is no champion");
        }
        return;
    }
    const bool byId = itemId != -1;
    SmartPtr<CGameItem> carried;
    // Only the orders that put something on need an item from the unit's own store. For the others
    // the pointer stays null, and the refusal check does not read it.
    if (order == CEventData_EquipItem::EVENT_NAME || order == "EquipAccessory") {
        carried.Attach(byId ? champion->FindPersonalItemById(itemId)
                            : champion->FindPersonalItemByTypeName(typeName.c_str()));
    }
    if (IsDecidingMachine()) {
        const char* why = ChampionItemOrderRefusal(*champion, order, value, itemId, typeName, carried.Get());
        if (why != nullptr) {
            RefuseItemOrder(event, order.c_str(), why);
            return;
        }
    }
    if (order == CEventData_EquipItem::EVENT_NAME) {
        champion->EquipItemById(value, itemId);
    } else if (order == "UnequipItem") {
        champion->UnequipSlot(value);
    } else if (order == "EquipAccessory") {
        // Machines that do not decide skipped the check above, so the item may be missing here;
        // then nothing is put on.
        if (carried) {
            champion->EquipAccessory(carried.Get());
        }
    } else if (byId) {
        // UnequipAccessoryByName wants a type name, so the id is first turned into the worn
        // accessory and then into its name.
        SmartPtr<CGameItem> worn;
        worn.Attach(FindWornAccessory(*champion, itemId));
        if (worn) {
            champion->UnequipAccessoryByName(worn->GetTypeName().c_str());
        }
    } else {
        champion->UnequipAccessoryByName(typeName.c_str());
    }
    SetOutcome(event, OUTCOME_APPLIED);
}

// Giving an item takes two passes of the same command. The first carries NO_ID: the deciding
// machine makes the item and posts the command again with the new id, while the others do nothing.
// In the second pass the roles are reversed. If the new item gets id 57, the repeated command
// carries 57, the deciding machine ignores it, and each other machine creates item 57. Both sides
// thereby hold the item under one id, and no side makes it twice.
void CUnitListener::OnAddPersonalItem(CEvent& event, const CEventData_GenericUnitMsg& record, int32_t popup)
{
    const bool deciding = IsDecidingMachine();
    // Only the deciding machine asks for items (RequestAddPersonalItem):
    // one arriving from another machine is forged.
    if (deciding && IsFromPeer(event)) {
        RefuseItemOrder(event, record.GetCommand().c_str(), "items are given by the deciding machine only");
        return;
    }
    if (record.GetValue() != CGameItem::NO_ID) {
        // The deciding machine made the item when it first saw the command;
        // the others make it under the id it chose.
        if (!deciding) {
            // The pointer is there just to release the reference that CreatePersonalItem returns;
            // the unit was given the item inside that call.
            SmartPtr<CGameItem> item;
            item.Attach(CreatePersonalItem(record, popup, record.GetValue()));
        }
        return;
    }
    if (!deciding) {
        return;
    }
    SmartPtr<CGameItem> item;
    item.Attach(CreatePersonalItem(record, popup, CGameItem::NO_ID));
    // A missing item can have several causes, so the type is looked up again to choose the
    // message: a known type with a world limit is reported as used up, anything else as an unknown
    // type.
    if (!item) {
        SmartPtr<CGameItemType> known;
        known.Attach(FindGameItemType(record.GetText().c_str(), 0));
        if (known && known->GetLimitInWorld() != 0) {
            // The rules' answer, not a fault: a shop offers a limited item
            // whatever its count (so a purchase may find none left), and
            // two requests for one can meet (players decide on their threads).
            const std::string why = "the world holds as many " + record.GetText() + " as it may";
            RefuseItemOrder(event, record.GetCommand().c_str(), why.c_str());
            return;
        }
        RefuseUnknownItemType(event, record.GetCommand().c_str());
        return;
    }
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return;
    }
    // The command name is repeated unchanged, so the popup variant stays a popup on the other
    // machines, and both options travel along. The item id takes the place of NO_ID, which is what
    // marks this as the second pass.
    auto* again = new (std::nothrow) CEventData_GenericUnitMsg(record.GetCommand(), record.GetText(),
                                                               item->GetItemID(), SVector3(), record.GetOptionA(),
                                                               record.GetOptionB());
    if (again != nullptr) {
        centre->PostTo(GetListenerID(), CEvent(CEventData_GenericUnitMsg::EVENT_NAME, again));
    }
}

// Makes the item and puts it into the unit's store in one step. Returns null when the type is
// unknown, there is no world, or the world makes no item; otherwise the caller has to take over
// the returned reference. The id is either NO_ID or the one the deciding machine chose.
CGameItem* CUnitListener::CreatePersonalItem(const CEventData_GenericUnitMsg& record, int32_t popup, int32_t itemId)
{
    SmartPtr<CGameItemType> type;
    type.Attach(FindGameItemType(record.GetText().c_str(), 1));
    CWorld* world = GetWorld();
    if (!type || world == nullptr) {
        return nullptr;
    }
    CGameItem* item = world->CreateItem(type.Get(), itemId);
    if (item != nullptr) {
        m_Unit->AddPersonalItem(item, popup, 0, record.GetOptionA(), record.GetOptionB());
    }
    return item;
}

// In this record the text names the item type and the value is a city id, with -1 for no city
// named. A purchase reads its count from option A; a sale may name one item by id. The checks run
// on the deciding machine alone, and the other machines go straight to the trade at the end.
void CUnitListener::OnPurchaseOrSale(CEvent& event, const CEventData_GenericUnitMsg& record, bool purchase)
{
    const char* order = purchase ? "PurchaseItem" : "SellItem";
    SmartPtr<CGameItemType> type;
    type.Attach(FindGameItemType(record.GetText().c_str(), 0));
    CWorld* world = GetWorld();
    SmartPtr<CCity> city;
    // A city id that matches nothing leaves the pointer null, just as -1 does; the comparison
    // further down tells the two apart by looking at the id again.
    if (world != nullptr && record.GetValue() != -1) {
        city.Attach(world->GetCityByID(record.GetValue()));
    }
    if (IsDecidingMachine()) {
        // The item and the payment first, then the place.
        if (!type) {
            RefuseUnknownItemType(event, order);
            return;
        }
        if (purchase) {
            const CPlayer* owner = PeekWorldPlayer(m_Unit->GetOwner());
            const float price = float(CUnit::GetItemShopPrice(type.Get(), city.Get(), 0));
            if (record.GetOptionA() < 0 || record.GetOptionA() > MAX_ITEMS_PER_ORDER) {
                RefuseItemOrder(event, order, "the count is out of range");
                return;
            }
            // A unit without an owner cannot buy at all. An AI owner passes whatever gold it has,
            // so the price is compared for the other players only.
            if (owner == nullptr || (!owner->IsAI() && owner->GetGold() < price)) {
                RefuseItemOrder(event, order, "the owner cannot pay");
                return;
            }
        } else if (record.GetItemID() != -1 &&
                   !HoldsItemWithId(*m_Unit, record.GetItemID(), type->GetInternalName())) {
            RefuseItemOrder(event, order, "the unit holds no item of that id and type");
            return;
        } else if (!HoldsItemOfType(*m_Unit, type->GetInternalName())) {
            // A sale without an item id is judged by this test alone. One whose id matched comes
            // here too and has to hold an item of the type as well.
            RefuseItemOrder(event, order, "the unit holds no item of that type");
            return;
        }
        CCity* shopCity = nullptr;
        std::string why;
        const int32_t mayShop = m_Unit->CanShopHere(&why, &shopCity);
        SmartPtr<CCity> shop;
        // The city is attached before the answer is looked at, so its reference is released on the
        // refusals below as well.
        shop.Attach(shopCity);
        if (mayShop == 0) {
            RefuseItemOrder(event, order, why.empty() ? "the unit may not shop here" : why.c_str());
            return;
        }
        // With -1 the order leaves the place open and this test is skipped. Otherwise both
        // pointers must be the same city: an order naming city 8 from a unit that shops in city 3
        // is refused.
        if (record.GetValue() != -1 && city.Get() != shop.Get()) {
            RefuseItemOrder(event, order, "the city is not where the unit shops");
            return;
        }
    }
    if (purchase) {
        m_Unit->PurchaseItem(type.Get(), city.Get(), record.GetOptionA());
    } else {
        m_Unit->SellItem(type.Get(), city.Get(), record.GetItemID());
    }
    SetOutcome(event, OUTCOME_APPLIED);
}
