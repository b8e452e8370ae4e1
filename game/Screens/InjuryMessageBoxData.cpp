/*
 * Copies the texts of an injury report into fixed buffers and queues the record as a popup.
 * CopyInjuryReportText keeps a byte for the terminator and lets CutInjuryReportLength choose where
 * a long text ends.
 */
#include "game/Screens/InjuryMessageBoxData.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"

#include <cstring>

namespace
{
constexpr int32_t INJURY_REPORT_POPUP_KIND = 64;

template <size_t N>
void CopyInjuryReportText(char (&target)[N], const char* text)
{
    const size_t length = CutInjuryReportLength(text, N - 1);
    if (length > 0) {
        std::memcpy(target, text, length);
    }
    target[length] = '\0';
}
} // namespace

CInjuryMessageBoxData::CInjuryMessageBoxData(int32_t unitId, const char* title, const char* message,
                                             int32_t injuryId)
    : m_UnitId(unitId), m_InjuryId(injuryId)
{
    CopyInjuryReportText(m_Title, title);
    CopyInjuryReportText(m_Message, message);
}

size_t CutInjuryReportLength(const char* text, size_t max)
{
    if (text == nullptr) {
        return 0;
    }
    // Looking one byte past max tells a text that just fits from a longer one. With max 4, "abcé"
    // has 5 bytes; text[4] is a continuation byte, so the cut steps back to 3 and the whole é is
    // dropped.
    size_t length = strnlen(text, max + 1);
    if (length <= max) {
        return length;
    }
    length = max;
    // Back to the lead byte when the cut falls on a continuation byte.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
}

void ShowInjuryReport(int32_t unitId, const char* title, const char* message, int32_t injuryId)
{
    SmartPtr<CInjuryMessageBoxData> report(new CInjuryMessageBoxData(unitId, title, message, injuryId));
    QueueGamePopup(INJURY_REPORT_POPUP_KIND, report.Get(), false);
}
