#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>
#include <vector>

class CAbilityBonusOption;
class CCustomListBox;
class CCustomListBoxEntry;
class CUnit;

// What the multiple-choice popup shows: the base record's title and picture
// (its first text, GetPicture), the list's title and the button's text.
// skipFill set: the window keeps what it shows.
//
// Ownership: reference counted (CMessageData).
//
// Threads: main thread.
class CGenericMultiChoiceListWnd_MessageData : public CMessageData
{
public:
    CGenericMultiChoiceListWnd_MessageData() = default;

    int32_t m_SkipFill = 0;
    std::string m_ListTitle;
    std::string m_ButtonText;
};

// The spirit-stealing choice: the caster that takes the chosen perk and the
// perks offered, in the order shown.
//
// Ownership: holds the unit and every perk with a reference until deleted.
class CMessageData_StealSpirit : public CGenericMultiChoiceListWnd_MessageData
{
public:
    // Null perks are skipped.
    CMessageData_StealSpirit(CUnit* unit, const std::vector<CAbilityBonusOption*>& perks);
    ~CMessageData_StealSpirit() override;

    // Borrowed.
    CUnit* GetUnit() const { return m_Unit; }
    const std::vector<CAbilityBonusOption*>& GetPerks() const { return m_Perks; }

private:
    CUnit* m_Unit = nullptr;                     // one reference
    std::vector<CAbilityBonusOption*> m_Perks;   // one reference each
};

// The multiple-choice popup (popup kind 49, "GenericMultiChoiceListWnd"):
// one list of choices, a detail pane for the hovered or else the selected
// choice, and one button that applies the selected choice and closes the
// popup. The game uses it to let a caster take one of a slain unit's
// spirits: the button asks the unit to take that perk
// (CUnit::RequestApplyUnitPerk) and plays the level-up effect on it.
//
// Made hidden by the shell's window factory, registered as the kind's
// window and kept in the program-wide GetGenericMultiChoiceListWnd.
//
// Ownership: the list owns its rows; the unit is held with a reference
// from a fill until the window hides or releases its resources. The
// payload is not kept.
//
// Threads: main thread.
class CGenericMultiChoiceListWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_LIST_TITLE = 2;
    static constexpr uint32_t CONTROL_LIST = 3;
    static constexpr uint32_t CONTROL_DETAIL_IMAGE = 4;
    static constexpr uint32_t CONTROL_DETAIL_TITLE = 5;
    static constexpr uint32_t CONTROL_DETAIL_TEXT = 6;
    static constexpr uint32_t CONTROL_BUTTON = 7;
    static constexpr const char* CLASS_NAME = "CGenericMultiChoiceListWnd";
    static constexpr const char* LAYOUT_FILE = "screens/GenericMultiChoiceListWnd.zudedo";
    static constexpr const char* LEVEL_UP_EFFECT = "PEffect_LevelUp1";

    // Hidden, a child of the parent; registers as the kind's window and the
    // global.
    explicit CGenericMultiChoiceListWnd(MWin* parent);
    // Unregisters, and clears the global when it is this window.
    ~CGenericMultiChoiceListWnd() override;

    // Once: the controls from the layout; a missing list is warned about.
    void Initialize() override;
    // The unit released and the list emptied once initialised.
    void Hide(bool notifyParent = false) override;
    // The row layout loaded and its texture pack queued once, then the
    // base's unless already loaded.
    void LoadResources() override;
    // 0 until the row layout's textures are in; initialises once ready.
    int PollResources() override;
    // Ignores null and records of other classes; initialises when needed;
    // fills unless skipFill is set.
    void SetMessageData(CMessageData* data) override;
    void OnFirstShow() override;
    // The unit released and the list emptied, then the base.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The detail pane of the row (null empties it); a row of another kind
    // or while nothing was offered leaves it empty.
    void ShowChoiceDetails(CCustomListBoxEntry* row);
    // The button's work: the selected perk asked for, the level-up effect
    // played; nothing without a unit.
    void ApplyChoice();

    // Borrowed; null before Initialize or with a layout without it.
    CCustomListBox* GetList() const { return m_List; }
    CUnit* GetUnit() const { return m_Unit; }
    bool HasNoChoice() const { return m_NoChoice != 0; }

private:
    void Fill(const CGenericMultiChoiceListWnd_MessageData& data);
    void ClearChoices();
    void SetUnit(CUnit* unit);

    CCustomListBox* m_List = nullptr;   // control 3
    CUnit* m_Unit = nullptr;            // one reference
    int32_t m_NoChoice = 1;
    bool m_RowPackQueued = false;
};

// The registered window, or null.
CGenericMultiChoiceListWnd* GetGenericMultiChoiceListWnd();
