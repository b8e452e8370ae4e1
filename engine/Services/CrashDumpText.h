#pragma once

#include <cstddef>
#include <cstdint>

// The pieces a crash dump is written from inside a fatal-signal handler:
// text built in a caller's fixed buffer, numbers and times formatted by hand,
// the exception name of a signal, the registers of the interrupted context
// and whole files copied with read(2) and write(2). Nothing here allocates,
// takes a lock or touches stdio, so every function is safe in a handler.

// The first line of every dump this program writes: a dump without it is
// someone else's file and is left alone.
constexpr const char CRASH_DUMP_FIRST_LINE[] = "Crash dump, text format 1";

// Text appended into a buffer the caller owns. Past the capacity the text is
// cut and overflow set; it stays terminated.
struct SFixedText
{
    char* data;
    size_t capacity;   // including the terminator
    size_t length = 0;
    bool overflow = false;
};

void AppendChars(SFixedText& text, const char* source, size_t count);
void AppendText(SFixedText& text, const char* source);
// Decimal, padded with zeros to minDigits.
void AppendNumber(SFixedText& text, int64_t value, int minDigits);
// "0x" and 16 hexadecimal digits.
void AppendHex(SFixedText& text, uint64_t value);
// False when the write fails.
bool WriteFixedText(int fd, const SFixedText& text);

// A calendar time worked out without localtime_r, which may take a lock.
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

// Seconds since 1970-01-01 (already moved to local time) on the proleptic
// Gregorian calendar.
SCivilTime ToCivilTime(int64_t seconds, int64_t milliseconds);

// "2012-10-21T18:05:10.34" for showing, or "2012-10-21T18-05-10_34" for a
// file name (hyphens in the time, the safe-name rule's "_" before the
// hundredths). Milliseconds of 100 or more give three digits.
void AppendTimeStamp(SFixedText& text, const SCivilTime& time, bool forFileName);

// "SIGSEGV", ... or "signal".
const char* GetSignalName(int signalNumber);

// The exception name a report carries for a signal and its si_code:
// "EXCEPTION_ACCESS_VIOLATION" for SIGSEGV ("EXCEPTION_STACK_OVERFLOW" when
// stackOverflow), "EXCEPTION_INT_DIVIDE_BY_ZERO" for an integer division by
// zero, "EXCEPTION_ILLEGAL_INSTRUCTION", "EXCEPTION_BREAKPOINT",
// "EXCEPTION_DATATYPE_MISALIGNMENT" for SIGBUS, and "UNKNOWN_EXCEPTION" for
// everything else (SIGABRT among them).
const char* GetCrashExceptionName(int signalNumber, int signalCode, bool stackOverflow);

// Whether a fault at faultAddress is the thread running off its stack: the
// address lies in the guard zone [guardBegin, guardEnd) noted for the main
// thread, or just below the interrupted stack pointer, where only a stack
// growing into its guard page can fault.
bool IsStackOverflowFault(uint64_t faultAddress, uint64_t stackPointer, uint64_t guardBegin, uint64_t guardEnd);

// The stack pointer saved in a ucontext_t; 0 without one.
uint64_t GetContextStackPointer(const void* context);

// One "name 0x..." line per general register of the ucontext_t; a line
// saying they were not read when there is no context or the processor is
// not one this code knows.
bool WriteContextRegisters(int fd, const void* context);

// Copies the whole file at path to fd; false when it cannot be opened or a
// write fails.
bool CopyFileToDescriptor(const char* path, int fd);
