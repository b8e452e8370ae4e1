/*
 * Builds two item boxes and carries out their answers: one offers a unit an item it received, the
 * other asks whether to use an item. OfferReceivedItem and AskWantToUseItem create the message and
 * queue it; the answer comes back later through OnMessageBoxResult. Because the world can change
 * in between, each message remembers the unit and its owner at the time of asking, and the answer
 * is checked against the world before anything is done. Equipping and using then go through
 * EquipOrUseReceivedItem or the unit's own requests, and an item with a spell goes on to target
 * picking on the map.
 */
#include "game/Screens/ItemMessageBoxes.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MessageBoxKindText.h"
#include "game/Shell/GameStart.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
constexpr const char* GIVE_ITEM_TEXTS = "MessageBoxWnd";
constexpr const char* WANT_TO_USE_TEXTS = "WantToUseItemMessageBox";
constexpr int32_t GIVE_ITEM_POPUP_THREE_BUTTONS = 62;

// The unit is still in the world, alive and owned by the player that was
// asked: an answer given after it died or changed hands does nothing.
bool ItemBoxUnitStillAsks(CUnit* unit, int32_t requester)
{
    // Null and destroyed units are ruled out first, so the id lookup below runs only for a unit
    // that can still answer.
    if (unit == nullptr || unit->IsDestroyed() || unit->GetOwner() != requester) {
        return false;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return false;
    }
    SmartPtr<CUnit> found;
    found.Attach(world->GetUnitByID(unit->GetObjectID()));
    // Compares the objects and not just the ids, so another unit found under the same id does not
    // pass.
    return found.Get() == unit;
}

// The unit still carries the item (by id): one handed on or dropped
// meanwhile is not equipped or used from the box.
bool ItemBoxUnitHolds(const CUnit* unit, const CGameItem* item)
{
    if (unit == nullptr || item == nullptr) {
        return false;
    }
    SmartPtr<CGameItem> held;
    held.Attach(unit->FindPersonalItemById(item->GetItemID()));
    return held.Get() != nullptr;
}

// The item is held as the unit's pending item while the map picks the
// target of its spell; 0 (nothing held) without a spell or a map.
int32_t ItemBoxBeginItemSpell(CUnit* unit, CGameItem* item)
{
    SmartPtr<CSpellDef> spell;
    spell.Attach(item->GetUseSpell());
    CMainMapViewWindow* view = CurrentMainMapView;
    if (!spell || view == nullptr) {
        return 0;
    }
    // The item is set as pending before the cast begins, so the unit already holds it when target
    // picking starts. The checks above come first so that a failed start leaves no pending item
    // behind.
    unit->SetPendingUseItem(item);
    view->BeginSpellCast(spell.Get(), nullptr);
    return 1;
}
} // namespace

CGiveItemMessageData::CGiveItemMessageData(CGameItem* item, CUnit* unit)
{
    CGameItemType* type = item != nullptr ? item->PeekItemType() : nullptr;
    if (type == nullptr) {
        return;
    }
    SetTitle(item->GetDisplayName().c_str());
    std::string message = item->GetDescription();
    if (unit != nullptr && unit->IsChampion()) {
        auto* champion = dynamic_cast<CChampion*>(unit);
        bool canEquip = champion != nullptr && champion->CanEquipItem(item, nullptr) != 0;
        // Trading is judged now, once: the button says what it does.
        const bool canTrade = unit->ValidateActionAtOwnTile(CUnit::ACTION_TRADE_ITEMS, 0, 1, nullptr, -1, 0,
                                                            nullptr) != 0;
        const char* firstKey = "EquipItem";
        // An item with no slot but at least one modifier is used, not worn. It gets the "UseItem"
        // label and counts as possible whatever CanEquipItem said; an item with a slot keeps that
        // verdict.
        if (type->GetSlotTypeList().empty() && type->GetModifierCount() > 0) {
            firstKey = "UseItem";
            canEquip = true;
        }
        const char* first = GetMessageBoxKindText(GIVE_ITEM_TEXTS, firstKey);
        const char* trade = GetMessageBoxKindText(GIVE_ITEM_TEXTS, "TradeItem");
        const char* pocket = GetMessageBoxKindText(GIVE_ITEM_TEXTS, "PocketItem");
        // m_Actions runs parallel to the buttons, so labels and actions must change together. With
        // both possible, the buttons are equip or use, trade, pocket, and only the first two get
        // an action here.
        if (canEquip && canTrade) {
            SetStyle(MESSAGE_BOX_STYLE_THREE_CUSTOM);
            SetButton1Text(first);
            SetButton2Text(trade);
            SetButton3Text(pocket);
            m_Actions[0] = GIVE_ITEM_EQUIP_OR_USE;
            m_Actions[1] = GIVE_ITEM_TRADE;
        } else if (canEquip || canTrade) {
            // With one choice open it takes the first button and pocket moves up to the second. If
            // only trading is possible, button 1 reads "TradeItem" and m_Actions[0] is
            // GIVE_ITEM_TRADE.
            SetStyle(MESSAGE_BOX_STYLE_TWO_CUSTOM);
            SetButton1Text(canEquip ? first : trade);
            SetButton2Text(pocket);
            m_Actions[0] = canEquip ? GIVE_ITEM_EQUIP_OR_USE : GIVE_ITEM_TRADE;
        }
        // Set only for a champion. For any other unit m_Unit stays empty, and OnMessageBoxResult
        // then does nothing.
        m_Unit = unit;
        m_Requester = unit->GetOwner();
    }
    // Stands outside the champion branch, so the extra paragraph can appear for any unit that has
    // a type.
    if (unit != nullptr && unit->GetUnitType() != nullptr && !unit->GetUnitType()->HasItemArt(type)) {
        message += "\n\n";
        message += GetMessageBoxKindText(GIVE_ITEM_TEXTS, "ObtainedUnusableItem");
    }
    SetMessageText(message.c_str());
    SetItem(item);
    SetItemType(type);
}

CGiveItemMessageData::~CGiveItemMessageData() = default;

CGiveItemMessageData::EGiveItemAction CGiveItemMessageData::GetResultAction(int32_t result) const
{
    if (result < MESSAGE_BOX_RESULT_CUSTOM1 || result > MESSAGE_BOX_RESULT_CUSTOM3) {
        return GIVE_ITEM_NOTHING;
    }
    // Relies on the three custom results being consecutive: MESSAGE_BOX_RESULT_CUSTOM2 gives index
    // 1, the second button's action. The range test above keeps every other result out of the
    // array.
    return m_Actions[result - MESSAGE_BOX_RESULT_CUSTOM1];
}

int32_t CGiveItemMessageData::GetAutoTurnResult() const
{
    // The two-button box's first button acts; its "PocketItem" keeps the
    // item as it came.
    if (GetStyle() == MESSAGE_BOX_STYLE_TWO_CUSTOM) {
        return MESSAGE_BOX_RESULT_CUSTOM2;
    }
    return CMessageBoxData::GetAutoTurnResult();
}

void CGiveItemMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    const EGiveItemAction action = GetResultAction(result);
    // The unit moves to a local reference and the member is emptied before anything is acted on,
    // so a second answer finds no unit and cannot trade or equip again.
    SmartPtr<CUnit> unit = m_Unit;
    m_Unit.Reset();
    if (action == GIVE_ITEM_NOTHING || !ItemBoxUnitStillAsks(unit.Get(), m_Requester)) {
        return;
    }
    if (action == GIVE_ITEM_TRADE) {
        unit->PerformUnitAction(CUnit::ACTION_TRADE_ITEMS, 0, -1);
        return;
    }
    CGameItem* item = GetItem();
    // Only equipping or using depends on this item still being carried; trading has already
    // returned above.
    if (ItemBoxUnitHolds(unit.Get(), item)) {
        EquipOrUseReceivedItem(unit.Get(), item);
    }
}

CWantToUseItemMessageData::CWantToUseItemMessageData(CUnit* unit, CGameItem* item)
{
    // The title is set before the null check, so it is there even when the question itself is left
    // out.
    SetTitle(GetMessageBoxKindText(WANT_TO_USE_TEXTS, "Title"));
    const CGameItemType* type = item != nullptr ? item->PeekItemType() : nullptr;
    if (unit == nullptr || item == nullptr) {
        return;
    }
    const std::string name = type != nullptr ? type->GetDisplayName() : std::string();
    SetMessageText(FormatCheckedText("item use question", GetMessageBoxKindText(WANT_TO_USE_TEXTS, "Message"),
                                     "Use the %s?", {SFormatArg::Text(name.c_str())})
                       .c_str());
    SetWaitForResult(1);
    SetItem(item);
    m_Unit = unit;
    m_UseItem = item;
    m_Requester = unit->GetOwner();
}

CWantToUseItemMessageData::~CWantToUseItemMessageData() = default;

void CWantToUseItemMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    // Both references move into locals first: the objects stay alive to the end of this call,
    // while the message holds nothing for a repeated answer, whichever button was pressed.
    SmartPtr<CUnit> unit = m_Unit;
    SmartPtr<CGameItem> item = m_UseItem;
    m_Unit.Reset();
    m_UseItem.Reset();
    // OK and Yes both count as consent; any other result ends here.
    if (result != MESSAGE_BOX_RESULT_OK && result != MESSAGE_BOX_RESULT_YES) {
        return;
    }
    if (!ItemBoxUnitStillAsks(unit.Get(), m_Requester) || !ItemBoxUnitHolds(unit.Get(), item.Get())) {
        return;
    }
    // A spell needs a target, so it goes through the map; any other item is requested by its type
    // name.
    if (item->HasUseSpellModifier()) {
        ItemBoxBeginItemSpell(unit.Get(), item.Get());
        return;
    }
    unit->RequestUseItem(item->GetTypeName().c_str());
}

// The first matching kind decides: slot, accessory, then modifiers. Returns 1 when a request was
// made or a cast begun, and 0 when nothing applied or the use was refused.
int32_t EquipOrUseReceivedItem(CUnit* unit, CGameItem* item)
{
    const CGameItemType* type = item != nullptr ? item->PeekItemType() : nullptr;
    if (unit == nullptr || type == nullptr) {
        return 0;
    }
    // Slots win over everything else: a type with a slot and a spell modifier is equipped here, in
    // its first slot, and the spell is not cast.
    if (!type->GetSlotTypeList().empty()) {
        unit->RequestEquipItem(type->GetSlotType(0), item);
        return 1;
    }
    if (type->GetIsAccessory() != 0) {
        unit->RequestEquipAccessory(item->GetTypeName().c_str());
        return 1;
    }
    // Neither slot, accessory nor modifier: there is nothing to equip or use.
    if (type->GetModifierCount() == 0) {
        return 0;
    }
    if (!item->HasUseSpellModifier()) {
        return unit->RequestUsePersonalItem(item) != 0 ? 1 : 0;
    }
    return ItemBoxBeginItemSpell(unit, item);
}

void OfferReceivedItem(CGameItem* item, CUnit* unit)
{
    if (item == nullptr) {
        return;
    }
    // The nothrow form gives null when memory runs out, and the offer is then dropped without a
    // popup.
    SmartPtr<CGiveItemMessageData> message(new (std::nothrow) CGiveItemMessageData(item, unit));
    if (!message) {
        return;
    }
    // The style chosen in the constructor decides the popup kind, so the message has to be built
    // first. Only the three-button style goes to kind 62; two-button and plain messages use the
    // ordinary message box.
    const int32_t kind =
        message->GetStyle() == MESSAGE_BOX_STYLE_THREE_CUSTOM ? GIVE_ITEM_POPUP_THREE_BUTTONS : POPUP_MESSAGE_BOX;
    QueueGamePopup(kind, message.Get(), false);
}

void AskWantToUseItem(CUnit* unit, CGameItem* item)
{
    if (item == nullptr) {
        return;
    }
    SmartPtr<CWantToUseItemMessageData> message(new (std::nothrow) CWantToUseItemMessageData(unit, item));
    if (message) {
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
    }
}
