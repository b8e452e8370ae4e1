/*
 * Runs the window in which a sovereign is made: a preview scene, a name field, gender and faction
 * choices, the points left, and tabs that swap one page at a time into a shared container. The
 * constructor makes the pages, and CreateControls later attaches them and caches the list, scene
 * and spinner controls. Input arrives in HandleMessage, goes on to OnButton, and from there to
 * ShowPage. The window and its pages share one unit type. After a change to it OnUnitTypeChanged
 * passes it to the preview unit, the pages, the scene and the stats panel, while
 * SetPointsRemaining decides whether the sovereign may be finished.
 */
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "engine/ICamera.h"
#include "engine/Shell/ShellSystemQueries.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignAttributesSubWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignBackstorySubWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignParticleEditorSubWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignTalentsSubWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignWndMessageData.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsItemEntryWnd.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/SocialSnapshot.h"

#include <new>
#include <set>
#include <string>
#include <vector>

// Set by the constructor; the destructor clears it only while it still points to the window being
// destroyed.
CCreateSovereignWnd* g_pCreateSovereignWnd = nullptr;

namespace
{
// An entry's position is its control's number: CreateControls binds entry 0 to control 0, entry 1
// to control 1 and so on. The order must therefore match the CONTROL_ values, and a new control
// needs its name at the same position. Too few names would still compile and leave null entries at
// the end.
constexpr const char* CREATE_SOVEREIGN_CONTROL_NAMES[CCreateSovereignWnd::CONTROL_COUNT] = {
    "Sovereign_Screen_Title",
    "Sovereign_Next_Button",
    "Sovereign_Back_Button",
    "Sovereign_Save_Button",
    "Sovereign_FaceBook_Button",
    "Sovereign_Diologue_Gender_Title",
    "Sovereign_Male_Checkbox",
    "Sovereign_Male_Title",
    "Sovereign_Female_Checkbox",
    "Sovereign_Female_Title",
    "Sovereign_Name_Title",
    "Sovereign_Name_Value",
    "Sovereign_Name_Rand_Button",
    "Sovereign_Race_Title",
    "Sovereign_Faction_Race_Spinner",
    "Sovereign_New_Faction_Button",
    "Sovereign_Diologue_Points_Title",
    "Sovereign_Diologue_Points_Value",
    "Sovereign_Diologue_Points_Back",
    "Sovereign_SceneView",
    "Sovereign_Tab_Button_1",
    "Sovereign_Tab_Button_Title_1",
    "Sovereign_Tab_Button_2",
    "Sovereign_Tab_Button_Title_2",
    "Sovereign_Tab_Button_3",
    "Sovereign_Tab_Button_Title_3",
    "Sovereign_Tab_Button_4",
    "Sovereign_Tab_Button_Title_4",
    "Sovereign_Stats_Container",
    "Unit_Design_Stats_Title",
    "Unit_Design_Unit_Stats_GridList",
    "Unit_Designs_Stats_Text_Back2",
    "Unit_Designs_Stats_Text_Back3",
};

// Pairs a control with the key of its text in the window's own string table.
struct SCreateSovereignText
{
    uint32_t control;
    const char* key;
};
// Applied once by CreateControls, which skips an entry whose control the layout lacks.
constexpr SCreateSovereignText CREATE_SOVEREIGN_STATIC_TEXTS[] = {
    {CCreateSovereignWnd::CONTROL_TITLE, "Title"},
    {CCreateSovereignWnd::CONTROL_GENDER_TITLE, "GenderLabel"},
    {CCreateSovereignWnd::CONTROL_MALE_TITLE, "MaleCheckbox"},
    {CCreateSovereignWnd::CONTROL_FEMALE_TITLE, "FemaleCheckbox"},
    {CCreateSovereignWnd::CONTROL_NAME_TITLE, "NameTitle"},
    {CCreateSovereignWnd::CONTROL_RACE_TITLE, "RaceTitle"},
    {CCreateSovereignWnd::CONTROL_POINTS_TITLE, "PointsTitle"},
    {CCreateSovereignWnd::CONTROL_TAB_TITLE_1, "Attributes"},
    {CCreateSovereignWnd::CONTROL_TAB_TITLE_2, "Talents"},
    {CCreateSovereignWnd::CONTROL_TAB_TITLE_3, "Appearance"},
    {CCreateSovereignWnd::CONTROL_TAB_TITLE_4, "Backstory"},
    {CCreateSovereignWnd::CONTROL_STATS_TITLE, "Stats"},
};

// The tab of pages 1-4; CONTROL_COUNT for any other page.
uint32_t CreateSovereignTabOfPage(int32_t page)
{
    switch (page) {
    case CCreateSovereignWnd::PAGE_ATTRIBUTES:
        return CCreateSovereignWnd::CONTROL_TAB_1;
    case CCreateSovereignWnd::PAGE_TALENTS:
        return CCreateSovereignWnd::CONTROL_TAB_2;
    case CCreateSovereignWnd::PAGE_APPEARANCE:
        return CCreateSovereignWnd::CONTROL_TAB_3;
    case CCreateSovereignWnd::PAGE_BACKSTORY:
        return CCreateSovereignWnd::CONTROL_TAB_4;
    // The particle page has no tab and ends here, as does PAGE_NONE. HideAllPages compares with
    // this value before it deselects a tab.
    default:
        return CCreateSovereignWnd::CONTROL_COUNT;
    }
}

// The five pages in the order they are made, attached and asked for their
// resources; an entry is null when that page could not be made or is gone.
std::vector<classEditFieldWin*> CreateSovereignPages()
{
    // Built from the globals on each call, so the result is a snapshot: ask again rather than keep
    // it across anything that may delete a page.
    return {g_pCreateSovereignAttributesSubWnd, g_pCreateSovereignTalentsSubWnd, g_pCreateSovereignAppearanceSubWnd,
            g_pCreateSovereignBackstorySubWnd, g_pCreateSovereignParticleEditorSubWnd};
}

// Takes null so that callers can pass a page's global unchecked.
void CreateSovereignHidePage(classEditFieldWin* page)
{
    if (page != nullptr) {
        page->Hide(false);
    }
}
} // namespace

const char* const* CCreateSovereignWnd::GetControlNames()
{
    // The array has static storage and CONTROL_COUNT entries; the caller must not free it.
    return CREATE_SOVEREIGN_CONTROL_NAMES;
}

// The base gets no parent. The window joins its parent only after its name and layout file are set
// and it is hidden.
CCreateSovereignWnd::CCreateSovereignWnd(MWin* parent) : classEditFieldWin(nullptr)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // In a constructor this runs this class's own Hide, before the pages below are made, so Hide
    // has to cope with null pages, controls and sovereign.
    Hide();
    if (parent != nullptr) {
        parent->AddChild(this);
    }
    RegisterPopupWindow(CLASS_NAME, this);
    g_pCreateSovereignWnd = this;
    // Each page sets its own global; a page that could not be made stays
    // null and every use skips it.
    new (std::nothrow) CCreateSovereignAttributesSubWnd(nullptr);
    new (std::nothrow) CCreateSovereignTalentsSubWnd(nullptr);
    new (std::nothrow) CCreateSovereignAppearanceSubWnd(nullptr);
    new (std::nothrow) CCreateSovereignBackstorySubWnd(nullptr);
    new (std::nothrow) CCreateSovereignParticleEditorSubWnd(nullptr);
}

// Undoes the registration, lets go of the card and the sovereign, and last deletes the pages that
// never found a parent.
CCreateSovereignWnd::~CCreateSovereignWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // The window tree may already have deleted some controls, so stale pointers are dropped before
    // the rest of the teardown.
    ForgetDeletedControls();
    if (m_FactionCard) {
        // The card was made with this window as its subject, and Reset gives up only this window's
        // reference. Detaching first keeps a card held elsewhere from pointing to a dead window.
        m_FactionCard->DetachSubject();
        m_FactionCard.Reset();
    }
    ReleaseSovereign(true);
    // Pages in the container went with the window tree; the others are
    // this window's to delete.
    for (classEditFieldWin* page : CreateSovereignPages()) {
        // The loop walks a copy of the page pointers, so a page that clears its global while being
        // deleted does not disturb it.
        if (page != nullptr && page->GetParent() == nullptr) {
            delete page;
        }
    }
    // Another window may have taken the global since; its pointer must survive this destructor.
    if (g_pCreateSovereignWnd == this) {
        g_pCreateSovereignWnd = nullptr;
    }
}

// Compares each cached pointer with what GetControl now returns for that number and nulls it on a
// mismatch. The cached pointers are only compared, never followed, so this works even when the
// control has been deleted.
void CCreateSovereignWnd::ForgetDeletedControls()
{
    if (m_SceneView != nullptr && GetControl(CONTROL_SCENE_VIEW) != m_SceneView) {
        m_SceneView = nullptr;
    }
    if (m_FactionSpinner != nullptr && GetControl(CONTROL_FACTION) != m_FactionSpinner) {
        m_FactionSpinner = nullptr;
    }
    // Holds the addresses of the members, so that one loop can null the member itself and not a
    // copy.
    const struct
    {
        uint32_t control;
        CCustomListBox** list;
    } lists[] = {{CONTROL_STATS_LIST, &m_StatsList},
                 {CONTROL_EQUIPMENT_LIST, &m_EquipmentList},
                 {CONTROL_ABILITIES_LIST, &m_AbilitiesList}};
    for (const auto& entry : lists) {
        if (*entry.list != nullptr && GetControl(entry.control) != *entry.list) {
            *entry.list = nullptr;
        }
    }
}

// May be called repeatedly; the controls are made before the base initialises.
void CCreateSovereignWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    CreateControls();
    classEditFieldWin::Initialize();
}

// Builds everything that needs the layout: names, controls, attached pages, cached pointers and
// fixed texts. The cached pointers come after CreateControlsFromLayout because the controls do not
// exist before it.
void CCreateSovereignWnd::CreateControls()
{
    if (m_ControlsCreated) {
        return;
    }
    // Set before the work starts, so a nested call returns at once and the controls are not made
    // twice.
    m_ControlsCreated = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CREATE_SOVEREIGN_CONTROL_NAMES[index], index);
    }
    // PollResources waits for the layout before it initialises, but a direct call to Initialize
    // may come earlier; the layout is then loaded here.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // A missing control is reported but does not stop the set-up, which is why the code below
    // tests what GetControl returns.
    WarnMissingControls(CLASS_NAME, CREATE_SOVEREIGN_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();

    HideControl(CONTROL_PAGE_CONTAINER, false, false);
    if (MWin* container = GetControl(CONTROL_PAGE_CONTAINER)) {
        for (classEditFieldWin* page : CreateSovereignPages()) {
            // A page that already has a parent is left where it is. Pages skipped or never
            // attached keep a null parent, which is how the destructor knows which ones to delete.
            if (page == nullptr || page->GetParent() != nullptr) {
                continue;
            }
            // From here on the page belongs to the window tree, and the destructor no longer
            // deletes it.
            container->AddChild(page);
            page->SetPosition(0, 0);
            page->Initialize();
            // All pages lie at the same position in the container, so each starts hidden and
            // ShowPage reveals one.
            page->Hide(false);
        }
        // Says that the container was found and the pages were offered to it, not that all five
        // exist.
        m_PagesInTree = true;
    }

    // The cast gives null both for a missing control and for one of another class.
    // RefreshStatsPanel needs all three lists and does nothing if one is null.
    m_StatsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_STATS_LIST));
    m_EquipmentList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_EQUIPMENT_LIST));
    m_AbilitiesList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ABILITIES_LIST));
    if (m_StatsList != nullptr) {
        m_StatsList->SetForwardMouseLeave(true);
    }
    for (CCustomListBox* list : {m_StatsList, m_EquipmentList, m_AbilitiesList}) {
        if (list != nullptr) {
            list->SetOwner(this);
        }
    }

    for (const SCreateSovereignText& text : CREATE_SOVEREIGN_STATIC_TEXTS) {
        if (GetControl(text.control) != nullptr) {
            SetStaticText(text.control, GetString(text.key, 0, 0));
        }
    }
    // These labels come from string tables shared with other screens, so each entry names its
    // table as well as its key.
    const struct
    {
        uint32_t control;
        const char* table;
        const char* key;
    } buttons[] = {
        {CONTROL_NEW_FACTION, "General", "New"},
        {CONTROL_NEXT, "General", "Next"},
        {CONTROL_BACK, "General", "Back"},
        {CONTROL_SAVE, "General", "Save"},
        {CONTROL_SNAPSHOT, "FaceBookGeneral", "FaceBook"},
    };
    for (const auto& button : buttons) {
        if (GetControl(button.control) != nullptr) {
            SetButtonText(button.control, GetTableString(button.table, button.key, 0, 0));
        }
    }

    for (uint32_t control : {uint32_t(CONTROL_NEXT), uint32_t(CONTROL_BACK), uint32_t(CONTROL_NEW_FACTION)}) {
        if (MWin* window = GetControl(control)) {
            window->SetOwner(this);
        }
    }
    m_SceneView = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE_VIEW));
    if (m_SceneView != nullptr) {
        m_SceneView->SetOwner(this);
        // The preview unit stands on no map: its scene is the cut-scene's.
        m_SceneView->SetSingleFigure(true);
        m_SceneView->Show();
    }
    // Still empty at this point; FillFactionSpinner adds the factions.
    m_FactionSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_FACTION));
}

// Takes the preview apart from the outside in: first the pages, then the scene, then the sovereign
// they were showing. The sovereign is not kept for the next time the window is shown.
void CCreateSovereignWnd::Hide(bool notifyParent)
{
    HideAllPages();
    // The identity test covers a scene view that the window tree has already deleted, since
    // following the cached pointer would then be invalid.
    if (m_SceneView != nullptr && GetControl(CONTROL_SCENE_VIEW) == m_SceneView) {
        // The scene must let go of the preview unit before ReleaseSovereign does.
        m_SceneView->SetUnit(nullptr);
        m_SceneView->ResetScene();
    }
    ReleaseSovereign(true);
    // The pages were given the unit type that has just been released, so their pointers are
    // cleared too.
    SetPageUnitTypes(nullptr);
    if (m_FactionCard) {
        m_FactionCard->DetachSubject();
        m_FactionCard.Reset();
        // Without this the spinner would keep the detached card as its tool tip.
        SetControlToolTip(CONTROL_FACTION, nullptr);
    }
    classEditFieldWin::Hide(notifyParent);
}

void CCreateSovereignWnd::Clear()
{
    Hide(false);
}

void CCreateSovereignWnd::LoadResources()
{
    // Guards against asking twice, and also opens the gate in PollResources, which returns 0 until
    // it is set.
    if (!m_PageResourcesAsked) {
        m_PageResourcesAsked = true;
        for (classEditFieldWin* page : CreateSovereignPages()) {
            if (page != nullptr) {
                page->LoadResources();
            }
        }
        // Next and Save open this editor, so its resources are fetched along with those of the
        // pages.
        if (CInfoCardSaveWnd* editor = GetInfoCardSaveWnd()) {
            editor->LoadResources();
        }
    }
    classEditFieldWin::LoadResources();
}

// Gives 1 only when all five pages and the card editor exist and report ready; a null page counts
// as not ready. It stops at the first page that is not ready, so later pages are not polled in
// that call.
int CCreateSovereignWnd::AreResourcesReady()
{
    for (classEditFieldWin* page : CreateSovereignPages()) {
        if (page == nullptr || page->PollResources() == 0) {
            return 0;
        }
    }
    CInfoCardSaveWnd* editor = GetInfoCardSaveWnd();
    return editor != nullptr && editor->PollResources() != 0 ? 1 : 0;
}

int CCreateSovereignWnd::PollResources()
{
    if (!m_PageResourcesAsked) {
        return 0;
    }
    // The pages are made ready by their own initialisation, which runs when
    // the window's controls take them in: that comes first.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

// Starts a new sovereign for the faction named in the message. The cast yields null for no data or
// data of another class, and the sovereign then starts without a given faction.
void CCreateSovereignWnd::SetMessageData(CMessageData* data)
{
    const auto* payload = dynamic_cast<const CCreateSovereignWndMessageData*>(data);
    StartNewSovereign(payload != nullptr ? payload->GetFactionName().c_str() : nullptr);
}

void CCreateSovereignWnd::Refresh()
{
    if (m_SceneView != nullptr) {
        m_SceneView->ApplyPostEffectSettings();
    }
    // No page has been opened yet, so the first tab is opened as if it had been clicked, sound
    // included. ShowPage then sets the current page, and the next Refresh goes past this test.
    if (m_CurrentPage == PAGE_NONE) {
        OnButton(CONTROL_TAB_1);
        return;
    }
    // The attributes page is refreshed whichever page is in front, and is left out of the switch
    // below so that it is not refreshed twice.
    if (g_pCreateSovereignAttributesSubWnd != nullptr) {
        g_pCreateSovereignAttributesSubWnd->Refresh();
    }
    classEditFieldWin* current = nullptr;
    switch (m_CurrentPage) {
    case PAGE_TALENTS:
        current = g_pCreateSovereignTalentsSubWnd;
        break;
    case PAGE_APPEARANCE:
        current = g_pCreateSovereignAppearanceSubWnd;
        break;
    case PAGE_BACKSTORY:
        current = g_pCreateSovereignBackstorySubWnd;
        break;
    case PAGE_PARTICLES:
        current = g_pCreateSovereignParticleEditorSubWnd;
        break;
    default:
        break;
    }
    if (current != nullptr) {
        current->Refresh();
    }
}

void CCreateSovereignWnd::ReleaseResources()
{
    HideAllPages();
    // Must follow HideAllPages, which reads the old value to know what to hide. With no current
    // page, the next Refresh opens the first tab again.
    m_CurrentPage = PAGE_NONE;
    if (m_SceneView != nullptr) {
        // The scene gives up the unit before ReleaseSovereign lets go of it.
        m_SceneView->SetUnit(nullptr);
        m_SceneView->ResetScene();
    }
    for (CCustomListBox* list : {m_StatsList, m_EquipmentList, m_AbilitiesList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    // Resources go when the GUI frees them, which may be after the world
    // went: the preview unit is let go, not taken out of play.
    ReleaseSovereign(false);
    classEditFieldWin::ReleaseResources();
}

// The code selects the kind of message, and the low 16 bits carry the number of the control it
// came from. A result of 1 means handled here. Some codes are handled only for one control and
// give 0 for the others.
intptr_t CCreateSovereignWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    // These codes are taken and dropped: 1 is returned without the base seeing them.
    case MWIN_MOUSE_MOVE:
    case MWIN_RIGHT_CLICK:
    case 0x8059:
    case 0x805B:
        return 1;
    case MWIN_BUTTON_CLICKED:
        // Comes before the button's own action, so an open colour picker does not outlast the page
        // it was opened from.
        CloseColorPickerIfShown();
        OnButton(low);
        return 1;
    case EntryField::MSG_TEXT_CHANGED:
        // The default backstory contains the sovereign's name, so it is rewritten as the player
        // types.
        if (low == CONTROL_NAME) {
            ApplyDescriptionTags(1);
            return 1;
        }
        return 0;
    case CSpinner::MSG_CHANGED:
        if (low == CONTROL_FACTION) {
            // A new faction means building the sovereign again, with the gender kept.
            RebuildForGender();
            if (m_FactionCard) {
                // The card is made again for the faction now selected.
                m_FactionCard->SetRefreshOnce(true);
            }
            return 1;
        }
        return 0;
    case MWIN_DRAG_DROP:
        // A drop counts only on the scene view and only while the appearance page is in front,
        // since that page applies the dragged row.
        if (low == CONTROL_SCENE_VIEW && m_CurrentPage == PAGE_APPEARANCE) {
            if (g_pCreateSovereignAppearanceSubWnd != nullptr) {
                g_pCreateSovereignAppearanceSubWnd->ApplyDraggedRow();
            }
            return 1;
        }
        return 0;
    case MWIN_CHAR:
    case MWIN_KEY_DOWN:
    case MWIN_KEY_UP:
        // Typing reaches the focused field through the base.
        return classEditFieldWin::HandleMessage(window, message, param, data);
    default:
        break;
    }
    // Codes within this range that have no case above are answered with 0 and kept from the base;
    // codes outside it go to the base.
    if (code >= MWIN_MOUSE_MOVE && code <= MWIN_DRAG_DROP) {
        return 0;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CCreateSovereignWnd::SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    FillFactionInfoCard(window, listGrid);
}

// Fills the faction's tool tip: a title, a divider, then a heading row and a description for each
// ability bonus option. The rows come from the card through AcquireEntryWnd, and a row it cannot
// supply is left out.
void CCreateSovereignWnd::FillFactionInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    if (window == nullptr || listGrid == nullptr) {
        return;
    }
    // Emptied before the checks below, so the card shows nothing rather than the previous faction
    // when there is no selection or the faction has no options.
    listGrid->RemoveAllEntries();
    SmartPtr<CFactionConfig> faction;
    // Attach takes over the reference that GetSelectedFaction hands out, so it is released on
    // every return.
    faction.Attach(GetSelectedFaction());
    if (!faction || faction->GetAbilityBonusOptionNames().empty()) {
        return;
    }
    if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(Title)) {
        if (auto* title = dynamic_cast<CInfoCardTitleEntryWnd*>(row)) {
            title->SetFittedText(GetString("FactionInfoCardTitle", 0, 0), -1, INFO_CARD_DEFAULT_COLOUR);
        }
        row->SetTextFormatFlags(1);
        listGrid->AddEntry(row, 0, false);
    }
    if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
        listGrid->AddEntry(divider, 0, false);
    }
    // The title already has a divider under it, so the first option adds none. Three options give
    // three dividers in all: one under the title and two between options.
    bool first = true;
    for (const std::string& name : faction->GetAbilityBonusOptionNames()) {
        if (!first) {
            if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
                listGrid->AddEntry(divider, 0, false);
            }
        }
        first = false;
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        if (!option) {
            continue;
        }
        if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(LargeSingleStat)) {
            SetInfoCardRowTexts(row, option->GetIcon().c_str(), option->GetDisplayName().c_str(), nullptr);
            listGrid->AddEntry(row, 0, false);
        }
        if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(Text)) {
            row->SetText(option->GetDescription().c_str());
            listGrid->AddEntry(row, 0, false);
        }
    }
}

// Stores and shows the points, then refreshes the stats panel and locks or unlocks the finishing
// buttons. Negative values are accepted and stored.
void CCreateSovereignWnd::SetPointsRemaining(int32_t points)
{
    HideControl(CONTROL_POINTS_BACK, false, false);
    m_PointsRemaining = points;
    if (GetControl(CONTROL_POINTS_VALUE) != nullptr) {
        SetStaticTextNumber(CONTROL_POINTS_VALUE, points, true, nullptr);
    }
    RefreshStatsPanel();
    // The pages refuse what the points cannot pay for, but a rebuild for
    // another gender or faction changes the gear's cost unasked: a sovereign
    // over budget must not be finished.
    const bool overspent = points < 0;
    // Spending exactly everything is allowed: 0 leaves Next and Save enabled, while -1 disables
    // both.
    SetControlDisabled(CONTROL_NEXT, overspent, overspent);
    SetControlDisabled(CONTROL_SAVE, overspent, overspent);
    // A picture can be taken whatever the points are.
    SetControlDisabled(CONTROL_SNAPSHOT, false, false);
}

CUnitType* CCreateSovereignWnd::GetUnitType() const
{
    CUnitType* type = m_UnitType.Get();
    if (type != nullptr) {
        // The caller receives its own reference and must release it; null is returned when there
        // is no sovereign.
        type->AddRef();
    }
    return type;
}

// Call after any change to the unit type. An animation of -1 asks for one that suits the open
// page; any other value is passed to the scene as it is. Without a type or a preview unit nothing
// happens.
void CCreateSovereignWnd::OnUnitTypeChanged(int32_t animation)
{
    CUnitType* type = m_UnitType.Get();
    if (type == nullptr || !m_PreviewUnit) {
        return;
    }
    // Every sovereign has a history: the first one is given when none is
    // chosen (a rebuild's base type may have none).
    bool hasHistory = false;
    for (const CAbilityBonusOption* option : type->PeekAbilityBonusOptions()) {
        if (option != nullptr && option->IsChampionHistoryOption()) {
            hasHistory = true;
            break;
        }
    }
    if (!hasHistory) {
        for (int32_t index = 0; index < GetAbilityBonusCount(); ++index) {
            SmartPtr<CAbilityBonus> bonus;
            bonus.Attach(GetAbilityBonusByIndex(index));
            // Bonuses of this kind without options are passed over; the first that has one
            // supplies its option 0, and the search ends there.
            if (bonus && bonus->HasAbilityBonusType(CAbilityBonus::KIND_CHAMPION_HISTORY) != 0 &&
                bonus->GetOptionCount() > 0) {
                SmartPtr<CAbilityBonusOption> first;
                first.Attach(bonus->GetOption(0));
                type->AddAbilityBonusOption(first.Get());
                break;
            }
        }
    }
    // Comes before the choice of animation, because GetWeaponAnimation reads the weapon stance
    // from the preview unit, which must already carry the changed type.
    m_PreviewUnit->SetUnitType(type);
    SetPageUnitTypes(type);
    if (animation == -1) {
        const CCreateSovereignAppearanceSubWnd* appearance = g_pCreateSovereignAppearanceSubWnd;
        // The head sub-page uses animation 2 whatever weapon is carried; elsewhere the weapon
        // stance decides.
        animation = appearance != nullptr && appearance->GetSubPage() == CCreateSovereignAppearanceSubWnd::SUBPAGE_HEAD
                        ? 2
                        : GetWeaponAnimation();
    }
    RefreshScene(animation);
    RefreshStatsPanel();
    EchoDebugMessage("CreateSovereignWnd: Unit Type Changed, Memory Usage at %lu kb.",
                     static_cast<unsigned long>(GetWorkingSetSize() / 1000));
}

void CCreateSovereignWnd::SetSceneCutScene(const char* name, int32_t animation)
{
    // Kept in a member so that later refreshes, such as the one in OnUnitTypeChanged, show the
    // same cut scene. Null is stored as an empty name.
    m_CutSceneName = name != nullptr ? name : "";
    RefreshScene(animation);
}

void CCreateSovereignWnd::SetSceneColor(int32_t index, float red, float green, float blue, float alpha)
{
    if (m_SceneView == nullptr) {
        return;
    }
    // The scene view takes the four parts as one array in the order red, green, blue, alpha.
    const float color[4] = {red, green, blue, alpha};
    m_SceneView->SetCharacterColor(index, color);
}

// Turns the preview into a view the player can pan and rotate by hand, starting from a fixed
// position.
void CCreateSovereignWnd::SetFreeCamera()
{
    if (m_SceneView == nullptr) {
        return;
    }
    m_SceneView->SetAutoRotate(false);
    m_SceneView->SetDragPanEnabled(true);
    m_SceneView->SetDragRotateEnabled(true);
    if (ICamera* camera = m_SceneView->GetCamera()) {
        // An angle in radians, equal to 45 degrees.
        constexpr float QUARTER_PI = 0.78539816f;
        // The range is set before the zoom, so that the 200 below is judged against 0 to 1000 and
        // not against an earlier range.
        camera->SetZoomRange(0.0f, 1000.0f);
        camera->SetFreeMode(false);
        camera->ResetOrientation();
        camera->SetRotation(QUARTER_PI, QUARTER_PI);
        camera->SetTarget(0.0f, 0.0f);
        camera->SetZoom(200.0f, true);
    }
    // RefreshScene reads this and sets the camera up again after each refresh. It stays unset when
    // there is no scene view.
    m_FreeCamera = 1;
}

// The cut scene, unit and animation are handed over first, because RefreshScene on the view then
// acts on them. An animation of -1 leaves the view's animation alone.
void CCreateSovereignWnd::RefreshScene(int32_t animation)
{
    if (m_SceneView == nullptr || !m_PreviewUnit) {
        return;
    }
    m_SceneView->SetCutSceneName(m_CutSceneName.c_str());
    m_SceneView->SetUnit(m_PreviewUnit.Get());
    if (animation != -1) {
        m_SceneView->SetAnimation(animation, 0);
    }
    m_SceneView->RefreshScene();
    // Done last, so that the refresh does not undo the free camera.
    if (m_FreeCamera != 0) {
        SetFreeCamera();
    }
}

void CCreateSovereignWnd::ShowPage(int32_t page)
{
    // Hides the page that m_CurrentPage still names, so it must run before the new value is
    // stored.
    HideAllPages();
    m_CurrentPage = page;
    CUnitType* type = m_UnitType.Get();
    switch (page) {
    case PAGE_ATTRIBUTES:
        SelectTab(CONTROL_TAB_1, true);
        SetSceneCutScene(DEFAULT_CUT_SCENE, GetWeaponAnimation());
        if (g_pCreateSovereignAttributesSubWnd != nullptr) {
            g_pCreateSovereignAttributesSubWnd->SetUnitType(type);
            g_pCreateSovereignAttributesSubWnd->Show();
        }
        break;
    case PAGE_TALENTS:
        SelectTab(CONTROL_TAB_2, true);
        SetSceneCutScene(DEFAULT_CUT_SCENE, GetWeaponAnimation());
        if (g_pCreateSovereignTalentsSubWnd != nullptr) {
            g_pCreateSovereignTalentsSubWnd->SetUnitType(type);
            g_pCreateSovereignTalentsSubWnd->Show();
        }
        break;
    case PAGE_APPEARANCE:
        // Unlike the other tabs, this one sets no cut scene, so the scene keeps the one it has.
        SelectTab(CONTROL_TAB_3, true);
        if (g_pCreateSovereignAppearanceSubWnd != nullptr) {
            g_pCreateSovereignAppearanceSubWnd->SetUnitType(type);
            g_pCreateSovereignAppearanceSubWnd->Show();
        }
        break;
    case PAGE_BACKSTORY:
        SelectTab(CONTROL_TAB_4, true);
        SetSceneCutScene(DEFAULT_CUT_SCENE, GetWeaponAnimation());
        if (g_pCreateSovereignBackstorySubWnd != nullptr) {
            g_pCreateSovereignBackstorySubWnd->Show();
            g_pCreateSovereignBackstorySubWnd->SetUnitType(type);
        }
        break;
    // This page has no tab to select and leaves the cut scene as it is.
    case PAGE_PARTICLES:
        if (g_pCreateSovereignParticleEditorSubWnd != nullptr) {
            g_pCreateSovereignParticleEditorSubWnd->SetUnitType(type);
            g_pCreateSovereignParticleEditorSubWnd->Show();
        }
        break;
    default:
        break;
    }
}

// Hides the current page and deselects its tab. m_CurrentPage is left unchanged; callers that open
// another page or close them all set it afterwards.
void CCreateSovereignWnd::HideAllPages()
{
    switch (m_CurrentPage) {
    case PAGE_ATTRIBUTES:
        CreateSovereignHidePage(g_pCreateSovereignAttributesSubWnd);
        break;
    case PAGE_TALENTS:
        CreateSovereignHidePage(g_pCreateSovereignTalentsSubWnd);
        break;
    case PAGE_APPEARANCE:
        CreateSovereignHidePage(g_pCreateSovereignAppearanceSubWnd);
        break;
    case PAGE_BACKSTORY:
        CreateSovereignHidePage(g_pCreateSovereignBackstorySubWnd);
        break;
    default:
        break;
    }
    const uint32_t tab = CreateSovereignTabOfPage(m_CurrentPage);
    if (tab != CONTROL_COUNT) {
        SelectTab(tab, false);
    }
    // Hidden on every call, whatever the current page is, which is why the switch above has no
    // case for it.
    CreateSovereignHidePage(g_pCreateSovereignParticleEditorSubWnd);
}

// Acts on a control number; numbers without a case do nothing. Refresh also calls it directly to
// open the first tab.
void CCreateSovereignWnd::OnButton(uint32_t index)
{
    switch (index) {
    case CONTROL_NEXT:
    case CONTROL_SAVE:
        PlayButtonClickSound();
        // Next and Save do the same thing: the card editor opens only if FinishNaming succeeds,
        // otherwise the window stays as it is.
        if (FinishNaming() != 0) {
            OpenCardEditor(nullptr, m_UnitType.Get());
        }
        break;
    case CONTROL_BACK:
        PlayButtonClickSound();
        if (m_SceneView != nullptr) {
            m_SceneView->ResetScene();
        }
        // Hide releases the sovereign, so nothing after this may use the unit type or the preview
        // unit.
        Hide();
        OpenChooseSovereign(nullptr);
        break;
    case CONTROL_SNAPSHOT:
        SnapshotForFacebook(m_SceneView);
        break;
    case CONTROL_MALE:
        if (GetControl(CONTROL_MALE) == nullptr) {
            break;
        }
        PlayPaperClickSound();
        // The two boxes act as one choice. A click on the gender already chosen plays the sound
        // but neither changes the ticks nor rebuilds the sovereign.
        if (m_Female != 0) {
            SetControlSelected(CONTROL_MALE, true);
            SetControlSelected(CONTROL_FEMALE, false);
            RebuildAsMale();
        }
        break;
    case CONTROL_FEMALE:
        if (GetControl(CONTROL_FEMALE) == nullptr) {
            break;
        }
        PlayPaperClickSound();
        if (m_Female == 0) {
            SetControlSelected(CONTROL_MALE, false);
            SetControlSelected(CONTROL_FEMALE, true);
            RebuildAsFemale();
        }
        break;
    case CONTROL_RANDOM_NAME:
        GenerateRandomName();
        break;
    case CONTROL_NEW_FACTION:
        OpenCustomizeFaction(1);
        break;
    case CONTROL_TAB_1:
        PlayTurnPageSound();
        ShowPage(PAGE_ATTRIBUTES);
        break;
    case CONTROL_TAB_2:
        PlayTurnPageSound();
        ShowPage(PAGE_TALENTS);
        break;
    case CONTROL_TAB_3:
        PlayTurnPageSound();
        // The same steps as ShowPage takes for the appearance page, written out here; a change to
        // one belongs in the other too.
        HideAllPages();
        m_CurrentPage = PAGE_APPEARANCE;
        SelectTab(CONTROL_TAB_3, true);
        if (g_pCreateSovereignAppearanceSubWnd != nullptr) {
            g_pCreateSovereignAppearanceSubWnd->SetUnitType(m_UnitType.Get());
            g_pCreateSovereignAppearanceSubWnd->Show();
        }
        break;
    case CONTROL_TAB_4:
        PlayTurnPageSound();
        ShowPage(PAGE_BACKSTORY);
        break;
    default:
        break;
    }
}

// Rebuilds the three lists from the unit type: calculated stats, abilities and gear.
// SetPointsRemaining and OnUnitTypeChanged both call it, so it empties each list first and can be
// run any number of times.
void CCreateSovereignWnd::RefreshStatsPanel()
{
    const CUnitType* type = m_UnitType.Get();
    if (type == nullptr || m_StatsList == nullptr || m_EquipmentList == nullptr || m_AbilitiesList == nullptr) {
        return;
    }
    m_StatsList->RemoveAllEntries();
    UnitStatTypeList stats;
    GetUnitStatTypesOfCategory(stats, 2, 0);   // "CalculatedStat"
    for (const SmartPtr<CUnitStatType>& stat : stats) {
        auto* row = new (std::nothrow) CInfoCardSingleStatEntryWnd(m_StatsList);
        if (row == nullptr) {
            continue;
        }
        const float value = type->GetCombinedDisplayStat(stat->GetInternalName(), -1, 1, nullptr, nullptr);
        row->SetStat(stat->GetIcon().c_str(), CUnit::FormatWholeNumberRoundedUp(value).c_str(),
                     stat->GetDisplayName().c_str());
        m_StatsList->AddEntry(row, 0, false);
    }
    m_StatsList->LayoutRows();

    m_AbilitiesList->RemoveAllEntries();
    std::vector<CAbilityBonusOption*> options;
    type->GetVisibleAbilityBonusOptions(options);
    for (CAbilityBonusOption* option : options) {
        if (auto* row = new (std::nothrow) CUnitDesignsItemEntryWnd(m_AbilitiesList, nullptr)) {
            row->SetPerkWithCost(option);
            m_AbilitiesList->AddEntry(row, 0, false);
        }
        // Each option in the vector carries a reference. It is released here even when its row
        // could not be made, and only after the row has been given the option.
        option->Release();
    }
    m_AbilitiesList->LayoutRows();

    m_EquipmentList->RemoveAllEntries();
    for (int32_t index = 0; index < type->GetEquipmentCount(); ++index) {
        SmartPtr<CGameItemType> item;
        item.Attach(type->GetEquipmentByIndex(index));
        // The look (hair, clothes, face) is no gear.
        if (!item || item->IsHair() || item->IsClothes() || item->HasSlotType(ITEM_SLOT_FACE)) {
            continue;
        }
        if (auto* row = new (std::nothrow) CUnitDesignsItemEntryWnd(m_EquipmentList, item.Get())) {
            m_EquipmentList->AddEntry(row, 0, false);
        }
    }
    m_EquipmentList->LayoutRows();
}

// Needs both the generator and the name field; without either the present name stays.
void CCreateSovereignWnd::GenerateRandomName()
{
    const CNameGenerator* generator = GetNameGenerator();
    if (generator == nullptr || GetControl(CONTROL_NAME) == nullptr) {
        return;
    }
    std::string name;
    generator->GenerateName("WorldNameRuleset", name, -1, 1);
    SetNameText(name.c_str());
    // Setting the field's text sends no change notice, as the player's
    // typing does: the default backstory takes the new name here.
    ApplyDescriptionTags(1);
}

// Lists the major factions again and restores the selection: the faction named by keep or, if that
// is null or empty, the one selected until now.
void CCreateSovereignWnd::FillFactionSpinner(const char* keep)
{
    if (m_FactionSpinner == nullptr) {
        return;
    }
    // Copied before the values are removed, because the name may point to text that belongs to the
    // spinner.
    std::string kept = keep != nullptr ? keep : "";
    if (kept.empty() && m_FactionSpinner->GetValueCount() > 0) {
        const char* selected = m_FactionSpinner->GetSelectedValueName();
        kept = selected != nullptr ? selected : "";
    }
    m_FactionSpinner->RemoveAllValues();
    std::set<std::string> seen;
    for (int32_t index = 0; index < GetMajorFactionCount(); ++index) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(GetMajorFactionByIndex(index));
        // Each internal name is taken once: for A, B, A the second A fails to insert and is
        // skipped, leaving A and B.
        if (!faction || !seen.insert(faction->GetInternalName()).second) {
            continue;
        }
        if (faction->GetHideInSetupLists() == 0) {
            // The player sees the display name, but the value is stored under the internal name,
            // which GetSelectedFaction uses for its search.
            m_FactionSpinner->AddValue(faction->GetDisplayName().c_str(), false, faction->GetInternalName());
        }
    }
    if (m_FactionCard) {
        // The spinner's tool tip may still hold the old card, so the card is cut off from this
        // window before its replacement is made.
        m_FactionCard->DetachSubject();
    }
    m_FactionCard = SmartPtr<CGenericInfoCard>(new (std::nothrow) CGenericInfoCard(this, 0, 1));
    SetControlToolTip(CONTROL_FACTION, m_FactionCard.Get());
    if (!kept.empty()) {
        m_FactionSpinner->SelectByName(kept.c_str());
    }
}

// Gives an empty string when the field is missing or has no text, so callers need no null check.
std::string CCreateSovereignWnd::GetNameText() const
{
    if (GetControl(CONTROL_NAME) == nullptr) {
        return std::string();
    }
    const char* text = GetEntryFieldText(CONTROL_NAME);
    return text != nullptr ? std::string(text) : std::string();
}

void CCreateSovereignWnd::SetNameText(const char* name)
{
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetEntryField(CONTROL_NAME, name != nullptr ? name : "", 0);
    }
}

// Gives the four tabbed pages the same type, or null to clear it. The particle page is not among
// them; ShowPage hands it the type when it opens.
void CCreateSovereignWnd::SetPageUnitTypes(CUnitType* type)
{
    if (g_pCreateSovereignAttributesSubWnd != nullptr) {
        g_pCreateSovereignAttributesSubWnd->SetUnitType(type);
    }
    if (g_pCreateSovereignTalentsSubWnd != nullptr) {
        g_pCreateSovereignTalentsSubWnd->SetUnitType(type);
    }
    if (g_pCreateSovereignAppearanceSubWnd != nullptr) {
        g_pCreateSovereignAppearanceSubWnd->SetUnitType(type);
    }
    if (g_pCreateSovereignBackstorySubWnd != nullptr) {
        g_pCreateSovereignBackstorySubWnd->SetUnitType(type);
    }
}

int32_t CCreateSovereignWnd::GetWeaponAnimation() const
{
    const CUnit* unit = m_PreviewUnit.Get();
    const int32_t animation = unit != nullptr ? CUnit::GetEquipSlotControlId(unit->GetWeaponStance()) : 2;
    // Animation 2 is the fallback for a missing unit and for a stance without an animation: -1
    // becomes 2, while 5 stays 5.
    return animation < 0 ? 2 : animation;
}

// Null when there is no spinner or it is empty. Otherwise the result comes with a reference that
// the caller has to release, as FillFactionInfoCard does through its smart pointer.
CFactionConfig* CCreateSovereignWnd::GetSelectedFaction() const
{
    if (m_FactionSpinner == nullptr || m_FactionSpinner->GetValueCount() == 0) {
        return nullptr;
    }
    return FindFactionByName(m_FactionSpinner->GetSelectedValueName());
}

// A tab that the layout lacks is skipped, so pages can still be switched without it.
void CCreateSovereignWnd::SelectTab(uint32_t tab, bool selected)
{
    if (GetControl(tab) != nullptr) {
        SetControlSelected(tab, selected);
    }
}
