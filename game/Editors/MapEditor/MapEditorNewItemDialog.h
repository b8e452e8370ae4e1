#pragma once

#include <cstdint>
#include <string>

class CMessageData;
class MWin;
class classEditFieldWin;

// What the map editor's three creation dialogs (new trigger, new result,
// new restriction) share: one layout shape of seven controls (title, kind
// title, kind spinner, name title, name field, Cancel, Create), their
// set-up, the spinner and the field read back, the messages they take
// without acting, and the opening through the popup queue.
//
// Threads: main thread.

// The dialogs' control indices.
constexpr uint32_t MAP_EDITOR_NEW_ITEM_TITLE = 0;
constexpr uint32_t MAP_EDITOR_NEW_ITEM_TYPE_TITLE = 1;
constexpr uint32_t MAP_EDITOR_NEW_ITEM_TYPE = 2;
constexpr uint32_t MAP_EDITOR_NEW_ITEM_NAME_TITLE = 3;
constexpr uint32_t MAP_EDITOR_NEW_ITEM_NAME = 4;
constexpr uint32_t MAP_EDITOR_NEW_ITEM_CANCEL = 5;
constexpr uint32_t MAP_EDITOR_NEW_ITEM_CREATE = 6;

// The texts a dialog takes from its own string table.
struct SMapEditorNewItemTexts
{
    const char* typeTitle;     // "TriggerType", ...
    const char* nameTitle;     // "TriggerName", ...
    const char* defaultName;   // "DefaultTriggerName", ...
};

// The controls made from the dialog's layout (a missing one logged), the
// texts set, the name field preset and the spinner filled with the entries
// (entryTexts[i] shown, entryNames[i] its value name). owner names the
// dialog in the log.
void MakeMapEditorNewItemControls(classEditFieldWin& dialog, const char* owner, const SMapEditorNewItemTexts& texts,
                                  const std::string* entryTexts, const char* const* entryNames, int32_t entryCount);
// The spinner's position; -1 without the spinner or without entries.
int32_t GetMapEditorNewItemChoice(const classEditFieldWin& dialog);
// Nothing without the spinner or for a position out of range.
void SetMapEditorNewItemChoice(classEditFieldWin& dialog, int32_t position);
// The name field's text; "" without the field.
std::string GetMapEditorNewItemName(const classEditFieldWin& dialog);
void SetMapEditorNewItemName(classEditFieldWin& dialog, const char* text);
// 1 for the message kinds the dialogs answer handled without acting on
// (value changes, dial turns, slider moves).
int32_t IsMapEditorNewItemQuietMessage(uint32_t code);
// Queues the popup kind with the record when the dialog exists (else a
// "WARNING: " naming dialogClass and nothing queued: no window would
// answer it) and a popup manager takes requests. stack lets it open over
// the popup showing. 1 when queued.
int QueueMapEditorNewItemDialog(int32_t popupKind, const MWin* dialog, const char* dialogClass, CMessageData* data,
                                bool stack);
