#include "game/Screens/Popups/CampaignDetailsWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/PopupWindows.h"
#include "game/Quests/ObjectiveDef.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/Popups/CampaignBookRows.h"
#include "game/Screens/Popups/StoryBookWndMessageData.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
CCampaignDetailsWnd* g_CampaignDetailsWnd = nullptr;

constexpr const char* CAMPAIGN_DETAILS_CONTROL_NAMES[CCampaignDetailsWnd::CONTROL_COUNT] = {
    "Campaign_Note_Gridlist", "Campaign_Note_Scroll_Bottom", "Campaign_Note_Scroll_Top",
    "Campaign_Summery_Image", "Campaign_Summery_Gridlist",   "Campaign_Details_Done_Botton",
};

// Every row layout the window's lists use.
bool AreCampaignDetailsRowsReady()
{
    for (const char* layout : CAMPAIGN_NOTE_ROW_LAYOUTS) {
        if (!IsExtraLayoutReady(layout)) {
            return false;
        }
    }
    for (const char* layout : CAMPAIGN_OBJECTIVE_ROW_LAYOUTS) {
        if (!IsExtraLayoutReady(layout)) {
            return false;
        }
    }
    return true;
}

// At most SUMMARY_OBJECTIVES of the objectives under one header; a null
// entry is skipped but counts. The references are released.
void AddCampaignSummaryGroup(CCustomListBox& list, std::vector<CObjectiveDef*>& objectives, const char* header)
{
    bool headed = false;
    for (size_t i = 0; i < objectives.size(); ++i) {
        CObjectiveDef* objective = objectives[i];
        if (objective != nullptr && i < CCampaignDetailsWnd::SUMMARY_OBJECTIVES) {
            if (!headed) {
                list.AddEntry(new CCampaignObjectivesHeaderEntry(&list, header), 0, false);
                headed = true;
            }
            list.AddEntry(
                new CCampaignObjectivesTextEntry(&list, objective->GetIcon().c_str(), objective->GetText().c_str()), 0,
                false);
        }
        if (objective != nullptr) {
            objective->Release();
        }
    }
    objectives.clear();
}
} // namespace

CCampaignDetailsWnd* GetCampaignDetailsWnd()
{
    return g_CampaignDetailsWnd;
}

CCampaignDetailsWnd::CCampaignDetailsWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // The base's: made hidden, nothing of a closing window happens.
    classEditFieldWin::Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_CampaignDetailsWnd == nullptr) {
        g_CampaignDetailsWnd = this;
    }
}

CCampaignDetailsWnd::~CCampaignDetailsWnd()
{
    // The lists go with the window's tree, and their rows with them.
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_CampaignDetailsWnd == this) {
        g_CampaignDetailsWnd = nullptr;
    }
}

void CCampaignDetailsWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

void CCampaignDetailsWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CAMPAIGN_DETAILS_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, CAMPAIGN_DETAILS_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();
    HideControl(CONTROL_PREVIOUS, true, false);
    HideControl(CONTROL_NEXT, true, false);
    if (GetControl(CONTROL_PREVIOUS) != nullptr) {
        SetControlToolTipText(CONTROL_PREVIOUS, GetString("PreviousPage", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_NEXT) != nullptr) {
        SetControlToolTipText(CONTROL_NEXT, GetString("NextPage", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_DONE) != nullptr) {
        SetButtonText(CONTROL_DONE, GetTableString("General", "Done", 0, 0));
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetMultilayerPictureFrameNumLayers(CONTROL_IMAGE, 1);
        const std::string picture = ResolveScreenPicture(CLASS_NAME, DEFAULT_PICTURE);
        SetMultilayerPictureFrame(CONTROL_IMAGE, 0, picture.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    m_NoteList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_NOTE_LIST));
    m_ObjectiveList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_OBJECTIVE_LIST));
}

void CCampaignDetailsWnd::LoadResources()
{
    if (!m_RowLayoutsQueued) {
        m_RowLayoutsQueued = true;
        for (const char* layout : CAMPAIGN_NOTE_ROW_LAYOUTS) {
            QueueExtraLayout(layout);
        }
        for (const char* layout : CAMPAIGN_OBJECTIVE_ROW_LAYOUTS) {
            QueueExtraLayout(layout);
        }
    }
    classEditFieldWin::LoadResources();
}

int CCampaignDetailsWnd::PollResources()
{
    if (!AreCampaignDetailsRowsReady()) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CCampaignDetailsWnd::SetMessageData(CMessageData* data)
{
    const auto* request = dynamic_cast<const CStoryBookWndMessageData*>(data);
    if (request == nullptr) {
        return;
    }
    Initialize();
    m_SoundName.clear();
    m_Book.Reset(request->GetBook());
    m_PageCount = m_Book ? int32_t(m_Book->GetPageCount()) : 0;
    SmartPtr<COpenCampaignBookPage> first;
    if (m_Book) {
        first.Attach(m_Book->GetPage(0));
    }
    if (!first) {
        EchoDebugMessage("WARNING: %s: the campaign book '%s' has no page; an empty page is shown", CLASS_NAME,
                         m_Book ? m_Book->GetInternalName() : "");
    } else {
        m_SoundName = first->GetSound();
    }
    FillSummary(first.Get());
    // A new book opens at its first page, whatever page the last one was at.
    m_CurrentPage = 1;
    ShowNotesPage(1);
}

void CCampaignDetailsWnd::FillSummary(const COpenCampaignBookPage* page)
{
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        const std::string picture =
            ResolveScreenPicture(CLASS_NAME, page != nullptr ? page->GetImagePath() : std::string(DEFAULT_PICTURE));
        SetMultilayerPictureFrame(CONTROL_IMAGE, 0, picture.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    if (m_ObjectiveList == nullptr) {
        return;
    }
    m_ObjectiveList->RemoveAllEntries();
    if (page != nullptr) {
        std::vector<CObjectiveDef*> objectives;
        page->GetObjectives(objectives);
        AddCampaignSummaryGroup(*m_ObjectiveList, objectives, GetTableString("General", "Objectives", 0, 0));
        page->GetOptionalObjectives(objectives);
        AddCampaignSummaryGroup(*m_ObjectiveList, objectives,
                                GetTableString("General", "OptionalObjectives", 0, 0));
    }
    m_ObjectiveList->LayoutRows();
}

void CCampaignDetailsWnd::ShowNotesPage(int32_t page)
{
    m_CurrentPage = ClampCampaignBookPage(page, m_PageCount);
    // Without pages neither button has a page to turn to.
    HideControl(CONTROL_PREVIOUS, m_CurrentPage <= 1, false);
    HideControl(CONTROL_NEXT, m_CurrentPage >= m_PageCount, false);
    if (m_NoteList != nullptr) {
        m_NoteList->RemoveAllEntries();
    }
    SmartPtr<COpenCampaignBookPage> shown;
    if (m_Book && m_CurrentPage > 0) {
        shown.Attach(m_Book->GetPage(size_t(m_CurrentPage - 1)));
    }
    AddCampaignNoteRows(m_NoteList, shown.Get(), true);
    if (m_NoteList != nullptr) {
        m_NoteList->LayoutRows();
    }
}

void CCampaignDetailsWnd::Show()
{
    if (!m_SoundName.empty()) {
        PlayNamedSound(m_SoundName.c_str());
    } else {
        PlayTurnPageSound();
    }
    classEditFieldWin::Show();
}

void CCampaignDetailsWnd::Hide(bool notifyParent)
{
    // Only a window that showed closes: the map music comes back then.
    CWorld* world = GetWorld();
    if (world != nullptr && !MWin::IsHidden(this, false)) {
        world->ChooseMapMusicTheme();
    }
    for (CCustomListBox* list : {m_NoteList, m_ObjectiveList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    m_Book.Reset();
    classEditFieldWin::Hide(notifyParent);
}

intptr_t CCampaignDetailsWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                            uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        switch (message & 0xFFFFu) {
        case CONTROL_PREVIOUS:
            ShowNotesPage(m_CurrentPage - 1);
            PlayTurnPageSound();
            break;
        case CONTROL_NEXT:
            ShowNotesPage(m_CurrentPage + 1);
            PlayTurnPageSound();
            break;
        case CONTROL_DONE:
            PlayButtonClickSound();
            Hide(true);
            break;
        default:
            break;
        }
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}
