/*
 * Answers the city details screen's cancel question by swapping the enchantment's row for a free
 * one and then passing the answer to the base. The base call is made for every answer, whether or
 * not a row was found.
 */
#include "game/Screens/CancelEnchantmentMessageData_CityDetails.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Screens/CityDetailsEnchantmentEntryWnd.h"

#include <new>

CCancelEnchantmentMessageData_CityDetails::CCancelEnchantmentMessageData_CityDetails(int32_t playerIndex,
                                                                                     CActiveEnchantment* enchantment,
                                                                                     CCustomListBox* list)
    : CCancelEnchantmentMessageData(playerIndex, enchantment), m_List(list)
{
}

void CCancelEnchantmentMessageData_CityDetails::OnMessageBoxResult(const char* text, int32_t checkboxState,
                                                                   int32_t result)
{
    auto* list = dynamic_cast<CCustomListBox*>(m_List.Get());
    // The enchantment must not be null here: free slots are built with a null one, so a null would
    // match the first free row.
    if (result == MESSAGE_BOX_RESULT_YES && list != nullptr && GetEnchantment() != nullptr) {
        // The slot row is found by what it shows, not kept from the ask:
        // the list may have been refilled while the box was open.
        CCityDetailsEnchantmentEntryWnd* row = nullptr;
        for (uint32_t index = 0; index < list->GetEntryCount() && row == nullptr; ++index) {
            auto* slot = dynamic_cast<CCityDetailsEnchantmentEntryWnd*>(list->GetEntry(index));
            if (slot != nullptr && slot->GetEnchantment() == GetEnchantment()) {
                row = slot;
            }
        }
        if (row != nullptr) {
            // With rows A, B, C and B cancelled, the list goes to A, B, C, free and then A, C,
            // free, so the count stays at three.
            if (auto* freeSlot = new (std::nothrow) CCityDetailsEnchantmentEntryWnd(list, nullptr, -1)) {
                list->AddEntry(freeSlot, 0, false);
            }
            list->RemoveEntry(row);
            list->LayoutRows();
        }
    }
    CCancelEnchantmentMessageData::OnMessageBoxResult(text, checkboxState, result);
}
