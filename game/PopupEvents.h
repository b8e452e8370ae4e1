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
    DroppedObsolete,
};

// The window's class name ("CMessageBoxWnd"); "" when the kind has none
// registered. Called on the game thread.
using PopupEventHook = void (*)(EPopupEvent event, int32_t kind, const char* windowName);

// One hook for the program; null removes it.
void SetPopupEventHook(PopupEventHook hook);
// The hook, when one is set, hears the event.
void NotifyPopupEvent(EPopupEvent event, int32_t kind, const char* windowName);
// "queued", "opened", "hidden", "dropped", "dropped obsolete".
const char* GetPopupEventName(EPopupEvent event);

class CMessageData;

// Told each answer a message or name box delivers to its record: result a
// MessageBoxResult, checkbox the box's checkbox, text the name box's entry
// (null for the other boxes). Called on the game thread.
using MessageBoxAnswerHook = void (*)(const CMessageData* record, int32_t result, int32_t checkbox,
                                      const char* text);
void SetMessageBoxAnswerHook(MessageBoxAnswerHook hook);
void NotifyMessageBoxAnswer(const CMessageData* record, int32_t result, int32_t checkbox, const char* text);
