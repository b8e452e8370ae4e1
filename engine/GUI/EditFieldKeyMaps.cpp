#include "engine/GUI/EditFieldKeyMaps.h"

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/KeyMapManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

const SKeyBinding DEFAULT_TABLE[] = {
    {GUI_KEY_ESCAPE, 0, KEY_COMMAND_CANCEL, 1, KEY_COMMAND_CANCEL},
    {GUI_KEY_ENTER, 0, KEY_COMMAND_ACCEPT, 1, KEY_COMMAND_ACCEPT},
    {0, 0, 0, KEY_BINDING_END, 0},
};

const SKeyBinding POPUP_TABLE[] = {
    {GUI_KEY_ESCAPE, 0, KEY_COMMAND_CANCEL, 1, KEY_COMMAND_CANCEL},
    {GUI_KEY_ENTER, 0, KEY_COMMAND_ACCEPT, 1, KEY_COMMAND_ACCEPT},
    {'Y', 0, KEY_COMMAND_RESULT3, 1, KEY_COMMAND_RESULT3},
    {'N', 0, KEY_COMMAND_RESULT4, 1, KEY_COMMAND_RESULT4},
    {0, 0, 0, KEY_BINDING_END, 0},
};

// The key-map manager installs a callback by calling it with command -1 and
// the map as the phase: never a press.
constexpr intptr_t PHASE_PRESSED = 1;

constexpr int32_t COMMAND_INSTALLED = -1;

struct SDialogListener
{
    classEditFieldWin* window;
    const SKeyBinding* table;
    KeyMapCallback callback;
};

// The dialogs registered on one map, the top one last. The manager's map
// holds this as its user data.
struct SDialogKeyMap
{
    std::string name;
    std::vector<SDialogListener> shown;
    // The map and table last given: a table set again would reset the
    // keys' held states for nothing.
    const SKeyMap* tableMap = nullptr;
    const SKeyBinding* table = nullptr;
};

// One entry a name, never removed: the maps hold their addresses.
std::map<std::string, std::unique_ptr<SDialogKeyMap>>& GetDialogKeyMaps()
{
    static std::map<std::string, std::unique_ptr<SDialogKeyMap>> maps;
    return maps;
}

SDialogKeyMap& GetDialogKeyMap(const std::string& name)
{
    std::unique_ptr<SDialogKeyMap>& entry = GetDialogKeyMaps()[name];
    if (!entry) {
        entry = std::make_unique<SDialogKeyMap>();
        entry->name = name;
    }
    return *entry;
}

// The manager's callback of every dialog map: the top dialog hears the key.
int CallTopDialog(void* userData, int32_t command, intptr_t state)
{
    const SDialogKeyMap* dialogs = static_cast<const SDialogKeyMap*>(userData);
    if (dialogs == nullptr || dialogs->shown.empty() || command == COMMAND_INSTALLED) {
        return 0;
    }
    // A copy: the command may hide the dialog, which takes it off the list.
    const SDialogListener top = dialogs->shown.back();
    return top.callback != nullptr ? top.callback(top.window, command, state) : 0;
}

void SetMapTable(SKeyMap& map, SDialogKeyMap& dialogs, const SKeyBinding* table)
{
    if (dialogs.tableMap != &map || dialogs.table != table) {
        map.SetKeys(table);
        dialogs.tableMap = &map;
        dialogs.table = table;
    }
}

// The manager's map of the name, made or taken over for the dialogs.
SKeyMap* InstallDialogMap(CKeyMapManager& keys, SDialogKeyMap& dialogs, const SKeyBinding* table,
                          int32_t ownerTag)
{
    SKeyMap* map = keys.FindKeyMap(dialogs.name.c_str());
    if (map == nullptr) {
        map = keys.CreateKeyMap(dialogs.name.c_str(), &CallTopDialog, &dialogs, table, ownerTag);
        dialogs.tableMap = map;
        dialogs.table = table;
        return map;
    }
    if (map->m_Callback != &CallTopDialog || map->m_UserData != &dialogs) {
        map->SetCallback(&dialogs, &CallTopDialog);
    }
    return map;
}

std::vector<SDialogListener>::iterator FindListener(SDialogKeyMap& dialogs, const classEditFieldWin* window)
{
    return std::find_if(dialogs.shown.begin(), dialogs.shown.end(),
                        [window](const SDialogListener& listener) { return listener.window == window; });
}

// Takes the window off the map's dialogs; the map goes off with its last.
bool RemoveListener(CKeyMapManager* keys, SDialogKeyMap& dialogs, const classEditFieldWin* window)
{
    const auto found = FindListener(dialogs, window);
    if (found == dialogs.shown.end()) {
        return false;
    }
    dialogs.shown.erase(found);
    if (keys == nullptr) {
        return true;
    }
    if (dialogs.shown.empty()) {
        keys->DeactivateKeyMap(dialogs.name.c_str());
    } else if (SKeyMap* map = keys->FindKeyMap(dialogs.name.c_str())) {
        SetMapTable(*map, dialogs, dialogs.shown.back().table);
    }
    return true;
}
} // namespace

const char* const DEFAULT_EDIT_FIELD_KEY_MAP = "DefaultEditFieldKeyMap";
const char* const POPUP_KEY_MAP = "PopupKeyMap";

const SKeyBinding* GetDefaultEditFieldKeyTable()
{
    return DEFAULT_TABLE;
}

const SKeyBinding* GetPopupKeyTable()
{
    return POPUP_TABLE;
}

int PopupKeyMapCallback(void* window, int32_t command, intptr_t phase)
{
    classEditFieldWin* dialog = static_cast<classEditFieldWin*>(window);
    if (dialog == nullptr || phase != PHASE_PRESSED) {
        return 0;
    }
    switch (command) {
    case KEY_COMMAND_CANCEL:
        return dialog->OnCancel(dialog, command, int32_t(phase));
    case KEY_COMMAND_ACCEPT:
        return dialog->OnAccept(dialog, command, int32_t(phase));
    case KEY_COMMAND_RESULT3:
        return dialog->OnResult3(dialog, command, int32_t(phase));
    case KEY_COMMAND_RESULT4:
        return dialog->OnResult4(dialog, command, int32_t(phase));
    default:
        return 0;
    }
}

int DefaultEditFieldKeyMapCallback(void* window, int32_t command, intptr_t phase)
{
    classEditFieldWin* dialog = static_cast<classEditFieldWin*>(window);
    if (dialog == nullptr || phase != PHASE_PRESSED) {
        return 0;
    }
    switch (command) {
    case KEY_COMMAND_CANCEL:
        return dialog->OnCancel(dialog, command, int32_t(phase));
    case KEY_COMMAND_ACCEPT:
        return dialog->OnAccept(dialog, command, int32_t(phase));
    default:
        return command - 2;
    }
}

void PrepareDialogKeyMap(classEditFieldWin* window, const char* name, const SKeyBinding* table,
                         KeyMapCallback callback)
{
    CKeyMapManager* keys = GetKeyMapManager();
    if (keys == nullptr || window == nullptr || name == nullptr || name[0] == '\0') {
        return;
    }
    SDialogKeyMap& dialogs = GetDialogKeyMap(name);
    SKeyMap* map = InstallDialogMap(*keys, dialogs, table, int32_t(~uint32_t(window->GetId())));
    const auto found = FindListener(dialogs, window);
    if (found != dialogs.shown.end()) {
        found->table = table;
        found->callback = callback;
    }
    if (dialogs.shown.empty() || dialogs.shown.back().window == window) {
        SetMapTable(*map, dialogs, table);
    }
    if (callback != nullptr) {
        callback(window, COMMAND_INSTALLED, reinterpret_cast<intptr_t>(map));
    }
}

void RegisterDialogKeyMap(classEditFieldWin* window, const char* name, const SKeyBinding* table,
                          KeyMapCallback callback)
{
    CKeyMapManager* keys = GetKeyMapManager();
    if (keys == nullptr || window == nullptr || name == nullptr || name[0] == '\0') {
        return;
    }
    SDialogKeyMap& dialogs = GetDialogKeyMap(name);
    const auto found = FindListener(dialogs, window);
    if (found != dialogs.shown.end()) {
        dialogs.shown.erase(found);
    }
    dialogs.shown.push_back(SDialogListener{window, table, callback});
    SKeyMap* map = InstallDialogMap(*keys, dialogs, table, int32_t(~uint32_t(window->GetId())));
    SetMapTable(*map, dialogs, table);
    // The dialog shown last is on top: its map goes before those of the
    // dialogs under it, also when it was active already.
    keys->DeactivateKeyMap(name);
    keys->ActivateKeyMap(name, false);
}

bool UnregisterDialogKeyMap(classEditFieldWin* window, const char* name)
{
    if (window == nullptr || name == nullptr) {
        return false;
    }
    const auto entry = GetDialogKeyMaps().find(name);
    return entry != GetDialogKeyMaps().end() && RemoveListener(GetKeyMapManager(), *entry->second, window);
}

void ForgetDialogKeyMaps(classEditFieldWin* window)
{
    CKeyMapManager* keys = GetKeyMapManager();
    for (auto& [name, dialogs] : GetDialogKeyMaps()) {
        RemoveListener(keys, *dialogs, window);
    }
}
