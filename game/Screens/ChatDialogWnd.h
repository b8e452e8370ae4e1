#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

// The chat dialog of a running online game ("ChatDialogWnd", layout
// "screens/ChatDialogWnd.zudedo"): the lines the players sent, and an entry
// field whose line goes to every player through the multiplayer client,
// which picks the road (the game server's game chat while a game runs).
// Made hidden under the root window by the shell and registered under its
// class name; it stands at the right edge, half way down, and may be
// dragged. While shown it takes the chat lines the client received.
//
// Threads: main thread.
class CChatDialogWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_SEND = 0;
    static constexpr uint32_t CONTROL_CLOSE = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;
    static constexpr uint32_t CONTROL_LOG = 3;
    static constexpr uint32_t CONTROL_ENTRY = 4;

    // The gap to the screen's right edge, in pixels.
    static constexpr int32_t RIGHT_MARGIN = 20;

    explicit CChatDialogWnd(MWin* parent);
    ~CChatDialogWnd() override;

    // Once: the controls, the size of "Chat_Diologue_Back", the place on
    // the screen, the buttons' texts, the focus on the entry field.
    void Initialize() override;
    // The log keeps its scroll place while the dialog is dragged.
    void PopOutToRoot() override;
    void ReturnToOwner(bool keepPosition) override;
    // The entry rows' layout and textures first, then the base's.
    void LoadResources() override;
    // 0 while the entry rows' textures are loading (with a draw manager,
    // which loads them); the controls are made once the layout is there.
    int PollResources() override;
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    // The entry field takes the focus; the lines received are shown.
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The entry field's text, when not empty, as "<name> text" through the
    // client; the entry emptied. 1 when a line was sent.
    int SendChatLine();
    void AppendChatLine(const char* line);
    // The chat log's whole text (borrowed); null before the controls exist.
    const char* GetChatLogText() const;

private:
    void TakeChatLines();
    void EmptyLogAndEntry();

    bool m_EntryLayoutQueued = false;
    int32_t m_SavedScroll = 0;
};

// The one chat dialog; null before the shell made it and once it is deleted.
CChatDialogWnd* GetChatDialogWnd();
