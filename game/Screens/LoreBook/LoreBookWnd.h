#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CBasicGameObject;
class CCity;
class CCustomListBox;
class CDataDefObject;
class CLoreBookMessages;
class CLoreBookTextEntryWnd;
class CLoreBookWndMessageData_StringMode;
class CPlayer;
class CQuestData;
class CUnit;

// The lore book: an open book with a left and a right page, a title over
// the book and one over the subject, the subject's picture, two page-turn
// arrows and a close button (control 5).
//
// Every page is built for a request (CLoreBookMessages): the index and its
// chapters, free texts, and the pages of a city, a city's resource, a game
// object or a definition. The book keeps the requests it showed in a
// history; the arrows turn the sub-pages of a long page and, past its ends,
// walk back and forward through the history. Following a link from an
// older entry drops the newer ones. A request keeps the sub-page last
// shown, so coming back shows it again.
//
// The kingdom report hosts a book of its own for a player's quests (page
// mode 3) and the campaign log (page mode 12), which count their pages from
// 1 and step through them without the history.
//
// Ownership: one reference to every history request, to the shown unit,
// city, game object and definition, and to each quest of the quest list.
// Made without a parent by its host (the lore-book popup, the kingdom
// report), which attaches it. Threads: game thread.
class CLoreBookWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "LoreBookWnd";
    static constexpr const char* LAYOUT_FILE = "screens/LoreBookWnd.zudedo";
    static constexpr const char* STRING_TABLE = "LoreBookWnd";
    static constexpr const char* BOOK_PICTURE = "Spell_Book_Image.png";
    static constexpr const char* QUEST_PICTURE = "K_Adventure.png";

    enum EControl : uint32_t
    {
        CONTROL_BOOK_IMAGE = 0,       // "Lorelbook_Book_Image"
        CONTROL_PAGE_TITLE_1 = 1,     // "Lorelbook_Page_Title_1"
        CONTROL_LEFT_BUTTON = 2,      // "Lorelbook_Left_Button"
        CONTROL_PAGE_TITLE_2 = 3,     // "Lorelbook_Page_Title_2"
        CONTROL_RIGHT_BUTTON = 4,     // "Lorelbook_Right_Button"
        CONTROL_CLOSE_BUTTON = 5,     // "Lorelbook_Close_Button"
        CONTROL_BOOK_TITLE = 6,       // "Lorelbook_Book_Title"
        CONTROL_OBJECT_TITLE = 7,     // "Lorelbook_Object_Title"
        CONTROL_CONTEXT_IMAGE = 8,    // "Lorelbook_Context_Image"
        CONTROL_IMAGE_FRAME = 9,      // "Lorelbook_Iamge_Frame"
        CONTROL_STAT_GRID = 10,       // "Lorelbook_Stat_Gridlist" (right page)
        CONTROL_MAIN_GRID = 11,       // "Lorelbook_Main_Gridlist" (left page)
        CONTROL_OVERFLOW_GRID = 12,   // "Lorelbook_Overflow_Gridlist"
        CONTROL_COUNT = 13
    };
    enum EPageMode : int32_t
    {
        PAGE_MODE_NONE = 0,
        PAGE_MODE_INDEX = 1,   // the index, a chapter list or a free text
        PAGE_MODE_QUESTS = 3,
        PAGE_MODE_CITY = 6,
        PAGE_MODE_CITY_RESOURCE = 7,
        PAGE_MODE_DEFINITION = 9,
        PAGE_MODE_GAME_OBJECT = 10,
        PAGE_MODE_CAMPAIGN_LOG = 12
    };
    // The one-button rows' actions (PerformEntryAction).
    enum EEntryAction : int32_t
    {
        ACTION_TRAIN_UNITS = 0,
        ACTION_IMPROVE_CITY = 1,
        ACTION_RENAME_CITY = 2,
        ACTION_RAZE_CITY = 3,
        ACTION_RENAME_UNIT = 4,
        ACTION_EQUIP_UNIT = 5,
        ACTION_EDIT_INFO_CARD = 6
    };
    // A chapter of the index.
    struct SChapter
    {
        std::string title;
        std::string image;
        std::string flavorText;   // the flavour text of a text chapter, else empty
        int32_t chapter = 0;
    };

    // Named "LoreBookWnd", its layout set; attached when a parent is given.
    explicit CLoreBookWnd(MWin* parent);
    ~CLoreBookWnd() override;

    void Initialize() override;
    // Initialised: the page emptied (the history stays); then the base's hide.
    void Hide(bool notifyParent = false) override;
    void LoadResources() override;
    int PollResources() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Nothing for null. With clearHistory the history starts anew, else the
    // entries after the one on display go; the request is appended (with a
    // reference) and its page built at the sub-page it remembers.
    virtual void ShowRequest(CLoreBookMessages* request, bool clearHistory);
    // Rebuilds the page on display (after a rename).
    void RefreshPage();
    // The one-button rows' actions; unknown numbers, and actions without
    // their city or unit, do nothing.
    void PerformEntryAction(int32_t action);
    // The map-object kinds the book has a page for.
    static bool HasPageForObjectKind(int32_t kind);

    // The quest page (mode 3) of the player, page 1; nothing for null.
    void OpenQuests(CPlayer* player);
    // The campaign log page (mode 12), page 1; nothing without the trigger
    // manager.
    void OpenCampaignLog();
    // The kingdom report's names for the two.
    void ShowQuests(CPlayer* player) { OpenQuests(player); }
    void ShowCampaign() { OpenCampaignLog(); }

    // The players of the pages forgotten (no references to release).
    void ClearPlayerList();
    // Control 5 hidden (1) or shown (0).
    void SetCloseButtonHidden(int32_t hidden);
    void HideOwnControl5(int32_t hidden) { SetCloseButtonHidden(hidden); }
    // Controls 8 and 9 hidden (1) or shown (0).
    void SetContextImageHidden(int32_t hidden);
    // Initialised: "Spell_Book_Image.png" into control 0.
    void ShowBookImage();
    // Every row, history request and shown subject let go (definitions
    // among them), as the game shuts down before its definitions go.
    void ReleaseSubjects();

    // ---- For the page builders ----
    // Layer 1 of the subject's picture, white; nothing for an empty name.
    void SetContextPicture(const char* image);
    // The overflow grid shown over the picture (the whole right page), or
    // hidden with the right grid shown.
    void ShowOverflowGrid(bool show);
    // A header row (the spell book's category row) and a text row, the text
    // row fitted to what is left of the grid's height; nothing for an empty
    // text.
    void AddDescriptionBlock(CCustomListBox* grid, const char* header, const char* text);
    // A text row at the end of the grid; fitHeight below 1: no limit set.
    // Null when no row could be made.
    CLoreBookTextEntryWnd* AddTextRow(CCustomListBox* grid, const std::string& text, int32_t fitHeight, bool italic,
                                      bool centred);
    // Replaces the shown unit (a unit page's actions act on it); null drops it.
    void SetShownUnit(CUnit* unit);
    // Borrowed; the book holds them while the page is on display.
    CUnit* GetShownUnit() const { return m_ShownUnit.Get(); }
    CCity* GetShownCity() const { return m_ShownCity.Get(); }
    CBasicGameObject* GetShownGameObject() const { return m_ShownObject.Get(); }
    CDataDefObject* GetShownDefinition() const { return m_ShownDefinition.Get(); }
    const std::string& GetBookTitle() const { return m_BookTitle; }
    CCustomListBox* GetLeftGrid() const { return m_LeftGrid; }
    CCustomListBox* GetRightGrid() const { return m_RightGrid; }
    CCustomListBox* GetOverflowGrid() const { return m_OverflowGrid; }

    // ---- State ----
    int32_t GetPageMode() const { return m_PageMode; }
    int32_t GetCurrentPage() const { return m_CurrentPage; }
    // The quest page's or the campaign log's page count; else the page
    // count of the request on display.
    int32_t GetPageCount() const;
    size_t GetHistorySize() const { return m_History.size(); }
    int32_t GetHistoryPosition() const { return m_HistoryPosition; }
    // Borrowed; null out of range.
    CLoreBookMessages* GetHistoryEntry(size_t index) const;
    size_t GetQuestCount() const { return m_Quests.size(); }
    const std::vector<int32_t>& GetPlayerList() const { return m_PlayerIndices; }
    const std::vector<SChapter>& GetChapters() const { return m_Chapters; }
    // A copy of the first chapter with the number; empty texts when none.
    SChapter FindChapter(int32_t chapter) const;

private:
    void BuildControlMap();
    void FillChapterTable();
    // Titles, picture and grids emptied, the shown unit, city and game
    // object and the quest list released; the arrows updated.
    void ResetPage();
    void UpdateArrows();
    void BuildPageForRequest(CLoreBookMessages* request);
    void BuildSubjectPage(CLoreBookMessages* request);
    void ReleaseHistory();
    void OnButton(uint32_t controlIndex);
    void TurnPage();
    void OnRowSelected(MWin* row);
    void OnRowHot(MWin* row);
    void ShowLinkedRequest(CLoreBookMessages* request);

    // The index (LoreBookIndex.cpp).
    void ShowChapterPage(int32_t chapter);
    void ShowChapterIndex();
    void ShowTechList();
    void ShowImprovementList();
    void ShowResourceList();
    void ShowSpellList();
    void ShowMonsterList();

    // Running text (LoreBookTextPages.cpp).
    void ShowTextPage(CLoreBookWndMessageData_StringMode* request);
    void PaginateText(CLoreBookWndMessageData_StringMode* request);
    void ShowQuestPage();
    void ShowCampaignLogPage();

public:
    // The paragraphs laid out into double pages by the left and the right
    // grid's heights: a paragraph that does not fit on a side goes to the
    // next; an empty side always takes it, so every paragraph finds a page.
    // At least one double page.
    void Paginate(const std::vector<std::string>& paragraphs, std::vector<std::vector<std::string>>& leftPages,
                  std::vector<std::vector<std::string>>& rightPages);

private:
    int32_t m_PageMode = PAGE_MODE_NONE;
    int32_t m_CurrentPage = 1;
    int32_t m_HistoryPosition = 0;
    std::vector<SmartPtr<CQuestData>> m_Quests;
    std::vector<int32_t> m_PlayerIndices;   // the players the quest pages were built for
    std::vector<std::vector<std::string>> m_LogLeftPages;
    std::vector<std::vector<std::string>> m_LogRightPages;
    std::vector<SmartPtr<CLoreBookMessages>> m_History;
    SmartPtr<CUnit> m_ShownUnit;
    SmartPtr<CCity> m_ShownCity;
    SmartPtr<CBasicGameObject> m_ShownObject;
    SmartPtr<CDataDefObject> m_ShownDefinition;
    CCustomListBox* m_RightGrid = nullptr;      // control 10, owned by the layout
    CCustomListBox* m_OverflowGrid = nullptr;   // control 12
    CCustomListBox* m_LeftGrid = nullptr;       // control 11
    std::string m_BookTitle;
    std::vector<SChapter> m_Chapters;
    bool m_ExtraLayoutsQueued = false;
    bool m_UnitCardsRequested = false;
};
