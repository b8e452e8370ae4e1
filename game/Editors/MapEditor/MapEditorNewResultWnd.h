#pragma once

#include "game/Editors/MapEditor/MapEditorNewItemDialog.h"

#include <cstdint>
#include <string>

class CGameTrigger;
class CMessageData;

// The new-result dialog (popup kind 27, "MapEditorNewResultWnd"): a kind
// spinner, a name field, Cancel and Create. Create makes a result of the
// chosen kind, presets its fields, names it and adds it to the target
// trigger (the trigger-details window's). Made hidden by the map editor
// window (its parent) and reached through g_pMapEditorNewResultWnd.
//
// The spinner keeps its last choice and the name field its last text
// between openings; the target trigger only lasts one opening.
//
// Threads: main thread.
class CMapEditorNewResultWnd : public CMapEditorNewItemDialog
{
public:
    static constexpr int32_t KIND_ENTRY_COUNT = 12;
    // The LiftFOW preset's map size when the world has no sector mapper.
    static constexpr int32_t FALLBACK_MAP_SIZE = 100;

    // Starts loading its layout at once.
    explicit CMapEditorNewResultWnd(MWin* parent);
    ~CMapEditorNewResultWnd() override;

    // A CMapEditorNewResultMessageData: its trigger becomes the target (the
    // one held before released). Any other record changes nothing.
    void SetMessageData(CMessageData* data) override;

    // The result kind the spinner entry at position creates; -1 out of
    // range.
    static int32_t GetKindOfEntry(int32_t position);
    // The string-table name of the entry's text; "" out of range.
    static const char* GetEntryTextName(int32_t position);
    // Create: with a target trigger, the result of the chosen kind with its
    // kind's presets and the name field's text as its internal name, added
    // to the trigger; then the target is let go and the dialog hides. 1
    // when a result was added.
    int32_t Create() override;
    // Cancel: the target let go, the dialog hidden.
    void Cancel() override;
    // Borrowed; null when none is held.
    CGameTrigger* GetTargetTrigger() const { return m_Target; }
    // trigger may be null; a reference is added, the previous one released.
    void SetTargetTrigger(CGameTrigger* trigger);

private:
    CGameTrigger* m_Target = nullptr;   // one reference
};

// Queues the new-result dialog (popup kind 27) for the trigger (a
// reference held by the request's record) so that it may open over the
// trigger details. 1 when queued; 0 (with a "WARNING: ") when the dialog
// was never made or there is no popup manager.
int OpenNewResultDialog(CGameTrigger* trigger);

// The map editor's new-result dialog; null while none exists.
extern CMapEditorNewResultWnd* g_pMapEditorNewResultWnd;
