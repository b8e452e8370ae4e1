// The lore book's running-text pages: a free text laid out into double
// pages once per request, a player's quests (one a page) and the campaign
// log.
#include "game/Screens/LoreBook/LoreBookWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestManager.h"
#include "game/Screens/LoreBook/LoreBookTextEntryWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Triggers/TriggerManager.h"

#include <algorithm>
#include <memory>
#include <new>

namespace
{
// Turns a missing table text into an empty string, so the result can go straight into a "%s"
// argument.
const char* LoreBookTextTableText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 0, 0);
    return text != nullptr ? text : "";
}

// The quests of the player's record: active, then completed, then failed.
void CollectLoreBookQuests(const CPlayer& player, std::vector<SmartPtr<CQuestData>>& out)
{
    const CQuestManager* quests = player.GetQuestManager();
    if (quests == nullptr) {
        return;
    }
    // The manager lends its quests: the book takes a reference of its own.
    auto take = [&out](CQuestData* quest) {
        // Null quests are dropped here because ShowQuestPage dereferences the list's entries
        // unchecked and takes the list's size as its number of pages.
        if (quest != nullptr) {
            out.push_back(SmartPtr<CQuestData>(quest));
        }
    };
    // The order of these three loops is the order of the quest pages, as each quest becomes one
    // page.
    for (int32_t index = 0; index < quests->GetNumActiveQuests(); ++index) {
        take(quests->GetActiveQuest(index));
    }
    for (int32_t index = 0; index < quests->GetNumCompletedQuests(); ++index) {
        take(quests->GetCompletedQuest(index));
    }
    for (int32_t index = 0; index < quests->GetNumFailedQuests(); ++index) {
        take(quests->GetFailedQuest(index));
    }
}

// Gives the text key for a quest's state. Null for any other state makes ShowQuestPage leave out
// the state row and start with the description.
const char* LoreBookQuestStateKey(int32_t state)
{
    switch (state) {
    case CQuestData::STATE_ACTIVE:
        return "QuestActive";
    case CQuestData::STATE_COMPLETED:
        return "QuestFinished";
    case CQuestData::STATE_FAILED:
        return "QuestFailed";
    default:
        return nullptr;
    }
}

// n line feeds give n + 1 paragraphs, empty ones included.
std::vector<std::string> SplitLoreBookParagraphs(const std::string& text)
{
    std::vector<std::string> paragraphs;
    size_t start = 0;
    for (size_t feed = text.find('\n'); feed != std::string::npos; feed = text.find('\n', start)) {
        // The line feed itself is dropped: "a", two feeds and "b" give "a", an empty paragraph and
        // "b".
        paragraphs.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    // What follows the last feed is added even when empty, so an empty text still gives one empty
    // paragraph.
    paragraphs.push_back(text.substr(start));
    return paragraphs;
}

// The height the paragraph takes in the grid with that much room; the row
// is made with the grid as parent and never added.
int32_t MeasureLoreBookParagraph(CCustomListBox& grid, const std::string& text, int32_t room)
{
    // No grid takes this row over, so the pointer deletes it on return.
    std::unique_ptr<CLoreBookTextEntryWnd> row(new (std::nothrow) CLoreBookTextEntryWnd(&grid));
    // A row that could not be made measures 0 and so counts as fitting on the current side.
    if (!row) {
        return 0;
    }
    // The cap has to be set before the text, as SetText derives the row's height from the capped
    // text. It limits the text alone and the margins come on top: with 40 of room and margins of
    // 5, a long paragraph measures 50, which tells Paginate that it does not fit. A room of 0
    // makes the row use its own height as the cap.
    row->SetFitHeight(std::max(room, 0));
    row->SetText(text.c_str());
    return row->GetHeight();
}

void FillLoreBookTextGrid(CLoreBookWnd& book, CCustomListBox* grid, const std::vector<std::vector<std::string>>& pages,
                          size_t page)
{
    if (grid == nullptr) {
        return;
    }
    // The grid is emptied before the page is looked up, so an index past the last page shows a
    // blank side. ShowCampaignLogPage relies on this.
    grid->RemoveAllEntries();
    if (page < pages.size()) {
        for (const std::string& text : pages[page]) {
            book.AddTextRow(grid, text, 0, false, false);
        }
    }
    grid->LayoutRows();
}
} // namespace

// Fills the left side, then the right, and stores both as one double page when the next paragraph
// fits on neither. The two lists grow together, so one index names the same double page in both.
// Pages are appended to what the lists hold, so callers pass them empty. At least one double page
// comes out, even for no paragraphs or no grids.
void CLoreBookWnd::Paginate(const std::vector<std::string>& paragraphs,
                            std::vector<std::vector<std::string>>& leftPages,
                            std::vector<std::vector<std::string>>& rightPages)
{
    CCustomListBox* grids[2] = {m_LeftGrid, m_RightGrid};
    std::vector<std::string> sides[2];
    // With only one grid the text runs through that side alone and the other side's pages stay
    // empty.
    int32_t side = grids[0] != nullptr ? 0 : 1;
    int32_t used = 0;
    size_t next = 0;
    while (next < paragraphs.size()) {
        CCustomListBox* grid = grids[side];
        if (grid == nullptr) {
            // Neither page has a grid: the text has nowhere to go.
            break;
        }
        const std::string& paragraph = paragraphs[next];
        // Measured against the room left on this side. In a grid 300 high with 260 used, a row of
        // 50 would end at 310, so the side is full.
        const int32_t height = MeasureLoreBookParagraph(*grid, paragraph, grid->GetHeight() - used);
        // An empty side takes the paragraph whatever its height: a grid too
        // small for any row never leaves a paragraph without a page.
        if (sides[side].empty() || used + height <= grid->GetHeight()) {
            sides[side].push_back(paragraph);
            used += height;
            ++next;
            continue;
        }
        // The paragraph was not consumed: next stays, and the same paragraph is measured again
        // with the full height of a fresh side. That side is empty and must accept it, which
        // guarantees that the loop ends.
        used = 0;
        if (side == 0 && grids[1] != nullptr) {
            side = 1;
            continue;
        }
        // Both sides are stored and cleared together, even when one has no grid, to keep the two
        // lists at equal length.
        leftPages.push_back(sides[0]);
        rightPages.push_back(sides[1]);
        sides[0].clear();
        sides[1].clear();
        side = grids[0] != nullptr ? 0 : 1;
    }
    // Stores the double page still being filled. A page is stored in the loop only while a
    // paragraph is waiting, so this one is blank only if there was nothing to place.
    leftPages.push_back(sides[0]);
    rightPages.push_back(sides[1]);
}

void CLoreBookWnd::PaginateText(CLoreBookWndMessageData_StringMode* request)
{
    if (request == nullptr) {
        return;
    }
    // Paginate appends, so a second run on the same request would repeat the whole text without
    // this.
    request->GetLeftPages().clear();
    request->GetRightPages().clear();
    Paginate(SplitLoreBookParagraphs(request->GetName()), request->GetLeftPages(), request->GetRightPages());
}

void CLoreBookWnd::ShowTextPage(CLoreBookWndMessageData_StringMode* request)
{
    if (request == nullptr) {
        return;
    }
    SetStaticText(CONTROL_BOOK_TITLE, GetString("Zarididorur", 0, 0));
    SetStaticText(CONTROL_OBJECT_TITLE, request->GetTitle().c_str());
    SetContextPicture(request->GetImage().c_str());
    // Empty page lists mean the text has not been laid out yet. Pagination leaves at least one
    // double page, so turning pages later reuses the stored result. The page count is set before
    // the arrows are updated.
    if (request->GetLeftPages().empty()) {
        PaginateText(request);
        request->SetPageCount(int32_t(request->GetLeftPages().size()));
        UpdateArrows();
    }
    // The current page counts from 0 here, while the quest and campaign log pages count from 1.
    const size_t page = size_t(std::max(m_CurrentPage, 0));
    FillLoreBookTextGrid(*this, m_LeftGrid, request->GetLeftPages(), page);
    FillLoreBookTextGrid(*this, m_RightGrid, request->GetRightPages(), page);
}

void CLoreBookWnd::OpenQuests(CPlayer* player)
{
    if (player == nullptr) {
        return;
    }
    Initialize();
    ResetPage();
    m_PageMode = PAGE_MODE_QUESTS;
    // Quest pages count from 1: page n shows the quest at index n - 1.
    m_CurrentPage = 1;
    m_PlayerIndices.assign(1, player->GetPlayerIndex());
    CollectLoreBookQuests(*player, m_Quests);
    ShowQuestPage();
}

// Shows the quest of the current page, or a notice when the player has none. Rows go to the left
// grid only; the right one is just emptied. The arrows are set here from the page's place among
// the quests.
void CLoreBookWnd::ShowQuestPage()
{
    const std::string title = FormatScreenText("CLoreBookWnd: quest title", "%s %s", "%s %s",
                                               {SFormatArg::Text(m_BookTitle.c_str()),
                                                SFormatArg::Text(GetString("QuestTitle", 0, 0))});
    SetStaticText(CONTROL_BOOK_TITLE, title.c_str());
    if (m_LeftGrid != nullptr) {
        m_LeftGrid->RemoveAllEntries();
    }
    if (m_RightGrid != nullptr) {
        m_RightGrid->RemoveAllEntries();
    }
    const int32_t count = int32_t(m_Quests.size());
    if (count == 0) {
        HideControl(CONTROL_LEFT_BUTTON, true, false);
        HideControl(CONTROL_RIGHT_BUTTON, true, false);
        SetStaticText(CONTROL_OBJECT_TITLE, GetString("NoQuests_SelectedTitle", 0, 0));
        SetContextPicture(QUEST_PICTURE);
        AddDescriptionBlock(m_LeftGrid, "", GetString("NoQuests_Description", 0, 0));
    } else if (m_CurrentPage >= 1 && m_CurrentPage <= count) {
        // The range check above keeps this index valid. A page outside 1 to count leaves the grids
        // empty and the arrows and object title as they were.
        const CQuestData& quest = *m_Quests[size_t(m_CurrentPage - 1)];
        HideControl(CONTROL_LEFT_BUTTON, m_CurrentPage == 1, false);
        HideControl(CONTROL_RIGHT_BUTTON, m_CurrentPage == count, false);
        const char* name = quest.GetQuestDisplayName();
        SetStaticText(CONTROL_OBJECT_TITLE, name != nullptr ? name : "");
        SetContextPicture(quest.GetQuestImage());
        // Adds up the rows above the description so that it gets only the room left: in a grid 400
        // high, a state row of 30 and a header of 25 leave 345.
        int32_t above = 0;
        if (const char* stateKey = LoreBookQuestStateKey(quest.GetState())) {
            const int32_t fit = m_LeftGrid != nullptr ? m_LeftGrid->GetHeight() : 0;
            if (CLoreBookTextEntryWnd* row = AddTextRow(m_LeftGrid, GetString(stateKey, 0, 0), fit, true, true)) {
                above = row->GetHeight();
            }
        }
        const char* description = quest.GetQuestDescription();
        if (m_LeftGrid != nullptr && description != nullptr && description[0] != '\0') {
            if (auto* header = new (std::nothrow) CSpellBookCategoryEntry(m_LeftGrid, GetString("Description", 0, 0),
                                                                          false)) {
                above += header->GetHeight();
                m_LeftGrid->AddEntry(header, 0, false);
            }
            // Rows above that are taller than the grid would make the remaining room negative, so
            // it stops at 0.
            AddTextRow(m_LeftGrid, description, std::max(m_LeftGrid->GetHeight() - above, 0), false, false);
        }
    }
    for (CCustomListBox* box : {m_LeftGrid, m_RightGrid}) {
        if (box != nullptr) {
            box->LayoutRows();
        }
    }
}

void CLoreBookWnd::OpenCampaignLog()
{
    // Checked before the book is touched, so without a trigger manager the current page stays as
    // it is.
    const CTriggerManager* triggers = GetTriggerManager();
    if (triggers == nullptr) {
        return;
    }
    Initialize();
    ResetPage();
    // Paginate appends, so the pages of an earlier opening have to go first.
    m_LogLeftPages.clear();
    m_LogRightPages.clear();
    m_PageMode = PAGE_MODE_CAMPAIGN_LOG;
    m_CurrentPage = 1;
    std::vector<std::string> lines;
    for (const std::string& line : triggers->GetCampaignLog()) {
        // Log entries are not split at line feeds: each stays one paragraph, with the added feed
        // inside its row.
        lines.push_back(line + "\n");
    }
    if (lines.empty()) {
        // An empty log is one double page with no rows.
        m_LogLeftPages.emplace_back();
        m_LogRightPages.emplace_back();
    } else {
        Paginate(lines, m_LogLeftPages, m_LogRightPages);
    }
    ShowCampaignLogPage();
}

void CLoreBookWnd::ShowCampaignLogPage()
{
    const std::string title = FormatScreenText("CLoreBookWnd: campaign title", "%s %s", "%s %s",
                                               {SFormatArg::Text(m_BookTitle.c_str()),
                                                SFormatArg::Text(LoreBookTextTableText("KingdomWnd", "CampaignLog"))});
    SetStaticText(CONTROL_BOOK_TITLE, title.c_str());
    SetContextPicture(QUEST_PICTURE);
    const size_t page = size_t(std::max(m_CurrentPage - 1, 0));
    // A current page below 1 would be clamped to index 0 and show the first page, so the list's
    // size is passed instead, which is past the end and blanks the side.
    FillLoreBookTextGrid(*this, m_LeftGrid, m_LogLeftPages, m_CurrentPage >= 1 ? page : m_LogLeftPages.size());
    FillLoreBookTextGrid(*this, m_RightGrid, m_LogRightPages, m_CurrentPage >= 1 ? page : m_LogRightPages.size());
    HideControl(CONTROL_LEFT_BUTTON, m_CurrentPage <= 1, false);
    // The left list's size stands for both, as the two hold the same number of double pages.
    HideControl(CONTROL_RIGHT_BUTTON, m_CurrentPage >= int32_t(m_LogLeftPages.size()), false);
}
