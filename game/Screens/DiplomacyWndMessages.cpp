// The diplomacy screen's messages: buttons, the conversation choices, the
// dialogue entries and the clicks on the scrolls and offer lists. What a
// choice wants of the model goes out as the players' requests.
#include "game/Screens/DiplomacyWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWinMessages.h"
#include "game/AI/AIFaction.h"
#include "game/Player/Player.h"
#include "game/Screens/DiplomacyScrollItemEntryWnd.h"
#include "game/Screens/DiplomacyTradeListEntry.h"
#include "game/Shell/BuyPopupOpeners.h"

// Returns 1 for a message dealt with here and 0 for one left to others. Mouse moves and plain
// clicks are swallowed without any action.
intptr_t CDiplomacyWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        // An amount popup still open takes its number first.
        CommitBuyPopup();
        // The low 16 bits of the message hold the button's id, the code above was taken from the
        // same value.
        OnButton(message & 0xFFFFu);
        return 1;
    case CCustomListBox::MSG_ROW_CLICKED: {
        CommitBuyPopup();
        auto* row = reinterpret_cast<CCustomListBoxEntry*>(data);
        // The list that owns the row decides what the click means, as rows from all the lists
        // arrive under the same message code.
        CCustomListBox* list = row != nullptr ? row->GetOwnerList() : nullptr;
        if (list == nullptr) {
            return 1;
        }
        if (list == m_ConversationList) {
            OnConversationChoice(row->GetEntryId());
        } else if (list == m_LeftScroll || list == m_RightScroll) {
            // A row of another class in a scroll gives null here and the click does nothing, yet
            // still counts as handled.
            if (auto* item = dynamic_cast<CDiplomacyScrollItemEntryWnd*>(row)) {
                SelectScrollItem(item);
            }
        } else if (list == m_LeftTradeList || list == m_RightTradeList || list == m_LeftTreatyList ||
                   list == m_RightTreatyList) {
            if (auto* entry = dynamic_cast<CDiplomacyTradeListEntry*>(row)) {
                RemoveTradeEntry(entry);
            }
        } else if (list == m_DialogueList) {
            OnDialogueEntry(row);
        }
        return 1;
    }
    default:
        return 0;
    }
}

void CDiplomacyWnd::OnConversationChoice(int32_t id)
{
    // Only a row that is present and disabled stops the choice. An id without a row goes on to the
    // switch.
    if (CCustomListBoxEntry* row = FindConversationRow(id); row != nullptr && row->IsDisabled()) {
        return;
    }
    switch (id) {
    case CHOICE_DECLARE_WAR:
        DeclareWar(true);
        break;
    case CHOICE_LEAVE_TERRITORY:
        AskToLeaveTerritory();
        break;
    case CHOICE_GOODBYE:
        CloseDiplomacy();
        break;
    default:
        // Any other choice id is itself the number of the mode to open, so choice ids and mode
        // values have to stay matched. The talk name is cleared first, so the line of the previous
        // page is not carried over.
        SetTalkName(nullptr);
        SetMode(id, true);
        break;
    }
}

void CDiplomacyWnd::OnDialogueEntry(CCustomListBoxEntry* row)
{
    switch (row->GetEntryId()) {
    case DIALOGUE_ACCEPT:
        if (!row->IsDisabled()) {
            AcceptDeal();
        }
        break;
    case DIALOGUE_CANCEL:
        // Cancel goes back one page: from the marriage page to its introduction, from elsewhere to
        // the greeting.
        if (m_Mode == MODE_MARRIAGE) {
            SetMode(MODE_MARRIAGE_INTRODUCTION, true);
        } else {
            SetTalkName(TALK_GREETING);
            SetMode(MODE_GREETING, true);
        }
        break;
    case DIALOGUE_GOODBYE:
        CloseDiplomacy();
        break;
    default:
        break;
    }
}

// Sends the request for war and returns to the greeting with the matching line. The conversation
// choice passes true to have the contact turn recorded as well; AskToLeaveTerritory passes false
// when a refusal turns into war.
void CDiplomacyWnd::DeclareWar(bool recordContact)
{
    CPlayer* player = GetLocalPlayer();
    CPlayer* other = GetOtherPlayer();
    if (player == nullptr || other == nullptr) {
        EchoDebugMessage("WARNING: CDiplomacyWnd: a party of the conversation (%d, %d) is gone; no war declared",
                         int(m_PlayerIndex), int(m_OtherPlayerIndex));
        return;
    }
    player->RequestDeclareWarOn(m_OtherPlayerIndex, 1);
    if (recordContact) {
        player->RequestRecordContactTurn(m_OtherPlayerIndex);
    }
    SetTalkName(TALK_DECLARED_WAR);
    SetMode(MODE_GREETING, true);
}

void CDiplomacyWnd::AskToLeaveTerritory()
{
    CPlayer* player = GetLocalPlayer();
    CPlayer* other = GetOtherPlayer();
    if (player == nullptr || other == nullptr) {
        EchoDebugMessage("WARNING: CDiplomacyWnd: a party of the conversation (%d, %d) is gone; nobody asked to "
                         "leave",
                         int(m_PlayerIndex), int(m_OtherPlayerIndex));
        return;
    }
    // Only a computer player can refuse. For a human partner the cast gives null and the
    // withdrawal request goes out directly.
    const auto* faction = dynamic_cast<const CAIFaction*>(other);
    if (faction != nullptr && faction->RefusesToLeaveTerritory(player)) {
        DeclareWar(false);
        return;
    }
    player->RequestWithdrawUnitsOf(m_OtherPlayerIndex);
    SetTalkName(TALK_LEFT_TERRITORY);
    SetMode(MODE_GREETING, true);
}
