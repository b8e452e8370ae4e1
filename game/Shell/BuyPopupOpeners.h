#pragma once

#include <cstdint>

class CBuyPopupWndMessageData;

// The amount popup's openers (popup kind 40).
//
// Threads: game thread.

constexpr int32_t POPUP_KIND_BUY_POPUP = 40;

// The amount popup for the payload, second in the popup queue: right
// behind the popup being shown (the diplomacy screen stays open beneath).
// A reference is taken; nothing for null.
void OpenBuyPopup(CBuyPopupWndMessageData* payload);
// The amount popup confirmed (OK) when it is shown, so that its number is
// in before the caller acts on a click of its own; nothing otherwise.
void CommitBuyPopup();
