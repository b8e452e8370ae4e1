/*
 * Keeps a single program-wide flag that starts on, read and written without locking.
 */
#include "engine/GUI/ToolTipSwitch.h"

namespace
{
bool g_ToolTipsEnabled = true;   // main thread
} // namespace

bool AreGuiToolTipsEnabled()
{
    return g_ToolTipsEnabled;
}

void SetGuiToolTipsEnabled(bool enabled)
{
    g_ToolTipsEnabled = enabled;
}
