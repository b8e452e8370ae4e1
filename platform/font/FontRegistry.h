#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The process-wide list of font files whose faces may be created by family
// name: the stand-in for the window system's font registration. A file is
// added under the family its naming table gives, with its style; creating a
// face asks for a family, a weight and italics and gets the file that fits
// best (same style first, then the regular face, then any of the family).
//
// The screen counts 96 pixels to the inch, as the desktop the program was
// laid out on did: point sizes become pixel heights through it.
//
// Threads: any; every call takes the registry's lock.
namespace platform
{
constexpr int32_t SCREEN_PIXELS_PER_INCH = 96;

// number * numerator / denominator, rounded half away from zero; -1 for a
// zero denominator (the Windows rule).
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

// 1 when the file was read and its face may now be created by family name
// (adding a file twice counts once), 0 when it cannot be read or is no font
// file; why (when given) then says what was wrong. familyOut (when given)
// receives the family name read from the file. A non-empty alias is a
// second name that finds this file alone (two files of one family told apart).
int32_t AddFontResource(const std::string& path, std::string* familyOut = nullptr, std::string* why = nullptr,
                        const std::string& alias = std::string());
// True when the file had been added; it is withdrawn.
bool RemoveFontResource(const std::string& path);
// The file for a face of family (compared without regard to case); bold
// means weight 600 and up. A file's alias wins over families. Empty when no
// file of the family was added.
std::string FindFontFile(const std::string& family, uint32_t weight, bool italic);
// The style an added file has (a face made from it for another style makes
// the difference up); false when the file was not added.
bool GetFontResourceStyle(const std::string& path, bool& bold, bool& italic);
size_t GetFontResourceCount();
// The folders system fonts are looked for in, in order (Debian's layout):
// /usr/share/fonts and /usr/local/share/fonts.
std::vector<std::string> GetSystemFontFolders();
// The first file called fileName (a bare name, no folder) below the given
// folders, searched to any depth; empty when there is none or the name has a
// folder part.
std::string FindFontFileByName(const std::string& fileName, const std::vector<std::string>& folders);
} // namespace platform
