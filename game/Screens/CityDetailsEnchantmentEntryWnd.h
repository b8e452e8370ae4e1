#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CActiveEnchantment;
class CCustomListBox;

// An enchantment slot of the city details screen: a used slot shows the
// enchantment's spell picture, tinted with its colour, and the cancel
// button; a free slot its mark and "AvailableSlot".
//
// Layout "screens//CityDetailsEnchantmentEntryWnd.zudedo", loaded ahead by
// the screen.
//
// Ownership: one reference on the enchantment (null for a free slot).
//
// Threads: main thread.
class CCityDetailsEnchantmentEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens//CityDetailsEnchantmentEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_IMAGE = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;
    static constexpr uint32_t CONTROL_CANCEL = 2;
    static constexpr uint32_t CONTROL_FREE_MARK = 3;

    // ownerPlayerId: the caster's player (-1 for a free slot).
    CCityDetailsEnchantmentEntryWnd(CCustomListBox* list, CActiveEnchantment* enchantment, int32_t ownerPlayerId);
    ~CCityDetailsEnchantmentEntryWnd() override;

    // Null makes the row a free slot.
    void SetEnchantment(CActiveEnchantment* enchantment);
    void SetCancelButtonHidden(bool hidden);
    // The cancel box for the enchantment, right after the popup showing;
    // nothing for a free slot.
    void AskCancelEnchantment();

    // Borrowed; null for a free slot.
    CActiveEnchantment* GetEnchantment() const { return m_Enchantment.Get(); }
    int32_t GetOwnerPlayerId() const { return m_OwnerPlayerId; }
    bool IsFreeSlot() const { return m_Enchantment.Get() == nullptr; }

    // 0x8020 on the cancel button asks; every button click is consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    SmartPtr<CActiveEnchantment> m_Enchantment;
    int32_t m_OwnerPlayerId = -1;
};
