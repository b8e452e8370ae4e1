#pragma once

#include "engine/GUI/EditFieldWin.h"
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
// The spinner keeps its last choice and the name field its last text
// between openings.
//
// Threads: main thread.
class CMapEditorNewTriggerWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = MAP_EDITOR_NEW_ITEM_TITLE;
    static constexpr uint32_t CONTROL_TYPE_TITLE = MAP_EDITOR_NEW_ITEM_TYPE_TITLE;
    static constexpr uint32_t CONTROL_TYPE = MAP_EDITOR_NEW_ITEM_TYPE;
    static constexpr uint32_t CONTROL_NAME_TITLE = MAP_EDITOR_NEW_ITEM_NAME_TITLE;
    static constexpr uint32_t CONTROL_NAME = MAP_EDITOR_NEW_ITEM_NAME;
    static constexpr uint32_t CONTROL_CANCEL = MAP_EDITOR_NEW_ITEM_CANCEL;
    static constexpr uint32_t CONTROL_CREATE = MAP_EDITOR_NEW_ITEM_CREATE;
    // The spinner's entries.
    static constexpr int32_t KIND_ENTRY_COUNT = 11;

    // Starts loading its layout at once.
    explicit CMapEditorNewTriggerWnd(MWin* parent);
    ~CMapEditorNewTriggerWnd() override;

    // Once: the controls from the layout, their texts, the preset name and
    // the kinds, then the base's.
    void Initialize() override;
    // Initialises the dialog once its layout is there.
    int PollResources() override;
    // Nothing: the dialog needs no record.
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The trigger kind the spinner entry at position creates; -1 for a
    // position out of range.
    static int32_t GetKindOfEntry(int32_t position);
    // The string-table name of the entry's text; "" out of range.
    static const char* GetEntryTextName(int32_t position);
    // Create: the trigger of the chosen kind named with the name field's
    // text, added to the trigger manager and selected in the editor's list;
    // then the dialog hides. The new trigger's id, or -1 when none was made
    // (no trigger manager, no kind).
    int32_t Create();
    // The spinner's position (-1 without the spinner or before set-up).
    int32_t GetChosenEntry() const;
    void SetChosenEntry(int32_t position);
    // The name field's text ("" without the field).
    std::string GetNameText() const;
    void SetNameText(const char* text);

private:
    void SetupControls();
};

// Queues the new-trigger dialog (popup kind 26). 1 when queued; 0 (with a
// "WARNING: ") when the dialog was never made or there is no popup manager.
int OpenNewTriggerDialog();

// The map editor's new-trigger dialog; null while none exists.
extern CMapEditorNewTriggerWnd* g_pMapEditorNewTriggerWnd;
