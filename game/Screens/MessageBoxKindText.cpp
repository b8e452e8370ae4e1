/*
 * Looks up a box text by table and key and falls back to a static empty string, so callers may use
 * the result without a null test.
 */
#include "game/Screens/MessageBoxKindText.h"

#include "engine/Core/DebugLog.h"
#include "game/World/GameText.h"

const char* GetMessageBoxKindText(const char* table, const char* key)
{
    if (const char* text = FindGameText(table, key)) {
        return text;
    }
    // Null names are logged as empty text, since a null argument for %s is undefined.
    EchoDebugMessage("WARNING: message box: no text '%s' in table '%s', left empty", key != nullptr ? key : "",
                     table != nullptr ? table : "");
    return "";
}
