#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>
#include <string>

class CCoreRefCount;
class CCustomListBox;
class CLoadEntryWnd;
struct SDateTime;

// The one load and save dialog (popup kind 19, "LoadWnd") over the current
// screen: it lists saved games, online saves, maps, tile designs, particle
// effects or custom factions as rows and offers up to three buttons whose
// roles the caller chooses (CLoadWndMessage). A click answers the caller
// with a CLoadWndReturnMessage handed to its SetMessageData at once; the
// dialog itself never reads, writes or deletes a file.
//
// Save answers with the selected row only while the name field still holds
// that row's title: a name typed over it is a save under a new name (no
// object), so that a click never overwrites the selected file with another
// name's intent. The caller confirms any overwrite itself.
//
// Made hidden by the shell's set-up screens and registered as the kind's
// window; its rows' texture pack loads with its own.
//
// Ownership: the list owns the rows; each row holds its object with a
// reference, which the dialog lets go of as soon as the rows leave the
// list. The caller is held by a handle.
//
// Threads: main thread.
class CLoadWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_SCREEN_BACK = 0;
    static constexpr uint32_t CONTROL_DIALOG_BACK = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;
    static constexpr uint32_t CONTROL_NAME_PANEL = 3;
    static constexpr uint32_t CONTROL_NAME_FIELD = 4;
    static constexpr uint32_t CONTROL_LIST = 5;
    static constexpr uint32_t CONTROL_BUTTON_1 = 6;
    static constexpr uint32_t CONTROL_BUTTON_2 = 7;
    static constexpr uint32_t CONTROL_BUTTON_3 = 8;
    static constexpr uint32_t BUTTON_COUNT = 3;

    static constexpr int32_t MODE_SAVE = 0;
    static constexpr int32_t MODE_LOAD = 1;

    static constexpr int32_t KIND_NONE = 0;
    static constexpr int32_t KIND_SAVED_GAMES = 1;
    static constexpr int32_t KIND_ONLINE_SAVES = 2;
    static constexpr int32_t KIND_MAPS = 3;
    static constexpr int32_t KIND_TILE_DESIGNS = 4;
    static constexpr int32_t KIND_PARTICLE_EFFECTS = 5;
    static constexpr int32_t KIND_CUSTOM_FACTIONS = 6;

    static constexpr int32_t ROLE_NONE = 0;
    static constexpr int32_t ROLE_DELETE = 1;
    static constexpr int32_t ROLE_CANCEL = 2;
    static constexpr int32_t ROLE_LOAD = 3;
    static constexpr int32_t ROLE_SAVE = 4;
    static constexpr int32_t ROLE_NEW = 5;
    static constexpr int32_t ROLE_HIDDEN = 6;

    // The characters the name field refuses: a name becomes a file name.
    static constexpr const char* REFUSED_NAME_CHARACTERS = "<>:\"/\\%?|.,*";

    // Registers as the kind's window.
    explicit CLoadWnd(MWin* parent);
    ~CLoadWnd() override;

    // Once: the controls from the layout, the list's owner, the name panel
    // hidden and the refused characters.
    void Initialize() override;
    // The row layout loaded and its texture pack queued once, then the base.
    void LoadResources() override;
    // 0 until the row layout's textures are loaded (with a draw manager);
    // the controls are made once the layouts are there.
    int PollResources() override;
    // Always through the parent too: a popup's end must reach the queue.
    void Hide(bool notifyParent = false) override;
    // A CLoadWndMessage sets roles, mode and kind (which lists), the initial
    // name and the caller; anything else is ignored.
    void SetMessageData(CMessageData* data) override;
    // The name field gets the initial name; the name panel shows in save
    // mode only.
    void Refresh() override;
    // The rows go (their objects let go of), then the base.
    void ReleaseResources() override;
    // Escape: Cancel.
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    // Enter: the default button, as a double click presses it.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The name field's text while the name panel shows; null otherwise. The
    // receivers of a Save read the name to save under here.
    const char* GetTypedName() const;

    // A row with these texts appended to the list (date when given); the
    // row takes a reference on the object. Null without a list control.
    CLoadEntryWnd* AddEntry(const char* picture, const char* title, const char* details, CCoreRefCount* object,
                            const SDateTime* date);
    // One file of the saved-game listing: a row for a readable saved game;
    // a file that does not open as one is left out with a "WARNING: " line
    // (and stays on disk).
    void AddSavedGame(const char* name, const char* timeText, const SDateTime& time, const char* path);

    // What the buttons do, by the role of the button at 0..2; nothing while
    // the dialog is hidden.
    void PressButton(uint32_t button);
    // Sets the title and lists what the kind lists; a kind outside 0..6 is
    // taken as 0 (nothing) with a "WARNING: " line.
    void SetKind(int32_t kind);

    CCustomListBox* GetList() const;
    // Null without a selection.
    CLoadEntryWnd* GetSelectedRow() const;
    int32_t GetKind() const { return m_Kind; }
    int32_t GetMode() const { return m_Mode; }
    int32_t GetRole(uint32_t button) const { return button < BUTTON_COUNT ? m_Roles[button] : ROLE_NONE; }
    int32_t GetDefaultButton() const { return m_DefaultButton; }
    // Null once the dialog closed or the caller was deleted.
    MWin* GetCaller() const { return m_Caller.Get(); }
    // The rows out of the list, their objects let go of at once, and the
    // name field emptied (also at the program's end, before the registries
    // the objects belong to go).
    void ClearRows();

private:
    void UpdateButtons();
    void ListCurrentKind();
    // Each kind's listing (LoadWndListings.cpp).
    void ListSavedGames();
    void ListOnlineSaves();
    void ListMaps();
    void ListTileDesigns();
    void ListParticleEffects();
    void ListCustomFactions();
    void DeleteSelected();
    void LoadSelected();
    void SaveSelectedOrTyped();
    // The answer to the caller's SetMessageData, inside this call.
    void SendAnswer(int32_t action, CCoreRefCount* object, const std::string& text);
    // Forgets the caller and hides.
    void Close();
    void ShowNamePanel(bool show);

    int32_t m_Roles[BUTTON_COUNT] = {ROLE_CANCEL, ROLE_HIDDEN, ROLE_LOAD};
    int32_t m_DefaultButton = -1;
    int32_t m_Mode = MODE_LOAD;
    int32_t m_Kind = KIND_NONE;
    std::string m_InitialName;
    CMWinHandle m_Caller;
    bool m_RowPackQueued = false;
};

// The one dialog; null before the shell made it and once it is deleted.
CLoadWnd* GetLoadWnd();
