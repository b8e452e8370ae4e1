#pragma once

#include <cstdint>
#include <string>

// Where a crash of an earlier run happened, read from the text dump the
// crash reporter wrote in its signal handler. The report is made at the next
// start, by another process whose libraries load at other addresses, so the
// faulting module is looked up in the crashed process's own memory map,
// which the dump carries, not in this process's (as dladdr would).

// The address of the faulting instruction: the dump's "rip" (or "pc")
// register line; 0 when the dump has none.
uint64_t FindDumpInstructionAddress(const std::string& dump);

// The file of the dump's memory map that holds address, and the address's
// offset from that file's load address (its mapping at file offset 0).
// False when the address lies in no mapped file (anonymous memory, the
// stack, the heap, address 0).
bool FindDumpModule(const std::string& dump, uint64_t address, std::string& modulePathOut, uint64_t& offsetOut);

// "Unhandled exception at '<module>' + 0x<offset>" for the instruction of
// the dump; empty when it lies in no module (modulePathOut then empty too).
std::string BuildCrashLocationText(const std::string& dump, std::string& modulePathOut);
