#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CDataDefObject;
class CFactionConfig;
class CGameItemType;
class CImprovementType;
class CResourceType;
class CSpellDef;
class CTechData;
class CTutorialDef;
class CUnitType;

// A subject in the help window's article list: the subject's display name
// over a back that shows the subject's card. Holds the subject's definition.
//
// Layout "screens/HelpListEntryWnd.zudedo", the size of its back.
//
// Ownership: the list owns the row; the row holds one reference on its
// definition. Threads: game thread.
class CHelpListEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "HelpListEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/HelpListEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,    // "Lorebook_List_Entry_Back"
        CONTROL_TITLE = 1,   // "Lorebook_List_Entry_Title"
        CONTROL_COUNT = 2
    };

    explicit CHelpListEntryWnd(CCustomListBox* list);
    ~CHelpListEntryWnd() override;

    // Each does nothing for null; otherwise the subject's display name (a
    // tutorial's title) and card, the previous subject let go.
    void SetUnitType(CUnitType* type);
    void SetTechData(CTechData* tech);
    void SetSpellDef(CSpellDef* spell);
    void SetImprovementType(CImprovementType* type);
    void SetItemType(CGameItemType* item);
    void SetResourceType(CResourceType* resource);
    // Factions and tutorials: no card.
    void SetTitledDef(CFactionConfig* faction);
    void SetTitledDef(CTutorialDef* tutorial);

    // True with a held subject whose internal name is the text (letter case
    // aside); false for an empty text.
    bool MatchesInternalName(const char* text) const;

    CDataDefObject* GetDefinition() const { return m_Definition.Get(); }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetInternalName() const { return m_InternalName; }

private:
    // The name shown and kept, the definition held.
    void Hold(CDataDefObject* definition, const std::string& displayName);

    SmartPtr<CDataDefObject> m_Definition;
    std::string m_DisplayName;
    std::string m_InternalName;
};

// Byte-wise on the display names (capitals before small letters): a < b.
bool CompareHelpListEntriesByName(const CHelpListEntryWnd* a, const CHelpListEntryWnd* b);
