#include "game/Screens/FrontEndMessageBoxes.h"

#include "engine/GUI/MWin.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Screens/FrontEnd/BGBinkWnd.h"
#include "game/Screens/FrontEnd/TitleWnd.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/WindowGameStart.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "game/multiplayer/MultiplayerClient.h"

namespace
{
constexpr const char* FRONT_END_BOX_PICTURE = "Cartography_Medallion_Full.png";
constexpr const char* RETIRE_BOX_PICTURE = "Tech_Administration.png";

void SetFrontEndBoxTexts(CMessageBoxData& box, const char* table, const char* messageKey, const char* picture,
                         int32_t style)
{
    box.SetTitle(GetGameText(table, "Title"));
    box.SetMessageText(GetGameText(table, messageKey));
    box.SetPicture(picture);
    // The wait makes it a Yes/No question; the style follows it.
    box.SetWaitForResult(1);
    box.SetStyle(style);
}

// The online game this machine plays in is left (its server and its peers
// told); nothing outside an online game or without the client.
void FrontEndBoxLeaveOnlineGame()
{
    if (!GetShellGameContext().IsMultiplayer()) {
        return;
    }
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->QuitGame(0);
    }
}

void FrontEndBoxRepeatTitleAction(int32_t titleButton)
{
    if (CTitleWnd* title = GetTitleWnd()) {
        title->DoButtonAction(titleButton, 0);
    }
}
} // namespace

CConfirmAbandonCurrentGameMessageData::CConfirmAbandonCurrentGameMessageData(int32_t titleButton)
    : m_TitleButton(titleButton)
{
    SetFrontEndBoxTexts(*this, TEXT_TABLE, "Message", FRONT_END_BOX_PICTURE, MESSAGE_BOX_STYLE_YES_NO);
}

void CConfirmAbandonCurrentGameMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/,
                                                              int32_t result)
{
    if (result != MESSAGE_BOX_RESULT_YES || GetTitleWnd() == nullptr) {
        return;
    }
    FrontEndBoxLeaveOnlineGame();
    FrontEndBoxRepeatTitleAction(m_TitleButton);
}

CCancelResignQuitMessageBoxData::CCancelResignQuitMessageBoxData(int32_t player, int32_t titleButton)
    : m_Player(player), m_TitleButton(titleButton)
{
    SetFrontEndBoxTexts(*this, TEXT_TABLE, "Message", FRONT_END_BOX_PICTURE,
                        MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE);
}

void CCancelResignQuitMessageBoxData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/,
                                                        int32_t result)
{
    if (result != MESSAGE_BOX_RESULT_FORFEIT && result != MESSAGE_BOX_RESULT_LEAVE) {
        return;
    }
    // Posted before the game is left, so the others still hear of it.
    if (result == MESSAGE_BOX_RESULT_FORFEIT) {
        if (CWorld* world = GetWorld()) {
            world->PostKillPlayer(m_Player);
        }
    }
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->QuitGame(0);
    }
    GetShellGameContext().Reset(0, 0);
    FrontEndBoxRepeatTitleAction(m_TitleButton);
}

CConfirmExitGameMessageData::CConfirmExitGameMessageData(int gameRunning)
{
    SetFrontEndBoxTexts(*this, TEXT_TABLE, gameRunning != 0 ? "Message" : "MessageAlternate", FRONT_END_BOX_PICTURE,
                        MESSAGE_BOX_STYLE_YES_NO);
}

void CConfirmExitGameMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/,
                                                    int32_t result)
{
    if (result == MESSAGE_BOX_RESULT_NO) {
        CTitleWnd* title = GetTitleWnd();
        if (title != nullptr && !MWin::IsHidden(title, false)) {
            title->Refresh();
        }
        return;
    }
    if (result != MESSAGE_BOX_RESULT_YES) {
        return;
    }
    CBGBinkWnd* background = GetBGBinkWnd();
    if (background != nullptr && !MWin::IsHidden(background, false)) {
        background->Hide(true);
    }
    // The shell ends the program on the window's close message, as on the
    // window's own close button.
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->HideWindow();
        shell->RequestClose();
    }
}

CStartTutorialGameMessageBoxData::CStartTutorialGameMessageBoxData()
{
    SetFrontEndBoxTexts(*this, TEXT_TABLE, "Message", FRONT_END_BOX_PICTURE, MESSAGE_BOX_STYLE_YES_NO);
}

void CStartTutorialGameMessageBoxData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/,
                                                         int32_t result)
{
    if (result != MESSAGE_BOX_RESULT_YES || GetBasicGameShell() == nullptr) {
        return;
    }
    // A scenario missing from the data is logged by the campaign start,
    // which puts the game context back.
    RequestCampaignStart(CCampaignDef::TUTORIAL_SCENARIO);
}

CConfirmRetireMessageData::CConfirmRetireMessageData()
{
    SetFrontEndBoxTexts(*this, TEXT_TABLE, "Message", RETIRE_BOX_PICTURE, MESSAGE_BOX_STYLE_YES_NO);
}

void CConfirmRetireMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    if (result != MESSAGE_BOX_RESULT_YES) {
        return;
    }
    if (CWorld* world = GetWorld()) {
        world->Retire();
    }
}
