#include "game/PopupEvents.h"

#include <atomic>

namespace
{
std::atomic<PopupEventHook> g_Hook{nullptr};
} // namespace

void SetPopupEventHook(PopupEventHook hook)
{
    g_Hook.store(hook);
}

void NotifyPopupEvent(EPopupEvent event, int32_t kind, const char* windowName)
{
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
    }
    return "";
}
