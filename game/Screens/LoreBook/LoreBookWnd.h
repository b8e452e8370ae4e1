#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CPlayer;
class CQuestData;

// The lore book: an open book with a left and a right page, a title over
// the book and one over the subject, the subject's picture, two page-turn
// arrows and a close button (control 5).
//
// What is built here are the running-text pages the kingdom report shows
// inside the book: a player's quests (page mode 3, one quest a page, its
// state, description and current objective) and the campaign log (page
// mode 12, laid out into double pages). Both count their pages from 1 and
// the arrows step through them. The subject pages, the index and the
// history of requests belong to the lore book popup.
// Waits for: CLoreBookPopupWnd
//
// Ownership: the quest list holds a reference to each quest; the players
// whose pages are on show are kept as indices. Made without a parent by its
// host (the kingdom report), which attaches it. Threads: game thread.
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
        PAGE_MODE_QUESTS = 3,
        PAGE_MODE_CAMPAIGN_LOG = 12
    };

    // Named "LoreBookWnd", its layout set; attached when a parent is given.
    explicit CLoreBookWnd(MWin* parent);
    ~CLoreBookWnd() override;

    void Initialize() override;
    // Initialised: the page emptied; then the base's hide.
    void Hide(bool notifyParent = false) override;
    void LoadResources() override;
    int PollResources() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The quest page (mode 3) of the player, page 1; nothing for null.
    void OpenQuests(CPlayer* player);
    // The campaign log page (mode 12), page 1, from the trigger manager's
    // log; without one an empty page with a line saying so.
    void OpenCampaignLog();
    // The kingdom report's names for the two.
    void ShowQuests(CPlayer* player) { OpenQuests(player); }
    void ShowCampaign() { OpenCampaignLog(); }
    // Rebuilds the page on display (modes 3 and 12).
    void RefreshPage();

    // The players of the pages forgotten (no references to release); the
    // quest page shows no quests until opened again.
    void ClearPlayerList();
    // Control 5 hidden (1) or shown (0).
    void SetCloseButtonHidden(int32_t hidden);
    void HideOwnControl5(int32_t hidden) { SetCloseButtonHidden(hidden); }
    // Initialised: "Spell_Book_Image.png" into control 0.
    void ShowBookImage();

    int32_t GetPageMode() const { return m_PageMode; }
    int32_t GetCurrentPage() const { return m_CurrentPage; }
    // The quest page's or the campaign log's page count.
    int32_t GetPageCount() const;
    size_t GetQuestCount() const { return m_Quests.size(); }
    const std::vector<int32_t>& GetPlayerList() const { return m_PlayerIndices; }
    CCustomListBox* GetLeftGrid() const { return m_LeftGrid; }
    CCustomListBox* GetRightGrid() const { return m_RightGrid; }

private:
    void BuildControlMap();
    // Grids emptied, titles and picture cleared, the quest list released.
    void ResetPage();
    void ShowQuestPage();
    void ShowCampaignLogPage();
    // -1 or +1 in modes 3 and 12.
    void TurnPage(int32_t delta);
    void OnButton(uint32_t controlIndex);
    // A text row at the end of the grid; fitHeight below 1: no limit set.
    void AddTextRow(CCustomListBox* grid, const std::string& text, int32_t fitHeight, bool italic, bool centred);
    // The log lines laid out into double pages by the grids' heights.
    void PaginateCampaignLog(const std::vector<std::string>& lines);

    int32_t m_PageMode = PAGE_MODE_NONE;
    int32_t m_CurrentPage = 1;
    std::vector<SmartPtr<CQuestData>> m_Quests;
    std::vector<int32_t> m_PlayerIndices;   // the players the pages were built for
    std::vector<std::vector<std::string>> m_LogLeftPages;
    std::vector<std::vector<std::string>> m_LogRightPages;
    CCustomListBox* m_RightGrid = nullptr;      // control 10, owned by the layout
    CCustomListBox* m_OverflowGrid = nullptr;   // control 12
    CCustomListBox* m_LeftGrid = nullptr;       // control 11
    std::string m_BookTitle;
    bool m_ExtraLayoutsQueued = false;
};
