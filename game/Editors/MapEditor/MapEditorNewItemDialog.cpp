// The creation dialogs' shared shape: controls, spinner, name field, quiet
// messages and the opening request.

#include "game/Editors/MapEditor/MapEditorNewItemDialog.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"

#include <vector>

namespace
{
constexpr uint32_t NEW_ITEM_CONTROL_COUNT = 7;
// A name's place in this table is its control index, so the order must follow the
// MAP_EDITOR_NEW_ITEM_ constants: "New_Trigger_Type_Spinner" stands third and becomes control 2,
// MAP_EDITOR_NEW_ITEM_TYPE. With fewer names than the count, the rest would be null pointers.
constexpr const char* const NEW_ITEM_CONTROL_NAMES[NEW_ITEM_CONTROL_COUNT] = {
    "New_Trigger_Screen_Title", "New_Trigger_Type_Title",    "New_Trigger_Type_Spinner",
    "New_Trigger_Name_Title",   "New_Trigger_Name_Value",    "New_Trigger_Cancel_Button",
    "New_Trigger_Apply_Button",
};

// Null both when the control is missing and when it is of another class, so callers need only the
// one test.
CSpinner* FindNewItemSpinner(const classEditFieldWin& dialog)
{
    return dynamic_cast<CSpinner*>(dialog.GetControl(MAP_EDITOR_NEW_ITEM_TYPE));
}
} // namespace

int32_t GetMapEditorNewItemEntryKind(const SMapEditorNewItemEntry* entries, int32_t entryCount, int32_t position)
{
    // Takes the -1 of GetMapEditorNewItemChoice as it comes: a dialog without a chosen entry ends
    // up with kind -1 instead of a read before the table.
    if (position < 0 || position >= entryCount) {
        return -1;
    }
    return entries[position].kind;
}

const char* GetMapEditorNewItemEntryTextName(const SMapEditorNewItemEntry* entries, int32_t entryCount,
                                             int32_t position)
{
    if (position < 0 || position >= entryCount) {
        return "";
    }
    return entries[position].textName;
}

void MakeMapEditorNewItemControls(classEditFieldWin& dialog, const char* owner, const SMapEditorNewItemTexts& texts,
                                  const std::string* entryTexts, const char* const* entryNames, int32_t entryCount)
{
    // The index names are given before the layout is loaded and the controls are made from it; the
    // texts and the spinner further down reach the controls by these indices.
    for (uint32_t i = 0; i < NEW_ITEM_CONTROL_COUNT; ++i) {
        dialog.SetControlName(NEW_ITEM_CONTROL_NAMES[i], i);
    }
    // Coming from PollResources the layout is already there; a dialog initialised earlier, as by
    // an opening request, loads it here through the cache.
    if (!dialog.HasLayout()) {
        LoadCachedLayout(dialog.GetLayoutPath().c_str(), &dialog);
    }
    dialog.SetControlsReady(true);
    dialog.CreateControlsFromLayout();
    dialog.RouteButtonMessagesToSelf();
    dialog.WarnMissingControls(owner, NEW_ITEM_CONTROL_NAMES, NEW_ITEM_CONTROL_COUNT);

    dialog.SetStaticText(MAP_EDITOR_NEW_ITEM_TITLE, dialog.GetString("WindowTitle", 0, 0));
    dialog.SetStaticText(MAP_EDITOR_NEW_ITEM_TYPE_TITLE, dialog.GetString(texts.typeTitle, 0, 0));
    dialog.SetStaticText(MAP_EDITOR_NEW_ITEM_NAME_TITLE, dialog.GetString(texts.nameTitle, 0, 0));
    // Goes through the setter rather than straight to the field, because the setter turns a null
    // text into "" and does nothing when the field is missing.
    SetMapEditorNewItemName(dialog, dialog.GetString(texts.defaultName, 0, 0));
    dialog.SetButtonText(MAP_EDITOR_NEW_ITEM_CANCEL, classEditFieldWin::GetTableString("General", "Cancel", 0, 0));
    dialog.SetButtonText(MAP_EDITOR_NEW_ITEM_CREATE, classEditFieldWin::GetTableString("General", "Create", 0, 0));

    CSpinner* spinner = FindNewItemSpinner(dialog);
    if (spinner == nullptr) {
        return;
    }
    // Entries go in by table order, since the selected index is later used as the position in the
    // entry table: choosing the third entry gives 2, and entries[2].kind is what gets made.
    spinner->RemoveAllValues();
    for (int32_t i = 0; i < entryCount; ++i) {
        // Not unique: two entries may show one text and still make two kinds.
        spinner->AddValue(entryTexts[i].c_str(), false, entryNames[i]);
    }
}

int32_t GetMapEditorNewItemChoice(const classEditFieldWin& dialog)
{
    const CSpinner* spinner = FindNewItemSpinner(dialog);
    // The selected index is unsigned and cannot say "nothing chosen", so an empty spinner has to
    // be caught by its count.
    if (spinner == nullptr || spinner->GetValueCount() == 0) {
        return -1;
    }
    return int32_t(spinner->GetSelectedIndex());
}

void SetMapEditorNewItemChoice(classEditFieldWin& dialog, int32_t position)
{
    CSpinner* spinner = FindNewItemSpinner(dialog);
    // The sign is tested before the cast: -1 would otherwise become 4294967295.
    if (spinner != nullptr && position >= 0) {
        spinner->SetSelectedIndex(uint32_t(position));
    }
}

std::string GetMapEditorNewItemName(const classEditFieldWin& dialog)
{
    const auto* field = dynamic_cast<const EntryField*>(dialog.GetControl(MAP_EDITOR_NEW_ITEM_NAME));
    // The buffer is tested as well as the field, because building a std::string from a null
    // pointer is undefined.
    if (field == nullptr || field->GetBuffer() == nullptr) {
        return std::string();
    }
    return field->GetBuffer();
}

void SetMapEditorNewItemName(classEditFieldWin& dialog, const char* text)
{
    if (dynamic_cast<EntryField*>(dialog.GetControl(MAP_EDITOR_NEW_ITEM_NAME)) != nullptr) {
        dialog.SetEntryField(MAP_EDITOR_NEW_ITEM_NAME, text != nullptr ? text : "", 0);
    }
}

int32_t IsMapEditorNewItemQuietMessage(uint32_t code)
{
    // Compares the bare code that GetMWinCode gives, not the whole message, whose low 16 bits
    // carry the control index.
    switch (code) {
    case 0x8023:
    case 0x8045:
    case 0x8056:
    case 0x8057:
    case 0x8301:
        return 1;
    default:
        return 0;
    }
}

int QueueMapEditorNewItemDialog(int32_t popupKind, const MWin* dialog, const char* dialogClass, CMessageData* data,
                                bool stack)
{
    // The window is only tested for existence and never called; the request itself goes out by
    // popup kind.
    if (dialog == nullptr) {
        EchoDebugMessage("WARNING: %s was never made; popup kind %d is not queued", dialogClass, popupKind);
        return 0;
    }
    if (GetOrvanePopupManager() == nullptr) {
        EchoDebugMessage("WARNING: %s: no popup manager; popup kind %d is not queued", dialogClass, popupKind);
        return 0;
    }
    QueueGamePopup(popupKind, data, stack);
    return 1;
}

CMapEditorNewItemDialog::CMapEditorNewItemDialog(MWin* parent, const char* windowClass, const char* windowName,
                                                 const char* layoutFile, const SMapEditorNewItemEntry* entries,
                                                 int32_t entryCount, const SMapEditorNewItemTexts& texts)
    : classEditFieldWin(parent), m_WindowClass(windowClass), m_Entries(entries), m_EntryCount(entryCount),
      m_Texts(texts)
{
    // The constructor only names and registers the window. No control exists until Initialize
    // runs, so until then the getters give -1 and "".
    SetName(windowName);
    SetLayoutFile(layoutFile);
    RegisterPopupWindow(m_WindowClass, this);
}

CMapEditorNewItemDialog::~CMapEditorNewItemDialog()
{
    // Uses the same class name and window pair as the registration, so the name's storage must
    // still be valid here.
    UnregisterPopupWindow(m_WindowClass, this);
}

void CMapEditorNewItemDialog::Initialize()
{
    // Set-up can be asked for from several places, such as polling and an opening request. A
    // second run would refill the spinner and put the default name over what the player typed.
    if (IsInitialized()) {
        return;
    }
    // Two parallel lists, one entry per kind: the shown texts are owned here, while the names
    // point into the entry table. Both stay alive until the controls have been filled.
    std::vector<std::string> texts(static_cast<size_t>(m_EntryCount));
    std::vector<const char*> names(static_cast<size_t>(m_EntryCount));
    for (int32_t i = 0; i < m_EntryCount; ++i) {
        names[size_t(i)] = m_Entries[i].textName;
        texts[size_t(i)] = EntryText(i);
    }
    MakeMapEditorNewItemControls(*this, m_WindowClass, m_Texts, texts.data(), names.data(), m_EntryCount);
    classEditFieldWin::Initialize();
}

int CMapEditorNewItemDialog::PollResources()
{
    // Polling may come before the layout has arrived; set-up then waits for a later poll.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

intptr_t CMapEditorNewItemDialog::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_BUTTON_CLICKED) {
        // The low 16 bits of the message are the control index: a click whose low half is 6 is
        // Create, one with 5 is Cancel. Clicks on other controls do nothing but still end here.
        const uint32_t control = message & 0xFFFFu;
        if (control == CONTROL_CREATE) {
            Create();
        } else if (control == CONTROL_CANCEL) {
            Cancel();
        }
        return 0;
    }
    // Answered here with 1, so these codes do not reach the base handler; codes not dealt with
    // above do.
    if (IsMapEditorNewItemQuietMessage(code) != 0) {
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMapEditorNewItemDialog::Cancel()
{
    Hide();
}

int32_t CMapEditorNewItemDialog::GetChosenEntry() const
{
    return GetMapEditorNewItemChoice(*this);
}

void CMapEditorNewItemDialog::SetChosenEntry(int32_t position)
{
    SetMapEditorNewItemChoice(*this, position);
}

std::string CMapEditorNewItemDialog::GetNameText() const
{
    return GetMapEditorNewItemName(*this);
}

void CMapEditorNewItemDialog::SetNameText(const char* text)
{
    SetMapEditorNewItemName(*this, text);
}

std::string CMapEditorNewItemDialog::EntryText(int32_t position)
{
    // EntryText returns a std::string, which must not be built from null, so a missing text
    // becomes an empty one.
    const char* text = GetString(m_Entries[position].textName, 0, 0);
    return text != nullptr ? text : "";
}
