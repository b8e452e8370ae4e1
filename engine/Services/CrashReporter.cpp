#include "engine/Services/CrashReporter.h"

#include "platform/os/KnownFolders.h"
#include "platform/os/TextFile.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/TimeStamp.h"
#include "engine/Services/CrashDumpText.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace
{
const int FATAL_SIGNALS[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGTRAP};
constexpr size_t FATAL_SIGNAL_COUNT = sizeof(FATAL_SIGNALS) / sizeof(FATAL_SIGNALS[0]);
constexpr size_t ALT_STACK_BYTES = 64 * 1024;
constexpr int MAX_BACKTRACE_FRAMES = 64;
// Below the lowest address the main thread's stack may reach: a fault there
// is the stack overflowing, wherever the stack pointer was.
constexpr uint64_t GUARD_ZONE_BYTES = 64 * 1024;

// The reporter the handler writes for; read on the crashing thread.
std::atomic<CCrashReporter*> g_Reporter{nullptr};
// The thread writing the dump; 0 until a fatal signal arrives.
std::atomic<int64_t> g_HandlingThread{0};

// Runs inside the signal handler: no allocation, no stdio, no locks.
// Ends the process with the signal's default action once the handler
// returns and the signal is unblocked.
void FallBackToDefault(int signalNumber)
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);
}

void OnFatalSignal(int signalNumber, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    // One dump per crash: a second thread faulting meanwhile waits to be
    // ended with the first, rather than ending the process mid-dump; a fault
    // inside the dump itself (the same thread) ends the process at once.
    const int64_t thread = int64_t(::syscall(SYS_gettid));
    int64_t noThread = 0;
    if (!g_HandlingThread.compare_exchange_strong(noThread, thread)) {
        if (noThread != thread) {
            while (true) {
                ::pause();
            }
        }
        FallBackToDefault(signalNumber);
        errno = savedErrno;
        return;
    }
    CCrashReporter* reporter = g_Reporter.load();
    if (reporter) {
        reporter->WriteDump(signalNumber, info, context);
    }
    FallBackToDefault(signalNumber);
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
      m_LogFilePath(logFilePath),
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

    m_DumpHead = std::string(CRASH_DUMP_FIRST_LINE) + "\nProduct: " + m_ProductName +
                 "\nVersion: " + m_VersionText + "\nLog file: " + m_LogFilePath + "\n";
    if (!extraText.empty()) {
        m_DumpHead += extraText;
        if (extraText.back() != '\n') {
            m_DumpHead += '\n';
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

    // The lowest address this thread's stack may grow to: a fault just below
    // it is a stack overflow even where the stack pointer was not yet there.
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) == 0) {
        void* stackLow = nullptr;
        size_t stackBytes = 0;
        size_t guardBytes = 0;
        if (::pthread_attr_getstack(&attributes, &stackLow, &stackBytes) == 0 && stackLow) {
            ::pthread_attr_getguardsize(&attributes, &guardBytes);
            const uint64_t low = uint64_t(reinterpret_cast<uintptr_t>(stackLow));
            const uint64_t zone = guardBytes > GUARD_ZONE_BYTES ? guardBytes : GUARD_ZONE_BYTES;
            m_GuardBegin = low > zone ? low - zone : 0;
            m_GuardEnd = low + uint64_t(::sysconf(_SC_PAGESIZE));
        }
        ::pthread_attr_destroy(&attributes);
    }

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
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        m_Installed->replaced[i] = ::sigaction(FATAL_SIGNALS[i], &action, &m_Installed->previous[i]) == 0;
    }

    // The log of the run that crashed is gone by now; its copy waits beside the dump.
    ArchivePendingDumps();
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

std::string CCrashReporter::BuildDumpFileName(const SDateTime& time) const
{
    std::string stamp;
    FormatTimeStamp(time, stamp, true);
    std::string name;
    MakeSafeFileName((m_ProductName + " " + m_VersionText + " - " + stamp).c_str(), name, false, nullptr,
                     ".dmp");
    return name;
}

// Runs inside the signal handler (see the class comment): only fixed buffers
// and system calls that are safe there. backtrace was primed at construction.
bool CCrashReporter::WriteDump(int signalNumber, const siginfo_t* info, const void* context)
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const SCivilTime time = ToCivilTime(int64_t(now.tv_sec) + m_UtcOffsetSeconds, int64_t(now.tv_nsec / 1000000));

    char path[MAX_DUMP_PATH];
    SFixedText pathText = {path, sizeof(path)};
    AppendChars(pathText, m_PathPrefix.data(), m_PathPrefix.size());
    AppendTimeStamp(pathText, time, true);
    const size_t stemLength = pathText.length;
    AppendText(pathText, ".err");
    if (pathText.overflow) {
        return false;
    }

    // The log first, so that a dump found later always has its log beside it.
    bool logCopied = false;
    if (!m_LogFilePath.empty()) {
        const int logFd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (logFd >= 0) {
            logCopied = CopyFileToDescriptor(m_LogFilePath.c_str(), logFd);
            logCopied = ::close(logFd) == 0 && logCopied;
            if (!logCopied) {
                ::unlink(path);
            }
        }
    }
    char logCopyPath[MAX_DUMP_PATH];
    for (size_t i = 0; i <= pathText.length; ++i) {
        logCopyPath[i] = path[i];
    }

    pathText.length = stemLength;
    AppendText(pathText, ".dmp");
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (logCopied) {
            ::unlink(logCopyPath);
        }
        return false;
    }

    const int signalCode = info ? info->si_code : 0;
    // A signal sent by a process (kill, raise: si_code 0 or below) carries
    // the sender there, not an address.
    const bool faulted = info && info->si_code > 0;
    const uint64_t faultAddress = faulted ? uint64_t(reinterpret_cast<uintptr_t>(info->si_addr)) : 0;
    const bool stackOverflow = signalNumber == SIGSEGV &&
                               IsStackOverflowFault(faultAddress, GetContextStackPointer(context), m_GuardBegin,
                                                    m_GuardEnd);
    char lines[512];
    SFixedText body = {lines, sizeof(lines)};
    AppendText(body, "Time: ");
    AppendTimeStamp(body, time, false);
    AppendText(body, "\nSignal: ");
    AppendNumber(body, signalNumber, 1);
    AppendText(body, " (");
    AppendText(body, GetSignalName(signalNumber));
    AppendText(body, ")\nCode: ");
    AppendNumber(body, signalCode, 1);
    AppendText(body, "\nAddress: ");
    AppendHex(body, faultAddress);
    AppendText(body, "\nException: ");
    AppendText(body, GetCrashExceptionName(signalNumber, signalCode, stackOverflow));
    AppendText(body, "\nThread: ");
    AppendNumber(body, int64_t(::syscall(SYS_gettid)), 1);
    AppendText(body, "\n\nRegisters:\n");

    bool ok = platform::WriteAllToDescriptor(fd, m_DumpHead.data(), m_DumpHead.size()) && WriteFixedText(fd, body);
    ok = WriteContextRegisters(fd, context) && ok;
    const char backtraceTitle[] = "\nBacktrace:\n";
    ok = platform::WriteAllToDescriptor(fd, backtraceTitle, sizeof(backtraceTitle) - 1) && ok;
    void* frames[MAX_BACKTRACE_FRAMES];
    const int frameCount = ::backtrace(frames, MAX_BACKTRACE_FRAMES);
    ::backtrace_symbols_fd(frames, frameCount, fd);
    const char mapTitle[] = "\nMemory map:\n";
    ok = platform::WriteAllToDescriptor(fd, mapTitle, sizeof(mapTitle) - 1) && ok;
    ok = CopyFileToDescriptor("/proc/self/maps", fd) && ok;
    ok = ::close(fd) == 0 && ok;

    for (size_t i = 0; i <= pathText.length; ++i) {
        m_LastDumpPath[i] = path[i];
    }
    return ok;
}
