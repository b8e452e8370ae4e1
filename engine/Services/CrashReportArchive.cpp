// The crash reporter's work at the start after a crash: the dumps the signal
// handler left become archives, and the report hook hears of them. None of
// this may run in the handler (it allocates, zips and logs).
#include "engine/Services/CrashReporter.h"

#include "platform/os/TextFile.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/ZipWriter.h"
#include "engine/Services/CommandLineParser.h"
#include "engine/Services/CrashDumpText.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
constexpr const char DUMP_EXTENSION[] = ".dmp";
constexpr const char LOG_COPY_EXTENSION[] = ".err";
constexpr size_t EXTENSION_CHARS = 4;

// The options whose values a report must not carry.
const char* const SECRET_OPTIONS[] = {"PASSWORD", "USERNAME"};

std::string StemOf(const std::string& dumpPath)
{
    return dumpPath.substr(0, dumpPath.size() - EXTENSION_CHARS);
}

// The text after "name: " on the first line that starts so, up to the line's
// end; empty when no line does.
std::string FindField(const std::string& dump, const char* name)
{
    const std::string key = std::string("\n") + name + ": ";
    const size_t pos = dump.find(key);
    if (pos == std::string::npos) {
        return std::string();
    }
    const size_t begin = pos + key.size();
    const size_t end = dump.find('\n', begin);
    return dump.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The signal record and display time of a dump of ours; false for a file
// that is not one (another program's dump is left alone).
bool ReadDumpRecord(const std::string& dumpPath, SCrashRecord& record, std::string& timeText)
{
    std::string dump;
    if (platform::ReadTextFile(dumpPath, dump) != platform::TEXT_FILE_READ_OK) {
        return false;
    }
    const std::string firstLine = dump.substr(0, dump.find('\n'));
    if (firstLine != CRASH_DUMP_FIRST_LINE) {
        return false;
    }
    timeText = FindField(dump, "Time");
    record.signalNumber = std::atoi(FindField(dump, "Signal").c_str());
    record.signalCode = std::atoi(FindField(dump, "Code").c_str());
    record.faultAddress = std::strtoull(FindField(dump, "Address").c_str(), nullptr, 16);
    record.exceptionName = FindField(dump, "Exception");
    if (record.exceptionName.empty()) {
        record.exceptionName = "UNKNOWN_EXCEPTION";
    }
    return true;
}

// The log with the secret options' values masked line by line: the rule
// reads words up to blanks, so each line is masked without its line break,
// which would otherwise be taken into its last word.
std::string MaskLogSecrets(const std::string& log)
{
    std::string masked;
    masked.reserve(log.size());
    size_t pos = 0;
    while (pos < log.size()) {
        size_t end = log.find('\n', pos);
        end = end == std::string::npos ? log.size() : end;
        size_t textEnd = end;
        if (textEnd > pos && log[textEnd - 1] == '\r') {
            --textEnd;
        }
        std::string line = log.substr(pos, textEnd - pos);
        for (const char* option : SECRET_OPTIONS) {
            line = MaskCommandLineOption(line, option);
        }
        masked += line;
        masked.append(log, textEnd, end - textEnd + (end < log.size() ? 1 : 0));
        pos = end + 1;
    }
    return masked;
}
} // namespace

void CCrashReporter::SetReportHook(ReportHook hook)
{
    m_ReportHook = hook;
    if (!m_ReportHook) {
        return;
    }
    std::vector<SUnreported> unreported;
    unreported.swap(m_Unreported);
    for (const SUnreported& report : unreported) {
        m_ReportHook(report.record, report.archivePath.c_str(), report.timeText.c_str());
    }
}

int CCrashReporter::ArchivePendingDumps()
{
    std::vector<std::string> dumps;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(m_ReportFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        std::error_code typeError;
        if (path.extension() == DUMP_EXTENSION && entry->is_regular_file(typeError)) {
            dumps.push_back(path.string());
        }
    }
    // Oldest first: the names end in their time stamps.
    std::sort(dumps.begin(), dumps.end());

    int archived = 0;
    for (const std::string& dumpPath : dumps) {
        SCrashRecord record;
        std::string timeText;
        if (!ReadDumpRecord(dumpPath, record, timeText)) {
            continue;
        }
        const std::string archivePath = ZipReport(dumpPath);
        if (archivePath.empty()) {
            continue;
        }
        std::error_code removeError;
        std::filesystem::remove(dumpPath, removeError);
        std::filesystem::remove(StemOf(dumpPath) + LOG_COPY_EXTENSION, removeError);
        DebugMessage("The last run crashed (%s, %s); its report is %s", timeText.c_str(),
                     record.exceptionName.c_str(), archivePath.c_str());
        ++archived;
        if (m_ReportHook) {
            CallReportHook(record, timeText);
        } else {
            m_Unreported.push_back(SUnreported{record, archivePath, timeText});
        }
    }
    return archived;
}

std::string CCrashReporter::ZipReport(const std::string& dumpPath)
{
    // Only the extension goes: the folder may hold ".dmp" in its own name.
    const std::string archivePath = StemOf(dumpPath) + ".zip";
    CZipWriter archive;
    if (!archive.Open(archivePath.c_str())) {
        EchoDebugMessage("ERROR: CCrashReporter: cannot write the crash archive '%s'; the dump stays",
                         archivePath.c_str());
        return std::string();
    }
    int ok = archive.AddFile(dumpPath.c_str(), nullptr);

    const std::string logCopyPath = StemOf(dumpPath) + LOG_COPY_EXTENSION;
    std::string log;
    if (!m_LogFilePath.empty() && platform::ReadTextFile(logCopyPath, log) == platform::TEXT_FILE_READ_OK &&
        !log.empty()) {
        const std::string masked = MaskLogSecrets(log);
        const std::string logName = std::filesystem::path(m_LogFilePath).filename().string();
        ok = archive.AddData(masked.data(), masked.size(), logCopyPath.c_str(), logName.c_str()) && ok;
    }
    AddReportFiles(archive);
    ok = archive.Close() && ok;
    if (!ok) {
        EchoDebugMessage("ERROR: CCrashReporter: the crash archive '%s' could not be completed; the dump stays",
                         archivePath.c_str());
        std::error_code removeError;
        std::filesystem::remove(archivePath, removeError);
        return std::string();
    }
    m_ArchivePath = archivePath;
    return archivePath;
}

void CCrashReporter::CallReportHook(const SCrashRecord& exception, const std::string& timeText)
{
    if (m_ReportHook) {
        m_ReportHook(exception, m_ArchivePath.c_str(), timeText.c_str());
    }
}

void CCrashReporter::AddReportFiles(CZipWriter&)
{
}
