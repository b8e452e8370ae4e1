/*
 * Drives the crash reporter in two ways. Some tests call WriteDump directly with a hand-made
 * siginfo_t and read the files back from a scratch folder. The death tests fork a child that
 * builds a reporter, faults for real and must die of that same signal, after which the parent
 * inspects the folder the child left. The small crash functions in the anonymous namespace are
 * what those children run.
 */
#include "engine/Services/CrashReporter.h"

#include "engine/Core/TimeStamp.h"
#include "engine/Services/CrashDumpText.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace
{
// Opening a missing folder gives an empty list instead of an exception, because the error_code
// overload is used. The sort is needed since directory order is unspecified and callers pick
// entries by index.
std::vector<std::string> ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int g_HookCalls = 0;

void CountHook(const SCrashRecord&, const char*, const char*)
{
    ++g_HookCalls;
}

// Each crashes as its kind of fault does in real code.
void WriteThroughNull()
{
    // The pointer itself is volatile, so the compiler has to load it and cannot reason from a
    // known null that the store may be dropped.
    int* volatile target = nullptr;
    *target = 1;
}

void DivideByZero()
{
    // Both volatile: "1 / x" may be compiled without a division at all.
    volatile int zero = 0;
    volatile int seven = 7;
    // The volatile result keeps the quotient in use, so the division is not removed as dead code.
    volatile int result = seven / zero;
    (void)result;
}

// Calling through a volatile pointer hides the recursion from the compiler, which could otherwise
// turn it into a loop that uses no stack.
void (*volatile g_Recurse)(int) = nullptr;

void RecurseForever(int depth)
{
    volatile char frame[512];
    frame[0] = char(depth);
    // The argument stays small however deep the calls go: 1 doubles up to 128, then with a signed
    // char frame[0] is -128 and the sum settles at 0. The int never overflows before the stack
    // does.
    g_Recurse(depth + frame[0]);
}

void OverflowTheStack()
{
    // Must be set before the first call, which would otherwise jump to null. With the stack used
    // up a handler can run only on an alternate signal stack, so a dump from this crash also shows
    // that the reporter provides one.
    g_Recurse = RecurseForever;
    g_Recurse(1);
}

void ExecuteAnIllegalInstruction()
{
    // On x86 this becomes the ud2 instruction, which Linux reports as SIGILL, the signal the death
    // test expects.
    __builtin_trap();
}

void RaiseAbort()
{
    ::raise(SIGABRT);
}

void RaiseTrap()
{
    ::raise(SIGTRAP);
}
} // namespace

TEST(CrashReporter, NamesDumpsAfterProductVersionAndTime)
{
    CScratchFolder folder;
    CCrashReporter reporter("Game", "1.00", "", folder.Path(), "");
    SDateTime time;
    time.year = 2012;
    time.month = 10;
    time.day = 21;
    time.hour = 18;
    time.minute = 5;
    time.second = 10;
    time.milliseconds = 34;
    // Dots in the version become underscores, and milliseconds are padded to two digits, not
    // three: 34 stays "34", 345 stays "345" and 5 becomes "05" below.
    EXPECT_EQ(reporter.BuildDumpFileName(time), "Game1_00-2012-10-21T18-05-10_34.dmp");
    time.milliseconds = 345;
    EXPECT_EQ(reporter.BuildDumpFileName(time), "Game1_00-2012-10-21T18-05-10_345.dmp");

    // Characters unfit for a file name are replaced: ": " in the product comes out as " -", and
    // both the dot and the slash of the version as underscores.
    CCrashReporter odd("Orvane: Sundermoor", "1.0/beta", "", folder.Path(), "");
    time.milliseconds = 5;
    EXPECT_EQ(odd.BuildDumpFileName(time), "Orvane -Sundermoor1_0_beta-2012-10-21T18-05-10_05.dmp");
}

TEST(CrashReporter, NamesTheExceptionAfterSignalAndCode)
{
    struct SCase
    {
        int signalNumber;
        int signalCode;
        bool stackOverflow;
        const char* name;
    };
    // The first two rows differ only in stackOverflow, so the flag outranks the signal code. A
    // SIGFPE with code 0 says nothing about the kind of arithmetic fault and must not be reported
    // as a division.
    const SCase cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, "EXCEPTION_ACCESS_VIOLATION"},
        {SIGSEGV, SEGV_MAPERR, true, "EXCEPTION_STACK_OVERFLOW"},
        {SIGFPE, FPE_INTDIV, false, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_FLTDIV, false, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
        {SIGFPE, 0, false, "UNKNOWN_EXCEPTION"},
        {SIGILL, ILL_ILLOPN, false, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {SIGILL, ILL_PRVOPC, false, "EXCEPTION_PRIV_INSTRUCTION"},
        {SIGTRAP, SI_TKILL, false, "EXCEPTION_BREAKPOINT"},
        {SIGBUS, BUS_ADRALN, false, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {SIGABRT, SI_TKILL, false, "UNKNOWN_EXCEPTION"},
    };
    for (const SCase& test : cases) {
        EXPECT_STREQ(GetCrashExceptionName(test.signalNumber, test.signalCode, test.stackOverflow), test.name)
            << test.signalNumber << "/" << test.signalCode;
    }

    // A fault just below the stack pointer or in the main thread's guard zone
    // is the stack overflowing; a null pointer or one above the stack is not.
    const uint64_t sp = 0x7ffd00100000;
    EXPECT_TRUE(IsStackOverflowFault(sp - 8, sp, 0, 0));
    EXPECT_TRUE(IsStackOverflowFault(sp - 4000, sp, 0, 0));
    EXPECT_FALSE(IsStackOverflowFault(0, sp, 0, 0));
    EXPECT_FALSE(IsStackOverflowFault(sp + 64, sp, 0, 0));
    // A stack pointer of 0 means it is unknown, so the distance rule is off and an address that
    // counted above no longer does.
    EXPECT_FALSE(IsStackOverflowFault(sp - 8, 0, 0, 0));
    // Without a stack pointer the guard zone decides alone: 0x5000 lies between 0x4000 and 0x6000.
    EXPECT_TRUE(IsStackOverflowFault(0x5000, 0, 0x4000, 0x6000));
}

TEST(CrashReporter, WritesADumpWithTheSignalRecordAndALogCopy)
{
    CScratchFolder folder;
    const std::string log = folder.Write("debug.err", "Entering WinMain\n");
    CCrashReporter reporter("Sundermoor", "1.00", log, folder.Path(), "Mods: none");
    // The counter is global, so it is cleared before the check for zero calls.
    g_HookCalls = 0;
    reporter.SetReportHook(CountHook);

    siginfo_t info = {};
    info.si_signo = SIGSEGV;
    // SEGV_ACCERR is 2 on Linux, hence "Code: 2" below. It is a code the kernel gives to real
    // faults, so si_addr counts as the fault address.
    info.si_code = SEGV_ACCERR;
    info.si_addr = reinterpret_cast<void*>(uintptr_t(0x1234));
    ASSERT_TRUE(reporter.WriteDump(SIGSEGV, &info, nullptr));
    // The hook hears of the crash at the next start, never from the handler.
    EXPECT_EQ(g_HookCalls, 0);

    const std::vector<std::string> names = ListFolder(folder.Path());
    // Sorted: the dump, its log copy, the live log.
    ASSERT_EQ(names.size(), 3u);
    // The order holds because uppercase sorts before lowercase, and ".dmp" before ".err" for the
    // same stem.
    const std::string dumpName = names[0];
    EXPECT_EQ(dumpName.rfind("Sundermoor1_00-", 0), 0u) << dumpName;
    EXPECT_EQ(dumpName.substr(dumpName.size() - 4), ".dmp");
    EXPECT_EQ(names[1], dumpName.substr(0, dumpName.size() - 4) + ".err");
    EXPECT_EQ(folder.Read(names[1]), "Entering WinMain\n");
    EXPECT_EQ(std::string(reporter.GetLastDumpPath()), folder.File(dumpName));

    const std::string dump = folder.Read(dumpName);
    EXPECT_EQ(dump.rfind(std::string(CRASH_DUMP_FIRST_LINE) + "\n", 0), 0u);
    // The register and backtrace headings are expected even though WriteDump was given a null
    // context.
    for (const char* line : {"Product: Sundermoor\n", "Version: 1.00\n", "Mods: none\n", "Signal: 11 (SIGSEGV)\n",
                             "Code: 2\n", "Address: 0x0000000000001234\n", "Exception: EXCEPTION_ACCESS_VIOLATION\n",
                             "Registers:\n", "Backtrace:\n", "Memory map:\n", "[stack]"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << " missing in:\n" << dump;
    }
}

TEST(CrashReporter, SentSignalHasNoFaultAddress)
{
    CScratchFolder folder;
    CCrashReporter reporter("Game", "1.00", "", folder.Path(), "");
    siginfo_t info = {};
    info.si_signo = SIGSEGV;
    // SI_USER marks a signal sent by kill(), which carries the sender's pid instead of an address.
    // Read as an address, 4242 would show up as 0x1092, so the dump has to print zero.
    info.si_code = SI_USER;
    info.si_pid = 4242;   // shares its place with the fault address
    ASSERT_TRUE(reporter.WriteDump(SIGSEGV, &info, nullptr));
    const std::string dump = folder.Read(std::filesystem::path(reporter.GetLastDumpPath()).filename().string());
    EXPECT_NE(dump.find("Address: 0x0000000000000000\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Exception: EXCEPTION_ACCESS_VIOLATION\n"), std::string::npos);
}

TEST(CrashReporter, MissingFolderWritesNothing)
{
    CScratchFolder folder;
    const std::string log = folder.Write("debug.err", "a line\n");
    CCrashReporter reporter("Game", "1.00", log, folder.File("not-there"), "");
    EXPECT_FALSE(reporter.WriteDump(SIGABRT, nullptr, nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder.File("not-there")));
    // After a failed write the path is an empty string, not null, so callers can print it
    // unchecked.
    EXPECT_STREQ(reporter.GetLastDumpPath(), "");
    EXPECT_EQ(reporter.ArchivePendingDumps(), 0);
}

TEST(CrashReporter, RemovesItsHandlersWhenDestroyed)
{
    // Passing a null new action only reads the current one, so these queries do not disturb what
    // they compare.
    struct sigaction before = {};
    ASSERT_EQ(::sigaction(SIGSEGV, nullptr, &before), 0);
    CScratchFolder folder;
    {
        CCrashReporter reporter("Game", "1.00", "", folder.Path(), "");
        struct sigaction during = {};
        ASSERT_EQ(::sigaction(SIGSEGV, nullptr, &during), 0);
        EXPECT_NE(during.sa_flags & SA_SIGINFO, 0);
        EXPECT_NE(reinterpret_cast<void*>(during.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
    }
    struct sigaction after = {};
    ASSERT_EQ(::sigaction(SIGSEGV, nullptr, &after), 0);
    EXPECT_EQ(reinterpret_cast<void*>(after.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
    // The flag is compared too, since it decides whether the stored pointer is called as a plain
    // handler or as a three-argument one.
    EXPECT_EQ(after.sa_flags & SA_SIGINFO, before.sa_flags & SA_SIGINFO);
}

TEST(CrashReporterDeathTest, FatalFaultLeavesADumpNamingItAndStillKills)
{
    // The child is a fork of this process, so it writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct SCase
    {
        const char* label;
        void (*crash)();
        int signalNumber;
        const char* exception;
    };
    const SCase cases[] = {
        {"null write", WriteThroughNull, SIGSEGV, "EXCEPTION_ACCESS_VIOLATION"},
        {"stack overflow", OverflowTheStack, SIGSEGV, "EXCEPTION_STACK_OVERFLOW"},
        {"division by zero", DivideByZero, SIGFPE, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {"illegal instruction", ExecuteAnIllegalInstruction, SIGILL, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {"breakpoint", RaiseTrap, SIGTRAP, "EXCEPTION_BREAKPOINT"},
        {"abort", RaiseAbort, SIGABRT, "UNKNOWN_EXCEPTION"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.label);
        // A new folder for each case, so the single file expected below can only come from this
        // case's child.
        CScratchFolder folder;
        // KilledBySignal rejects a normal exit, even with code 0. The reporter therefore has to
        // let the original signal end the process once the dump is written.
        EXPECT_EXIT(
            {
                CCrashReporter reporter("Game", "2.5", "", folder.Path(), "");
                test.crash();
                std::_Exit(0);   // only reached when the fault did not end the process
            },
            testing::KilledBySignal(test.signalNumber), "");
        const std::vector<std::string> names = ListFolder(folder.Path());
        ASSERT_EQ(names.size(), 1u) << "a dump and no log copy without a log path";
        const std::string dump = folder.Read(names[0]);
        EXPECT_NE(dump.find("Version: 2.5\n"), std::string::npos) << dump;
        EXPECT_NE(dump.find(std::string("Exception: ") + test.exception + "\n"), std::string::npos) << dump;
        EXPECT_NE(dump.find("\nMemory map:\n"), std::string::npos);
    }
}

TEST(CrashReporterDeathTest, TwoThreadsFaultingTogetherLeaveOneWholeDump)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    CScratchFolder folder;
    EXPECT_EXIT(
        {
            CCrashReporter reporter("Game", "2.5", "", folder.Path(), "");
            std::atomic<bool> go{false};
            std::thread other([&go] {
                // Spinning holds this thread until the other is about to fault as well, so the two
                // crashes overlap as closely as possible.
                while (!go.load()) {
                }
                WriteThroughNull();
            });
            go.store(true);
            WriteThroughNull();
            other.join();
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGSEGV), "");
    const std::vector<std::string> names = ListFolder(folder.Path());
    ASSERT_EQ(names.size(), 1u);
    // The second fault neither ended the process mid-dump nor wrote over it.
    const std::string dump = folder.Read(names[0]);
    const size_t map = dump.find("\nMemory map:\n");
    ASSERT_NE(map, std::string::npos) << dump;
    EXPECT_NE(dump.find("[stack]", map), std::string::npos);
    // The search starts at 1 to skip the heading at offset 0; a second one would mean that both
    // threads wrote into the same file.
    EXPECT_EQ(dump.find(CRASH_DUMP_FIRST_LINE, 1), std::string::npos);
}
