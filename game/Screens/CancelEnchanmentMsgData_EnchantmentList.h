#pragma once

#include "engine/GUI/MWinHandle.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdint>

class CActiveEnchantment;
class CCustomListBox;

// The enchantment list's dispel question. Yes removes the row showing the
// enchantment from the list as the list stands at the answer (found by the
// enchantment, the row's identity: the list may have been rebuilt while the
// box was open), then cancels as the base does. An enchantment that ended
// before the answer: one "WARNING: " line, nothing changed. No keeps the
// row.
//
// Ownership: the list by a window handle (null once deleted); the
// enchantment by the base's reference.
// Threads: main (game) thread.
class CCancelEnchanmentMsgData_EnchantmentList : public CCancelEnchantmentMessageData
{
public:
    CCancelEnchanmentMsgData_EnchantmentList(int32_t playerIndex, CActiveEnchantment* enchantment,
                                             CCustomListBox* list);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

private:
    CMWinHandle m_List;
};
