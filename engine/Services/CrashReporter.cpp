#include "engine/Services/CrashReporter.h"

#include "platform/os/KnownFolders.h"
#include "platform/os/TextFile.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/TimeStamp.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace
{
const int FATAL_SIGNALS[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr size_t FATAL_SIGNAL_COUNT = sizeof(FATAL_SIGNALS) / sizeof(FATAL_SIGNALS[0]);
constexpr size_t ALT_STACK_BYTES = 64 * 1024;
constexpr int MAX_BACKTRACE_FRAMES = 64;

// The reporter the handler writes for; read on the crashing thread.
std::atomic<CCrashReporter*> g_Reporter{nullptr};

// Everything below up to OnFatalSignal runs inside the signal handler: no
// allocation, no stdio, no locks; only write(2) and arithmetic.
struct SFixedText
{
    char* data;
    size_t capacity;   // including the terminator
    size_t length = 0;
    bool overflow = false;
};

void Append(SFixedText& text, const char* source, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (text.length + 1 >= text.capacity) {
            text.overflow = true;
            break;
        }
        text.data[text.length++] = source[i];
    }
    text.data[text.length] = '\0';
}

void AppendText(SFixedText& text, const char* source)
{
    size_t count = 0;
    while (source[count] != '\0') {
        ++count;
    }
    Append(text, source, count);
}

void AppendNumber(SFixedText& text, int64_t value, int minDigits)
{
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && count < 20);
    while (count < minDigits && count < 20) {
        digits[count++] = '0';
    }
    if (negative) {
        Append(text, "-", 1);
    }
    while (count > 0) {
        Append(text, &digits[--count], 1);
    }
}

struct SCivilTime
{
    int64_t year;
    int64_t month;
    int64_t day;
    int64_t hour;
    int64_t minute;
    int64_t second;
    int64_t milliseconds;
};

// Days since 1970-01-01 to a proleptic Gregorian date, by eras of 400 years;
// localtime_r may take a lock, so the handler computes the date itself.
SCivilTime ToCivilTime(int64_t seconds, int64_t milliseconds)
{
    SCivilTime civil = {};
    int64_t days = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    civil.hour = secondOfDay / 3600;
    civil.minute = secondOfDay / 60 % 60;
    civil.second = secondOfDay % 60;
    civil.milliseconds = milliseconds;
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    civil.day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    civil.month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    civil.year = yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0);
    return civil;
}

// "2012-10-21T18:05:10.34", or for a file name "2012-10-21T18-05-10_34" (the
// safe-name rule turns the stamp's '.' into '_').
void AppendTimeStamp(SFixedText& text, const SCivilTime& time, bool forFileName)
{
    const char* timeSeparator = forFileName ? "-" : ":";
    AppendNumber(text, time.year, 4);
    Append(text, "-", 1);
    AppendNumber(text, time.month, 2);
    Append(text, "-", 1);
    AppendNumber(text, time.day, 2);
    Append(text, "T", 1);
    AppendNumber(text, time.hour, 2);
    Append(text, timeSeparator, 1);
    AppendNumber(text, time.minute, 2);
    Append(text, timeSeparator, 1);
    AppendNumber(text, time.second, 2);
    Append(text, forFileName ? "_" : ".", 1);
    AppendNumber(text, time.milliseconds, 2);
}

const char* GetSignalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    default: return "signal";
    }
}

void OnFatalSignal(int signalNumber, siginfo_t*, void*)
{
    const int savedErrno = errno;
    CCrashReporter* reporter = g_Reporter.load();
    if (reporter) {
        reporter->WriteReport(signalNumber);
    }
    // SA_RESETHAND has already restored the default action; set it again in
    // case another library changed it meanwhile, then let it end the process
    // once this handler returns and the signal is unblocked.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);
    errno = savedErrno;
}
} // namespace

struct CCrashReporter::SInstalled
{
    struct sigaction previous[FATAL_SIGNAL_COUNT] = {};
    bool replaced[FATAL_SIGNAL_COUNT] = {};
    CCrashReporter* previousReporter = nullptr;
    stack_t previousStack = {};
    bool stackInstalled = false;
    std::unique_ptr<char[]> stack;
};

CCrashReporter::CCrashReporter(const std::string& productName, const std::string& versionText,
                               const std::string& logFilePath, const std::string& reportFolder,
                               const std::string& extraText)
    : m_ProductName(productName),
      m_VersionText(versionText),
      m_LogFilePath(logFilePath.empty() ? std::string("debug.err") : logFilePath),
      m_ReportFolder(reportFolder),
      m_Installed(new SInstalled)
{
    if (m_ReportFolder.empty()) {
        m_ReportFolder = platform::GetSharedFolder() + "/Quentari/" + m_ProductName;
        std::error_code error;
        std::filesystem::create_directories(m_ReportFolder, error);
    }
    std::string safeName;
    MakeSafeFileName((m_ProductName + " " + m_VersionText + " - ").c_str(), safeName, false, nullptr, nullptr);
    m_PathPrefix = m_ReportFolder;
    if (m_PathPrefix.back() != '/') {
        m_PathPrefix += '/';
    }
    m_PathPrefix += safeName;

    m_ReportHead = "Crash report\nProduct: " + m_ProductName + "\nVersion: " + m_VersionText +
                   "\nLog file: " + m_LogFilePath + "\n";
    if (!extraText.empty()) {
        m_ReportHead += extraText;
        if (extraText.back() != '\n') {
            m_ReportHead += '\n';
        }
    }

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) {
        m_UtcOffsetSeconds = int64_t(local.tm_gmtoff);
    }
    // The first backtrace loads the unwinder, which allocates: do it now, not in the handler.
    void* frames[2];
    ::backtrace(frames, 2);

    // Its own stack, so that a stack overflow on this thread can still be reported.
    m_Installed->stack.reset(new char[ALT_STACK_BYTES]);
    stack_t stack = {};
    stack.ss_sp = m_Installed->stack.get();
    stack.ss_size = ALT_STACK_BYTES;
    m_Installed->stackInstalled = ::sigaltstack(&stack, &m_Installed->previousStack) == 0;

    m_Installed->previousReporter = g_Reporter.exchange(this);
    for (size_t i = 0; i < FATAL_SIGNAL_COUNT; ++i) {
        struct sigaction action = {};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        m_Installed->replaced[i] = ::sigaction(FATAL_SIGNALS[i], &action, &m_Installed->previous[i]) == 0;
    }
}

CCrashReporter::~CCrashReporter()
{
    for (size_t i = 0; i < FATAL_SIGNAL_COUNT; ++i) {
        if (!m_Installed->replaced[i]) {
            continue;
        }
        // Only our own handler is taken back; one installed after us stays.
        struct sigaction current = {};
        if (::sigaction(FATAL_SIGNALS[i], nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 &&
            current.sa_sigaction == OnFatalSignal) {
            ::sigaction(FATAL_SIGNALS[i], &m_Installed->previous[i], nullptr);
        }
    }
    CCrashReporter* expected = this;
    g_Reporter.compare_exchange_strong(expected, m_Installed->previousReporter);
    if (m_Installed->stackInstalled) {
        stack_t current = {};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_Installed->stack.get()) {
            ::sigaltstack(&m_Installed->previousStack, nullptr);
        }
    }
}

std::string CCrashReporter::BuildReportFileName(const SDateTime& time) const
{
    std::string stamp;
    FormatTimeStamp(time, stamp, true);
    std::string name;
    MakeSafeFileName((m_ProductName + " " + m_VersionText + " - " + stamp).c_str(), name, false, nullptr,
                     ".txt");
    return name;
}

bool CCrashReporter::WriteReport(int signalNumber)
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const SCivilTime time = ToCivilTime(int64_t(now.tv_sec) + m_UtcOffsetSeconds, int64_t(now.tv_nsec / 1000000));

    char path[MAX_REPORT_PATH];
    SFixedText pathText = {path, sizeof(path)};
    Append(pathText, m_PathPrefix.data(), m_PathPrefix.size());
    AppendTimeStamp(pathText, time, true);
    AppendText(pathText, ".txt");
    if (pathText.overflow) {
        return false;
    }
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }

    char timeText[64];
    SFixedText timeLine = {timeText, sizeof(timeText)};
    AppendTimeStamp(timeLine, time, false);

    char lines[256];
    SFixedText body = {lines, sizeof(lines)};
    AppendText(body, "Signal: ");
    AppendNumber(body, signalNumber, 1);
    AppendText(body, " (");
    AppendText(body, GetSignalName(signalNumber));
    AppendText(body, ")\nTime: ");
    AppendText(body, timeText);
    AppendText(body, "\n\nBacktrace:\n");

    bool ok = platform::WriteAllToDescriptor(fd, m_ReportHead.data(), m_ReportHead.size()) &&
              platform::WriteAllToDescriptor(fd, lines, body.length);
    void* frames[MAX_BACKTRACE_FRAMES];
    const int frameCount = ::backtrace(frames, MAX_BACKTRACE_FRAMES);
    ::backtrace_symbols_fd(frames, frameCount, fd);
    ok = ::close(fd) == 0 && ok;

    for (size_t i = 0; i <= pathText.length; ++i) {
        m_LastReportPath[i] = path[i];
    }
    if (m_ReportHook) {
        m_ReportHook(signalNumber, m_LastReportPath, timeText);
    }
    return ok;
}
