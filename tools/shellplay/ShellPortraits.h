#pragma once

#include "ShellScript.h"

#include "engine/Core/SmartPtr.h"
#include "tools/common/SaveTextureTask.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CTextureWrapper;

// The portrait generator as a shellplay script drives it:
//
//   portrait WHAT FILE [WHAT FILE ...]
//                        asks the generator for each portrait in one frame:
//                        WHAT a unit type by internal name (the local
//                        player's, no champion), else a unit (as "battle"
//                        names it: local, aiN, local.K, an object id; else a
//                        unit of that name). Waits until every portrait asked for
//                        has rendered, writes each texture to its FILE as a
//                        PNG, in the order asked: "portrait NAME FILE". A
//                        FILE without a folder is a picture name, written
//                        where "png FILE" writes (PREFIX_FILE.png).
//   capture FILE         writes the captured game view that fullscreen
//                        screens and the world map's transition show (the
//                        shared background texture) to FILE as portraits
//                        are written: "capture WxH FILE"; fails while no
//                        capture was taken.
//   print portraits      one line per cached portrait, "portrait KEY NAME
//                        keep K", then "portraits ready R queued Q rendered N"
//                        (the generator's ready flag, its waiting requests
//                        and the pictures it has begun since the start).
//
// Threads: the game thread.
class CShellPortraits
{
public:
    explicit CShellPortraits(std::string pngPrefix) : m_PngPrefix(std::move(pngPrefix)) {}

    static bool IsPortraitCommand(const SScriptCommand& command);

    // false with the reason in errorOut; the lines to print in linesOut.
    bool Run(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);
    bool IsWaiting() const { return m_Waiting; }
    // True once every file asked for is written, with their lines.
    bool IsWaitOver(std::vector<std::string>& linesOut, std::string& errorOut);

private:
    struct SPending
    {
        std::string name;   // the portrait's, or "capture WxH"
        std::string file;   // as the script names it
        std::string path;   // where it is written
        SmartPtr<CTextureWrapper> texture;
        SmartPtr<CSaveTextureTask> save;
    };

    bool Ask(const SScriptCommand& command, std::string& errorOut);
    bool Capture(const SScriptCommand& command, std::string& errorOut);
    std::string PicturePath(const std::string& file) const;
    static void Print(std::vector<std::string>& linesOut);

    std::string m_PngPrefix;
    std::vector<SPending> m_Pending;
    bool m_Waiting = false;
    int32_t m_WaitFrames = 0;
};
