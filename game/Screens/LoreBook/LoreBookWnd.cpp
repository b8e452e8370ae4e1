/*
 * Runs the lore book window as a browser over a history of page requests. ShowRequest adds a
 * request, drops the entries ahead of it, clears the page and builds it anew by the request's
 * type; a clicked row makes a new request that goes the same way. The arrows step through the
 * sub-pages of an entry and then on to its neighbours. Quest and campaign log pages keep their own
 * page count outside the history. Position, sub-page and mode are shared by all these paths, and
 * ResetPage reads the first two, so they must be set before it runs.
 */
#include "game/Screens/LoreBook/LoreBookWnd.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Data/DataDefObject.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/ResourceType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/LoreBook/LoreBookIndexEntryWnd.h"
#include "game/Screens/LoreBook/LoreBookPopupWnd.h"
#include "game/Screens/LoreBook/LoreBookSubjectPages.h"
#include "game/Screens/LoreBook/LoreBookTextEntryWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/NameMessageBoxes.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "game/Screens/SpellBook/SpellBookEffectEntry.h"
#include "game/Screens/SpellBook/SpellBookLongDetailEntry.h"
#include "game/Screens/SpellBook/SpellBookSpecialEffectEntry.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>

namespace
{
// The position in this table is the control's index, since BuildControlMap registers each name
// under its place. Keep the order in step with the control constants, and the spelling in step
// with the layout.
constexpr const char* LORE_BOOK_CONTROL_NAMES[CLoreBookWnd::CONTROL_COUNT] = {
    "Lorelbook_Book_Image",    "Lorelbook_Page_Title_1",  "Lorelbook_Left_Button",   "Lorelbook_Page_Title_2",
    "Lorelbook_Right_Button",  "Lorelbook_Close_Button",  "Lorelbook_Book_Title",    "Lorelbook_Object_Title",
    "Lorelbook_Context_Image", "Lorelbook_Iamge_Frame",   "Lorelbook_Stat_Gridlist", "Lorelbook_Main_Gridlist",
    "Lorelbook_Overflow_Gridlist",
};

// A macro because a braced list has to be repeated as an argument. LoadResources queues it and
// PollResources waits for it, so both must see the same list: a row layout missing here is neither
// loaded nor waited for.
#define LORE_BOOK_ROW_LAYOUTS                                                                                       \
    {CSpellBookCategoryEntry::LAYOUT_FILE, CSpellBookCategoryEntry::LONG_LAYOUT_FILE,                                \
     CSpellBookEffectEntry::LAYOUT_FILE, CSpellBookLongDetailEntry::LAYOUT_FILE,                                     \
     CLoreBookIndexEntryWnd::LAYOUT_FILE, CLoreBookTextEntryWnd::LAYOUT_FILE}

// Turns a missing text into an empty one, so the result can go straight into formatting.
const char* LoreBookWndTableText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 0, 0);
    return text != nullptr ? text : "";
}

void HideLoreBookKingdomWindow()
{
    if (CKingdomWnd* kingdom = GetKingdomWnd()) {
        kingdom->Hide(true);
    }
}

// Does nothing without a popup, so it can be called whichever host the book sits in. Closing
// resets the page and lets go of the shown subjects, so a caller that needs one afterwards must
// hold it first.
void CloseLoreBookPopupWindow()
{
    if (CLoreBookPopupWnd* popup = GetLoreBookPopupWnd()) {
        popup->Hide(true);
    }
}

// The grid a row is in: its owner list.
CCustomListBox* LoreBookRowGrid(MWin* row)
{
    // Null for a row that is not a list entry; OnRowHot then treats it as belonging to none of the
    // grids.
    auto* entry = dynamic_cast<CCustomListBoxEntry*>(row);
    return entry != nullptr ? entry->GetOwnerList() : nullptr;
}
} // namespace

// Sets only the name and the layout file. The controls come with Initialize, so the methods that
// may run earlier test for that.
CLoreBookWnd::CLoreBookWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
}

CLoreBookWnd::~CLoreBookWnd()
{
    ReleaseHistory();
}

void CLoreBookWnd::Initialize()
{
    // ShowRequest calls this for each request, so repeat calls must not build the controls again.
    if (IsInitialized()) {
        return;
    }
    BuildControlMap();
    classEditFieldWin::Initialize();
}

// The order counts: names get their indexes, the layout is loaded if there is none yet, the
// controls are created from it, and only then can they be looked up by index.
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
    // Gives null for a missing control and for one of another type. The window goes on without
    // that grid, so users of the three grid members test them.
    auto grid = [this](uint32_t index) { return dynamic_cast<CCustomListBox*>(GetControl(index)); };
    m_RightGrid = grid(CONTROL_STAT_GRID);
    m_OverflowGrid = grid(CONTROL_OVERFLOW_GRID);
    m_LeftGrid = grid(CONTROL_MAIN_GRID);
    for (CCustomListBox* box : {m_RightGrid, m_OverflowGrid, m_LeftGrid}) {
        if (box == nullptr) {
            continue;
        }
        // Rows of different heights follow one another.
        if (auto* flow = dynamic_cast<CCustomListGrid*>(box)) {
            flow->SetVariableLines(true);
        }
        box->SetHoverTracking(true);
        // The grids own their rows: code that adds a row made with new does not delete it, and
        // RemoveAllEntries ends its life.
        box->SetOwnsEntries(true);
        // Gives the containers between the grid and this window the parent-notifying callback, so
        // row messages can climb to HandleMessage. The walk stops before the window itself.
        for (MWin* up = box->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
    if (m_OverflowGrid != nullptr) {
        m_OverflowGrid->Hide();
    }
    if (MWin* picture = GetControl(CONTROL_CONTEXT_IMAGE)) {
        picture->Initialize();
        // Two layers; SetContextPicture puts its image on layer 1.
        SetMultilayerPictureFrameNumLayers(CONTROL_CONTEXT_IMAGE, 2);
    }
    // Relies on the two page titles and the two arrows being neighbours in the index order.
    // UpdateArrows brings the arrows back when there is somewhere to go.
    for (uint32_t index = CONTROL_PAGE_TITLE_1; index <= CONTROL_RIGHT_BUTTON; ++index) {
        HideControl(index, true, false);
    }
    // Two lookups: the name from "General" is set into the title text of the window's own table.
    // The unit page puts its kind of unit after the book title.
    m_BookTitle = FormatScreenTextOrBare("CLoreBookWnd: TheZarididorur", LoreBookWndTableText(STRING_TABLE, "TheZarididorur"),
                                         {SFormatArg::Text(LoreBookWndTableText("General", "Zarididorur"))});
    FillChapterTable();
    ShowBookImage();
}

// Builds the chapter records the index pages use. The numbers have gaps (1, 3, 6 and so on), so a
// chapter is found by its number through FindChapter and not by its place in the table.
void CLoreBookWnd::FillChapterTable()
{
    struct SRow { const char* key; const char* image; int32_t chapter; const char* flavor; };
    static const SRow ROWS[] = {
        {"BasicConcepts", "Library.png", 1, "Zarididorur_BasicGameConcepts"},
        {"Walkthrough", "F_Cooperation_Full.png", 3, "Zarididorur_Walkthru"},
        {"TechList", "Metallurgy_Medallion_Full.png", 6, ""},
        {"ImproveList", "Picket.png", 7, ""},
        {"ResourceList", "Res_Wheatfield.png", 8, ""},
        {"SpellList", "Building_MagicTower.png", 9, ""},
        {"MonsterList", "M_SuperDemon_Card.png", 10, ""},
        {"Combat", "K_Warfare.png", 11, "Zarididorur_Combat"},
    };
    // Cleared first, so that filling again does not double the chapters.
    m_Chapters.clear();
    for (const SRow& row : ROWS) {
        // The record takes the flavor before the chapter number, the other way round from SRow.
        // Titles are read from the string table now and kept as text.
        m_Chapters.push_back({GetString(row.key, 0, 0), row.image, row.flavor, row.chapter});
    }
}

// Empties the page and lets go of the shown unit, city and object before the window disappears.
// The history stays as it is.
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
    // The unit cards the unit pages show come from the card window.
    if (!m_UnitCardsRequested) {
        // The flag keeps this to a single request, however often the resources are loaded.
        m_UnitCardsRequested = true;
        if (CInfoCardSaveWnd* cards = GetInfoCardSaveWnd()) {
            cards->LoadResources();
        }
    }
    classEditFieldWin::LoadResources();
}

// Returns 0 until the row layouts have arrived, since the pages make rows from them. Only then
// does the base class's own result count.
int CLoreBookWnd::PollResources()
{
    if (!AreExtraLayoutsReady(LORE_BOOK_ROW_LAYOUTS)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CLoreBookWnd::OnFirstShow()
{
    // The first showing starts from a blank page and an empty history.
    if (IsFirstShowPending()) {
        ResetPage();
        ReleaseHistory();
        ShowBookImage();
    }
    classEditFieldWin::OnFirstShow();
}

// The subjects are released here directly as well, because ResetPage does nothing before the
// window is initialized.
void CLoreBookWnd::ReleaseResources()
{
    ResetPage();
    ShowBookImage();
    m_ShownUnit.Reset();
    m_ShownCity.Reset();
    m_ShownObject.Reset();
    ReleaseHistory();
    classEditFieldWin::ReleaseResources();
}

// Receives what the controls and grids send up. Mouse moves and clicks on the page itself are
// answered as handled without any action.
intptr_t CLoreBookWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        // The low 16 bits of the message carry the control index, so a low word of 4 is the right
        // arrow, the fifth name in the control table.
        OnButton(message & 0xFFFFu);
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED:
        OnRowSelected(reinterpret_cast<MWin*>(data));
        return 1;
    case CCustomListBox::MSG_ROW_HOT:
        OnRowHot(reinterpret_cast<MWin*>(data));
        return 1;
    default:
        return 0;
    }
}

// The entry for a new page. Unless the whole history is cleared, the entries after the current one
// are cut off, as in a browser, before the request is added at the end.
void CLoreBookWnd::ShowRequest(CLoreBookMessages* request, bool clearHistory)
{
    if (request == nullptr) {
        return;
    }
    Initialize();
    // Held first: the request may be one of the entries let go below.
    SmartPtr<CLoreBookMessages> held(request);
    // The position is -1 when a text chapter took its index request's
    // place: then everything goes.
    if (clearHistory) {
        ReleaseHistory();
    } else if (size_t(std::max(m_HistoryPosition + 1, 0)) < m_History.size()) {
        // With 4 entries and position 1, the first 2 stay and the new request becomes the third,
        // at position 2. At position -1 nothing stays.
        m_History.resize(size_t(std::max(m_HistoryPosition + 1, 0)));
    }
    m_History.push_back(held);
    // The request remembers its sub-page, so one that was left on a later sub-page opens there
    // again.
    m_CurrentPage = request->GetCurrentPage();
    m_HistoryPosition = int32_t(m_History.size()) - 1;
    // Must follow the new sub-page and position, because ResetPage ends by setting the arrows from
    // them. It must also come before the build, which adds rows to the emptied grids.
    ResetPage();
    BuildPageForRequest(request);
}

// Chooses the page by the request's class. Index and text chapters share one mode; anything else
// is a subject page. It does not clear the old page, so callers reset first.
void CLoreBookWnd::BuildPageForRequest(CLoreBookMessages* request)
{
    if (request == nullptr) {
        return;
    }
    if (auto* index = dynamic_cast<CLoreBookWndMessageData_IndexMode*>(request)) {
        m_PageMode = PAGE_MODE_INDEX;
        ShowChapterPage(index->GetChapter());
        return;
    }
    if (auto* text = dynamic_cast<CLoreBookWndMessageData_StringMode*>(request)) {
        m_PageMode = PAGE_MODE_INDEX;
        ShowTextPage(text);
        return;
    }
    BuildSubjectPage(request);
}

// The mode is set even when the subject turns out to be missing; the page then stays empty. A
// request of no known class changes nothing.
void CLoreBookWnd::BuildSubjectPage(CLoreBookMessages* request)
{
    if (auto* city = dynamic_cast<CLoreBookWndMessageData_City*>(request)) {
        m_PageMode = PAGE_MODE_CITY;
        // Kept in a member and not just passed on, because the buttons on the page act on it later
        // through PerformEntryAction.
        m_ShownCity.Attach(city->GetSubject());
        if (m_ShownCity) {
            ShowLoreBookCityPage(*this, *m_ShownCity);
        }
        return;
    }
    if (auto* resource = dynamic_cast<CLoreBookWndMessageData_CityResource*>(request)) {
        m_PageMode = PAGE_MODE_CITY_RESOURCE;
        m_ShownCity.Attach(resource->GetSubject());
        SmartPtr<CResourceType> type;
        type.Attach(resource->GetResourceType());
        // The member and the local holder both keep the resource type, so it outlives this call
        // while the page is shown.
        m_ShownDefinition.Reset(type.Get());
        if (m_ShownCity && type) {
            ShowLoreBookCityResourcePage(*this, *m_ShownCity, *type);
        }
        return;
    }
    if (auto* object = dynamic_cast<CLoreBookWndMessageData_BasicGameObject*>(request)) {
        m_PageMode = PAGE_MODE_GAME_OBJECT;
        m_ShownObject.Attach(object->GetSubject());
        // The subject may have gone from the map while its request waited
        // or stood in the history: the page stays empty.
        if (m_ShownObject && m_ShownObject->IsDestroyed()) {
            EchoDebugMessage("WARNING: CLoreBookWnd: '%s' is no longer on the map, its page stays empty",
                             m_ShownObject->GetName().c_str());
            m_ShownObject.Reset();
        }
        if (m_ShownObject) {
            ShowLoreBookGameObjectPage(*this, *m_ShownObject);
        }
        return;
    }
    if (auto* definition = dynamic_cast<CLoreBookWndMessageData_DataDefObject*>(request)) {
        m_PageMode = PAGE_MODE_DEFINITION;
        // Unlike the shown unit, city and object, the definition is not released by ResetPage. It
        // stays until another takes its place or ReleaseSubjects runs.
        m_ShownDefinition.Attach(definition->GetSubject());
        if (m_ShownDefinition) {
            ShowLoreBookDefinitionPage(*this, *m_ShownDefinition);
        }
    }
}

void CLoreBookWnd::ReleaseHistory()
{
    m_History.clear();
    // Position 0 with no entries is the empty state: GetHistoryEntry gives null for it, and no
    // forward arrow is shown.
    m_HistoryPosition = 0;
}

// Brings the page back to its blank state and keeps the history. Needs the controls, so it does
// nothing before Initialize.
void CLoreBookWnd::ResetPage()
{
    if (!IsInitialized()) {
        return;
    }
    m_ShownUnit.Reset();
    m_ShownCity.Reset();
    m_ShownObject.Reset();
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
    // Undoes the full-page layout a unit page may have left: the right grid, the picture and its
    // frame are shown again.
    ShowOverflowGrid(false);
    SetContextImageHidden(0);
    m_Quests.clear();
    UpdateArrows();
}

void CLoreBookWnd::UpdateArrows()
{
    // Back is hidden only on the first sub-page of the first entry; from any later sub-page or
    // entry there is somewhere to return to.
    HideControl(CONTROL_LEFT_BUTTON, m_CurrentPage == 0 && m_HistoryPosition == 0, false);
    // On an empty history the unsigned size minus 1 wraps to a huge number, so the test for
    // emptiness is needed. A position of -1 becomes huge as well and fails the comparison.
    bool forward = uint32_t(m_HistoryPosition) < uint32_t(m_History.size()) - 1u && !m_History.empty();
    if (!forward && m_HistoryPosition >= 0 && size_t(m_HistoryPosition) < m_History.size()) {
        // On the last entry its own sub-pages decide. With 3 sub-pages, 0 and 1 still lead
        // forward, while 2 hides the arrow.
        forward = m_CurrentPage < m_History[size_t(m_HistoryPosition)]->GetPageCount() - 1;
    }
    HideControl(CONTROL_RIGHT_BUTTON, !forward, false);
}

void CLoreBookWnd::OnButton(uint32_t controlIndex)
{
    int32_t delta = 0;
    switch (controlIndex) {
    case CONTROL_LEFT_BUTTON:
        delta = -1;
        break;
    case CONTROL_RIGHT_BUTTON:
        delta = 1;
        break;
    case CONTROL_CLOSE_BUTTON:
        // The popup closes whichever host the book sits in; the kingdom
        // report hides this button.
        PlayButtonClickSound();
        CloseLoreBookPopupWindow();
        return;
    default:
        return;
    }
    // May leave the range on purpose: -1 and the page count itself are what TurnPage reads as a
    // step to the neighbouring entry.
    m_CurrentPage += delta;
    // Quest and campaign log pages do not come from a history entry, so their number must not be
    // written into one.
    if (m_PageMode != PAGE_MODE_QUESTS && m_PageMode != PAGE_MODE_CAMPAIGN_LOG) {
        if (CLoreBookMessages* request = GetHistoryEntry(size_t(m_HistoryPosition))) {
            request->SetCurrentPage(m_CurrentPage);
        }
    }
    PlayTurnPageSound();
    TurnPage();
}

void CLoreBookWnd::TurnPage()
{
    if (m_PageMode == PAGE_MODE_QUESTS || m_PageMode == PAGE_MODE_CAMPAIGN_LOG) {
        const int32_t count = std::max(GetPageCount(), 1);
        // These pages count from 1. The count is raised to at least 1 because clamp needs its
        // lower bound not to exceed the upper, which an empty list would break.
        m_CurrentPage = std::clamp(m_CurrentPage, 1, count);
        RefreshPage();
        return;
    }
    CLoreBookMessages* request = GetHistoryEntry(size_t(m_HistoryPosition));
    if (request == nullptr) {
        return;
    }
    if (m_CurrentPage == -1) {
        // Back past the first sub-page: the entry before, where it was left.
        request->SetCurrentPage(0);
        // From entry 2, going back resets that entry to sub-page 0 and opens entry 1 where it was
        // left. At entry 0 the position stays, and the sub-page becomes 0 again.
        if (m_HistoryPosition > 0) {
            --m_HistoryPosition;
        }
        CLoreBookMessages* previous = GetHistoryEntry(size_t(m_HistoryPosition));
        m_CurrentPage = std::max(previous->GetCurrentPage(), 0);
        previous->SetCurrentPage(m_CurrentPage);
    } else if (m_CurrentPage >= request->GetPageCount()) {
        // Forward past the last sub-page: the entry after, where it was left.
        request->SetCurrentPage(m_CurrentPage - 1);
        if (size_t(m_HistoryPosition) + 1 < m_History.size()) {
            ++m_HistoryPosition;
        }
        m_CurrentPage = GetHistoryEntry(size_t(m_HistoryPosition))->GetCurrentPage();
    }
    // Only now are position and sub-page final, and the arrows are set from them.
    ResetPage();
    BuildPageForRequest(GetHistoryEntry(size_t(m_HistoryPosition)));
}

// Builds the current page again in its mode. It does not empty the grids first for the history
// pages.
void CLoreBookWnd::RefreshPage()
{
    if (m_PageMode == PAGE_MODE_QUESTS) {
        ShowQuestPage();
    } else if (m_PageMode == PAGE_MODE_CAMPAIGN_LOG) {
        ShowCampaignLogPage();
    } else {
        BuildPageForRequest(GetHistoryEntry(size_t(m_HistoryPosition)));
    }
}

// Turns a clicked row into a request. Linked rows carry a link kind with a city or an object;
// index rows carry a chapter number or a subject. Rows of other classes, and links that are
// switched off, do nothing.
void CLoreBookWnd::OnRowSelected(MWin* row)
{
    if (auto* linked = dynamic_cast<CSpellBookEffectEntryTemplate*>(row)) {
        if (!linked->IsLinkEnabled()) {
            return;
        }
        // City and object are held until the new page is built, because ShowRequest empties the
        // grids and the clicked row goes with them.
        SmartPtr<CCity> city;
        city.Attach(linked->GetLinkCity());
        SmartPtr<CCoreRefCount> object;
        object.Attach(linked->GetDataObject());
        SmartPtr<CLoreBookMessages> request;
        switch (linked->GetLinkKind()) {
        case CSpellBookEffectEntryTemplate::LINK_KIND_CITY:
            request.Reset(new (std::nothrow) CLoreBookWndMessageData_City(city.Get()));
            break;
        case CSpellBookEffectEntryTemplate::LINK_KIND_CITY_RESOURCE:
            // Needs both the resource type and the city; with either missing no request is made
            // and the click has no effect.
            if (auto* type = dynamic_cast<CResourceType*>(object.Get()); type != nullptr && city) {
                request.Reset(new (std::nothrow) CLoreBookWndMessageData_CityResource(city.Get(), type));
            }
            break;
        case CSpellBookEffectEntryTemplate::LINK_KIND_OBJECT:
            if (auto* mapObject = dynamic_cast<CBasicGameObject*>(object.Get())) {
                request.Reset(new (std::nothrow) CLoreBookWndMessageData_BasicGameObject(mapObject));
            } else if (auto* definition = dynamic_cast<CDataDefObject*>(object.Get())) {
                request.Reset(new (std::nothrow) CLoreBookWndMessageData_DataDefObject(definition));
            }
            break;
        default:
            break;
        }
        ShowLinkedRequest(request.Get());
        return;
    }
    auto* indexRow = dynamic_cast<CLoreBookIndexEntryWnd*>(row);
    if (indexRow == nullptr) {
        return;
    }
    SmartPtr<CLoreBookMessages> request;
    const int32_t chapter = indexRow->GetChapter();
    // A number from 1 to 12 opens that chapter, so 9 leads to the spell list. Any other number,
    // such as 0, means that the row stands for its subject.
    if (chapter >= 1 && chapter <= 12) {
        request.Reset(new (std::nothrow) CLoreBookWndMessageData_IndexMode(chapter));
    } else if (auto* definition = dynamic_cast<CDataDefObject*>(indexRow->GetSubject())) {
        request.Reset(new (std::nothrow) CLoreBookWndMessageData_DataDefObject(definition));
    } else if (auto* mapObject = dynamic_cast<CBasicGameObject*>(indexRow->GetSubject())) {
        request.Reset(new (std::nothrow) CLoreBookWndMessageData_BasicGameObject(mapObject));
    }
    ShowLinkedRequest(request.Get());
}

// A null request ends here without a sound, so a click that leads nowhere stays silent.
void CLoreBookWnd::ShowLinkedRequest(CLoreBookMessages* request)
{
    if (request == nullptr) {
        return;
    }
    PlayTurnPageSound();
    // The history is kept, so the back arrow returns to the page the link was on.
    ShowRequest(request, false);
}

// Keeps the highlight to one grid at a time. A linked row takes it from the other grids; an index
// row also clears the selection in all of them. Any other row, null included, changes nothing.
void CLoreBookWnd::OnRowHot(MWin* row)
{
    CCustomListBox* own = LoreBookRowGrid(row);
    if (dynamic_cast<CSpellBookEffectEntryTemplate*>(row) != nullptr) {
        for (CCustomListBox* box : {m_RightGrid, m_OverflowGrid, m_LeftGrid}) {
            if (box != nullptr && box != own) {
                box->SetHotEntry(nullptr, true);
            }
        }
        return;
    }
    if (dynamic_cast<CLoreBookIndexEntryWnd*>(row) == nullptr) {
        return;
    }
    for (CCustomListBox* box : {m_RightGrid, m_OverflowGrid, m_LeftGrid}) {
        if (box != nullptr) {
            box->ClearSelection();
        }
    }
    // Only one page shows a highlight: the facing one's goes.
    if (own == m_LeftGrid) {
        for (CCustomListBox* box : {m_RightGrid, m_OverflowGrid}) {
            if (box != nullptr) {
                box->SetHotEntry(nullptr, true);
            }
        }
    } else if (m_LeftGrid != nullptr) {
        m_LeftGrid->SetHotEntry(nullptr, true);
    }
}

// Carries out the button rows' actions on the subject the window holds. With no city or unit
// shown, the matching actions do nothing, and so does an unknown action.
void CLoreBookWnd::PerformEntryAction(int32_t action)
{
    CCity* city = m_ShownCity.Get();
    CUnit* unit = m_ShownUnit.Get();
    switch (action) {
    case ACTION_TRAIN_UNITS:
        if (city != nullptr && GetMainGameWnd() != nullptr) {
            HideLoreBookKingdomWindow();
            GetMainGameWnd()->SelectCity(city, 0, 0);
            OpenTrainUnitWindow(city);
            CloseLoreBookPopupWindow();
        }
        break;
    case ACTION_IMPROVE_CITY:
        if (city != nullptr && GetMainGameWnd() != nullptr) {
            HideLoreBookKingdomWindow();
            OpenCityBuildMode(city);
            CloseLoreBookPopupWindow();
        }
        break;
    case ACTION_RENAME_CITY:
        if (city != nullptr) {
            HideLoreBookKingdomWindow();
            AskRenameCity(city);
        }
        break;
    case ACTION_RAZE_CITY:
        if (city != nullptr) {
            // Held: closing the popup resets the page and lets go of it.
            SmartPtr<CCity> razed(city);
            CloseLoreBookPopupWindow();
            razed->PerformUIAction(9);
        }
        break;
    case ACTION_RENAME_UNIT:
        if (unit != nullptr) {
            // The popup is left open here, unlike for the other unit actions.
            AskRenameUnit(unit);
        }
        break;
    case ACTION_EQUIP_UNIT:
        if (unit != nullptr) {
            // Held for the same reason as the razed city: the popup's closing releases the shown
            // unit before the action below uses it.
            SmartPtr<CUnit> equipped(unit);
            CloseLoreBookPopupWindow();
            equipped->PerformUnitAction(20, 0, -1);
        }
        break;
    case ACTION_EDIT_INFO_CARD:
        if (unit != nullptr) {
            SmartPtr<CUnit> edited(unit);
            CloseLoreBookPopupWindow();
            CWorld* world = GetWorld();
            OpenCardEditorForUnit(world != nullptr ? world->GetLocalPlayer() : nullptr, edited.Get());
        }
        break;
    default:
        break;
    }
}

// Tells by kind number whether a map object has a page. A kind not listed gets false, so a new one
// must be added here before its page can be offered.
bool CLoreBookWnd::HasPageForObjectKind(int32_t kind)
{
    switch (kind) {
    case 2:    // Unit
    case 3:    // Improvement
    case 9:    // GoodieHut
    case 11:   // QuestLocation
    case 12:   // OrvaneShard
    case 13:   // ResourceHoard
    case 14:   // CityTile
    case 17:   // TacticalUnit
        return true;
    default:
        return false;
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

// The picture and its frame are switched together, so no empty frame is left on the page.
void CLoreBookWnd::SetContextImageHidden(int32_t hidden)
{
    HideControl(CONTROL_CONTEXT_IMAGE, hidden != 0, false);
    HideControl(CONTROL_IMAGE_FRAME, hidden != 0, false);
}

void CLoreBookWnd::ShowBookImage()
{
    // Also called from OnFirstShow and ReleaseResources, where the controls may not exist yet.
    if (IsInitialized() && GetControl(CONTROL_BOOK_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_BOOK_IMAGE, BOOK_PICTURE, true);
    }
}

// Goes further than ResetPage: the definition and the whole history are let go as well, so the
// window holds no subject through its requests either.
void CLoreBookWnd::ReleaseSubjects()
{
    ResetPage();
    m_ShownDefinition.Reset();
    ReleaseHistory();
}

void CLoreBookWnd::SetContextPicture(const char* image)
{
    // A null or empty name leaves the layer as it is. ResetPage has normally cleared it, so the
    // page then shows no picture.
    if (GetControl(CONTROL_CONTEXT_IMAGE) != nullptr && image != nullptr && image[0] != '\0') {
        SetMultilayerPictureFrame(CONTROL_CONTEXT_IMAGE, 1, image, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
}

void CLoreBookWnd::ShowOverflowGrid(bool show)
{
    if (m_OverflowGrid != nullptr) {
        if (show) {
            m_OverflowGrid->Show();
        } else {
            m_OverflowGrid->Hide();
        }
    }
    // Only hiding the overflow grid touches the right one. A page that shows the overflow grid
    // must hide the right grid itself, as the unit page does.
    if (m_RightGrid != nullptr && !show) {
        m_RightGrid->Show();
    }
}

// Adds nothing without a text, so no heading stands alone. Only its own heading is taken off the
// grid's height (400 less 30 leaves 370 for the text), so the block is meant to be the first in
// its grid.
void CLoreBookWnd::AddDescriptionBlock(CCustomListBox* grid, const char* header, const char* text)
{
    if (grid == nullptr || text == nullptr || text[0] == '\0') {
        return;
    }
    int32_t above = 0;
    if (auto* row = new (std::nothrow) CSpellBookCategoryEntry(grid, header, false)) {
        above = row->GetHeight();
        grid->AddEntry(row, 0, false);
    }
    AddTextRow(grid, text, std::max(grid->GetHeight() - above, 0), false, false);
}

// A fit height of 0 or less is not set at all. The text goes in after the height, the italics and
// the centring. The returned row belongs to the grid and is valid only until the grid is emptied.
CLoreBookTextEntryWnd* CLoreBookWnd::AddTextRow(CCustomListBox* grid, const std::string& text, int32_t fitHeight,
                                                bool italic, bool centred)
{
    if (grid == nullptr) {
        return nullptr;
    }
    auto* row = new (std::nothrow) CLoreBookTextEntryWnd(grid);
    if (row == nullptr) {
        return nullptr;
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
    return row;
}

// BuildSubjectPage does not set the unit, so a page with unit buttons has to call this or
// PerformEntryAction finds nothing to act on. ResetPage releases it, so call it after the reset.
void CLoreBookWnd::SetShownUnit(CUnit* unit)
{
    m_ShownUnit.Reset(unit);
}

// Quest and log pages count their own lists; for the others the current request knows its
// sub-pages. Without a current entry the count is 0.
int32_t CLoreBookWnd::GetPageCount() const
{
    if (m_PageMode == PAGE_MODE_QUESTS) {
        return int32_t(m_Quests.size());
    }
    if (m_PageMode == PAGE_MODE_CAMPAIGN_LOG) {
        return int32_t(m_LogLeftPages.size());
    }
    const CLoreBookMessages* request = GetHistoryEntry(size_t(m_HistoryPosition));
    return request != nullptr ? request->GetPageCount() : 0;
}

// Null for an index past the end. Callers cast the position to size_t, so -1 becomes a huge index
// and is caught by the same test.
CLoreBookMessages* CLoreBookWnd::GetHistoryEntry(size_t index) const
{
    return index < m_History.size() ? m_History[index].Get() : nullptr;
}

// Returns a copy, so the result stays valid when the table is filled again. A number that is not
// in the table, such as 2, gives a default record.
CLoreBookWnd::SChapter CLoreBookWnd::FindChapter(int32_t chapter) const
{
    for (const SChapter& record : m_Chapters) {
        if (record.chapter == chapter) {
            return record;
        }
    }
    return SChapter{};
}
