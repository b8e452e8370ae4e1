#pragma once

#include "engine/GUI/MWinHandle.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdint>

class CActiveEnchantment;
class CCustomListBox;

// The city details screen's cancel box: besides cancelling, Yes turns the
// enchantment's slot row into a free slot at once (a free row appended at
// the end of the list, the enchantment's row removed), before the owner's
// cancel takes effect. The row is found again in the list by the
// enchantment it shows when the answer comes: the list may have been
// refilled, or gone, meanwhile.
//
// Ownership: the list by a window handle (it reads null once deleted);
// the enchantment by the base's reference.
//
// Threads: main thread.
class CCancelEnchantmentMessageData_CityDetails : public CCancelEnchantmentMessageData
{
public:
    CCancelEnchantmentMessageData_CityDetails(int32_t playerIndex, CActiveEnchantment* enchantment,
                                              CCustomListBox* list);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

private:
    CMWinHandle m_List;
};
