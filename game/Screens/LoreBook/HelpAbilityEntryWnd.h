#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CAbilityBonusOption;
class CCustomListBox;
class CTechData;

// An ability row of the help window's articles: a picture (or a second
// picture in its place), a title and an optional second text. A click opens
// the article of what the row names (OpenArticle: nothing here).
//
// Layout "screens/HelpAbilityEntryWnd.zudedo", the size of its back.
//
// Ownership: the list owns the row. Threads: game thread.
class CHelpAbilityEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "HelpAbilityEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/HelpAbilityEntryWnd.zudedo";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,           // "Lorebook_Ability_Entry"
        CONTROL_IMAGE = 1,          // "Lorebook_Ability_Entry_Image"
        CONTROL_SECOND_IMAGE = 2,   // "Lorebook_Ability_Entry_Image_2"
        CONTROL_TITLE = 3,          // "Lorebook_Ability_Entry_Title"
        CONTROL_SECOND_TITLE = 4,   // "Lorebook_Ability_Entry_Title2"
        CONTROL_COUNT = 5
    };

    // Null title, picture or tooltip: none of it.
    CHelpAbilityEntryWnd(CCustomListBox* list, const char* title, const char* picture, const char* toolTip);
    ~CHelpAbilityEntryWnd() override;
    // A click on the row (0x8006, 0x8036) opens its article and is taken.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Each does nothing for a null text.
    void SetTitle(const char* text);
    // Shows the second picture in place of the first.
    void SetSecondImage(const char* picture);
    void SetSecondTitle(const char* text);
    virtual void OpenArticle() {}
};

// A technology in an article (prerequisites, leads to): its name and icon,
// its card without the research status; a click opens its article.
class CHelpTechAbilityEntryWnd : public CHelpAbilityEntryWnd
{
public:
    // Null: an empty row that opens nothing.
    CHelpTechAbilityEntryWnd(CCustomListBox* list, const CTechData* tech);
    void OpenArticle() override;
    const std::string& GetSubjectName() const { return m_SubjectName; }

private:
    std::string m_SubjectName;
};

// A strength or weakness (an ability bonus option) with its card; a click
// opens nothing.
class CHelpPerkEntryWnd : public CHelpAbilityEntryWnd
{
public:
    CHelpPerkEntryWnd(CCustomListBox* list, CAbilityBonusOption* option);
    const std::string& GetSubjectName() const { return m_SubjectName; }

private:
    std::string m_SubjectName;
};
