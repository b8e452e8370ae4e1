/*
 * Runs the options screen: three list boxes of option rows, shown as a basic or an advanced page,
 * and the buttons that leave, save or retire. PollResources holds the building of the lists back
 * until the row layouts are ready. Show returns to the basic page and brings some rows in line
 * with the current settings, while Hide carries out the follow-up work that member flags have
 * asked for, such as redrawing the world's objects. The leaving paths bring up the next window
 * before they hide this one. The save dialog's answer arrives through SetMessageData and ends in a
 * save or a deletion.
 */
#include "game/Screens/FrontEnd/OptionsWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/Spinner.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/LoadWnd.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Screens/FrontEnd/OptionsEntryWnd.h"
#include "game/Screens/FrontEnd/OptionsWndMessageData.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Shell/CampaignSaveGame.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSaveListItem.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/ListedSaveDeletion.h"
#include "game/Shell/MapViewUpdates.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/Shell/SceneGraphicsCleanups.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/World/SaveWriteHold.h"
#include "game/World/World.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <new>
#include <string>

namespace
{
// The screen that GetOptionsWnd hands out: set by the constructor, not owned here, and null when
// no screen exists.
COptionsWnd* g_OptionsWnd = nullptr;

constexpr const char* OPTIONS_CLASS_NAME = "COptionsWnd";
constexpr const char* OPTIONS_BACKGROUND_CLASS_NAME = "CBGBinkWnd";
constexpr const char* OPTIONS_BATTLE_CLASS_NAME = "CTacticalWnd";
constexpr const char* OPTIONS_RESTART_PICTURE = "Action_CityRoad_Invalid.png";
constexpr int32_t OPTIONS_ROW_INSET = 1;
// The row layouts, in the order their packs are queued.
const char* const* OptionsRowLayouts()
{
    // The closing null ends the loops in LoadResources and PollResources, so a further layout has
    // to go before it.
    static const char* const layouts[] = {OPTIONS_CHECKBOX_ENTRY_LAYOUT, OPTIONS_MULTI_CHECKBOX_ENTRY_LAYOUT,
                                          OPTIONS_SLIDER_ENTRY_LAYOUT, OPTIONS_SPINNER_ENTRY_LAYOUT, nullptr};
    return layouts;
}

// The header texts of the three lists on each page.
struct SOptionsPageTexts
{
    // These are string table keys, which SetPage looks up when it shows a page. The toggle's key
    // names the page the button leads to, so the basic page carries "AdvancedBtn".
    const char* headers[COptionsWnd::LIST_COUNT];
    const char* toggle;
    const char* toggleTooltip;
};
constexpr SOptionsPageTexts OPTIONS_BASIC_TEXTS = {
    {"Header1_Basic", "Header2_Basic", "Header3_Basic"}, "AdvancedBtn", "AdvancedBtn_Tooltip"};
constexpr SOptionsPageTexts OPTIONS_ADVANCED_TEXTS = {
    {"Header1_Advanced", "Header2_Advanced", "Header3_Advanced"}, "BasicButton", "BasicButton_Tooltip"};

// The ids the screen sets itself while it shows.
constexpr int32_t OPTIONS_ID_BATTLE_ANIM_SPEED = 9;
constexpr int32_t OPTIONS_ID_HDR_LIGHTING = 60;

// The save dialog over saved games: Save, Delete and Cancel, Cancel pressed
// by a double click.
constexpr int32_t OPTIONS_SAVE_KIND = CLoadWnd::KIND_SAVED_GAMES;
constexpr int32_t OPTIONS_SAVE_MODE = CLoadWnd::MODE_SAVE;
constexpr int32_t OPTIONS_SAVE_DEFAULT_BUTTON = 2;

bool IsOptionsGameRunning()
{
    return GetShellGameContext().IsWorldRunning();
}
} // namespace

COptionsWnd::COptionsWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("OptionsWnd");
    SetLayoutFile("screens/OptionsWnd.zudedo");
    RegisterPopupWindow(OPTIONS_CLASS_NAME, this);
    g_OptionsWnd = this;
}

COptionsWnd::~COptionsWnd()
{
    // A later screen may already have taken the pointer; destroying the older one must not clear
    // it.
    if (g_OptionsWnd == this) {
        g_OptionsWnd = nullptr;
    }
    UnregisterPopupWindow(OPTIONS_CLASS_NAME, this);
}

void COptionsWnd::Initialize()
{
    // Both PollResources and SetMessageData call this, so whichever comes second has to find
    // nothing left to do.
    if (m_Initialized || IsInitialized()) {
        return;
    }
    // Set before the building starts, so a call that comes back here during it returns at once.
    m_Initialized = true;
    BuildLayout();
    BuildList1();
    BuildList2();
    BuildList3();
    // Follows the building steps because SetPage filters the list boxes and writes the header
    // texts, and skips controls that do not exist yet.
    SetPage(PAGE_BASIC);
    // Escape and Enter leave as the buttons do (OnCancel, OnAccept).
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

void COptionsWnd::LoadResources()
{
    // The packs are queued once per screen, however often resources are loaded.
    if (!m_RowPacksQueued) {
        m_RowPacksQueued = true;
        for (const char* const* layout = OptionsRowLayouts(); *layout != nullptr; ++layout) {
            QueueExtraLayout(*layout);
        }
    }
    classEditFieldWin::LoadResources();
}

int COptionsWnd::PollResources()
{
    // One layout that is not ready makes the poll answer 0, and the screen is not initialized from
    // here until all of them are.
    for (const char* const* layout = OptionsRowLayouts(); *layout != nullptr; ++layout) {
        if (!IsExtraLayoutReady(*layout)) {
            return 0;
        }
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void COptionsWnd::SetMessageData(CMessageData* data)
{
    // The controls are built first, as the message may come before PollResources has initialized
    // the screen.
    Initialize();
    if (dynamic_cast<CLoadWndReturnMessage*>(data) != nullptr) {
        HandleLoadWndAnswer(data);
    }
    if (const auto* request = dynamic_cast<const COptionsWndMessageData*>(data)) {
        // UpdateButtons reads this flag when the screen shows, so the request must arrive before
        // Show for the buttons to reflect it. Hide sets it back to 0.
        m_FromBattle = request->GetFromBattle();
    }
}

void COptionsWnd::Refresh()
{
    for (uint32_t list = 1; list <= LIST_COUNT; ++list) {
        if (CCustomListBox* box = GetList(list)) {
            box->RefreshAllEntries();
        }
    }
    classEditFieldWin::Refresh();
}

void COptionsWnd::Show()
{
    classEditFieldWin::Show();
    // Before initialization there are no rows or buttons to bring up to date, so only the base
    // class's part runs.
    if (!m_Initialized) {
        return;
    }
    SetPage(PAGE_BASIC);
    // Hide leaves this flag set when no world is running; clearing it here keeps an old colour
    // change from counting in this showing.
    m_PlayerColorsChanged = false;
    UpdateButtons();
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        // The shell's live setting wins over the stored one: it is written to the preferences and
        // to the row.
        SetOptionValue("Video", "HDRLighting", OPTIONS_ID_HDR_LIGHTING, shell->GetPostEffectSettings().hdrLighting);
    }
    // The battle speed may have changed in the battle itself.
    if (auto* row = dynamic_cast<CTextSpinnerOptionsEntryWnd*>(FindEntryById(OPTIONS_ID_BATTLE_ANIM_SPEED))) {
        if (CSpinner* spinner = row->GetSpinner()) {
            CPrefs* prefs = GetPrefs();
            const int32_t speed = prefs != nullptr ? prefs->GetInt("GameOptions", "BattleAnimSpeed", 0) : 0;
            // A negative index is left out because the cast would turn -1 into 4294967295.
            if (speed >= 0) {
                spinner->SetSelectedIndex(uint32_t(speed));
            }
        }
    }
    // Runs even when the row or its spinner was not found. The 0 says that the change is not the
    // player's.
    ApplyOption(OPTIONS_ID_BATTLE_ANIM_SPEED, 0);
}

void COptionsWnd::Hide(bool notifyParent)
{
    // Hiding a screen that is already hidden must not repeat the notice and the updates below.
    if (!IsHidden(false)) {
        if (m_NeedsRestart) {
            ShowRestartNotice();
        }
        if (m_LightingChanged) {
            ApplyMainMapPostEffects();
            m_LightingChanged = false;
        }
        if (m_TintChanged) {
            ApplyWorldTintToMainMap();
            m_TintChanged = false;
        }
        CWorld* world = GetWorld();
        const bool worldRuns = IsOptionsGameRunning() && world != nullptr;
        // The objects take the players' colours and the shadow switch when
        // they build their looks again.
        if (worldRuns && (m_PlayerColorsChanged || m_ShadowsChanged)) {
            world->MarkAllObjectsForGraphicUpdate();
            m_PlayerColorsChanged = false;
            m_ShadowsChanged = false;
        }
        // Cleared for the next opening. OnButton therefore has to read the flag before it calls
        // Hide.
        m_FromBattle = 0;
    }
    // Stands outside the hidden check, so a map view change made while no game ran stays pending
    // and is taken up by the first Hide during a game, even if the screen is already hidden.
    if (m_MapViewChanged && IsOptionsGameRunning()) {
        UpdateMainMapClothMap(1);
        m_MapViewChanged = false;
    }
    classEditFieldWin::Hide(notifyParent);
}

int COptionsWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    // Accepting and cancelling leave the same way: the rows store and apply a change as it is
    // made, so nothing is left to confirm or roll back here.
    ReturnToGameOrTitle();
    return 1;
}

int COptionsWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    ReturnToGameOrTitle();
    return 1;
}

intptr_t COptionsWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        PlayButtonClickSound();
        // The low 16 bits of the message carry the pressed control's id.
        OnButton(message & 0xFFFFu);
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}

// Searches the lists in order and returns the first row with the id, so with a duplicate id the
// earlier list wins. Entries that are not option rows are skipped, and a missing list box counts
// as empty. Callers must expect null.
COptionsEntryWnd* COptionsWnd::FindEntryById(int32_t id) const
{
    for (uint32_t list = 1; list <= LIST_COUNT; ++list) {
        const CCustomListBox* box = GetList(list);
        for (uint32_t i = 0; box != nullptr && i < box->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<COptionsEntryWnd*>(box->GetEntry(i));
            if (row != nullptr && row->GetId() == id) {
                return row;
            }
        }
    }
    return nullptr;
}

void COptionsWnd::SetOptionValue(const char* section, const char* key, int32_t id, int32_t value)
{
    // The preference is written before the row and the option are updated. A missing row stops
    // neither the storing nor the applying.
    if (CPrefs* prefs = GetPrefs()) {
        prefs->SetInt(section, key, value);
    }
    if (COptionsEntryWnd* row = FindEntryById(id)) {
        row->SetChecked(value);
    }
    ApplyOption(id, 0);
}

void COptionsWnd::SetPage(int32_t page)
{
    // An unknown page leaves the current one in place.
    if (page != PAGE_BASIC && page != PAGE_ADVANCED) {
        return;
    }
    m_Page = page;
    for (uint32_t list = 1; list <= LIST_COUNT; ++list) {
        if (CCustomListBox* box = GetList(list)) {
            // The page number is itself the filter value, so switching pages does not rebuild the
            // lists.
            box->SetFilter(uint32_t(page), false);
        }
    }
    const SOptionsPageTexts& texts = page == PAGE_BASIC ? OPTIONS_BASIC_TEXTS : OPTIONS_ADVANCED_TEXTS;
    for (uint32_t list = 0; list < LIST_COUNT; ++list) {
        if (GetControl(CONTROL_HEADER_1 + list) != nullptr) {
            // The header ids must be consecutive: list 2 here means the third header,
            // CONTROL_HEADER_1 + 2.
            SetStaticText(CONTROL_HEADER_1 + list, GetString(texts.headers[list], 0, 0));
        }
    }
    if (GetControl(CONTROL_PAGE_TOGGLE) != nullptr) {
        SetButtonText(CONTROL_PAGE_TOGGLE, GetString(texts.toggle, 0, 0));
        SetControlToolTipText(CONTROL_PAGE_TOGGLE, GetString(texts.toggleTooltip, 0, 0), TOOLTIP_WINDOW_BASIC);
    }
}

void COptionsWnd::ShowRestartNotice()
{
    GetGamePresentation().ShowMessageBox(GetString("NeedsRestartTitle", 0, 0), GetString("NeedsRestart", 0, 0),
                                         OPTIONS_RESTART_PICTURE, 0);
    // Cleared once shown, so later hides stay silent until the flag is set again.
    m_NeedsRestart = false;
}

void COptionsWnd::OnButton(uint32_t control)
{
    switch (control) {
    case CONTROL_PAGE_TOGGLE:
        SetPage(m_Page == PAGE_BASIC ? PAGE_ADVANCED : PAGE_BASIC);
        break;
    case CONTROL_BACK_TO_GAME:
        // After a battle the battle window is looked up and shown again directly; otherwise the
        // main game popup is queued. Either window that is not registered is skipped.
        if (m_FromBattle != 0) {
            if (MWin* background = FindPopupWindow(OPTIONS_BACKGROUND_CLASS_NAME)) {
                background->Hide();
            }
            if (MWin* battle = FindPopupWindow(OPTIONS_BATTLE_CLASS_NAME)) {
                battle->Show();
            }
        } else {
            QueueGamePopup(POPUP_KIND_MAIN_GAME, nullptr, false);
        }
        // Comes last because Hide clears m_FromBattle, which the branch above depends on.
        Hide(true);
        break;
    case CONTROL_MAIN_MENU: {
        if (CBasicGameShell* shell = GetBasicGameShell()) {
            shell->SetQuickStart(0);
        }
        // If the allocation fails, the title screen is still queued, with null data.
        SmartPtr<CMessageData> request(new (std::nothrow) CMessageData());
        QueueGamePopup(POPUP_KIND_TITLE, request.Get(), false);
        Hide(true);
        break;
    }
    case CONTROL_SAVE:
        // In multiplayer the screen closes and the client is asked to request the save. Otherwise
        // the save dialog opens with this screen as its parent, and the screen stays open for the
        // answer, which HandleLoadWndAnswer takes.
        if (GetGameContext().IsMultiplayer()) {
            QueueGamePopup(POPUP_KIND_MAIN_GAME, nullptr, false);
            Hide(true);
            if (CMultiplayerClient* client = GetMultiplayerClient()) {
                client->RequestSaveGameUpload();
            }
        } else {
            OpenLoadWnd(this, OPTIONS_SAVE_KIND, OPTIONS_SAVE_MODE, CLoadWnd::ROLE_SAVE, CLoadWnd::ROLE_DELETE,
                        CLoadWnd::ROLE_CANCEL, OPTIONS_SAVE_DEFAULT_BUTTON, "");
        }
        break;
    case CONTROL_RETIRE:
        QueueGamePopup(POPUP_KIND_MAIN_GAME, nullptr, false);
        ShowConfirmRetire();
        Hide(true);
        break;
    default:
        break;
    }
}

void COptionsWnd::ReturnToGameOrTitle()
{
    if (IsOptionsGameRunning()) {
        QueueGamePopup(POPUP_KIND_MAIN_GAME, nullptr, false);
    } else {
        OpenTitleScreen();
    }
    Hide(true);
}

// Puts the option's kind, section and key before the names of a window and all its descendants, so
// that equal controls in different rows can be told apart. A control "Back" with kind "Slider",
// section "Video" and key "Gamma" becomes "Opt_Slider_Video_Gamma_Back". A null part becomes empty
// but keeps its underscore. A second call on the same window would add the prefix again.
void COptionsWnd::NameEntryWindows(MWin* window, const char* kind, const char* section, const char* key)
{
    if (window == nullptr) {
        return;
    }
    const std::string name = std::string("Opt_") + (kind != nullptr ? kind : "") + "_" +
                             (section != nullptr ? section : "") + "_" + (key != nullptr ? key : "") + "_" +
                             window->GetName();
    window->SetName(name.c_str());
    for (uint32_t i = 0; i < window->GetChildCount(); ++i) {
        NameEntryWindows(window->GetChildAt(i), kind, section, key);
    }
}

CCustomListBox* COptionsWnd::GetList(uint32_t list) const
{
    // Lists are numbered from 1 and their control ids are consecutive: list 3 is CONTROL_LIST_1 +
    // 2. The check keeps 0 from reaching the id before the first list.
    if (list < 1 || list > LIST_COUNT) {
        return nullptr;
    }
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST_1 + list - 1));
}

void COptionsWnd::BuildLayout()
{
    SetControlName("Options_Screen_Title", CONTROL_TITLE);
    SetControlName("Options_Header_Title_1", CONTROL_HEADER_1);
    SetControlName("Options_Header_Title_2", CONTROL_HEADER_2);
    SetControlName("Options_Header_Title_3", CONTROL_HEADER_3);
    SetControlName("Options_List_Back_1", CONTROL_LIST_1);
    SetControlName("Options_List_Back_2", CONTROL_LIST_2);
    SetControlName("Options_List_Back_3", CONTROL_LIST_3);
    SetControlName("Options_Advanced_Button", CONTROL_PAGE_TOGGLE);
    SetControlName("Options_Back_Button", CONTROL_BACK_TO_GAME);
    // The layout's names do not match what the buttons do: "Done" leads to the main menu, and
    // "Save_Load" only saves.
    SetControlName("Options_Done_Button", CONTROL_MAIN_MENU);
    SetControlName("Options_Save_Load_Button", CONTROL_SAVE);
    SetControlName("Options_Retire_Button", CONTROL_RETIRE);
    // The layout is loaded here only if it is not there yet, as when a message initializes the
    // screen before the polling does.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    // The list offsets and texts below reach the controls by id, so they have to follow this call.
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    // The rows inside the lists' rims.
    for (uint32_t list = 1; list <= LIST_COUNT; ++list) {
        if (CCustomListBox* box = GetList(list)) {
            box->SetStartOffset(OPTIONS_ROW_INSET, OPTIONS_ROW_INSET);
        }
    }
    SetStaticText(CONTROL_TITLE, GetTableString("General", "Options", 0, 0));
    SetButtonText(CONTROL_BACK_TO_GAME, GetString("BackToGameBtn", 0, 0));
    SetButtonText(CONTROL_MAIN_MENU, GetString("MainMenuBtn", 0, 0));
    SetButtonText(CONTROL_SAVE, GetTableString("General", "SaveGame", 0, 0));
    SetButtonText(CONTROL_RETIRE, GetTableString("General", "Retire", 0, 0));
}

// With no game running, only the main menu button of these four is enabled. When opened from a
// battle in a running game, only the way back is. In a running single-player game outside battle
// all four are enabled.
void COptionsWnd::UpdateButtons()
{
    const bool running = IsOptionsGameRunning();
    const bool fromBattle = m_FromBattle != 0;
    bool saveBlocked = fromBattle || !running;
    if (!saveBlocked && GetGameContext().IsMultiplayer()) {
        const CMultiplayerClient* client = GetMultiplayerClient();
        // In multiplayer the client has the last word on saving, and a missing client blocks it.
        saveBlocked = client == nullptr || client->CanSaveGame() == 0;
    }
    SetControlDisabled(CONTROL_BACK_TO_GAME, !running, true);
    SetControlDisabled(CONTROL_RETIRE, !running || fromBattle, true);
    SetControlDisabled(CONTROL_MAIN_MENU, fromBattle, true);
    SetControlDisabled(CONTROL_SAVE, saveBlocked, true);
}

void COptionsWnd::HandleLoadWndAnswer(CMessageData* data)
{
    const auto* answer = dynamic_cast<const CLoadWndReturnMessage*>(data);
    // Actions other than save and delete, such as a cancel, fall through without effect.
    if (answer == nullptr) {
        return;
    }
    if (answer->GetAction() == CLoadWndReturnMessage::ACTION_SAVE) {
        SaveFromLoadWnd(answer->GetText().c_str());
        return;
    }
    if (answer->GetAction() != CLoadWndReturnMessage::ACTION_DELETE) {
        return;
    }
    // Held for the deletion: the dialog lets go of its rows once this returns.
    SmartPtr<CGameSaveListItem> item(dynamic_cast<CGameSaveListItem*>(answer->GetEntryObject()));
    const CSaveGameFileManager* manager = GetSaveGameFileManager();
    // An answer whose entry is not a saved game leaves the pointer null, and nothing is deleted.
    if (item && manager != nullptr) {
        DeleteListedSave(*manager, *item);
    }
}

void COptionsWnd::SaveFromLoadWnd(const char* name)
{
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    // Checked before any lock is taken. The manager is required for campaign saves too, although
    // they do not go through it below.
    if (manager == nullptr) {
        EchoDebugMessage("ERROR: COptionsWnd: there is no saved-game manager; '%s' was not saved",
                         name != nullptr ? name : "");
        return;
    }
    // The locks the turn-end autosave takes, in its order: no frame or
    // computer turn changes the world while it is tidied and written.
    const CSaveWriteHold hold;
    CWorld* world = GetWorld();
    // The guards live to the end of the function, so the locks cover the write as well as the
    // tidying. They are released in reverse order: the turn lock, the save lock, then the hold.
    CRecursiveLockGuard saveLock(world != nullptr ? &world->SaveLock : nullptr);
    CRecursiveLockGuard turnLock(world != nullptr ? &world->TurnLock : nullptr);
    if (world != nullptr) {
        // Done before the write, so the save is made from a world already purged of its destroyed
        // objects.
        world->PurgeDestroyedObjects();
    }
    CTileDesignManager::FreeUnusedGraphics();
    // The scene nodes nobody holds go where the draw tasks run.
    RunSceneGraphicsTurnCleanup();
    if (GetGameContext().IsCampaign()) {
        SaveCampaignGame(name);
    } else {
        manager->SaveGame(name, nullptr, nullptr);
    }
}

COptionsWnd* GetOptionsWnd()
{
    // Null before the first screen is made and after the current one is destroyed, so callers must
    // check.
    return g_OptionsWnd;
}
