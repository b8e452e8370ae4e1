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

bool IsUpgradeKind(int32_t kind)
{
    return kind == CUnit::ACTION_UPGRADE_WEAPONS || kind == CUnit::ACTION_UPGRADE_ARMOR;
}

// A received record: sent by another machine.
bool IsFromNetwork(const CEvent& event)
{
    const auto* record = dynamic_cast<const COrvaneEventData*>(event.GetPayload());
    return record != nullptr && record->GetSenderPlayer() != COrvaneEventData::LOCAL_SENDER;
}

// "UnequipItem" takes off the slot's item; the accessory commands name the
// item by id when the integer is not -1, else by type name. 1 when done.
int32_t OnChampionWear(CChampion& champion, const CEventData_GenericUnitMsg& record)
{
    const std::string& command = record.GetCommand();
    if (command == "UnequipItem") {
        return champion.UnequipSlot(record.GetValue());
    }
    if (command == "EquipAccessory") {
        if (record.GetValue() == -1) {
            return champion.EquipAccessoryByName(record.GetText().c_str());
        }
        // Only a carried item: any other id would take it from its holder.
        SmartPtr<CGameItem> item;
        item.Attach(champion.FindPersonalItemById(record.GetValue()));
        return item ? champion.EquipAccessory(item.Get()) : 0;
    }
    if (record.GetValue() == -1) {
        return champion.UnequipAccessoryByName(record.GetText().c_str());
    }
    for (uint32_t i = 0;; ++i) {
        SmartPtr<CGameItem> worn;
        worn.Attach(champion.GetAccessory(i));
        if (!worn) {
            return 0;
        }
        if (worn->GetItemID() == record.GetValue()) {
            return champion.UnequipAccessoryByType(worn->PeekItemType());
        }
    }
}

int32_t CountItemsOfType(const CUnit& unit, const char* typeName)
{
    int32_t count = 0;
    for (uint32_t i = 0; i < unit.GetPersonalItemCount(); ++i) {
        const CGameItem* item = unit.PeekPersonalItem(i);
        if (item != nullptr && platform::EqualsNoCase(item->GetTypeName().c_str(), typeName)) {
            ++count;
        }
    }
    return count;
}
} // namespace

void CUnitListener::RefuseItemOrder(CEvent& event, const char* order, const char* why)
{
    EchoDebugMessage("ERROR: CUnitListener: \"%s\" for unit %d refused: %s", order, m_Unit->GetObjectID(), why);
    SetOutcome(event, OUTCOME_REFUSED);
}

void CUnitListener::OnItemEvent(CEvent& event, int32_t which)
{
    if (event.GetResult() == OUTCOME_REFUSED) {
        return;
    }
    if (which == EVENT_EQUIP_ITEM) {
        // Other units wear no personal items: the order does nothing.
        auto* champion = dynamic_cast<CChampion*>(m_Unit);
        const auto* record = dynamic_cast<const CEventData_EquipItem*>(event.GetPayload());
        if (champion == nullptr || record == nullptr) {
            return;
        }
        // Only an item the champion carries is worn: any other id would take
        // the item from its holder or the world's stock.
        SmartPtr<CGameItem> item;
        item.Attach(champion->FindPersonalItemById(record->GetItemID()));
        int32_t reason = 0;
        if (IsDecidingMachine()) {
            const char* why = nullptr;
            if (!item) {
                why = "the champion carries no item of that id";
            } else if (champion->CanEquipItem(item.Get(), &reason) == 0) {
                why = "the champion may not wear the item";
            }
            if (why != nullptr) {
                RefuseItemOrder(event, "Event_EquipItem", why);
                return;
            }
        }
        if (champion->EquipItem(record->GetValue(), item.Get()) == 0 && IsDecidingMachine()) {
            RefuseItemOrder(event, "Event_EquipItem", "the slot kind is out of range");
            return;
        }
        SetOutcome(event, OUTCOME_APPLIED);
        return;
    }
    if (which == EVENT_USE_ITEM) {
        const auto* record = dynamic_cast<const CEventData_UseItem*>(event.GetPayload());
        if (record == nullptr) {
            return;
        }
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
    if (IsDecidingMachine()) {
        // A hand-over between two units of one owner that stand together,
        // of items the giver holds.
        const char* why = nullptr;
        if (!receiver || receiver.Get() == m_Unit) {
            why = "no other receiving unit";
        } else if (receiver->GetOwner() != m_Unit->GetOwner()) {
            why = "the receiver belongs to another player";
        } else if (CBasicGameObject::ComputeTileDistance(m_Unit->GetTileX(), m_Unit->GetTileY(), receiver->GetTileX(),
                                                         receiver->GetTileY(),
                                                         CBasicGameObject::METRIC_CHEBYSHEV) > 1) {
            why = "the receiver is not next to the unit";
        } else if (record->GetValue() < 0 || record->GetValue() > MAX_ITEMS_PER_ORDER) {
            why = "the count is out of range";
        } else if (CountItemsOfType(*m_Unit, record->GetItemName().c_str()) == 0) {
            why = "the unit holds no item of that type";
        }
        if (why != nullptr) {
            RefuseItemOrder(event, "Event_TradeItemToUnit", why);
            return;
        }
    }
    m_Unit->GiveItemsOfTypeToUnit(record->GetItemName().c_str(), receiver.Get(), record->GetValue());
    SetOutcome(event, OUTCOME_APPLIED);
}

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
        if (deciding && (!IsUpgradeKind(record.GetValue()) ||
                         m_Unit->CanAffordEquipmentUpgrade(record.GetValue(), &why) == 0)) {
            RefuseItemOrder(event, "UpgradeEquipment", why.empty() ? "not an upgrade kind" : why.c_str());
            return true;
        }
        m_Unit->UpgradeEquipment(record.GetValue());
    } else if (command == "UnequipItem" || command == "EquipAccessory" || command == "UnequipAccessory") {
        // A champion's worn items and accessories are the champion's own;
        // any other unit has none (the command does nothing).
        if (auto* champion = dynamic_cast<CChampion*>(m_Unit)) {
            if (OnChampionWear(*champion, record) == 0 && deciding) {
                RefuseItemOrder(event, command.c_str(), "nothing to wear or take off");
                return true;
            }
            SetOutcome(event, OUTCOME_APPLIED);
        }
        return true;
    } else {
        return false;
    }
    if (event.GetResult() != OUTCOME_REFUSED) {
        SetOutcome(event, OUTCOME_APPLIED);
    }
    return true;
}

void CUnitListener::OnAddPersonalItem(CEvent& event, const CEventData_GenericUnitMsg& record, int32_t popup)
{
    const bool deciding = IsDecidingMachine();
    // Only the deciding machine asks for items (RequestAddPersonalItem):
    // one arriving from another machine is forged.
    if (deciding && IsFromNetwork(event)) {
        RefuseItemOrder(event, record.GetCommand().c_str(), "items are given by the deciding machine only");
        return;
    }
    if (record.GetValue() != CGameItem::NO_ID) {
        // The deciding machine made the item when it first saw the command;
        // the others make it under the id it chose.
        if (!deciding) {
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
    if (!item) {
        RefuseItemOrder(event, record.GetCommand().c_str(), "no item type of that name");
        return;
    }
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return;
    }
    auto* again = new (std::nothrow) CEventData_GenericUnitMsg(record.GetCommand(), record.GetText(),
                                                               item->GetItemID(), SVector3(), record.GetOptionA(),
                                                               record.GetOptionB());
    if (again != nullptr) {
        centre->PostTo(GetListenerID(), CEvent(CEventData_GenericUnitMsg::EVENT_NAME, again));
    }
}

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

void CUnitListener::OnPurchaseOrSale(CEvent& event, const CEventData_GenericUnitMsg& record, bool purchase)
{
    const char* order = purchase ? "PurchaseItem" : "SellItem";
    SmartPtr<CGameItemType> type;
    type.Attach(FindGameItemType(record.GetText().c_str(), 0));
    CWorld* world = GetWorld();
    SmartPtr<CCity> city;
    if (world != nullptr && record.GetValue() != -1) {
        city.Attach(world->GetCityByID(record.GetValue()));
    }
    if (IsDecidingMachine()) {
        // The item and the payment first, then the place.
        if (!type) {
            RefuseItemOrder(event, order, "no item type of that name");
            return;
        }
        if (purchase) {
            const CPlayer* owner = PeekWorldPlayer(m_Unit->GetOwner());
            const float price = float(CUnit::GetItemShopPrice(type.Get(), city.Get(), 0));
            if (record.GetOptionA() < 0 || record.GetOptionA() > MAX_ITEMS_PER_ORDER) {
                RefuseItemOrder(event, order, "the count is out of range");
                return;
            }
            if (owner == nullptr || (!owner->IsAI() && owner->GetGold() < price)) {
                RefuseItemOrder(event, order, "the owner cannot pay");
                return;
            }
        } else if (CountItemsOfType(*m_Unit, type->GetInternalName()) == 0) {
            RefuseItemOrder(event, order, "the unit holds no item of that type");
            return;
        }
        CCity* shopCity = nullptr;
        std::string why;
        const int32_t mayShop = m_Unit->CanShopHere(&why, &shopCity);
        SmartPtr<CCity> shop;
        shop.Attach(shopCity);
        if (mayShop == 0) {
            RefuseItemOrder(event, order, why.empty() ? "the unit may not shop here" : why.c_str());
            return;
        }
        if (record.GetValue() != -1 && city.Get() != shop.Get()) {
            RefuseItemOrder(event, order, "the city is not where the unit shops");
            return;
        }
    }
    if (purchase) {
        m_Unit->PurchaseItem(type.Get(), city.Get(), record.GetOptionA());
    } else {
        m_Unit->SellItem(type.Get(), city.Get());
    }
    SetOutcome(event, OUTCOME_APPLIED);
}
