#pragma once

#include <cstdint>
#include <string>

// The Windows registry stand-in: one text file per hive under
// GetConfigFolder(), "registry-machine.ini" and "registry-user.ini". Keys
// are paths below the hive such as "SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM";
// key and value names compare without regard to ASCII letter case, and empty
// path parts ("A\\\\B", a leading or trailing '\\') are ignored. A value is a
// string or a 32-bit DWORD, and the types stay apart: reading a DWORD as a
// string fails, as it does on Windows.
//
// Every call reads the hive file afresh, so other processes' writes are seen.
// A write replaces the file whole (temporary file, then rename), so a crash
// never leaves half a hive. Lines of a hive that cannot be read are passed
// over; the first write afterwards keeps a copy of the damaged file beside it
// as "<hive file>.bad" and says so on stderr.
//
// Threads: any thread; one process-wide mutex serialises every call.
namespace platform
{
enum ERegistryHive
{
    REGISTRY_LOCAL_MACHINE,
    REGISTRY_CURRENT_USER,
};

// The hive's file; empty for a hive value outside the enumeration.
std::string GetRegistryHivePath(ERegistryHive hive);

// Reads return false, leaving out unchanged, when the hive, the key or the
// value is missing or the value is of the other type.
bool RegistryReadString(ERegistryHive hive, const std::string& key, const std::string& valueName,
                        std::string& out);
bool RegistryReadDword(ERegistryHive hive, const std::string& key, const std::string& valueName,
                       uint32_t& out);

// Create the key when needed and replace a value of either type. False when the
// hive file could not be written, or for a key path holding control characters.
bool RegistryWriteString(ERegistryHive hive, const std::string& key, const std::string& valueName,
                         const std::string& value);
bool RegistryWriteDword(ERegistryHive hive, const std::string& key, const std::string& valueName,
                        uint32_t value);

// False when there was no such value (as on Windows) or the hive could not be written.
bool RegistryDeleteValue(ERegistryHive hive, const std::string& key, const std::string& valueName);
} // namespace platform
