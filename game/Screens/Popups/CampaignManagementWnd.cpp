/*
 * Lets the player pick a campaign and either continue its automatic save or start it anew. Each
 * showing rebuilds the list and selects the first row; the list's notice comes back through
 * HandleMessage to OnCampaignSelected, which works out the save path and fills the page. That path
 * and the selected row are the state the buttons act on: Continue loads the path, Start New reads
 * the row. Hiding removes the rows, so whatever a button needs from them has to be taken before
 * the screen hides.
 */
#include "game/Screens/Popups/CampaignManagementWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/LoadingWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/Popups/CampaignBookEntryWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/Shell/SaveGameFileSetup.h"
#include "game/Shell/WindowGameStart.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/CampaignDefList.h"
#include "platform/os/DurableFile.h"

#include <string>

namespace
{
CCampaignManagementWnd* g_CampaignManagementWnd = nullptr;

// The position in this table is the control's index, so the names must keep the order of EControl:
// the ninth, at index 8, is CONTROL_BACK.
constexpr const char* CAMPAIGN_SCREEN_CONTROL_NAMES[CCampaignManagementWnd::CONTROL_COUNT] = {
    "Load_Campaign_Title",           "Load_Campaign_Container_With_List", "Load_Campaign_Container_No_List",
    "Load_Campaign_List_Back",       "Load_Campaign_Book_Text",           "Load_Campaign_Book_Image",
    "Load_Campaign_Book_Text2",      "Load_Campaign_Book_Image5",         "Load_Campaign_Button_1",
    "Load_Campaign_Button_4",        "Load_Campaign_Button_3",
};

// A campaign the player may begin: neither the tutorial (the title menu
// offers it) nor a scenario that only follows another.
bool IsStartableCampaign(const CCampaignDef& campaign)
{
    return !campaign.IsTutorial() && campaign.GetIsStartingCampaignScenario() != 0;
}

std::string CampaignTextField(const CCampaignDef& campaign, const char* tag)
{
    // A campaign without this text gives an empty string, so callers need no null test of their
    // own.
    const std::string* text = campaign.GetText(tag);
    return text != nullptr ? *text : std::string();
}

// The path of the campaign's automatic save, empty when it has none: no
// manager, or an "AutoSaveName" the manager would refuse (warned here, as
// it is bad data rather than a failed save).
std::string FindCampaignAutoSavePath(const CCampaignDef& campaign)
{
    const CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (manager == nullptr) {
        return std::string();
    }
    // The campaign's part comes first: "North" and a manager name of "Auto" would give
    // "NorthAuto". A campaign with an empty part gets the manager's name alone.
    const std::string name = campaign.GetAutoSaveName() + manager->GetAutoSaveName();
    const std::string subFolder = GetCampaignSaveSubFolder();
    // Both parts are checked before the path is built, as both go into it. An empty result is what
    // the callers take to mean that nothing can be continued.
    if (!CSaveGameFileManager::IsUsableName(name.c_str()) || !CSaveGameFileManager::IsUsableName(subFolder.c_str())) {
        EchoDebugMessage("WARNING: CCampaignManagementWnd: campaign '%s' has no usable automatic save name '%s'; "
                         "it cannot be continued",
                         campaign.GetInternalName(), name.c_str());
        return std::string();
    }
    std::string path;
    // Only the path is made here; whether a file exists there is tested in OnCampaignSelected.
    manager->MakeSavePath(subFolder.c_str(), name.c_str(), path);
    return path;
}
} // namespace

CCampaignManagementWnd* GetCampaignManagementWnd()
{
    return g_CampaignManagementWnd;
}

CCampaignManagementWnd::CCampaignManagementWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // In a constructor this calls this class's own Hide; the list is still null then, so ClearRows
    // has nothing to do.
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_CampaignManagementWnd == nullptr) {
        g_CampaignManagementWnd = this;
    }
}

CCampaignManagementWnd::~CCampaignManagementWnd()
{
    // The lists go with the window's tree, and their rows with them.
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_CampaignManagementWnd == this) {
        g_CampaignManagementWnd = nullptr;
    }
}

void CCampaignManagementWnd::Initialize()
{
    // Both PollResources and FillCampaignList come here, and whichever is first does the work.
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

void CCampaignManagementWnd::SetUpControls()
{
    // The names are set before CreateControlsFromLayout runs, so that it can match the layout's
    // controls to their indices.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CAMPAIGN_SCREEN_CONTROL_NAMES[index], index);
    }
    // The layout may not be in yet when the screen is shown before its resources were polled; it
    // is then loaded on the spot.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, CAMPAIGN_SCREEN_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    if (m_List != nullptr) {
        // The rows' notices go to the list's parent: every window between
        // the list and this one passes them on.
        for (MWin* up = m_List->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            // The walk stops below this window, whose own HandleMessage is where the notice should
            // end.
            up->SetMessageCallback(&NotifyParent);
        }
    }
    // Sets a text only where the control exists; the flag chooses between a button's text and a
    // static one.
    auto setText = [this](uint32_t index, const char* text, bool button) {
        if (GetControl(index) == nullptr) {
            return;
        }
        if (button) {
            SetButtonText(index, text);
        } else {
            SetStaticText(index, text);
        }
    };
    setText(CONTROL_TITLE, GetString("Title", 0, 0), false);
    setText(CONTROL_BACK, GetTableString("General", "Back", 0, 0), true);
    setText(CONTROL_CONTINUE, GetTableString("General", "Continue", 0, 0), true);
    setText(CONTROL_START_NEW, GetTableString("General", "StartNew", 0, 0), true);
    if (GetControl(CONTROL_START_NEW) != nullptr) {
        SetControlToolTipText(CONTROL_START_NEW, GetString("StartNewButton_ToolTip", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_CONTINUE) != nullptr) {
        SetControlToolTipText(CONTROL_CONTINUE, GetString("ContinueButton_ToolTip", 0, 0), TOOLTIP_WINDOW_BASIC);
        // Disabled until a campaign with a readable save is selected; ShowCampaignPage sets it
        // from then on.
        SetControlDisabled(CONTROL_CONTINUE, true, true);
    }
    for (uint32_t picture : {CONTROL_BOOK_IMAGE, CONTROL_BOOK_IMAGE_2}) {
        if (GetControl(picture) != nullptr) {
            // ShowCampaignPage writes the campaign's picture to layer 1, which exists only once
            // there are two layers.
            SetMultilayerPictureFrameNumLayers(picture, 2);
        }
    }
}

void CCampaignManagementWnd::Show()
{
    classEditFieldWin::Show();
    // Filled again at every showing, since Hide removed the rows.
    FillCampaignList();
}

void CCampaignManagementWnd::Hide(bool notifyParent)
{
    ClearRows();
    classEditFieldWin::Hide(notifyParent);
}

void CCampaignManagementWnd::ClearRows()
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
}

void CCampaignManagementWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, {CCampaignBookEntryWnd::LAYOUT_FILE, SAVE_ROW_LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CCampaignManagementWnd::PollResources()
{
    // Nothing is initialised before the row layouts are in, because the rows made later depend on
    // them.
    if (!AreExtraLayoutsReady({CCampaignBookEntryWnd::LAYOUT_FILE, SAVE_ROW_LAYOUT_FILE})) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CCampaignManagementWnd::FillCampaignList()
{
    // The screen can be shown before PollResources has initialised it, and the list control is
    // needed from here on.
    Initialize();
    m_AutoSavePath.clear();
    ClearRows();
    // An empty list leaves no page of an earlier showing behind.
    ShowCampaignPage("", "", false);
    std::string firstName;
    uint32_t rows = 0;
    const int32_t count = GetCampaignDefCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CCampaignDef> campaign;
        // The pointer is handed to the smart pointer, which lets it go at the end of each pass,
        // also when the campaign is skipped.
        campaign.Attach(GetCampaignDefByIndex(index));
        if (!campaign || !IsStartableCampaign(*campaign)) {
            continue;
        }
        // Kept for the title in case this turns out to be the only campaign.
        if (rows == 0) {
            firstName = campaign->GetDisplayName();
        }
        // Counted even without a list control, so the choice of container below does not depend on
        // the list. Three definitions of which one is the tutorial and one a follow-on give 1.
        ++rows;
        if (m_List != nullptr) {
            m_List->AddEntry(new CCampaignBookEntryWnd(m_List, campaign.Get()), 0, false);
        }
    }
    if (m_List != nullptr) {
        m_List->LayoutRows();
        // Choosing the row notifies this screen, which fills the page.
        if (!m_List->SelectFirstEntry()) {
            OnCampaignSelected(nullptr);
        }
    }
    // Exactly one campaign shows the wide page under its own name. With none, the list container
    // stays, empty, under the general title, just as with two or more.
    const bool single = rows == 1;
    HideControl(CONTROL_CONTAINER_WITH_LIST, single, false);
    HideControl(CONTROL_CONTAINER_NO_LIST, !single, false);
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, single ? firstName.c_str() : GetString("Title", 0, 0));
    }
}

void CCampaignManagementWnd::OnCampaignSelected(CCampaignBookEntryWnd* row)
{
    // Cleared before the early return, so that a null row or one without a campaign cannot leave
    // the previous campaign's save to be loaded.
    m_AutoSavePath.clear();
    SmartPtr<CCampaignDef> campaign;
    if (row != nullptr) {
        campaign.Attach(row->GetCampaign());
    }
    if (!campaign) {
        return;
    }
    m_AutoSavePath = FindCampaignAutoSavePath(*campaign);
    // Looked for at every choice: a game may have saved since the screen
    // last showed.
    uint64_t size = 0;
    // The path is tested first, so an unusable name never reaches the file call. A result of 0
    // means the file could be read; its size is not used.
    const bool saved = !m_AutoSavePath.empty() && platform::GetReadableFileSize(m_AutoSavePath, size) == 0;
    ShowCampaignPage(ResolveScreenPicture(CLASS_NAME, CampaignTextField(*campaign, "Image_Wide")),
                     CampaignTextField(*campaign, "Description"), saved);
}

void CCampaignManagementWnd::ShowCampaignPage(const std::string& picture, const std::string& description,
                                              bool canContinue)
{
    if (GetControl(CONTROL_CONTINUE) != nullptr) {
        SetControlDisabled(CONTROL_CONTINUE, !canContinue, true);
    }
    // Both versions of the page are filled, the one beside the list and the wide one, because
    // FillCampaignList decides which is visible only after the selection has run.
    for (uint32_t image : {CONTROL_BOOK_IMAGE, CONTROL_BOOK_IMAGE_2}) {
        if (GetControl(image) != nullptr) {
            SetMultilayerPictureFrame(image, 1, picture.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        }
    }
    for (uint32_t text : {CONTROL_BOOK_TEXT, CONTROL_BOOK_TEXT_2}) {
        if (GetControl(text) != nullptr) {
            SetFormattedText(text, description.c_str());
        }
    }
}

void CCampaignManagementWnd::OnButton(uint32_t index)
{
    switch (index) {
    case CONTROL_BACK:
        OpenTitleScreen();
        Hide(true);
        break;
    case CONTROL_CONTINUE: {
        CSaveGameFileManager* manager = GetSaveGameFileManager();
        // Checked again here, as OnButton is public and can be called without a click. Returning
        // leaves the screen open.
        if (manager == nullptr || IsControlDisabled(CONTROL_CONTINUE) || m_AutoSavePath.empty()) {
            return;
        }
        // A copy: hiding the screen clears the path.
        const std::string path = m_AutoSavePath;
        // Shown before the load, which draws its frames through it; one not
        // loaded yet is queued by the load instead.
        CLoadingWnd* loading = GetLoadingWnd();
        // A result other than 0 means that the loading window's resources are in and it can be
        // drawn.
        if (loading != nullptr && loading->PollResources() != 0) {
            loading->BringToFront(true);
            loading->Show();
        }
        Hide(true);
        manager->LoadGame(path.c_str());
        break;
    }
    case CONTROL_START_NEW: {
        // Stays the choice when there is no list, no selected row or a row without a campaign.
        std::string name = DEFAULT_CAMPAIGN;
        auto* row = m_List != nullptr ? dynamic_cast<CCampaignBookEntryWnd*>(m_List->GetSelectedEntry()) : nullptr;
        SmartPtr<CCampaignDef> campaign;
        if (row != nullptr) {
            campaign.Attach(row->GetCampaign());
        }
        if (campaign) {
            // Copied into a string before Hide below, which removes the row the campaign was read
            // from.
            name = campaign->GetInternalName();
        }
        Hide(true);
        RequestCampaignStart(name);
        break;
    }
    default:
        break;
    }
}

intptr_t CCampaignManagementWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                               uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        PlayButtonClickSound();
        // The low 16 bits carry the control's index, so 9 there is Continue.
        OnButton(message & 0xFFFFu);
        return 1;
    // The data has to be read as the list's entry type first; the dynamic cast then turns away
    // rows of another kind, whose notice is reported as not handled.
    case CCustomListBox::MSG_ROW_SELECTED:
        // The row comes as the data.
        if (auto* row = dynamic_cast<CCampaignBookEntryWnd*>(reinterpret_cast<CCustomListBoxEntry*>(data))) {
            OnCampaignSelected(row);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}
