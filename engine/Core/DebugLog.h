#pragma once

#include <string>

// The program's one text log ("debug.err"). Each call opens the file,
// appends and closes it, so the log survives a crash up to its last line.
//
// Threads: any thread may log. The switched functions take one process-wide
// mutex so their lines stay whole and in order; _AssertMsg and _RunMark write
// without it and ignore the switch, for paths where the log must be written
// whatever the state.

// Every line gets its prefix and a line break, except RawDebugString.
void DebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RawDebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RawDebugString(const char* format, ...) __attribute__((format(printf, 1, 2)));
void EchoDebugMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Wide forms: the same prefixes; the text is written as UTF-8.
void DebugMessage(const wchar_t* format, ...);
void DebugError(const wchar_t* format, ...);
void RawDebugMessage(const wchar_t* format, ...);
void RawDebugString(const wchar_t* format, ...);
void EchoDebugMessage(const wchar_t* format, ...);

// "Debug Message:  ", the text and a line break, written whether or not
// logging is switched on, under the switched functions' mutex: the effect
// scripts' error log must reach the file in every run.
void WriteDebugMessageAlways(const std::string& text);

void _AssertMsg(const char* sourcePath, unsigned long line);
void _RunMark(const char* sourcePath, unsigned long line);

// Names the log file and switches logging on; null switches it off (the name
// is kept for _AssertMsg). A name without '/' or '\' is placed in the working
// directory.
void SetDebugLogFile(const char* path);
std::string GetDebugLogFile();

#define ASSERT_MSG(condition) \
    do { \
        if (!(condition)) { \
            _AssertMsg(__FILE__, __LINE__); \
        } \
    } while (0)
#define RUN_MARK() _RunMark(__FILE__, __LINE__)
