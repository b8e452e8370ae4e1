#pragma once

#include "game/Screens/LoreBook/HelpStatEntryWnd.h"

#include <string>

class CGameItemType;
class CImprovementType;
class CResourceType;
class CSpellDef;

// The statistic rows of the help window's articles that name a subject: its
// name and picture, its card (or description) as tooltip; a click opens the
// subject's tab on it. A null subject gives an empty row that opens nothing.
//
// Ownership: the list owns the row. Threads: game thread.

// An improvement type, drawn in the local player's building style.
class CHelpImprovementStatEntryWnd : public CHelpStatEntryWnd
{
public:
    CHelpImprovementStatEntryWnd(CCustomListBox* list, const CImprovementType* type);
    void OpenArticle() override;
    const std::string& GetSubjectName() const { return m_SubjectName; }

private:
    std::string m_SubjectName;
};

class CHelpSpellStatEntryWnd : public CHelpStatEntryWnd
{
public:
    CHelpSpellStatEntryWnd(CCustomListBox* list, const CSpellDef* spell);
    void OpenArticle() override;
    const std::string& GetSubjectName() const { return m_SubjectName; }

private:
    std::string m_SubjectName;
};

class CHelpEquipmentStatEntryWnd : public CHelpStatEntryWnd
{
public:
    CHelpEquipmentStatEntryWnd(CCustomListBox* list, const CGameItemType* item);
    void OpenArticle() override;
    const std::string& GetSubjectName() const { return m_SubjectName; }

private:
    std::string m_SubjectName;
};

// A resource with a value (an amount), its description as tooltip text.
class CHelpResourceStatEntryWnd : public CHelpStatEntryWnd
{
public:
    CHelpResourceStatEntryWnd(CCustomListBox* list, const CResourceType* resource, const char* value);
    void OpenArticle() override;
    const std::string& GetSubjectName() const { return m_SubjectName; }

private:
    std::string m_SubjectName;
};

// The local player's building style; null without a local player.
const char* HelpBuildingStyle();
