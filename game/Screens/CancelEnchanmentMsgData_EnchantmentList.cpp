/*
 * Answers the enchantment list's dispel question. A Yes first checks that the enchantment is still
 * active, then takes its row out of the list, and last hands the answer to the base, which asks
 * the player to cancel. Any other answer, or an enchantment that has ended, stops before the list
 * or the base is touched.
 */
#include "game/Screens/CancelEnchanmentMsgData_EnchantmentList.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Player/Player.h"
#include "game/Screens/EnchantmentListEntryWnd.h"
#include "game/Screens/EnchantmentListWnd.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/World/World.h"

namespace
{
// The enchantment is still among its owner's active ones.
bool IsDispelledEnchantmentStillActive(int32_t playerIndex, const CActiveEnchantment* enchantment)
{
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
    if (player == nullptr || enchantment == nullptr) {
        return false;
    }
    // Compares by address, so another enchantment of the same spell does not count as a match.
    for (uint32_t index = 0; index < player->GetNumActiveEnchantments(); ++index) {
        SmartPtr<CActiveEnchantment> listed;
        listed.Attach(player->GetActiveEnchantment(index));
        if (listed.Get() == enchantment) {
            return true;
        }
    }
    return false;
}
} // namespace

CCancelEnchanmentMsgData_EnchantmentList::CCancelEnchanmentMsgData_EnchantmentList(int32_t playerIndex,
                                                                                   CActiveEnchantment* enchantment,
                                                                                   CCustomListBox* list)
    : CCancelEnchantmentMessageData(playerIndex, enchantment), m_List(list)
{
}

void CCancelEnchanmentMsgData_EnchantmentList::OnMessageBoxResult(const char* text, int32_t checkboxState,
                                                                  int32_t result)
{
    if (result != MESSAGE_BOX_RESULT_YES) {
        return;
    }
    if (!IsDispelledEnchantmentStillActive(GetPlayerIndex(), GetEnchantment())) {
        EchoDebugMessage("WARNING: CCancelEnchanmentMsgData_EnchantmentList: the enchantment ended before the "
                         "answer; nothing dispelled");
        return;
    }
    // The row is found by the enchantment it shows as the list stands now:
    // the page may have been rebuilt while the box was open.
    if (auto* list = dynamic_cast<CCustomListBox*>(m_List.Get())) {
        for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
            auto* row = dynamic_cast<CEnchantmentListEntryWnd*>(list->GetEntry(index));
            if (row != nullptr && row->GetEnchantment() == GetEnchantment()) {
                list->RemoveEntry(row);
                list->LayoutRows();
                // Removing a row changes the entries being walked, so the loop ends here instead
                // of going on with a stale index.
                break;
            }
        }
    }
    // Must come last: the base moves the enchantment out of the record, and the row search above
    // needs it for comparison.
    CCancelEnchantmentMessageData::OnMessageBoxResult(text, checkboxState, result);
}
