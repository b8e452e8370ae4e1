// The game model's conversations as the conversation popup (popup kind 43,
// ConversationPopupWnd.h): a computer player's words to the local player,
// its request to join a war for gold, a quest's choice and a campaign
// trigger's simple conversation. Without the window or the popup manager
// nothing opens, as the null presentation does.
#include "game/Shell/ShellPresentation.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/Popups/ConversationPopupWnd.h"
#include "game/Screens/Popups/ConversationPopupWndMessageData.h"

#include <new>

namespace
{
// Every opener asks this before it allocates a payload, so a refused request leaves nothing to
// clean up.
bool CanOpenConversationPopup()
{
    return GetConversationPopupWnd() != nullptr && GetOrvanePopupManager() != nullptr;
}

// Takes the base message type, so the three payload classes used below share one queue call and
// one popup kind. Callers hold their smart pointer until this returns, which keeps the payload
// alive throughout the call.
void QueueConversationPopup(CMessageData* payload)
{
    QueueGamePopup(CConversationPopupWnd::POPUP_KIND, payload, false);
}
} // namespace

void CShellPresentation::OpenConversationPopup(const char* topic, int32_t speakerIndex, int32_t listenerIndex)
{
    // The null unit marks a conversation that is about no unit in particular; everything else
    // follows the same path.
    OpenConversationPopupAboutUnit(topic, speakerIndex, listenerIndex, nullptr);
}

void CShellPresentation::OpenConversationPopupAboutUnit(const char* topic, int32_t speakerIndex,
                                                        int32_t listenerIndex, CUnit* unit)
{
    if (!CanOpenConversationPopup()) {
        return;
    }
    // The nothrow form gives null when memory runs out, which is what makes the test below
    // meaningful. The request is then dropped quietly.
    SmartPtr<CConversationPopupWndMessageData> payload(
        new (std::nothrow) CConversationPopupWndMessageData(topic, speakerIndex, listenerIndex));
    if (!payload) {
        return;
    }
    // The unit is set even when null, and this must happen before queueing so that the popup finds
    // a complete payload.
    payload->SetUnit(unit);
    QueueConversationPopup(payload.Get());
}

void CShellPresentation::OpenRequestAttackConversation(int32_t speakerIndex, int32_t listenerIndex,
                                                       int32_t targetIndex, int32_t gold)
{
    if (!CanOpenConversationPopup()) {
        return;
    }
    // The topic is fixed here, unlike in the general opener. The speaker asks the listener to
    // attack a third player, who is added below with the gold.
    SmartPtr<CConversationPopupWndMessageData> payload(new (std::nothrow) CConversationPopupWndMessageData(
        "Talk_RequestAttackOnPlayer", speakerIndex, listenerIndex));
    if (!payload) {
        return;
    }
    payload->SetOtherPlayer(targetIndex);
    // The offer is stored as a float, so 250 becomes 250.0. Whole numbers are exact up to
    // 16,777,216; above that some amounts are rounded.
    payload->SetGoldOffer(float(gold));
    QueueConversationPopup(payload.Get());
}

void CShellPresentation::ShowSimpleConversation(int32_t playerIndex, const char* text, const char* answer,
                                                const char* background, CUnit* unit, const char* music)
{
    if (!CanOpenConversationPopup()) {
        return;
    }
    SmartPtr<CSimpleConversationPopupWndMessageData> payload(
        new (std::nothrow) CSimpleConversationPopupWndMessageData(playerIndex, unit));
    if (!payload) {
        return;
    }
    // Each of the four texts may be null. A null is turned into an empty text, so the payload is
    // never given a null pointer to read.
    payload->conversationText = text != nullptr ? text : "";
    payload->answerText = answer != nullptr ? answer : "";
    payload->backgroundImage = background != nullptr ? background : "";
    payload->musicCue = music != nullptr ? music : "";
    QueueConversationPopup(payload.Get());
}

void CShellPresentation::ShowQuestChoicePopup(const SQuestChoicePopup& popup)
{
    if (!CanOpenConversationPopup()) {
        return;
    }
    SmartPtr<CConversationPopupQuestChoiceWndMessageData> payload(
        new (std::nothrow) CConversationPopupQuestChoiceWndMessageData());
    if (!payload) {
        return;
    }
    // Missing texts and images become empty here too. The medallion goes in as the second image
    // and the background as the third.
    payload->questTitle = popup.title != nullptr ? popup.title : "";
    payload->questionText = popup.choiceText != nullptr ? popup.choiceText : "";
    payload->secondImage = popup.medallion != nullptr ? popup.medallion : "";
    payload->thirdImage = popup.background != nullptr ? popup.background : "";
    payload->playerIndex = popup.playerIndex;
    // The popup's instance number travels as the payload's questId, beside the index of the player
    // who is asked.
    payload->questId = popup.instance;
    payload->options = popup.choices;
    payload->available = popup.available;
    QueueConversationPopup(payload.Get());
}
