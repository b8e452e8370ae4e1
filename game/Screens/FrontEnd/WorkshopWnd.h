#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

// The workshop menu (popup kind 12, "WorkshopWnd"), the door to the editors
// from the title menu: the tile editor, the map editor, the particle editor
// and the faction editor, Back to the title, a line describing the button
// under the mouse and the animated logo. An editor's button sets the game
// context's game type for it and mutes the music, event music and sound
// effects while the editor runs; only Back switches them on again. Made
// hidden by the shell's front-end creation and registered as the kind's
// window; the editors come back to it through OpenWorkshopMenu.
//
// Threads: the game thread.
class CWorkshopWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TILE_EDITOR = 0;
    static constexpr uint32_t CONTROL_MAP_EDITOR = 1;
    static constexpr uint32_t CONTROL_PARTICLE_EDITOR = 2;
    static constexpr uint32_t CONTROL_FACTION_EDITOR = 3;
    static constexpr uint32_t CONTROL_BACK = 9;
    static constexpr uint32_t CONTROL_DESCRIPTION = 10;
    static constexpr uint32_t CONTROL_LOGO = 11;

    static constexpr const char* TEXT_TABLE = "WorkshopWnd";
    static constexpr const char* LOGO_MOVIE = "Movies//Logo.bik";
    static constexpr uint32_t LOGO_TINT = 0x64FFFFFF;

    // Registers as the popup kind's window.
    explicit CWorkshopWnd(MWin* parent);
    ~CWorkshopWnd() override;

    // Once: the controls from the layout, their texts, the buttons basic
    // mode greys, the logo movie and the workshop's own description.
    void Initialize() override;
    // The controls are made the first time the popup manager asks, once the
    // layout is there.
    int PollResources() override;
    // A button plays the button sound and acts (OnButton); the pointer over
    // a button puts its description on the description line. Both answer
    // 1, as do the mouse moves and clicks; the rest 0.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The action of a button (its control index): the editor's popup
    // queued, the game type set, the sounds muted and the menu hidden; Back
    // queues the title, unmutes and hides. Other indices do nothing.
    void OnButton(uint32_t index);
    // The description's key of a control ("" for a control without one).
    static const char* GetDescriptionKey(uint32_t index);

    // Music, event music and sound effects off (muted) or on again; nothing
    // without the sound system.
    static void SetEditorSoundsMuted(bool muted);

private:
    void BuildLayout();
};

// The one workshop menu; null before the shell made it and once it is
// deleted.
CWorkshopWnd* GetWorkshopWnd();

// Queues the workshop menu (kind 12) with an empty message; nothing without
// the popup manager. The editors return to the workshop through it.
void OpenWorkshopMenu();
