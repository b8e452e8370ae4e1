#include "engine/Core/DebugLog.h"

#include "engine/Core/TextConversion.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <mutex>
#include <vector>

namespace
{
// Made once and never destroyed: objects destroyed at exit (the sound
// system's, say) still log, after this file's own statics would be gone; a
// destroyed name made them write to a file named by freed memory.
std::mutex& LogLock()   // guards the file writes of the switched functions and the name
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}
std::string& LogFileName()
{
    static std::string* name = new std::string("debug.err");
    return *name;
}
std::atomic<bool> g_LogEnabled{false};   // off until the shell names its log; read without the lock

std::string VFormat(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) {
        return std::string();
    }
    std::string text(size_t(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string VFormatWide(const wchar_t* format, va_list args)
{
    // vswprintf reports only failure when the buffer is short, so grow until it fits.
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int length = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (length >= 0) {
            std::string text;
            for (int i = 0; i < length; ++i) {
                AppendUtf8(text, char32_t(buffer[size_t(i)]));
            }
            return text;
        }
        if (buffer.size() >= (1u << 20)) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

// One switched line: prefix, text, ending; nothing while logging is off.
void WriteSwitched(const char* prefix, const std::string& text, const char* ending)
{
    std::lock_guard<std::mutex> hold(LogLock());
    if (!g_LogEnabled || LogFileName().empty()) {
        return;
    }
    FILE* file = std::fopen(LogFileName().c_str(), "a");
    if (!file) {
        return;
    }
    std::fputs(prefix, file);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputs(ending, file);
    std::fclose(file);
}

// Without the lock: loading threads format no line while the log is off,
// and must not queue on the lock to learn that.
bool IsLogOn()
{
    return g_LogEnabled.load();
}

void WriteUnswitched(const char* format, const char* sourcePath, unsigned long line)
{
    std::string name;
    {
        std::lock_guard<std::mutex> hold(LogLock());
        name = LogFileName();
    }
    if (name.empty()) {
        return;
    }
    FILE* file = std::fopen(name.c_str(), "a");
    if (!file) {
        return;
    }
    std::fprintf(file, format, sourcePath ? sourcePath : "", line);
    std::fclose(file);
}
} // namespace

#define SWITCHED_NARROW(prefix, ending) \
    if (!format || !IsLogOn()) { \
        return; \
    } \
    va_list args; \
    va_start(args, format); \
    const std::string text = VFormat(format, args); \
    va_end(args); \
    WriteSwitched(prefix, text, ending)

#define SWITCHED_WIDE(prefix, ending) \
    if (!format || !IsLogOn()) { \
        return; \
    } \
    va_list args; \
    va_start(args, format); \
    const std::string text = VFormatWide(format, args); \
    va_end(args); \
    WriteSwitched(prefix, text, ending)

void DebugMessage(const char* format, ...) { SWITCHED_NARROW("DebugMessage:  ", "\n"); }
void DebugError(const char* format, ...) { SWITCHED_NARROW("DebugError:  ", "\n"); }
void RawDebugMessage(const char* format, ...) { SWITCHED_NARROW("", "\n"); }
void RawDebugString(const char* format, ...) { SWITCHED_NARROW("", ""); }
void EchoDebugMessage(const char* format, ...) { SWITCHED_NARROW("Debug Message:  ", "\n"); }

void DebugMessage(const wchar_t* format, ...) { SWITCHED_WIDE("DebugMessage:  ", "\n"); }
void DebugError(const wchar_t* format, ...) { SWITCHED_WIDE("DebugError:  ", "\n"); }
void RawDebugMessage(const wchar_t* format, ...) { SWITCHED_WIDE("", "\n"); }
void RawDebugString(const wchar_t* format, ...) { SWITCHED_WIDE("", ""); }
void EchoDebugMessage(const wchar_t* format, ...) { SWITCHED_WIDE("Debug Message:  ", "\n"); }

void WriteDebugMessageAlways(const std::string& text)
{
    std::lock_guard<std::mutex> hold(LogLock());
    if (LogFileName().empty()) {
        return;
    }
    FILE* file = std::fopen(LogFileName().c_str(), "a");
    if (!file) {
        return;
    }
    std::fprintf(file, "Debug Message:  %s\n", text.c_str());
    std::fclose(file);
}

void _AssertMsg(const char* sourcePath, unsigned long line)
{
    WriteUnswitched("ASSERT ERROR in file %s at line %lu.\n", sourcePath, line);
}

void _RunMark(const char* sourcePath, unsigned long line)
{
    WriteUnswitched("Run mark in file %s at line %lu.\n", sourcePath, line);
}

void SetDebugLogFile(const char* path)
{
    std::lock_guard<std::mutex> hold(LogLock());
    if (!path) {
        // Switched off; the name stays so that assertions still reach the last log.
        g_LogEnabled = false;
        return;
    }
    std::string name = path;
    if (!name.empty() && name.find_first_of("\\/") == std::string::npos) {
        std::error_code error;
        const std::filesystem::path cwd = std::filesystem::current_path(error);
        if (!error) {
            name = (cwd / name).string();
        }
    }
    LogFileName() = name;
    g_LogEnabled = true;
}

std::string GetDebugLogFile()
{
    std::lock_guard<std::mutex> hold(LogLock());
    return LogFileName();
}
