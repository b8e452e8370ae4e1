/*
 * Turns a signal number, its code and the interrupted context into dump text, and copies existing
 * files into the same descriptor. Text is built in an SFixedText over a caller's buffer: the
 * number, hex and time formatters all end in AppendChars, which alone moves the length and keeps
 * the terminator, and WriteFixedText then sends the result out. The stack pointer read from a
 * context is in the form the stack overflow test takes, and that test's answer in turn selects the
 * exception name for SIGSEGV. No state is kept between calls, so what is shared is the caller's
 * buffer and descriptor.
 */
#include "engine/Services/CrashDumpText.h"

#include "platform/os/TextFile.h"

#include <fcntl.h>
#include <sys/ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace
{
// How far below the stack pointer a fault still counts as the stack growing
// into its guard page: a function's frame is pushed in one step, and frames
// larger than this are rare enough to be reported as plain access faults.
constexpr uint64_t STACK_FAULT_REACH_BYTES = 64 * 1024;

#if defined(__x86_64__)
// Pairs the name printed for a register with its index in the gregs array of the saved context.
struct SRegisterSlot
{
    const char* name;
    int index;
};

// The order here is the order of the lines in the dump; a new row adds a line without any change
// to the loop that prints them.
const SRegisterSlot REGISTERS[] = {
    {"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX},       {"rdx", REG_RDX},   {"rsi", REG_RSI},
    {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP},       {"r8", REG_R8},     {"r9", REG_R9},
    {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12},       {"r13", REG_R13},   {"r14", REG_R14},
    {"r15", REG_R15}, {"rip", REG_RIP}, {"eflags", REG_EFL},    {"err", REG_ERR},   {"trapno", REG_TRAPNO},
    {"cr2", REG_CR2},
};
#endif
} // namespace

// Sends length characters without the terminator. The overflow flag is not looked at, so a cut
// text is written as far as it got.
bool WriteFixedText(int fd, const SFixedText& text)
{
    return platform::WriteAllToDescriptor(fd, text.data, text.length);
}

void AppendChars(SFixedText& text, const char* source, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // One place is held back for the terminator: a capacity of 8 takes 7 characters. Once
        // full, the length stays put, so later appends add nothing either. With capacity 0 the
        // test is true at once and data is never touched.
        if (text.length + 1 >= text.capacity) {
            text.overflow = true;
            break;
        }
        text.data[text.length++] = source[i];
    }
    if (text.capacity > 0) {
        text.data[text.length] = '\0';
    }
}

void AppendText(SFixedText& text, const char* source)
{
    size_t count = 0;
    while (source[count] != '\0') {
        ++count;
    }
    AppendChars(text, source, count);
}

// The sign is not counted in minDigits: -5 with minDigits 2 gives "-05". Padding stops at 20
// digits, whatever minDigits asks for.
void AppendNumber(SFixedText& text, int64_t value, int minDigits)
{
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest int64_t value valid, whose positive
    // counterpart does not fit in int64_t.
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    // Digits come out lowest first, 507 as 7, 0, 5, and are appended backwards below. The do loop
    // makes 0 give one digit.
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && count < 20);
    while (count < minDigits && count < 20) {
        digits[count++] = '0';
    }
    if (negative) {
        AppendChars(text, "-", 1);
    }
    while (count > 0) {
        AppendChars(text, &digits[--count], 1);
    }
}

void AppendHex(SFixedText& text, uint64_t value)
{
    char digits[18] = {'0', 'x'};
    for (int i = 0; i < 16; ++i) {
        // The lowest four bits go to the last place, index 17, and the highest to index 2, just
        // after "0x". The array has no terminator, so it is appended by its size.
        digits[17 - i] = "0123456789abcdef"[(value >> (4 * i)) & 0xF];
    }
    AppendChars(text, digits, sizeof(digits));
}

// Days since 1970-01-01 to a date by eras of 400 years.
SCivilTime ToCivilTime(int64_t seconds, int64_t milliseconds)
{
    SCivilTime civil = {};
    int64_t days = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    // Division rounds toward zero, so times before 1970 need moving back a day: -1 second becomes
    // day -1, second 86399, which is 23:59:59 on 1969-12-31.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    civil.hour = secondOfDay / 3600;
    civil.minute = secondOfDay / 60 % 60;
    civil.second = secondOfDay % 60;
    civil.milliseconds = milliseconds;
    // Moves day 0 to 1 March of year 0. Years then start in March, and a leap day falls at the
    // very end of one. 1970-01-01 becomes day 719468: era 4, year 369 of it, day 306 of that year.
    days += 719468;
    // Rounds down for negative days too, so that dayOfEra stays within 0 to 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, so day 306 gives index 10, January. January and February
    // belong to the next calendar year, hence the 1 added to the year below.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    civil.day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    civil.month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    civil.year = yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0);
    return civil;
}

void AppendTimeStamp(SFixedText& text, const SCivilTime& time, bool forFileName)
{
    const char* timeSeparator = forFileName ? "-" : ":";
    AppendNumber(text, time.year, 4);
    AppendChars(text, "-", 1);
    AppendNumber(text, time.month, 2);
    AppendChars(text, "-", 1);
    AppendNumber(text, time.day, 2);
    AppendChars(text, "T", 1);
    AppendNumber(text, time.hour, 2);
    AppendChars(text, timeSeparator, 1);
    AppendNumber(text, time.minute, 2);
    AppendChars(text, timeSeparator, 1);
    AppendNumber(text, time.second, 2);
    AppendChars(text, forFileName ? "_" : ".", 1);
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
    case SIGTRAP: return "SIGTRAP";
    default: return "signal";
    }
}

const char* GetCrashExceptionName(int signalNumber, int signalCode, bool stackOverflow)
{
    switch (signalNumber) {
    case SIGSEGV: return stackOverflow ? "EXCEPTION_STACK_OVERFLOW" : "EXCEPTION_ACCESS_VIOLATION";
    case SIGBUS: return "EXCEPTION_DATATYPE_MISALIGNMENT";
    case SIGTRAP: return signalCode == TRAP_TRACE ? "EXCEPTION_SINGLE_STEP" : "EXCEPTION_BREAKPOINT";
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? "EXCEPTION_PRIV_INSTRUCTION"
                                                                     : "EXCEPTION_ILLEGAL_INSTRUCTION";
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case FPE_INTOVF: return "EXCEPTION_INT_OVERFLOW";
        case FPE_FLTDIV: return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
        case FPE_FLTOVF: return "EXCEPTION_FLT_OVERFLOW";
        case FPE_FLTUND: return "EXCEPTION_FLT_UNDERFLOW";
        case FPE_FLTRES: return "EXCEPTION_FLT_INEXACT_RESULT";
        case FPE_FLTINV: return "EXCEPTION_FLT_INVALID_OPERATION";
        default: return "UNKNOWN_EXCEPTION";
        }
    default: return "UNKNOWN_EXCEPTION";
    }
}

// An empty guard zone (guardBegin equal to guardEnd) matches nothing, and a stackPointer of 0
// switches off the second test. Checking that the fault lies below the stack pointer first keeps
// the unsigned subtraction from wrapping. A fault exactly 65536 bytes below still counts, one byte
// further does not.
bool IsStackOverflowFault(uint64_t faultAddress, uint64_t stackPointer, uint64_t guardBegin, uint64_t guardEnd)
{
    if (faultAddress >= guardBegin && faultAddress < guardEnd) {
        return true;
    }
    // A push faults just below the stack pointer, a large frame further down;
    // nothing above it can, the stack being mapped there.
    return stackPointer != 0 && faultAddress < stackPointer && stackPointer - faultAddress <= STACK_FAULT_REACH_BYTES;
}

uint64_t GetContextStackPointer(const void* context)
{
    if (!context) {
        return 0;
    }
    const ucontext_t* state = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return uint64_t(state->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return uint64_t(state->uc_mcontext.sp);
#else
    (void)state;
    return 0;
#endif
}

// Each line is built afresh in the same buffer and written before the next, so the registers
// already out survive a later failure. The buffer must hold the longest text here, the "not read"
// line.
bool WriteContextRegisters(int fd, const void* context)
{
    char buffer[96];
#if defined(__x86_64__)
    if (context) {
        const ucontext_t* state = static_cast<const ucontext_t*>(context);
        bool ok = true;
        for (const SRegisterSlot& slot : REGISTERS) {
            SFixedText line = {buffer, sizeof(buffer)};
            AppendText(line, slot.name);
            AppendChars(line, " ", 1);
            AppendHex(line, uint64_t(state->uc_mcontext.gregs[slot.index]));
            AppendChars(line, "\n", 1);
            // The write stands before "&& ok" so that it still runs after an earlier line failed;
            // swapping the two would drop the remaining registers.
            ok = WriteFixedText(fd, line) && ok;
        }
        return ok;
    }
#elif defined(__aarch64__)
    if (context) {
        const ucontext_t* state = static_cast<const ucontext_t*>(context);
        bool ok = true;
        for (int i = 0; i < 31; ++i) {
            SFixedText line = {buffer, sizeof(buffer)};
            AppendChars(line, "x", 1);
            AppendNumber(line, i, 1);
            AppendChars(line, " ", 1);
            AppendHex(line, uint64_t(state->uc_mcontext.regs[i]));
            AppendChars(line, "\n", 1);
            ok = WriteFixedText(fd, line) && ok;
        }
        SFixedText line = {buffer, sizeof(buffer)};
        AppendText(line, "sp ");
        AppendHex(line, uint64_t(state->uc_mcontext.sp));
        AppendText(line, "\npc ");
        AppendHex(line, uint64_t(state->uc_mcontext.pc));
        AppendChars(line, "\n", 1);
        return WriteFixedText(fd, line) && ok;
    }
#endif
    (void)context;
    SFixedText line = {buffer, sizeof(buffer)};
    AppendText(line, "(not read: no context, or a processor this program does not know)\n");
    return WriteFixedText(fd, line);
}

// An empty file counts as copied. A failure midway returns false but leaves the part already
// written in fd, which stays open for the caller.
bool CopyFileToDescriptor(const char* path, int fd)
{
    const int source = ::open(path, O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return false;
    }
    char buffer[4096];
    bool ok = true;
    while (true) {
        const ssize_t count = ::read(source, buffer, sizeof(buffer));
        // A read interrupted by a signal before it got any data is tried again and does not end
        // the copy.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        if (!platform::WriteAllToDescriptor(fd, buffer, size_t(count))) {
            ok = false;
            break;
        }
    }
    ::close(source);
    return ok;
}
