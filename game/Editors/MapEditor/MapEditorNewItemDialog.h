#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CMessageData;
class MWin;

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

// A spinner entry: the string-table name of its text and the kind it
// creates.
struct SMapEditorNewItemEntry
{
    const char* textName;
    int32_t kind;
};

// The entry's kind; -1 for a position out of range.
int32_t GetMapEditorNewItemEntryKind(const SMapEditorNewItemEntry* entries, int32_t entryCount, int32_t position);
// The entry's text name; "" for a position out of range.
const char* GetMapEditorNewItemEntryTextName(const SMapEditorNewItemEntry* entries, int32_t entryCount,
                                             int32_t position);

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

// The creation dialogs' common window: set-up once the layout is there, the
// buttons (Create, Cancel), the quiet messages and the spinner and field
// read back. A dialog gives its entry table and texts and makes its item in
// Create.
//
// The spinner keeps its last choice and the name field its last text
// between openings.
//
// Threads: main thread.
class CMapEditorNewItemDialog : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = MAP_EDITOR_NEW_ITEM_TITLE;
    static constexpr uint32_t CONTROL_TYPE_TITLE = MAP_EDITOR_NEW_ITEM_TYPE_TITLE;
    static constexpr uint32_t CONTROL_TYPE = MAP_EDITOR_NEW_ITEM_TYPE;
    static constexpr uint32_t CONTROL_NAME_TITLE = MAP_EDITOR_NEW_ITEM_NAME_TITLE;
    static constexpr uint32_t CONTROL_NAME = MAP_EDITOR_NEW_ITEM_NAME;
    static constexpr uint32_t CONTROL_CANCEL = MAP_EDITOR_NEW_ITEM_CANCEL;
    static constexpr uint32_t CONTROL_CREATE = MAP_EDITOR_NEW_ITEM_CREATE;

    ~CMapEditorNewItemDialog() override;

    // Once: the controls from the layout, their texts, the preset name and
    // the kinds, then the base's.
    void Initialize() override;
    // Initialises the dialog once its layout is there.
    int PollResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Makes the item of the chosen kind, then hides the dialog; what it
    // returns each dialog says.
    virtual int32_t Create() = 0;
    // Hides the dialog.
    virtual void Cancel();
    // The spinner's position (-1 without the spinner or before set-up).
    int32_t GetChosenEntry() const;
    void SetChosenEntry(int32_t position);
    // The name field's text ("" without the field).
    std::string GetNameText() const;
    void SetNameText(const char* text);

protected:
    // windowClass registers the popup window and names the dialog in the
    // log; entries and texts must outlive the dialog (static tables). The
    // derived constructor loads the resources: loading may initialise at
    // once, and only then does Initialize reach the derived EntryText.
    CMapEditorNewItemDialog(MWin* parent, const char* windowClass, const char* windowName, const char* layoutFile,
                            const SMapEditorNewItemEntry* entries, int32_t entryCount,
                            const SMapEditorNewItemTexts& texts);

    // The spinner's text for the entry: its string-table text unless a
    // dialog words one differently.
    virtual std::string EntryText(int32_t position);

private:
    const char* m_WindowClass;
    const SMapEditorNewItemEntry* m_Entries;
    int32_t m_EntryCount;
    SMapEditorNewItemTexts m_Texts;
};
