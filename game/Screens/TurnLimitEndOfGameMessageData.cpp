/*
 * Fills the turn-limit question from its text table and turns the player's answer into a call on
 * the world. The world is looked up only when the answer arrives, so the box holds no pointer to
 * it.
 */
#include "game/Screens/TurnLimitEndOfGameMessageData.h"

#include "game/World/GameText.h"
#include "game/World/World.h"

namespace
{
constexpr const char* TURN_LIMIT_BOX_PICTURE = "Tech_Administration.png";
} // namespace

CTurnLimitEndOfGameMessageData::CTurnLimitEndOfGameMessageData()
{
    SetTitle(GetGameText(TEXT_TABLE, "Title"));
    SetMessageText(GetGameText(TEXT_TABLE, "Message"));
    SetPicture(TURN_LIMIT_BOX_PICTURE);
    // The wait makes the answer come back; the two buttons are the box's own.
    SetWaitForResult(1);
    SetStyle(MESSAGE_BOX_STYLE_TWO_CUSTOM);
    SetButton1Text(GetGameText(TEXT_TABLE, "NoButton"));
    SetButton2Text(GetGameText(TEXT_TABLE, "YesButton"));
}

void CTurnLimitEndOfGameMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/,
                                                       int32_t result)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // CUSTOM1 is the button captioned in SetButton1Text, CUSTOM2 the other. Swapping the captions
    // without these branches would reverse the answer.
    if (result == MESSAGE_BOX_RESULT_CUSTOM1) {
        world->ContinueAfterTurnLimit();
    } else if (result == MESSAGE_BOX_RESULT_CUSTOM2) {
        world->EndGameAtTurnLimit();
    }
}
