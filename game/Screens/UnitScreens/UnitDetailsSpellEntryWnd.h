#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CDataDefObject;
class CToolTipData;

// One spell or enchantment cell of the unit details screen: a picture and a
// name. A click opens the lore book at the subject's spell page.
//
// Layout "screens/UnitDetailsSpellEntryWnd.zudedo", the size of its back.
//
// Ownership: the subject is held (a reference) until the cell goes; the
// cell is owned by the grid row it was added to. Threads: main thread.
class CUnitDetailsSpellEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "UnitDetailsSpellEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDetailsSpellEntryWnd.zudedo";
    static constexpr uint32_t MSG_LEFT_CLICK = 0x8006;
    static constexpr uint32_t MSG_ACTIVATE = 0x8036;

    enum EControl : uint32_t
    {
        CONTROL_IMAGE = 0,   // "Unit_Details_Spell_Image"
        CONTROL_NAME = 1,    // "Unit_Details_Name_Title"
        CONTROL_COUNT = 2
    };

    static const char* const* GetControlNames();

    // Every argument may be null: a missing name, picture or tooltip leaves
    // its control as the layout made it; a missing subject opens nothing.
    CUnitDetailsSpellEntryWnd(CCustomListBox* list, CDataDefObject* subject, const char* name, const char* picture,
                              const char* toolTipText);
    ~CUnitDetailsSpellEntryWnd() override;

    // The same card on the name and then the picture; nothing for null.
    void SetToolTipData(CToolTipData* card);
    // 0x8006 and 0x8036 open the lore book at the subject's page (handled
    // even without a subject); every other message is not handled.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    CDataDefObject* GetSubject() const { return m_Subject; }
    const std::string& GetSpellName() const { return m_Name; }

private:
    CDataDefObject* m_Subject = nullptr;
    std::string m_Name;
};
