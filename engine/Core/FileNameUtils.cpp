/*
 * Builds file names and paths as plain strings; the working folder is the only thing read from the
 * system, and no file is touched.
 */
#include "engine/Core/FileNameUtils.h"

#include <cstring>
#include <filesystem>
#include <system_error>

std::string& FillInvalidFileNameChars(std::string& text)
{
    text = "<>:\"/\\%?|.,*";
    return text;
}

// Day 1: Start? with blanks kept, folder Saves and extension sav gives Saves\Day 1 - Start_.sav.
// Folder and extension are copied unchanged, and no input may point into result, which is cleared
// first.
int MakeSafeFileName(const char* text, std::string& result, bool keepBlanks, const char* folder,
                     const char* extension)
{
    result.clear();
    if (!text || text[0] == 0) {
        return 0;
    }
    if (folder && folder[0] != 0) {
        result = folder;
        const char last = result.back();
        if (last != '\\' && last != '/') {
            result += '\\';
        }
    }
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        const unsigned char c = *p;
        // The byte is unsigned, so values from 128 up, as in UTF-8 text, are not taken for control
        // characters.
        if (c < 32 || std::strchr("\"%*,./<>?\\|", c)) {
            result += '_';
        } else if (c == ':') {
            // This blank is added even when keepBlanks is false.
            result += " -";
        } else if (c == ' ') {
            if (keepBlanks) {
                result += ' ';
            }
        } else {
            result += char(c);
        }
    }
    if (extension && extension[0] != 0) {
        if (!std::strchr(extension, '.')) {
            result += '.';
        }
        result += extension;
    }
    return 1;
}

int MakeAbsolutePath(const char* path, std::string& result)
{
    result = path ? path : "";
    if (!result.empty() && result.find_first_of("\\/") == std::string::npos) {
        std::error_code error;
        const std::filesystem::path cwd = std::filesystem::current_path(error);
        if (!error) {
            // A real folder on this system: joined with its own separator.
            result = (cwd / result).string();
        }
    }
    return result.empty() ? 0 : 1;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty()) {
        return name;
    }
    if (folder.back() == '/' || folder.back() == '\\') {
        return folder + name;
    }
    return folder + "/" + name;
}

bool IsPlainFileName(const std::string& name)
{
    // Two dots are refused anywhere in the name, so a..b fails too.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}
