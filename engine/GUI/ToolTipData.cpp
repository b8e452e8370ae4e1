/*
 * Builds tooltip payloads and compares them by text alone, so two with different window kinds or
 * refresh values can still count as the same.
 */
#include "engine/GUI/ToolTipData.h"

#include <cctype>

CToolTipData::CToolTipData(int32_t windowKind) : m_WindowKind(windowKind) {}

CToolTipData::CToolTipData(const CToolTipData& other)
    : CCoreRefCount(other),
      m_Text(other.m_Text),
      m_WindowKind(other.m_WindowKind),
      m_Refresh(other.m_Refresh),
      m_ExactPlacement(other.m_ExactPlacement)
{
}

CToolTipData::~CToolTipData() = default;

CToolTipData* CToolTipData::CToolTipDataWithText(const char* text, int32_t windowKind)
{
    CToolTipData* tip = new CToolTipData(windowKind);
    tip->SetText(text);
    return tip;
}

void CToolTipData::Clear()
{
    m_Text.clear();
    m_WindowKind = 0;
}

bool CToolTipData::IsEmpty() const
{
    return m_Text.empty();
}

bool CToolTipData::IsSameToolTip(const CToolTipData* other) const
{
    // Equal lengths let one index walk both strings below.
    if (other == nullptr || other->m_Text.size() != m_Text.size()) {
        return false;
    }
    for (size_t i = 0; i < m_Text.size(); ++i) {
        // tolower is undefined for negative values other than EOF, so bytes above 127 go through
        // unsigned char first.
        if (std::tolower(static_cast<unsigned char>(m_Text[i])) !=
            std::tolower(static_cast<unsigned char>(other->m_Text[i]))) {
            return false;
        }
    }
    return true;
}
