#include "game/Screens/LoreBook/LoreBookWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestManager.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/LoreBook/LoreBookTextEntryWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>

namespace
{
constexpr const char* LORE_BOOK_CONTROL_NAMES[CLoreBookWnd::CONTROL_COUNT] = {
    "Lorelbook_Book_Image",    "Lorelbook_Page_Title_1",  "Lorelbook_Left_Button",   "Lorelbook_Page_Title_2",
    "Lorelbook_Right_Button",  "Lorelbook_Close_Button",  "Lorelbook_Book_Title",    "Lorelbook_Object_Title",
    "Lorelbook_Context_Image", "Lorelbook_Iamge_Frame",   "Lorelbook_Stat_Gridlist", "Lorelbook_Main_Gridlist",
    "Lorelbook_Overflow_Gridlist",
};

#define LORE_BOOK_ROW_LAYOUTS {CLoreBookTextEntryWnd::LAYOUT_FILE}

const char* LoreBookTableText(const char* table, const char* key)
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
    auto take = [&out](CQuestData* quest) {
        if (quest != nullptr) {
            SmartPtr<CQuestData> held;
            held.Attach(quest);
            out.push_back(held);
        }
    };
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

const char* QuestStateKey(int32_t state)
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
} // namespace

CLoreBookWnd::CLoreBookWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
}

CLoreBookWnd::~CLoreBookWnd() = default;

void CLoreBookWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    BuildControlMap();
    classEditFieldWin::Initialize();
}

void CLoreBookWnd::BuildControlMap()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(LORE_BOOK_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls("CLoreBookWnd", LORE_BOOK_CONTROL_NAMES, CONTROL_COUNT);
    auto grid = [this](uint32_t index) { return dynamic_cast<CCustomListBox*>(GetControl(index)); };
    m_RightGrid = grid(CONTROL_STAT_GRID);
    m_OverflowGrid = grid(CONTROL_OVERFLOW_GRID);
    m_LeftGrid = grid(CONTROL_MAIN_GRID);
    for (CCustomListBox* box : {m_RightGrid, m_OverflowGrid, m_LeftGrid}) {
        if (box == nullptr) {
            continue;
        }
        for (MWin* up = box->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
    if (m_OverflowGrid != nullptr) {
        m_OverflowGrid->Hide();
    }
    if (MWin* picture = GetControl(CONTROL_CONTEXT_IMAGE)) {
        picture->Initialize();
        SetMultilayerPictureFrameNumLayers(CONTROL_CONTEXT_IMAGE, 2);
    }
    for (uint32_t index = CONTROL_PAGE_TITLE_1; index <= CONTROL_RIGHT_BUTTON; ++index) {
        HideControl(index, true, false);
    }
    m_BookTitle = FormatScreenTextOrBare("CLoreBookWnd: TheZarididorur", LoreBookTableText(STRING_TABLE, "TheZarididorur"),
                                         {SFormatArg::Text(LoreBookTableText("General", "Zarididorur"))});
    ShowBookImage();
}

void CLoreBookWnd::Hide(bool notifyParent)
{
    if (IsInitialized()) {
        ResetPage();
    }
    classEditFieldWin::Hide(notifyParent);
}

void CLoreBookWnd::LoadResources()
{
    QueueExtraLayouts(m_ExtraLayoutsQueued, LORE_BOOK_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

int CLoreBookWnd::PollResources()
{
    if (!AreExtraLayoutsReady(LORE_BOOK_ROW_LAYOUTS)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CLoreBookWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        ResetPage();
        ShowBookImage();
    }
    classEditFieldWin::OnFirstShow();
}

void CLoreBookWnd::ReleaseResources()
{
    ResetPage();
    ShowBookImage();
    classEditFieldWin::ReleaseResources();
}

intptr_t CLoreBookWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        OnButton(message & 0xFFFFu);
        return 1;
    default:
        return 0;
    }
}

void CLoreBookWnd::OpenQuests(CPlayer* player)
{
    if (player == nullptr) {
        return;
    }
    Initialize();
    ResetPage();
    m_PageMode = PAGE_MODE_QUESTS;
    m_CurrentPage = 1;
    m_PlayerIndices.assign(1, player->GetPlayerIndex());
    CollectLoreBookQuests(*player, m_Quests);
    ShowQuestPage();
}

void CLoreBookWnd::OpenCampaignLog()
{
    Initialize();
    ResetPage();
    m_LogLeftPages.clear();
    m_LogRightPages.clear();
    m_PageMode = PAGE_MODE_CAMPAIGN_LOG;
    m_CurrentPage = 1;
    std::vector<std::string> lines;
    if (const CTriggerManager* triggers = GetTriggerManager()) {
        for (const std::string& line : triggers->GetCampaignLog()) {
            lines.push_back(line + "\n");
        }
    }
    PaginateCampaignLog(lines);
    ShowCampaignLogPage();
}

void CLoreBookWnd::RefreshPage()
{
    if (m_PageMode == PAGE_MODE_QUESTS) {
        ShowQuestPage();
    } else if (m_PageMode == PAGE_MODE_CAMPAIGN_LOG) {
        ShowCampaignLogPage();
    }
}

void CLoreBookWnd::ClearPlayerList()
{
    m_PlayerIndices.clear();
}

void CLoreBookWnd::SetCloseButtonHidden(int32_t hidden)
{
    HideControl(CONTROL_CLOSE_BUTTON, hidden != 0, false);
}

void CLoreBookWnd::ShowBookImage()
{
    if (IsInitialized() && GetControl(CONTROL_BOOK_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_BOOK_IMAGE, BOOK_PICTURE, true);
    }
}

int32_t CLoreBookWnd::GetPageCount() const
{
    if (m_PageMode == PAGE_MODE_QUESTS) {
        return int32_t(m_Quests.size());
    }
    if (m_PageMode == PAGE_MODE_CAMPAIGN_LOG) {
        return int32_t(m_LogLeftPages.size());
    }
    return 0;
}

void CLoreBookWnd::ResetPage()
{
    if (!IsInitialized()) {
        return;
    }
    SetStaticText(CONTROL_BOOK_TITLE, "");
    SetStaticText(CONTROL_OBJECT_TITLE, "");
    if (GetControl(CONTROL_CONTEXT_IMAGE) != nullptr) {
        ClearMultilayerPictureFrameLayers(CONTROL_CONTEXT_IMAGE);
    }
    for (CCustomListBox* box : {m_RightGrid, m_OverflowGrid, m_LeftGrid}) {
        if (box != nullptr) {
            box->RemoveAllEntries();
        }
    }
    if (m_RightGrid != nullptr) {
        m_RightGrid->Show();
    }
    if (m_OverflowGrid != nullptr) {
        m_OverflowGrid->Hide();
    }
    HideControl(CONTROL_CONTEXT_IMAGE, false, false);
    HideControl(CONTROL_IMAGE_FRAME, false, false);
    m_Quests.clear();
    HideControl(CONTROL_LEFT_BUTTON, true, false);
    HideControl(CONTROL_RIGHT_BUTTON, true, false);
}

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
        if (GetControl(CONTROL_CONTEXT_IMAGE) != nullptr) {
            SetMultilayerPictureFrame(CONTROL_CONTEXT_IMAGE, 1, QUEST_PICTURE, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        }
        AddTextRow(m_LeftGrid, GetString("NoQuests_Description", 0, 0), 0, false, false);
    } else if (m_CurrentPage >= 1 && m_CurrentPage <= count) {
        const CQuestData& quest = *m_Quests[size_t(m_CurrentPage - 1)];
        HideControl(CONTROL_LEFT_BUTTON, m_CurrentPage == 1, false);
        HideControl(CONTROL_RIGHT_BUTTON, m_CurrentPage == count, false);
        const char* name = quest.GetQuestDisplayName();
        SetStaticText(CONTROL_OBJECT_TITLE, name != nullptr ? name : "");
        const char* image = quest.GetQuestImage();
        if (GetControl(CONTROL_CONTEXT_IMAGE) != nullptr && image != nullptr && image[0] != '\0') {
            SetMultilayerPictureFrame(CONTROL_CONTEXT_IMAGE, 1, image, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        }
        if (const char* stateKey = QuestStateKey(quest.GetState())) {
            AddTextRow(m_LeftGrid, GetString(stateKey, 0, 0), 0, true, true);
        }
        const char* description = quest.GetQuestDescription();
        if (description != nullptr && description[0] != '\0') {
            AddTextRow(m_LeftGrid, GetString("Description", 0, 0), 0, false, false);
            AddTextRow(m_LeftGrid, description, 0, false, false);
        }
        // An active quest says what it asks for now.
        const char* objective = quest.GetCurrentObjectiveDescription();
        if (quest.GetState() == CQuestData::STATE_ACTIVE && objective != nullptr && objective[0] != '\0') {
            AddTextRow(m_RightGrid, GetString("QuestObjective", 0, 0), 0, false, false);
            AddTextRow(m_RightGrid, objective, 0, false, false);
        }
    }
    for (CCustomListBox* box : {m_LeftGrid, m_RightGrid}) {
        if (box != nullptr) {
            box->LayoutRows();
        }
    }
}

void CLoreBookWnd::ShowCampaignLogPage()
{
    const std::string title = FormatScreenText("CLoreBookWnd: campaign title", "%s %s", "%s %s",
                                               {SFormatArg::Text(m_BookTitle.c_str()),
                                                SFormatArg::Text(LoreBookTableText("KingdomWnd", "CampaignLog"))});
    SetStaticText(CONTROL_BOOK_TITLE, title.c_str());
    if (GetControl(CONTROL_CONTEXT_IMAGE) != nullptr) {
        SetMultilayerPictureFrame(CONTROL_CONTEXT_IMAGE, 1, QUEST_PICTURE, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    auto fill = [this](CCustomListBox* grid, const std::vector<std::vector<std::string>>& pages) {
        if (grid == nullptr) {
            return;
        }
        grid->RemoveAllEntries();
        const size_t page = size_t(m_CurrentPage - 1);
        if (m_CurrentPage >= 1 && page < pages.size()) {
            for (const std::string& text : pages[page]) {
                AddTextRow(grid, text, 0, false, false);
            }
        }
        grid->LayoutRows();
    };
    fill(m_LeftGrid, m_LogLeftPages);
    fill(m_RightGrid, m_LogRightPages);
    // Without a campaign, or before its story wrote anything, the page says so.
    const bool empty = m_LogLeftPages.empty() || (m_LogLeftPages.front().empty() && m_LogRightPages.front().empty());
    if (empty && m_LeftGrid != nullptr) {
        AddTextRow(m_LeftGrid, GetString("NoCampaignLog", 0, 0), 0, true, true);
        m_LeftGrid->LayoutRows();
    }
    HideControl(CONTROL_LEFT_BUTTON, m_CurrentPage <= 1, false);
    HideControl(CONTROL_RIGHT_BUTTON, m_CurrentPage >= int32_t(m_LogLeftPages.size()), false);
}

void CLoreBookWnd::TurnPage(int32_t delta)
{
    if (m_PageMode != PAGE_MODE_QUESTS && m_PageMode != PAGE_MODE_CAMPAIGN_LOG) {
        return;
    }
    const int32_t count = std::max(GetPageCount(), 1);
    m_CurrentPage = std::clamp(m_CurrentPage + delta, 1, count);
    RefreshPage();
}

void CLoreBookWnd::OnButton(uint32_t controlIndex)
{
    switch (controlIndex) {
    case CONTROL_LEFT_BUTTON:
        TurnPage(-1);
        break;
    case CONTROL_RIGHT_BUTTON:
        TurnPage(1);
        break;
    case CONTROL_CLOSE_BUTTON:
        // Closes the lore book popup, whichever host the book sits in; the
        // kingdom report hides this button.
        // Waits for: CLoreBookPopupWnd
        break;
    default:
        break;
    }
}

void CLoreBookWnd::AddTextRow(CCustomListBox* grid, const std::string& text, int32_t fitHeight, bool italic,
                              bool centred)
{
    if (grid == nullptr) {
        return;
    }
    auto* row = new (std::nothrow) CLoreBookTextEntryWnd(grid);
    if (row == nullptr) {
        return;
    }
    if (fitHeight > 0) {
        row->SetFitHeight(fitHeight);
    }
    row->SetItalic(italic);
    if (centred) {
        row->SetCentered();
    }
    row->SetText(text.c_str());
    grid->AddEntry(row, 0, false);
}

void CLoreBookWnd::PaginateCampaignLog(const std::vector<std::string>& lines)
{
    std::vector<std::string> left;
    std::vector<std::string> right;
    bool onLeft = true;
    int32_t used = 0;
    // Each line measured in the grid it would go to, then taken out again.
    auto measure = [this](CCustomListBox* grid, const std::string& text, int32_t room) {
        auto* row = new (std::nothrow) CLoreBookTextEntryWnd(grid);
        if (row == nullptr) {
            return 0;
        }
        row->SetFitHeight(std::max(room, 0));
        row->SetText(text.c_str());
        const int32_t height = row->GetHeight();
        grid->AddEntry(row, 0, false);
        grid->DetachEntry(row);
        delete row;
        return height;
    };
    for (const std::string& line : lines) {
        CCustomListBox* grid = onLeft ? m_LeftGrid : m_RightGrid;
        if (grid == nullptr) {
            (onLeft ? left : right).push_back(line);
            continue;
        }
        const int32_t room = grid->GetHeight() - used;
        const int32_t height = measure(grid, line, room);
        // A side that holds nothing yet takes the line whatever its height,
        // so that every line finds a page.
        const bool sideEmpty = onLeft ? left.empty() : right.empty();
        if (used + height <= grid->GetHeight() || sideEmpty) {
            (onLeft ? left : right).push_back(line);
            used += height;
            continue;
        }
        if (onLeft) {
            onLeft = false;
            right.push_back(line);
        } else {
            m_LogLeftPages.push_back(left);
            m_LogRightPages.push_back(right);
            left.assign(1, line);
            right.clear();
            onLeft = true;
        }
        used = height;
    }
    m_LogLeftPages.push_back(left);
    m_LogRightPages.push_back(right);
    for (CCustomListBox* box : {m_LeftGrid, m_RightGrid}) {
        if (box != nullptr) {
            box->RemoveAllEntries();
        }
    }
}
