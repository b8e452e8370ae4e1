/*
 * Runs the load and save dialog, from a caller's request to the answer sent back. SetMessageData
 * takes the button roles, mode, kind and caller from the request; SetKind then sets the title and
 * ListCurrentKind rebuilds the rows. Button clicks, a double click on a row and Enter all end in
 * PressButton, which acts by the role of the button. Load, save and delete go through SendAnswer,
 * which calls the caller directly, so the caller's code runs while the dialog is still inside its
 * own method. Load and save then close the dialog, while delete leaves it open.
 */
#include "game/Screens/FrontEnd/LoadWnd.h"

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TimeStamp.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinMessages.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/LoadEntryWnd.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Shell/InterfaceSounds.h"

#include <new>

namespace
{
// The one key for registering, unregistering and finding the dialog; the three must agree or
// GetLoadWnd would not find it.
constexpr const char* LOAD_WND_CLASS_NAME = "CLoadWnd";
// The same path as the layout CLoadEntryWnd loads for itself. If the two differed, PollResources
// would wait for one layout while the rows used another.
constexpr const char* LOAD_WND_ROW_LAYOUT = "screens/LoadEntryWnd.zudedo";
// The rows sit inside the list's rim, in pixels.
constexpr int32_t LOAD_WND_ROW_INSET = 2;

// The string table and keys of a kind's title in load and in save mode.
struct SLoadWndTitle
{
    const char* table;
    const char* loadKey;
    const char* saveKey;
};

// Indexed by kind, so the entries must stay in the order of the KIND_ constants, 0 to 6, and a new
// kind needs its entry here as well as a wider range check in SetKind. The null table of entry 0
// gives an empty title.
constexpr SLoadWndTitle LOAD_WND_TITLES[] = {
    {nullptr, nullptr, nullptr},
    {"General", "LoadGame", "SaveGame"},
    {"General", "LoadGame", "SaveGame"},
    {"MapEditorWnd", "LoadMap", "SaveMap"},
    {"TileEditorWnd", "LoadTile", "SaveTile"},
    {"ParticalEditorWnd", "LoadParticleEffect", "SaveParticleEffect"},
    {"CustomizeCrestWnd", "LoadCustomFaction", "LoadCustomFaction"},
};

// The "General" key of a role's label; null for a role without one.
const char* LoadWndRoleLabelKey(int32_t role)
{
    switch (role) {
    case CLoadWnd::ROLE_DELETE:
        return "Delete";
    case CLoadWnd::ROLE_CANCEL:
        return "Cancel";
    case CLoadWnd::ROLE_LOAD:
        return "Load";
    case CLoadWnd::ROLE_SAVE:
        return "Save";
    case CLoadWnd::ROLE_NEW:
        return "New";
    default:
        return nullptr;
    }
}
} // namespace

CLoadWnd::CLoadWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("LoadWnd");
    SetLayoutFile("screens/LoadWnd.zudedo");
    RegisterPopupWindow(LOAD_WND_CLASS_NAME, this);
}

CLoadWnd::~CLoadWnd()
{
    UnregisterPopupWindow(LOAD_WND_CLASS_NAME, this);
    // Done here, while the dialog's controls still exist: the base destructor runs after this
    // body, and ClearRows needs the list control to reach the rows.
    ClearRows();
}

void CLoadWnd::Initialize()
{
    // Both PollResources and SetMessageData can get here first; the later one finds the work done.
    if (IsInitialized()) {
        return;
    }
    SetControlName("LoadWnd_Screen_Back", CONTROL_SCREEN_BACK);
    SetControlName("LoadWnd_Diologe_Back", CONTROL_DIALOG_BACK);
    SetControlName("LoadWnd_Diologe_Title", CONTROL_TITLE);
    SetControlName("LoadWnd_List_String_Container", CONTROL_NAME_PANEL);
    SetControlName("LoadWnd_List_String_Title", CONTROL_NAME_FIELD);
    SetControlName("LoadWnd_List_Back", CONTROL_LIST);
    SetControlName("LoadWnd_Delete_Button", CONTROL_BUTTON_1);
    SetControlName("LoadWnd_Cancel_Button", CONTROL_BUTTON_2);
    SetControlName("LoadWnd_Load_Button", CONTROL_BUTTON_3);
    // A request may arrive before the layout has been loaded. It is then loaded on the spot, since
    // the controls below are made from it.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    // The list and the name field notify their parents, the two backs: the
    // row chosen and Enter must reach this window.
    for (const uint32_t back : {CONTROL_SCREEN_BACK, CONTROL_DIALOG_BACK, CONTROL_NAME_PANEL}) {
        if (MWin* control = GetControl(back)) {
            control->SetMessageCallback(&NotifyParent);
        }
    }
    if (CCustomListBox* list = GetList()) {
        list->SetStartOffset(LOAD_WND_ROW_INSET, LOAD_WND_ROW_INSET);
    }
    if (auto* field = dynamic_cast<EntryField*>(GetControl(CONTROL_NAME_FIELD))) {
        field->SetRefusedCharacters(REFUSED_NAME_CHARACTERS);
    }
    ShowNamePanel(false);
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

void CLoadWnd::LoadResources()
{
    // The flag keeps the row layout from being queued again on a later call; the base loading
    // still runs each time.
    if (!m_RowPackQueued) {
        m_RowPackQueued = true;
        QueueExtraLayout(LOAD_WND_ROW_LAYOUT);
    }
    classEditFieldWin::LoadResources();
}

int CLoadWnd::PollResources()
{
    if (!IsExtraLayoutReady(LOAD_WND_ROW_LAYOUT)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CLoadWnd::Hide(bool /*notifyParent*/)
{
    classEditFieldWin::Hide(true);
}

void CLoadWnd::SetMessageData(CMessageData* data)
{
    const auto* request = dynamic_cast<const CLoadWndMessage*>(data);
    if (request == nullptr) {
        return;
    }
    // The button labels, the title and the rows below all go into controls, so these must exist
    // before the request is applied.
    if (!IsInitialized()) {
        Initialize();
    }
    for (uint32_t button = 0; button < BUTTON_COUNT; ++button) {
        int32_t role = request->GetRole(int32_t(button));
        // A role outside 0 to 6 becomes Cancel, so the button still closes the dialog instead of
        // doing nothing. Button 0 to 2 maps to control 6 to 8.
        if (role < ROLE_NONE || role > ROLE_HIDDEN) {
            role = ROLE_CANCEL;
        }
        m_Roles[button] = role;
        const uint32_t control = CONTROL_BUTTON_1 + button;
        if (GetControl(control) == nullptr) {
            continue;
        }
        const char* key = LoadWndRoleLabelKey(role);
        SetButtonText(control, key != nullptr ? GetTableString("General", key, 0, 0) : "");
        HideControl(control, role == ROLE_HIDDEN, false);
    }
    const int32_t defaultButton = request->GetDefaultButton();
    // An index that names no button, such as 3, becomes -1, which makes Enter and the double click
    // do nothing.
    m_DefaultButton = defaultButton >= 0 && defaultButton < int32_t(BUTTON_COUNT) ? defaultButton : -1;
    // The mode must be set before SetKind, which picks the load or the save title by it. A value
    // that is neither leaves the earlier mode in place.
    if (request->GetMode() == MODE_SAVE || request->GetMode() == MODE_LOAD) {
        m_Mode = request->GetMode();
    }
    SetKind(request->GetKind());
    // Only stored here: SetKind has just emptied the name field through ClearRows, and Refresh
    // writes the name into it.
    m_InitialName = request->GetInitialName();
    m_Caller.Reset(request->GetCaller());
}

void CLoadWnd::Refresh()
{
    // Each refresh puts the initial name back over anything typed since.
    if (GetControl(CONTROL_NAME_FIELD) != nullptr) {
        SetEntryField(CONTROL_NAME_FIELD, m_InitialName, 0);
    }
    ShowNamePanel(m_Mode == MODE_SAVE);
    classEditFieldWin::Refresh();
}

void CLoadWnd::ReleaseResources()
{
    ClearRows();
    classEditFieldWin::ReleaseResources();
}

int CLoadWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    // Closes whatever roles the buttons have, and the caller gets no answer.
    Close();
    return 1;
}

int CLoadWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    if (m_DefaultButton >= 0) {
        PressButton(uint32_t(m_DefaultButton));
    }
    return 1;
}

intptr_t CLoadWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits of the message carry the id of the control that sent it.
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        if (control >= CONTROL_BUTTON_1 && control < CONTROL_BUTTON_1 + BUTTON_COUNT) {
            PlayButtonClickSound();
            PressButton(control - CONTROL_BUTTON_1);
        }
        break;
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
        PlayButton2ClickSound();
        if (m_DefaultButton >= 0) {
            PressButton(uint32_t(m_DefaultButton));
        }
        break;
    case CCustomListBox::MSG_ROW_SELECTED:
        PlayButton2ClickSound();
        // In load mode the panel is hidden and the field stays as it is. In save mode the copied
        // title matches the row, so a Save right after a click answers with that row's object.
        if (!IsControlHidden(CONTROL_NAME_PANEL)) {
            if (const CLoadEntryWnd* row = GetSelectedRow()) {
                SetEntryField(CONTROL_NAME_FIELD, row->GetTitle(), 0);
            }
        }
        break;
    case EntryField::MSG_ENTER:
        if (control == CONTROL_NAME_FIELD) {
            OnAccept(this, 0, 0);
            return 1;
        }
        break;
    default:
        break;
    }
    // Button and row messages go on to the base class even after they were handled here; only
    // Enter in the name field returns early.
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

const char* CLoadWnd::GetTypedName() const
{
    // The field can hold text while its panel is hidden, since Refresh fills it in either mode.
    // Without this test a load could report a name nobody typed.
    if (GetControl(CONTROL_NAME_FIELD) == nullptr || IsControlHidden(CONTROL_NAME_PANEL)) {
        return nullptr;
    }
    return GetEntryFieldText(CONTROL_NAME_FIELD);
}

CLoadEntryWnd* CLoadWnd::AddEntry(const char* picture, const char* title, const char* details,
                                  CCoreRefCount* object, const SDateTime* date)
{
    CCustomListBox* list = GetList();
    if (list == nullptr) {
        return nullptr;
    }
    auto* row = new (std::nothrow) CLoadEntryWnd(list);
    if (row == nullptr) {
        return nullptr;
    }
    row->SetImage(picture);
    row->SetTitle(title);
    row->SetDetails(details);
    // Must follow SetDetails: both write the same control, and the later call is the one shown.
    if (date != nullptr) {
        row->SetDate(*date);
    }
    row->SetHeldObject(object);
    // One layout at the end of the listing, not one a row: a folder of
    // hundreds of saves would lay the list out hundreds of times.
    list->AddEntry(row, 0, false);
    return row;
}

void CLoadWnd::PressButton(uint32_t button)
{
    // A closed dialog answers nothing: Enter reaches it both from the key
    // map and from the name field.
    if (button >= BUTTON_COUNT || IsHidden(false)) {
        return;
    }
    switch (m_Roles[button]) {
    case ROLE_DELETE:
        DeleteSelected();
        break;
    case ROLE_CANCEL:
        Close();
        break;
    case ROLE_LOAD:
        LoadSelected();
        break;
    case ROLE_SAVE:
        SaveSelectedOrTyped();
        break;
    default:
        break;
    }
}

void CLoadWnd::SetKind(int32_t kind)
{
    if (kind < KIND_NONE || kind > KIND_CUSTOM_FACTIONS) {
        DebugMessage("WARNING: CLoadWnd: list kind %d is unknown; nothing is listed", int(kind));
        kind = KIND_NONE;
    }
    m_Kind = kind;
    const SLoadWndTitle& title = LOAD_WND_TITLES[kind];
    const char* text = "";
    if (title.table != nullptr) {
        text = GetTableString(title.table, m_Mode == MODE_SAVE ? title.saveKey : title.loadKey, 0, 0);
    }
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, text != nullptr ? text : "");
    }
    ListCurrentKind();
}

CCustomListBox* CLoadWnd::GetList() const
{
    // Null before the controls are made and also when the control is of another type, so each user
    // of the list tests for it.
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
}

CLoadEntryWnd* CLoadWnd::GetSelectedRow() const
{
    const CCustomListBox* list = GetList();
    return list != nullptr ? dynamic_cast<CLoadEntryWnd*>(list->GetSelectedEntry()) : nullptr;
}

void CLoadWnd::ClearRows()
{
    if (CCustomListBox* list = GetList()) {
        // The rows are closed later; what they hold goes now, so that the
        // caller may delete or replace it once the list is rebuilt.
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            if (auto* row = dynamic_cast<CLoadEntryWnd*>(list->GetEntry(i))) {
                row->SetHeldObject(nullptr);
            }
        }
        list->RemoveAllEntries();
    }
    // The text may be the title of a row that has just gone, and a Save would then take it for a
    // new name.
    if (GetControl(CONTROL_NAME_FIELD) != nullptr) {
        SetEntryField(CONTROL_NAME_FIELD, "", 0);
    }
}

void CLoadWnd::UpdateButtons()
{
    const CCustomListBox* list = GetList();
    const bool empty = list == nullptr || list->GetEntryCount() == 0;
    for (uint32_t button = 0; button < BUTTON_COUNT; ++button) {
        const uint32_t control = CONTROL_BUTTON_1 + button;
        const int32_t role = m_Roles[button];
        if (role == ROLE_HIDDEN || GetControl(control) == nullptr) {
            continue;
        }
        // This looks at whether there are rows, not whether one is selected, so DeleteSelected and
        // LoadSelected still test the selection themselves. Save stays enabled on an empty list
        // because a typed name is enough.
        const bool needsRow = role == ROLE_DELETE || role == ROLE_LOAD;
        SetControlDisabled(control, needsRow && empty, needsRow && empty);
    }
}

void CLoadWnd::ListCurrentKind()
{
    ClearRows();
    switch (m_Kind) {
    case KIND_SAVED_GAMES:
        ListSavedGames();
        break;
    case KIND_ONLINE_SAVES:
        ListOnlineSaves();
        break;
    case KIND_MAPS:
        ListMaps();
        break;
    case KIND_TILE_DESIGNS:
        ListTileDesigns();
        break;
    case KIND_PARTICLE_EFFECTS:
        ListParticleEffects();
        break;
    case KIND_CUSTOM_FACTIONS:
        ListCustomFactions();
        break;
    default:
        break;
    }
    // Lays out all the rows at once, as AddEntry appends them without a layout.
    if (CCustomListBox* list = GetList()) {
        list->LayoutRows();
    }
    UpdateButtons();
}

void CLoadWnd::DeleteSelected()
{
    CCustomListBox* list = GetList();
    CLoadEntryWnd* row = GetSelectedRow();
    if (list == nullptr || list->GetEntryCount() == 0 || row == nullptr) {
        return;
    }
    // Picks the row to select after the delete. With three rows, deleting index 1 keeps 1, where
    // the next row moves up; deleting index 2 gives 1, since 2 + 1 equals the count. A lone row
    // keeps 0.
    int32_t index = list->IndexOfEntry(row);
    if (index > 0 && uint32_t(index) + 1 == list->GetEntryCount()) {
        --index;
    }
    // The object is held and the title copied before the answer goes out, because the caller runs
    // inside SendAnswer and the row may not outlast that call.
    SmartPtr<CCoreRefCount> object(row->PeekHeldObject());
    const std::string title = row->GetTitle();
    SendAnswer(CLoadWndReturnMessage::ACTION_DELETE, object.Get(), title);
    // Let go before the list is rebuilt, so that this method does not keep a deleted object alive
    // through the new listing.
    object.Reset();
    // Kinds 1 to 5 are listed again to show the result. For custom factions the rows and the
    // selection stay as they are.
    if (m_Kind < KIND_SAVED_GAMES || m_Kind > KIND_PARTICLE_EFFECTS) {
        return;
    }
    ListCurrentKind();
    if (index >= 0 && list->SelectEntryAt(uint32_t(index), false)) {
        // The name field follows the selection as a click would fill it:
        // a Save right after means the row now selected.
        if (const CLoadEntryWnd* now = GetSelectedRow(); now != nullptr && !IsControlHidden(CONTROL_NAME_PANEL)) {
            SetEntryField(CONTROL_NAME_FIELD, now->GetTitle(), 0);
        }
    }
}

void CLoadWnd::LoadSelected()
{
    const CCustomListBox* list = GetList();
    CLoadEntryWnd* row = GetSelectedRow();
    if (list == nullptr || list->GetEntryCount() == 0 || row == nullptr || m_Kind == KIND_CUSTOM_FACTIONS) {
        return;
    }
    SmartPtr<CCoreRefCount> object(row->PeekHeldObject());
    const std::string title = row->GetTitle();
    // The answer must go before Close, which forgets the caller.
    SendAnswer(CLoadWndReturnMessage::ACTION_LOAD, object.Get(), title);
    Close();
}

void CLoadWnd::SaveSelectedOrTyped()
{
    const char* typed = GetTypedName();
    // A hidden name panel gives null, which counts the same as an empty field.
    const std::string name = typed != nullptr ? typed : "";
    const CCustomListBox* list = GetList();
    CLoadEntryWnd* row = list != nullptr && list->GetEntryCount() > 0 ? GetSelectedRow() : nullptr;
    // The match is exact, unlike the sort, which ignores case. With the row "Alpha" selected, an
    // empty field or "Alpha" answers with the row's object, while "alpha" goes out as a new name
    // without one.
    if (row != nullptr && (name.empty() || name == row->GetTitle())) {
        SmartPtr<CCoreRefCount> object(row->PeekHeldObject());
        const std::string title = row->GetTitle();
        SendAnswer(CLoadWndReturnMessage::ACTION_SAVE, object.Get(), title);
    } else if (!name.empty()) {
        // Another name typed over the selected row's: a new file, never the
        // selected one.
        SendAnswer(CLoadWndReturnMessage::ACTION_SAVE, nullptr, name);
    } else {
        // With neither a row nor a name there is nothing to save, and the dialog stays open for
        // the user to give one.
        return;
    }
    Close();
}

void CLoadWnd::SendAnswer(int32_t action, CCoreRefCount* object, const std::string& text)
{
    // The cast also gives null for a live window of another type, which has no SetMessageData to
    // call through this class.
    auto* caller = dynamic_cast<classEditFieldWin*>(m_Caller.Get());
    if (caller == nullptr) {
        DebugMessage("WARNING: CLoadWnd: no window takes the answer %d for '%s'", int(action), text.c_str());
        return;
    }
    // Held across the call: the caller keeps the answer only by taking a
    // reference of its own.
    SmartPtr<CLoadWndReturnMessage> answer(new (std::nothrow) CLoadWndReturnMessage(action, object, text.c_str()));
    if (!answer) {
        return;
    }
    caller->SetMessageData(answer.Get());
}

void CLoadWnd::Close()
{
    // From here on SendAnswer finds no caller, until the next request sets one.
    m_Caller.Reset();
    Hide(true);
}

void CLoadWnd::ShowNamePanel(bool show)
{
    // The hidden state of this panel, not m_Mode, is what the other methods test to learn whether
    // a name can be typed.
    if (GetControl(CONTROL_NAME_PANEL) != nullptr) {
        HideControl(CONTROL_NAME_PANEL, !show, false);
    }
}

CLoadWnd* GetLoadWnd()
{
    return dynamic_cast<CLoadWnd*>(FindPopupWindow(LOAD_WND_CLASS_NAME));
}
