/*
 * Holds one process-wide quick-move flag, false until set, which the preference reader changes
 * through the same setter as other callers.
 */
#include "game/Objects/QuickMove.h"

#include "engine/Core/Prefs.h"

namespace
{
bool g_QuickMove = false;
} // namespace

void SetQuickMove(bool on)
{
    g_QuickMove = on;
}

bool IsQuickMove()
{
    return g_QuickMove;
}

void ReadQuickMovePreference(CPrefs* prefs)
{
    if (prefs == nullptr) {
        return;
    }
    SetQuickMove(prefs->GetInt("GameOptions", "QuickMove", 0) != 0);
}
