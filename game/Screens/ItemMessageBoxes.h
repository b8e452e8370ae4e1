#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdint>

class CGameItem;
class CUnit;

// The boxes about a unit's personal item: what to do with one just
// obtained, and whether to use one from the main screen's item buttons.
// Texts come from "MessageBoxWnd" and "WantToUseItemMessageBox".
//
// Ownership: the unit and the item by counted references, let go of when
// the box is answered.
//
// Threads: main thread.

// An item a unit obtained. A champion that may equip (or use) the item,
// trade it on its tile, or both, gets buttons for those and "PocketItem":
// style 5 for both, style 3 for one, else an OK box. What each button does
// is fixed when the box is built, so an answer given after the unit moved
// does what its button said.
class CGiveItemMessageData : public CMessageBoxData
{
public:
    // What a button does.
    enum EGiveItemAction : int32_t
    {
        GIVE_ITEM_NOTHING = 0,
        GIVE_ITEM_EQUIP_OR_USE = 1,
        GIVE_ITEM_TRADE = 2,
    };

    // item null: an empty OK box; unit null: the item's texts only.
    CGiveItemMessageData(CGameItem* item, CUnit* unit);
    ~CGiveItemMessageData() override;

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
    // "PocketItem" for the two-button box; the three-button box waits.
    int32_t GetAutoTurnResult() const override;

    // The action of a result (Custom1 to Custom3); GIVE_ITEM_NOTHING for
    // any other.
    EGiveItemAction GetResultAction(int32_t result) const;
    // Borrowed: the record keeps it alive until the answer.
    CUnit* GetReceivingUnit() const { return m_Unit.Get(); }

private:
    SmartPtr<CUnit> m_Unit;
    int32_t m_Requester = -1;   // the unit's owner when the box was built
    EGiveItemAction m_Actions[3] = {GIVE_ITEM_NOTHING, GIVE_ITEM_NOTHING, GIVE_ITEM_NOTHING};
};

// Whether the unit uses the item ("WantToUseItemMessageBox"), a Yes/No box;
// without a unit or an item an OK box that does nothing.
class CWantToUseItemMessageData : public CMessageBoxData
{
public:
    CWantToUseItemMessageData(CUnit* unit, CGameItem* item);
    ~CWantToUseItemMessageData() override;

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

private:
    SmartPtr<CUnit> m_Unit;
    SmartPtr<CGameItem> m_UseItem;
    int32_t m_Requester = -1;
};

// Equips, puts on or uses the item on the unit by its type: a slot item is
// equipped, an accessory put on, an item with a spell held while the map
// picks the spell's target, another used; an item with nothing to use does
// nothing. 1 when something was asked of the unit.
int32_t EquipOrUseReceivedItem(CUnit* unit, CGameItem* item);

// Each queues its box behind the popups waiting (a style 5 give-item box in
// the three-button window); nothing without an item.
void OfferReceivedItem(CGameItem* item, CUnit* unit);
void AskWantToUseItem(CUnit* unit, CGameItem* item);
