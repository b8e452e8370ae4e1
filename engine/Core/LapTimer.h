#pragma once

#include <cstdint>

#include "platform/os/Clock.h"

// A lap stopwatch over the performance counter: each Lap measures the time
// since the previous one (the first since construction). The thread helpers
// and the multiplayer code take their elapsed milliseconds from it.
class CLapTimer
{
public:
    CLapTimer() : m_Frequency(platform::GetPerformanceFrequency()), m_Previous(platform::GetPerformanceCounter())
    {
    }

    // Returns the lap in seconds; 0 when the counter has no frequency.
    double Lap() { return LapAt(platform::GetPerformanceCounter()); }

    // Lap with a counter reading the caller took.
    double LapAt(int64_t reading)
    {
        m_Current = reading;
        m_LapCounts = m_Current - m_Previous;
        m_Previous = m_Current;
        m_LapSeconds = m_Frequency > 0 ? double(m_LapCounts) / double(m_Frequency) : 0.0;
        // Whole milliseconds, truncated toward zero.
        m_LapMilliseconds = m_Frequency > 0 ? uint32_t(m_LapCounts * 1000 / m_Frequency) : 0;
        return m_LapSeconds;
    }

    uint32_t GetLapMilliseconds() const { return m_LapMilliseconds; }
    double GetLapSeconds() const { return m_LapSeconds; }

private:
    int64_t m_Current = 0;       // the latest reading
    int64_t m_LapCounts = 0;     // the last lap in counter units
    int64_t m_Frequency;         // counter units per second
    int64_t m_Previous;          // where the next lap starts
    double m_LapSeconds = 0.0;
    uint32_t m_LapMilliseconds = 0;
};
