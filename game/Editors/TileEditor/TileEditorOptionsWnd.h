#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CSpinner;
class CTileEditorWnd;

// The tile editor's options window (popup kind 33, "TileEditOptionsWnd"):
// whether the component grid's frame shows, the snap of the transform
// panel's rotation dials and the terrain of the view's ground tile. It keeps
// no setting of its own: every change goes straight to the tile editor
// window its message data named (the owner); Done lets go of it. The
// spinners and the check box keep their positions between openings.
//
// Made hidden by the tile editor window (its parent) and reached through
// g_pTileEditorOptionsWnd.
//
// Threads: main thread.
class CTileEditorOptionsWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_LIST_TITLE = 2;
    static constexpr uint32_t CONTROL_LIST = 3;
    static constexpr uint32_t CONTROL_SNAP_TITLE = 4;
    static constexpr uint32_t CONTROL_SNAP = 5;
    static constexpr uint32_t CONTROL_ENVIRONMENT_TITLE = 6;
    static constexpr uint32_t CONTROL_ENVIRONMENT = 7;
    static constexpr uint32_t CONTROL_DONE = 8;
    static constexpr uint32_t CONTROL_COUNT = 9;

    static constexpr uint32_t ENTRY_COUNT = 6;
    // Both spinners start at entry 2 (5 degrees; terrain 2).
    static constexpr uint32_t DEFAULT_ENTRY = 2;
    // The snap without an entry, and the environment without a spinner.
    static constexpr uint32_t DEFAULT_SNAP = 2;
    static constexpr int32_t DEFAULT_ENVIRONMENT = 2;
    static constexpr int32_t POPUP_KIND = 33;

    explicit CTileEditorOptionsWnd(MWin* parent);
    ~CTileEditorOptionsWnd() override;

    // Once: the controls, their texts, six entries in each spinner (both at
    // entry 2), the check box selected.
    void Initialize() override;
    // The first opening initialises the window.
    int PollResources() override;
    // Initialises the window first; a CTileEditorOptionsMessageData's
    // window becomes the owner (other data leaves the owner).
    void SetMessageData(CMessageData* data) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Degrees by the snap spinner's entry: 1, 2, 5, 10, 45, 90; 2 without
    // an entry.
    uint32_t GetRotationSnap() const;
    // The environment spinner's entry; 2 without the spinner.
    int32_t GetEnvironmentChoice() const;

    // Borrowed; null after Done and before an opening.
    CTileEditorWnd* GetOwner() const { return m_Owner; }
    void SetOwner(CTileEditorWnd* owner) { m_Owner = owner; }
    CSpinner* GetSnapSpinner() const { return m_SnapSpinner; }
    CSpinner* GetEnvironmentSpinner() const { return m_EnvironmentSpinner; }

private:
    void SetupControls();
    void ApplySpinners();
    void ToggleComponentGrid();

    CTileEditorWnd* m_Owner = nullptr;          // borrowed: the tile editor window lives as long as the program
    CSpinner* m_SnapSpinner = nullptr;          // control 5; children of the layout
    CSpinner* m_EnvironmentSpinner = nullptr;   // control 7
};

// Queues the options window (popup kind 33) with a record naming the tile
// editor window. 1 when queued; 0 without a popup manager.
int OpenTileEditorOptions(CTileEditorWnd* window);

// The tile editor's options window; null while none exists.
extern CTileEditorOptionsWnd* g_pTileEditorOptionsWnd;
