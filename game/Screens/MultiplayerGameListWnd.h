#pragma once

#include "engine/Core/RecursiveLock.h"
#include "engine/GUI/EditFieldWin.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CCustomListBox;
class CMultiplayerGameListEntryWnd;
class CServerData;

// The custom game list (popup kind 14, "MultiplayerGameListWnd"): the game
// servers the client's background refresh found, with each game's name,
// players, map size and ping; the player creates, loads or joins a game
// from here, refreshes the list and talks in the service's lobby chat.
// Made hidden by the shell and registered as the kind's window.
//
// While shown, the client's lobby chat channel and its server-list refresh
// run; hiding the window stops both and lets go of every server.
//
// Threads: the game thread, except SetServers and UpdateServer, which the
// client's refresh and engine threads call through the glue
// (MultiplayerGameListGlue.h) and which touch only the server copies. The
// copies and the rebuild flag are guarded by m_ServersLock, which the rows'
// fill also holds; the client is never called with it held (stopping the
// refresh joins the thread that may wait for it).
class CMultiplayerGameListWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_CREATE = 1;
    static constexpr uint32_t CONTROL_LOAD = 2;
    static constexpr uint32_t CONTROL_BACK = 3;
    static constexpr uint32_t CONTROL_NEXT = 4;
    static constexpr uint32_t CONTROL_REFRESH = 5;
    static constexpr uint32_t CONTROL_CHAT_ENTRY = 6;
    static constexpr uint32_t CONTROL_CHAT_SEND = 7;
    static constexpr uint32_t CONTROL_CHAT_TITLE = 8;
    static constexpr uint32_t CONTROL_CHAT_LOG = 9;
    static constexpr uint32_t CONTROL_LIST = 10;
    static constexpr uint32_t CONTROL_PLAYER_TITLE = 11;
    static constexpr uint32_t CONTROL_SIZE_TITLE = 12;
    static constexpr uint32_t CONTROL_GAME_TITLE = 13;
    static constexpr uint32_t CONTROL_PING_TITLE = 14;
    // The window's back, which passes its children's notices on.
    static constexpr uint32_t CONTROL_BACKGROUND = 15;

    // A copy older than this is not listed, in milliseconds.
    static constexpr int32_t MAX_SERVER_AGE_MS = 5000;
    // The rows are rebuilt at least this often, in milliseconds.
    static constexpr int32_t REBUILD_INTERVAL_MS = 2000;

    // Registers for timer updates and as the popup kind's window.
    explicit CMultiplayerGameListWnd(MWin* parent);
    ~CMultiplayerGameListWnd() override;

    // Once: the controls from the layout, the list's settings, the texts.
    void Initialize() override;
    // The row layout loaded and its texture pack queued once, then the base.
    void LoadResources() override;
    // 0 until the row layout's textures are loaded; the controls are made
    // once the layouts are there.
    int PollResources() override;
    // Rows out, copies released, chat emptied; then the base.
    void ReleaseResources() override;
    // Shown from hidden: the client's lobby chat and server refresh start.
    void Show() override;
    // Hidden from shown: they stop, and rows, copies and chat go.
    void Hide(bool notifyParent = false) override;
    // The rows are removed; the next tick rebuilds them.
    void Refresh() override;
    void OnFirstShow() override;
    // The load dialog's answer: Delete removes the saved game from the
    // service, Load hosts it and loads its world; the window then hides.
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Any thread. A copy (age 0) of every record; the old copies go.
    void SetServers(const std::vector<CServerData*>& servers);
    // Any thread. The copy with the record's online game id takes it; a
    // record without a game id, or with one not listed, changes nothing.
    void UpdateServer(const CServerData& server);
    // Game thread (each tick hands it the client's lobby chat lines). The
    // first carriage return of the line is dropped; an empty line, or one
    // without a chat log, is ignored.
    void AppendChatLine(const char* text);
    // Read by the glue from any thread.
    bool IsShownForClient() const { return m_ShownForClient.load(); }

    // Only while the rebuild flag is set: every copy still fresh enough
    // gets a row, and the selected server's row is selected again.
    void RebuildRows();
    // The selected row's game: the password dialog for a game that asks
    // for one (popup kind 16), else the client joins it; the window hides.
    void JoinSelected();
    void OnButton(uint32_t control);

    // For tests and the developer programs; null before the controls.
    CCustomListBox* GetGameList() const;
    // The row of the selected server; null for none.
    CMultiplayerGameListEntryWnd* GetSelectedRow() const;
    // The number of copies held.
    size_t GetServerCount() const;

private:
    void RemoveRows();
    void ReleaseServers();
    void EmptyChat();
    // Rows, copies and chat go (hidden, or resources released).
    void ClearContents();
    void UpdateNextButton();
    void SendChatLine();

    std::vector<CMultiplayerGameListEntryWnd*> m_Rows;   // owned; made on first use, reused
    mutable CRecursiveLock m_ServersLock;
    std::vector<CServerData*> m_Servers;   // m_ServersLock; one reference each, all copies
    bool m_RebuildPending = false;         // m_ServersLock
    int32_t m_TimerMs = 0;
    bool m_RowPackQueued = false;
    std::atomic<bool> m_ShownForClient{false};
};

// The one game list; null before the shell made it and once it is deleted.
CMultiplayerGameListWnd* GetMultiplayerGameListWnd();
