#include "engine/GUI/EditFieldKeyMaps.h"

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/KeyMapManager.h"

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
