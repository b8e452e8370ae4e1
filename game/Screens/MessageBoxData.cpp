/*
 * Holds what a message box shows and supplies the answer given while automatic turns run. The text
 * setters pass through one helper that turns null into an empty string, so readers only test for
 * empty. Objects go into smart pointers, which keep them alive as long as the record. The style
 * ties it together: it chooses the buttons, and GetAutoTurnResult derives the automatic answer
 * from it.
 */
#include "game/Screens/MessageBoxData.h"

#include "game/Defs/GameItemType.h"
#include "game/Objects/GameItem.h"

namespace
{
// Building a std::string from a null pointer is undefined, so the text setters below must not
// assign their argument directly.
std::string MessageBoxTextOrEmpty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

CMessageBoxData::CMessageBoxData() = default;

// The header only forward-declares CGameItem and CGameItemType; here their headers are included,
// so the held references are released through full types.
CMessageBoxData::~CMessageBoxData() = default;

void CMessageBoxData::SetWaitForResult(int32_t wait)
{
    CMessageData::SetWaitForResult(wait);
    // Zero does not undo the style: a record set to wait and then not to wait is still a Yes/No
    // box.
    if (wait != 0) {
        m_Style = MESSAGE_BOX_STYLE_YES_NO;
    }
}

void CMessageBoxData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t /*result*/)
{
}

void CMessageBoxData::SetCheckboxTitle(const char* text)
{
    m_CheckboxTitle = MessageBoxTextOrEmpty(text);
}

void CMessageBoxData::SetButton1Text(const char* text)
{
    m_Button1Text = MessageBoxTextOrEmpty(text);
}

void CMessageBoxData::SetButton2Text(const char* text)
{
    m_Button2Text = MessageBoxTextOrEmpty(text);
}

void CMessageBoxData::SetButton3Text(const char* text)
{
    m_Button3Text = MessageBoxTextOrEmpty(text);
}

void CMessageBoxData::SetButtonToolTip(int32_t button, const char* text)
{
    if (button >= 1 && button <= 3) {
        // Buttons count from 1, the array from 0: button 3 is stored in slot 2, while 0 and 4
        // store nothing.
        m_ButtonToolTips[button - 1] = MessageBoxTextOrEmpty(text);
    }
}

const std::string& CMessageBoxData::GetButtonToolTip(int32_t button) const
{
    // Static because the function returns a reference, which must outlive the call for an index
    // out of range too.
    static const std::string none;
    return button >= 1 && button <= 3 ? m_ButtonToolTips[button - 1] : none;
}

void CMessageBoxData::SetShowSound(const char* name)
{
    m_ShowSound = MessageBoxTextOrEmpty(name);
}

void CMessageBoxData::SetSound(const char* name)
{
    m_Sound = MessageBoxTextOrEmpty(name);
}

void CMessageBoxData::SetTile(int32_t column, int32_t row)
{
    m_TileColumn = column;
    m_TileRow = row;
}

void CMessageBoxData::SetUnit(CCoreRefCount* object)
{
    m_Unit.Reset(object);
}

void CMessageBoxData::SetItem(CGameItem* item)
{
    m_Item.Reset(item);
}

void CMessageBoxData::SetItemType(CGameItemType* type)
{
    m_ItemType.Reset(type);
}

int32_t CMessageBoxData::GetAutoTurnResult() const
{
    switch (m_Style) {
    case MESSAGE_BOX_STYLE_OK:
        return MESSAGE_BOX_RESULT_OK;
    case MESSAGE_BOX_STYLE_YES_NO:
        return MESSAGE_BOX_RESULT_NO;
    case MESSAGE_BOX_STYLE_ACCEPT_CANCEL:
        return MESSAGE_BOX_RESULT_CANCEL;
    case MESSAGE_BOX_STYLE_TWO_CUSTOM:
        return MESSAGE_BOX_RESULT_CUSTOM1;
    // Styles 4 and 5 end here. The result 0 is a real answer (OK), so "no answer" has to be
    // negative.
    default:
        return -1;
    }
}
