/*
 * Stores an amount popup's default steps, range and anchor, and ignores value changes unless a
 * subclass overrides the handler.
 */
#include "game/Screens/BuyPopupWndMessageData.h"

CBuyPopupWndMessageData::CBuyPopupWndMessageData() : m_Steps{-50, -10, 10, 50}
{
}

CBuyPopupWndMessageData::~CBuyPopupWndMessageData() = default;

void CBuyPopupWndMessageData::OnValueChanged(int32_t /*change*/, int32_t /*cancelled*/)
{
}

void CBuyPopupWndMessageData::SetRange(int32_t minimum, int32_t maximum)
{
    m_Minimum = minimum;
    m_Maximum = maximum;
}

void CBuyPopupWndMessageData::SetAnchor(const platform::RECT* anchor)
{
    m_HasAnchor = anchor != nullptr;
    // Null leaves a zeroed rectangle; GetAnchor goes by the flag.
    m_Anchor = anchor != nullptr ? *anchor : platform::RECT{};
}
