#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CAbilityBonusOption;
class CCustomListBox;

// One strength or weakness of the custom faction editor's option list: the
// option's name, its cost and a tick box that shows whether the faction
// holds it. A row the faction cannot afford now is locked: its tick box is
// dimmed and it ignores clicks. A click selects the row in its list, whose
// activation report (0x8405) makes the editor toggle it (Toggle), which
// hands the new state to the editor's points and conflicts.
//
// Ownership: the list owns the row; the row holds one reference to its
// option.
//
// Threads: main thread.
class CCustomizeFactionAbilityEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "CustomFactionAbilityEntry";
    static constexpr const char* LAYOUT_FILE = "screens\\CustomizeFactionStatEntryWnd.zudedo";

    static constexpr uint32_t CONTROL_BACK = 0;       // "Customize_Faction_Stat_Entry_Back"
    static constexpr uint32_t CONTROL_TITLE = 1;      // "Customize_Faction_Stat_Tilte"
    static constexpr uint32_t CONTROL_VALUE = 2;      // "Customize_Faction_Stat_Value"
    static constexpr uint32_t CONTROL_CHECKBOX = 3;   // "Customize_Faction_Stat_Entry_Checkbox"
    static constexpr uint32_t CONTROL_COUNT = 4;

    // The tick box's tint while locked and while not (A8R8G8B8).
    static constexpr uint32_t LOCKED_TINT = 0x33FFFFFFu;
    static constexpr uint32_t UNLOCKED_TINT = 0xFFFFFFFFu;

    static const char* const* GetControlNames();

    // Its layout loaded and its controls made; sized to its back.
    explicit CCustomizeFactionAbilityEntryWnd(CCustomListBox* list);
    ~CCustomizeFactionAbilityEntryWnd() override;

    // The held option replaced (null empties the row) and shown: name, cost
    // and the option's info card as the back's tooltip.
    void SetOption(CAbilityBonusOption* option);
    // Borrowed; null for an empty row.
    CAbilityBonusOption* GetOption() const { return m_Option.Get(); }

    // 1 when the state changed (the tick box follows), 0 when it was the
    // same.
    int32_t SetChecked(int32_t checked);
    int32_t IsChecked() const { return m_Checked; }
    // The tick box dimmed while locked.
    void SetLocked(int32_t locked);
    int32_t IsLocked() const { return m_Locked; }
    // The row's disabling is its lock: the row window itself stays enabled,
    // so that a locked row still becomes the hot row and shows its card.
    void SetDisabled(bool disabled, bool grey) override;

    // The option's cost; 0 without one.
    int32_t GetCost() const;
    // The option's internal name; null without one.
    const char* GetOptionName() const;

    // Checked becomes its negation, then the editor hears of it (when it
    // exists).
    void Toggle();
    // True when other is a different option of an ability bonus of the same
    // name (without case) as this row's option; false without either
    // option or for the row's own option.
    bool ConflictsWith(const CAbilityBonusOption* other) const;

    // A click (0x8020, 0x8036) selects the row in its list, or in a list of
    // several selections deselects a selected one; a locked row swallows
    // it. The pointer over the row makes it the hot row.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    void ShowOption();

    SmartPtr<CAbilityBonusOption> m_Option;
    int32_t m_Checked = 0;
    int32_t m_Locked = 0;
};
