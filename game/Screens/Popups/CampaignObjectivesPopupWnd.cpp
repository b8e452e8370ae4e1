/*
 * Shows one objective of a quest in a dialog that shrinks or grows to fit its text. Set-up
 * measures the margins between list, container and dialog once, from the untouched layout; each
 * request then refills the list, and FitDialogToList rebuilds the heights from the rows and those
 * margins. A request may also carry map tiles: the view moves to the first at once, while the
 * second is kept until Done is clicked.
 */
#include "game/Screens/Popups/CampaignObjectivesPopupWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/PopupWindows.h"
#include "game/Quests/ObjectiveDef.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/Popups/CampaignBookRows.h"
#include "game/Screens/Popups/QuestConditionMessageData.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceSounds.h"

#include <string>

namespace
{
CCampaignObjectivesPopupWnd* g_CampaignObjectivesPopupWnd = nullptr;

// Listed in the order of EControl, as the loop in SetUpControls uses the position as the control's
// index.
constexpr const char* OBJECTIVES_POPUP_CONTROL_NAMES[CCampaignObjectivesPopupWnd::CONTROL_COUNT] = {
    "Campaign_Summary_Diologue", "Campaign_Summery_Chapter_Title", "Campaign_Summary_Container",
    "Campaign_Summery_Image",    "Campaign_Summery_Gridlist",      "Campaign_Summary_Done_Botton",
};

void SetObjectivesPopupHeight(MWin* window, int32_t height)
{
    if (window != nullptr) {
        // The size comes before the position in this call; width, x and y are passed back
        // unchanged, so only the height differs.
        window->SetPositionAndSize(window->GetWidth(), height, window->GetX(), window->GetY(), true);
    }
}
} // namespace

CCampaignObjectivesPopupWnd* GetCampaignObjectivesPopupWnd()
{
    return g_CampaignObjectivesPopupWnd;
}

CCampaignObjectivesPopupWnd::CCampaignObjectivesPopupWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_CampaignObjectivesPopupWnd == nullptr) {
        g_CampaignObjectivesPopupWnd = this;
    }
}

CCampaignObjectivesPopupWnd::~CCampaignObjectivesPopupWnd()
{
    // The lists go with the window's tree, and their rows with them.
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_CampaignObjectivesPopupWnd == this) {
        g_CampaignObjectivesPopupWnd = nullptr;
    }
}

void CCampaignObjectivesPopupWnd::Initialize()
{
    // Reached from both PollResources and SetMessageData; the second call finds the work done.
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

void CCampaignObjectivesPopupWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(OBJECTIVES_POPUP_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, OBJECTIVES_POPUP_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();
    if (GetControl(CONTROL_DONE) != nullptr) {
        SetButtonText(CONTROL_DONE, GetTableString("General", "Done", 0, 0));
    }
    // Blank until a request brings its title.
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, "");
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetMultilayerPictureFrameNumLayers(CONTROL_IMAGE, 1);
        const std::string picture = ResolveScreenPicture(CLASS_NAME, DEFAULT_PICTURE);
        SetMultilayerPictureFrame(CONTROL_IMAGE, 0, picture.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    // Without a list there is nothing to fit, so no margins are measured; SetMessageData leaves
    // before the fitting in that case too.
    if (m_List == nullptr) {
        return;
    }
    m_Container = GetControl(CONTROL_CONTAINER);
    if (m_Container == nullptr) {
        return;
    }
    // Has to be measured before the first fitting changes these heights. With a list of 260, a
    // container of 300, a dialog of 420 and Done at y 360, the list margin is 40, the dialog
    // margin 120 and Done lies 60 above the bottom edge.
    m_ListMargin = m_Container->GetHeight() - m_List->GetHeight();
    m_Dialog = GetControl(CONTROL_DIALOG);
    if (m_Dialog != nullptr) {
        m_DialogMargin = m_Dialog->GetHeight() - m_Container->GetHeight();
        if (const MWin* done = GetControl(CONTROL_DONE)) {
            m_DoneFromBottom = m_Dialog->GetHeight() - done->GetY();
        }
    }
}

void CCampaignObjectivesPopupWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, {CAMPAIGN_OBJECTIVE_ROW_LAYOUTS[0], CAMPAIGN_OBJECTIVE_ROW_LAYOUTS[1]});
    classEditFieldWin::LoadResources();
}

int CCampaignObjectivesPopupWnd::PollResources()
{
    // Polled again until both row layouts are in; only then are the controls made.
    if (!AreExtraLayoutsReady({CAMPAIGN_OBJECTIVE_ROW_LAYOUTS[0], CAMPAIGN_OBJECTIVE_ROW_LAYOUTS[1]})) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CCampaignObjectivesPopupWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    // A request can arrive before PollResources has made the controls.
    Initialize();
    // Done before the record's kind is known: a record of another kind empties the list but leaves
    // the title, picture and tile as they were.
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    const auto* request = dynamic_cast<const CQuestConditionMessageData*>(data);
    if (request == nullptr) {
        return;
    }
    // Each request brings its own tile: an earlier popup's must not be
    // centred on when this one has none.
    m_LookAtX = -1;
    m_LookAtY = -1;
    // The second tile is read only along with a first one; otherwise both coordinates stay -1 and
    // Done moves nothing.
    if (request->HasFirstTile()) {
        int32_t x = -1;
        int32_t y = -1;
        request->GetFirstTile(x, y);
        GetGamePresentation().CentreMainMapView(x, y);
        request->GetSecondTile(m_LookAtX, m_LookAtY);
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, request->GetTitle().c_str());
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        const std::string picture = ResolveScreenPicture(CLASS_NAME, request->GetImage());
        SetMultilayerPictureFrame(CONTROL_IMAGE, 0, picture.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    if (m_List == nullptr) {
        return;
    }
    // The last fitting left the list as high as its old rows, so it gets its starting height back
    // before new ones are added.
    m_List->SetPositionAndSize(m_List->GetWidth(), LIST_LAYOUT_HEIGHT, m_List->GetX(), m_List->GetY(), true);
    m_List->RemoveAllEntries();
    // A request without an objective adds no rows, and the dialog is then fitted to an empty list.
    if (const CObjectiveDef* objective = request->GetObjective()) {
        const char* header = objective->IsOptional() != 0 ? "OptionalObjectives" : "Objectives";
        m_List->AddEntry(new CCampaignObjectivesHeaderEntry(m_List, GetTableString("General", header, 0, 0)), 0,
                         false);
        // Uses the popup's fixed icon, not the objective's own as the campaign details do.
        m_List->AddEntry(new CCampaignObjectivesTextEntry(m_List, OBJECTIVE_ICON, objective->GetText().c_str()), 0,
                         false);
    }
    FitDialogToList();
}

// Needs the list, which the caller has tested; container, dialog and Done may each be missing.
// With the margins 40, 120 and 60 and rows 100 high, the list becomes 100, the container 140, the
// dialog 260, and Done moves to y 200.
void CCampaignObjectivesPopupWnd::FitDialogToList()
{
    // The rows have to be laid out before their total height can be read.
    m_List->LayoutRows();
    const int32_t rowsHeight = m_List->GetRowsHeight();
    SetObjectivesPopupHeight(m_List, rowsHeight);
    SetObjectivesPopupHeight(m_Container, rowsHeight + m_ListMargin);
    if (m_Dialog != nullptr) {
        const int32_t height = rowsHeight + m_ListMargin + m_DialogMargin;
        SetObjectivesPopupHeight(m_Dialog, height);
        if (MWin* done = GetControl(CONTROL_DONE)) {
            // Done keeps its distance from the bottom edge, so it follows the dialog's new height.
            done->SetPositionAndSize(done->GetWidth(), done->GetHeight(), done->GetX(), height - m_DoneFromBottom,
                                     true);
        }
    }
    // Laid out again because the list's own height has changed since the first time.
    m_List->LayoutRows();
}

intptr_t CCampaignObjectivesPopupWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                    uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        // Other buttons are taken as handled without doing anything.
        if ((message & 0xFFFFu) == CONTROL_DONE) {
            // One coordinate of -1 is enough to count as no tile.
            if (m_LookAtX != -1 && m_LookAtY != -1) {
                GetGamePresentation().CentreMainMapView(m_LookAtX, m_LookAtY);
            }
            PlayButtonClickSound();
            Hide(true);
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

void CCampaignObjectivesPopupWnd::GetLookAtTile(int32_t& x, int32_t& y) const
{
    // Gives -1 for both when the last request brought no tile.
    x = m_LookAtX;
    y = m_LookAtY;
}
