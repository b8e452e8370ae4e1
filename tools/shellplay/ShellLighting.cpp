/*
 * Runs the two lighting commands and turns the state of the lighting window into text lines. Run
 * first fixes the place in the debug log from which lines count as new, then calls either
 * RunLightingCommand or Print, which reads the window's controls and arrows and ends with
 * TakeLogLines. The log offset is kept between commands, so a print goes on where the last one
 * stopped reading.
 */
#include "ShellLighting.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/SceneNode.h"
#include "game/Screens/LightingWnd.h"
#include "game/Shell/LightingCommand.h"

#include <cstdio>
#include <cstring>

namespace
{
// The log lines the window writes: its directions and its warnings.
constexpr const char* LIGHTING_LOG_MARKS[] = {"From Lighting Window:", "CLightingWnd:", "RunLightingCommand:"};
constexpr const char* LOG_PREFIX = "Debug Message:  ";

// Gives 0 when the log cannot be opened or measured, so the result is never negative and Run,
// which takes a negative offset as not yet set, sets it just once.
long LogSize()
{
    FILE* log = std::fopen(GetDebugLogFile().c_str(), "r");
    if (log == nullptr) {
        return 0;
    }
    std::fseek(log, 0, SEEK_END);
    const long size = std::ftell(log);
    std::fclose(log);
    return size < 0 ? 0 : size;
}

// Tries the control as a static text first and as an entry field second, so callers need not know
// its kind; "-" holds the place of a control that has neither.
std::string TextOf(const CLightingWnd& window, uint32_t control)
{
    const char* text = window.GetStaticText(control);
    if (text == nullptr) {
        text = window.GetEntryFieldText(control);
    }
    return text != nullptr ? text : "-";
}
} // namespace

bool CShellLighting::IsLightingCommand(const SScriptCommand& command)
{
    if (command.input) {
        return false;
    }
    // Run looks only for the name "print" and treats the rest as "lighting", so it depends on this
    // check having passed.
    return (command.name == "lighting" && command.words.empty()) ||
           (command.name == "print" && command.words.size() == 1 && command.words[0] == "lighting");
}

bool CShellLighting::Run(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut)
{
    // Set before the command runs, so what the first "lighting" itself logs lies past the offset
    // and appears in the next print.
    if (m_LogOffset < 0) {
        m_LogOffset = LogSize();
    }
    if (command.name == "print") {
        return Print(linesOut, errorOut);
    }
    if (RunLightingCommand() == 0) {
        errorOut = "lighting: the shell has no lighting window";
        return false;
    }
    const CBasicGameObject* target = GetLightingWnd()->GetTarget();
    linesOut.push_back(target != nullptr ? "lighting: target " + std::to_string(target->GetObjectID()) + " " +
                                               target->GetName()
                                         : std::string("lighting: target none"));
    return true;
}

bool CShellLighting::Print(std::vector<std::string>& linesOut, std::string& errorOut)
{
    const CLightingWnd* window = GetLightingWnd();
    if (window == nullptr) {
        errorOut = "print lighting: the shell has no lighting window";
        return false;
    }
    if (window->IsHidden(true)) {
        linesOut.push_back("lighting: hidden");
    } else {
        linesOut.push_back("lighting: shown, title " + TextOf(*window, CLightingWnd::CONTROL_TITLE));
        for (uint32_t light = 1; light <= CLightingWnd::LIGHT_COUNT; ++light) {
            const MWin* swatch = window->GetControl(CLightingWnd::Swatch(light));
            char argb[16];
            // Eight hex digits and the terminator fit the buffer; a missing swatch prints as
            // 00000000.
            std::snprintf(argb, sizeof(argb), "%08X", swatch != nullptr ? unsigned(swatch->GetTintColor()) : 0u);
            linesOut.push_back("  light " + std::to_string(light) + " swatch " + argb + " entries " +
                               TextOf(*window, CLightingWnd::RedEntry(light)) + "," +
                               TextOf(*window, CLightingWnd::GreenEntry(light)) + "," +
                               TextOf(*window, CLightingWnd::BlueEntry(light)));
        }
        std::string dials = "  dials";
        for (uint32_t dial = 0; dial < CLightingWnd::DIAL_COUNT; ++dial) {
            dials += " " + TextOf(*window, CLightingWnd::GetDialValueControl(dial));
        }
        linesOut.push_back(dials);
        linesOut.push_back("  specular " + TextOf(*window, CLightingWnd::CONTROL_SPECULAR_INTENSITY) + " " +
                           TextOf(*window, CLightingWnd::CONTROL_SPECULAR_EXPONENT));
    }
    // Arrows and log lines are reported for a hidden window too, so they stay outside the branch
    // above.
    uint32_t made = 0;
    uint32_t shown = 0;
    for (uint32_t arrow = 0; arrow < CLightingWnd::ARROW_COUNT; ++arrow) {
        if (const CSceneNode* node = window->GetArrow(arrow)) {
            ++made;
            shown += node->IsHidden() ? 0 : 1;
        }
    }
    linesOut.push_back("  arrows " + std::to_string(made) + ", shown " + std::to_string(shown));
    TakeLogLines(linesOut);
    return true;
}

void CShellLighting::TakeLogLines(std::vector<std::string>& linesOut)
{
    FILE* log = std::fopen(GetDebugLogFile().c_str(), "r");
    if (log == nullptr) {
        return;
    }
    std::fseek(log, m_LogOffset, SEEK_SET);
    char line[1024];
    while (std::fgets(line, sizeof(line), log) != nullptr) {
        bool wanted = false;
        for (const char* mark : LIGHTING_LOG_MARKS) {
            wanted = wanted || std::strstr(line, mark) != nullptr;
        }
        if (!wanted) {
            continue;
        }
        std::string text = line;
        // "Debug Message:  CLightingWnd: x" comes out as "  log CLightingWnd: x"; a line without
        // the prefix is kept whole.
        if (text.compare(0, std::strlen(LOG_PREFIX), LOG_PREFIX) == 0) {
            text.erase(0, std::strlen(LOG_PREFIX));
        }
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        linesOut.push_back("  log " + text);
    }
    const long end = std::ftell(log);
    std::fclose(log);
    // If the position cannot be read the old offset stays, and the next print lists the same lines
    // again.
    if (end >= 0) {
        m_LogOffset = end;
    }
}
