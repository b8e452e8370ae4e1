/*
 * Measures elapsed time with the performance counter and turns it into a line of text with a
 * readable unit. Report takes the time, FormatReport stores the line in m_ReportText, and
 * GetReportText hands out a copy. Restart moves the starting point but leaves the last text in
 * place.
 */
#include "engine/Core/TimeBlock.h"

#include "platform/os/Clock.h"

#include <cstdio>

namespace
{
// Where a report's text would go; the profiling builds that wrote it out are
// gone, and the text is kept for GetReportText.
void OutputReport(const std::string& text)
{
    (void)text;
}
} // namespace

// m_Last copies m_Start, so m_Start must stay declared before it: members initialise in
// declaration order.
CTimeBlock::CTimeBlock(const char* name, int reportWhenDestroyed)
    : m_Frequency(platform::GetPerformanceFrequency()),
      m_Start(platform::GetPerformanceCounter()),
      m_Last(m_Start),
      m_Name(name),
      m_ReportWhenDestroyed(reportWhenDestroyed)
{
}

CTimeBlock::~CTimeBlock()
{
    if (m_ReportWhenDestroyed != 0) {
        // Qualified: a derived class is already gone here.
        CTimeBlock::Report(0.0);
    }
}

void CTimeBlock::Report(double seconds)
{
    if (seconds == 0.0) {
        seconds = GetElapsedSeconds();
    }
    if (FormatReport(seconds) != 0) {
        OutputReport(m_ReportText);
    }
}

std::string CTimeBlock::GetReportText() const
{
    return m_ReportText;
}

int CTimeBlock::FormatReport(double seconds)
{
    // Picks the largest unit that keeps the value at 1 or more before rounding: 0.0025 s becomes
    // 2.50ms. Anything below a microsecond, zero included, prints in ns.
    double value = seconds;
    const char* unit = "s";
    if (seconds < 0.000001) {
        value = seconds * 1000000000.0;
        unit = "ns";
    } else if (seconds < 0.001) {
        value = seconds * 1000000.0;
        unit = "us";
    } else if (seconds < 1.0) {
        value = seconds * 1000.0;
        unit = "ms";
    }
    const char* name = m_Name != nullptr ? m_Name : "";
    m_ReportText.clear();
    // The first call only measures the length; the second writes into the sized string, its
    // terminator landing on the string's own.
    const int length = std::snprintf(nullptr, 0, "%s %0.2lf%s\n", name, value, unit);
    if (length > 0) {
        m_ReportText.resize(size_t(length));
        std::snprintf(m_ReportText.data(), m_ReportText.size() + 1, "%s %0.2lf%s\n", name, value, unit);
    }
    return m_ReportText.empty() ? 0 : 1;
}

void CTimeBlock::Restart()
{
    m_Frequency = platform::GetPerformanceFrequency();
    m_Start = platform::GetPerformanceCounter();
    m_Last = m_Start;
}

double CTimeBlock::GetElapsedSeconds()
{
    m_Last = platform::GetPerformanceCounter();
    // Avoids a division by zero; the report then shows 0.00ns.
    if (m_Frequency <= 0) {
        return 0.0;
    }
    return double(m_Last - m_Start) / double(m_Frequency);
}
