/*
 * Builds the message boxes that the multiplayer client queues and carries out the player's
 * answers. Constructors only fill in texts and settings; the work happens when the box reports its
 * result, which leads to another join attempt or to turning on automatic login.
 */
#include "game/Screens/MultiplayerPrompts.h"

#include "engine/Core/Prefs.h"
#include "game/Shell/GameContext.h"
#include "game/World/GameText.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MultiplayerClient.h"

namespace
{
constexpr const char* PROMPT_GAME_LIST_TABLE = "MultiplayerGameListWnd";
constexpr const char* PROMPT_CLIENT_TABLE = "MultiplayerClient";
constexpr const char* PROMPT_AUTO_LOGIN_PICTURE = "Cartography_Medallion_Full.png";
} // namespace

CJoinGamePrompt::CJoinGamePrompt(const char* text, CAvailableGameMsgData* game) : m_Game(game)
{
    if (m_Game != nullptr) {
        m_Game->AddRef();
    }
    SetTitle(GetGameText(PROMPT_GAME_LIST_TABLE, "MultiplayerPromptTitle"));
    SetMessageText(text);
    SetStyle(MESSAGE_BOX_STYLE_ACCEPT_CANCEL);
    SetEntryPrivate(true);
}

CJoinGamePrompt::~CJoinGamePrompt()
{
    if (m_Game != nullptr) {
        m_Game->Release();
    }
}

void CJoinGamePrompt::OnResult(const char* text, int32_t result)
{
    // Answer does the work and returns whether a join was made; the box has no use for that value.
    Answer(text, result);
}

int CJoinGamePrompt::Answer(const char* text, int32_t result)
{
    if (result == MESSAGE_BOX_RESULT_CANCEL || text == nullptr || text[0] == '\0' || m_Game == nullptr) {
        return 0;
    }
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        return 0;
    }
    // JoinGame receives only the game, so the password travels through the shell's context and
    // must be stored there first.
    GetShellGameContext().SetGamePassword(text);
    return client->JoinGame(m_Game);
}

CCannotGetHostToken::CCannotGetHostToken()
{
    SetTitle(GetGameText(PROMPT_GAME_LIST_TABLE, "MultiplayerPromptTitle"));
    SetMessageText(GetGameText(PROMPT_GAME_LIST_TABLE, "NoHostToken"));
}

CAutoLoginPrompt::CAutoLoginPrompt()
{
    SetTitle(GetGameText(PROMPT_CLIENT_TABLE, "AutoLoginPromptTitle"));
    SetMessageText(GetGameText(PROMPT_CLIENT_TABLE, "AutoLoginPromptMsg"));
    SetPicture(PROMPT_AUTO_LOGIN_PICTURE);
    SetWaitForResult(1);
}

void CAutoLoginPrompt::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    // Every answer but Yes leaves client and preferences as they are.
    if (result != MESSAGE_BOX_RESULT_YES) {
        return;
    }
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->SetAutoLogin(1, 1);
    }
    // Independent of the client: the preference is written even when there is none.
    if (CPrefs* prefs = GetPrefs()) {
        prefs->SetInt("GameOptions", "AutoLogin", 1);
    }
}
