#pragma once

#include <cstdint>

// Tooltip window kinds the game registers (the tooltip manager shows a
// record by the window of its kind, else by the first window registered).
constexpr int32_t TOOLTIP_WINDOW_GENERIC = 0;     // the engine's *.tips window
constexpr int32_t TOOLTIP_WINDOW_BASIC = 1;       // CBasicToolTipWnd, plain texts
constexpr int32_t TOOLTIP_WINDOW_INFO_CARD = 3;   // CInfoCardWnd
constexpr int32_t TOOLTIP_WINDOW_NOTICE = 4;      // CEventListEntryTooltip
