// The save-map dialog: the map's name and switches handed to the editor's
// view, which writes the file; a map of that name is kept unless the
// designer ticked overwrite.

#include "game/Editors/MapEditor/MapEditorSaveMapWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "game/Editors/MapEditor/MapEditorSaveMapMessageData.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Map/MapFolders.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/RootWindows.h"

#include <filesystem>
#include <string>
#include <system_error>

// Stays null until it is set elsewhere; the destructor below is the one place here that clears it.
CMapEditorSaveMapWnd* g_pMapEditorSaveMapWnd = nullptr;

namespace
{
constexpr const char* SAVE_MAP_WND_CLASS = "CMapEditorSaveMapWnd";
constexpr const char* SAVE_MAP_WND_TABLE = "MapEditorSaveMapWnd";
constexpr int32_t SAVE_MAP_POPUP_KIND = 30;
// Given to the name field when Initialize creates it; SetMessageData passes 0 in this place when
// it only fills in a name.
constexpr int32_t SAVE_MAP_NAME_LENGTH = 64;

// The table is a parameter because the titles come from the dialog's own table, while the two
// buttons take their words from the "General" one.
const char* SaveMapWndText(const char* table, const char* key)
{
    return classEditFieldWin::GetTableString(table, key, 0, 0);
}

// A null window, or one that is no PushButton, makes the cast yield null, so a layout without the
// box is passed over. Checked and highlighted are set together so that the box shows one state.
void ShowSaveMapSwitch(MWin* window, int32_t on)
{
    if (auto* box = dynamic_cast<PushButton*>(window)) {
        box->SetChecked(on != 0);
        box->SetHighlighted(on != 0);
    }
}

// ASCII letters fold; every other byte (a UTF-8 sequence's included) must
// match as it is, so a multibyte name is never split or mis-folded.
bool SaveMapStemsMatch(const std::string& a, const std::string& b)
{
    // Folding turns one byte into one byte, so names of different sizes cannot match. The test
    // also keeps b[i] within range in the loop.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        // 'M' (77) becomes 77 - 65 + 97 = 109, which is 'm', so "Hills" matches "hILLS". The bytes
        // of an accented capital lie outside 'A' to 'Z' and stay as they are.
        const unsigned char lowerX = x >= 'A' && x <= 'Z' ? static_cast<unsigned char>(x - 'A' + 'a') : x;
        const unsigned char lowerY = y >= 'A' && y <= 'Z' ? static_cast<unsigned char>(y - 'A' + 'a') : y;
        if (lowerX != lowerY) {
            return false;
        }
    }
    return true;
}
} // namespace

// No control exists after construction. Initialize makes them later, called by PollResources once
// the layout is there or by SetMessageData, whichever comes first.
CMapEditorSaveMapWnd::CMapEditorSaveMapWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("SaveMapWnd");
    SetLayoutFile("screens/SaveMapWnd.zudedo");
    LoadResources();
    RegisterPopupWindow(SAVE_MAP_WND_CLASS, this);
}

CMapEditorSaveMapWnd::~CMapEditorSaveMapWnd()
{
    UnregisterPopupWindow(SAVE_MAP_WND_CLASS, this);
    // Clears the global only when it still points here, so destroying an old dialog cannot wipe
    // the pointer to another one.
    if (g_pMapEditorSaveMapWnd == this) {
        g_pMapEditorSaveMapWnd = nullptr;
    }
}

void CMapEditorSaveMapWnd::Initialize()
{
    // PollResources and SetMessageData both lead here. A second run would create the controls
    // again and empty the name field.
    if (IsInitialized()) {
        return;
    }
    // The order is fixed by the CONTROL_ constants: an entry's index becomes its control number.
    // "Save_Map_Name_Value" stands at index 9, which is CONTROL_NAME; a name inserted above it
    // would shift it to 10 and the name would be read from the wrong control.
    static const char* const names[] = {
        "Save_Map_Back",
        "Save_Map_Screen_Title",
        "Save_Map_Overwrite_Title",
        "Save_Map_Overwrite_Checkbox",
        "Save_Map_No_Objects_Title",
        "Save_Map_No_Objects_Checkbox",
        "Save_Map_Rand_Start_Title",
        "Save_Map_Rand_Start_Checkbox",
        "Save_Map_Name_Title",
        "Save_Map_Name_Value",
        "Save_Map_Cancel_Button",
        "Save_Map_Apply_Button",
    };
    constexpr uint32_t count = sizeof(names) / sizeof(names[0]);
    for (uint32_t index = 0; index < count; ++index) {
        SetControlName(names[index], index);
    }
    // SetMessageData can arrive before the layout has finished loading; the layout is then fetched
    // here instead of being waited for.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    // The names are numbered before this step and the texts are set by number after it, so the
    // controls have to be created between the two.
    CreateControlsFromLayout();
    WarnMissingControls("CMapEditorSaveMapWnd", names, count);
    RouteButtonMessagesToSelf();
    SetStaticText(CONTROL_TITLE, SaveMapWndText(SAVE_MAP_WND_TABLE, "WindowTitle"));
    SetStaticText(CONTROL_OVERWRITE_TITLE, SaveMapWndText(SAVE_MAP_WND_TABLE, "OverwriteText"));
    SetStaticText(CONTROL_NO_OBJECTS_TITLE, SaveMapWndText(SAVE_MAP_WND_TABLE, "NoObjectsText"));
    SetStaticText(CONTROL_RANDOM_START_TITLE, SaveMapWndText(SAVE_MAP_WND_TABLE, "RandStartText"));
    SetStaticText(CONTROL_NAME_TITLE, SaveMapWndText(SAVE_MAP_WND_TABLE, "MapName"));
    SetButtonText(CONTROL_CANCEL, SaveMapWndText("General", "Cancel"));
    SetButtonText(CONTROL_SAVE, SaveMapWndText("General", "Save"));
    SetEntryField(CONTROL_NAME, "", SAVE_MAP_NAME_LENGTH);
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
    // Shows the members' starting values: overwrite on, the other two off. A record's values
    // replace those two in SetMessageData.
    ShowSwitches();
}

// Called repeatedly while resources load; the first call that finds the layout present builds the
// dialog.
int CMapEditorSaveMapWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CMapEditorSaveMapWnd::SetMessageData(CMessageData* data)
{
    auto* request = dynamic_cast<CMapEditorSaveMapMessageData*>(data);
    // The cast gives null both for no record and for a record of another type; only the second is
    // worth a warning.
    if (request == nullptr) {
        if (data != nullptr) {
            EchoDebugMessage("WARNING: CMapEditorSaveMapWnd: a record that is no save-map request is ignored");
        }
        return;
    }
    // Has to come before the name is filled in, because the first Initialize sets the name field
    // to "".
    Initialize();
    m_Folder = request->m_Folder;
    // Any nonzero value is stored as 1, so a record carrying 5 still gives a getter result of 1.
    m_NoObjects = request->m_NoObjects != 0 ? 1 : 0;
    m_RandomStart = request->m_RandomStart != 0 ? 1 : 0;
    ShowSwitches();
    if (!request->m_DefaultName.empty()) {
        SetEntryField(CONTROL_NAME, request->m_DefaultName, 0);
    }
}

intptr_t CMapEditorSaveMapWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The message carries two things: the notice code, taken out here, and the number of the
    // sending control in its low 16 bits, which the switch compares with the CONTROL_ constants.
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_BUTTON_CLICKED) {
        switch (message & 0xFFFFu) {
        case CONTROL_OVERWRITE:
            PlaySmallButtonSound();
            // The member holds the state and the box only mirrors it: flip first, then redraw
            // through ShowSwitches.
            m_Overwrite = m_Overwrite != 0 ? 0 : 1;
            ShowSwitches();
            break;
        case CONTROL_NO_OBJECTS:
            PlaySmallButtonSound();
            m_NoObjects = m_NoObjects != 0 ? 0 : 1;
            ShowSwitches();
            break;
        case CONTROL_RANDOM_START:
            PlaySmallButtonSound();
            m_RandomStart = m_RandomStart != 0 ? 0 : 1;
            ShowSwitches();
            break;
        case CONTROL_CANCEL:
            PlayButtonClickSound();
            Hide(true);
            break;
        case CONTROL_SAVE:
            PlayButtonClickSound();
            Save();
            break;
        default:
            break;
        }
        // Every button click ends here, including one from a control that no case names.
        return 0;
    }
    // The value, slider and dial notices of the dialog's controls go no
    // further than the dialog.
    // Enter in the name field, which keeps the key from the dialog's keys.
    if (code == EntryField::MSG_ENTER) {
        Save();
        return 1;
    }
    if (code == MWIN_VALUE_CHANGED || code == 0x8045u || code == 0x8056u || code == 0x8057u ||
        code == MWIN_SLIDER_PASSED_ON) {
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

int CMapEditorSaveMapWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    // Save hides the dialog itself when it succeeds and leaves it open when it refuses, so its
    // result is not needed here.
    Save();
    return 1;
}

int CMapEditorSaveMapWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    // Nothing has to be undone in the map: the switches and the name reach the view only through
    // Save.
    Hide(true);
    return 1;
}

int CMapEditorSaveMapWnd::OnResult3(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CMapEditorSaveMapWnd::OnResult4(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int32_t CMapEditorSaveMapWnd::Save()
{
    const char* typed = GetEntryFieldText(CONTROL_NAME);
    // A null or empty field both become "Default", the same name GetSaveTarget uses for an empty
    // one.
    const std::string name = typed != nullptr && typed[0] != '\0' ? typed : "Default";
    // With overwrite on, the folder is not looked at and the request goes straight to the view.
    if (m_Overwrite == 0) {
        std::string folder;
        std::string fileName;
        GetSaveTarget(name, folder, fileName);
        if (MapFileExists(folder, fileName) != 0) {
            // The designer asked to keep existing maps: the dialog stays
            // open for another name or the overwrite tick.
            EchoDebugMessage("WARNING: CMapEditorSaveMapWnd: the map '%s' exists in '%s'; not overwritten",
                             fileName.c_str(), folder.c_str());
            return 0;
        }
    }
    if (CMapEditorViewWindow* view = CurrentMapEditorView) {
        // This call only leaves a request; the view writes the file at its next timer message, so
        // the flags set on the following line still reach that save.
        view->RequestMapSave(name.c_str());
        view->SetSaveFlags(m_NoObjects, m_RandomStart);
    }
    Hide(true);
    return 1;
}

void CMapEditorSaveMapWnd::GetSaveTarget(const std::string& mapName, std::string& folder, std::string& fileName)
{
    // The view's save decides the same way: the two must name one file, or
    // the guard would watch a file the save never writes.
    const std::string name = mapName.empty() ? std::string("Default") : mapName;
    const SMapFolders folders = GetMapFolders();
    const CMapEditorWnd* editor = g_pMapEditorWnd;
    // All three conditions are needed. A campaign map without the override goes to the user's
    // folder like any other map, and the override alone does not move an ordinary one.
    if (editor != nullptr && editor->IsCampaignMap() != 0 && IsMapEditorCampaignOverride() != 0) {
        folder = (std::filesystem::path(folders.dataFolder) / "Maps" / "Campaigns").string();
        // The plain name is used here, without the prefix and type that MakeSavedMapFileName adds
        // below.
        fileName = name;
        return;
    }
    std::filesystem::path target = std::filesystem::path(folders.userFolder) / "Maps";
    const CMapEditorViewWindow* view = CurrentMapEditorView;
    // Reached only when the campaign branch did not return, so a campaign map saved over the core
    // data never lands in the tactical folder.
    if (view != nullptr && view->IsTacticalMap() != 0) {
        target /= "TacticalMaps";
    }
    folder = target.string();
    // Without an editor window the type is passed as "". The result has no extension and is not
    // yet made safe; MapFileExists makes it safe before comparing.
    fileName = CMapEditorViewWindow::MakeSavedMapFileName(editor != nullptr ? editor->GetMapTypeName() : "", name);
}

int32_t CMapEditorSaveMapWnd::MapFileExists(const std::string& folder, const std::string& fileName)
{
    std::string stem;
    // The files on disk carry safe names, so the wanted name must go through the same conversion
    // or a match would be missed. No extension is passed, which leaves a bare stem.
    MakeSafeFileName(fileName.c_str(), stem, true, nullptr, nullptr);
    std::error_code error;
    // With an error_code the iterator reports a folder it cannot open instead of throwing; the map
    // then counts as not existing.
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    // Walking the folder finds a name that differs only in case even where the file system tells
    // the two apart, which asking for one exact path would not.
    for (const std::filesystem::directory_entry& entry : entries) {
        if (entry.is_directory(error)) {
            continue;
        }
        const std::string file = entry.path().filename().string();
        // The size test comes first because size() - 4 is unsigned and would wrap for a shorter
        // name. For "Hills.xml", 9 characters, the comparison starts at 5 and finds ".xml".
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".xml") != 0) {
            continue;
        }
        if (SaveMapStemsMatch(file.substr(0, file.size() - 4), stem)) {
            return 1;
        }
    }
    return 0;
}

// Redraws all three boxes whichever one changed, so callers need not say which.
void CMapEditorSaveMapWnd::ShowSwitches()
{
    ShowSaveMapSwitch(GetControl(CONTROL_OVERWRITE), m_Overwrite);
    ShowSaveMapSwitch(GetControl(CONTROL_NO_OBJECTS), m_NoObjects);
    ShowSaveMapSwitch(GetControl(CONTROL_RANDOM_START), m_RandomStart);
}

int OpenSaveMapDialog(const char* folder, int32_t noObjects, int32_t randomStart, const char* defaultName)
{
    // Tested before the record is made, so a failed call leaves nothing behind.
    if (GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    // This reference keeps the record alive through the queueing call and is dropped on return.
    SmartPtr<CMapEditorSaveMapMessageData> request(new CMapEditorSaveMapMessageData());
    request->m_Folder = folder != nullptr ? folder : "";
    request->m_NoObjects = noObjects;
    request->m_RandomStart = randomStart;
    // A null name leaves m_DefaultName empty, which SetMessageData takes as "keep what the field
    // holds".
    if (defaultName != nullptr) {
        request->m_DefaultName = defaultName;
    }
    QueueGamePopup(SAVE_MAP_POPUP_KIND, request.Get(), false);
    return 1;
}
