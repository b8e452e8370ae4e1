#pragma once

#include "game/Editors/MapEditor/MapEditorNewItemDialog.h"

#include <cstdint>
#include <string>

class CMessageData;

// The new-trigger dialog (popup kind 26, "MapEditorNewTriggerWnd"): a kind
// spinner, a name field, Cancel and Create. Create makes a trigger of the
// chosen kind in the world's trigger manager, names it and selects it in
// the editor's trigger list. Made hidden by the map editor window (its
// parent) and reached through g_pMapEditorNewTriggerWnd.
//
// Threads: main thread.
class CMapEditorNewTriggerWnd : public CMapEditorNewItemDialog
{
public:
    // The spinner's entries.
    static constexpr int32_t KIND_ENTRY_COUNT = 11;

    // Starts loading its layout at once.
    explicit CMapEditorNewTriggerWnd(MWin* parent);
    ~CMapEditorNewTriggerWnd() override;

    // Nothing: the dialog needs no record.
    void SetMessageData(CMessageData* data) override;

    // The trigger kind the spinner entry at position creates; -1 for a
    // position out of range.
    static int32_t GetKindOfEntry(int32_t position);
    // The string-table name of the entry's text; "" out of range.
    static const char* GetEntryTextName(int32_t position);
    // Create: the trigger of the chosen kind named with the name field's
    // text, added to the trigger manager and selected in the editor's list;
    // then the dialog hides. The new trigger's id, or -1 when none was made
    // (no trigger manager, no kind).
    int32_t Create() override;

protected:
    // The start-turn entry's text is a format taking the "General" word
    // "Turn"; the others are their table texts.
    std::string EntryText(int32_t position) override;
};

// Queues the new-trigger dialog (popup kind 26). 1 when queued; 0 (with a
// "WARNING: ") when the dialog was never made or there is no popup manager.
int OpenNewTriggerDialog();

// The map editor's new-trigger dialog; null while none exists.
extern CMapEditorNewTriggerWnd* g_pMapEditorNewTriggerWnd;
