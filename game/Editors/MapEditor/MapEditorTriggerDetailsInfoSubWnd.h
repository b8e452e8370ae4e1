#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CGameTrigger;

// The trigger details' info page ("MapEditTriggerDetailsInfoSubWnd"): the
// trigger's name and the player it applies to, each in an entry field.
// An edit reaches the trigger as it is typed and once more on Done; a
// player id below -1 (no player) is shown and kept as -1 at once.
//
// Threads: main thread.
class CMapEditorTriggerDetailsInfoSubWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_NAME_TITLE = 0;
    static constexpr uint32_t CONTROL_PLAYER_TITLE = 1;
    static constexpr uint32_t CONTROL_NAME = 2;
    static constexpr uint32_t CONTROL_PLAYER = 3;
    // The lowest player id the page keeps (no player).
    static constexpr int32_t LOWEST_PLAYER_ID = -1;

    // Names its layout; LoadResources or Initialize loads it.
    explicit CMapEditorTriggerDetailsInfoSubWnd(MWin* parent);
    ~CMapEditorTriggerDetailsInfoSubWnd() override;

    // Once: the controls, their texts, and the trigger when one is held.
    void Initialize() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // trigger may be null; a reference is added, the previous one released.
    // On an initialised page a trigger's name and player id are shown.
    void SetTrigger(CGameTrigger* trigger);
    void ReleaseTrigger() { SetTrigger(nullptr); }
    // With a trigger on an initialised page: the name field becomes its
    // display and internal name, the player field its player id.
    void CommitEdits();
    // Borrowed; null when none is held.
    CGameTrigger* GetTrigger() const { return m_Trigger; }

    // The player id a field's text stands for: its leading number (as atoi
    // reads it, held to 32 bits), at least -1.
    static int32_t ParsePlayerId(const char* text);

private:
    void SetupControls();
    void ShowTrigger();
    void OnNameEdited();
    void OnPlayerEdited();

    CGameTrigger* m_Trigger = nullptr;   // one reference
};
