#pragma once

#include "ShellScript.h"

#include <string>
#include <vector>

// What a shellplay script does with the lighting window:
//
//   lighting          the shell's lighting command (the target is the
//                     world map's first selected object, or none; popup
//                     kind 52 is queued): "lighting: target ID NAME" or
//                     "lighting: target none"
//   print lighting    the window as it shows: "lighting: shown, title
//                     TITLE" (or "lighting: hidden"), then per light
//                     "  light N swatch ARGB entries R,G,B", the six value
//                     texts under the dials in the window's order (rotation
//                     3, 4, 2, 1, vertical 3, 4), the specular entries, the
//                     arrows made and shown, and every line the window
//                     logged since the last print ("  log TEXT": the
//                     directions an Apply logged, its warnings)
//
// Threads: the game thread.
class CShellLighting
{
public:
    static bool IsLightingCommand(const SScriptCommand& command);

    // false with the reason in errorOut; the lines to print in linesOut.
    bool Run(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);

private:
    bool Print(std::vector<std::string>& linesOut, std::string& errorOut);
    // The log's lines of the lighting window from m_LogOffset on; the
    // offset moves past them.
    void TakeLogLines(std::vector<std::string>& linesOut);

    long m_LogOffset = -1;   // -1: from the log's end at the first command
};
