/*
 * Runs the help window: nine tabs, a list of subjects for the open tab and the article of the
 * chosen one. Clicks and message data lead to OpenTab, which empties the list, collects and sorts
 * rows and selects one; a chosen row's notice comes back through HandleMessage to OnArticleChosen.
 * A tab asked for before Initialize has finished waits in m_PendingTab and m_PendingName.
 * LoadResources queues the layouts, and PollResources initializes the window once they are there.
 * Show puts the main or tactical screen away and Hide brings it back, after returning an enlarged
 * movie to its place and closing it.
 */
#include "game/Screens/LoreBook/HelpWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MovieWindow.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/BuildListUpgradeEntryWnd.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/LoreBook/HelpAbilityEntryWnd.h"
#include "game/Screens/LoreBook/HelpGridListEntryWnd.h"
#include "game/Screens/LoreBook/HelpHeaderEntryWnd.h"
#include "game/Screens/LoreBook/HelpListEntryWnd.h"
#include "game/Screens/LoreBook/HelpStatEntryWnd.h"
#include "game/Screens/LoreBook/HelpTextEntryWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/GameContext.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Triggers/TutorialDef.h"
#include "game/Triggers/TutorialDefList.h"
#include "game/World/World.h"
#include "game/platform/SoundSystem.h"

#include <algorithm>
#include <new>
#include <strings.h>

namespace
{
// The first window made; a second one does not replace it, and only the window stored here clears
// it when destroyed.
CHelpWnd* g_HelpWnd = nullptr;

// A name's position is its control index, so the order must match the control enum. A tab takes
// five entries in a row: container, tab, tint, title, medallion. The suffixes skip 7, but position
// alone decides the tab: suffix "8" is the seventh group, tab 6, Resources.
constexpr const char* HELP_WND_CONTROL_NAMES[CHelpWnd::CONTROL_COUNT] = {
    "Lorelbook_Book_Image",
    "HelpWnd_GameScreenshot_Image",
    "Lorelbook_Object_Title",
#define HELP_WND_TAB_NAMES(suffix)                                                                                 \
    "Lorelbook_Tab_Container_" suffix, "Lorelbook_Tab_" suffix, "Lorelbook_Tab_Tint_" suffix,                      \
        "Lorelbook_Tab_Title_" suffix, "Lorelbook_Tab_Madallion_Image_" suffix
    HELP_WND_TAB_NAMES("1"),
    HELP_WND_TAB_NAMES("2"),
    HELP_WND_TAB_NAMES("3"),
    HELP_WND_TAB_NAMES("4"),
    HELP_WND_TAB_NAMES("5"),
    HELP_WND_TAB_NAMES("6"),
    HELP_WND_TAB_NAMES("8"),
    HELP_WND_TAB_NAMES("9"),
    HELP_WND_TAB_NAMES("10"),
#undef HELP_WND_TAB_NAMES
    "Lorelbook_Main_List",
    "Lorelbook_Main_Tint_Back",
    "Lorelbook_Context_Image_1",
    "Lorelbook_Context_Image_Frame_1",
    "Lorelbook_Context_Image_2",
    "Lorelbook_Context_Image_Frame_2",
    "Lorelbook_Context_Image_3",
    "Lorelbook_Context_Image_Frame_3",
    "Lorelbook_Stat_Gridlist",
    "Lorelbook_Details_Gridlist",
    "Lorelbook_Stat_Gridlist2",
    "Lorelbook_Close_Button",
    "Lorelbook_Tutorial_Back",
    "Lorelbook_Tutorial_Bink",
    "Lorelbook_Tutorial_Image",
    "Lorelbook_Tutorial_Text",
    "Lorelbook_Tutorial_Button",
};

// What sets one tab apart: the key of its title text, its medallion picture and the colour that
// tints both the tab and, while it is open, the main page.
struct SHelpTab
{
    const char* titleKey;
    const char* medallion;
    int32_t red;
    int32_t green;
    int32_t blue;
};

// Indexed by tab number, so the order must follow the tab groups in the control names.
constexpr SHelpTab HELP_TABS[CHelpWnd::TAB_COUNT] = {
    {"Factions", "Crest_41.png", 255, 127, 127},
    {"Sovereigns", "K_Lady_Duruzodava_Card_01.png", 127, 127, 255},
    {"Technology", "CivWnd_ResearchTechnology.png", 0, 127, 127},
    {"Spells", "CivWnd_StudySpells.png", 0, 0, 255},
    {"Improvements", "Building_Keep1.png", 127, 127, 0},
    {"Equipment", "Weapons_Medallion_Full.png", 0, 0, 0},
    {"Resources", "WaterCrystal_Medallion.png", 255, 0, 255},
    {"Monsters", "M_Carrow_Card_01.png", 0, 210, 210},
    {"GameConcepts", "Library.png", 127, 127, 127},
};

// The rows the articles make, loaded with the window so a fill never waits.
#define HELP_WND_ROW_LAYOUTS                                                                                       \
    {                                                                                                              \
        CHelpStatEntryWnd::LAYOUT_FILE, CHelpAbilityEntryWnd::LAYOUT_FILE, CHelpListEntryWnd::LAYOUT_FILE,         \
            CHelpHeaderEntryWnd::LAYOUT_FILE, CHelpHeaderShortEntryWnd::LAYOUT_FILE,                               \
            CHelpTextEntryWnd::LAYOUT_FILE, CHelpGridListEntryWnd::LAYOUT_FILE,                                    \
            CBuildListUpgradeEntryWnd::LAYOUT_NAME                                                                 \
    }

// The chosen row's notice from a list.
constexpr uint32_t HELP_WND_ROW_CHOSEN = 0x8405;
constexpr uint32_t HELP_WND_MOVIE_FPS = 30;

// Makes one list row and fills it through the given setter. Callers name T themselves because
// SetTitledDef is overloaded, and T decides which overload is meant. Returns null when memory runs
// out, which CollectTabRows filters out.
template <typename T> CHelpListEntryWnd* MakeHelpListRow(CCustomListBox* list, T* subject,
                                                         void (CHelpListEntryWnd::*setter)(T*))
{
    auto* row = new (std::nothrow) CHelpListEntryWnd(list);
    if (row != nullptr) {
        (row->*setter)(subject);
    }
    return row;
}
} // namespace

CHelpWnd* GetHelpWnd()
{
    return g_HelpWnd;
}

int32_t HelpLocalPlayerIndex()
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    return local != nullptr ? local->GetPlayerIndex() : -1;
}

const char* const* CHelpWnd::GetControlNames()
{
    return HELP_WND_CONTROL_NAMES;
}

CHelpWnd::CHelpWnd(MWin* parent) : COrvaneFullscreenBackgroundWnd(parent, BACKGROUND_CONTROL, 1)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // The raw pointer is for daily use; the handle lets the destructor find out whether the card
    // still lives.
    m_InfoCard = new (std::nothrow) CInfoCardWnd(this);
    m_InfoCardHandle.Reset(m_InfoCard);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_HelpWnd == nullptr) {
        g_HelpWnd = this;
    }
}

CHelpWnd::~CHelpWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_HelpWnd == this) {
        g_HelpWnd = nullptr;
    }
    StopTutorialMovie();
    ForgetDeletedControls();
    // The card may have gone with the window tree already (the shell's
    // shutdown deletes the card windows it knows); only a card still alive
    // and left without a parent is this window's to delete.
    MWin* card = m_InfoCardHandle.Get();
    if (card != nullptr && card->GetParent() == nullptr) {
        delete card;
    }
    m_InfoCard = nullptr;
}

// Drops cached pointers whose control is gone or replaced. It compares them with what GetControl
// returns now and never reads through the cached pointer, which may no longer point at a live
// window.
void CHelpWnd::ForgetDeletedControls()
{
    if (m_ArticleList != nullptr && GetControl(CONTROL_MAIN_LIST) != m_ArticleList) {
        m_ArticleList = nullptr;
    }
    if (m_StatGrid != nullptr && GetControl(CONTROL_STAT_GRID) != m_StatGrid) {
        m_StatGrid = nullptr;
    }
    if (m_DetailsGrid != nullptr && GetControl(CONTROL_DETAILS_GRID) != m_DetailsGrid) {
        m_DetailsGrid = nullptr;
    }
    if (m_Movie != nullptr && GetControl(CONTROL_TUTORIAL_MOVIE) != m_Movie) {
        m_Movie = nullptr;
    }
}

void CHelpWnd::BuildControlMap()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(HELP_WND_CONTROL_NAMES[index], index);
    }
}

// Builds the controls once, runs the base's part, then opens a tab that was asked for too early.
// m_ControlsMade guards the first part apart from IsInitialized, so another call before the base
// has finished does not build the controls twice.
void CHelpWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    if (!m_ControlsMade) {
        m_ControlsMade = true;
        BuildControlMap();
        if (!HasLayout()) {
            LoadCachedLayout(GetLayoutPath().c_str(), this);
        }
        // Looked up first: a registry emptied by a test takes the type again.
        if (FindEFUserType(CMovieWindow::USER_TYPE_NAME) == nullptr) {
            RegisterEFUserType(CMovieWindow::USER_TYPE_NAME, &CMovieWindow::Create);
        }
        SetControlsReady(true);
        CreateControlsFromLayout();
        WarnMissingControls(CLASS_NAME, HELP_WND_CONTROL_NAMES, CONTROL_COUNT);
        if (GetControl(CONTROL_OBJECT_TITLE) != nullptr) {
            SetStaticText(CONTROL_OBJECT_TITLE, GetString("Name", 0, 0));
        }
        if (GetControl(CONTROL_CLOSE) != nullptr) {
            SetButtonText(CONTROL_CLOSE, GetString("CloseButton", 0, 0));
        }
        if (GetControl(CONTROL_VIDEO_BUTTON) != nullptr) {
            SetButtonText(CONTROL_VIDEO_BUTTON, GetString("VideoButton", 0, 0));
        }
        HideControl(CONTROL_VIDEO_BUTTON, true, false);
        RouteButtonMessagesToSelf();
        SetUpTabs();
        SetControlTintColorRGB(CONTROL_MAIN_TINT, 255, 255, 255);
        HideContextImages();
        m_ArticleList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_MAIN_LIST));
        if (m_ArticleList != nullptr) {
            // The chosen row's notice reaches this window through every
            // window between the list and it.
            for (MWin* up = m_ArticleList->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
                up->SetMessageCallback(&NotifyParent);
            }
        }
        m_StatGrid = dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_STAT_GRID));
        m_DetailsGrid = dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_DETAILS_GRID));
        for (CCustomListBox* grid : {static_cast<CCustomListBox*>(m_StatGrid), static_cast<CCustomListBox*>(m_DetailsGrid)}) {
            if (grid != nullptr) {
                // Every row keeps its own size; the pointer passes through
                // where the grid shows no row.
                grid->SetRowSize(0, 0);
                grid->SetHitTestRowsOnly(true);
            }
        }
        // Found by its window name because it has no entry in the control table.
        m_VideoContainer = FindDescendantByName("Lorelbook_Tutorial_Bink_Container");
        if (m_VideoContainer != nullptr) {
            m_VideoContainer->SetMouseTransparent(false);
            m_VideoContainer->Hide();
        }
        m_VideoButton = GetControl(CONTROL_VIDEO_BUTTON);
        m_Movie = dynamic_cast<CMovieWindow*>(GetControl(CONTROL_TUTORIAL_MOVIE));
        if (m_Movie != nullptr) {
            // The movie's first parent and rectangle are noted before anything moves it;
            // UpdateTutorialVideoLayout needs both to undo the enlarging. The rectangle is kept as
            // left, top, width, height: left 40 and right 360 are stored as 40 and 320.
            m_VideoParent = m_Movie->GetParent();
            const platform::RECT& rect = m_Movie->GetLayoutRect();
            m_MovieRect[0] = int16_t(rect.left);
            m_MovieRect[1] = int16_t(rect.top);
            m_MovieRect[2] = int16_t(rect.right - rect.left);
            m_MovieRect[3] = int16_t(rect.bottom - rect.top);
            m_Movie->SetMouseTransparent(false);
            m_Movie->BringToFront(true);
            m_Movie->SetStopAtEnd(true);
        }
        if (m_InfoCard != nullptr) {
            m_InfoCard->Initialize();
            m_InfoCard->BringToFront(true);
            m_InfoCard->Hide();
        }
        UpdateSubtreeMouseTransparency();
    }
    COrvaneFullscreenBackgroundWnd::Initialize();
    // The request is copied and cleared before it is replayed. The name passed on must not point
    // into m_PendingName, which OpenTab may write to, and a request that has to wait once more is
    // then stored afresh and not wiped afterwards.
    if (m_PendingTab >= 0) {
        const uint32_t pending = uint32_t(m_PendingTab);
        const std::string name = m_PendingName;
        m_PendingTab = -1;
        m_PendingName.clear();
        OnControlClicked(pending, name.empty() ? nullptr : name.c_str());
    }
}

// Dresses the tabs. The offsets from the container are 1 for the tab, 2 for the tint, 3 for the
// title and 4 for the medallion.
void CHelpWnd::SetUpTabs()
{
    for (uint32_t tab = 0; tab < TAB_COUNT; ++tab) {
        const uint32_t base = TabContainer(tab);
        // Tab, tint and medallion let the pointer through so that the click falls on the
        // container, the only one of the five that OnControlClicked accepts.
        SetControlMouseTransparent(base + 1, true, false);
        SetControlMouseTransparent(base + 2, true, false);
        SetControlTintColorRGB(base + 2, HELP_TABS[tab].red, HELP_TABS[tab].green, HELP_TABS[tab].blue);
        if (GetControl(base + 3) != nullptr) {
            SetStaticText(base + 3, GetString(HELP_TABS[tab].titleKey, 0, 0));
        }
        if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(base + 4))) {
            medallion->Initialize();
            medallion->SetImageAndFrame(HELP_TABS[tab].medallion, nullptr);
        }
        SetControlMouseTransparent(base + 4, true, false);
    }
}

void CHelpWnd::ClearTabHighlights()
{
    for (uint32_t tab = 0; tab < TAB_COUNT; ++tab) {
        SetControlSelected(TabContainer(tab) + 1, false);
        SetControlSelected(TabContainer(tab) + 2, false);
    }
}

// Selects the tab and gives the main page its colour. It does not clear the tab chosen before, so
// ClearTabHighlights has to run first.
void CHelpWnd::HighlightTab(uint32_t tab)
{
    SetControlSelected(TabContainer(tab) + 1, true);
    SetControlSelected(TabContainer(tab) + 2, true);
    SetControlTintColorRGB(CONTROL_MAIN_TINT, HELP_TABS[tab].red, HELP_TABS[tab].green, HELP_TABS[tab].blue);
}

// Shows a tab's subjects and selects the named one, or the first when the name is null or empty. A
// tab number out of range is ignored.
void CHelpWnd::OpenTab(uint32_t tab, const char* name)
{
    if (tab >= TAB_COUNT) {
        return;
    }
    if (!IsInitialized()) {
        // The container's control index is stored, not the tab number, because Initialize replays
        // it through OnControlClicked.
        m_PendingTab = int32_t(TabContainer(tab));
        m_PendingName = name != nullptr ? name : "";
        return;
    }
    ClearTabHighlights();
    HighlightTab(tab);
    m_CurrentTab = int32_t(tab);
    if (m_ArticleList == nullptr) {
        return;
    }
    // The list must be empty before filling, since FillArticleList uses positions in rows as
    // positions in the list.
    m_ArticleList->RemoveAllEntries();
    std::vector<CHelpListEntryWnd*> rows;
    CollectTabRows(tab, rows);
    if (rows.empty()) {
        EchoDebugMessage("WARNING: CHelpWnd: the tab '%s' lists no subjects", HELP_TABS[tab].titleKey);
    }
    // Game concepts keep the order of their definitions; the other tabs go by display name. The
    // stable sort leaves subjects with equal names in the order they were collected.
    if (tab != TAB_GAME_CONCEPTS) {
        std::stable_sort(rows.begin(), rows.end(), CompareHelpListEntriesByName);
    }
    FillArticleList(rows, name);
}

// Makes rows for the subjects a tab may show, without putting them in the list yet. Attach takes
// over the reference that comes with a looked-up definition and drops it at the end of the round;
// the row holds its own. Rows that could not be allocated are left out, so the sort and the fill
// can use every pointer without a test.
void CHelpWnd::CollectTabRows(uint32_t tab, std::vector<CHelpListEntryWnd*>& rows)
{
    CCustomListBox* list = m_ArticleList;
    auto keep = [&rows](CHelpListEntryWnd* row) {
        if (row != nullptr) {
            rows.push_back(row);
        }
    };
    switch (tab) {
    case TAB_FACTIONS:
        for (int32_t index = 0, count = GetFactionCount(); index < count; ++index) {
            SmartPtr<CFactionConfig> faction;
            faction.Attach(GetFactionByIndex(index, 0));
            if (faction && faction->GetHideInSetupLists() == 0) {
                keep(MakeHelpListRow<CFactionConfig>(list, faction.Get(), &CHelpListEntryWnd::SetTitledDef));
            }
        }
        break;
    case TAB_SOVEREIGNS: {
        const bool multiplayer = GetShellGameContext().IsMultiplayer();
        for (int32_t index = 0, count = GetUnitTypeCount(); index < count; ++index) {
            SmartPtr<CUnitType> type;
            type.Attach(GetUnitTypeByIndex(index));
            // User-designed sovereigns are listed in single player but left out of a multiplayer
            // game.
            if (type && type->IsSovereign() != 0 && type->GetHideInZarididorur() == 0 &&
                !(multiplayer && type->IsUserDesigned() != 0)) {
                keep(MakeHelpListRow<CUnitType>(list, type.Get(), &CHelpListEntryWnd::SetUnitType));
            }
        }
        break;
    }
    case TAB_TECHNOLOGY:
        for (int32_t index = 0, count = GetTechDataCount(); index < count; ++index) {
            SmartPtr<CTechData> tech;
            tech.Attach(GetTechDataByIndex(index));
            if (tech) {
                keep(MakeHelpListRow<CTechData>(list, tech.Get(), &CHelpListEntryWnd::SetTechData));
            }
        }
        break;
    case TAB_SPELLS:
        // Without a repository the tab stays empty, and OpenTab logs its warning.
        if (const CSpellRepository* repository = GetSpellRepository()) {
            for (int32_t index = 0, count = repository->GetSpellCount(); index < count; ++index) {
                SmartPtr<CSpellDef> spell;
                spell.Attach(repository->GetSpellByIndex(index));
                if (spell && spell->IsHiddenInZarididorur() == 0) {
                    keep(MakeHelpListRow<CSpellDef>(list, spell.Get(), &CHelpListEntryWnd::SetSpellDef));
                }
            }
        }
        break;
    case TAB_IMPROVEMENTS:
        for (int32_t index = 0, count = GetImprovementTypeCount(); index < count; ++index) {
            SmartPtr<CImprovementType> type;
            type.Attach(GetImprovementTypeByIndex(index));
            // Only the value 1 hides an improvement here; the other tabs with such a flag hide a
            // subject for any value but 0.
            if (type && type->GetHideInZarididorur() != 1) {
                keep(MakeHelpListRow<CImprovementType>(list, type.Get(), &CHelpListEntryWnd::SetImprovementType));
            }
        }
        break;
    case TAB_EQUIPMENT:
        for (int32_t index = 0, count = GetGameItemTypeCount(); index < count; ++index) {
            SmartPtr<CGameItemType> item;
            item.Attach(GetGameItemTypeByIndex(index, 0));
            if (!item || item->GetHideInZarididorur() != 0) {
                continue;
            }
            // An accessory is listed whatever else it is. Other items are listed only if they are
            // neither clothes nor hair and have no slot of type 2: a clothes item shows up with
            // the accessory flag and stays out without it.
            if ((item->GetIsAccessory() != 0) || !(item->IsClothes() || item->IsHair() || item->HasSlotType(2))) {
                keep(MakeHelpListRow<CGameItemType>(list, item.Get(), &CHelpListEntryWnd::SetItemType));
            }
        }
        break;
    case TAB_RESOURCES: {
        // Shared by the plain resource types and the shard types, which come from two separate
        // lists and are sorted together later. A resource without a city storage entry is not
        // listed.
        auto addResource = [&](CResourceType* raw) {
            SmartPtr<CResourceType> resource;
            resource.Attach(raw);
            if (resource && resource->IsHiddenInZarididorur() == 0 && !resource->GetCityStorage().empty()) {
                keep(MakeHelpListRow<CResourceType>(list, resource.Get(), &CHelpListEntryWnd::SetResourceType));
            }
        };
        for (int32_t index = 0, count = GetResourceTypeCount(); index < count; ++index) {
            addResource(GetResourceTypeByIndex(index));
        }
        for (int32_t index = 0, count = GetResourceShardTypeCount(); index < count; ++index) {
            addResource(GetResourceShardTypeByIndex(index));
        }
        break;
    }
    case TAB_MONSTERS: {
        // These are plain pointers that each carry a reference, so every one is released by hand,
        // whether it got a row or not.
        std::vector<CUnitType*> monsters;
        CollectMonsterUnitTypes(monsters);
        for (CUnitType* type : monsters) {
            if (type->GetHideInZarididorur() == 0) {
                keep(MakeHelpListRow<CUnitType>(list, type, &CHelpListEntryWnd::SetUnitType));
            }
            type->Release();
        }
        break;
    }
    case TAB_GAME_CONCEPTS:
        for (int32_t index = 0, count = GetTutorialDefCount(); index < count; ++index) {
            SmartPtr<CTutorialDef> tutorial;
            tutorial.Attach(GetTutorialDefByIndex(index));
            if (tutorial) {
                keep(MakeHelpListRow<CTutorialDef>(list, tutorial.Get(), &CHelpListEntryWnd::SetTitledDef));
            }
        }
        break;
    default:
        break;
    }
}

// Adds the rows in order, then selects one. The name may be a display name or an internal name,
// letter case aside, and the first row that fits wins. If none fits, the rows stay but nothing is
// selected here.
void CHelpWnd::FillArticleList(std::vector<CHelpListEntryWnd*>& rows, const char* name)
{
    for (CHelpListEntryWnd* row : rows) {
        m_ArticleList->AddEntry(row, 0, false);
    }
    m_ArticleList->RefreshLayout(true);
    if (name == nullptr || name[0] == '\0') {
        m_ArticleList->SelectEntryAt(0, true);
        return;
    }
    for (size_t index = 0; index < rows.size(); ++index) {
        if (strcasecmp(rows[index]->GetDisplayName().c_str(), name) == 0 || rows[index]->MatchesInternalName(name)) {
            m_ArticleList->SelectEntryAt(uint32_t(index), true);
            m_ArticleList->ScrollBy(int32_t(index));
            m_ArticleList->RefreshLayout(true);
            return;
        }
    }
}

// Takes real button clicks as well as tab requests made by the window itself. Only a tab's
// container counts, being a multiple of five away from the first tab: with the first at 3, as in
// the name table, control 13 gives (13 - 3) / 5 = 2, Technology, while 14 leaves a remainder and
// opens nothing.
void CHelpWnd::OnControlClicked(uint32_t index, const char* name)
{
    const uint32_t control = index & 0xFFFFu;
    if (control >= CONTROL_FIRST_TAB && control < CONTROL_MAIN_LIST && (control - CONTROL_FIRST_TAB) % 5 == 0) {
        OpenTab((control - CONTROL_FIRST_TAB) / 5, name);
        return;
    }
    if (control == CONTROL_CLOSE) {
        Hide();
        return;
    }
    if (control == CONTROL_VIDEO_BUTTON) {
        // Flips between the small and the enlarged movie; the layout update then moves it.
        m_VideoEnlarged = m_VideoEnlarged != 0 ? 0 : 1;
        UpdateTutorialVideoLayout();
    }
}

void CHelpWnd::OnArticleChosen(CCustomListBoxEntry* row)
{
    auto* entry = dynamic_cast<CHelpListEntryWnd*>(row);
    if (entry == nullptr) {
        return;
    }
    // Holds the definition for the length of the call, so it stays alive even if its row is
    // removed while the article is being shown.
    SmartPtr<CDataDefObject> definition(entry->GetDefinition());
    if (definition) {
        ShowArticleFor(definition.Get(), 0);
    }
}

// Pointer moves and clicks that get this far are reported as handled with nothing done. For a
// button, the low 16 bits of the message are the control index; for a chosen row, data is the
// row's pointer.
intptr_t CHelpWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        OnControlClicked(message & 0xFFFFu);
        return 1;
    case HELP_WND_ROW_CHOSEN:
        OnArticleChosen(reinterpret_cast<CCustomListBoxEntry*>(data));
        return 1;
    default:
        return 0;
    }
}

// Opens what another part of the game asks for, told apart by the type of the data. The window is
// initialized first if need be, so that the tab can open at once. Null data matches none of the
// types and changes nothing.
void CHelpWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    if (const auto* tutorial = dynamic_cast<const CLoreBookWndMessageData_Tutorial*>(data)) {
        // The enlarged state is settled before the tab opens: on for a tutorial that has a movie,
        // off for one without or for an unknown name. The unknown name is logged and still passed
        // on.
        m_VideoEnlarged = 0;
        SmartPtr<CTutorialDef> definition;
        definition.Attach(FindTutorialDef(tutorial->GetTutorialName().c_str()));
        if (definition && !definition->GetMovie().empty()) {
            m_VideoEnlarged = 1;
        }
        if (!definition) {
            EchoDebugMessage("WARNING: CHelpWnd: no tutorial '%s'", tutorial->GetTutorialName().c_str());
        }
        ShowGameConceptsTab(tutorial->GetTutorialName().c_str());
        return;
    }
    if (const auto* tech = dynamic_cast<const CLoreBookWndMessageData_TechData*>(data)) {
        OpenRequestedTab(TabContainer(TAB_TECHNOLOGY), tech->GetName());
        return;
    }
    if (const auto* spell = dynamic_cast<const CLoreBookWndMessageData_SpellDef*>(data)) {
        OpenRequestedTab(TabContainer(TAB_SPELLS), spell->GetName());
        return;
    }
    if (const auto* improvement = dynamic_cast<const CLoreBookWndMessageData_ImprovementType*>(data)) {
        OpenRequestedTab(TabContainer(TAB_IMPROVEMENTS), improvement->GetName());
        return;
    }
    if (const auto* subject = dynamic_cast<const CLoreBookWndMessageData_DataDefObject*>(data)) {
        SmartPtr<CDataDefObject> definition;
        // The reference handed out by GetSubject is taken over here and released at the end of the
        // block.
        definition.Attach(subject->GetSubject());
        ShowArticleFor(definition.Get(), 1);
    }
    // Any other request (the index) leaves the current tab; an empty list
    // opens the factions tab when the window shows.
}

// Goes through OnControlClicked, so a request behaves like a click on the tab, only with a
// subject's name to look for.
void CHelpWnd::OpenRequestedTab(uint32_t container, const std::string& name)
{
    OnControlClicked(container, name.c_str());
    if (m_ArticleList != nullptr) {
        m_ArticleList->RefreshLayout(true);
    }
}

// The screen that was visible is hidden and remembered: m_RestoreScreen says that one has to come
// back, m_MainScreenHidden which of the two. With neither visible, Hide restores nothing.
void CHelpWnd::Show()
{
    COrvaneFullscreenBackgroundWnd::Show();
    CMainGameWnd* main = GetMainGameWnd();
    CTacticalWnd* tactical = GetTacticalScreen();
    if (main != nullptr && !main->IsHidden(false)) {
        main->Hide();
        m_MainScreenHidden = 1;
        m_RestoreScreen = 1;
    } else if (tactical != nullptr && !tactical->IsHidden(false)) {
        tactical->Hide();
        m_MainScreenHidden = 0;
        m_RestoreScreen = 1;
    } else {
        m_RestoreScreen = 0;
    }
    // The list is empty on first use and after ReleaseSubjects; otherwise the window comes back
    // with the rows it had.
    if (m_ArticleList != nullptr && m_ArticleList->GetEntryCount() == 0) {
        OnControlClicked(TabContainer(TAB_FACTIONS));
    }
}

// Does nothing for a window already hidden, so the other screen is brought back only once for a
// Show.
void CHelpWnd::Hide(bool notifyParent)
{
    if (IsHidden(false)) {
        return;
    }
    // This must come before the movie is closed. UpdateTutorialVideoLayout moves the movie back to
    // its own parent only while it is open, so closing it first would leave it inside the enlarged
    // container.
    if (m_VideoEnlarged != 0) {
        m_VideoEnlarged = 0;
        UpdateTutorialVideoLayout();
    }
    StopTutorialMovie();
    // The base's hide takes the window out of the open full-screen count
    // once, as its Show put it in: nothing here lowers the count again.
    COrvaneFullscreenBackgroundWnd::Hide(notifyParent);
    if (m_RestoreScreen != 0) {
        CMainGameWnd* main = GetMainGameWnd();
        CTacticalWnd* tactical = GetTacticalScreen();
        if (m_MainScreenHidden != 0 && main != nullptr) {
            main->Show();
        } else if (m_MainScreenHidden == 0 && tactical != nullptr) {
            tactical->Show();
            tactical->PlayBattleMusic();
        }
    }
    // With the flags reset, a later Hide cannot show a screen this window did not put away; a tab
    // request still waiting is dropped as well.
    m_RestoreScreen = 0;
    m_MainScreenHidden = 0;
    m_PendingTab = -1;
    m_PendingName.clear();
}

// Closes the movie only if the cached pointer is still the window's control. Music is resumed only
// when this window suspended it, and the flag is cleared first, so calling this again does not
// resume it twice.
void CHelpWnd::StopTutorialMovie()
{
    if (m_Movie != nullptr && GetControl(CONTROL_TUTORIAL_MOVIE) == m_Movie && m_Movie->IsMovieOpen()) {
        m_Movie->CloseMovie();
    }
    if (m_MusicSuspended) {
        m_MusicSuspended = false;
        if (CSoundSystem* sound = GetSoundSystem()) {
            sound->ResumeMusic();
        }
    }
}

// Puts the movie in its small or enlarged place according to m_VideoEnlarged. The tab containers
// are first shown again and hidden only for an enlarged movie that is playing, so they come back
// whenever the movie stops or shrinks.
void CHelpWnd::UpdateTutorialVideoLayout()
{
    for (uint32_t tab = 0; tab < TAB_COUNT; ++tab) {
        HideControl(TabContainer(tab), false, false);
    }
    const bool playing = m_Movie != nullptr && !m_Movie->IsHidden(false) && m_Movie->IsMovieOpen();
    if (playing) {
        if (m_VideoEnlarged == 0) {
            if (m_VideoContainer != nullptr) {
                // Back under its first parent. It is taken from the present holder first so that
                // it never sits under two windows, and the stored rectangle counts from that
                // parent.
                if (m_VideoParent != nullptr && m_Movie->GetParent() != m_VideoParent) {
                    if (MWin* holder = m_Movie->GetParent()) {
                        holder->RemoveChild(m_Movie);
                    }
                    m_VideoParent->AddChild(m_Movie);
                }
                m_VideoContainer->Hide();
            }
            m_Movie->Show();
            // The call takes width and height before the position, hence the order 2, 3, 0, 1.
            m_Movie->SetPositionAndSize(m_MovieRect[2], m_MovieRect[3], m_MovieRect[0], m_MovieRect[1], true);
        } else {
            m_Movie->Show();
            if (m_VideoContainer == nullptr) {
                // Without a container the movie keeps its parent and takes a fixed rectangle.
                m_Movie->SetPositionAndSize(ENLARGED_MOVIE_WIDTH, ENLARGED_MOVIE_HEIGHT, ENLARGED_MOVIE_X,
                                            ENLARGED_MOVIE_Y, true);
            } else {
                m_VideoContainer->Show();
                if (MWin* above = m_VideoContainer->GetParent()) {
                    above->BringToFront(true);
                }
                if (m_Movie->GetParent() != m_VideoContainer) {
                    if (MWin* holder = m_Movie->GetParent()) {
                        holder->RemoveChild(m_Movie);
                    }
                    m_VideoContainer->AddChild(m_Movie);
                }
                // Position 0, 0 because the container is now the parent and the movie fills it.
                m_Movie->SetPositionAndSize(m_VideoContainer->GetWidth(), m_VideoContainer->GetHeight(), 0, 0, true);
                // The container goes to the front first, then the movie inside it.
                m_VideoContainer->BringToFront(true);
                m_Movie->BringToFront(true);
            }
            for (uint32_t tab = 0; tab < TAB_COUNT; ++tab) {
                HideControl(TabContainer(tab), true, false);
            }
        }
        m_Movie->ExpandRectToChildren();
    }
    if (m_VideoButton != nullptr) {
        if (playing) {
            m_VideoButton->Show();
            m_VideoButton->BringToFront(true);
        } else {
            m_VideoButton->Hide();
        }
    }
    Refresh();
}

// Speaks only for the info card; the row layouts are checked in PollResources. Without a card the
// answer is 0.
int CHelpWnd::AreResourcesReady()
{
    return m_InfoCard != nullptr && m_InfoCard->PollResources() != 0 ? 1 : 0;
}

// May be called repeatedly: m_InfoCardLoadAsked keeps the card from being asked to load a second
// time.
void CHelpWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, HELP_WND_ROW_LAYOUTS);
    if (m_InfoCard != nullptr && !m_InfoCardLoadAsked) {
        m_InfoCardLoadAsked = true;
        m_InfoCard->LoadResources();
    }
    COrvaneFullscreenBackgroundWnd::LoadResources();
}

int CHelpWnd::PollResources()
{
    // Initialize can replay a waiting tab and make rows at once, so it is held back until the row
    // layouts are ready.
    if (!AreExtraLayoutsReady(HELP_WND_ROW_LAYOUTS)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return COrvaneFullscreenBackgroundWnd::PollResources();
}

// Lets go of the definitions held by the list rows, the article and the card. The movie is stopped
// first, and the emptied list makes the next Show open the factions tab.
void CHelpWnd::ReleaseSubjects()
{
    StopTutorialMovie();
    ClearArticle();
    if (m_ArticleList != nullptr) {
        m_ArticleList->RemoveAllEntries();
    }
    if (m_InfoCard != nullptr) {
        m_InfoCard->ReleaseCard();
    }
    m_CurrentTab = -1;
}

void CHelpWnd::ReleaseResources()
{
    ReleaseSubjects();
    ClearTabHighlights();
    // The subjects are released above while the card still exists. Only a card without a parent is
    // deleted here; one with a parent is left to the window tree.
    if (m_InfoCard != nullptr && m_InfoCard->GetParent() == nullptr) {
        delete m_InfoCard;
        m_InfoCard = nullptr;
    }
    COrvaneFullscreenBackgroundWnd::ReleaseResources();
}
