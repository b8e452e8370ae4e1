#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CBattleEntry;
class CCity;
class CCustomListBox;
class CMessageData;
class CUnit;

// The battle initiation window (popup kind 37, "BattleInitiationWnd"): the
// local player decides a battle on the world map before it is fought. The
// attacker's column (left) and the defender's (right) each show the lead
// unit's portrait, name, owner and faction, four figures and the side's
// units; Fight fights it on the tactical map, Auto-resolve lets it be
// decided at once, Cancel (the attacker only) calls the attack off.
//
// "Own side" is the local player's side, "other side" the opponent's. The
// first figure reads the own side's troops but only the other side's unit
// count, as a scout would report it. Selecting a unit of a column shows
// that unit's own level, attack, defence and threat in the column.
//
// Made once, hidden, under the root window by the shell, registered as the
// kind's window and reused for every battle; each action closes it and
// clears it, so nothing carries over to the next battle.
//
// Ownership: the entry, the two units, the city and every unit of both side
// lists are held with a reference until the window is cleared.
//
// Threads: main thread.
class CBattleInitiationWnd : public classEditFieldWin
{
public:
    static constexpr int32_t POPUP_KIND = 37;
    static constexpr const char* LAYOUT_FILE = "screens\\InitiateBattleWnd.zudedo";

    static constexpr uint32_t CONTROL_ATTACKER_TITLE = 0;
    static constexpr uint32_t CONTROL_DEFENDER_TITLE = 1;
    static constexpr uint32_t CONTROL_ATTACKER_NAME = 2;
    static constexpr uint32_t CONTROL_DEFENDER_NAME = 3;
    static constexpr uint32_t CONTROL_HEADER = 4;
    static constexpr uint32_t CONTROL_ATTACKER_NAME_FRAME = 5;
    static constexpr uint32_t CONTROL_DEFENDER_NAME_FRAME = 6;
    static constexpr uint32_t CONTROL_DEFENDER_PORTRAIT = 7;
    static constexpr uint32_t CONTROL_ATTACKER_PORTRAIT = 8;
    // Four values, then their four labels, for each column.
    static constexpr uint32_t CONTROL_DEFENDER_VALUE_1 = 9;
    static constexpr uint32_t CONTROL_DEFENDER_LABEL_1 = 13;
    static constexpr uint32_t CONTROL_ATTACKER_VALUE_1 = 17;
    static constexpr uint32_t CONTROL_ATTACKER_LABEL_1 = 21;
    static constexpr uint32_t CONTROL_CANCEL = 25;
    static constexpr uint32_t CONTROL_AUTO_RESOLVE = 26;
    static constexpr uint32_t CONTROL_FIGHT = 27;
    static constexpr uint32_t CONTROL_DEFENDER_LIST = 28;
    static constexpr uint32_t CONTROL_ATTACKER_LIST = 29;
    static constexpr uint32_t CONTROL_ATTACKER_FACTION = 30;
    static constexpr uint32_t CONTROL_DEFENDER_FACTION = 31;
    static constexpr uint32_t CONTROL_COUNT = 32;
    static constexpr uint32_t STAT_ROWS = 4;

    explicit CBattleInitiationWnd(MWin* parent);
    ~CBattleInitiationWnd() override;

    // Once: the controls from the layout, the button texts and labels, the
    // popup key map.
    void Initialize() override;
    // Shows the battle only while both units live, with hit points, for two
    // owners; otherwise releases both units' movement, logs an "ERROR: "
    // line, lets the battle go and closes again at once.
    void Show() override;
    // Hidden by anything but its own answer (automatic turns hide every
    // popup they meet): the battle would wait for good with both units
    // frozen, so it is decided as by Auto-resolve, with a warning.
    void Hide(bool notifyParent = false) override;
    // The row layout is loaded beside the window's own.
    void LoadResources() override;
    // Not ready while the row layout's textures load.
    int PollResources() override;
    // A CBattleInitiationWndMessageData: the battle's entry, units, city and
    // tile, then the columns; null (or another record) changes nothing.
    void SetMessageData(CMessageData* data) override;
    // The cancel key calls the attack off only while Cancel can be pressed.
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // Titles, owners, portraits, figures and lists from the side lists.
    void Refresh() override;
    void ReleaseResources() override;
    // Buttons 25 (while enabled), 26 and 27 run their action, other buttons
    // nothing; a row selected shows its unit's figures.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // Hides the window as its answer (see Hide).
    virtual void Close();

    // A non-null unit replaces the stored one; with both known the side
    // lists are rebuilt and Fight enabled unless a network game, a boat or
    // a caravan forbids it.
    void SetCombatants(CUnit* attacker, CUnit* defender);
    // The tactical map: the entry is marked for it and agreed to on both
    // sides, so the battle walk launches it (once) on its next frame.
    void Fight();
    // The local side agrees ("Event_UnitUpdateBattle"); the entry holds the
    // popups while the map shows the battle decided.
    void AutoResolve();
    // "Event_UnitCancelAttack"; both units move on, the pending battle
    // count goes down and any popup hold of the entry is let go.
    void CancelAttack();
    void Clear();

    // Borrowed; null while cleared.
    CBattleEntry* GetEntry() const { return m_Entry.Get(); }
    int32_t IsLocalAttacker() const { return m_LocalIsAttacker; }

private:
    using UnitList = std::vector<SmartPtr<CUnit>>;

    void SetUpControls();
    // The attacker's column shows the own side when the local player
    // attacks.
    const UnitList& AttackerSide() const { return m_LocalIsAttacker != 0 ? m_OwnSide : m_OtherSide; }
    const UnitList& DefenderSide() const { return m_LocalIsAttacker != 0 ? m_OtherSide : m_OwnSide; }
    void ShowOwner(const UnitList& side, uint32_t frameControl, uint32_t factionControl);
    void ShowColumn(const UnitList& side, bool own, uint32_t portrait, uint32_t name, uint32_t value,
                    uint32_t label);
    void FillList(CCustomListBox* list, const UnitList& side);
    void ShowSelectedUnits();
    void ShowUnitFigures(CUnit& unit, uint32_t portrait, uint32_t value, uint32_t label);
    void ShowThreat(uint32_t control, int32_t rating);
    void ReleaseMovement();

    SmartPtr<CBattleEntry> m_Entry;
    CCustomListBox* m_DefenderList = nullptr;   // controls of the window
    CCustomListBox* m_AttackerList = nullptr;
    SmartPtr<CUnit> m_Attacker;
    SmartPtr<CUnit> m_Defender;
    SmartPtr<CCity> m_City;
    int32_t m_TileX = -1;
    int32_t m_TileY = -1;
    UnitList m_OwnSide;     // the lead unit, then its army members
    UnitList m_OtherSide;
    int32_t m_LocalIsAttacker = 0;
    std::string m_LevelLabel;
    std::string m_AttackLabel;
    std::string m_DefenceLabel;
    std::string m_ThreatLabel;
    bool m_RowLayoutQueued = false;
    bool m_Closing = false;   // the window hides as its own answer
};

// The one window; null before the shell made it and once it is deleted.
CBattleInitiationWnd* GetBattleInitiationWnd();
