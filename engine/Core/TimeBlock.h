#pragma once

#include <cstdint>
#include <string>

// A named profiling stopwatch: made at the start of a costly operation, it
// formats "<name> <value><unit>\n" with the elapsed time, scaled to ns, us,
// ms or s, and (when asked) does so when destroyed. The names passed end in
// ": ", so a line reads the name, two blanks, the value and the unit.
//
// Threads: one thread per object.
class CTimeBlock
{
public:
    // name is borrowed and must outlive the block (a string literal).
    explicit CTimeBlock(const char* name, int reportWhenDestroyed = 1);
    virtual ~CTimeBlock();

    // seconds exactly 0 measures the time since the start; otherwise the given
    // seconds are reported. The text stays readable through GetReportText.
    virtual void Report(double seconds);
    virtual std::string GetReportText() const;
    // 1 when the text came out non-empty.
    virtual int FormatReport(double seconds);

    void Restart();
    double GetElapsedSeconds();
    const char* GetName() const { return m_Name; }

private:
    int64_t m_Frequency;
    int64_t m_Start;
    int64_t m_Last;
    const char* m_Name;
    std::string m_ReportText;
    int m_ReportWhenDestroyed;
};
