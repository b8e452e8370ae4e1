#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CZipWriter;
struct SDateTime;

// What a crash dump says about the fatal signal: the exception information
// the report hook is given.
struct SCrashRecord
{
    int signalNumber = 0;
    int signalCode = 0;          // the signal's si_code
    uint64_t faultAddress = 0;
    std::string exceptionName;   // "EXCEPTION_ACCESS_VIOLATION", ... or "UNKNOWN_EXCEPTION"
};

// Leaves a report behind when the program dies of a fatal signal (SIGSEGV,
// SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGTRAP), in two steps:
//
// - In the signal handler, only what is safe there: a dump in our own text
//   format ("<product><version>-<time>.dmp" in the report folder: product,
//   version, time, signal, si_code, fault address, exception name, registers,
//   backtrace and the memory map) and, beside it ("<same>.err"), a copy of
//   the log file. The copy is needed because the next start empties the log
//   before the reporter is made. Then the signal is raised again with its
//   default action, so the process ends (and dumps core) as it would have
//   without the reporter.
// - At the next start, the construction: every dump of ours in the report
//   folder becomes the ZIP archive "<product><version>-<time>.zip" holding
//   the dump and the log copy under the log's file name ("debug.err"), with
//   "-PASSWORD" and "-USERNAME" values masked; the loose files are deleted,
//   and the report hook is given the archive. A hook set later gets the
//   archives made before it was set.
//
// The names are the product and version with blanks dropped and characters
// file names cannot hold turned into '_', then the local time of the crash:
// "Game1_00-2012-10-21T18-05-10_34.dmp".
//
// The engine shell makes one at start-up; installing a second one chains:
// destroying it gives the handlers back to the first. The destructor removes
// the handlers.
//
// Threads: construct, set the hook and destroy on the main thread (its
// alternate signal stack, for stack overflows, is installed there). The
// handler runs on the crashing thread, takes no lock and allocates nothing;
// a second thread faulting while it writes waits to be ended with it.
class CCrashReporter
{
public:
    // Called on the main thread at the start after a crash, never in the
    // signal handler: exception is the dump's signal record, timeText the
    // crash time as "2012-10-21T18:05:10.34".
    using ReportHook = void (*)(const SCrashRecord& exception, const char* archivePath, const char* timeText);

    // A non-empty reportFolder is used as it is, neither created nor tested:
    // when it does not exist no dump can be written and nothing is archived.
    // An empty one becomes "<shared folder>/Quentari/<productName>", created.
    // An empty logFilePath puts no log in the reports. extraText, when not
    // empty, is copied into every dump. Archives the dumps a crash left.
    CCrashReporter(const std::string& productName, const std::string& versionText, const std::string& logFilePath,
                   const std::string& reportFolder, const std::string& extraText);
    virtual ~CCrashReporter();
    CCrashReporter(const CCrashReporter&) = delete;
    CCrashReporter& operator=(const CCrashReporter&) = delete;

    // The hook is first given every archive made so far that no hook has
    // been given yet.
    void SetReportHook(ReportHook hook);

    const std::string& GetReportFolder() const { return m_ReportFolder; }
    const std::string& GetLogFilePath() const { return m_LogFilePath; }

    // The file name (without folder) of a dump for a crash at time.
    std::string BuildDumpFileName(const SDateTime& time) const;

    // Writes the dump (and the log copy) for a signal now, without ending the
    // process: the signal handler's work. info and context (a ucontext_t)
    // may be null. False when the dump could not be written.
    bool WriteDump(int signalNumber, const siginfo_t* info, const void* context);

    // The full path of the last dump written; empty before the first.
    const char* GetLastDumpPath() const { return m_LastDumpPath; }

    // Turns every dump of ours in the report folder into its archive (see the
    // class comment); the number of archives made. Dumps whose archive cannot
    // be written are logged and kept for the next start.
    int ArchivePendingDumps();

    // Writes the archive for one dump: the dump, the log copy when there is
    // one, then what AddReportFiles adds. The archive path on success (also
    // kept as GetArchivePath), empty on failure.
    std::string ZipReport(const std::string& dumpPath);

    // The path of the last archive made; empty before the first.
    const std::string& GetArchivePath() const { return m_ArchivePath; }

    // Gives the hook, when one is set, the record, the last archive and timeText.
    void CallReportHook(const SCrashRecord& exception, const std::string& timeText);

protected:
    // For a reporter that sends more with each report: adds entries to the
    // open archive. Nothing here.
    virtual void AddReportFiles(CZipWriter& archive);

private:
    struct SInstalled;   // the handlers and signal stack this reporter replaced
    struct SUnreported
    {
        SCrashRecord record;
        std::string archivePath;
        std::string timeText;
    };

    static constexpr size_t MAX_DUMP_PATH = 4096;

    std::string m_ProductName;
    std::string m_VersionText;
    std::string m_LogFilePath;
    std::string m_ReportFolder;
    std::string m_PathPrefix;   // folder, '/', safe product and version: the name up to the time
    std::string m_DumpHead;     // the dump's fixed lines, ready to write
    std::string m_ArchivePath;
    int64_t m_UtcOffsetSeconds = 0;   // local time at construction minus UTC
    uint64_t m_GuardBegin = 0;        // the main thread's stack guard zone
    uint64_t m_GuardEnd = 0;
    ReportHook m_ReportHook = nullptr;
    std::vector<SUnreported> m_Unreported;   // archives made while no hook was set
    char m_LastDumpPath[MAX_DUMP_PATH] = {};
    std::unique_ptr<SInstalled> m_Installed;
};
