#include "game/multiplayer/MultiplayerClient.h"

#include "platform/online/OnlineService.h"
#include "platform/os/SystemInfo.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Core/ZipReader.h"
#include "engine/Services/CrashReporter.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/multiplayer/CrashLocation.h"

#include <cstring>
#include <memory>
#include <string>

// The upload of a crash report. The crash reporter's signal handler leaves
// a text dump; the next start archives it with the masked log ("debug.err")
// and hands the archive to the report hook, which sends it here.

namespace
{
constexpr uint32_t CRASH_REPORT_CLIENT_VERSION = 54;
constexpr size_t MAX_VERSION_CHARS = 20;
constexpr size_t MAX_NAME_CHARS = 255;
constexpr size_t MAX_DUMP_PATH_CHARS = 260;
constexpr size_t MAX_REPORTER_TEXT_CHARS = 100;

// Copies at most maxChars characters and always terminates; the field holds
// at least maxChars + 1.
template <size_t N>
void CopyCrashText(char (&field)[N], const std::string& text, size_t maxChars)
{
    static_assert(N > 0);
    const size_t count = std::min({text.size(), maxChars, N - 1});
    std::memcpy(field, text.data(), count);
    field[count] = '\0';
}

// The text dump inside the archive; empty when there is none.
std::string ReadArchivedDump(const char* archivePath)
{
    CZipReader archive;
    if (archivePath == nullptr || !archive.OpenFile(archivePath)) {
        return std::string();
    }
    for (HRESULT hr = archive.FirstEntry(); SUCCEEDED(hr); hr = archive.NextEntry()) {
        const std::string name = archive.GetCurrentEntryName();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dmp") == 0) {
            const uint8_t* bytes = archive.ReadCurrentEntry();
            return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), archive.GetCurrentEntrySize())
                                    : std::string();
        }
    }
    return std::string();
}
} // namespace

void CMultiplayerClient::OnCrashReport(const SCrashRecord& exception, const char* archivePath, const char* timeText)
{
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->OnUnhandledException(exception, archivePath, timeText);
    }
}

int CMultiplayerClient::OnUnhandledException(const SCrashRecord& exception, const char* dumpPath, const char* text)
{
    // 1.
    SQLNCrashReport report;
    report.clientVersion = CRASH_REPORT_CLIENT_VERSION;

    // 2. The faulting instruction's module, as the crashed process had it.
    std::string modulePath;
    const std::string location = BuildCrashLocationText(ReadArchivedDump(dumpPath), modulePath);
    report.location = location.c_str();
    report.modulePath = modulePath.c_str();

    // 3. The reporter named the signal after the exception codes.
    CopyCrashText(report.exceptionName, exception.exceptionName.empty() ? "UNKNOWN_EXCEPTION" : exception.exceptionName,
            MAX_NAME_CHARS);

    // 4.
    std::string system = platform::GetOsDescription();
    if (system.empty()) {
        system = "Linux";
    }
    CopyCrashText(report.systemText, system, MAX_NAME_CHARS);

    // 5. A signal has no nested exception: those fields stay empty.

    // 6.
    CBasicGameShell* shell = GetBasicGameShell();
    CopyCrashText(report.versionText, shell != nullptr ? shell->GetVersionText() : std::string("1.00"), MAX_VERSION_CHARS);
    CopyCrashText(report.dumpPath, dumpPath != nullptr ? dumpPath : "", MAX_DUMP_PATH_CHARS);
    CopyCrashText(report.reporterText, text != nullptr ? text : "", MAX_REPORTER_TEXT_CHARS);

    // 7. The archive whole: the dump and the log with its secrets masked.
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    if (dumpPath == nullptr || FAILED(ReadWholeFile(dumpPath, bytes, length))) {
        DebugMessage("WARNING: Multiplayer client: the crash report %s cannot be read; it is not uploaded",
                     dumpPath != nullptr ? dumpPath : "(none)");
        return 0;
    }
    report.dumpBytes = reinterpret_cast<const uint8_t*>(bytes.get());
    report.dumpLength = uint32_t(length);
    if (QLNUploadCrashReportExA(&report) == 0) {
        DebugMessage("WARNING: Multiplayer client: the crash report %s was not uploaded (the service did not take "
                     "it); it stays on disk",
                     dumpPath);
        return 0;
    }
    DebugMessage("Multiplayer client: crash report %s uploaded", dumpPath);
    return 1;
}
