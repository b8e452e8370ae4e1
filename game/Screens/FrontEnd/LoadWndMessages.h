#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

class CCoreRefCount;
class MWin;

// The request that opens the load and save dialog (popup kind 19): who gets
// the answer, what is listed, whether it loads or saves, and the roles of
// the dialog's three buttons (CLoadWnd::ROLE_...), made by OpenLoadWnd.
//
// The caller is held by a handle: a window deleted while the request waits
// in the queue reads as no caller, and the dialog then answers nobody.
//
// Threads: main thread.
class CLoadWndMessage : public CMessageData
{
public:
    // roles: of the first, second and third button, as given (the dialog
    // maps a role outside 0..6 to Cancel).
    CLoadWndMessage(MWin* caller, int32_t defaultButton, int32_t mode, int32_t kind, int32_t role1, int32_t role2,
                    int32_t role3, const char* initialName);

    // Null when none was given or it has been deleted since.
    MWin* GetCaller() const { return m_Caller.Get(); }
    int32_t GetDefaultButton() const { return m_DefaultButton; }
    int32_t GetMode() const { return m_Mode; }
    int32_t GetKind() const { return m_Kind; }
    // button 0..2; 0 outside.
    int32_t GetRole(int32_t button) const;
    const std::string& GetInitialName() const { return m_InitialName; }

private:
    CMWinHandle m_Caller;
    int32_t m_DefaultButton;
    int32_t m_Mode;
    int32_t m_Kind;
    int32_t m_Roles[3];
    std::string m_InitialName;
};

// The dialog's answer, handed to the caller's SetMessageData inside the
// click: the role of the button pressed (Delete, Load or Save), the object
// the chosen row held and its title; a save under a new name carries no
// object and the typed name.
//
// Ownership: holds the entry object with a reference for its own life. The
// dialog drops its reference once the caller's SetMessageData returns: a
// caller that keeps the answer takes a reference of its own.
//
// Threads: main thread.
class CLoadWndReturnMessage : public CMessageData
{
public:
    static constexpr int32_t ACTION_DELETE = 1;
    static constexpr int32_t ACTION_LOAD = 3;
    static constexpr int32_t ACTION_SAVE = 4;

    CLoadWndReturnMessage(int32_t action, CCoreRefCount* entryObject, const char* text);

    int32_t GetAction() const { return m_Action; }
    // Borrowed from the message: a CGameSaveListItem (saved games), a
    // CMPSaveGameMsgData (online saves), a CMultiplayerMapData (maps), a
    // CTileDesign (tile designs) or a CFactionConfig (custom factions);
    // null for a new name and for particle effects.
    CCoreRefCount* GetEntryObject() const { return m_EntryObject.Get(); }
    const std::string& GetText() const { return m_Text; }

private:
    int32_t m_Action;
    SmartPtr<CCoreRefCount> m_EntryObject;
    std::string m_Text;
};
