#pragma once

#include <cstdint>

class CMainActionsContextWnd;

// The main game screen's actions popup (popup kind 58), opened over the
// actions grid's More button and closed again.
//
// Threads: main thread.

constexpr int32_t POPUP_KIND_MAIN_ACTIONS = 58;

// Queues kind 58 with a payload for the grid: x, y the popup's bottom edge
// and its left edge (anchorLeft 1) or right edge (0). Only while the popup
// window exists and is hidden (a second request while it shows is not
// queued); queueNext puts it right after the popup showing. 1 when queued.
int32_t OpenMainActionsPopup(int32_t x, int32_t y, int32_t anchorLeft, CMainActionsContextWnd* contextWnd,
                             int32_t queueNext);
// Closes the popup when it is shown.
void CloseMainActionsPopup();
