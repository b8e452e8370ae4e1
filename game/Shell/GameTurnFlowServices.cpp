#include "game/Shell/GameTurnFlowServices.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/OrvanePopupManager.h"
#include "game/SceneNodes/PortraitGenerator.h"
#include "game/Screens/ChatDialogWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/TurnLimitEndOfGameMessageData.h"
#include "game/Shell/AutoSaving.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/SceneGraphicsCleanups.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/World/ITurnFlowServices.h"
#include "game/World/World.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <new>
#include <string>

namespace
{
class CGameTurnFlowServices : public ITurnFlowServices
{
public:
    // With the game's screens the player is asked; a game without them
    // (the developer programs') ends at the limit, since no answer could
    // come and the world ends no turn while it waits for one.
    void ShowTurnLimitPopup() override
    {
        if (GetOrvanePopupManager() != nullptr && GetMainGameWnd() != nullptr) {
            SmartPtr<CMessageData> question(new (std::nothrow) CTurnLimitEndOfGameMessageData());
            if (question) {
                QueueGamePopup(POPUP_MESSAGE_BOX, question.Get(), false);
                return;
            }
        }
        if (CWorld* world = GetWorld()) {
            world->EndGameAtTurnLimit();
        }
    }
    void Autosave() override { AutoSaving(); }
    // The world drew the number, so that a replay draws the same.
    void OnTurnEnding(int32_t clickNumber) override { PlayButton4ClickSoundNumber(clickNumber); }
    void RunEndOfTurnCleanups() override
    {
        RunSceneGraphicsTurnCleanup();
        // The graphics of tile designs no placed instance shows any more.
        CTileDesignManager::FreeUnusedGraphics();
        // Portraits not asked for during two ends of turn go.
        PortraitGenerator::ReleaseUnusedPortraits();
    }
    // The main game screen: its notices a turn older, its panels showing
    // the new turn's figures.
    void OnTurnEnded() override
    {
        if (CMainGameWnd* window = GetMainGameWnd()) {
            window->AgeNotices();
            window->Refresh();
        }
    }
    void OnTurnStarted(uint32_t turn, bool networked) override
    {
        // A networked game's chat marks each turn: every machine starts the
        // turn and writes the line into its own chat.
        if (networked) {
            if (CChatDialogWnd* chat = GetChatDialogWnd()) {
                const std::string line =
                    FormatScreenText("the turn's chat line",
                                     classEditFieldWin::GetTableString("MultiplayerClient", "StartTurn", 0, 0),
                                     "Turn %d has begun.", {SFormatArg::Int(int64_t(turn))});
                chat->AppendChatLine(line.c_str());
            }
            if (CMainGameWnd* window = GetMainGameWnd()) {
                window->Refresh();
            }
        }
    }
    void ShareTurnState() override
    {
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            client->SendTurnState();
        }
    }
};

CGameTurnFlowServices g_TurnFlowServices;
} // namespace

void InstallGameTurnFlowServices()
{
    SetTurnFlowServices(&g_TurnFlowServices);
}

void RemoveGameTurnFlowServices()
{
    SetTurnFlowServices(nullptr);
}
