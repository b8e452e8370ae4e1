/*
 * Forwards the clipboard and memory questions to the platform layer, stopping a null text before
 * it gets there, and answers the Windows version test with a constant.
 */
#include "engine/Shell/ShellSystemQueries.h"

#include "platform/os/SystemInfo.h"
#include "platform/window/Clipboard.h"

bool GetClipboardText(std::string& text)
{
    return platform::GetClipboardText(text);
}

bool SetClipboardText(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    return platform::SetClipboardText(text);
}

uint64_t GetWorkingSetSize()
{
    return platform::GetWorkingSetSize();
}

bool IsPreVistaWindows()
{
    return false;
}
