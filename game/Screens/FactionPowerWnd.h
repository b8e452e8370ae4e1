#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CCustomListBox;
class CFactionPowerWndEntry;

// The faction power panel of the main game screen: the factions the local
// player knows, highest power rating first, each with its relation to the
// local player and the casting progress of the victory spell. It docks at
// the main game window's right edge (laid out in its right column below
// the research dock) and may be dragged away; a click on a faction opens
// diplomacy with it.
//
// The panel is the main game window's child and the one instance the game
// reaches through GetFactionPowerWnd. It only reads the model; the click
// goes through the shell's diplomacy opener.
//
// Ownership: the list owns its rows. Threads: game thread.
class CFactionPowerWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_LIST = 1;
    static constexpr uint32_t CONTROL_COUNT = 2;
    static constexpr const char* LAYOUT_FILE = "screens/FactionPowerWnd.zudedo";
    static constexpr const char* BACK_NAME = "Faction_Power_Back";
    static constexpr const char* SPELL_OF_MAKING = "SpellOfMaking";
    // Rows shown before the list scrolls.
    static constexpr int32_t MAX_SHOWN_ROWS = 10;

    explicit CFactionPowerWnd(MWin* parent);
    ~CFactionPowerWnd() override;

    void Initialize() override;
    void PopOutToRoot() override;
    // The docking rule (SidePanelDocking.h); the panel stays where dropped.
    void ReturnToOwner(bool keepPosition) override;
    // The row layout queued beside the panel's own.
    void LoadResources() override;
    // 0 until the row layout is loaded.
    int PollResources() override;
    void SetMessageData(CMessageData* data) override;
    // Fills the rows.
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Every row anew: the living players the local player has met (itself
    // included), in index order, then sorted. Nothing without a world or a
    // local player (the rows are gone then).
    void FillFactionPower();
    // The player's row takes its current rating; the rows sorted again.
    void UpdateFactionPower(int32_t playerId);
    // The player's row shows its relation to the local player anew.
    void UpdateFactionRelations(int32_t playerId);
    // Every row's casting status of the victory spell, then the size.
    // Nothing without the spell.
    void UpdateSpellOfMakingProgress();
    // Highest rating first; equal ratings keep their order.
    void SortRows();
    // Height: up to ten rows' height plus the margin; then the main game
    // window's right column.
    void Resize();

    int32_t IsDocked() const { return m_Docked; }
    // Rows to show: the main game window lays out only a panel with some.
    bool HasContent() const;
    // Null before Initialize or with a layout without it.
    CCustomListBox* GetList() const { return m_List; }
    // Null when the player has no row.
    CFactionPowerWndEntry* FindRow(int32_t playerId) const;

private:
    // The click on a row: diplomacy with its player, or the busy message.
    void OnRowSelected(CFactionPowerWndEntry* row);

    int32_t m_Docked = 1;
    CCustomListBox* m_List = nullptr;   // control 1, a child
    int16_t m_ListMargin = 0;           // the panel's height less the list's
    bool m_RowPackQueued = false;
};

// The panel of the main game window; null before it is made and once it
// is deleted.
CFactionPowerWnd* GetFactionPowerWnd();
