#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "game/Screens/FrontEnd/SovereignPreview.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCustomListBox;
class CChooseOpponentDividerEntryWnd;
class CChooseOpponentEntryWnd;
class CUnitType;

// The choice of the computer opponents before a new game (popup kind 8,
// "ChooseOpponentWnd", opened by OpenChooseOpponents): one list with the
// player's own sovereign first, then the chosen opponents, each with a
// difficulty and a team, then every other sovereign that may be chosen. The
// selected row's sovereign stands in the portrait with its name, traits and
// faction. Done stores the chosen opponents as the game settings' computer
// players, checks them and opens the opponent set-up again; nothing chosen
// here reaches the settings before Done.
//
// Team 1 is the player's side: a valid choice has at least one opponent and
// at least one opponent in another team.
//
// Made hidden by the shell and registered as the kind's window; the rows
// find it through GetChooseOpponentWnd.
//
// Ownership: the screen owns every sovereign row and both dividers (its list
// never deletes one); the traits list owns its rows. The preview keeps the
// portrait's figure and unit.
//
// Threads: main thread.
class CChooseOpponentWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_DONE = 1;
    static constexpr uint32_t CONTROL_LIST = 2;
    static constexpr uint32_t CONTROL_NAME_CAPTION = 3;
    static constexpr uint32_t CONTROL_DIFFICULTY_CAPTION = 4;
    static constexpr uint32_t CONTROL_TEAM_CAPTION = 5;
    static constexpr uint32_t CONTROL_SOVEREIGN_NAME = 6;
    static constexpr uint32_t CONTROL_PORTRAIT = 7;
    static constexpr uint32_t CONTROL_TRAITS_CAPTION = 8;
    static constexpr uint32_t CONTROL_TRAITS = 9;
    // The window's back, which passes the lists' notices on.
    static constexpr uint32_t CONTROL_BACKGROUND = 10;
    static constexpr uint32_t CONTROL_TRAITS_FRAME = 11;

    static constexpr const char* DEFAULT_DIFFICULTY = "AIDiffLvl_Easy";
    static constexpr int32_t NO_OPPONENT_LIMIT = -1;
    // The player's side.
    static constexpr uint32_t PLAYER_TEAM = 1;

    // Registers as the popup kind's window.
    explicit CChooseOpponentWnd(MWin* parent);
    ~CChooseOpponentWnd() override;

    // Once: the controls from the layout, the texts, the lists' settings.
    void Initialize() override;
    // Rows, traits and figure go; then the base.
    void Hide(bool notifyParent = false) override;
    // The four row layouts loaded and their texture packs queued once, then
    // the base.
    void LoadResources() override;
    // 0 until the row layouts' textures are loaded.
    int PollResources() override;
    // The limit and default difficulty from a CChooseOpponentWndMessageData
    // (any other record, or none: no limit and DEFAULT_DIFFICULTY), then the
    // list filled.
    void SetMessageData(CMessageData* data) override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The list rebuilt from the candidates and the game settings' computer
    // players (teams packed first); a setting whose sovereign has no
    // available row is left out. Nothing without the list or game settings.
    void FillOpponentList();
    // The game settings' computer players' teams packed (NormalizeOpponentTeams).
    void NormalizeTeams();
    // 1 when the available row became the last chosen one; 0 (nothing
    // changed) for null, a row not available, or at the limit.
    int AddOpponent(CChooseOpponentEntryWnd* row);
    // 1 when the chosen row moved to the top of the available ones; 0 for
    // null, a row not chosen, or the only chosen row.
    int RemoveOpponent(CChooseOpponentEntryWnd* row);
    // The team for the chosen row just added (PickFreeOpponentTeam over the
    // other chosen rows).
    uint32_t PickFreeTeam(const CChooseOpponentEntryWnd* added) const;
    void SetChosenTeamRanges(uint32_t n);
    // Add greyed at the limit; Remove greyed on a single chosen row.
    void UpdateAddRemoveButtons();
    // The row's sovereign in the portrait, its name, traits and faction.
    void FillInfoFromEntry(CChooseOpponentEntryWnd* row);
    // The game settings' computer players replaced by the chosen rows.
    void StoreOpponents();
    // 1 when the game settings hold a computer player outside team 1; else
    // 0, and a warning box says why (none without game settings).
    int ValidateOpponents() const;
    // Store, validate and, when valid, hide and queue the opponent set-up.
    void OnDone();

    // For tests and the developer programs; null before the controls.
    CCustomListBox* GetOpponentList() const;
    CCustomListBox* GetTraitsList() const;
    // Null before the list was filled or when the player's sovereign is not
    // known.
    CChooseOpponentEntryWnd* GetPlayerRow() const { return m_PlayerRow.get(); }
    size_t GetChosenCount() const { return m_Chosen.size(); }
    CChooseOpponentEntryWnd* GetChosenRow(size_t index) const;
    size_t GetAvailableCount() const { return m_Available.size(); }
    CChooseOpponentEntryWnd* GetAvailableRow(size_t index) const;
    // The entry row of that unit type, chosen or available; null for none.
    CChooseOpponentEntryWnd* FindRow(const char* unitTypeName) const;
    CChooseOpponentDividerEntryWnd* GetAvailableDivider() const { return m_AvailableDivider.get(); }
    int32_t GetMaxOpponents() const { return m_MaxOpponents; }
    const std::string& GetDefaultDifficulty() const { return m_DefaultDifficulty; }
    const CSovereignPreview& GetPreview() const { return m_Preview; }

private:
    using RowList = std::vector<std::unique_ptr<CChooseOpponentEntryWnd>>;

    // Out of the list first, then deleted: the list never owns them.
    void DeleteRows();
    void ClearTraits();
    void ClearContents();
    // The row's position in the list, -1 when it is not in it.
    int32_t ListIndexOf(const MWin* row) const;
    void OnRowSelected(uint32_t position);
    static std::unique_ptr<CChooseOpponentEntryWnd> TakeRow(RowList& rows, const CChooseOpponentEntryWnd* row);
    static bool HoldsRow(const RowList& rows, const CChooseOpponentEntryWnd* row);

    RowList m_Chosen;
    RowList m_Available;
    std::unique_ptr<CChooseOpponentEntryWnd> m_PlayerRow;
    std::unique_ptr<CChooseOpponentDividerEntryWnd> m_OpponentDivider;
    std::unique_ptr<CChooseOpponentDividerEntryWnd> m_AvailableDivider;
    CSovereignPreview m_Preview;
    int32_t m_MaxOpponents = NO_OPPONENT_LIMIT;
    std::string m_DefaultDifficulty = DEFAULT_DIFFICULTY;
    bool m_RowPacksQueued = false;
};

// The one screen; null before the shell made it and once it is deleted.
CChooseOpponentWnd* GetChooseOpponentWnd();
