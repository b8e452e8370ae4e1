#pragma once

#include <cstdint>

// What the game's popup manager tells a watcher (the developer programs'
// transcripts): a request queued, its window opened or hidden again, or the
// request dropped without a window.
enum class EPopupEvent : int32_t
{
    Queued,
    Opened,
    Hidden,
    Dropped,
};

// The window's class name ("CMessageBoxWnd"); "" when the kind has none
// registered. Called on the game thread.
using PopupEventHook = void (*)(EPopupEvent event, int32_t kind, const char* windowName);

// One hook for the program; null removes it.
void SetPopupEventHook(PopupEventHook hook);
// The hook, when one is set, hears the event.
void NotifyPopupEvent(EPopupEvent event, int32_t kind, const char* windowName);
// "queued", "opened", "hidden", "dropped".
const char* GetPopupEventName(EPopupEvent event);
