#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CMPPlayerStatusEntryWnd;

// The multiplayer player status panel ("Player Turn Status") of the main
// game screen: one row a player, an hourglass on those whose turn is not
// done. Shown only in a multiplayer game; docks at the main game window's
// right edge below the faction power panel and may be dragged away.
//
// Rows may be added before the layout is built; Initialize puts them into
// the list. Players are kept by index.
//
// Ownership: the panel owns its rows (m_Rows); the list borrows them.
// Threads: game thread.
class CMPPlayerStatusWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_LIST = 2;
    static constexpr uint32_t CONTROL_COUNT = 3;
    static constexpr const char* LAYOUT_FILE = "screens//PlayerListWnd.zudedo";
    static constexpr const char* TITLE_TEXT = "Player Turn Status";
    // Lines shown before the list scrolls.
    static constexpr int32_t MAX_SHOWN_LINES = 8;

    explicit CMPPlayerStatusWnd(MWin* parent);
    ~CMPPlayerStatusWnd() override;

    void Initialize() override;
    void PopOutToRoot() override;
    // The docking rule (SidePanelDocking.h); the panel stays where dropped.
    void ReturnToOwner(bool keepPosition) override;
    // The row layout queued beside the panel's own.
    void LoadResources() override;
    int PollResources() override;
    void OnFirstShow() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // A row for the player unless one exists.
    void AddStatusPlayer(int32_t playerId);
    // The player's row removed and deleted; nothing without one.
    void RemoveStatusPlayer(int32_t playerId);
    void SetStatusPlayerTurnDone(int32_t playerId, int32_t done);
    // Every row removed and deleted; the height stays until the next resize.
    void ClearStatusPlayers();
    // Height: up to eight lines of rows plus the margin; then the main game
    // window's right column.
    void Resize();

    int32_t IsDocked() const { return m_Docked; }
    bool HasContent() const { return !m_Rows.empty(); }
    size_t GetRowCount() const { return m_Rows.size(); }
    // Null when the player has no row.
    CMPPlayerStatusEntryWnd* FindRow(int32_t playerId) const;
    CCustomListBox* GetList() const { return m_List; }

private:
    int32_t m_Docked = 1;
    CCustomListBox* m_List = nullptr;   // control 2, a child; null before Initialize
    // The list again, checked: a window tree deleted from the bottom up
    // takes the list before the panel.
    CMWinHandle m_ListHandle;
    std::vector<CMPPlayerStatusEntryWnd*> m_Rows;   // owned, in the order added
    int16_t m_ListMargin = 0;
    bool m_RowPackQueued = false;
};

// The panel of the main game window; null before it is made and once it
// is deleted.
CMPPlayerStatusWnd* GetMPPlayerStatusWnd();
