#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCoreRefCount;
class CCustomListBox;
class CImprovementType;
class CResourceType;
class CSpellDef;
class CTechData;
class CUnit;

// A row of the lore book's index and lists: a title, a short value and a
// picture, standing either for a chapter of the index (its number, 1 to 12)
// or for the subject it opens (a definition or a game object).
//
// Layout "screens/LoreBookIndexEntryWnd.zudedo", loaded ahead by the book.
//
// Ownership: the grid owns the row; the row holds a reference to its
// subject. Threads: game thread.
class CLoreBookIndexEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/LoreBookIndexEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;    // "LoreBook_Index_Entry_Back"
    static constexpr uint32_t CONTROL_TITLE = 1;   // "LoreBook_Index_Entry_Title"
    static constexpr uint32_t CONTROL_VALUE = 2;   // "LoreBook_Index_Entry_Value"
    static constexpr uint32_t CONTROL_IMAGE = 3;   // "LoreBook_Index_Entry_Image" (two layers)

    explicit CLoreBookIndexEntryWnd(CCustomListBox* list);
    ~CLoreBookIndexEntryWnd() override;

    // Any text may be null (as empty); chapter 0 for a subject row.
    void SetEntry(const char* title, const char* value, const char* image, int32_t chapter);
    // Each fills the row from the subject and keeps it; null leaves the row.
    void SetTech(CTechData* tech);
    void SetResourceType(CResourceType* resource);
    void SetSpell(CSpellDef* spell);
    void SetImprovementType(CImprovementType* type, const char* artName);
    void SetMonster(CUnit* unit);

    int32_t GetChapter() const { return m_Chapter; }
    // Borrowed; the row keeps it alive.
    CCoreRefCount* GetSubject() const { return m_Subject.Get(); }

private:
    void SetTexts(const char* title, const char* value, const char* image);

    int32_t m_Chapter = 0;
    SmartPtr<CCoreRefCount> m_Subject;
};
