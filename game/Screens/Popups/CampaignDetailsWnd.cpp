/*
 * Shows a campaign book in two columns: a summary with the first page's picture and objectives,
 * and a note list refilled as pages turn. The base window holds the book, the page number and the
 * buttons; through its virtual methods it has the controls set up once, the summary shown for a
 * new book and the rows shown for a page. The two list pointers found during set-up are the state
 * these methods share, and either may be null. Hiding empties both lists before the base lets the
 * book go.
 */
#include "game/Screens/Popups/CampaignDetailsWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/PopupWindows.h"
#include "game/Quests/ObjectiveDef.h"
#include "game/Screens/Popups/CampaignBookRows.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
CCampaignDetailsWnd* g_CampaignDetailsWnd = nullptr;

// Entry i names control i, so the order must follow EControl: entry 4, the summary grid list, is
// what CONTROL_OBJECTIVE_LIST finds.
constexpr const char* CAMPAIGN_DETAILS_CONTROL_NAMES[CCampaignDetailsWnd::CONTROL_COUNT] = {
    "Campaign_Note_Gridlist", "Campaign_Note_Scroll_Bottom", "Campaign_Note_Scroll_Top",
    "Campaign_Summery_Image", "Campaign_Summery_Gridlist",   "Campaign_Details_Done_Botton",
};

// At most SUMMARY_OBJECTIVES of the objectives under one header; a null
// entry is skipped but counts. The references are released.
void AddCampaignSummaryGroup(CCustomListBox& list, std::vector<CObjectiveDef*>& objectives, const char* header)
{
    // The header waits for the first objective that is really added, so a group with nothing to
    // show leaves no lone header.
    bool headed = false;
    for (size_t i = 0; i < objectives.size(); ++i) {
        CObjectiveDef* objective = objectives[i];
        // The limit is on the index, not on the rows added: {null, A, B} shows A alone, because B
        // sits at index 2.
        if (objective != nullptr && i < CCampaignDetailsWnd::SUMMARY_OBJECTIVES) {
            if (!headed) {
                list.AddEntry(new CCampaignObjectivesHeaderEntry(&list, header), 0, false);
                headed = true;
            }
            list.AddEntry(
                new CCampaignObjectivesTextEntry(&list, objective->GetIcon().c_str(), objective->GetText().c_str()), 0,
                false);
        }
        // Outside the limit test, since the entries past the limit carry a reference too.
        if (objective != nullptr) {
            objective->Release();
        }
    }
    // Only released pointers are left in the vector; emptied, it can be filled again for the next
    // group.
    objectives.clear();
}
} // namespace

CCampaignDetailsWnd* GetCampaignDetailsWnd()
{
    return g_CampaignDetailsWnd;
}

CCampaignDetailsWnd::CCampaignDetailsWnd(MWin* parent)
    : CCampaignBookWnd(parent, CLASS_NAME, {CONTROL_PREVIOUS, CONTROL_NEXT, CONTROL_DONE},
                       {CAMPAIGN_NOTE_ROW_LAYOUTS[0], CAMPAIGN_NOTE_ROW_LAYOUTS[1], CAMPAIGN_NOTE_ROW_LAYOUTS[2],
                        CAMPAIGN_NOTE_ROW_LAYOUTS[3], CAMPAIGN_OBJECTIVE_ROW_LAYOUTS[0],
                        CAMPAIGN_OBJECTIVE_ROW_LAYOUTS[1]})
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // The base's: made hidden, nothing of a closing window happens.
    classEditFieldWin::Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    // The first window made stays the one the getter returns; a later one does not replace it.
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

void CCampaignDetailsWnd::SetUpControls()
{
    SetUpBookControls(CAMPAIGN_DETAILS_CONTROL_NAMES, CONTROL_COUNT, GetString("PreviousPage", 0, 0),
                      GetString("NextPage", 0, 0));
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetMultilayerPictureFrameNumLayers(CONTROL_IMAGE, 1);
        const std::string picture = ResolveScreenPicture(CLASS_NAME, DEFAULT_PICTURE);
        SetMultilayerPictureFrame(CONTROL_IMAGE, 0, picture.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    // A control that is missing or of another kind gives null here, and its column then stays
    // unused.
    m_NoteList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_NOTE_LIST));
    m_ObjectiveList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_OBJECTIVE_LIST));
}

void CCampaignDetailsWnd::ShowBookSummary(const COpenCampaignBookPage* page)
{
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        const std::string picture =
            ResolveScreenPicture(CLASS_NAME, page != nullptr ? page->GetImagePath() : std::string(DEFAULT_PICTURE));
        SetMultilayerPictureFrame(CONTROL_IMAGE, 0, picture.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    if (m_ObjectiveList == nullptr) {
        return;
    }
    // Emptied before the page is tested, so a book without pages does not keep the last book's
    // objectives.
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

void CCampaignDetailsWnd::ShowPageRows(const COpenCampaignBookPage* page)
{
    if (m_NoteList != nullptr) {
        m_NoteList->RemoveAllEntries();
    }
    AddCampaignNoteRows(m_NoteList, page, true);
    if (m_NoteList != nullptr) {
        m_NoteList->LayoutRows();
    }
}

void CCampaignDetailsWnd::Hide(bool notifyParent)
{
    // Only a window that showed closes: the map music comes back then.
    CWorld* world = GetWorld();
    if (world != nullptr && !MWin::IsHidden(this, false)) {
        world->ChooseMapMusicTheme();
    }
    // Both pointers are still null if the window is hidden before its controls were set up.
    for (CCustomListBox* list : {m_NoteList, m_ObjectiveList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    CCampaignBookWnd::Hide(notifyParent);
}
