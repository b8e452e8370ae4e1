#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct SDateTime;

// Leaves a short report behind when the program dies of a fatal signal
// (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS): a text file in the report
// folder with the product, version, signal, time, log file path and a
// backtrace. Then the signal is raised again with its default action, so the
// process ends (and dumps core) as it would have without the reporter. The
// file is named like "Game1_00-2012-10-21T18-05-10_34.txt": product and
// version with blanks dropped and characters file names cannot hold turned
// into '_', then the local time of the crash.
//
// The engine shell makes one at start-up; installing a second one chains:
// destroying it gives the handlers back to the first. The destructor removes
// the handlers.
//
// Threads: construct and destroy on the main thread (its alternate signal
// stack, for stack overflows, is installed there). The handler runs on the
// crashing thread, takes no lock and allocates nothing.
class CCrashReporter
{
public:
    // Called from inside the signal handler after the report was written, so
    // it must itself be safe there (no allocation, no locks, no stdio).
    using ReportHook = void (*)(int signalNumber, const char* reportPath, const char* timeText);

    // A non-empty reportFolder is used as it is, neither created nor tested: when
    // it does not exist no report can be written. An empty one becomes
    // "<shared folder>/Quentari/<productName>", created. An empty logFilePath
    // stands for "debug.err". extraText, when not empty, is copied into every
    // report.
    CCrashReporter(const std::string& productName, const std::string& versionText, const std::string& logFilePath,
                   const std::string& reportFolder, const std::string& extraText);
    virtual ~CCrashReporter();
    CCrashReporter(const CCrashReporter&) = delete;
    CCrashReporter& operator=(const CCrashReporter&) = delete;

    void SetReportHook(ReportHook hook) { m_ReportHook = hook; }

    const std::string& GetReportFolder() const { return m_ReportFolder; }

    // The file name (without folder) of a report for a crash at time.
    std::string BuildReportFileName(const SDateTime& time) const;

    // Writes the report for signalNumber now, without ending the process; the
    // signal handler's work. False when the report file could not be written.
    bool WriteReport(int signalNumber);

    // The full path of the last report written; empty before the first.
    const char* GetLastReportPath() const { return m_LastReportPath; }

private:
    struct SInstalled;   // the handlers and signal stack this reporter replaced

    static constexpr size_t MAX_REPORT_PATH = 4096;

    std::string m_ProductName;
    std::string m_VersionText;
    std::string m_LogFilePath;
    std::string m_ReportFolder;
    std::string m_PathPrefix;   // folder, '/', safe product and version: the name up to the time
    std::string m_ReportHead;   // the report's fixed lines, ready to write
    int64_t m_UtcOffsetSeconds = 0;   // local time at construction minus UTC
    ReportHook m_ReportHook = nullptr;
    char m_LastReportPath[MAX_REPORT_PATH] = {};
    std::unique_ptr<SInstalled> m_Installed;
};
