/*
 * Answers questions about the machine by asking the kernel (uname, sysinfo, sysconf, gethostname),
 * reading small files under /etc, /proc and /sys, and looking at environment variables. The text
 * files go through one bounded reader, then a first-line or "name, separator, value" search that
 * trims blanks. No answer is cached, so each call asks the system again.
 */
#include "platform/os/SystemInfo.h"

#include "platform/os/AsciiText.h"
#include "platform/os/TextFile.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <thread>

namespace platform
{
namespace
{
constexpr size_t SMALL_FILE_BYTES = 1u << 20;

std::string ReadSmallFile(const char* path)
{
    std::string text;
    // The result is not checked: text starts empty, so a file that fills in nothing reads as an
    // empty text.
    ReadTextFile(path, text, SMALL_FILE_BYTES);
    return text;
}

std::string ReadFirstLine(const char* path)
{
    const std::string text = ReadSmallFile(path);
    // Without a newline, find gives npos and substr takes the whole text. The result is copied
    // into a string because the view points into the local text.
    return std::string(TrimAsciiSpace(std::string_view(text).substr(0, text.find('\n'))));
}

// The value after "name<separator>" on the first line that starts with name.
std::string FindField(const std::string& text, std::string_view name, char separator)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view line(text.data() + start, end - start);
        // Stepping on before the tests lets a line without a match simply fall through. After an
        // unterminated last line, start is size + 1 and the loop ends.
        start = end + 1;
        const size_t split = line.find(separator);
        // The whole trimmed name must match, so "model name\t: X" answers to "model name" but not
        // to "model". The split is at the first separator, so the value may hold more of them.
        if (split != std::string_view::npos && TrimAsciiSpace(line.substr(0, split)) == name) {
            return std::string(TrimAsciiSpace(line.substr(split + 1)));
        }
    }
    return std::string();
}

std::string Unquote(std::string value)
{
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool ReadSysInfo(struct sysinfo& info)
{
    return ::sysinfo(&info) == 0;
}

void AppendWord(std::string& text, const std::string& word)
{
    if (word.empty()) {
        return;
    }
    if (!text.empty()) {
        text += ' ';
    }
    text += word;
}
} // namespace

std::string GetOsName()
{
    std::string name = Unquote(FindField(ReadSmallFile("/etc/os-release"), "PRETTY_NAME", '='));
    if (name.empty()) {
        name = Unquote(FindField(ReadSmallFile("/usr/lib/os-release"), "PRETTY_NAME", '='));
    }
    if (name.empty()) {
        struct utsname system = {};
        if (::uname(&system) == 0) {
            name = system.sysname;
        }
    }
    return name;
}

std::string GetKernelRelease()
{
    struct utsname system = {};
    return ::uname(&system) == 0 ? std::string(system.release) : std::string();
}

std::string GetMachineArchitecture()
{
    struct utsname system = {};
    return ::uname(&system) == 0 ? std::string(system.machine) : std::string();
}

std::string GetOsDescription()
{
    std::string text = GetOsName();
    const std::string release = GetKernelRelease();
    if (!release.empty()) {
        text += " (kernel " + release + ")";
    }
    text += Is64BitOs() ? ", 64-bit" : ", 32-bit";
    return text;
}

bool Is64BitOs()
{
    const std::string machine = GetMachineArchitecture();
    // When uname fails, the pointer size of this build is the best evidence left.
    if (machine.empty()) {
        return sizeof(void*) == 8;
    }
    // Names such as "x86_64" and "aarch64" carry the digits; "s390x" is 64-bit without them.
    return machine.find("64") != std::string::npos || machine == "s390x";
}

bool IsWow64Process()
{
    return false;
}

std::string GetMachineName()
{
    char name[256] = {};
    // The last byte is kept out of the call and stays 0, so the name is terminated even if it was
    // cut to fit.
    if (::gethostname(name, sizeof(name) - 1) != 0) {
        return std::string();
    }
    return name;
}

std::string GetProcessorName()
{
    return FindField(ReadSmallFile("/proc/cpuinfo"), "model name", ':');
}

uint32_t GetProcessorCount()
{
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (online > 0) {
        return uint32_t(online);
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? hardware : 1;
}

std::string GetSystemManufacturer()
{
    return ReadFirstLine("/sys/class/dmi/id/sys_vendor");
}

std::string GetSystemModel()
{
    return ReadFirstLine("/sys/class/dmi/id/product_name");
}

std::string GetBiosDescription()
{
    std::string text;
    AppendWord(text, ReadFirstLine("/sys/class/dmi/id/bios_vendor"));
    AppendWord(text, ReadFirstLine("/sys/class/dmi/id/bios_version"));
    AppendWord(text, ReadFirstLine("/sys/class/dmi/id/bios_date"));
    return text;
}

std::string GetSystemLanguages()
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset, and the next one is tried.
        if (value && value[0] != '\0') {
            return value;
        }
    }
    return "C";
}

uint64_t GetPhysicalMemoryBytes()
{
    struct sysinfo info = {};
    // sysinfo counts in blocks of mem_unit bytes. Widening before the multiplication keeps the
    // product from wrapping where long has 32 bits.
    return ReadSysInfo(info) ? uint64_t(info.totalram) * info.mem_unit : 0;
}

uint64_t GetAvailableMemoryBytes()
{
    // MemAvailable counts reclaimable caches, which free memory alone leaves out.
    const std::string available = FindField(ReadSmallFile("/proc/meminfo"), "MemAvailable", ':');
    if (!available.empty()) {
        // The figure is in kB and strtoull stops at the unit: "2048 kB" gives 2048 * 1024 =
        // 2097152 bytes.
        return uint64_t(std::strtoull(available.c_str(), nullptr, 10)) * 1024u;
    }
    struct sysinfo info = {};
    return ReadSysInfo(info) ? uint64_t(info.freeram) * info.mem_unit : 0;
}

uint64_t GetSwapTotalBytes()
{
    struct sysinfo info = {};
    return ReadSysInfo(info) ? uint64_t(info.totalswap) * info.mem_unit : 0;
}

uint64_t GetSwapFreeBytes()
{
    struct sysinfo info = {};
    return ReadSysInfo(info) ? uint64_t(info.freeswap) * info.mem_unit : 0;
}

uint64_t GetWorkingSetSize()
{
    const std::string statm = ReadSmallFile("/proc/self/statm");
    const size_t space = statm.find(' ');
    if (space == std::string::npos) {
        return 0;
    }
    // The second number of statm is the resident size in pages: "5000 1200 ..." with 4096-byte
    // pages gives 1200 * 4096 = 4915200 bytes.
    const uint64_t pages = std::strtoull(statm.c_str() + space + 1, nullptr, 10);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? pages * uint64_t(pageSize) : 0;
}
} // namespace platform
