#pragma once

#include <cstdint>
#include <string>

// What the start-up report and the engine's system queries ask of the
// operating system. Texts come from uname, /etc/os-release, /proc and
// /sys/class/dmi; what the machine does not tell reads as an empty text or 0,
// never as a failure.
namespace platform
{
// The distribution's name ("Debian GNU/Linux 12 (bookworm)"), else the kernel's name ("Linux").
std::string GetOsName();
// Kernel release ("6.1.0-18-amd64") and machine architecture ("x86_64").
std::string GetKernelRelease();
std::string GetMachineArchitecture();
// One line for the report: "<os name> (kernel <release>), 64-bit".
std::string GetOsDescription();
bool Is64BitOs();
// Always false: no 32-bit program runs on a 64-bit system here the way WOW64 does.
bool IsWow64Process();

std::string GetMachineName();
// The "model name" of the first processor in /proc/cpuinfo.
std::string GetProcessorName();
uint32_t GetProcessorCount();   // at least 1
std::string GetSystemManufacturer();
std::string GetSystemModel();
std::string GetBiosDescription();  // vendor, version and date, blank-separated
// The user's language setting (LANGUAGE, LC_ALL, LC_MESSAGES or LANG), or "C".
std::string GetSystemLanguages();

// In bytes.
uint64_t GetPhysicalMemoryBytes();
uint64_t GetAvailableMemoryBytes();
uint64_t GetSwapTotalBytes();
uint64_t GetSwapFreeBytes();
// Resident size of this process.
uint64_t GetWorkingSetSize();
} // namespace platform
