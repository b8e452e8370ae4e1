#pragma once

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
// Threads: main thread.
class CMapEditorNewRestrictionWnd : public CMapEditorNewItemDialog
{
public:
    // The spinner's entries; an entry's position is the kind it creates.
    static constexpr int32_t KIND_ENTRY_COUNT = 3;

    // Starts loading its layout at once.
    explicit CMapEditorNewRestrictionWnd(MWin* parent);
    ~CMapEditorNewRestrictionWnd() override;

    // Only initialises the dialog when needed: the record carries nothing.
    void SetMessageData(CMessageData* data) override;

    // The restriction kind the spinner entry at position creates; -1 out of
    // range.
    static int32_t GetKindOfEntry(int32_t position);
    // The string-table name of the entry's text; "" out of range.
    static const char* GetEntryTextName(int32_t position);
    // Create: the restriction of the chosen kind named with the name
    // field's text, for player 0, switched on, added to the trigger manager
    // and selected in the editor's list; then the dialog hides. The new
    // restriction's id, or -1 when none was made.
    int32_t Create() override;
};

// Queues the new-restriction dialog (popup kind 28) so that it may open over
// another popup. 1 when queued; 0 (with a "WARNING: ") when the dialog was
// never made or there is no popup manager.
int OpenNewRestrictionDialog();

// The map editor's new-restriction dialog; null while none exists.
extern CMapEditorNewRestrictionWnd* g_pMapEditorNewRestrictionWnd;
