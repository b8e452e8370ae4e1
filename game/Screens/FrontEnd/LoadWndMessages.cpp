/*
 * Builds the request that opens the load and save dialog and the answer it hands back, storing a
 * null text as an empty string so that both getters can return a reference.
 */
#include "game/Screens/FrontEnd/LoadWndMessages.h"

#include "engine/Core/CoreRefCount.h"

CLoadWndMessage::CLoadWndMessage(MWin* caller, int32_t defaultButton, int32_t mode, int32_t kind, int32_t role1,
                                 int32_t role2, int32_t role3, const char* initialName)
    : m_Caller(caller), m_DefaultButton(defaultButton), m_Mode(mode), m_Kind(kind), m_Roles{role1, role2, role3},
      m_InitialName(initialName != nullptr ? initialName : "")
{
}

int32_t CLoadWndMessage::GetRole(int32_t button) const
{
    // An index of 3 or -1 gives 0 instead of reading past the array.
    return button >= 0 && button < 3 ? m_Roles[button] : 0;
}

CLoadWndReturnMessage::CLoadWndReturnMessage(int32_t action, CCoreRefCount* entryObject, const char* text)
    : m_Action(action), m_EntryObject(entryObject), m_Text(text != nullptr ? text : "")
{
}
