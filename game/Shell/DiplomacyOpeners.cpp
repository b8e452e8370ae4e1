/*
 * Turns requests for talks between two players into queued popups. The greeting, trade and topic
 * openers differ only in the talk name and mode they hand to one helper, which checks the pair,
 * diverts two humans to the chat window and otherwise queues a payload. The contact-checked opener
 * asks the local player first and then takes the plain greeting's path, so the pair is checked
 * again there.
 */
#include "game/Shell/DiplomacyOpeners.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/ChatDialogWnd.h"
#include "game/Screens/DiplomacyMsgData.h"
#include "game/Screens/DiplomacyWnd.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <new>

namespace
{
void QueueDiplomacy(int32_t playerIndex, int32_t otherPlayerIndex, const char* talkName, int32_t mode)
{
    const CWorld* world = GetWorld();
    const CPlayer* first = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
    const CPlayer* second = world != nullptr ? world->GetPlayer(otherPlayerIndex) : nullptr;
    // A missing world ends here too, since both pointers are then null. Comparing the pointers
    // rejects a player paired with itself, such as indices 3 and 3.
    if (first == nullptr || second == nullptr || first == second) {
        EchoDebugMessage("WARNING: OpenDiplomacy: players %d and %d are not two players of the game; not opened",
                         int(playerIndex), int(otherPlayerIndex));
        return;
    }
    // One computer player on either side is enough to go on to the screen. Two humans stop here
    // whether or not the chat came forward.
    if (!first->IsAI() && !second->IsAI()) {
        // Two people talk through the chat.
        if (CChatDialogWnd* chat = GetChatDialogWnd(); chat != nullptr && !chat->IsHidden(false)) {
            chat->BringToFront(true);
        }
        return;
    }
    // A fresh record holds no reference: the holder takes the first.
    SmartPtr<CDiplomacyMsgData> payload(new (std::nothrow) CDiplomacyMsgData(playerIndex, otherPlayerIndex, talkName, mode));
    // A failed allocation leaves the holder empty, and the request is dropped without a message.
    // The holder gives up its own reference when this function returns.
    if (payload) {
        QueueGamePopup(POPUP_KIND_DIPLOMACY, payload.Get(), false);
    }
}
} // namespace

void OpenDiplomacy(int32_t playerIndex, int32_t otherPlayerIndex)
{
    QueueDiplomacy(playerIndex, otherPlayerIndex, CDiplomacyWnd::TALK_GREETING, CDiplomacyWnd::MODE_GREETING);
}

void OpenDiplomacyConversation(int32_t playerIndex, int32_t otherPlayerIndex)
{
    QueueDiplomacy(playerIndex, otherPlayerIndex, CDiplomacyWnd::TALK_GREETING, CDiplomacyWnd::MODE_GREETING);
}

void OpenDiplomacyTrade(int32_t playerIndex, int32_t otherPlayerIndex)
{
    QueueDiplomacy(playerIndex, otherPlayerIndex, CDiplomacyWnd::TALK_GREETING_TRADE, CDiplomacyWnd::MODE_TRADE);
}

void OpenDiplomacyOnTopic(int32_t playerIndex, int32_t otherPlayerIndex, const char* topic)
{
    // Null is tested first, so the first character is read only when there is a string.
    const bool named = topic != nullptr && topic[0] != '\0';
    QueueDiplomacy(playerIndex, otherPlayerIndex, named ? topic : CDiplomacyWnd::TALK_GREETING,
                   CDiplomacyWnd::MODE_GREETING);
}

int32_t OpenDiplomacyIfContactAllowed(int32_t otherPlayerIndex)
{
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    // A non-null local player implies a non-null world, so the second test can use world without
    // checking it again.
    if (local == nullptr || world->GetPlayer(otherPlayerIndex) == nullptr) {
        return 0;
    }
    if (!local->CanContactDiplomatically(otherPlayerIndex, 0)) {
        ShowPlayerIsBusyMessage();
        return 0;
    }
    OpenDiplomacy(local->GetPlayerIndex(), otherPlayerIndex);
    return 1;
}

void ShowPlayerIsBusyMessage()
{
    GetGamePresentation().ShowMessageBox(
        classEditFieldWin::GetTableString(CDiplomacyWnd::STRING_TABLE, "PlayerIsBusyTitle", 0, 0),
        classEditFieldWin::GetTableString(CDiplomacyWnd::STRING_TABLE, "PlayerIsBusy", 0, 0), nullptr, 0);
}
