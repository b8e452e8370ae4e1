/*
 * Lets the player pick a sovereign, keeps the choice and passes it on to the next screen. Registry
 * types are filtered and sorted into rows; a row reports its selection as a message to
 * HandleMessage, and SetSelectedUnitType then derives the faction and refills the texts, figure
 * and lists. m_UnitType and m_Faction are the state these steps share, so the faction has to be
 * updated after the type changes and before the lists are filled. Next writes the pair out through
 * StoreChoice, while DeleteUnitType rewrites a design file and builds the rows anew.
 */
#include "game/Screens/FrontEnd/ChooseSovereignWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/Prefs.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ModelViewWindow.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/Screens/CutSceneViewWindow.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/ChooseSovereignRows.h"
#include "game/Screens/FrontEnd/DeleteUnitTypeMessageData.h"
#include "game/Screens/MedallionBox.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/PlayerSettings.h"
#include "game/World/GameText.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr const char* SOVEREIGN_SCREEN_CLASS_NAME = "CChooseSovereignWnd";
constexpr const char* SOVEREIGN_SCREEN_MUSIC = "TitleScreen_MainTheme_Building";
constexpr float SOVEREIGN_OUTLINE_SIZE = 0.1f;
constexpr float SOVEREIGN_OUTLINE_DISTANCE = 1.5f;
// LoadResources queues these layouts and PollResources waits for the same ones, so a row class
// with another layout needs an entry here for its textures to be awaited.
constexpr const char* SOVEREIGN_ROW_LAYOUTS[] = {
    "screens\\ChooseSovereignAvalibleEntryWnd.zudedo", "screens/ChooseSovereignValueEntryWnd.zudedo",
    "screens/ChooseSovereignTitleEntryWnd.zudedo",     "ChooseSovereignHeadderEntryWnd.zudedo",
    "screens/RecruitEquipmentEntryWnd.zudedo",
};

// Borrowed, never deleted through this pointer: the constructor sets it and the destructor clears
// it.
CChooseSovereignWnd* g_ChooseSovereignWnd = nullptr;

// The design file the type was read from, when it is one of the player's
// (a "Units" folder's own XML file, in the user folder when a shell is
// there): the user folder and the file's base name, such that
// WriteDesignFile writes that very file again. False otherwise.
bool FindOwnDesignFile(const CUnitType& type, std::string& userFolder, std::string& baseName)
{
    // For a source of "Docs/Units/Bob.xml" the parent folder's name passes the test, userFolder
    // becomes "Docs" and baseName "Bob".
    const std::filesystem::path source(type.GetSourceFile());
    if (source.empty() || source.parent_path().filename() != CUnitType::DESIGN_FOLDER) {
        return false;
    }
    // Both results are filled in before the remaining checks, so a caller may use them only after
    // true.
    userFolder = source.parent_path().parent_path().string();
    baseName = source.stem().string();
    std::error_code error;
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        const std::string own = JoinPath(shell->GetMyGamesDirectory(), CUnitType::DESIGN_FOLDER);
        // Compares the folders on disk and not their spelling, so a different slash or a relative
        // path still matches. With the error code passed in, a folder that does not exist gives
        // false instead of an exception.
        if (!std::filesystem::equivalent(source.parent_path(), own, error)) {
            return false;
        }
    }
    // The path is built again from the two parts and must lead back to the source. Otherwise a
    // write would make a second file and leave the one that is read at the next start unchanged.
    const std::string path = CUnitType::MakeDesignFilePath(userFolder.c_str(), baseName.c_str());
    return !path.empty() && std::filesystem::equivalent(path, source, error);
}
} // namespace

CChooseSovereignWnd::CChooseSovereignWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("ChooseSovereignWnd");
    SetLayoutFile("screens/ChooseSovereignWnd.zudedo");
    // From here on the window can be found by others although its controls do not exist yet; these
    // come with Initialize, called from PollResources or SetMessageData.
    RegisterPopupWindow(SOVEREIGN_SCREEN_CLASS_NAME, this);
    g_ChooseSovereignWnd = this;
}

CChooseSovereignWnd::~CChooseSovereignWnd()
{
    UnregisterPopupWindow(SOVEREIGN_SCREEN_CLASS_NAME, this);
    // A window constructed later may have taken over the global, and its pointer must survive this
    // one's end.
    if (g_ChooseSovereignWnd == this) {
        g_ChooseSovereignWnd = nullptr;
    }
    // Done in the destructor's body, while the window and the view control that the preview
    // borrows still exist.
    m_Preview.Release();
}

void CChooseSovereignWnd::Initialize()
{
    // Both PollResources and SetMessageData can lead here, whichever comes first; the second call
    // must not build the controls again.
    if (IsInitialized()) {
        return;
    }
    // The names tie the layout's controls to the CONTROL_ numbers that GetControl is asked for, so
    // they are set before CreateControlsFromLayout runs.
    SetControlName("Choose_Sovereign_Screen_Title", CONTROL_TITLE);
    SetControlName("Choose_Sovereign_Back", CONTROL_BACKGROUND);
    SetControlName("Choose_Sovereign_Name_Title", CONTROL_NAME);
    SetControlName("Choose_Sovereign_Screen_Title2", CONTROL_LIST_TITLE);
    SetControlName("Faction_Name_Container4", CONTROL_FRAME4);
    SetControlName("Faction_Name_Container", CONTROL_FRAME);
    SetControlName("Choose_Sovereign_Discription_Text", CONTROL_QUOTE);
    SetControlName("Choose_Sovereign_Avalible_New_Button", CONTROL_NEW);
    SetControlName("Choose_Sovereign_Back_Button", CONTROL_BACK);
    SetControlName("Choose_Sovereign_Next_Button", CONTROL_NEXT);
    SetControlName("Choose_Sovereign_Details_Button", CONTROL_DETAILS);
    SetControlName("Choose_Sovereign_Avalible_List", CONTROL_AVAILABLE_LIST);
    SetControlName("Choose_Sovereign_Attributes_List2", CONTROL_INFO_LIST);
    SetControlName("Recruit_Equipment_GridList", CONTROL_EQUIPMENT_GRID);
    SetControlName("Choose_Sovereign_Protrait_Image", CONTROL_PORTRAIT);
    SetControlName("Faction_Name_Container2", CONTROL_FRAME2);
    SetControlName("Faction_Preview_Title", CONTROL_FACTION_NAME);
    SetControlName("Faction_Description_Watermark", CONTROL_FACTION_LOGO);
    SetControlName("Faction_Description_Text", CONTROL_FACTION_TEXT);
    SetControlName("Choose_Sovereign_Forground_Image", CONTROL_FOREGROUND);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    // The lists notify their parent, the back: their rows' selections and
    // right clicks must reach this window.
    if (MWin* back = GetControl(CONTROL_BACKGROUND)) {
        back->SetMessageCallback(&NotifyParent);
    }
    SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
    SetStaticText(CONTROL_LIST_TITLE, GetString("Available", 0, 0));
    SetButtonText(CONTROL_NEW, GetString("NewSovereign", 0, 0));
    SetButtonText(CONTROL_BACK, GetTableString("General", "Back", 0, 0));
    SetButtonText(CONTROL_NEXT, GetTableString("General", "Next", 0, 0));
    SetButtonText(CONTROL_DETAILS, GetTableString("General", "Details", 0, 0));
    HideControl(CONTROL_DETAILS, true, false);
    // The quote stays hidden until SetSelectedUnitType has a sovereign whose words it can show.
    HideControl(CONTROL_QUOTE, true, false);
    if (CCustomListBox* list = GetAvailableList()) {
        list->SetOwner(this);
    } else {
        EchoDebugMessage("ChooseSovereignWnd: Invalid List Box Pointer for Available Sovereigns.");
    }
    // If the layout has no model view under this number, the preview gets no view and the rest of
    // the screen is still set up.
    if (auto* view = dynamic_cast<CModelViewWindow*>(GetControl(CONTROL_PORTRAIT))) {
        view->SetOwner(this);
        // The figure stands still facing the camera; the player turns it.
        view->SetAutoRotate(false);
        view->Show();
        m_Preview.SetView(view);
    }
    // Looked up once and kept. It is null when the control is absent or of another class, which is
    // why later uses test it first.
    m_Logo = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_FACTION_LOGO));
    if (m_Logo != nullptr) {
        m_Logo->ClearImage();
    }
    classEditFieldWin::Initialize();
}

void CChooseSovereignWnd::LoadResources()
{
    // The flag makes repeated calls queue the packs no more than once in the window's life.
    if (!m_RowPacksQueued) {
        m_RowPacksQueued = true;
        for (const char* layout : SOVEREIGN_ROW_LAYOUTS) {
            QueueExtraLayout(layout);
        }
    }
    classEditFieldWin::LoadResources();
}

int CChooseSovereignWnd::PollResources()
{
    // One layout that is not ready ends the poll with 0, which also holds back the Initialize
    // below until the rows' textures are there.
    for (const char* layout : SOVEREIGN_ROW_LAYOUTS) {
        if (!IsExtraLayoutReady(layout)) {
            return 0;
        }
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CChooseSovereignWnd::Show()
{
    GetGamePresentation().PlayLayeredMusicGroup(SOVEREIGN_SCREEN_MUSIC, 0);
    SetCharacterOutlineSize(SOVEREIGN_OUTLINE_SIZE, SOVEREIGN_OUTLINE_DISTANCE);
    classEditFieldWin::Show();
}

void CChooseSovereignWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
    // Only the figure goes; the selected type and faction are kept. Show does not bring the figure
    // back, SetSelectedUnitType does.
    m_Preview.Clear();
}

void CChooseSovereignWnd::Refresh()
{
    // Set on each refresh, and again in SetMessageData, because the same window serves both
    // single-player and online games.
    SetControlDisabled(CONTROL_NEW, IsNetworkGame(), true);
    // Video settings changed on the options screen reach the figure view.
    if (auto* view = dynamic_cast<CCutSceneViewWindow*>(GetControl(CONTROL_PORTRAIT))) {
        view->ApplyPostEffectSettings();
    }
    classEditFieldWin::Refresh();
}

void CChooseSovereignWnd::ReleaseResources()
{
    // The figure goes while m_UnitType still holds its type. The rows hold references of their
    // own, so the types and options are let go only when the lists are emptied as well as the
    // selection.
    m_Preview.Clear();
    EmptyList(GetAvailableList());
    EmptyList(GetInfoList());
    EmptyList(GetEquipmentList());
    ClearSelection();
    if (m_Logo != nullptr) {
        m_Logo->ClearImage();
    }
    classEditFieldWin::ReleaseResources();
}

void CChooseSovereignWnd::SetMessageData(CMessageData* /*data*/)
{
    // The data may arrive before PollResources has built the controls, and without them there
    // would be no list to fill.
    if (!IsInitialized()) {
        Initialize();
    }
    // Stays empty when there are no preferences or no sovereign was stored; FillAvailableList then
    // takes the first row.
    std::string last;
    if (CPrefs* prefs = GetPrefs()) {
        last = prefs->GetString(PREFS_SECTION, PREFS_LAST_SOVEREIGN, "");
    }
    SetControlDisabled(CONTROL_NEW, IsNetworkGame(), true);
    FillAvailableList(last.c_str());
}

intptr_t CChooseSovereignWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        // The low 16 bits carry the control number: with 9 there, OnButton sees CONTROL_NEXT and
        // stores the choice.
        OnButton(message & 0xFFFFu);
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED: {
        // The other lists on this screen have rows of other classes. They fail the cast, and their
        // message ends here without a sound or a change of sovereign.
        auto* row = dynamic_cast<CChooseSovereignAvailableEntryWnd*>(reinterpret_cast<MWin*>(data));
        if (row == nullptr) {
            return 1;
        }
        PlayPaperClickSound();
        SetSelectedUnitType(row->GetUnitType());
        return 1;
    }
    case CCustomListBox::MSG_ROW_RIGHT_CLICKED:
        OnRowRightClicked(reinterpret_cast<MWin*>(data));
        return 1;
    // Answered here and kept from the base class. A double click on a row therefore does not
    // confirm the choice; only the Next button does.
    case MWIN_MOUSE_MOVE:
    case MWIN_RIGHT_CLICK:
    case 0x8059:
    case 0x805B:
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
        return 1;
    default:
        break;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CChooseSovereignWnd::FillAvailableList(const char* nameToSelect)
{
    CCustomListBox* list = GetAvailableList();
    if (list == nullptr) {
        EchoDebugMessage("ChooseSovereignWnd: Invalid List Box Pointer for Available Sovereigns.");
        return;
    }
    // The old rows go with their references, but m_UnitType holds its own, so the selected type
    // outlives them.
    EmptyList(list);
    const bool network = IsNetworkGame();
    std::vector<SmartPtr<CUnitType>> candidates;
    for (int32_t index = 0; index < GetUnitTypeCount(); ++index) {
        SmartPtr<CUnitType> type;
        // Attach takes over the reference that the lookup hands out, so none is left behind when a
        // type is skipped.
        type.Attach(GetUnitTypeByIndex(index));
        if (type && IsListedSovereign(*type, network)) {
            candidates.push_back(type);
        }
    }
    // Byte-wise by display name, as every list of definitions the player
    // reads; the registry's order breaks ties.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SmartPtr<CUnitType>& a, const SmartPtr<CUnitType>& b) {
                         // Capitals come before small letters in this order: "Zed" (first byte
                         // 0x5A) stands above "adam" (0x61).
                         return a->GetDisplayName() < b->GetDisplayName();
                     });
    const std::string wanted = nameToSelect != nullptr ? nameToSelect : "";
    CChooseSovereignAvailableEntryWnd* selected = nullptr;
    for (const SmartPtr<CUnitType>& type : candidates) {
        auto* row = new CChooseSovereignAvailableEntryWnd(list);
        row->SetUnitType(type.Get());
        list->AddEntry(row, 0, false);
        // Matched by internal name, not by the display name the rows are sorted by. The first
        // match in display order wins, and an empty name matches nothing.
        if (selected == nullptr && !wanted.empty() && platform::EqualsNoCase(wanted, type->GetInternalName())) {
            selected = row;
        }
    }
    // Laid out once after the last row is added, and before the selection, so that ScrollToEntry
    // works on rows that have their places.
    list->LayoutRows();
    if (selected != nullptr) {
        // SetSelectedUnitType is not called for this row here; it runs from HandleMessage when the
        // list reports the selection.
        list->SetSelectedEntry(selected, true, false);
        list->ScrollToEntry(selected);
    } else if (!list->SelectFirstEntry()) {
        // Nothing may be chosen: the screen shows no sovereign.
        SetSelectedUnitType(nullptr);
    }
}

void CChooseSovereignWnd::SetSelectedUnitType(CUnitType* type)
{
    // The order matters: the figure goes while its type is still held, and the selection is
    // cleared before UpdateFaction, which then finds no type and blanks the faction's name, text
    // and crest.
    if (type == nullptr) {
        m_Preview.Clear();
        ClearSelection();
        SetStaticText(CONTROL_NAME, "");
        HideControl(CONTROL_QUOTE, true, false);
        EmptyList(GetInfoList());
        EmptyList(GetEquipmentList());
        UpdateFaction();
        return;
    }
    // The member takes its own reference, since the caller's pointer is usually borrowed from a
    // row that the next refill destroys.
    m_UnitType = type;
    // Comes before the fills below, because the header colour and the faction's rows are read from
    // m_Faction.
    UpdateFaction();
    SetStaticText(CONTROL_NAME, type->GetDisplayName().c_str());
    SetFormattedText(CONTROL_QUOTE, type->GetQuote().c_str());
    HideControl(CONTROL_QUOTE, false, false);
    ShowPreviewUnit(CSovereignPreview::STANDING_IDLE);
    // Empties the information list and starts it afresh; FillFactionInfo only adds to it, so the
    // two calls cannot change places.
    FillSovereignInfo();
    FillFactionInfo();
    FillEquipment();
}

void CChooseSovereignWnd::UpdateFaction()
{
    m_Faction.Reset();
    if (m_UnitType) {
        // The faction named by the sovereign comes first. If that name is empty or unknown, one is
        // chosen from the sovereign's internal name, and m_Faction stays null if that fails too.
        m_Faction.Attach(FindFactionByName(m_UnitType->GetFactionToLead().c_str()));
        if (!m_Faction) {
            m_Faction.Attach(ChooseFactionForSovereign(m_UnitType->GetInternalName()));
        }
    }
    if (!m_Faction) {
        SetStaticText(CONTROL_FACTION_NAME, "");
        SetFormattedText(CONTROL_FACTION_TEXT, "");
        if (m_Logo != nullptr) {
            m_Logo->ClearImage();
        }
        return;
    }
    SetStaticText(CONTROL_FACTION_NAME, m_Faction->GetDisplayName().c_str());
    const uint32_t color = GetFactionColor();
    for (uint32_t control : {CONTROL_FRAME2, CONTROL_BACKGROUND, CONTROL_FRAME4, CONTROL_FRAME}) {
        SetControlTintColor(control, color, true);
    }
    SetFormattedText(CONTROL_FACTION_TEXT, m_Faction->GetDescription().c_str());
    if (m_Logo != nullptr) {
        SmartPtr<CLogoType> logo;
        logo.Attach(m_Faction->GetLogoType());
        if (logo) {
            m_Logo->SetMedallion(logo.Get());
        } else {
            // Without this a faction that has no crest would go on showing the crest of the one
            // selected before.
            m_Logo->ClearImage();
        }
    }
}

int CChooseSovereignWnd::ShowPreviewUnit(int32_t animation)
{
    return m_Preview.SetUnitType(m_UnitType.Get(), animation);
}

int CChooseSovereignWnd::StoreChoice()
{
    // OnButton hides the screen only on 1, so Next with nothing selected leaves it open.
    if (!m_UnitType) {
        return 0;
    }
    const char* sovereign = m_UnitType->GetInternalName();
    CGameContext& context = GetShellGameContext();
    // Before any game the context has no settings yet: a new game begins
    // here, as the quick start begins one.
    if (context.GetGameSettings() == nullptr) {
        context.Reset(0, 0);
    }
    // GetGameSettings lends its pointer, so the smart pointer takes a reference of its own;
    // GetLocalPlayerSettings hands one over, hence the Attach below.
    SmartPtr<CGameSettings> settings(context.GetGameSettings());
    if (settings) {
        settings->SetLocalPlayerSettingsName(sovereign);
        settings->SetLocalPlayerFaction(m_Faction.Get());
        SmartPtr<CPlayerSettings> local;
        local.Attach(settings->GetLocalPlayerSettings());
        if (local) {
            local->SetSovereign(sovereign);
        }
    } else {
        EchoDebugMessage("WARNING: CChooseSovereignWnd: no game settings; sovereign %s kept in the preferences only",
                         sovereign);
    }
    // Written even when there are no game settings, so that SetMessageData can select the same
    // sovereign next time.
    if (CPrefs* prefs = GetPrefs()) {
        prefs->SetString(PREFS_SECTION, PREFS_LAST_SOVEREIGN, sovereign);
    }
    // The next screen is opened last, when the settings and preferences already hold the choice.
    if (IsNetworkGame()) {
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            client->ChooseSovereign(sovereign);
            client->SetLocalFaction(m_Faction.Get());
            client->ShowMultiplayerScreen(0);
        }
    } else {
        OpenWorldSetup();
    }
    return 1;
}

int CChooseSovereignWnd::DeleteUnitType(CUnitType* type)
{
    if (type == nullptr) {
        return 0;
    }
    // The refill below destroys the row that may have lent the pointer; this reference and the
    // copied name last to the end of the method.
    SmartPtr<CUnitType> hold(type);
    const std::string name = type->GetInternalName();
    std::string userFolder;
    std::string baseName;
    int written = 0;
    // Changed before the write, because the file has to record the new value.
    type->SetField("IsSovereign", "0");
    // The type's own file, so that the next start reads it as no sovereign.
    if (type->IsUserDesigned() != 0 && FindOwnDesignFile(*type, userFolder, baseName)) {
        written = SUCCEEDED(type->WriteDesignFile(userFolder.c_str(), baseName.c_str(), 1)) ? 1 : 0;
    }
    if (written == 0) {
        // A sovereign that would come back on the next start stays one now.
        type->SetField("IsSovereign", "1");
        EchoDebugMessage(DELETE_WARNING, name.c_str());
        ShowDeleteFailure(*type);
    }
    if (m_UnitType.Get() == type && written != 0) {
        m_Preview.Clear();
        ClearSelection();
    }
    // After a successful write the type is no longer listed, and the empty name selects the first
    // row. After a failure its own row is selected again.
    const std::string keep = written == 0 ? name : std::string();
    FillAvailableList(keep.c_str());
    return written;
}

void CChooseSovereignWnd::OnButton(uint32_t control)
{
    PlayButtonClickSound();
    // Null outside an online game, which is how Back chooses between the multiplayer screen and
    // the title.
    CMultiplayerClient* client = IsNetworkGame() ? GetMultiplayerClient() : nullptr;
    switch (control) {
    case CONTROL_NEW:
        // Checked here as well as by the greyed button, since the button shows only the state of
        // the last refresh.
        if (IsNetworkGame()) {
            return;
        }
        OpenSovereignCreator(nullptr);
        Hide(true);
        break;
    case CONTROL_BACK:
        if (client != nullptr) {
            client->ShowMultiplayerScreen(0);
        } else {
            QueueGameScreen(POPUP_KIND_TITLE, nullptr);
        }
        Hide(true);
        break;
    case CONTROL_NEXT:
        if (StoreChoice() != 0) {
            Hide(true);
        }
        break;
    default:
        break;
    }
}

void CChooseSovereignWnd::OnRowRightClicked(MWin* row)
{
    auto* entry = dynamic_cast<CChooseSovereignAvailableEntryWnd*>(row);
    // Rows of the other lists fail the cast. A standard sovereign has no design file of the
    // player's to rewrite, so it raises no question.
    if (entry == nullptr || entry->GetUnitType() == nullptr || entry->GetUnitType()->IsUserDesigned() == 0) {
        return;
    }
    AskDeleteUnitType(entry->GetUnitType());
}

CCustomListBox* CChooseSovereignWnd::GetAvailableList() const
{
    // Looked up on each call; null before the controls exist or if the layout has another kind of
    // control there, so callers test the result.
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_AVAILABLE_LIST));
}

CCustomListBox* CChooseSovereignWnd::GetInfoList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_INFO_LIST));
}

CCustomListBox* CChooseSovereignWnd::GetEquipmentList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_EQUIPMENT_GRID));
}

bool CChooseSovereignWnd::IsNetworkGame()
{
    return GetGameContext().IsMultiplayer();
}

bool CChooseSovereignWnd::IsListedSovereign(const CUnitType& type, bool networkGame)
{
    if (type.IsSovereign() == 0 || type.GetHideInSetupLists() != 0) {
        return false;
    }
    if (!networkGame) {
        return true;
    }
    // Every peer must know the sovereign and its faction: no player's own
    // design, no faction a player made.
    if (type.IsUserDesigned() != 0) {
        return false;
    }
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName(type.GetFactionToLead().c_str()));
    // A faction that names an original one counts as made by a player. A sovereign whose faction
    // is unknown is left out online, yet listed in a single-player game, where UpdateFaction looks
    // for a substitute.
    return faction && faction->IsCustom() == 0 && faction->GetOriginalFaction().empty();
}

uint32_t CChooseSovereignWnd::GetFactionColor() const
{
    if (!m_Faction) {
        return 0xFFFFFFFFu;
    }
    const uint32_t color = m_Faction->GetPackedColor(CFactionConfig::COLOR_FACTION);
    // The unset value is tested before the alpha is forced, as setting those bits could hide it. A
    // packed 0x00336699 becomes 0xFF336699, and an unset colour becomes opaque white.
    return color == CFactionConfig::UNSET_COLOR ? 0xFFFFFFFFu : color | 0xFF000000u;
}

void CChooseSovereignWnd::ClearSelection()
{
    m_UnitType.Reset();
    m_Faction.Reset();
}

void CChooseSovereignWnd::EmptyList(CCustomListBox* list)
{
    if (list != nullptr) {
        list->RemoveAllEntries();
    }
}

void CChooseSovereignWnd::ShowDeleteFailure(const CUnitType& type)
{
    const std::string text =
        FormatCheckedText("ChooseSovereignWnd: DeleteFailed", GetTableString(TEXT_TABLE, "DeleteFailed", 1, 0),
                          "%s could not be deleted: its file in the Units folder cannot be written.",
                          {SFormatArg::Text(type.GetDisplayName().c_str())});
    // Title and picture are those of the deletion message, so the failure box matches the question
    // the player answered.
    GetGamePresentation().ShowMessageBox(GetTableString(CDeleteUnitTypeMessageData::TEXT_TABLE, "Title", 0, 0),
                                         text.c_str(), CDeleteUnitTypeMessageData::PICTURE, 1);
}

CChooseSovereignWnd* GetChooseSovereignWnd()
{
    return g_ChooseSovereignWnd;
}
