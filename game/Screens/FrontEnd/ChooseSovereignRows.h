#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CAbilityBonusOption;
class CMedallionBox;
class CCustomListBox;
class CUnitType;

// The rows of the choose sovereign screen's lists: a sovereign to pick
// (its medallion as a button), an ability option, a section header and a
// large header in the faction's colour. Each loads its row layout when it
// is made and takes the size of its first control.
//
// Threads: the main thread.

// One sovereign of the available list; holds its unit type.
class CChooseSovereignAvailableEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_BUTTON = 1;
    static constexpr uint32_t CONTROL_MEDALLION = 2;
    // The button's image state while the row is selected.
    static constexpr int32_t SELECTED_IMAGE_STATE = 2;

    explicit CChooseSovereignAvailableEntryWnd(CCustomListBox* list);

    // Kept with a reference (null lets go); the button's tooltip is its
    // display name, the medallion its portrait, which lets the mouse through
    // to the button.
    void SetUnitType(CUnitType* type);
    // Borrowed; null until set.
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }

    // The button shows the selected state while the row is selected.
    void SetImageState(int32_t state) override;
    // A disabled row hides its button.
    void SetDisabled(bool disabled, bool grey) override;
    // Mouse moves stop here; a click on the button selects the row; the
    // button's right click goes on as the list's right click on this row.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    SmartPtr<CUnitType> m_UnitType;
};

// One ability option: its name, icon and, as tooltip, its card or its
// description.
class CChooseSovereignAbilityEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_NAME = 1;
    static constexpr uint32_t CONTROL_VALUE = 2;
    static constexpr uint32_t CONTROL_NAME2 = 3;
    static constexpr uint32_t CONTROL_ICON = 4;

    explicit CChooseSovereignAbilityEntryWnd(CCustomListBox* list);

    // Null empties the row. The tooltip of the name, value and icon: with
    // withCard the option's info card, else its description.
    void SetAbility(CAbilityBonusOption* option, bool withCard);
    // Borrowed; null when empty.
    CAbilityBonusOption* GetAbility() const { return m_Option.Get(); }

private:
    SmartPtr<CAbilityBonusOption> m_Option;
};

// A section header of the information list.
class CChooseSovereignHeaderEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TEXT = 1;

    explicit CChooseSovereignHeaderEntryWnd(CCustomListBox* list);
    // Null leaves the text as it is.
    void SetText(const char* text);
};

// A large header in the faction's colour (a history of the sovereign, the
// faction's name).
class CChooseSovereignLargeHeaderEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TEXT = 1;

    explicit CChooseSovereignLargeHeaderEntryWnd(CCustomListBox* list);
    // Null leaves the text as it is.
    void SetText(const char* text);
    // The back is tinted (A8R8G8B8, alpha ignored).
    void SetColor(uint32_t argb);
};

// A sovereign's medallion in a row: its own picture and frame, else the
// sovereign's standard ones (the player's designs have none); screen names
// the window for the picture's warnings. Nothing without a box.
void ShowSovereignMedallion(CMedallionBox* medallion, const CUnitType& type, const char* screen);
