/*
 * Passes popup events and message box answers to one optional hook for each, held in atomics so
 * that setting and notifying may happen on different threads.
 */
#include "game/PopupEvents.h"

#include <atomic>

namespace
{
std::atomic<PopupEventHook> g_Hook{nullptr};
std::atomic<MessageBoxAnswerHook> g_AnswerHook{nullptr};
} // namespace

void SetPopupEventHook(PopupEventHook hook)
{
    g_Hook.store(hook);
}

void NotifyPopupEvent(EPopupEvent event, int32_t kind, const char* windowName)
{
    // The pointer is loaded once and kept, so a hook removed between the test and the call cannot
    // turn into a null call.
    if (PopupEventHook hook = g_Hook.load()) {
        hook(event, kind, windowName != nullptr ? windowName : "");
    }
}

const char* GetPopupEventName(EPopupEvent event)
{
    switch (event) {
    case EPopupEvent::Queued:
        return "queued";
    case EPopupEvent::Opened:
        return "opened";
    case EPopupEvent::Hidden:
        return "hidden";
    case EPopupEvent::Dropped:
        return "dropped";
    case EPopupEvent::DroppedObsolete:
        return "dropped obsolete";
    }
    return "";
}

void SetMessageBoxAnswerHook(MessageBoxAnswerHook hook)
{
    g_AnswerHook.store(hook);
}

void NotifyMessageBoxAnswer(const CMessageData* record, int32_t result, int32_t checkbox, const char* text)
{
    if (MessageBoxAnswerHook hook = g_AnswerHook.load()) {
        hook(record, result, checkbox, text);
    }
}
