#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Screens/FrontEnd/SovereignPreview.h"

#include <cstdint>
#include <string>

class CAbilityBonusOption;
class CCustomListBox;
class CFactionConfig;
class CMedallionBox;
class CUnitType;

// The choice of the sovereign who leads the player's faction (popup kind
// 6, "ChooseSovereignWnd"), before a new game and in an online game's
// lobby: the sovereigns that may be chosen as medallion buttons, the one
// selected as a standing figure with its name, quote, abilities and
// starting equipment, and the faction it leads with its crest, strengths,
// weaknesses and unique items and buildings. Next stores the choice in the
// game settings and the preferences and moves on to the world set-up (or
// back to the lobby); the player may create a sovereign or delete one of
// his own (right click on its medallion, then Yes).
//
// Made hidden by the shell and registered as the kind's window; the one
// screen is kept in a global (GetChooseSovereignWnd), which the deletion
// question also uses.
//
// Ownership: the lists own their rows; the selected unit type and faction
// are held with a reference; the preview figure (and its preview unit)
// belongs to m_Preview, which borrows the figure view (control 14).
//
// Threads: the main thread.
class CChooseSovereignWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_BACKGROUND = 1;
    static constexpr uint32_t CONTROL_NAME = 2;
    static constexpr uint32_t CONTROL_LIST_TITLE = 3;
    static constexpr uint32_t CONTROL_FRAME4 = 4;
    static constexpr uint32_t CONTROL_FRAME = 5;
    static constexpr uint32_t CONTROL_QUOTE = 6;
    static constexpr uint32_t CONTROL_NEW = 7;
    static constexpr uint32_t CONTROL_BACK = 8;
    static constexpr uint32_t CONTROL_NEXT = 9;
    static constexpr uint32_t CONTROL_DETAILS = 10;
    static constexpr uint32_t CONTROL_AVAILABLE_LIST = 11;
    static constexpr uint32_t CONTROL_INFO_LIST = 12;
    static constexpr uint32_t CONTROL_EQUIPMENT_GRID = 13;
    static constexpr uint32_t CONTROL_PORTRAIT = 14;
    static constexpr uint32_t CONTROL_FRAME2 = 15;
    static constexpr uint32_t CONTROL_FACTION_NAME = 16;
    static constexpr uint32_t CONTROL_FACTION_LOGO = 17;
    static constexpr uint32_t CONTROL_FACTION_TEXT = 18;
    static constexpr uint32_t CONTROL_FOREGROUND = 19;

    static constexpr const char* TEXT_TABLE = "ChooseSovereignWnd";
    static constexpr const char* PREFS_SECTION = "RaceSetup";
    static constexpr const char* PREFS_LAST_SOVEREIGN = "LastSovereign";
    static constexpr const char* DELETE_WARNING =
        "WARNING: Failed to create xml file to delete unit type %s in choose sovereign screen";

    // Registers as the popup kind's window and becomes the global screen.
    explicit CChooseSovereignWnd(MWin* parent);
    ~CChooseSovereignWnd() override;

    // Once: the controls from the layout, their texts, the lists' owner,
    // the figure view.
    void Initialize() override;
    // The five row layouts loaded and their texture packs queued once, then
    // the base.
    void LoadResources() override;
    // 0 until the row layouts' textures are loaded.
    int PollResources() override;
    // The title music and the figures' outline, then the base.
    void Show() override;
    // The base, then the figure goes (its preview unit destroyed): a hidden
    // screen keeps no unit alive.
    void Hide(bool notifyParent = false) override;
    // NewSovereign greyed in an online game, then the base.
    void Refresh() override;
    // The figure, the rows, the selection and the crest go; then the base.
    void ReleaseResources() override;
    // The payload is not read: the list is filled, selecting the sovereign
    // the preferences remember.
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The sovereigns that may be chosen, each a row (sorted by display
    // name); the one whose internal name equals nameToSelect (any case) is
    // selected, else the first. In an online game the player's own designs
    // and the sovereigns of custom factions (or of none) are left out.
    void FillAvailableList(const char* nameToSelect);
    // The type, its faction, texts, figure and lists; null clears them.
    void SetSelectedUnitType(CUnitType* type);
    // The faction the selected sovereign leads, else a standard one.
    void UpdateFaction();
    void FillSovereignInfo();
    void FillFactionInfo();
    void FillEquipment();
    // Whether a figure stands in the view.
    int ShowPreviewUnit(int32_t animation);
    // Into the game settings and the preferences; then, online, to the
    // client. 0 with nothing selected.
    int StoreChoice();
    // The type is no sovereign any more, written so into its own design
    // file, and the list is filled again. A file that cannot be written
    // keeps the type a sovereign (and its row), logs DELETE_WARNING and
    // tells the player. 1 when the file was written.
    int DeleteUnitType(CUnitType* type);
    void OnButton(uint32_t control);
    // The row's type is asked about for deletion when it is the player's
    // own design; other rows do nothing.
    void OnRowRightClicked(MWin* row);

    // Borrowed; null without a selection.
    CUnitType* GetSelectedUnitType() const { return m_UnitType.Get(); }
    CFactionConfig* GetFaction() const { return m_Faction.Get(); }
    CCustomListBox* GetAvailableList() const;
    CCustomListBox* GetInfoList() const;
    CCustomListBox* GetEquipmentList() const;
    const CSovereignPreview& GetPreview() const { return m_Preview; }

private:
    // The online game's rules for the lists and buttons.
    static bool IsNetworkGame();
    static bool IsListedSovereign(const CUnitType& type, bool networkGame);
    uint32_t GetFactionColor() const;
    void AddHeader(CCustomListBox& list, const char* key, int32_t index);
    // history: the option whose card is the header's tooltip; null for none.
    void AddLargeHeader(CCustomListBox& list, const char* text, CAbilityBonusOption* history, int32_t index);
    void AddAbility(CCustomListBox& list, CAbilityBonusOption* option, int32_t index);
    void AddUniqueItems(CCustomListBox& list);
    void AddUniqueImprovements(CCustomListBox& list);
    bool IsUniqueToFaction(const std::string& prereqName) const;
    void ClearSelection();
    static void EmptyList(CCustomListBox* list);
    // The player told that the sovereign could not be deleted.
    void ShowDeleteFailure(const CUnitType& type);

    SmartPtr<CUnitType> m_UnitType;
    SmartPtr<CFactionConfig> m_Faction;
    CSovereignPreview m_Preview;
    CMedallionBox* m_Logo = nullptr;   // borrowed: control 17, a child of this window
    bool m_RowPacksQueued = false;
};

// The one screen; null before the shell made it and once it is deleted.
CChooseSovereignWnd* GetChooseSovereignWnd();
