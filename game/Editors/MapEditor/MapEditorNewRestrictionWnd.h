#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "game/Editors/MapEditor/MapEditorNewItemDialog.h"

#include <cstdint>
#include <string>

class CMessageData;

// The new-restriction dialog (popup kind 28, "MapEditorNewRestrictionWnd",
// on the new-trigger dialog's layout): a kind spinner, a name field, Cancel
// and Create. Create makes a restriction of the chosen kind in the world's
// trigger manager, names it, switches it on and selects it in the editor's
// restriction list. Made hidden by the map editor window (its parent) and
// reached through g_pMapEditorNewRestrictionWnd.
//
// The spinner keeps its last choice and the name field its last text
// between openings.
//
// Threads: main thread.
class CMapEditorNewRestrictionWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = MAP_EDITOR_NEW_ITEM_TITLE;
    static constexpr uint32_t CONTROL_TYPE_TITLE = MAP_EDITOR_NEW_ITEM_TYPE_TITLE;
    static constexpr uint32_t CONTROL_TYPE = MAP_EDITOR_NEW_ITEM_TYPE;
    static constexpr uint32_t CONTROL_NAME_TITLE = MAP_EDITOR_NEW_ITEM_NAME_TITLE;
    static constexpr uint32_t CONTROL_NAME = MAP_EDITOR_NEW_ITEM_NAME;
    static constexpr uint32_t CONTROL_CANCEL = MAP_EDITOR_NEW_ITEM_CANCEL;
    static constexpr uint32_t CONTROL_CREATE = MAP_EDITOR_NEW_ITEM_CREATE;
    // The spinner's entries; an entry's position is the kind it creates.
    static constexpr int32_t KIND_ENTRY_COUNT = 3;

    // Starts loading its layout at once.
    explicit CMapEditorNewRestrictionWnd(MWin* parent);
    ~CMapEditorNewRestrictionWnd() override;

    // Once: the controls from the layout, their texts, the preset name and
    // the kinds, then the base's.
    void Initialize() override;
    // Initialises the dialog once its layout is there.
    int PollResources() override;
    // Only initialises the dialog when needed: the record carries nothing.
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The string-table name of the entry's text; "" out of range.
    static const char* GetEntryTextName(int32_t position);
    // Create: the restriction of the chosen kind named with the name
    // field's text, for player 0, switched on, added to the trigger manager
    // and selected in the editor's list; then the dialog hides. The new
    // restriction's id, or -1 when none was made.
    int32_t Create();
    int32_t GetChosenEntry() const;
    void SetChosenEntry(int32_t position);
    std::string GetNameText() const;
    void SetNameText(const char* text);

private:
    void SetupControls();
};

// Queues the new-restriction dialog (popup kind 28) so that it may open over
// another popup. 1 when queued; 0 (with a "WARNING: ") when the dialog was
// never made or there is no popup manager.
int OpenNewRestrictionDialog();

// The map editor's new-restriction dialog; null while none exists.
extern CMapEditorNewRestrictionWnd* g_pMapEditorNewRestrictionWnd;
