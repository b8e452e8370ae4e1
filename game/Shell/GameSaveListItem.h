#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <string>

// One line of the list of saved games: the save's name and path, the picture
// the line shows, and the description and time in game read from the saved
// game's own entries ("Description.txt", "TimeInGame.txt") without loading
// the game. The list window holds a reference while its line exists.
//
// Threads: made and read on the game thread.
class CGameSaveListItem : public CCoreRefCount
{
public:
    static constexpr const char* PICTURE = "/Gfx/Medallions/Academy_Medallion.png";
    // The forms of "Description.txt": narrow text, or 16-bit characters.
    static constexpr int32_t DESCRIPTION_NARROW = 1;
    static constexpr int32_t DESCRIPTION_WIDE = 2;

    // Reads the entries of the file at the path. A file that is no ZIP
    // archive, or an entry that is missing, of another form or whose length
    // passes its end, leaves the description empty and the time 0:0:0 (a
    // malformed entry with a "WARNING: " line).
    CGameSaveListItem(const char* name, const char* path);

    const std::string& GetName() const { return m_Name; }
    const std::string& GetPath() const { return m_Path; }
    const std::string& GetPicture() const { return m_Picture; }
    const std::string& GetDescription() const { return m_Description; }
    int32_t GetHours() const { return m_Hours; }
    int32_t GetMinutes() const { return m_Minutes; }
    int32_t GetSeconds() const { return m_Seconds; }
    // The file opened as a ZIP archive holding a saved game's stream: false
    // for a damaged or cut file, which the list leaves out.
    bool IsSavedGameArchive() const { return m_IsArchive; }

private:
    void ReadEntries();

    std::string m_Name;
    std::string m_Path;
    std::string m_Picture;
    std::string m_Description;
    int32_t m_Hours = 0;
    int32_t m_Minutes = 0;
    int32_t m_Seconds = 0;
    bool m_IsArchive = false;
};
