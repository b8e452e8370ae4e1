/*
 * Fills the record's fields; the text setters share one helper that copies the string, so the
 * caller need not keep its buffer.
 */
#include "engine/GUI/MessageData.h"

namespace
{
void StoreText(std::string& field, const char* text)
{
    // Assigning a null pointer to a std::string is undefined, so null is caught first.
    if (text == nullptr) {
        field.clear();
    } else {
        field = text;
    }
}
} // namespace

void CMessageData::SetWaitForResult(int32_t wait)
{
    m_WaitForResult = wait;
    // Zero resets only the flag: after a call with 1 and then 0, the state is still STATE_WAITING.
    if (wait != 0) {
        m_State = STATE_WAITING;
    }
}

void CMessageData::OnResult(MWin* /*window*/, int32_t /*result*/)
{
}

int32_t CMessageData::GetExtraValue()
{
    return 0;
}

void CMessageData::SetPicture(const char* path)
{
    StoreText(m_Picture, path);
}

void CMessageData::SetMessageText(const char* text)
{
    StoreText(m_MessageText, text);
}

void CMessageData::SetFurtherText(const char* text)
{
    StoreText(m_FurtherText, text);
}

void CMessageData::SetExtraText(const char* text)
{
    StoreText(m_ExtraText, text);
}

void CMessageData::SetTitle(const char* text)
{
    StoreText(m_Title, text);
}

void CMessageData::SetSecondFurtherText(const char* text)
{
    StoreText(m_SecondFurtherText, text);
}

void CMessageData::SetNameText(const char* text)
{
    StoreText(m_NameText, text);
}

void CMessageData::SetOptionalNameText(int32_t flag, const char* text)
{
    m_NameFlag = flag;
    // SetNameText writes the same field, so a zero flag also erases a name stored through it, and
    // the passed text is ignored.
    if (flag != 0) {
        StoreText(m_NameText, text);
    } else {
        m_NameText.clear();
    }
}

void CMessageData::SetIdPair(int32_t first, int32_t second)
{
    m_IdFirst = first;
    m_IdSecond = second;
}
