#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CAbilityBonusOption;
class CFactionConfig;
class CSpinner;
class CUnitType;

// The rows of the choose opponents screen's two lists. Each loads its row
// layout when it is built and takes its size from its control 0. The screen
// owns every row (its lists never delete one).
//
// Threads: main thread.

// One sovereign of the list: its medallion and name, a difficulty spinner
// (the computer difficulty levels by display name, their internal names as
// value names), a team spinner (numeric) and the Add / Remove button. A
// chosen row shows its faction's tint and has its spinners enabled; a row
// not chosen has an empty team spinner and both spinners greyed.
class CChooseOpponentEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TINT = 1;
    static constexpr uint32_t CONTROL_MEDALLION = 2;
    static constexpr uint32_t CONTROL_NAME = 3;
    static constexpr uint32_t CONTROL_DIFFICULTY = 4;
    static constexpr uint32_t CONTROL_TEAM = 5;
    static constexpr uint32_t CONTROL_ADD_REMOVE = 6;
    static constexpr uint32_t CONTROL_ARROW = 7;

    // Not chosen, the tint hidden; type may be null (logged).
    CChooseOpponentEntryWnd(CCustomListBox* list, CUnitType* type);

    // Keeps a reference (the old one released); medallion, name and the
    // tint's faction colour follow. Null only logs.
    void SetUnitType(CUnitType* type);
    // Borrowed; the row keeps it alive.
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }
    // HashDefName of the type's internal name; -1 without a type.
    int32_t GetUnitTypeHash() const;

    void SetChosen(bool chosen);
    bool IsChosen() const { return m_Chosen; }

    // By value name (a level's internal name); an unknown name keeps the
    // selection.
    void SetDifficulty(const char* name);
    // The selected level's internal name; null without a spinner or levels.
    const char* GetDifficulty() const;

    // 0 without a spinner or while the spinner holds no number.
    uint32_t GetTeam() const;
    // Clamped into the spinner's range.
    void SetTeam(uint32_t team);
    // Minimum 1, step 1, maximum the larger of n and the current team; the
    // arrows hide when n is 1.
    void SetTeamRange(uint32_t n);

    void SetAddRemoveDisabled(bool disabled);
    void HideAddRemove(bool hide);
    void ShowTint(bool show);

    // The Add / Remove button asks the screen; spinner steps click.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    CSpinner* GetSpinner(uint32_t control) const;
    void FillDifficulties();

    SmartPtr<CUnitType> m_UnitType;
    bool m_Chosen = false;
};

// A caption between the sections of the sovereign list.
class CChooseOpponentDividerEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;

    // A null text leaves the caption empty.
    CChooseOpponentDividerEntryWnd(CCustomListBox* list, const char* text);
};

// The selected sovereign's faction in the traits list: crest, name and the
// faction's colour.
class CChooseOpponentFactionEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_CREST = 1;
    static constexpr uint32_t CONTROL_NAME = 2;
    static constexpr uint32_t CONTROL_TINT = 3;

    // Null leaves the row empty.
    CChooseOpponentFactionEntryWnd(CCustomListBox* list, const CFactionConfig* faction);
};

// One trait (ability option) of the selected sovereign or its faction:
// icon and name, the option's card or its description as the tooltip.
class CChooseOpponentTraitEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;
    static constexpr uint32_t CONTROL_NAME = 2;

    // withCard: the sovereign's own traits, which show the option's info
    // card; the faction's show its description. Null leaves the row empty.
    CChooseOpponentTraitEntryWnd(CCustomListBox* list, CAbilityBonusOption* option, bool withCard);
};
